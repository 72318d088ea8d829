#pragma once

#include "ktvocore_global.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

class QNetworkReply;

namespace KtVoCore {

// The outcome of a request as its receiver sees it.
class KTVOCORE_EXPORT Response {
public:
    // Codes the transport itself gives.
    enum Code {
        Success = 0,
        UserCanceled = 1,
        Timeout = 4,
        ServerError = 10000,  // the reply's "code" text contains "err"
        TransportError = 10002,
    };

    Response();
    Response(int code, const QString& message);
    // Reads raw as a reply body: "code" (only when code is 0), "message", "status", "data".
    Response(const QByteArray& raw, int code, const QString& message, QNetworkReply* reply);

    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    // The "status" number of the reply's JSON object, 0 when there is none.
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    const QByteArray& raw() const { return m_raw; }
    void setRaw(const QByteArray& raw) { m_raw = raw; }
    // The object's "data", the whole array for an array body; Null otherwise.
    const QJsonValue& data() const { return m_data; }
    void setData(const QJsonValue& data) { m_data = data; }
    // The reply behind a successful answer, valid only during a direct call of
    // the receiver's slot; null in every other answer.
    QNetworkReply* reply() const { return m_reply; }
    void setReply(QNetworkReply* reply) { m_reply = reply; }

    bool isSuccess() const { return m_code == Success; }

private:
    void readBody();

    int m_code;
    int m_status = 0;
    QString m_message;
    QByteArray m_raw;
    QJsonValue m_data;
    QNetworkReply* m_reply = nullptr;
};

}  // namespace KtVoCore

Q_DECLARE_METATYPE(KtVoCore::Response)

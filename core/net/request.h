#pragma once

#include "ktvocore_global.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QNetworkCookie>
#include <QString>

namespace KtVoCore {

// One HTTP call as the transport performs it. The time-out is given to
// RequestTransport::send, not kept here.
class KTVOCORE_EXPORT Request {
public:
    // Method codes; 0 and every other value mean POST.
    enum Method { Post = 0, Get = 1, Put = 2, Delete = 3 };

    Request(const QString& url = QString(), const QString& body = QString(), int id = 0,
            int method = Post, const QString& contentType = QString(), bool urlEncodeBody = false,
            bool withCookies = false);

    int method() const { return m_method; }
    void setMethod(int method) { m_method = method; }
    // Raw request headers, ordered by name.
    const QMap<QString, QString>& headers() const { return m_headers; }
    void setHeaders(const QMap<QString, QString>& headers) { m_headers = headers; }
    void setHeader(const QString& name, const QString& value) { m_headers.insert(name, value); }
    bool hasHeader(const QString& name) const { return m_headers.contains(name); }
    const QString& url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    // Sent as UTF-8 with POST and PUT only.
    const QString& body() const { return m_body; }
    void setBody(const QString& body) { m_body = body; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const QString& contentType() const { return m_contentType; }
    void setContentType(const QString& contentType) { m_contentType = contentType; }
    // Percent-encodes a non-empty body, "=" excepted.
    bool urlEncodeBody() const { return m_urlEncodeBody; }
    void setUrlEncodeBody(bool on) { m_urlEncodeBody = on; }
    // Sends cookies() in the Cookie header when it is not empty.
    bool withCookies() const { return m_withCookies; }
    void setWithCookies(bool on) { m_withCookies = on; }
    const QList<QNetworkCookie>& cookies() const { return m_cookies; }
    void setCookies(const QList<QNetworkCookie>& cookies) { m_cookies = cookies; }

private:
    int m_method;
    QMap<QString, QString> m_headers;
    QString m_url;
    QString m_body;
    int m_id;
    QString m_contentType;
    bool m_urlEncodeBody;
    bool m_withCookies;
    QList<QNetworkCookie> m_cookies;
};

}  // namespace KtVoCore

Q_DECLARE_METATYPE(KtVoCore::Request)

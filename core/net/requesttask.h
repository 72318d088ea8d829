#pragma once

#include "ktvocore_global.h"
#include "net/request.h"
#include "net/response.h"
#include "net/task.h"

#include <QMap>
#include <QNetworkReply>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

namespace KtVoCore {

class RequestQueue;

// Performs one request with its queue's network access manager and answers its
// receiver at most once.
class KTVOCORE_EXPORT RequestTask : public Task {
    Q_OBJECT
public:
    RequestTask(const Request& request, int timeoutMs, QObject* receiver, const char* slot,
                RequestQueue* queue, const QMap<QString, QString>& defaultHeaders,
                int retryCount);
    ~RequestTask() override;

    const Request& request() const { return m_request; }
    QObject* receiver() const { return m_receiver; }
    QNetworkReply* reply() const { return m_reply; }
    int retryCount() const { return m_retryCount; }

    // The network request for a URL, content type and raw headers, as run() sends it.
    static QNetworkRequest networkRequest(const QString& url, const QMap<QString, QString>& headers,
                                          const QString& contentType);
    static QNetworkRequest networkRequest(const QString& url, const QString& contentType);
    // Collapses each "//" of the URL's path into "/"; the scheme and the query stay.
    static QString normalizedUrl(const QString& url);

public slots:
    void onResponse(KtVoCore::Request request, KtVoCore::Response response);
    void notifyUserCanceledError();
    void onFinished();

protected:
    void run() override;
    void terminateImpl() override;
    void onTimeout() override;

private:
    RequestQueue* m_queue;
    Request m_request;
    int m_timeout;
    QPointer<QObject> m_receiver;
    bool m_hadReceiver;
    QString m_slot;
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<bool> m_answered;
    int m_retryCount;
};

// Registers Request, Response and the cookie list for queued calls; done by the
// transport, safe to call again.
KTVOCORE_EXPORT void registerRequestMetaTypes();

// Answers receiver/slot as a task would, from the event loop of `context`'s
// thread, for a request that was refused before it was sent. Nothing is
// invoked when the receiver or `context` is gone by then.
KTVOCORE_EXPORT void answerUnsent(QObject* context, const Request& request, QObject* receiver,
                                  const char* slot, const Response& response);

// POSTs (or PUTs) the bytes so that they reach the server at most once: when
// the connection closes before a reply, Qt fails the reply instead of sending
// the body again. Sets Content-Length; the reply owns the body.
KTVOCORE_EXPORT QNetworkReply* uploadOnce(QNetworkAccessManager* manager, QNetworkRequest request,
                                          const QByteArray& body, bool put = false);

}  // namespace KtVoCore

#pragma once

#include "ktvocore_global.h"
#include "net/request.h"
#include "net/response.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace KtVoCore {

// Queues HTTP requests, runs a bounded number of them at a time and answers each
// caller by invoking a named slot of its receiver with (const Request&, const
// Response&), at most once. Lives on one thread and locks nothing.
class KTVOCORE_EXPORT RequestTransport : public QObject {
    Q_OBJECT
public:
    // More than five concurrent requests are split over two queues; ten at most.
    explicit RequestTransport(int maxConcurrent, QObject* parent = nullptr);
    ~RequestTransport() override;

    // Process-wide request ids; the first is 1.
    static int nextRequestId();

    // slot is a SLOT() text such as "1onDone(const Request&, const Response&)".
    // A time-out of 0 or less means none. The retry count is kept with the
    // task; failed requests are never sent again.
    void send(const Request& request, int timeoutMs, QObject* receiver, const char* slot,
              int retryCount = 1);
    // The manager of the queue that send() would choose now, for calls run outside the queues.
    QNetworkAccessManager* networkAccessManager();
    // Cancels a waiting or running request; it is not answered.
    void cancel(int requestId);
    // Drops every waiting and running request; none is answered.
    void clear();

    const QMap<QString, QString>& defaultHeaders() const;
    // Headers each request gets unless it sets the same name itself.
    void setDefaultHeaders(const QMap<QString, QString>& headers);

private:
    class Private;
    std::unique_ptr<Private> d;
};

}  // namespace KtVoCore

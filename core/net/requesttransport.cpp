#include "net/requesttransport.h"

#include "net/requestqueue.h"
#include "net/requesttask.h"

#include <QPointer>

#include <algorithm>

namespace KtVoCore {

namespace {
// One counter for every transport of the process; used on the transport's thread only.
int s_lastRequestId = 0;
}  // namespace

class RequestTransport::Private {
public:
    RequestQueue* choose() const {
        if (second && second->taskCount() < first->taskCount()) return second;
        return first;
    }

    QMap<QString, QString> defaultHeaders;
    RequestQueue* first = nullptr;
    RequestQueue* second = nullptr;
};

RequestTransport::RequestTransport(int maxConcurrent, QObject* parent)
    : QObject(parent), d(new Private) {
    registerRequestMetaTypes();
    const int n = std::min(maxConcurrent, 10);
    const int first = std::max(n > 5 ? n / 2 : n, 1);
    d->first = new RequestQueue(first, this);
    if (n > 5) d->second = new RequestQueue(n - first, this);
}

RequestTransport::~RequestTransport() {
    delete d->first;
    d->first = nullptr;
    delete d->second;
    d->second = nullptr;
}

int RequestTransport::nextRequestId() { return ++s_lastRequestId; }

void RequestTransport::send(const Request& request, int timeoutMs, QObject* receiver,
                            const char* slot, int retryCount) {
    RequestQueue* queue = d->choose();
    auto* task = new RequestTask(request, timeoutMs, receiver, slot, queue, d->defaultHeaders,
                                 retryCount);
    if (receiver) {
        // A receiver that goes away takes its request with it.
        QPointer<RequestTransport> self(this);
        const int id = request.id();
        const QMetaObject::Connection hook =
            connect(receiver, &QObject::destroyed, this, [self, id] {
                if (self) self->cancel(id);
            });
        // The hook goes with the request: a long-lived receiver would otherwise
        // keep one connection for every request it was ever sent.
        connect(task, &QObject::destroyed, this, [hook] { QObject::disconnect(hook); });
    }
    queue->addTask(task, false);
}

QNetworkAccessManager* RequestTransport::networkAccessManager() { return d->choose()->manager(); }

void RequestTransport::cancel(int requestId) {
    if (!d->first->cancel(requestId) && d->second) d->second->cancel(requestId);
}

void RequestTransport::clear() {
    d->first->clear();
    if (d->second) d->second->clear();
}

const QMap<QString, QString>& RequestTransport::defaultHeaders() const { return d->defaultHeaders; }

void RequestTransport::setDefaultHeaders(const QMap<QString, QString>& headers) {
    d->defaultHeaders = headers;
}

}  // namespace KtVoCore

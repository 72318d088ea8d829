#include "net/requesttask.h"

#include "net/logredaction.h"
#include "net/networkcookiejar.h"
#include "net/requestqueue.h"
#include "net/storageauthority.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace KtVoCore {

void registerRequestMetaTypes() {
    static const bool registered = [] {
        // The names a receiver's slot may use for its parameter types.
        qRegisterMetaType<Request>("KtVoCore::Request");
        qRegisterMetaType<Request>("Request");
        qRegisterMetaType<Request>("RequestType");
        qRegisterMetaType<Response>("KtVoCore::Response");
        qRegisterMetaType<Response>("Response");
        qRegisterMetaType<Response>("ResponseType");
        qRegisterMetaType<QList<QNetworkCookie>>();
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// A request body that can be read once. Qt sends a request again on its own
// when the server closes the connection without a reply; with a body it cannot
// rewind, it reports the reply as failed instead, so no POST reaches a server twice.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return m_data.size() - m_pos + QIODevice::bytesAvailable();
    }
    qint64 size() const override { return m_data.size(); }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    bool atEnd() const override { return m_pos >= m_data.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        if (n <= 0) return m_pos >= m_data.size() ? -1 : 0;
        memcpy(out, m_data.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// One answer that is due: it shares the task's "answered" flag, so only the
// first answer of a task can reach the receiver, and it outlives the task
// during the receiver's call.
class Answer {
public:
    Answer(std::shared_ptr<bool> answered, const Request& request, QNetworkReply* reply,
           QObject* receiver, const QString& slot)
        : m_answered(std::move(answered)),
          m_request(request),
          m_reply(reply),
          m_receiver(receiver),
          m_slotIndex(slotIndex(receiver, slot)) {}

    void deliver(const Request& request, const Response& response) {
        if (!claim()) return;
        invoke(request, response);
    }

    void finishedReply() {
        if (!claim()) return;
        if (!m_receiver || !m_reply || m_slotIndex < 0) return;
        if (m_reply->error() == QNetworkReply::NoError && m_reply->isOpen()) {
            invoke(m_request, Response(m_reply->readAll(), Response::Success, QString(), m_reply));
            return;
        }
        errorStep(Response::TransportError);
    }

private:
    static int slotIndex(QObject* receiver, const QString& slot) {
        if (!receiver || !receiver->metaObject() || slot.isNull()) return -1;
        const QByteArray normalized = QMetaObject::normalizedSignature(slot.toLatin1().constData());
        int index = receiver->metaObject()->indexOfSlot(normalized.mid(1).constData());
        // The lookup also finds invokable methods; only slots answer.
        if (index >= 0 && receiver->metaObject()->method(index).methodType() != QMetaMethod::Slot)
            index = -1;
        if (index < 0)
            qWarning().noquote() << "request: no slot" << slot << "on"
                                 << receiver->metaObject()->className();
        return index;
    }

    bool claim() {
        if (*m_answered) return false;
        *m_answered = true;
        return true;
    }

    void errorStep(int code) {
        if (!m_receiver || !m_receiver->metaObject() || !m_reply || !m_reply->isOpen() ||
            m_slotIndex < 0)
            return;
        // Qt puts the whole URL, token included, into the error text.
        const QString text = redactAccessToken(m_reply->errorString());
        const QByteArray body = m_reply->readAll();
        if (!body.isEmpty() && QJsonDocument::fromJson(body).isObject()) {
            Response response(body, Response::Success, text, nullptr);
            // A failed reply is never a success, whatever its body says.
            if (response.code() == Response::Success) response.setCode(code);
            invoke(m_request, response);
            return;
        }
        invoke(m_request, Response(code, text));
    }

    void invoke(const Request& request, const Response& response) {
        QObject* receiver = m_receiver.data();
        if (!receiver || m_slotIndex < 0) return;
        const QMetaMethod method = receiver->metaObject()->method(m_slotIndex);
        // A slot of other parameter types would read the arguments as something else.
        const int types[] = {qMetaTypeId<Request>(), qMetaTypeId<Response>()};
        if (method.parameterCount() > 2) {
            qWarning().noquote() << "request: slot" << method.methodSignature()
                                 << "takes more than a request and a response";
            return;
        }
        for (int i = 0; i < method.parameterCount(); ++i)
            if (method.parameterType(i) != types[i]) {
                qWarning().noquote() << "request: slot" << method.methodSignature()
                                     << "does not take a request and a response";
                return;
            }
        const bool queued = receiver->thread() != QThread::currentThread();
        Response answer = response;
        // The reply is gone before a queued call runs.
        if (queued) answer.setReply(nullptr);
        method.invoke(receiver, queued ? Qt::QueuedConnection : Qt::DirectConnection,
                      QGenericArgument("RequestType", &request),
                      QGenericArgument("ResponseType", &answer));
    }

    std::shared_ptr<bool> m_answered;
    Request m_request;
    QPointer<QNetworkReply> m_reply;
    QPointer<QObject> m_receiver;
    int m_slotIndex;
};

}  // namespace

void answerUnsent(QObject* context, const Request& request, QObject* receiver, const char* slot,
                  const Response& response) {
    if (!context || !receiver || !slot) return;
    const QPointer<QObject> target(receiver);
    const QString slotText = QString::fromLatin1(slot);
    // Later, like every other answer: the caller is not called back from inside its own call.
    QTimer::singleShot(0, context, [target, slotText, request, response] {
        if (!target) return;
        Answer(std::make_shared<bool>(false), request, nullptr, target.data(), slotText)
            .deliver(request, response);
    });
}

QNetworkReply* uploadOnce(QNetworkAccessManager* manager, QNetworkRequest request,
                          const QByteArray& body, bool put) {
    if (!manager) return nullptr;
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // Streamed from the body itself: a buffered copy is what Qt would resend.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new OneShotBody(body);
    QNetworkReply* reply = put ? manager->put(request, device) : manager->post(request, device);
    device->setParent(reply);
    return reply;
}

RequestTask::RequestTask(const Request& request, int timeoutMs, QObject* receiver,
                         const char* slot, RequestQueue* queue,
                         const QMap<QString, QString>& defaultHeaders, int retryCount)
    : Task(request.id(), true, timeoutMs, queue),
      m_queue(queue),
      m_request(request),
      m_timeout(timeoutMs),
      m_receiver(receiver),
      m_hadReceiver(receiver != nullptr),
      m_slot(slot ? QString::fromLatin1(slot) : QString()),
      m_answered(std::make_shared<bool>(false)),
      m_retryCount(retryCount) {
    registerRequestMetaTypes();
    for (auto it = defaultHeaders.cbegin(); it != defaultHeaders.cend(); ++it)
        if (!m_request.hasHeader(it.key())) m_request.setHeader(it.key(), it.value());
}

RequestTask::~RequestTask() {
    if (m_reply) delete m_reply.data();
    m_reply = nullptr;
    notifyUserCanceledError();
}

QString RequestTask::normalizedUrl(const QString& url) {
    const int at = url.indexOf(QLatin1String("//"), 7);
    if (at < 0) return url;
    // Only the path: a query or fragment may hold URLs and base64 text of its own.
    int pathEnd = url.size();
    for (QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const int i = url.indexOf(c);
        if (i >= 0 && i < pathEnd) pathEnd = i;
    }
    if (at >= pathEnd) return url;
    QString path = url.mid(at, pathEnd - at);
    path.replace(QLatin1String("//"), QLatin1String("/"));
    return url.left(at) + path + url.mid(pathEnd);
}

QNetworkRequest RequestTask::networkRequest(const QString& url,
                                            const QMap<QString, QString>& headers,
                                            const QString& contentType) {
    QNetworkRequest request;
    if (url.startsWith(QLatin1String("https"), Qt::CaseInsensitive)) {
        // Verified against the trusted certificates; never relaxed.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl.setProtocol(QSsl::SecureProtocols);
        // The object storage's hosts may present a chain of its own CA
        // (pictures of the chat); its certificates join the trusted ones.
        addStorageAuthority(QUrl(url, QUrl::TolerantMode), &ssl);
        request.setSslConfiguration(ssl);
    }
    // Qt refuses an empty value with a warning and sends no header anyway.
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    QUrl target(normalizedUrl(url), QUrl::TolerantMode);
    const QString host = target.host();
    if (host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive)) {
        // Names under "localhost" are the loopback (as browsers and libcurl
        // take them; the system resolver knows only "localhost" itself): the
        // name stays the one sent, checked in the certificate and given as
        // the server name.
        if (!request.hasRawHeader("Host"))
            request.setRawHeader("Host", (target.port() < 0 ? host
                                                            : host + QLatin1Char(':') +
                                                                  QString::number(target.port()))
                                             .toUtf8());
        request.setPeerVerifyName(host);
        target.setHost(QStringLiteral("127.0.0.1"));
    }
    request.setUrl(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QNetworkRequest RequestTask::networkRequest(const QString& url, const QString& contentType) {
    return networkRequest(url, QMap<QString, QString>(), contentType);
}

void RequestTask::run() {
    if (!m_queue) {
        emit failed(Response::TransportError, QStringLiteral("no request queue"));
        return;
    }
    // The receiver went away while this waited: its cancel is on the way, send nothing.
    if (m_hadReceiver && !m_receiver) {
        emit failed(1, tr("Cancelled."));
        return;
    }
    QNetworkRequest request =
        networkRequest(m_request.url(), m_request.headers(), m_request.contentType());
    if (m_request.withCookies() && !m_request.cookies().isEmpty())
        request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(m_request.cookies()));

    QNetworkAccessManager* manager = m_queue->manager();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (manager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP

    QNetworkReply* reply = nullptr;
    switch (m_request.method()) {
    case Request::Get:
        reply = manager->get(request);
        break;
    case Request::Delete:
        reply = manager->deleteResource(request);
        break;
    default: {
        QByteArray bytes = m_request.body().toUtf8();
        if (!bytes.isEmpty() && m_request.urlEncodeBody()) bytes = bytes.toPercentEncoding("=");
        reply = uploadOnce(manager, request, bytes, m_request.method() == Request::Put);
        break;
    }
    }
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, &RequestTask::onFinished);
}

void RequestTask::terminateImpl() {
    if (!m_reply) return;
    QNetworkReply* reply = m_reply.data();
    disconnect(reply, nullptr, this, nullptr);
    m_reply = nullptr;
    delete reply;
}

void RequestTask::onTimeout() {
    qWarning().noquote() << "request" << id() << "timed out after" << m_timeout << "ms:"
                         << redactAccessToken(m_request.url());
    onResponse(m_request, Response(Response::Timeout, tr("Timeout")));
}

void RequestTask::notifyUserCanceledError() {
    if (isRunning() && !*m_answered)
        onResponse(m_request, Response(Response::UserCanceled, tr("User canceled.")));
}

void RequestTask::onResponse(Request request, Response response) {
    Answer(m_answered, m_request, m_reply, m_receiver, m_slot).deliver(request, response);
}

void RequestTask::onFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;

    const QVariant setCookie = reply->header(QNetworkRequest::SetCookieHeader);
    if (setCookie.canConvert<QList<QNetworkCookie>>()) {
        const auto cookies = setCookie.value<QList<QNetworkCookie>>();
        if (!cookies.isEmpty() && m_queue) {
            // The queue keeps the latest reply's cookies only, under the jar's domain rules.
            auto* jar = new NetworkCookieJar;
            if (jar->setCookiesFromUrl(cookies, reply->url())) {
                m_queue->setCookieJar(jar);
            } else {
                qWarning().noquote() << "request" << id() << "cookies refused by the jar's rules:"
                                     << redactAccessToken(reply->url());
                delete jar;
            }
        }
    }

    if (reply->error() != QNetworkReply::NoError)
        qWarning().noquote() << "request" << id() << "failed:" << redactAccessToken(reply->url())
                             << "error" << int(reply->error()) << "HTTP"
                             << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                             << redactAccessToken(reply->errorString());

    // Built before finished(): the receiver's slot may delete the task and the queue.
    Answer answer(m_answered, m_request, reply, m_receiver, m_slot);
    emit finished();
    answer.finishedReply();
}

}  // namespace KtVoCore

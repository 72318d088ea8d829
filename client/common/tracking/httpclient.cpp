#include "httpclient.h"

#include "autotimeouteventloop.h"
#include "net/boundednetworkaccessmanager.h"
#include "session/makefolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkRequest>

#include <atomic>

namespace {

std::atomic<int> g_watchdogSeconds{4};

// The manager and loop of the thread that sends, made by its first request and
// reused by every later one. They end with their thread, so a sender started
// again never drives objects that belong to a thread that is gone.
struct SyncShared {
    QPointer<QNetworkAccessManager> manager;
    QPointer<AutoTimeOutEventLoop> loop;
    ~SyncShared() {
        delete loop.data();
        delete manager.data();
    }
};

SyncShared& syncShared() {
    thread_local SyncShared shared;
    return shared;
}

const int kMaxRedirects = 10;

// Downloads go to disk as they come; a body past the file limit still stops.
QNetworkAccessManager* newManager(QObject* parent) {
    return new KtVoCore::BoundedNetworkAccessManager(KtVoCore::kFileReplyLimit, parent);
}

}  // namespace

// ---- synchronous requests

SyncRequestResult HttpClient::syncRequest(const QString& url, const QString& method, const QByteArray& body,
                                          const QList<int>& rowIds) {
    SyncRequestResult result;
    result.rowIds = rowIds;
    result.statusCode = 400;
    const QString verb = method.toUpper();

    SyncShared& shared = syncShared();
    if (shared.manager) {
        shared.manager->clearAccessCache();
    } else {
        // The answers to events are small JSON: anything past the limit is refused.
        shared.manager = new KtVoCore::BoundedNetworkAccessManager(KtVoCore::kJsonReplyLimit);
        shared.manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (shared.manager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        shared.manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP

    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    QNetworkReply* reply = nullptr;
    if (verb == QLatin1String("POST") || verb == QLatin1String("PUT")) {
        if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = verb == QLatin1String("POST") ? shared.manager->post(request, body) : shared.manager->put(request, body);
    } else if (verb == QLatin1String("GET")) {
        reply = shared.manager->get(request);
    } else if (verb == QLatin1String("DELETE")) {
        reply = shared.manager->deleteResource(request);
    }
    if (!reply) {
        qWarning() << "[sync]request not sent, unknown method:" << method;
        return result;
    }

    if (!shared.loop) shared.loop = new AutoTimeOutEventLoop;
    shared.loop->setReply(reply);
    shared.loop->setTimeoutSeconds(g_watchdogSeconds.load());
    shared.loop->execWithTimeout(QEventLoop::AllEvents);

    QObject::disconnect(reply, nullptr, shared.loop.data(), nullptr);
    int status = 400;
    if (reply->error() == QNetworkReply::NoError)
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    result.statusCode = status;
    result.success = status == 200;
    return result;
}

void HttpClient::setSyncWatchdogSeconds(int seconds) {
    g_watchdogSeconds.store(seconds > 0 ? seconds : 4);
}

// ---- file download client

HttpClient::HttpClient(QObject* parent) : QObject(parent) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer.data(), &QTimer::timeout, this, &HttpClient::handleTimeOut);
    m_waitLoop = new QEventLoop(this);
}

HttpClient::~HttpClient() {
    releaseRequest(false);
}

void HttpClient::downloadFile(const QString& url, const QString& relatePath, bool syncFlag) {
    qDebug() << "downloadFile url:" << url << "relatePath:" << relatePath << ",syncFlag:" << syncFlag;
    m_url = QUrl(url);
    m_relatePath = relatePath;
    m_syncFlag = syncFlag;
    m_redirects = 0;
    if (url.isEmpty()) {
        qDebug() << "HttpClient::downloadFile url is empty";
        return;
    }
    const QString fileName = m_url.fileName(QUrl::FullyDecoded);
    if (fileName.isEmpty()) {
        qDebug() << "HttpClient::downloadFile fileName is empty";
        return;
    }
    if (!QDir(relatePath).exists()) {
        const bool made = KtVoCore::makeFolder(relatePath);
        qDebug() << "mkpath result:" << made << "relatePath:" << relatePath;
    }
    m_filePath = QFileInfo(relatePath).isDir() ? relatePath + QLatin1Char('/') + fileName : fileName;
    if (QFile::exists(m_filePath)) QFile::remove(m_filePath);
    m_file = new QFile(m_filePath, this);
    if (!m_file->open(QIODevice::WriteOnly)) {
        delete m_file.data();
        return;
    }
    startRequest(m_url, 1, nullptr);
}

void HttpClient::postJson(const QUrl& url, const QString& json) {
    m_url = url;
    m_kind = 2;
    m_retryCount = 1;
    m_jsonBody = json.toUtf8();
    if (!m_manager) m_manager = newManager(this);
    QNetworkRequest request(url);
    KtVoCore::BoundedNetworkAccessManager::setReplyLimit(request, KtVoCore::kJsonReplyLimit);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    m_reply = m_manager->post(request, m_jsonBody);
    wireReply(false);
    startTimer();
    if (!m_syncFlag && m_waitLoop) m_waitLoop->exec(QEventLoop::ExcludeUserInputEvents);
}

void HttpClient::startRequest(const QUrl& url, int kind, QHttpMultiPart* multiPart) {
    m_url = url;
    m_kind = kind;
    m_retryCount = 1;
    if (!m_manager) m_manager = newManager(this);
    QNetworkRequest request(url);
    if (kind == 1) {
        m_reply = m_manager->get(request);
    } else {
        m_multiPart = multiPart;
        if (m_multiPart) m_reply = m_manager->post(request, m_multiPart);
    }
    if (!m_reply) return;
    wireReply(kind == 1 && m_streamMode == 2);
    startTimer();
    if (!m_syncFlag && m_waitLoop) m_waitLoop->exec(QEventLoop::ExcludeUserInputEvents);
}

void HttpClient::wireReply(bool streamToFile) {
    if (streamToFile) {
        connect(m_reply.data(), &QNetworkReply::readyRead, this, &HttpClient::httpReadyRead);
        connect(m_reply.data(), &QNetworkReply::finished, this, &HttpClient::httpFinished);
    } else {
        connect(m_reply.data(), &QNetworkReply::finished, this, &HttpClient::quit);
    }
    connect(m_reply.data(), &QNetworkReply::errorOccurred, this, &HttpClient::slotError);
}

void HttpClient::startTimer() {
    if (m_timer && m_timeoutMs > 0) m_timer->start(m_timeoutMs);
}

void HttpClient::endWait() {
    if (m_waitLoop) m_waitLoop->quit();
}

void HttpClient::releaseRequest(bool failed, bool stopWaiting) {
    if (m_file) {
        m_file->close();
        if (failed) m_file->remove();
        m_file->deleteLater();
        m_file = nullptr;
    }
    if (m_timer) m_timer->stop();
    if (stopWaiting) endWait();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_manager) {
        m_manager->deleteLater();
        m_manager = nullptr;
    }
}

void HttpClient::httpReadyRead() {
    if (m_file && m_reply && m_reply->error() == QNetworkReply::NoError) m_file->write(m_reply->readAll());
}

void HttpClient::httpFinished() {
    qDebug() << "into HttpClient::httpFinished url:" << m_url;
    if (!m_reply) return;  // already released by slotError
    if (m_file) m_file->close();
    if (m_timer) m_timer->stop();
    QNetworkReply* reply = m_reply.data();
    m_reply = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        if (m_file) {
            m_file->remove();
            m_file->deleteLater();
            m_file = nullptr;
        }
        reply->deleteLater();
        qDebug() << "in HttpClient::httpFinished reply error and  make cleanup";
        endWait();
        return;
    }
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    reply->deleteLater();
    if (m_file) {
        m_file->deleteLater();
        m_file = nullptr;
    }
    if (target.isNull()) {
        endWait();
        qDebug() << "into HttpClient::httpFinished url:" << m_url;
        return;
    }
    const QUrl next = m_url.resolved(target.toUrl());
    // A download follows web redirects only, and not for ever.
    const bool allowed = (next.scheme() == QLatin1String("http") || next.scheme() == QLatin1String("https")) &&
                         ++m_redirects <= kMaxRedirects;
    m_file = allowed ? new QFile(m_filePath, this) : nullptr;
    if (m_file && m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_url = next;
        QNetworkRequest request(next);
        m_reply = m_manager->get(request);
        wireReply(m_streamMode == 2);
        startTimer();
        qDebug() << "in HttpClient::httpFinished redirect url and make new request";
    } else {
        if (m_file) {
            delete m_file.data();
        }
        QFile::remove(m_filePath);
        qDebug() << "in HttpClient::httpFinished redirect url and file has error";
        endWait();
    }
    qDebug() << "into HttpClient::httpFinished url:" << m_url;
}

void HttpClient::slotError(QNetworkReply::NetworkError code) {
    qDebug() << "HttpClient::slotError err:" << code << ",url:" << m_url;
    const bool networkLayer = code >= 1 && code <= 99;
    const bool retry = !networkLayer && m_retryCount < m_retryLimit;
    // A retry keeps the caller waiting for its outcome.
    releaseRequest(true, !retry);
    if (networkLayer) {
        qDebug() << "in HttpClient::slotError,this url will not retry";
        return;
    }
    if (retry) {
        ++m_retryCount;
        qDebug() << " HttpClient::slotError, current retry time is:" << m_retryCount << "url:" << m_url
                 << "httpCurRetryTimes:" << m_retryCount;
        MakeNewRequest();
        return;
    }
    endWait();
}

void HttpClient::MakeNewRequest() {
    qDebug() << "HttpClient::MakeNewRequest, into MakeNewRequest, and url:" << m_url;
    if (!m_manager) m_manager = newManager(nullptr);
    if (!m_manager) {
        qDebug() << "int HttpClient::MakeNewRequest qnam is still null and return";
        return;
    }
    QNetworkRequest request(m_url);
    if (m_kind == 1) {
        if (m_reply) m_reply->deleteLater();
        // The failed attempt removed its partial file; the retry writes anew.
        if (!m_file && !m_filePath.isEmpty()) {
            m_file = new QFile(m_filePath, this);
            if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) delete m_file.data();
        }
        m_manager->clearAccessCache();
        qDebug() << "HttpClient::MakeNewRequest,download type:" << m_kind << ", and url:" << m_url;
        m_reply = m_manager->get(request);
        if (!m_reply) {
            qDebug() << "int HttpClient::MakeNewRequest reply is still null and return";
            return;
        }
        if (m_streamMode == 2) {
            connect(m_reply.data(), &QNetworkReply::readyRead, this, &HttpClient::httpReadyRead);
            connect(m_reply.data(), &QNetworkReply::finished, this, &HttpClient::httpFinished);
        } else {
            connect(m_reply.data(), &QNetworkReply::finished, this, &HttpClient::quit);
        }
    } else {
        if (!m_multiPart) {
            qDebug() << "int HttpClient::MakeNewRequest multi part is still null and return";
            return;
        }
        if (!m_reply) {
            qDebug() << "int HttpClient::MakeNewRequest multi reply is still null and return";
            return;
        }
        m_reply->deleteLater();
        m_manager->clearAccessCache();
        m_reply = m_manager->post(request, m_multiPart);
        connect(m_reply.data(), &QNetworkReply::finished, this, &HttpClient::quit);
    }
    connect(m_reply.data(), &QNetworkReply::errorOccurred, this, &HttpClient::slotError);
    startTimer();
}

void HttpClient::handleTimeOut() {
    qDebug() << "HttpClient handleTimeOut";
    if (m_timer) m_timer->stop();
    endWait();
    releaseRequest(true);
}

void HttpClient::quit() {
    if (m_reply && m_reply->error() != QNetworkReply::NoError) {
        qDebug() << "HttpClient quit, and replay:error:" << m_reply->error();
        return;
    }
    endWait();
}

void HttpClient::Stop() {
    qDebug() << "into HttpClient Stop";
    releaseRequest(true);
    m_stopped = 3;
}

void HttpClient::Restart() {
    qDebug() << "into HttpClient Restart";
    if (m_stopped != 3) return;
    m_stopped = 0;
    downloadFile(m_url.toString(), m_relatePath, m_syncFlag);
}

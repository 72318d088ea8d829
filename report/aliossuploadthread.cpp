#include "aliossuploadthread.h"

#include "uploadthread.h"

#include "net/boundednetworkaccessmanager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace {

// The process's TLS defaults plus `extra`. QSslConfiguration::addCaCertificates
// would stop the system store from loading on demand (all of it would have to be
// parsed up front); added through QSslSocket the store stays lazy. The process
// defaults are put back at once.
QSslConfiguration withExtraCa(const QList<QSslCertificate>& extra) {
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSslSocket::addDefaultCaCertificates(extra);
    QT_WARNING_POP
    QSslConfiguration result = QSslConfiguration::defaultConfiguration();
    QSslConfiguration::setDefaultConfiguration(saved);
    return result;
}

// A member of the reply's "data" as text: strings as they are, numbers and
// booleans written out, anything else empty.
QString jsonText(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble() || value.isBool()) return value.toVariant().toString();
    return QString();
}

}  // namespace

CAliOSSUploadThread::CAliOSSUploadThread(QString requestUrl, QString accessToken, QObject* parent,
                                         const ReportSettings& settings, int retryDelayMs,
                                         int requestTimeoutMs)
    : QObject(parent),
      m_requestUrl(std::move(requestUrl)),
      m_accessToken(std::move(accessToken)),
      m_settings(settings),
      m_sslConfiguration(QSslConfiguration::defaultConfiguration()),
      m_retryDelayMs(retryDelayMs),
      m_requestTimeoutMs(requestTimeoutMs) {
    if (!m_settings.caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(m_settings.caFile);
        if (extra.isEmpty())
            qDebug() << "report settings: no certificate in the extra CA file:" << m_settings.caFile;
        else
            m_sslConfiguration = withExtraCa(extra);
    }
    m_networkManager = new KtVoCore::BoundedNetworkAccessManager(kCredentialReplyLimit, this);
    requestAliOSSInfo();
    createUploadThread();
}

CAliOSSUploadThread::~CAliOSSUploadThread() {
    // A reply still on its way must not call back into a coordinator that is going.
    for (QNetworkReply* reply : m_networkManager->findChildren<QNetworkReply*>())
        reply->disconnect(this);

    emit sigStopUpload();
    if (m_uploadWorker) m_uploadWorker->abortUpload();
    if (m_uploadThread) {
        m_uploadThread->quit();
        // The worker's end first (deleted as its thread finishes), then the thread's.
        if (m_workerEnd) m_workerEnd->waitEnded(std::chrono::milliseconds(5000));
        m_uploadThread->wait(5000);
        if (!m_uploadThread->isRunning()) {
            // Deleted at once: when main() ends, no event loop is left to run a
            // deferred delete. The worker went with the thread's finish.
            delete m_uploadThread;
            m_uploadThread = nullptr;
        } else {
            qDebug() << "oss upload thread: still running after 5000 ms, left behind";
        }
    }
    m_uploadWorker = nullptr;
}

QUrl CAliOSSUploadThread::credentialUrl(const QString& requestUrl, const QString& accessToken) {
    QUrl url(requestUrl, QUrl::TolerantMode);
    QUrlQuery query(url);
    // Encoded here, so "+", "&", "=" and "%" in a token reach the service as they are.
    query.addQueryItem(QStringLiteral("access_token"),
                       QString::fromLatin1(QUrl::toPercentEncoding(accessToken)));
    url.setQuery(query);
    url.setScheme(QStringLiteral("https"));
    return url;
}

QString CAliOSSUploadThread::endpointForRegion(const QString& region, const QString& domain) {
    static const QRegularExpression label(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]{1,63}")));
    if (!label.match(region).hasMatch()) return QString();
    return QStringLiteral("https://") + region + QLatin1Char('.') + domain;
}

void CAliOSSUploadThread::addUploadList(QList<ReportFileItem> list) {
    if (!m_uploadWorker) return;
    {
        std::lock_guard<std::mutex> lock(m_uploadWorker->m_mutex);
        m_uploadWorker->m_uploadList.append(list);
    }
    m_uploadWorker->onManageUpload();
}

void CAliOSSUploadThread::requestAliOSSInfo() {
    qDebug() << "requestAliOSSInfo:" << m_requestCount;
    ++m_requestCount;
    if (m_requestCount > kMaxRequests) {
        qDebug() << "request 5 times failed,quit!" << m_requestCount;
        emit sigAllUploadFinished();
        return;
    }
    QNetworkRequest request(credentialUrl(m_requestUrl, m_accessToken));
    request.setSslConfiguration(m_sslConfiguration);
    QNetworkReply* reply = m_networkManager->get(request);
    connect(reply, &QNetworkReply::finished, this, &CAliOSSUploadThread::onRequestAliOSSInfoFinished);
    // A service that never answers counts as an incomplete reply.
    const int timeoutMs = m_requestTimeoutMs;
    QTimer::singleShot(timeoutMs, reply, [reply, timeoutMs] {
        if (!reply->isRunning()) return;
        qDebug() << "request timed out after" << timeoutMs << "ms";
        reply->abort();
    });
}

bool CAliOSSUploadThread::readReply(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        // The error text carries the URL with the token: only the code is logged.
        qDebug() << "request failed, error:" << int(reply->error()) << "status:" << status;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qDebug() << "request reply is not a JSON object, status:" << status;
        return false;
    }
    const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
    m_accessKeyId = jsonText(data.value(QStringLiteral("accessKeyId")));
    m_accessKeySecret = jsonText(data.value(QStringLiteral("accessKeySecret")));
    m_bucket = jsonText(data.value(QStringLiteral("bucket")));
    m_securityToken = jsonText(data.value(QStringLiteral("securityToken")));
    const QString region = jsonText(data.value(QStringLiteral("region")));
    m_endpoint = endpointForRegion(region, m_settings.storageDomain);
    if (m_endpoint.isEmpty()) qDebug() << "request reply: region is not one DNS label:" << region;
    return true;
}

void CAliOSSUploadThread::onRequestAliOSSInfoFinished() {
    qDebug() << "request finished" << m_requestCount;
    if (auto* reply = qobject_cast<QNetworkReply*>(sender())) {
        readReply(reply);
        reply->deleteLater();
    }
    const bool complete = !m_accessKeyId.isEmpty() && !m_accessKeySecret.isEmpty() &&
                          !m_bucket.isEmpty() && !m_securityToken.isEmpty() &&
                          !m_endpoint.isEmpty();
    if (complete && m_uploadWorker) {
        m_uploadWorker->m_accessKeyId = m_accessKeyId;
        m_uploadWorker->m_accessKeySecret = m_accessKeySecret;
        m_uploadWorker->m_endpoint = m_endpoint;
        m_uploadWorker->m_bucket = m_bucket;
        m_uploadWorker->m_securityToken = m_securityToken;
        m_uploadWorker->m_caFile = m_settings.caFile;
        emit sigStartUpload();
        return;
    }
    if (!complete) qDebug() << "request reply incomplete, next request in" << m_retryDelayMs << "ms";
    QTimer::singleShot(m_retryDelayMs, this, &CAliOSSUploadThread::requestAliOSSInfo);
}

void CAliOSSUploadThread::createUploadThread() {
    if (!m_uploadThread) m_uploadThread = new QThread;
    if (!m_uploadWorker) {
        m_uploadWorker = new CUploadThread;
        m_workerEnd = m_uploadWorker->endState();
        m_uploadWorker->setOwner(this);
        connect(this, &CAliOSSUploadThread::sigStartUpload, m_uploadWorker, &CUploadThread::onStartUpload);
        connect(this, &CAliOSSUploadThread::sigStopUpload, m_uploadWorker, &CUploadThread::onStopUpload);
        connect(m_uploadWorker, &CUploadThread::sigFileUploadFinished, this,
                &CAliOSSUploadThread::onFileUploadFinished);
        connect(m_uploadWorker, &CUploadThread::sigAllUploadFinished, this,
                &CAliOSSUploadThread::sigAllUploadFinished);
        connect(m_uploadThread, &QThread::finished, m_uploadWorker, &QObject::deleteLater);
        m_uploadWorker->moveToThread(m_uploadThread);
    }
    m_uploadThread->start(QThread::InheritPriority);
}

void CAliOSSUploadThread::onFileUploadFinished(bool success, QString localPath, QString bakPath) {
    qDebug() << "oss upload thread:upload finished:" << localPath << success << bakPath;
    emit sigFileUploadFinished(success, localPath, bakPath);
}

// The image upload manager, its credential coordinator and its worker.
#include "aliossuploadmanager.h"

#include "api/requestconventions.h"
#include "imageosslog.h"
#include "log/logexcerpt.h"
#include "net/boundednetworkaccessmanager.h"
#include "net/logredaction.h"
#include "objectstorage.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QThread>
#include <QUrlQuery>
#include <QUuid>

#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <cstring>
#include <istream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ImageUpload {

// Doubles the first delay once for each failed round after the first: one round gives the first
// delay, two give twice and three four times as much, up to the maximum. The loop ends once the
// maximum is reached, so a high count does not keep doubling.
int refreshDelayMs(int failedRounds) {
    int delay = kRefreshFirstMs;
    for (int i = 1; i < failedRounds && delay < kRefreshMaxMs; ++i) delay *= 2;
    return qMin(delay, kRefreshMaxMs);
}

}  // namespace ImageUpload

namespace {

// A plain bool stays readable after the static manager is destroyed, so releaseAtAppEnd can ask it
// whether instance() may still be used.
bool g_managerAlive = false;

// A picture read through its descriptor, which the stream closes.
class PictureStream : public std::istream {
public:
    // The base is constructed before `m_buffer`, so it starts with no buffer, which marks the
    // stream bad. Setting the buffer here also clears that state.
    explicit PictureStream(int fd)
        : std::istream(nullptr), m_buffer(fd, std::ios::in | std::ios::binary) {
        rdbuf(&m_buffer);
    }

private:
    __gnu_cxx::stdio_filebuf<char> m_buffer;
};

// Opens a job's picture: a regular file, never through a link (a planted
// link or pipe is neither read nor waited on). -1 with the reason otherwise;
// `missing` tells a file that is not there.
int openPicture(const QString& path, QString& why, bool& missing) {
    missing = false;
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes a link as the last path part fail with ELOOP, and O_NONBLOCK lets the open
    // of a pipe return at once. An empty name is not tried and counts as a missing file.
    const int fd = native.isEmpty()
                       ? -1
                       : ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // errno is saved before another call can change it.
        const int error = native.isEmpty() ? ENOENT : errno;
        missing = error == ENOENT;
        why = error == ELOOP ? QStringLiteral("a symbolic link") : QString::fromLocal8Bit(std::strerror(error));
        return -1;
    }
    // Zeroed, so that after a failed fstat the reason below reads as "not a regular file" instead
    // of depending on stray bytes.
    struct stat state {};
    // Checks the open descriptor and not the path, so the file tested is the very one that gets
    // read.
    if (::fstat(fd, &state) != 0 || !S_ISREG(state.st_mode)) {
        why = S_ISDIR(state.st_mode) ? QStringLiteral("a folder") : QStringLiteral("not a regular file");
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller owns the descriptor from here on and hands it to a PictureStream.
    return fd;
}

// The host (and port) of an endpoint, as the object's address names it.
QString endpointHost(const QString& endpoint) {
    // The prefix has 8 characters; an endpoint without it is returned whole.
    QString host = endpoint;
    if (host.startsWith(QLatin1String("https://"))) host = host.mid(8);
    return host;
}

// A member of the reply's "data" as text: strings as they are, numbers and
// booleans written out, anything else empty.
QString jsonText(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble() || value.isBool()) return value.toVariant().toString();
    return QString();
}

}  // namespace

// ---- CUploadThread ---------------------------------------------------------

void CUploadThread::End::mark() {
    {
        // Set under the mutex, so a waiter cannot test the flag, miss the notification and then
        // sleep through it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
}

// Returns at once when the mark came first, and false when the time runs out. The predicate keeps
// a spurious wake-up from counting as the end.
bool CUploadThread::End::wait(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; });
}

CUploadThread::CUploadThread(const QString& caFile, const QString& logPath)
    : QObject(nullptr), m_caFile(caFile), m_logPath(logPath) {}

CUploadThread::~CUploadThread() {
    // Drops the clients and shuts the SDK down if it is still running. After an earlier stop
    // `m_sdkStarted` is false, so the shutdown is not repeated.
    onStopUpload();
    // Deleted as its thread finishes: the thread's transport state goes here,
    // before its owner's wait ends.
    if (QThread::currentThread() == thread()) KtVoOss::ReleaseThreadState();
    disconnect();
    // Comes last, because stop() waits for this mark and takes it to mean that the worker's
    // teardown is done.
    m_end->mark();
}

// Includes the job being transferred, which stays at the head of the list until finishFirst takes
// it.
QList<OSSUploadInfo> CUploadThread::pendingUploads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<OSSUploadInfo> out;
    for (const Job& job : m_uploads) out.append(job.info);
    return out;
}

// Called from the owner's thread while the worker may sit inside PutObject and cannot reach a
// queued slot. The flag is set before the lock is taken: a client installed earlier is disabled
// here, and one installed later sees the flag and is disabled by whoever installs it.
void CUploadThread::abortUpload() {
    m_aborted = true;
    std::lock_guard<std::mutex> lock(m_clientMutex);
    if (m_client) m_client->DisableRequest();
    if (m_accelerateClient) m_accelerateClient->DisableRequest();
}

// Only stores them. The clients get their keys when they are made, so new credentials take effect
// with the next onStartUpload.
void CUploadThread::onSetCredentials(OssInfo info) {
    m_credentials = info;
}

// Runs for each new set of credentials. It ends the pause after a failed round, replaces the
// clients that carry the old keys and goes on with the job at the head of the list. The SDK is
// started once, before the first client is made.
void CUploadThread::onStartUpload() {
    qDebug() << "==CUploadThread::onStartUpload";
    m_stopped = false;
    m_parked = false;
    deleteClients();
    if (!m_sdkStarted) {
        KtVoOss::InitializeSdk();
        m_sdkStarted = true;
    }
    std::unique_ptr<KtVoOss::OssClient> client = makeClient(m_credentials.endpoint);
    {
        std::lock_guard<std::mutex> lock(m_clientMutex);
        m_client = std::move(client);
        // A stop may have come while the client was being made, when abortUpload had nothing to
        // disable.
        if (m_aborted) m_client->DisableRequest();
    }
    onManageUpload();
}

// The clients go before the SDK they use is shut down. Wake-ups still queued find `m_stopped` set
// and return.
void CUploadThread::onStopUpload() {
    m_stopped = true;
    deleteClients();
    if (m_sdkStarted) {
        KtVoOss::ShutdownSdk();
        m_sdkStarted = false;
    }
    if (m_logOpened) ImageOssLog::close(m_logPath);
}

// Runs on the thread that adds the picture, so it touches the list only under its lock. The lesson
// id is taken now, so a job that waits is still filed under the lesson in which it was added.
void CUploadThread::onAddUploadFile(OSSUploadInfo info) {
    Job job;
    job.info = info;
    job.lessonId = CKtVoCore::instance()->m_courseInfo.lessonId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploads.append(job);
    }
    scheduleNext();
}

// Posts the next step to the worker's thread. Going back to the event loop between jobs also lets
// queued credentials and stop calls in.
void CUploadThread::scheduleNext() {
    QMetaObject::invokeMethod(this, "onManageUpload", Qt::QueuedConnection);
}

// Each wake-up handles at most one job. Until the first credentials arrive there is no client and
// jobs just collect; onStartUpload comes back here for them.
void CUploadThread::onManageUpload() {
    if (m_stopped || m_parked || m_aborted || !m_client) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_uploads.isEmpty()) return;
    }
    ossUploadFile();
}

std::unique_ptr<KtVoOss::OssClient> CUploadThread::makeClient(const QString& endpoint) const {
    KtVoOss::ClientConfiguration configuration;
    configuration.caFile = QFile::encodeName(m_caFile).toStdString();
    return std::make_unique<KtVoOss::OssClient>(
        endpoint.toStdString(), m_credentials.accessKeyId.toStdString(),
        m_credentials.accessKeySecret.toStdString(), m_credentials.securityToken.toStdString(),
        configuration);
}

void CUploadThread::deleteClients() {
    // Moved out under the lock but destroyed after it is released, so abortUpload neither waits
    // for a client's destructor nor reaches a client that is going away.
    std::unique_ptr<KtVoOss::OssClient> main;
    std::unique_ptr<KtVoOss::OssClient> accelerate;
    {
        std::lock_guard<std::mutex> lock(m_clientMutex);
        main = std::move(m_client);
        accelerate = std::move(m_accelerateClient);
    }
}

QString CUploadThread::redacted(const QString& text) const {
    QString out = KtVoCore::logExcerpt(text, 256);
    // Empty values are skipped, since replacing an empty string would put the mask between all
    // characters.
    for (const QString& secret :
         {m_credentials.accessKeyId, m_credentials.accessKeySecret, m_credentials.securityToken})
        if (!secret.isEmpty()) out.replace(secret, QStringLiteral("***"));
    return out;
}

// Opened with the first failed upload and then kept open until onStopUpload. If opening fails the
// flag stays false and the next failure tries again.
void CUploadThread::openOssLog() {
    if (m_logOpened || m_logPath.isEmpty()) return;
    m_logOpened = ImageOssLog::open(m_logPath);
}

// Ends the job at the head, with its address or, if it was not uploaded, an empty one. New jobs
// are appended at the end, so the head is still the one ossUploadFile copied. The lock is released
// before the signal goes out.
void CUploadThread::finishFirst(const QString& url) {
    OSSUploadInfo info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_uploads.isEmpty()) return;
        info = m_uploads.takeFirst().info;
    }
    info.url = url;
    emit sigUploadFinished(info);
    scheduleNext();
}

// Counts on the list's own entry, as `job` is a copy. Below the limit the job keeps its place at
// the head and the worker pauses until new credentials restart it.
void CUploadThread::failRound(const Job& job) {
    int rounds = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_uploads.isEmpty()) return;
        rounds = ++m_uploads.first().failedRounds;
    }
    if (rounds >= ImageUpload::kRoundsPerJob) {
        // The picture stays where it is; the next job gets its turn.
        qWarning().noquote() << "==UploadThread gave up" << job.info.filePath << "after" << rounds
                             << "failed rounds";
        finishFirst(QString());
        return;
    }
    // Without this flag, a picture added in the meantime would wake the worker and try again with
    // the same credentials.
    m_parked = true;
    emit sigUploadFailed();
}

// Tries the head job on the normal endpoint and then, unless the access key id was refused, on the
// accelerated one. Success or an unreadable picture ends the job through finishFirst; failure on
// both goes to failRound.
void CUploadThread::ossUploadFile() {
    qDebug() << "==enter CUploadThread::ossUploadFile";
    Job job;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_uploads.isEmpty()) return;
        // Copied so that the lock is not held during the transfer, and pictures can be added
        // meanwhile.
        job = m_uploads.first();
    }
    QString why;
    bool missing = false;
    int fd = openPicture(job.info.filePath, why, missing);
    if (fd < 0) {
        if (missing)
            qDebug().noquote() << "==CUploadThread::ossUploadFile file do not exist"
                               << job.info.filePath;
        else
            qWarning().noquote() << "==CUploadThread::ossUploadFile not uploaded:"
                                 << job.info.filePath << "is" << why;
        finishFirst(QString());
        return;
    }
    const std::string bucket = m_credentials.bucket.toStdString();
    // Lesson 42 gives "42/", a fresh UUID and ".png". Both attempts use the same key, so a second
    // upload cannot leave another object under a different name.
    const QString key = QStringLiteral("%1/%2.png")
                            .arg(QString::number(job.lessonId),
                                 QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The stream closes its descriptor when it is destroyed, so each descriptor serves one
    // attempt.
    auto put = [&](const KtVoOss::OssClient& client, int descriptor) {
        const KtVoOss::PutObjectRequest request(bucket, key.toStdString(),
                                                std::make_shared<PictureStream>(descriptor));
        return client.PutObject(request);
    };
    auto logFailure = [this](const char* what, const KtVoOss::OssError& error) {
        qWarning().noquote() << QString::fromLatin1(what) + QStringLiteral(",code:") +
                                    redacted(QString::fromStdString(error.code())) +
                                    QStringLiteral(",message:") +
                                    redacted(QString::fromStdString(error.message())) +
                                    QStringLiteral(",requestId:") +
                                    redacted(QString::fromStdString(error.requestId()));
    };

    const KtVoOss::PutObjectOutcome outcome = put(*m_client, fd);
    if (outcome.isSuccess()) {
        qDebug() << "==UploadThread PutObject success";
        finishFirst(QStringLiteral("https://%1.%2/%3")
                        .arg(m_credentials.bucket, endpointHost(m_credentials.endpoint), key));
        return;
    }
    // A stop under way: the job stays for nobody, nothing more is tried.
    if (m_aborted) return;
    logFailure("UploadThread PutObject fail", outcome.error());
    // The accelerated client would use the same access key id, so the second attempt is skipped
    // and new credentials are asked for.
    if (outcome.error().code() == "InvalidAccessKeyId") {
        failRound(job);
        return;
    }

    openOssLog();
    if (!m_accelerateClient) {
        // Made before the lock is taken, then kept for later jobs until deleteClients drops it
        // with its keys.
        std::unique_ptr<KtVoOss::OssClient> client = makeClient(m_credentials.accelerateEndpoint);
        std::lock_guard<std::mutex> lock(m_clientMutex);
        m_accelerateClient = std::move(client);
        if (m_aborted) m_accelerateClient->DisableRequest();
    }
    // Opened again because the first descriptor went to the first stream. The picture may have
    // disappeared since, which ends the job.
    fd = openPicture(job.info.filePath, why, missing);
    if (fd < 0) {
        qWarning().noquote() << "==CUploadThread::ossUploadFile not uploaded:" << job.info.filePath
                             << "is" << why;
        finishFirst(QString());
        return;
    }
    const KtVoOss::PutObjectOutcome accelerated = put(*m_accelerateClient, fd);
    if (accelerated.isSuccess()) {
        qDebug() << "==UploadThread PutObject success(accelerate)";
        finishFirst(QStringLiteral("https://%1.%2/%3")
                        .arg(m_credentials.bucket, endpointHost(m_credentials.accelerateEndpoint),
                             key));
        return;
    }
    if (m_aborted) return;
    logFailure("UploadThread PutObject fail(accelerate)", accelerated.error());
    failRound(job);
}

// ---- CAliOSSUploadThread ---------------------------------------------------

CAliOSSUploadThread::CAliOSSUploadThread(QObject* parent, const ObjectStorageSettings& settings)
    : QObject(parent),
      m_settings(settings),
      m_sslConfiguration(QSslConfiguration::defaultConfiguration()) {
    // Both types travel in queued signals between this object's thread and the worker's, and Qt
    // can copy them only when they are registered.
    qRegisterMetaType<OSSUploadInfo>("OSSUploadInfo");
    qRegisterMetaType<OssInfo>("OssInfo");
    if (!m_settings.caFile.isEmpty()) {
        // The extra certificates are added to the system's, so servers the system already accepts
        // stay accepted.
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(m_settings.caFile);
        if (extra.isEmpty())
            qWarning().noquote() << "object storage settings: no certificate in the extra CA file:"
                                 << m_settings.caFile;
        else
            m_sslConfiguration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }
    // Single shot, so a new request is started only after the previous one was answered as
    // incomplete.
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setInterval(ImageUpload::kCredentialPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CAliOSSUploadThread::requestToken);
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CAliOSSUploadThread::requestToken);
    // The answer is handled from the event loop, thus after startWorker has made the connections
    // that carry the credentials.
    requestToken();
    startWorker();
}

CAliOSSUploadThread::~CAliOSSUploadThread() {
    stop();
}

// Keeps query items that the base address may already have and sets https whatever scheme the base
// names, as the token is part of the address.
QUrl CAliOSSUploadThread::credentialUrl(const QString& apiBase, const QString& accessToken) {
    QUrl url(apiBase + QStringLiteral("/vo-vantis/ossSts/getToken"), QUrl::TolerantMode);
    QUrlQuery query(url);
    // Encoded here, so "+", "&", "=" and "%" in a token reach the service as they are.
    query.addQueryItem(QStringLiteral("access_token"),
                       QString::fromLatin1(QUrl::toPercentEncoding(accessToken)));
    // Empty, not null: the query reads "key=".
    query.addQueryItem(QStringLiteral("key"), QLatin1String(""));
    url.setQuery(query);
    url.setScheme(QStringLiteral("https"));
    return url;
}

// Builds the worker, connects it and then moves it to its own thread. Qt picks direct or queued
// delivery at each emit, so the default connections made before the move still run the worker's
// slots on the worker's thread.
void CAliOSSUploadThread::startWorker() {
    m_thread = new QThread(this);
    m_worker = new CUploadThread(m_settings.caFile, ImageOssLog::filePathForSession());
    // Kept here because stop() waits on it while the worker itself is being deleted.
    m_workerEnd = m_worker->endState();
    connect(this, &CAliOSSUploadThread::sigStartUpload, m_worker, &CUploadThread::onStartUpload);
    connect(this, &CAliOSSUploadThread::sigStopUpload, m_worker, &CUploadThread::onStopUpload);
    connect(this, &CAliOSSUploadThread::sigSetCredentials, m_worker,
            &CUploadThread::onSetCredentials);
    // Straight into the worker's locked list, which then wakes its thread.
    connect(this, &CAliOSSUploadThread::sigAddUploadFile, m_worker, &CUploadThread::onAddUploadFile,
            Qt::DirectConnection);
    connect(m_worker, &CUploadThread::sigUploadFinished, this, &CAliOSSUploadThread::onUploadFinished);
    connect(m_worker, &CUploadThread::sigUploadFailed, this, &CAliOSSUploadThread::onUploadFailed);
    // Deferred deletions are carried out as the thread finishes, so the worker's destructor runs
    // on its own thread.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

void CAliOSSUploadThread::requestToken() {
    // A pending reply blocks a second request, so the two timers cannot have two requests under
    // way at once.
    if (m_stopped || m_reply) return;
    if (!m_networkManager)
        m_networkManager = new KtVoCore::BoundedNetworkAccessManager(ImageUpload::kCredentialReplyLimit, this);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (m_networkManager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        m_networkManager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP
    CKtVoCore* core = CKtVoCore::instance();
    const QUrl url = credentialUrl(core->m_appConfig.urls.apiUrl, core->m_loginInfo.accessToken);
    // Encoded, so that no character of the token ends the blanked value early.
    qDebug().noquote() << "==requestToken"
                       << KtVoCore::redactAccessToken(url.toString(QUrl::FullyEncoded));
    QNetworkRequest request = KtVoCore::Api::directRequest(url);
    request.setTransferTimeout(ImageUpload::kCredentialTimeoutMs);
    request.setSslConfiguration(m_sslConfiguration);
    m_reply = m_networkManager->get(request);
    connect(m_reply.data(), &QNetworkReply::finished, this,
            &CAliOSSUploadThread::onRequestAliOSSInfoFinished);
}

// True only means that the body was a JSON object. Missing or odd members leave empty fields, and
// the caller decides whether the set is complete.
bool CAliOSSUploadThread::readReply(QNetworkReply* reply, OssInfo& out) {
    const QByteArray body = reply->readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // The body may hold credentials: its size and the parse error only.
        qWarning().noquote() << "request ali OSS info failed:" << body.size()
                             << "bytes that are not a JSON object ("
                             << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                         : QStringLiteral("not an object"))
                             << ")";
        return false;
    }
    // A "data" that is absent or not an object gives an empty object here, and so empty
    // credentials.
    const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
    out.accessKeyId = jsonText(data.value(QStringLiteral("accessKeyId")));
    out.accessKeySecret = jsonText(data.value(QStringLiteral("accessKeySecret")));
    out.bucket = jsonText(data.value(QStringLiteral("bucket")));
    out.securityToken = jsonText(data.value(QStringLiteral("securityToken")));
    const QString region = jsonText(data.value(QStringLiteral("region")));
    out.endpoint = m_settings.regionEndpoint(region);
    if (out.endpoint.isEmpty() && !region.isEmpty())
        qWarning().noquote() << "request ali OSS info: the region is not one DNS label:"
                             << KtVoCore::logExcerpt(region, 64);
    out.accelerateEndpoint = m_settings.accelerateUrl();
    return true;
}

// Handles each answer, good or bad. A complete set of credentials goes to the worker and starts
// it; anything else starts the poll timer for another request.
void CAliOSSUploadThread::onRequestAliOSSInfoFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;
    // Cleared first, or requestToken would take the finished request for one still running and do
    // nothing.
    if (reply == m_reply) m_reply = nullptr;
    OssInfo credentials;
    if (!reply->isOpen() && !reply->open(QIODevice::ReadOnly)) qDebug() << "==pReply open failed";
    if (!reply->isOpen() || reply->error() != QNetworkReply::NoError) {
        // Once per run of failures; the polls that follow stay quiet.
        if (m_lastReplyGood)
            qInfo().noquote()
                << "request OSS :pReply is not open, error:" << int(reply->error())
                << (KtVoCore::BoundedNetworkAccessManager::isReplyTooLarge(reply)
                        ? QStringLiteral("(reply too large)")
                        : QString())
                << "status:" << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_lastReplyGood = false;
        if (m_networkManager) {
            // Drops kept connections and logins, so the next poll starts on a new connection.
            m_networkManager->clearConnectionCache();
            m_networkManager->clearAccessCache();
        }
    } else {
        m_lastReplyGood = true;
        readReply(reply, credentials);
    }
    reply->deleteLater();
    if (m_stopped) return;

    // The accelerated endpoint is not required here, since the worker turns to it only after the
    // normal one has failed.
    if (credentials.accessKeyId.isEmpty() || credentials.accessKeySecret.isEmpty() ||
        credentials.bucket.isEmpty() || credentials.securityToken.isEmpty() ||
        credentials.endpoint.isEmpty()) {
        qDebug() << "request ali OSS info: incomplete, next request in"
                 << ImageUpload::kCredentialPollMs << "ms";
        m_pollTimer.start();
        return;
    }
    qDebug() << "request ali OSS info: credentials for bucket" << credentials.bucket;
    // Must come before the start signal. Both are queued to the same object and arrive in the
    // order they were emitted, so the clients are made with these credentials.
    emit sigSetCredentials(credentials);
    emit sigStartUpload();
}

// An address means the upload worked: the wait after failures starts over and the local picture is
// deleted if that is switched on. Without an address the picture stays on disk.
void CAliOSSUploadThread::onUploadFinished(OSSUploadInfo info) {
    if (!info.url.isEmpty()) {
        m_failedRounds = 0;
        // Only a picture the server stored goes, and only as the file it was:
        // a link put in its place is neither followed nor removed.
        const QByteArray native = QFile::encodeName(info.filePath);
        struct stat state {};
        if (m_deleteAfterUpload && ::lstat(native.constData(), &state) == 0 &&
            S_ISREG(state.st_mode) && ::unlink(native.constData()) != 0) {
            const int error = errno;
            qWarning().noquote() << "image upload: cannot delete" << info.filePath
                                 << std::strerror(error);
        }
    } else {
        qDebug().noquote() << "image upload: no address for" << info.filePath;
    }
    // Sent after the deletion, so a receiver should not count on the local file still being there.
    emit sigUploadFinished(info);
}

// Asks for new credentials after a growing delay. The worker stays parked until they arrive and
// onStartUpload runs.
void CAliOSSUploadThread::onUploadFailed() {
    if (m_stopped) return;
    ++m_failedRounds;
    const int delay = ImageUpload::refreshDelayMs(m_failedRounds);
    qDebug() << "image upload: new credentials in" << delay << "ms, failed rounds:" << m_failedRounds;
    m_refreshTimer.start(delay);
}

// Ends the request, the timers and the worker, in that order. Later calls return at the flag, so
// the destructor may call it again.
void CAliOSSUploadThread::stop() {
    if (m_stopped) return;
    m_stopped = true;
    m_pollTimer.stop();
    m_refreshTimer.stop();
    if (m_reply) {
        // Disconnected before the abort, because abort() emits finished() at once and would run
        // the reply handler in the middle of the stop.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (!m_thread) return;
    emit sigStopUpload();
    // Called directly, since the queued stop is not seen while the worker is inside a transfer.
    // Disabling the clients makes that transfer end, and then the stop and the thread's quit can
    // follow.
    if (m_worker) m_worker->abortUpload();
    m_thread->quit();
    // Not from the worker's own thread: this object lives on the GUI thread.
    // One budget for both waits, so a stop never takes longer than it.
    const QDeadlineTimer deadline(ImageUpload::kStopWaitMs);
    // Waits first for the worker's teardown and then, with the time left over, for the thread
    // itself.
    const bool ended = m_workerEnd && m_workerEnd->wait(int(deadline.remainingTime()));
    if (!ended || !m_thread->wait(deadline)) {
        qWarning() << "CAliOSSUploadThread still running,not delete";
        // A running thread must not be destroyed: it is left to the process.
        m_thread->setParent(nullptr);
    } else {
        delete m_thread;
    }
    m_thread = nullptr;
    m_worker = nullptr;
}

// ---- CAliOSSUploadManager --------------------------------------------------

CAliOSSUploadManager* CAliOSSUploadManager::instance() {
    static CAliOSSUploadManager manager;
    return &manager;
}

// Registers the release at application end and passes the finished signal on, so users connect to
// the manager alone.
CAliOSSUploadManager::CAliOSSUploadManager() {
    g_managerAlive = true;
    // The worker's thread must end while the application object exists; the
    // manager itself outlives it.
    qAddPostRoutine(&CAliOSSUploadManager::releaseAtAppEnd);
    qRegisterMetaType<OSSUploadInfo>("OSSUploadInfo");
    m_uploadThread = new CAliOSSUploadThread(this);
    m_uploadThread->setDeleteAfterUpload(true);
    connect(m_uploadThread, &CAliOSSUploadThread::sigUploadFinished, this,
            &CAliOSSUploadManager::sigUploadFinished);
}

CAliOSSUploadManager::~CAliOSSUploadManager() {
    // Cleared before the release, so an application end that comes later does not call instance()
    // on a destroyed object.
    g_managerAlive = false;
    release();
}

// Runs while the application object is being torn down. If the static manager is already gone, its
// destructor has done the release.
void CAliOSSUploadManager::releaseAtAppEnd() {
    if (g_managerAlive) instance()->release();
}

void CAliOSSUploadManager::addUpload(const OSSUploadInfo& info) {
    qDebug() << "==CAliOSSUploadManager addUpload";
    if (!m_uploadThread) {
        qWarning() << "image upload: released, job of type" << info.uploadType << "dropped";
        return;
    }
    // A direct connection leads from this signal to the worker's locked list, so the job is in the
    // list when emit returns.
    emit m_uploadThread->sigAddUploadFile(info);
}

void CAliOSSUploadManager::release() {
    // Deleting runs stop(), which may block for up to its wait budget. The pointer is then null,
    // so a second release deletes nothing and addUpload drops new jobs.
    delete m_uploadThread.data();
}

/*
 * Uploads one recording from a worker thread and reports the result through sigUploadFinished.
 * requestOssInfo reads the stored video id and has the main thread ask for credentials; the answer
 * reaches onReceiveOssInfo, which stores the video id and runs the blocking upload, with one
 * retry, inside the same call. Pause, continue and cancel come from another thread while that call
 * blocks, so they set atomics that onTransferProgress acts on at a later report. The pause gate is
 * shared by all uploaders, while m_clientMutex guards the client of one uploader.
 */
#include "cuploader.h"

#include "api/ktnetworkrequest.h"
#include "imageosslog.h"
#include "log/logexcerpt.h"
#include "net/requesttask.h"
#include "objectstorage.h"
#include "objectstoragesettings.h"
#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "tracking/trackreporter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <condition_variable>
#include <deque>
#include <functional>

namespace {

constexpr char kUploaderTrackKind[] = "0090";
constexpr char kVideoIdFile[] = "videoId.ini";
// A video id file holds one short line; anything this large was not written by us.
constexpr qint64 kVideoIdFileLimit = 4096;

// The one pause of every uploader: a continue bumps the round and wakes all.
struct PauseGate {
    std::mutex mutex;
    std::condition_variable wake;
    // A count instead of a flag: a waiter compares it with the value it saw on arrival, so one
    // increment releases all current waiters and nobody has to reset it for the next pause.
    std::uint64_t round = 0;  // guarded by mutex
};

PauseGate& pauseGate() {
    static PauseGate gate;
    return gate;
}

// Accepts a number where text is expected: 42 and "42" both give the text 42. Null, arrays,
// objects and missing keys give an empty string, which onReceiveOssInfo takes as absent for the
// fields it requires.
QString jsonText(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble() || value.isBool()) return value.toVariant().toString();
    return QString();
}

// A folder of ours to write in: made when missing, never a link or a file.
bool makeOwnFolder(const QString& path, QString& why) {
    // The link test has to come first. QFileInfo follows links in exists() and isDir(), so a link
    // to a folder would pass both later tests, and a dangling link would look like a missing
    // folder.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        why = path + QStringLiteral(" is a link");
        return false;
    }
    if (info.exists() && !info.isDir()) {
        why = path + QStringLiteral(" is not a folder");
        return false;
    }
    if (!info.exists() && !KtVoCore::makeFolder(path)) {
        why = path + QStringLiteral(" cannot be made");
        return false;
    }
    return true;
}

// Work for the main thread, handed over under a lock of ours (so the race
// checker sees the hand-over too) and run there by a queued call.
struct MainThreadJobs {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;  // guarded by mutex
};

MainThreadJobs& mainThreadJobs() {
    static MainThreadJobs jobs;
    return jobs;
}

void runMainThreadJobs() {
    std::deque<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> lock(mainThreadJobs().mutex);
        // Swapped out under the lock and run without it, so a job may post another one without a
        // deadlock and workers do not wait for running jobs. One call may take the jobs of several
        // posts; the later queued calls then find an empty queue.
        jobs.swap(mainThreadJobs().jobs);
    }
    for (std::function<void()>& job : jobs) job();
}

// Made by the first uploader's constructor, on the main thread.
CUploaderMainThreadJobs* mainThreadRunner() {
    // Queued calls run in the thread that created the object, so a first call from a worker would
    // run the jobs there. It is not deleted, so a late post still has a receiver.
    static CUploaderMainThreadJobs* runner = new CUploaderMainThreadJobs;
    return runner;
}

void postToMainThread(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mainThreadJobs().mutex);
        mainThreadJobs().jobs.push_back(std::move(job));
    }
    // By name: Qt makes the queued call itself, under its own lock.
    QMetaObject::invokeMethod(mainThreadRunner(), "runJobs", Qt::QueuedConnection);
}

bool endsWithIni(const QString& name) {
    return name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

}  // namespace

void CUploaderMainThreadJobs::runJobs() {
    runMainThreadJobs();
}

CUploader::CUploader(QObject* parent)
    : QObject(parent),
      m_checkpointRoot(checkpointRoot()),
      m_caFile(ObjectStorageSettings::load().caFile),
      m_logPath(ImageOssLog::videoFilePathForSession()) {
    // A queued connection copies its arguments, which needs their types registered before the
    // first such call.
    qRegisterMetaType<OssInfo>("OssInfo");
    qRegisterMetaType<int>("uploadScene");
    KtVoCore::registerRequestMetaTypes();
    mainThreadRunner();
}

CUploader::~CUploader() {
    {
        std::lock_guard<std::mutex> lock(m_clientMutex);
        m_request.reset();
        m_client.reset();
    }
    // The client was released above because it must not outlive the SDK it runs on. An uploader
    // that failed before its transfer has not started the SDK and so must not shut it down.
    if (m_sdkStarted) KtVoOss::ShutdownSdk();
    // Deleted as its thread finishes: that thread's transport state goes last.
    if (QThread::currentThread() == thread() && thread() != QCoreApplication::instance()->thread())
        KtVoOss::ReleaseThreadState();
}

void CUploader::setFilePath(QString filePath) {
    m_filePath = filePath;
}

void CUploader::setLessonId(QString lessonId) {
    m_lessonId = lessonId;
}

bool CUploader::isLessonId(const QString& lessonId) {
    // An empty id fails, and so does one with a slash or a dot, so the id stays a single folder
    // level. 18 digits also fit a signed 64-bit number.
    static const QRegularExpression rule(QStringLiteral("^[0-9]{1,18}$"));
    return rule.match(lessonId).hasMatch();
}

QString CUploader::baseNameOf(const QString& filePath) {
    static const QRegularExpression separators(QStringLiteral("[\\\\/.]"));
    const QStringList sections = filePath.split(separators);
    // For "/rec/lesson.part1.mp4" the sections end in "lesson", "part1", "mp4", and the result is
    // "part1". A file without an extension yields its folder's name, and a path without a
    // separator yields an empty string, which checkpointFolderFor refuses.
    return sections.size() >= 2 ? sections.at(sections.size() - 2) : QString();
}

QString CUploader::checkpointRoot() {
    return CKtVoCore::instance()->getDataPath() + QStringLiteral("/upload/CheckpointDir");
}

QString CUploader::checkpointFolderFor(const QString& root, const QString& lessonId,
                                       const QString& filePath, QString* why) {
    if (!isLessonId(lessonId)) {
        if (why) *why = QStringLiteral("the lesson id is not 1 to 18 decimal digits");
        return QString();
    }
    const QString base = baseNameOf(filePath);
    if (base.isEmpty()) {
        if (why) *why = QStringLiteral("the file has no base name");
        return QString();
    }
    // The multi-argument arg() fills all three places in one pass, so a "%2" inside the root path
    // is not taken for a placeholder. Root "D", lesson "42" and base "part1" give "D/42/part1".
    return QStringLiteral("%1/%2/%3").arg(root, lessonId, base);
}

bool CUploader::checkpointVideoId(bool read, QString& videoId) {
    QString why;
    // Recomputed on both the read and the store call from the current lesson and file; the storage
    // request and the clean-up after success use the same member later.
    m_checkpointFolder = checkpointFolderFor(m_checkpointRoot, m_lessonId, m_filePath, &why);
    if (m_checkpointFolder.isEmpty()) {
        qWarning().noquote() << "==CUploader: no checkpoint folder for" << m_filePath << "of lesson"
                             << KtVoCore::logExcerpt(m_lessonId, 40) << ":" << why;
        return false;
    }
    if (!KtVoCore::makeFolder(m_checkpointRoot) ||
        !makeOwnFolder(m_checkpointRoot + QLatin1Char('/') + m_lessonId, why) ||
        !makeOwnFolder(m_checkpointFolder, why)) {
        qWarning().noquote() << "==CUploader: checkpoint folder refused:" << why;
        return false;
    }
    const QFileInfo idFile(m_checkpointFolder + QLatin1Char('/') + QLatin1String(kVideoIdFile));
    // exists() is false for a dangling link, so the link is tested by itself; otherwise storing
    // the id would write through it.
    if (idFile.isSymLink() || (idFile.exists() && !idFile.isFile())) {
        qWarning().noquote() << "==CUploader:" << idFile.filePath()
                             << "is not a regular file; not read, not written";
        return false;
    }
    if (!read) {
        QSettings ini(idFile.filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("videoId"), videoId);
        // QSettings writes lazily. sync() forces the write now, so that status() can tell whether
        // the id really reached the disk.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            qWarning().noquote() << "==CUploader: the video id cannot be stored in"
                                 << idFile.filePath();
            return false;
        }
        return true;
    }

    // Empty on return with true means that no id is stored yet, which is a normal first upload and
    // not an error.
    videoId.clear();
    const QFileInfoList entries =
        QDir(m_checkpointFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // The folder also holds what the storage layer keeps for its checkpoint. Real sub-folders
        // and files without the ini ending are passed over, while an odd entry that does have the
        // ending rejects the whole checkpoint.
        if (entry.isDir() && !entry.isSymLink()) continue;
        if (entry.isSymLink() || !entry.isFile()) {
            if (endsWithIni(entry.fileName())) {
                qWarning().noquote() << "==CUploader:" << entry.filePath()
                                     << "is not a regular file; the checkpoint is not trusted";
                return false;
            }
            continue;
        }
        if (!endsWithIni(entry.fileName())) continue;
        qDebug().noquote() << "break file :" << entry.fileName();
        // Checked before QSettings opens the file, because QSettings would read and parse all of
        // it.
        if (entry.size() > kVideoIdFileLimit) {
            qWarning().noquote() << "==CUploader:" << entry.filePath() << "holds" << entry.size()
                                 << "bytes, not a video id file";
            return false;
        }
        QSettings ini(entry.filePath(), QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            qWarning().noquote() << "==CUploader:" << entry.filePath() << "is damaged";
            return false;
        }
        if (ini.contains(QStringLiteral("videoId")))
            videoId = ini.value(QStringLiteral("videoId")).toString();
        else
            qWarning() << "== breakpoint upload videoId not exist";
        // The first ini file in name order decides, even when it holds no video id.
        break;
    }
    return true;
}

void CUploader::requestOssInfo() {
    QString videoId;
    if (!checkpointVideoId(true, videoId)) {
        fail(QStringLiteral("no usable checkpoint"));
        return;
    }
    // Kept for fail(), which may have to name the video before a reply has filled m_ossInfo.
    m_storedVideoId = videoId;
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (!api) {
        fail(QStringLiteral("no service API"));
        return;
    }
    // Made here and not in the constructor, because a timer has to be started in the thread it
    // belongs to, and this slot already runs on the worker.
    if (!m_credentialTimer) {
        m_credentialTimer = new QTimer(this);
        m_credentialTimer->setSingleShot(true);
        connect(m_credentialTimer, &QTimer::timeout, this, [this] {
            if (m_waitingForCredentials) fail(QStringLiteral("no credential answer in time"));
        });
    }
    // Set before the request is posted: onReceiveOssInfo drops an answer that finds this flag
    // cleared.
    m_waitingForCredentials = true;
    m_credentialTimer->start(m_credentialWaitMs);
    postCredentialRequest(this, m_lessonId, videoId);
}

void CUploader::postCredentialRequest(CUploader* receiver, const QString& lessonId,
                                      const QString& videoId) {
    // The service API lives on the main thread; its answer comes back queued
    // to the receiver's thread, and to nobody once the receiver is gone.
    const QPointer<CUploader> self(receiver);
    static const char* const slot =
        SLOT(onReceiveOssInfo(const KtVoCore::Request&, const KtVoCore::Response&));
    postToMainThread([self, lessonId, videoId] {
        // The service API of that moment: it may have gone meanwhile.
        CKtNetworkRequest* service = CKtNetworkRequest::instance();
        // Returning here sends no answer at all. If the uploader still exists, its credential
        // timer ends the wait with a failure.
        if (!self || !service) return;
        // Without a stored id the service is asked for a new upload. With one it is asked to renew
        // the credentials of that video, so the upload goes on under the same id.
        if (videoId.isEmpty())
            service->getOssInfo(lessonId, self.data(), slot);
        else
            service->refreshOssInfo(lessonId, videoId, self.data(), slot);
    });
}

void CUploader::cancelUpload() {
    {
        // A stop is no pause: nothing waits for a continue any more.
        std::lock_guard<std::mutex> lock(pauseGate().mutex);
        // Changed under the gate's mutex, so that a paused thread cannot test the old flag and
        // then fall asleep after the notification has passed.
        m_state = State::Disable;
        m_resumeFlag = ResumeFlag::Normal;
    }
    pauseGate().wake.notify_all();
}

// State Disable stops the requests, and the flag Resume makes the progress step wait for a
// continue instead of running on into a failure, as it does after cancelUpload.
void CUploader::pauseUpload() {
    std::lock_guard<std::mutex> lock(pauseGate().mutex);
    m_state = State::Disable;
    m_resumeFlag = ResumeFlag::Resume;
}

void CUploader::continueUpload() {
    // This does not wake a paused thread. wakePaused() has to follow, and not precede, this call:
    // a thread that wakes and still reads Disable skips the step that enables its client again.
    m_state = State::Enable;
}

void CUploader::wakePaused() {
    {
        std::lock_guard<std::mutex> lock(pauseGate().mutex);
        ++pauseGate().round;
    }
    pauseGate().wake.notify_all();
}

void CUploader::abort() {
    // Set before the client is looked at. If no client exists yet, onBreakpointUploadObject sees
    // the flag under the same mutex when it installs one and disables it there, so neither order
    // of the two threads loses the abort.
    m_aborted = true;
    cancelUpload();
    std::lock_guard<std::mutex> lock(m_clientMutex);
    if (m_client) m_client->DisableRequest();
}

void CUploader::onReceiveOssInfo(const KtVoCore::Request& request,
                                 const KtVoCore::Response& response) {
    // An answer that comes after the time-out, or a second one, must not start an upload for a
    // file already reported as failed.
    if (!m_waitingForCredentials) return;
    m_waitingForCredentials = false;
    if (m_credentialTimer) m_credentialTimer->stop();
    if (response.code() != 0) {
        qWarning().noquote() << "CUploader::onReceiveOssInfo"
                             << QUrl(request.url()).adjusted(QUrl::RemoveQuery).toString()
                             << "error : " << KtVoCore::logExcerpt(response.message(), 200);
        fail(QStringLiteral("the credential request failed"));
        return;
    }
    if (!response.data().isObject()) {
        fail(QStringLiteral("the credential reply holds no object"));
        return;
    }
    const QJsonObject data = response.data().toObject();
    // A copy for the log, without the credential fields; the values used for the upload come from
    // the untouched object.
    QJsonObject shown = data;
    for (const char* secret : {"accessKeyId", "accessKeySecret", "securityToken"})
        shown.remove(QLatin1String(secret));
    m_ossInfo = OssInfo();
    m_ossInfo.accessKeyId = jsonText(data.value(QLatin1String("accessKeyId")));
    m_ossInfo.accessKeySecret = jsonText(data.value(QLatin1String("accessKeySecret")));
    m_ossInfo.bucket = jsonText(data.value(QLatin1String("bucket")));
    m_ossInfo.securityToken = jsonText(data.value(QLatin1String("securityToken")));
    m_ossInfo.videoId = jsonText(data.value(QLatin1String("videoId")));
    m_ossInfo.endpoint = jsonText(data.value(QLatin1String("endpoint")));
    m_ossInfo.fileName = jsonText(data.value(QLatin1String("fileName")));
    qDebug().noquote() << "getOssJson:"
                       << redacted(QString::fromUtf8(
                              QJsonDocument(shown).toJson(QJsonDocument::Compact)));
    // Builds a list with the name of a field where it is empty and an empty string where it is
    // present, so the first name found is the one reported.
    for (const QString& missing :
         {m_ossInfo.endpoint.isEmpty() ? QStringLiteral("endpoint") : QString(),
          m_ossInfo.bucket.isEmpty() ? QStringLiteral("bucket") : QString(),
          m_ossInfo.fileName.isEmpty() ? QStringLiteral("fileName") : QString()}) {
        if (!missing.isEmpty()) {
            fail(QStringLiteral("the credential reply has no ") + missing);
            return;
        }
    }
    // The comparison is case-sensitive, and onUploadSucceeded later looks for this same prefix to
    // cut the host out of the endpoint.
    if (!m_ossInfo.endpoint.startsWith(QLatin1String("https://"))) {
        fail(QStringLiteral("the credential reply's endpoint is not https"));
        return;
    }
    // Stored before the transfer starts. After an interruption requestOssInfo reads it back and
    // continues the same video.
    if (!checkpointVideoId(false, m_ossInfo.videoId)) {
        fail(QStringLiteral("the video id cannot be kept"));
        return;
    }
    onBreakpointUploadObject();
}

void CUploader::onBreakpointUploadObject() {
    if (!m_sdkStarted) {
        KtVoOss::InitializeSdk();
        m_sdkStarted = true;
    }
    KtVoOss::ClientConfiguration configuration;
    configuration.caFile = QFile::encodeName(m_caFile).toStdString();
    auto client = std::make_unique<KtVoOss::OssClient>(
        m_ossInfo.endpoint.toStdString(), m_ossInfo.accessKeyId.toStdString(),
        m_ossInfo.accessKeySecret.toStdString(), m_ossInfo.securityToken.toStdString(),
        configuration);
    auto request = std::make_unique<KtVoOss::UploadObjectRequest>(
        m_ossInfo.bucket.toStdString(), m_ossInfo.fileName.toStdString(),
        m_filePath.toStdWString(), m_checkpointFolder.toStdWString());
    const qint64 size = QFileInfo(m_filePath).size();
    // A file of 300 MiB is cut into 150 parts of 2 MiB. One of exactly 200 MiB is not above the
    // limit and keeps the layer's defaults.
    if (size > kLargeFileBytes) {
        qDebug().noquote() << "file size is :" << size / (1024 * 1024) << "MB";
        request->setPartSize(kLargePartSize);
        request->setThreadNum(kLargeThreadNum);
    }
    KtVoOss::TransferProgress progress;
    // The handler captures this object. It lives in m_request, which the destructor releases, so
    // it does not outlast the uploader.
    progress.handler = [this](std::size_t increment, std::int64_t transferred, std::int64_t total,
                              void* userData) {
        onTransferProgress(increment, transferred, total, userData);
    };
    progress.userData = this;
    request->setTransferProgress(progress);
    {
        // Client and request are built outside the lock and just moved in under it, so abort() on
        // the main thread waits no longer than the move.
        std::lock_guard<std::mutex> lock(m_clientMutex);
        m_client = std::move(client);
        m_request = std::move(request);
        if (m_aborted) m_client->DisableRequest();
    }
    track(QStringLiteral("startAiVideoUpload"),
          {{QStringLiteral("file_upload_started"),
            QStringLiteral("Endpoint:") + m_ossInfo.endpoint + QStringLiteral(",BucketName:") +
                m_ossInfo.bucket + QStringLiteral(",ObjectName:") + m_ossInfo.fileName},
           {QStringLiteral("filename"), m_filePath}});
    onStartUpload();
}

// Blocks the worker until the transfer ends, so its event loop delivers nothing meanwhile. That is
// why the manager connects cancel, pause and continue directly.
void CUploader::onStartUpload() {
    if (!m_client || !m_request) return;
    KtVoOss::PutObjectOutcome outcome = m_client->ResumableUploadObject(*m_request);
    if (outcome.isSuccess()) {
        onUploadSucceeded();
        return;
    }
    auto describe = [this](const KtVoOss::OssError& error) {
        return QStringLiteral(",code:") + redacted(QString::fromStdString(error.code())) +
               QStringLiteral(",message:") + redacted(QString::fromStdString(error.message())) +
               QStringLiteral(",requestId:") + redacted(QString::fromStdString(error.requestId()));
    };
    qWarning().noquote() << "== oss fail:" + describe(outcome.error());
    openOssLog();
    // Once more: it goes on from the checkpoint.
    outcome = m_client->ResumableUploadObject(*m_request);
    if (outcome.isSuccess()) {
        onUploadSucceeded();
        return;
    }
    const KtVoOss::OssError& error = outcome.error();
    qWarning().noquote() << "== oss fail:" + describe(error);
    track(QStringLiteral("aiUploadError"),
          {{QStringLiteral("file_upload_failed"),
            QStringLiteral("code:%1,message:%2,requestId:%3")
                .arg(redacted(QString::fromStdString(error.code())),
                     redacted(QString::fromStdString(error.message())),
                     redacted(QString::fromStdString(error.requestId())))},
           {QStringLiteral("filename"), m_filePath}});
    // The checkpoint folder stays after a failure, so that a later upload of this file can go on
    // from it.
    m_finished = true;
    emit sigUploadFinished(QString(), m_filePath, m_ossInfo.videoId, false);
}

void CUploader::onTransferProgress(std::size_t, std::int64_t transferred, std::int64_t total,
                                   void*) {
    // A total of 0 gives 0 percent instead of a division by zero.
    const double percent = total > 0 ? static_cast<double>(transferred) / total * 100.0 : 0.0;
    m_progress = static_cast<float>(percent);
    // The layer calls this for every few kilobytes sent: the text rounding
    // is kept for the reports, one per MiB.
    if ((transferred - m_lastReportedBytes.load()) / kProgressStepBytes == 0) return;
    m_lastReportedBytes = transferred;
    const float progress = QString::number(percent, 'f', 2).toFloat();
    emit sigProgress(m_filePath, progress);

    if (m_state.load() == State::Disable) {
        {
            // Released before the wait below. Held across it, the lock would block abort(), which
            // needs it while this thread sleeps.
            std::lock_guard<std::mutex> lock(m_clientMutex);
            if (m_client) m_client->DisableRequest();
        }
        qDebug() << "==in DisableRequest";
        PauseGate& gate = pauseGate();
        std::unique_lock<std::mutex> lock(gate.mutex);
        if (m_resumeFlag.load() == ResumeFlag::Resume) {
            // Read under the mutex, so a wake after this point changes the number and ends the
            // wait. With round 3 stored, the next wakePaused() makes it 4. A cancel ends it
            // through the flag instead, and spurious wake-ups go back to sleep.
            const std::uint64_t round = gate.round;
            gate.wake.wait(lock, [&] {
                return gate.round != round || m_resumeFlag.load() != ResumeFlag::Resume;
            });
        }
    }
    // A cancelled upload arrives here still in state Disable, so its client stays disabled. An
    // aborted one is not enabled again even if a continue came in between.
    if (m_state.load() == State::Enable && !m_aborted) {
        qDebug() << "==in EnableRequest";
        {
            std::lock_guard<std::mutex> lock(m_clientMutex);
            if (m_client) m_client->EnableRequest();
        }
        std::lock_guard<std::mutex> lock(pauseGate().mutex);
        m_state = State::Normal;
        m_resumeFlag = ResumeFlag::Normal;
    }
}

void CUploader::onUploadSucceeded() {
    QString host = m_ossInfo.endpoint;
    // Skips the 8 characters of the scheme, because the bucket name has to go in front of the
    // host.
    const int scheme = host.lastIndexOf(QLatin1String("https://"));
    if (scheme >= 0) host = host.mid(scheme + 8);
    const QString url = QStringLiteral("https://%1.%2/%3").arg(m_ossInfo.bucket, host, m_ossInfo.fileName);
    qDebug().noquote() << "== oss addr :" << url;
    m_finished = true;
    emit sigUploadFinished(url, m_filePath, m_ossInfo.videoId, true);
    // The signal above is queued to the manager's thread, which waits for this thread to end
    // before it looks at the lesson's checkpoint folder. This removal is therefore done by then.
    QDir(m_checkpointFolder).removeRecursively();
    track(QStringLiteral("finishAiVideoUpload"),
          {{QStringLiteral("file_upload_success"), QStringLiteral("success = yes")},
           {QStringLiteral("filename"), m_filePath},
           {QStringLiteral("url"), url}});
}

void CUploader::fail(const QString& why) {
    m_waitingForCredentials = false;
    if (m_credentialTimer) m_credentialTimer->stop();
    // The first outcome counts: the manager lowers its count of running uploads per result, so a
    // second one must not follow.
    if (m_finished) return;
    m_finished = true;
    qWarning().noquote() << "==CUploader:" << m_filePath << "not uploaded:" << why;
    emit sigUploadFinished(QString(), m_filePath, m_storedVideoId, false);
}

void CUploader::openOssLog() {
    // Once per process; the file stays open for every later upload.
    static std::once_flag opened;
    const QString path = m_logPath;
    std::call_once(opened, [path] { ImageOssLog::open(path); });
}

void CUploader::track(const QString& eventId, const QMap<QString, QString>& params) const {
    // The reporter is the main thread's.
    postToMainThread([eventId, params] {
        CTrackReporter::instance()->trackWithParams(eventId, params, QLatin1String(kUploaderTrackKind));
    });
}

QString CUploader::redacted(const QString& text) const {
    QString out = KtVoCore::logExcerpt(text, 256);
    // Empty credentials are skipped because QString::replace() with an empty search text matches
    // between all characters and would fill the line with stars.
    for (const QString& secret :
         {m_ossInfo.accessKeyId, m_ossInfo.accessKeySecret, m_ossInfo.securityToken})
        if (!secret.isEmpty()) out.replace(secret, QStringLiteral("***"));
    return out;
}

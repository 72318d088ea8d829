#pragma once

#include "objectstoragesettings.h"
#include "ossuploadinfo.h"
#include "records/devicerecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;

namespace KtVoOss {
class OssClient;
}

// The waits and bounds of the image uploads, in one place.
namespace ImageUpload {
// Next credential request after a reply that lacked a value.
constexpr int kCredentialPollMs = 5000;
// New credentials after a failed upload: the first wait, doubled for each
// further failed round in a row, at most the second.
constexpr int kRefreshFirstMs = 5000;
constexpr int kRefreshMaxMs = 60000;
// Credential rounds a job may fail before it is given up.
constexpr int kRoundsPerJob = 3;
// How long a stop waits for the worker's thread.
constexpr int kStopWaitMs = 5000;
// A credential request that moves no byte for this long ends.
constexpr int kCredentialTimeoutMs = 20000;
// A credential reply is a few hundred bytes; more is not one.
constexpr qint64 kCredentialReplyLimit = 64 * 1024;

// The wait before new credentials after `failedRounds` failed rounds in a row.
int refreshDelayMs(int failedRounds);
}  // namespace ImageUpload

// Works through the waiting uploads one after another on a thread of its
// own, with the credentials the coordinator hands over (queued, on this
// thread). One job at a time; a failure parks it until new credentials come.
class CUploadThread : public QObject {
    Q_OBJECT

public:
    // The worker's end as its owner waits for it: the last act of its
    // destructor, after it let go of its connections.
    class End {
    public:
        void mark();
        bool wait(int ms);

    private:
        std::mutex m_mutex;
        std::condition_variable m_ended;
        bool m_done = false;
    };

    // caFile: certificates trusted beside the system store; logPath: the
    // storage layer's log, opened at the first failure of another kind than
    // an expired key. Both are set before the worker moves to its thread.
    explicit CUploadThread(const QString& caFile = QString(), const QString& logPath = QString());
    ~CUploadThread() override;

    // The jobs waiting, oldest first; any thread.
    QList<OSSUploadInfo> pendingUploads() const;
    // Any thread: a running upload fails at its next step and none starts,
    // so the thread can end soon.
    void abortUpload();
    std::shared_ptr<End> endState() const { return m_end; }

signals:
    void sigUploadFinished(OSSUploadInfo info);
    void sigUploadFailed();

public slots:
    void onSetCredentials(OssInfo info);
    void onStartUpload();
    void onStopUpload();
    // Any thread: the job joins the list under its lock (with the lesson of
    // the moment, read on the main thread, the only caller) and the worker's
    // thread is woken to take it.
    void onAddUploadFile(OSSUploadInfo info);
    // The worker's thread: takes the next job when it can.
    void onManageUpload();

private:
    struct Job {
        OSSUploadInfo info;
        int lessonId = 0;
        int failedRounds = 0;
    };

    void ossUploadFile();
    void scheduleNext();
    // The first job leaves the list with `url` and goes out.
    void finishFirst(const QString& url);
    // A failed round of the first job: new credentials, or after the last
    // round the job is given up.
    void failRound(const Job& job);
    void openOssLog();
    void deleteClients();
    std::unique_ptr<KtVoOss::OssClient> makeClient(const QString& endpoint) const;
    // A server's text with the credentials blanked.
    QString redacted(const QString& text) const;

    bool m_stopped = false;
    // Set by a failure, cleared by new credentials.
    bool m_parked = false;
    bool m_logOpened = false;
    bool m_sdkStarted = false;
    OssInfo m_credentials;
    const QString m_caFile;
    const QString m_logPath;
    // Standard mutexes: the race checker sees them.
    mutable std::mutex m_mutex;
    QList<Job> m_uploads;  // guarded by m_mutex
    std::mutex m_clientMutex;  // guards the clients against abortUpload()
    std::unique_ptr<KtVoOss::OssClient> m_client;
    std::unique_ptr<KtVoOss::OssClient> m_accelerateClient;
    std::atomic<bool> m_aborted{false};
    const std::shared_ptr<End> m_end = std::make_shared<End>();
};

// The upload manager's object on the GUI thread: fetches the temporary
// credentials, owns the worker's thread and relays the worker's results.
class CAliOSSUploadThread : public QObject {
    Q_OBJECT

public:
    // Requests credentials and starts the worker's thread at once.
    explicit CAliOSSUploadThread(QObject* parent = nullptr,
                                 const ObjectStorageSettings& settings = ObjectStorageSettings::load());
    ~CAliOSSUploadThread() override;

    void setDeleteAfterUpload(bool on) { m_deleteAfterUpload = on; }
    bool deleteAfterUpload() const { return m_deleteAfterUpload; }
    QThread* workerThread() const { return m_thread; }
    // Lives on workerThread(); touch it only there (or through its locked list).
    CUploadThread* worker() const { return m_worker; }
    const ObjectStorageSettings& settings() const { return m_settings; }
    // The next request after an incomplete reply, and the one after a failure.
    QTimer* pollTimer() { return &m_pollTimer; }
    QTimer* refreshTimer() { return &m_refreshTimer; }
    // Failed rounds in a row since the last stored picture.
    int failedRounds() const { return m_failedRounds; }

    // The credential request of a service base and a login token: the
    // token an encoded query value, "key" empty, always over https.
    static QUrl credentialUrl(const QString& apiBase, const QString& accessToken);

    // Tells the worker to stop and waits for its thread (at most 5000 ms).
    void stop();

signals:
    void sigAddUploadFile(OSSUploadInfo info);
    void sigSetCredentials(OssInfo info);
    void sigStartUpload();
    void sigStopUpload();
    void sigUploadFinished(OSSUploadInfo info);

public slots:
    void requestToken();
    void onRequestAliOSSInfoFinished();
    void onUploadFinished(OSSUploadInfo info);
    void onUploadFailed();

private:
    void startWorker();
    // Reads a finished reply into `out`; false when it carries no JSON object.
    bool readReply(QNetworkReply* reply, OssInfo& out);

    bool m_deleteAfterUpload = false;
    bool m_lastReplyGood = true;
    bool m_stopped = false;
    int m_failedRounds = 0;
    ObjectStorageSettings m_settings;
    QSslConfiguration m_sslConfiguration;
    QThread* m_thread = nullptr;
    CUploadThread* m_worker = nullptr;  // deleted when its thread ends
    std::shared_ptr<CUploadThread::End> m_workerEnd;
    QNetworkAccessManager* m_networkManager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_pollTimer;
    QTimer m_refreshTimer;
};

// The process-wide entry point of image uploads: callers queue a job and hear
// of it again through sigUploadFinished, filtering by upload type.
class CAliOSSUploadManager : public QObject {
    Q_OBJECT

public:
    // Made on first use (main thread), kept for the process.
    static CAliOSSUploadManager* instance();

    // Queues one upload on the upload thread; main thread.
    void addUpload(const OSSUploadInfo& info);
    // Ends the upload thread and deletes its object; later jobs are dropped.
    void release();

    CAliOSSUploadThread* uploadThread() const { return m_uploadThread; }

signals:
    void sigUploadFinished(OSSUploadInfo info);

private:
    CAliOSSUploadManager();
    ~CAliOSSUploadManager() override;
    Q_DISABLE_COPY(CAliOSSUploadManager)

    static void releaseAtAppEnd();

    QPointer<CAliOSSUploadThread> m_uploadThread;
};

#pragma once

#include "net/request.h"
#include "net/response.h"
#include "records/devicerecords.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class QTimer;

namespace KtVoOss {
class OssClient;
class UploadObjectRequest;
}  // namespace KtVoOss

// Runs the uploaders' work for the main thread (credential requests,
// tracking) there: one object made on the main thread, called queued by name.
class CUploaderMainThreadJobs : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void runJobs();
};

// Uploads one recorded lesson file to object storage on a worker thread of
// its own: credentials from the service API, then the storage layer's
// resumable upload, checkpointed in a folder of the file that also keeps the
// service's video id, so an interrupted upload continues with the same video
// and only the missing parts, also after a restart.
class CUploader : public QObject {
    Q_OBJECT

public:
    enum class State : int { Normal, Disable, Enable };
    enum class ResumeFlag : int { Normal, Resume };

    // Parts of 2 MiB on 5 threads above this size; the layer's defaults up to it.
    static constexpr qint64 kLargeFileBytes = 209715200;
    static constexpr std::uint64_t kLargePartSize = 2097152;
    static constexpr int kLargeThreadNum = 5;
    static constexpr qint64 kProgressStepBytes = 1048576;
    // No credential answer by then (the request's own time-out is 50 s): the file fails.
    static constexpr int kCredentialWaitMs = 55000;

    // Main thread: reads the data path, the storage CA setting and the log's name.
    explicit CUploader(QObject* parent = nullptr);
    ~CUploader() override;

    void setFilePath(QString filePath);
    void setLessonId(QString lessonId);
    QString filePath() const { return m_filePath; }
    QString lessonId() const { return m_lessonId; }
    QString checkpointFolder() const { return m_checkpointFolder; }
    State state() const { return m_state.load(); }
    ResumeFlag resumeFlag() const { return m_resumeFlag.load(); }
    // Test seams, before the thread starts.
    void setCaFile(const QString& caFile) { m_caFile = caFile; }
    void setCredentialWaitMs(int ms) { m_credentialWaitMs = ms; }

    // A lesson id names a URL path segment and checkpoint folders: 1..18 decimal digits.
    static bool isLessonId(const QString& lessonId);
    // The second-to-last section of a path split at "\", "/" and ".".
    static QString baseNameOf(const QString& filePath);
    // "<data path>/upload/CheckpointDir".
    static QString checkpointRoot();
    // The file's checkpoint folder under `root`; empty (with the reason) for a
    // lesson id that is not 1..18 decimal digits or an empty base name.
    static QString checkpointFolderFor(const QString& root, const QString& lessonId,
                                       const QString& filePath, QString* why = nullptr);
    // Reads (read) or stores the video id of the checkpoint folder, making the
    // folder; false (logged) when the folder or its id file cannot be trusted.
    bool checkpointVideoId(bool read, QString& videoId);

    // Any thread: wakes every uploader paused in its progress step.
    static void wakePaused();
    // Main thread, at quit: the upload fails at its next step and its
    // requests at once, so the thread can end.
    void abort();

signals:
    void sigProgress(QString file, float progress);
    void sigUploadFinished(QString url, QString filename, QString videoId, bool isOk);

public slots:
    // Worker thread (connected to its start).
    void requestOssInfo();
    // Manager's thread: only store state.
    void cancelUpload();
    void pauseUpload();
    void continueUpload();

    void onReceiveOssInfo(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onBreakpointUploadObject();
    void onStartUpload();

private:
    // Hands the credential request to the service API's (main) thread.
    static void postCredentialRequest(CUploader* receiver, const QString& lessonId,
                                      const QString& videoId);
    void onTransferProgress(std::size_t increment, std::int64_t transferred, std::int64_t total,
                            void* userData);
    void onUploadSucceeded();
    // The failure outcome, once; `why` is logged.
    void fail(const QString& why);
    void openOssLog();
    void track(const QString& eventId, const QMap<QString, QString>& params) const;
    // A text from the server or the layer with the credentials blanked.
    QString redacted(const QString& text) const;

    OssInfo m_ossInfo;
    std::unique_ptr<KtVoOss::OssClient> m_client;
    std::unique_ptr<KtVoOss::UploadObjectRequest> m_request;
    QString m_checkpointFolder;
    QString m_filePath;
    QString m_lessonId;
    std::atomic<float> m_progress{0.0f};
    std::atomic<std::int64_t> m_lastReportedBytes{0};
    int m_uploadScene = 0;
    std::atomic<State> m_state{State::Normal};
    std::atomic<ResumeFlag> m_resumeFlag{ResumeFlag::Normal};

    QString m_checkpointRoot;
    QString m_caFile;
    QString m_logPath;
    QString m_storedVideoId;
    int m_credentialWaitMs = kCredentialWaitMs;
    QTimer* m_credentialTimer = nullptr;
    bool m_waitingForCredentials = false;
    bool m_finished = false;
    bool m_sdkStarted = false;
    std::atomic<bool> m_aborted{false};
    std::mutex m_clientMutex;  // guards m_client against abort()
};

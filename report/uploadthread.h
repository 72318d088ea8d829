#pragma once

#include "reportfileitem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace KtVoOss {
class OssClient;
}

// The end of an upload worker as its owner sees it: the worker's last act on
// its thread. A standard condition variable, which the race checker sees
// (QThread::wait is inside Qt).
class UploadWorkerEnd {
public:
    void markEnded();
    // True once the worker ended, false when the time ran out first.
    bool waitEnded(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
};

// The upload worker of the uploader: lives on a thread of its own and sends the
// queued files one at a time with the storage client.
class CUploadThread : public QObject {
    Q_OBJECT

public:
    CUploadThread();
    ~CUploadThread() override;

    // Shared with the owner before the worker moves to its thread.
    std::shared_ptr<UploadWorkerEnd> endState() const { return m_end; }
    // The owner whose signals reach the worker; set before the worker moves.
    void setOwner(QObject* owner) { m_owner = owner; }

    // Any thread: a running upload fails at its next step and no new one
    // starts, so the thread can end soon.
    void abortUpload();

signals:
    void sigFileUploadFinished(bool success, QString localPath, QString bakPath);
    void sigAllUploadFinished();

public slots:
    void onStartUpload();
    void onStopUpload();
    void onManageUpload();

private:
    friend class CAliOSSUploadThread;

    void uploadFile(const ReportFileItem& item);
    void createClient();
    void deleteClient();
    // A service message with the credentials blanked out.
    QString redacted(QString text) const;

    bool m_stopped = false;
    // Standard mutexes: the race checker sees them (Qt's are inside its library).
    std::mutex m_mutex;  // guards m_uploadList
    QString m_accessKeyId;
    QString m_accessKeySecret;
    QString m_endpoint;
    QString m_bucket;
    QString m_securityToken;
    KtVoOss::OssClient* m_ossClient = nullptr;
    QList<ReportFileItem> m_uploadList;

    QString m_caFile;
    // Guards m_ossClient against abortUpload() from other threads.
    std::mutex m_clientMutex;
    std::atomic<bool> m_aborted{false};
    bool m_sdkStarted = false;
    const std::shared_ptr<UploadWorkerEnd> m_end = std::make_shared<UploadWorkerEnd>();
    QPointer<QObject> m_owner;
};

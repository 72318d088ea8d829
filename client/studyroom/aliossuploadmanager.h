#pragma once

#include "ossuploadinfo.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <mutex>

class QThread;

// Works through the waiting uploads one after another on a thread of its own.
class CUploadThread : public QObject {
    Q_OBJECT

public:
    // The jobs waiting, oldest first; any thread.
    QList<OSSUploadInfo> pendingUploads() const;

signals:
    void sigUploadFinished(OSSUploadInfo info);
    void sigUploadFailed();

public slots:
    // Any thread: the job joins the list under its lock and the worker's
    // thread is woken to take it.
    void onAddUploadFile(OSSUploadInfo info);
    // The worker's thread: takes the next job when it can.
    void onManageUpload();

private:
    // A standard mutex, not Qt's queue, carries the jobs between the threads:
    // the race checker sees it.
    mutable std::mutex m_mutex;
    QList<OSSUploadInfo> m_uploads;  // guarded by m_mutex
};

// The upload manager's object on the GUI thread: owns the worker's thread and
// relays the worker's results.
class CAliOSSUploadThread : public QObject {
    Q_OBJECT

public:
    explicit CAliOSSUploadThread(QObject* parent = nullptr);
    ~CAliOSSUploadThread() override;

    void setDeleteAfterUpload(bool on) { m_deleteAfterUpload = on; }
    bool deleteAfterUpload() const { return m_deleteAfterUpload; }
    QThread* workerThread() const { return m_thread; }
    // Lives on workerThread(); touch it only there.
    CUploadThread* worker() const { return m_worker; }

signals:
    void sigAddUploadFile(OSSUploadInfo info);
    void sigUploadFinished(OSSUploadInfo info);

public slots:
    void onUploadFinished(OSSUploadInfo info);

private:
    void startWorker();

    bool m_deleteAfterUpload = false;
    QThread* m_thread = nullptr;
    CUploadThread* m_worker = nullptr;  // deleted when its thread ends
};

// The process-wide entry point of image uploads: callers queue a job and hear
// of it again through sigUploadFinished, filtering by upload type.
class CAliOSSUploadManager : public QObject {
    Q_OBJECT

public:
    // Made on first use (main thread), kept for the process.
    static CAliOSSUploadManager* instance();

    // Queues one upload on the upload thread.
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

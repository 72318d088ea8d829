// The image upload manager and its thread. The transfer itself (credentials
// and object storage) joins with the study room's upload work; until then
// jobs wait in the worker's list.
#include "aliossuploadmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace {
bool g_managerAlive = false;
}  // namespace

QList<OSSUploadInfo> CUploadThread::pendingUploads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uploads;
}

void CUploadThread::onAddUploadFile(OSSUploadInfo info) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uploads.append(info);
    }
    QMetaObject::invokeMethod(this, "onManageUpload", Qt::QueuedConnection);
}

void CUploadThread::onManageUpload() {
    // The transfer itself joins with the study room's upload work; until then
    // the jobs wait in the list.
}

CAliOSSUploadThread::CAliOSSUploadThread(QObject* parent) : QObject(parent) {
    startWorker();
}

CAliOSSUploadThread::~CAliOSSUploadThread() {
    // Not from the worker's own thread: this object lives on the GUI thread.
    m_thread->quit();
    m_thread->wait();
}

void CAliOSSUploadThread::startWorker() {
    m_thread = new QThread(this);
    m_worker = new CUploadThread;
    m_worker->moveToThread(m_thread);
    // Straight into the worker's locked list, which then wakes its thread.
    connect(this, &CAliOSSUploadThread::sigAddUploadFile, m_worker, &CUploadThread::onAddUploadFile,
            Qt::DirectConnection);
    connect(m_worker, &CUploadThread::sigUploadFinished, this, &CAliOSSUploadThread::onUploadFinished);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

void CAliOSSUploadThread::onUploadFinished(OSSUploadInfo info) {
    emit sigUploadFinished(info);
}

CAliOSSUploadManager* CAliOSSUploadManager::instance() {
    static CAliOSSUploadManager manager;
    return &manager;
}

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
    g_managerAlive = false;
    release();
}

void CAliOSSUploadManager::releaseAtAppEnd() {
    if (g_managerAlive) instance()->release();
}

void CAliOSSUploadManager::addUpload(const OSSUploadInfo& info) {
    qDebug() << "==CAliOSSUploadManager addUpload";
    if (!m_uploadThread) {
        qWarning() << "image upload: released, job of type" << info.uploadType << "dropped";
        return;
    }
    emit m_uploadThread->sigAddUploadFile(info);
}

void CAliOSSUploadManager::release() {
    delete m_uploadThread.data();
}

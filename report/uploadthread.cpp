#include "uploadthread.h"

#include "objectstorage.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <fstream>
#include <memory>

void UploadWorkerEnd::markEnded() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
}

bool UploadWorkerEnd::waitEnded(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, timeout, [this] { return m_done; });
}

CUploadThread::CUploadThread() : QObject(nullptr) {}

CUploadThread::~CUploadThread() {
    // The thread may end before a queued stop arrives.
    deleteClient();
    if (m_sdkStarted) KtVoOss::ShutdownSdk();
    // Deleted as the thread finishes. QThread::wait() returns before the thread's
    // exit hooks have run, so main() may reach the process's exit-time cleanup
    // first; the thread's transport state is freed here, before the wait ends.
    if (QThread::currentThread() == thread()) KtVoOss::ReleaseThreadState();
    // Nothing of the owner is touched after this: the connections both ways
    // go first, then it hears of the end.
    if (QObject* owner = m_owner.data()) QObject::disconnect(owner, nullptr, this, nullptr);
    disconnect();
    m_end->markEnded();
}

void CUploadThread::abortUpload() {
    m_aborted = true;
    std::lock_guard<std::mutex> lock(m_clientMutex);
    if (m_ossClient) m_ossClient->DisableRequest();
}

void CUploadThread::createClient() {
    if (!m_sdkStarted) {
        KtVoOss::InitializeSdk();
        m_sdkStarted = true;
    }
    KtVoOss::ClientConfiguration configuration;
    configuration.caFile = QFile::encodeName(m_caFile).toStdString();
    auto* client = new KtVoOss::OssClient(m_endpoint.toStdString(), m_accessKeyId.toStdString(),
                                          m_accessKeySecret.toStdString(),
                                          m_securityToken.toStdString(), configuration);
    std::lock_guard<std::mutex> lock(m_clientMutex);
    m_ossClient = client;
    if (m_aborted) m_ossClient->DisableRequest();
}

void CUploadThread::deleteClient() {
    KtVoOss::OssClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_clientMutex);
        client = m_ossClient;
        m_ossClient = nullptr;
    }
    delete client;
}

void CUploadThread::onStartUpload() {
    m_stopped = false;
    qDebug() << "upload thread start";
    if (!m_ossClient) createClient();
    onManageUpload();
}

void CUploadThread::onStopUpload() {
    m_stopped = true;
    deleteClient();
    if (m_sdkStarted) {
        KtVoOss::ShutdownSdk();
        m_sdkStarted = false;
    }
}

void CUploadThread::onManageUpload() {
    qDebug() << "upload thread: onManageUpload";
    // Uploads run on the worker's own thread only; a call from elsewhere is
    // handed over to it.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, "onManageUpload", Qt::QueuedConnection);
        return;
    }
    if (m_stopped || !m_ossClient) return;

    ReportFileItem next;
    bool any = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        any = !m_uploadList.isEmpty();
        if (any) next = m_uploadList.takeFirst();
    }
    // The upload runs without the lock: new files may queue meanwhile.
    if (!any) {
        qDebug() << "upload thread: sigAllUploadFinished";
        emit sigAllUploadFinished();
    } else {
        uploadFile(next);
    }
}

QString CUploadThread::redacted(QString text) const {
    for (const QString& secret : {m_accessKeyId, m_accessKeySecret, m_securityToken})
        if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

void CUploadThread::uploadFile(const ReportFileItem& item) {
    if (!QFileInfo::exists(item.localPath)) {
        qDebug() << "upload thread: file is not exists:" << item.localPath;
        QMetaObject::invokeMethod(this, "onManageUpload", Qt::QueuedConnection);
        return;
    }

    bool success = false;
    {
        // Read-only and shared: the writer of a log may keep it open meanwhile.
        auto stream = std::make_shared<std::ifstream>(QFile::encodeName(item.localPath).toStdString(),
                                                      std::ios::in | std::ios::binary);
        const KtVoOss::PutObjectRequest request(m_bucket.toStdString(), item.objectKey.toStdString(),
                                                stream);
        const KtVoOss::PutObjectOutcome outcome = m_ossClient->PutObject(request);
        success = outcome.isSuccess();
        if (success) {
            QString host = m_endpoint;
            const int scheme = host.lastIndexOf(QLatin1String("https://"));
            if (scheme >= 0) host = host.mid(scheme + 8);
            const QString address =
                QStringLiteral("https://%1.%2/%3").arg(m_bucket, host, item.objectKey);
            qDebug() << "upload thread: file upload successful:" << item.localPath << address;
        } else {
            qDebug() << "upload thread: file upload failed:" << item.localPath;
            const KtVoOss::OssError& error = outcome.error();
            qDebug() << "upload thread: PutObject fail"
                     << ",code:" << redacted(QString::fromStdString(error.code()))
                     << ",message:" << redacted(QString::fromStdString(error.message()))
                     << ",requestId:" << QString::fromStdString(error.requestId());
        }
    }  // the file is closed before its result goes out
    emit sigFileUploadFinished(success, item.localPath, item.bakPath);
    QMetaObject::invokeMethod(this, "onManageUpload", Qt::QueuedConnection);
}

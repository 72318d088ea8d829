#pragma once

#include "reportfileitem.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

namespace KtVoOss {
class OssClient;
}

// The upload worker of the uploader: lives on a thread of its own and sends the
// queued files one at a time with the storage client.
class CUploadThread : public QObject {
    Q_OBJECT

public:
    CUploadThread();
    ~CUploadThread() override;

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
    QMutex m_mutex;
    QString m_accessKeyId;
    QString m_accessKeySecret;
    QString m_endpoint;
    QString m_bucket;
    QString m_securityToken;
    KtVoOss::OssClient* m_ossClient = nullptr;
    QList<ReportFileItem> m_uploadList;

    QString m_caFile;
    // Guards m_ossClient against abortUpload() from other threads.
    QMutex m_clientMutex;
    std::atomic<bool> m_aborted{false};
    bool m_sdkStarted = false;
};

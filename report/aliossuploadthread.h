#pragma once

#include "reportfileitem.h"
#include "reportsettings.h"

#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <memory>

class CUploadThread;
class QNetworkAccessManager;
class QNetworkReply;
class QThread;
class UploadWorkerEnd;

// The uploader's credential coordinator: fetches temporary storage credentials
// with the access token (at most five requests), owns the upload thread and
// relays the worker's results on the main thread.
class CAliOSSUploadThread : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxRequests = 5;
    // A credential reply is a few hundred bytes of JSON; more is refused.
    static constexpr qint64 kCredentialReplyLimit = 64 * 1024;

    // Starts the first credential request and the upload thread at once.
    CAliOSSUploadThread(QString requestUrl, QString accessToken, QObject* parent,
                        const ReportSettings& settings = ReportSettings::load(),
                        int retryDelayMs = 3000, int requestTimeoutMs = 20000);
    ~CAliOSSUploadThread() override;

    // Queues the files for the worker.
    void addUploadList(QList<ReportFileItem> list);

    // The credential request for a service URL and token: the token as an
    // encoded query value, always over https.
    static QUrl credentialUrl(const QString& requestUrl, const QString& accessToken);
    // The storage endpoint of a reply's region, or empty when the region is not
    // one DNS label.
    static QString endpointForRegion(const QString& region, const QString& domain);

signals:
    void sigStartUpload();
    void sigStopUpload();
    void sigFileUploadFinished(bool success, QString localPath, QString bakPath);
    void sigAllUploadFinished();

private slots:
    void onRequestAliOSSInfoFinished();
    void onFileUploadFinished(bool success, QString localPath, QString bakPath);

private:
    void requestAliOSSInfo();
    void createUploadThread();
    bool readReply(QNetworkReply* reply);

    int m_requestCount = 0;
    QString m_requestUrl;
    QString m_accessToken;
    QString m_accessKeyId;
    QString m_accessKeySecret;
    QString m_endpoint;
    QString m_bucket;
    QString m_securityToken;
    QThread* m_uploadThread = nullptr;
    CUploadThread* m_uploadWorker = nullptr;
    std::shared_ptr<UploadWorkerEnd> m_workerEnd;  // the worker's end, seen from here
    QNetworkAccessManager* m_networkManager = nullptr;

    ReportSettings m_settings;
    QSslConfiguration m_sslConfiguration;
    int m_retryDelayMs;
    int m_requestTimeoutMs;
};

#pragma once

#include "syncrequestresult.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

// HTTP for the tracking sender: syncRequest() blocks its thread until one
// request is answered or its progress watchdog gives up. The object itself is
// a small file-download client.
class HttpClient : public QObject {
    Q_OBJECT

public:
    // method: "GET", "POST", "PUT" or "DELETE" in any case. Every failure comes
    // back as status 400. Runs on the calling thread, whose manager and loop
    // serve all its requests and end with it; meant for a worker thread.
    static SyncRequestResult syncRequest(const QString& url, const QString& method, const QByteArray& body,
                                         const QList<int>& rowIds);
    // Test seam: the watchdog interval of syncRequest (4 s unless set).
    static void setSyncWatchdogSeconds(int seconds);

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Downloads url into the folder relatePath. With syncFlag clear the call
    // waits for the end of the download.
    void downloadFile(const QString& url, const QString& relatePath, bool syncFlag);
    void postJson(const QUrl& url, const QString& json);
    void Restart();
    void Stop();
    void MakeNewRequest();

    void setRetryLimit(int limit) { m_retryLimit = limit; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setStreamMode(int mode) { m_streamMode = mode; }

public slots:
    void httpFinished();
    void httpReadyRead();
    void handleTimeOut();
    void slotError(QNetworkReply::NetworkError code);
    void quit();

private:
    void startRequest(const QUrl& url, int kind, QHttpMultiPart* multiPart);
    void wireReply(bool streamToFile);
    void startTimer();
    void endWait();
    void releaseRequest(bool failed, bool stopWaiting = true);

    QUrl m_url;
    QString m_relatePath;
    bool m_syncFlag = false;
    int m_kind = 1;        // 1 download by GET, 2 JSON POST, else multipart POST
    int m_streamMode = 2;  // 2: the body goes into the file as it arrives
    int m_retryCount = 0;
    int m_retryLimit = 3;
    int m_timeoutMs = 0;  // 0: no time-out
    int m_stopped = 0;    // 3 after Stop()
    int m_redirects = 0;
    QString m_filePath;
    QByteArray m_jsonBody;
    QPointer<QTimer> m_timer;
    QPointer<QFile> m_file;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    QPointer<QEventLoop> m_waitLoop;
    QHttpMultiPart* m_multiPart = nullptr;  // not owned
};

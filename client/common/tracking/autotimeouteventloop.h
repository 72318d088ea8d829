#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

// A local event loop that waits for one reply and gives up on it once neither
// its downloaded nor its uploaded byte count moved for one watchdog interval.
class AutoTimeOutEventLoop : public QEventLoop {
    Q_OBJECT

public:
    explicit AutoTimeOutEventLoop(QObject* parent = nullptr);
    ~AutoTimeOutEventLoop() override;

    // Watches this reply from now on; a new reply starts with fresh byte
    // counts. A null reply changes nothing.
    void setReply(QNetworkReply* reply);
    void setTimeoutSeconds(int seconds);
    int execWithTimeout(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // The recorded error; 5 (cancelled) when none was recorded and the reply
    // never finished.
    int errorCode() const;
    QString errorText() const { return m_errorText; }
    QNetworkReply* reply() const { return m_reply.data(); }
    QByteArray body() const { return m_body; }
    bool isTimedOut() const { return m_timedOut; }
    bool isFinished() const { return m_finished; }

    virtual void handleReplyFinished(QNetworkReply* reply);
    virtual void handleReplyError(int code);

signals:
    void downloadProgress(const QUrl& url, qint64 bytesReceived, qint64 bytesTotal);

public slots:
    void on_replyFinished();
    void on_replyError(QNetworkReply::NetworkError code);
    void on_timeOut();
    void on_downloadProgress(qint64 received, qint64 total);
    void on_uploadProgress(qint64 sent, qint64 total);

private:
    // A signal of a reply this loop no longer watches.
    bool isStaleSender() const;

    QByteArray m_body;
    QPointer<QNetworkReply> m_reply;
    int m_errorCode = 0;
    QUrl m_url;
    QString m_errorText;
    bool m_timedOut = false;
    int m_interval = 30;  // seconds
    qint64 m_bytesReceived = 0;
    qint64 m_lastBytesReceived = -1;
    qint64 m_bytesSent = 0;
    qint64 m_lastBytesSent = -1;
    QTimer m_timer;
    bool m_finished = false;
};

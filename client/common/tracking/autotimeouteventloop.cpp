#include "autotimeouteventloop.h"

#include <QDebug>

AutoTimeOutEventLoop::AutoTimeOutEventLoop(QObject* parent) : QEventLoop(parent) {
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &AutoTimeOutEventLoop::on_timeOut);
}

AutoTimeOutEventLoop::~AutoTimeOutEventLoop() {
    if (m_reply) {
        m_reply->close();
        m_reply->deleteLater();
    }
}

void AutoTimeOutEventLoop::setReply(QNetworkReply* reply) {
    if (!reply) return;
    // A reply that failed still sends its finished signal after the loop has
    // quit; it must not end the next request's wait.
    if (m_reply && m_reply != reply) disconnect(m_reply.data(), nullptr, this, nullptr);
    m_errorCode = 0;
    // Counts of an earlier request on this loop would let the watchdog cut a
    // healthy new one at its first tick.
    m_bytesReceived = 0;
    m_lastBytesReceived = -1;
    m_bytesSent = 0;
    m_lastBytesSent = -1;
    m_reply = reply;
    m_url = reply->request().url();
    connect(reply, &QNetworkReply::finished, this, &AutoTimeOutEventLoop::on_replyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &AutoTimeOutEventLoop::on_replyError);
    connect(reply, &QNetworkReply::downloadProgress, this, &AutoTimeOutEventLoop::on_downloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &AutoTimeOutEventLoop::on_uploadProgress);
}

void AutoTimeOutEventLoop::setTimeoutSeconds(int seconds) {
    m_interval = seconds;
}

int AutoTimeOutEventLoop::execWithTimeout(QEventLoop::ProcessEventsFlags flags) {
    m_timer.start(m_interval * 1000);
    return exec(flags);
}

int AutoTimeOutEventLoop::errorCode() const {
    if (m_errorCode == 0 && !m_finished) return QNetworkReply::OperationCanceledError;
    return m_errorCode;
}

void AutoTimeOutEventLoop::handleReplyFinished(QNetworkReply* reply) {
    m_finished = true;
    if (m_errorCode != 0 || !reply) return;
    m_errorCode = reply->error();
    if (m_errorCode != 0)
        m_errorText = reply->errorString();
    else
        m_body = reply->readAll();
}

void AutoTimeOutEventLoop::handleReplyError(int code) {
    m_errorCode = code;
}

void AutoTimeOutEventLoop::on_replyFinished() {
    if (isStaleSender()) return;
    QNetworkReply* reply = m_reply.data();
    if (reply) disconnect(reply, nullptr, this, nullptr);
    m_timer.stop();
    handleReplyFinished(reply);
    quit();
}

void AutoTimeOutEventLoop::on_replyError(QNetworkReply::NetworkError code) {
    if (isStaleSender()) return;
    m_timer.stop();
    handleReplyError(code);
    quit();
}

void AutoTimeOutEventLoop::on_timeOut() {
    qDebug() << "network status check, "
             << "downloaded bytes : " << m_bytesReceived << "  last time : " << m_lastBytesReceived
             << " uploaded bytes : " << m_bytesSent << " last time : " << m_lastBytesSent;
    if (m_bytesReceived != m_lastBytesReceived) {
        m_lastBytesReceived = m_bytesReceived;
        return;
    }
    if (m_bytesSent != m_lastBytesSent) {
        m_lastBytesSent = m_bytesSent;
        return;
    }
    m_timedOut = true;
    m_errorCode = QNetworkReply::TimeoutError;
    m_errorText = QStringLiteral("Event loop time out, can not get response from network reply");
    qWarning() << "[sync]Xml rpc event loop time out";
    m_timer.stop();
    if (m_reply) m_reply->abort();
    quit();
}

bool AutoTimeOutEventLoop::isStaleSender() const {
    const QObject* from = sender();
    return from && from != m_reply.data();
}

void AutoTimeOutEventLoop::on_downloadProgress(qint64 received, qint64 total) {
    if (isStaleSender()) return;
    m_bytesReceived = received;
    emit downloadProgress(m_url, received, total);
}

void AutoTimeOutEventLoop::on_uploadProgress(qint64 sent, qint64 total) {
    Q_UNUSED(total);
    if (isStaleSender()) return;
    m_bytesSent = sent;
}

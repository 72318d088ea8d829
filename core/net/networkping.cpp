#include "net/networkping.h"

#include "net/pingoutput.h"

#include <QDebug>
#include <QTimer>

CNetworkPing::CNetworkPing(const QString& searchHost, const QString& imageHost, int intervalMs)
    : m_searchHost(searchHost), m_imageHost(imageHost), m_intervalMs(intervalMs) {
    connect(this, &CNetworkPing::sigPauseDetect, this, &CNetworkPing::onPauseDetect);
}

CNetworkPing::~CNetworkPing() {
    stopProbing();
}

void CNetworkPing::onStart() {
    if (!m_process) {
        m_process = new QProcess(this);
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &CNetworkPing::onProcessFinished);
        connect(m_process, &QProcess::errorOccurred, this, &CNetworkPing::onErrorOccurred);
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(m_intervalMs);
        m_timer->setSingleShot(false);
        connect(m_timer, &QTimer::timeout, this, &CNetworkPing::onPingTimeout);
    }
    onPingTimeout();
    m_timer->start();
}

void CNetworkPing::onStop() {
    stopProbing();
}

void CNetworkPing::stopProbing() {
    if (m_timer) m_timer->stop();
    // A probe still running is ended and reports nothing; waiting reaps the child.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_finished = true;
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void CNetworkPing::onPingTimeout() {
    if (!m_finished) return;
    m_hostFlag = !m_hostFlag;
    const QString host = m_hostFlag ? m_searchHost : m_imageHost;
    m_finished = false;
    if (!KtVoCore::Internal::startPingProcess(m_process, host)) {
        m_finished = true;
        if (!m_badHostLogged) {
            qWarning().noquote() << "CNetworkPing: not a host name or address, probe fails:"
                                 << host;
            m_badHostLogged = true;
        }
        emit sigPingFinished(false);
    }
}

void CNetworkPing::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    Q_UNUSED(exitCode);
    Q_UNUSED(exitStatus);
    if (!m_process || m_finished) return;
    m_finished = true;
    const QString output = QString::fromLocal8Bit(m_process->readAll());
    emit sigPingFinished(KtVoCore::Internal::readPingTime(output, nullptr));
}

void CNetworkPing::onErrorOccurred(QProcess::ProcessError error) {
    if (!m_finished) {
        if (error == QProcess::FailedToStart) {
            // Without a ping program every probe counts as reachable.
            if (!m_startFailureLogged) {
                qWarning().noquote() << "CNetworkPing: the ping program cannot be started (" +
                                            m_process->errorString() +
                                            "); probes count as reachable";
                m_startFailureLogged = true;
            }
            emit sigPingFinished(true);
        } else {
            emit sigPingFinished(false);
        }
    }
    m_finished = true;
}

void CNetworkPing::onPauseDetect(bool pause) {
    if (pause) {
        stopProbing();
    } else if (m_timer && !m_timer->isActive()) {
        m_timer->start();
    }
}

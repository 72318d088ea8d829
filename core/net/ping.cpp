/*
 * Launches one ping program through QProcess and turns its exit, its error or the time limit,
 * whichever comes first, into one sigPingFinished. setHost() prepares the result, onStart()
 * launches, and the handlers end in report(), with m_finished barring a second signal for the same
 * run.
 */
#include "net/ping.h"

#include "net/pingoutput.h"

#include <QDebug>
#include <QTimer>

#include <climits>

CPing::CPing() = default;

CPing::~CPing() {
    onStop();
}

void CPing::setHost(const QString& host) {
    m_result.init();
    m_result.host = host;
}

void CPing::onStart() {
    // Created here and not in the constructor, so that the process and the timer belong to the
    // thread that runs this slot.
    if (!m_process) {
        m_process = new QProcess(this);
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &CPing::onProcessFinished);
        connect(m_process, &QProcess::errorOccurred, this, &CPing::onErrorOccurred);
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTimeoutMs);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &CPing::onPingTimeout);
    }
    // Cleared before the launch, because a start failure can be signalled from inside start();
    // report() then sets it again and the timer below stays off.
    m_finished = false;
    if (!KtVoCore::Internal::startPingProcess(m_process, m_result.host)) {
        // Never handed to the program: it could change what the program does.
        qWarning().noquote() << "CPing: not a host name or address:" << m_result.host;
        report(0);
        return;
    }
    if (!m_finished) m_timer->start();
}

void CPing::onStop() {
    if (m_timer) m_timer->stop();
    // A probe still running is ended and reports nothing; waiting reaps the child.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Set before the kill: errorOccurred and finished can both fire inside waitForFinished(),
        // and their handlers would report.
        m_finished = true;
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void CPing::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus) {
    Q_UNUSED(exitCode);
    Q_UNUSED(exitStatus);
    if (m_timer) m_timer->stop();
    // A crash raises errorOccurred first and finished after it; the flag drops the second.
    if (!m_process || m_finished) return;
    const QString output = QString::fromLocal8Bit(m_process->readAll());
    qDebug().noquote() << "ping result:" << output;
    double ms = -1;
    m_result.delayMs = -1;
    // Fractions are cut, so 12.9 becomes 12; the cap keeps the conversion within int. Without a
    // readable time the state is still 2 and the delay -1.
    if (KtVoCore::Internal::readPingTime(output, &ms))
        m_result.delayMs = ms >= double(INT_MAX) ? INT_MAX : static_cast<int>(ms);
    report(2);
}

void CPing::onErrorOccurred(QProcess::ProcessError error) {
    if (m_timer) m_timer->stop();
    if (!m_finished) {
        qWarning().noquote() << "CPing: ping of" << m_result.host << "failed, error" << int(error)
                             << (m_process ? m_process->errorString() : QString());
        report(0);
    }
}

void CPing::onPingTimeout() {
    if (m_timer) m_timer->stop();
    // The program itself is ended with the thread.
    if (!m_finished) report(1);
}

void CPing::report(int state) {
    m_finished = true;
    m_result.state = state;
    emit sigPingFinished(m_result);
}

#include "net/pingprocess.h"

#include "net/ping.h"

#include <QDebug>
#include <QThread>

namespace {
constexpr int kStopWaitMs = 5000;
}

CPingProcess::CPingProcess(QObject* parent) : QObject(parent) {}

CPingProcess::~CPingProcess() {
    stop();
    if (m_thread && m_thread->isRunning()) {
        // Not waited for further: the thread object outlives this one and
        // goes once the thread ends.
        m_thread->setParent(nullptr);
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        m_thread = nullptr;
    } else if (m_ping && !(m_thread && m_thread->isFinished())) {
        delete m_ping;  // its thread never ran
    }
    m_ping = nullptr;
}

void CPingProcess::start(const QString& host) {
    m_host = host;
    if (!m_thread) m_thread = new QThread(this);
    if (m_thread->isRunning()) return;
    if (!m_ping || m_thread->isFinished()) {
        // A worker goes with the end of its thread, so a new run needs a new one.
        m_ping = new CPing;
        connect(m_ping, &CPing::sigPingFinished, this, &CPingProcess::onPingFinished);
        connect(m_thread, &QThread::started, m_ping, &CPing::onStart);
        connect(m_thread, &QThread::finished, m_ping, &CPing::onStop);
        connect(m_thread, &QThread::finished, m_ping, &QObject::deleteLater);
        m_ping->moveToThread(m_thread);
    }
    m_ping->setHost(m_host);
    m_thread->start(QThread::InheritPriority);
}

void CPingProcess::stop() {
    if (!m_thread) return;
    if (m_thread->isRunning()) {
        m_thread->quit();
        if (!m_thread->wait(kStopWaitMs)) {
            qWarning().noquote() << "CPingProcess: the ping thread of" << m_host
                                 << "did not stop within" << kStopWaitMs << "ms";
            return;
        }
    }
}

void CPingProcess::onPingFinished(const PingResultData& result) {
    emit sigPingFinished(result);
    stop();
}

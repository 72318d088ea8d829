/*
 * Each timer tick reads the system's cumulative processor times and reports the busy share, in
 * percent, of the time since the previous reading. That reading is one static for the whole
 * process, so with two samplers each measures from whichever sampled last. Starting the thread
 * starts the timer, which then runs until stopTimer() or destruction.
 */
#include "calcthread.h"

#include "sysinfo_probes.h"

#include <QDebug>
#include <QTimer>

namespace {

// Shared by every sampler; zero at start, so the first sample measures from
// the system's boot.
KtVoPlatform::SysInfo::SystemTimes g_previous;

}  // namespace

void CCalcThread::resetPreviousTimes() {
    g_previous = KtVoPlatform::SysInfo::SystemTimes();
}

CCalcThread::CCalcThread(int msec, QObject* parent)
    : QThread(parent), m_sampleTimer(new QTimer(this)) {
    m_sampleTimer->setInterval(msec);
    m_sampleTimer->setSingleShot(false);
    // The new thread emits started, so this connection is queued to the thread the timer lives in,
    // the one place where it may be started.
    connect(this, &QThread::started, m_sampleTimer, QOverload<>::of(&QTimer::start));
    connect(m_sampleTimer, &QTimer::timeout, this, &CCalcThread::calcCPUUsageRate);
}

CCalcThread::~CCalcThread() {
    stopTimer();
}

void CCalcThread::stopTimer() {
    if (m_sampleTimer->isActive()) m_sampleTimer->stop();
}

void CCalcThread::calcCPUUsageRate() {
    KtVoPlatform::SysInfo::SystemTimes now;
    // A failed reading keeps the old times, so the next good sample covers both intervals.
    if (!KtVoPlatform::SysInfo::systemTimes(&now)) {
        qWarning() << "cpu usage: the system's processor times could not be read";
        return;
    }
    const quint64 di = now.idle - g_previous.idle;
    const quint64 dk = now.kernel - g_previous.kernel;
    const quint64 du = now.user - g_previous.user;
    // The kernel time counts the idle time too: idle 60, kernel 80 and user 20 make 100 in all and
    // a load of 40.
    const quint64 busyAndIdle = dk + du;
    // Two samples within one tick of the system clock measure nothing.
    if (busyAndIdle != 0) {
        const double load = (static_cast<double>(busyAndIdle) - static_cast<double>(di)) * 100.0 /
                            static_cast<double>(busyAndIdle);
        emit sigSendCPUUsageRate(load);
    }
    g_previous = now;
}

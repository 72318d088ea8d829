#include "cpuinfo.h"

#include "sysinfo_probes.h"

#include <QTimer>

namespace {

// The last sample any sampler took; zero before the first, so the first
// sampler of the process measures the load since the system started.
KtVoPlatform::SysInfo::SystemTimes& previousSample() {
    static KtVoPlatform::SysInfo::SystemTimes sample;
    return sample;
}

}  // namespace

CPUInfo::CPUInfo(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, &CPUInfo::getCPUInfo);
    m_timer->start(500);
}

CPUInfo::~CPUInfo() {
    m_timer->stop();
    m_timer->deleteLater();
}

bool CPUInfo::isSampling() const {
    return m_timer->isActive();
}

void CPUInfo::readCPUInfo() {}

void CPUInfo::getCPUInfo() {
    KtVoPlatform::SysInfo::SystemTimes now;
    if (!KtVoPlatform::SysInfo::systemTimes(&now)) return;
    KtVoPlatform::SysInfo::SystemTimes& previous = previousSample();
    // Counters only grow; a smaller one (another fixture, a wrap) counts as no time.
    const auto diff = [](quint64 a, quint64 b) { return a > b ? a - b : 0; };
    const quint64 idle = diff(now.idle, previous.idle);
    const quint64 total = diff(now.kernel, previous.kernel) + diff(now.user, previous.user);
    previous = now;
    if (total == 0) return;
    const double load = (static_cast<double>(total) - static_cast<double>(idle)) * 100.0 /
                        static_cast<double>(total);
    if (load > 0.0 && load < 100.0) {
        m_timer->stop();
        emit sigSendCPUInfo(QString::number(load, 'f', 2));
    }
}

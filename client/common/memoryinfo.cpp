#include "memoryinfo.h"

#include "sysinfo_probes.h"

#include <QTimer>

MemoryInfo::MemoryInfo(QObject* parent) : QObject(parent) {
    QTimer::singleShot(1000, this, &MemoryInfo::getMemoryInfo);
}

void MemoryInfo::getMemoryInfo() {
    const double gib = static_cast<double>(KtVoPlatform::SysInfo::availableMemoryBytes()) / 1073741824.0;
    emit sigSendMemoryInfo(QString::number(gib, 'f', 2));
}

/*
 * Supplies the processor, memory and identifier values of the device report by formatting what
 * SysInfo reads, with a fallback or a debug line when the system gives nothing. The ForTests
 * functions forward to the same SysInfo layer, so fixtures set there replace the sources these
 * readers use.
 */
#include "api/deviceinfosystem.h"

#include "session/ktvocore.h"
#include "sysinfo.h"

#include <QDebug>

namespace KtVoCore {
namespace Internal {

namespace SysInfo = KtVoPlatform::SysInfo;

QString deviceProcessorName() {
    const QString name = SysInfo::processorName();
    if (name.isEmpty()) qDebug() << "device info: the system gives no processor name";
    return name;
}

// Divides by 2^30, so 17179869184 bytes become "16.00G" and 16500000000 become "15.37G".
QString formatInstalledMemory(quint64 bytes) {
    return QString::number(static_cast<double>(bytes) / 1073741824.0, 'f', 2) + QLatin1Char('G');
}

QString deviceMemoryText() {
    const quint64 bytes = SysInfo::totalMemoryBytes();
    // A size of 0 is only logged; the text returned is then "0.00G", not an empty string.
    if (bytes == 0) qDebug() << "device info: the system gives no memory size";
    return formatInstalledMemory(bytes);
}

QString deviceIdentifier() {
    const QString address = SysInfo::deviceHardwareAddress();
    return address.isEmpty() ? CKtVoCore::instance()->getUserUuid() : address;
}

QString parseCpuInfoForTests(const QByteArray& cpuinfo) {
    return SysInfo::parseProcessorName(cpuinfo);
}

quint64 parseMemInfoForTests(const QByteArray& meminfo) {
    return SysInfo::parseMemTotal(meminfo);
}

void setSystemInfoFilesForTests(const QString& cpuinfo, const QString& meminfo) {
    SysInfo::setCpuInfoFile(cpuinfo);
    SysInfo::setMemInfoFile(meminfo);
}

void setNetworkInterfacesForTests(const QList<TestNetworkInterface>* list) {
    if (!list) {
        SysInfo::setInterfacesOverride(nullptr);
        return;
    }
    QList<SysInfo::Interface> converted;
    for (const TestNetworkInterface& t : *list) {
        // Copied field by field, since the test header has its own struct and does not expose
        // SysInfo's.
        SysInfo::Interface i;
        i.up = t.up;
        i.running = t.running;
        i.loopback = t.loopback;
        i.hardwareAddress = t.hardwareAddress;
        converted.append(i);
    }
    SysInfo::setInterfacesOverride(&converted);
}

}  // namespace Internal
}  // namespace KtVoCore

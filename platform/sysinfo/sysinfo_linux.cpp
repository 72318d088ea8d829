// Linux bodies: /proc/cpuinfo for the processor, sysinfo(2) or /proc/meminfo
// for the memory, Qt's interface listing for the hardware address.
#include "sysinfo.h"

#include <QFile>
#include <QNetworkInterface>

#include <sys/sysinfo.h>

#include <limits>

namespace KtVoPlatform {
namespace SysInfo {

namespace {

const char kProcCpuInfo[] = "/proc/cpuinfo";
const char kProcMemInfo[] = "/proc/meminfo";

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// Splits "key<tabs> : value" into its trimmed halves.
bool splitField(const QByteArray& line, QByteArray* key, QByteArray* value) {
    const int colon = line.indexOf(':');
    if (colon < 0) return false;
    *key = line.left(colon).trimmed();
    *value = line.mid(colon + 1).trimmed();
    return true;
}

}  // namespace

QString parseProcessorName(const QByteArray& cpuinfo) {
    // x86 names the model per processor; some other architectures use one of
    // the later keys instead.
    static const char* const keys[] = {"model name", "Processor", "cpu model", "Hardware"};
    const QList<QByteArray> lines = cpuinfo.split('\n');
    for (const char* wanted : keys) {
        for (const QByteArray& line : lines) {
            QByteArray key, value;
            if (!splitField(line, &key, &value) || key != wanted) continue;
            if (!value.isEmpty()) return QString::fromUtf8(value);
        }
    }
    return QString();
}

quint64 parseMemTotal(const QByteArray& meminfo) {
    for (const QByteArray& line : meminfo.split('\n')) {
        QByteArray key, value;
        if (!splitField(line, &key, &value) || key != "MemTotal") continue;
        const QList<QByteArray> parts = value.simplified().split(' ');
        bool ok = false;
        const quint64 amount = parts.value(0).toULongLong(&ok);
        if (!ok || parts.size() > 2) return 0;
        if (parts.size() == 1) return amount;
        if (parts.at(1).toLower() != "kb") return 0;
        if (amount > std::numeric_limits<quint64>::max() / 1024) return 0;
        return amount * 1024;
    }
    return 0;
}

QString chooseHardwareAddress(const QList<Interface>& list) {
    for (const Interface& iface : list) {
        if (iface.up && iface.running && !iface.loopback) return iface.hardwareAddress;
    }
    return QString();
}

QString processorName() {
    const QString fixture = cpuInfoFile();
    return parseProcessorName(
        readFile(fixture.isEmpty() ? QString::fromLatin1(kProcCpuInfo) : fixture));
}

quint64 totalMemoryBytes() {
    const QString fixture = memInfoFile();
    if (!fixture.isEmpty()) return parseMemTotal(readFile(fixture));
    struct sysinfo info {};
    if (::sysinfo(&info) == 0 && info.totalram > 0) {
        const quint64 unit = info.mem_unit ? info.mem_unit : 1;
        const quint64 total = static_cast<quint64>(info.totalram);
        if (total <= std::numeric_limits<quint64>::max() / unit) return total * unit;
    }
    return parseMemTotal(readFile(QString::fromLatin1(kProcMemInfo)));
}

QList<Interface> interfaces() {
    QList<Interface> list;
    if (interfacesOverride(&list)) return list;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : all) {
        const auto flags = iface.flags();
        Interface entry;
        entry.up = flags.testFlag(QNetworkInterface::IsUp);
        entry.running = flags.testFlag(QNetworkInterface::IsRunning);
        entry.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        entry.hardwareAddress = iface.hardwareAddress();
        list.append(entry);
    }
    return list;
}

QString deviceHardwareAddress() {
    return chooseHardwareAddress(interfaces());
}

}  // namespace SysInfo
}  // namespace KtVoPlatform

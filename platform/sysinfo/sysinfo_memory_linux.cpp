// Linux bodies of the free memory (/proc/meminfo) and the processor times
// (the "cpu" line of /proc/stat).
#include "sysinfo.h"
#include "sysinfo_probes.h"

#include <QFile>

#include <unistd.h>

#include <limits>

namespace KtVoPlatform {
namespace SysInfo {

namespace {

const char kMemInfoFile[] = "/proc/meminfo";
const char kProcStat[] = "/proc/stat";

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    // /proc files report size 0, so read until the end.
    return file.readAll();
}

// 100-ns units per tick; false when the product does not fit.
bool ticksTo100ns(quint64 ticks, long ticksPerSecond, quint64* out) {
    const quint64 unitsPerTick = 10000000ull / static_cast<quint64>(ticksPerSecond);
    if (unitsPerTick && ticks > std::numeric_limits<quint64>::max() / unitsPerTick) return false;
    *out = ticks * unitsPerTick;
    return true;
}

}  // namespace

quint64 parseMemInfoBytes(const QByteArray& meminfo, const char* key) {
    for (const QByteArray& line : meminfo.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != key) continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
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

quint64 availableMemoryBytes() {
    const QString fixture = memInfoFile();
    const QByteArray text =
        readSmallFile(fixture.isEmpty() ? QString::fromLatin1(kMemInfoFile) : fixture);
    if (text.contains("MemAvailable:")) return parseMemInfoBytes(text, "MemAvailable");
    return parseMemInfoBytes(text, "MemFree");
}

bool parseProcStat(const QByteArray& stat, long ticksPerSecond, SystemTimes* times) {
    if (!times || ticksPerSecond <= 0 || ticksPerSecond > 10000000) return false;
    for (const QByteArray& line : stat.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) != "cpu") continue;
        // user nice system idle iowait irq softirq steal [guest guest_nice]; guest
        // time is already inside user and nice.
        quint64 v[8] = {};
        if (fields.size() < 5) return false;
        for (int i = 0; i < 8; ++i) {
            if (i + 1 >= fields.size()) break;  // older kernels stop after idle or iowait
            bool ok = false;
            v[i] = fields.at(i + 1).toULongLong(&ok);
            if (!ok) return false;
        }
        const quint64 idleTicks = v[3] + v[4];
        const quint64 kernelTicks = v[2] + v[5] + v[6] + v[7] + idleTicks;
        const quint64 userTicks = v[0] + v[1];
        SystemTimes out;
        if (!ticksTo100ns(idleTicks, ticksPerSecond, &out.idle) ||
            !ticksTo100ns(kernelTicks, ticksPerSecond, &out.kernel) ||
            !ticksTo100ns(userTicks, ticksPerSecond, &out.user))
            return false;
        *times = out;
        return true;
    }
    return false;
}

bool systemTimes(SystemTimes* times) {
    const QString fixture = procStatFile();
    return parseProcStat(readSmallFile(fixture.isEmpty() ? QString::fromLatin1(kProcStat) : fixture),
                         ::sysconf(_SC_CLK_TCK), times);
}

}  // namespace SysInfo
}  // namespace KtVoPlatform

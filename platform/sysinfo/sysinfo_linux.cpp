// Linux bodies: /proc/cpuinfo for the processor, sysinfo(2) or /proc/meminfo
// for the memory, Qt's interface listing for the hardware address, the DRM
// cards in sysfs for the graphics adapters, CPUID and the TSC where the
// processor has them.
#include "sysinfo.h"
#include "sysinfo_probes.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>

#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KTVO_SYSINFO_X86 1
#endif

namespace KtVoPlatform {
namespace SysInfo {

namespace {

const char kMachineIdFile[] = "/etc/machine-id";
const char kProductNameFile[] = "/sys/class/dmi/id/product_name";
const char kProcCpuInfo[] = "/proc/cpuinfo";
const char kProcMemInfo[] = "/proc/meminfo";
const char kSysDrm[] = "/sys/class/drm";
const char* const kPciIdsFiles[] = {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"};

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

// "0x10de" and similar sysfs numbers; -1 when unreadable.
long readSysfsNumber(const QString& path) {
    bool ok = false;
    const long value = readFile(path).trimmed().toLong(&ok, 0);
    return ok ? value : -1;
}

// Where no id database is installed the vendor still shows, so the probe can
// at least tell the makers apart.
QByteArray fallbackAdapterName(quint16 vendor, quint16 device) {
    QByteArray maker;
    switch (vendor) {
    case 0x10de: maker = "NVIDIA"; break;
    case 0x1002: maker = "AMD"; break;
    case 0x8086: maker = "Intel"; break;
    default: maker = "vendor 0x" + QByteArray::number(vendor, 16).rightJustified(4, '0');
    }
    return maker + " device 0x" + QByteArray::number(device, 16).rightJustified(4, '0');
}

bool parseHexId(const QByteArray& text, quint16* id) {
    if (text.size() != 4) return false;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (ok) *id = static_cast<quint16>(value);
    return ok;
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
    return parseMemInfoBytes(meminfo, "MemTotal");
}

QString chooseHardwareAddress(const QList<Interface>& list) {
    for (const Interface& iface : list) {
        if (iface.up && iface.running && !iface.loopback) return iface.hardwareAddress;
    }
    return QString();
}

QByteArray machineUuidOutputFor(const QByteArray& machineId) {
    const QByteArray id = machineId.trimmed().toUpper();
    if (id.size() != 32) return QByteArray();
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return QByteArray();
    }
    const QByteArray uuid = id.mid(0, 8) + '-' + id.mid(8, 4) + '-' + id.mid(12, 4) + '-' + id.mid(16, 4) +
                            '-' + id.mid(20, 12);
    // The command pads its column to the widest value and ends lines with CR CR LF.
    const int width = uuid.size() + 2;
    return QByteArray("UUID").leftJustified(width, ' ') + "\r\r\n" + uuid.leftJustified(width, ' ') +
           "\r\r\n\r\r\n";
}

QByteArray machineUuidCommandOutput() {
    const QString fixture = machineIdFile();
    return machineUuidOutputFor(readFile(fixture.isEmpty() ? QString::fromLatin1(kMachineIdFile) : fixture));
}

QString productName() {
    const QString fixture = productNameFile();
    return QString::fromUtf8(
               readFile(fixture.isEmpty() ? QString::fromLatin1(kProductNameFile) : fixture))
        .trimmed();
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

QByteArray pciDeviceName(const QByteArray& pciIds, quint16 vendor, quint16 device) {
    // Vendor lines start at column 0, their devices follow indented by one tab;
    // deeper lines are subsystems and the class list starts with "C ".
    QByteArray vendorName;
    bool inVendor = false;
    for (const QByteArray& raw : pciIds.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.left(raw.size() - 1) : raw;
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.at(0) != '\t') {
            if (inVendor) break;
            quint16 id = 0;
            if (line.startsWith("C ") || !parseHexId(line.left(4), &id)) continue;
            if (id == vendor) {
                inVendor = true;
                vendorName = line.mid(4).trimmed();
            }
            continue;
        }
        if (!inVendor || line.startsWith("\t\t")) continue;
        quint16 id = 0;
        if (parseHexId(line.mid(1, 4), &id) && id == device)
            return vendorName + ' ' + line.mid(5).trimmed();
    }
    return QByteArray();
}

QList<GraphicsAdapter> drmAdapters(const QString& drmDirPath, const QByteArray& pciIds) {
    // "card0", "card1" ... are the devices; "card0-HDMI-A-1" and the like are
    // their connectors.
    QList<QPair<int, QString>> cards;
    const QStringList names = QDir(drmDirPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot |
                                                          QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("card"))) continue;
        bool ok = false;
        const int index = name.midRef(4).toInt(&ok);
        if (ok && index >= 0) cards.append({index, name});
    }
    std::sort(cards.begin(), cards.end());
    QList<GraphicsAdapter> list;
    for (const auto& card : cards) {
        const QString device = drmDirPath + QLatin1Char('/') + card.second + "/device/";
        const long vendor = readSysfsNumber(device + "vendor");
        const long model = readSysfsNumber(device + "device");
        if (vendor < 0 || vendor > 0xffff || model < 0 || model > 0xffff) continue;
        GraphicsAdapter adapter;
        adapter.description = pciDeviceName(pciIds, vendor, model);
        if (adapter.description.isEmpty()) adapter.description = fallbackAdapterName(vendor, model);
        const long vram = readSysfsNumber(device + "mem_info_vram_total");
        if (vram > 0) adapter.dedicatedVideoMemory = static_cast<quint64>(vram);
        list.append(adapter);
    }
    return list;
}

QList<GraphicsAdapter> graphicsAdapters() {
    QList<GraphicsAdapter> list;
    if (graphicsAdaptersOverride(&list)) return list;
    QString ids = pciIdsFile();
    if (ids.isEmpty()) {
        for (const char* candidate : kPciIdsFiles) {
            if (QFile::exists(QString::fromLatin1(candidate))) {
                ids = QString::fromLatin1(candidate);
                break;
            }
        }
    }
    const QString dir = drmDir();
    return drmAdapters(dir.isEmpty() ? QString::fromLatin1(kSysDrm) : dir,
                       ids.isEmpty() ? QByteArray() : readFile(ids));
}

QByteArray cpuidBrand() {
#if defined(KTVO_SYSINFO_X86)
    unsigned int regs[4] = {};
    if (!__get_cpuid(0x80000000u, &regs[0], &regs[1], &regs[2], &regs[3]) ||
        regs[0] < 0x80000004u)
        return QByteArray();
    char brand[49] = {};
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
        __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
        std::memcpy(brand + leaf * 16, regs, sizeof regs);
    }
    return QByteArray(brand, static_cast<int>(std::strlen(brand)));
#else
    return QByteArray();
#endif
}

QByteArray processorBrand() {
    QByteArray brand;
    if (processorBrandOverride(&brand)) return brand;
    brand = cpuidBrand();
    return brand.isEmpty() ? processorName().toUtf8() : brand;
}

quint64 timeStampCounter() {
#if defined(KTVO_SYSINFO_X86)
    return __rdtsc();
#else
    return static_cast<quint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
#endif
}

int logicalProcessorCount() {
    if (const int count = logicalProcessorCountOverride()) return count;
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

namespace {
OsVersion windowsTen() {
    OsVersion v;
    v.ok = true;
    v.major = 10;
    v.minor = 0;
    return v;
}
}  // namespace

OsVersion osVersion() {
    OsVersion v;
    return osVersionOverride(&v) ? v : windowsTen();
}

OsVersion osVersionFromProcessBlock() {
    OsVersion v;
    return processBlockVersionOverride(&v) ? v : windowsTen();
}

}  // namespace SysInfo
}  // namespace KtVoPlatform

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the device information report needs of the machine (the processor's
// name, the installed memory and the hardware address that identifies it) and
// what the segmentation engine's hardware probe asks of it (graphics adapters,
// processor brand, time-stamp counter, processor count, system version).
namespace KtVoPlatform {
namespace SysInfo {

// The name of the first processor as the system gives it; empty when the
// system does not say.
QString processorName();

// Total physical memory in bytes; 0 when the system does not say.
quint64 totalMemoryBytes();

// One network interface as the adapter choice sees it.
struct Interface {
    bool up = false;
    bool running = false;
    bool loopback = false;
    QString hardwareAddress;  // hexadecimal pairs separated by colons
};

// The interfaces in the order the system lists them.
QList<Interface> interfaces();

// The hardware address of the first interface that is up and running and is
// not the loopback; empty when none qualifies or that one has no address.
QString deviceHardwareAddress();

// Pieces of the bodies, exposed for tests.
QString parseProcessorName(const QByteArray& cpuinfo);
// "MemTotal:" of a meminfo text in bytes; 0 when absent or unreadable.
quint64 parseMemTotal(const QByteArray& meminfo);
QString chooseHardwareAddress(const QList<Interface>& interfaces);

// One graphics adapter, in the order the system lists them. Only the
// description takes part in decisions; memory sizes are 0 when unknown.
struct GraphicsAdapter {
    QByteArray description;
    quint64 dedicatedVideoMemory = 0;  // bytes
    quint64 dedicatedSystemMemory = 0;
    quint64 sharedSystemMemory = 0;
};

// The DRM cards under /sys/class/drm, named from the PCI id database when it
// is installed, else by vendor and device number.
QList<GraphicsAdapter> graphicsAdapters();
// Body of graphicsAdapters() over any sysfs drm folder and id database text.
QList<GraphicsAdapter> drmAdapters(const QString& drmDir, const QByteArray& pciIds);
// "<vendor name> <device name>" from a pci.ids text; empty when not listed.
QByteArray pciDeviceName(const QByteArray& pciIds, quint16 vendor, quint16 device);

// The processor brand string from CPUID leaves 0x80000002..4 up to its first
// zero byte; where CPUID is missing or empty, the kernel's model name.
QByteArray processorBrand();
QByteArray cpuidBrand();  // empty where CPUID is not available

// A free-running counter: the time-stamp counter where the processor has one,
// else the steady clock in nanoseconds.
quint64 timeStampCounter();

// Logical processors the system reports (at least 1).
int logicalProcessorCount();

// System version as a Windows caller would see it. Both paths report 10.0:
// the Linux kernel's own numbers mean nothing to rules written for Windows.
struct OsVersion {
    bool ok = false;
    int major = 0;
    int minor = 0;
};
OsVersion osVersion();                  // the system's version call
OsVersion osVersionFromProcessBlock();  // the fallback read from the process

// What "wmic csproduct get UUID" prints on the machine: a "UUID" header line,
// the machine's id written 8-4-4-4-12, then blanks and line ends. The id is
// the one of /etc/machine-id; without a readable, well-formed id the text is
// empty, as when the command fails.
QByteArray machineUuidCommandOutput();
// Body of machineUuidCommandOutput() over the content of a machine-id file.
QByteArray machineUuidOutputFor(const QByteArray& machineId);

// The machine's product name as the firmware gives it
// (/sys/class/dmi/id/product_name), trimmed; empty when unreadable.
QString productName();

// Test seams (sysinfo_fake.cpp); nothing sets them in the client.
void setProductNameFile(const QString& path);  // empty: /sys/class/dmi/id/product_name
QString productNameFile();
void setMachineIdFile(const QString& path);  // empty: /etc/machine-id
QString machineIdFile();
void setCpuInfoFile(const QString& path);  // empty: /proc/cpuinfo
QString cpuInfoFile();
void setMemInfoFile(const QString& path);  // empty: sysinfo(2), else /proc/meminfo
QString memInfoFile();
// Null: the system's interfaces; otherwise a copy of the list is used.
void setInterfacesOverride(const QList<Interface>* list);
bool interfacesOverride(QList<Interface>* list);
// The probe's inputs; null (or 0 for the count) returns to the system's.
void setGraphicsAdaptersOverride(const QList<GraphicsAdapter>* list);
bool graphicsAdaptersOverride(QList<GraphicsAdapter>* list);
void setDrmDir(const QString& path);      // empty: /sys/class/drm
QString drmDir();
void setPciIdsFile(const QString& path);  // empty: the system's pci.ids
QString pciIdsFile();
void setProcessorBrandOverride(const QByteArray* brand);
bool processorBrandOverride(QByteArray* brand);
void setLogicalProcessorCountOverride(int count);
int logicalProcessorCountOverride();
void setOsVersionOverride(const OsVersion* version);
bool osVersionOverride(OsVersion* version);
void setProcessBlockVersionOverride(const OsVersion* version);
bool processBlockVersionOverride(OsVersion* version);

}  // namespace SysInfo
}  // namespace KtVoPlatform

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the shell's system probes ask of the machine: the free memory, the
// processor's busy and idle times, the mounted volumes and the version
// numbers of the running system.
namespace KtVoPlatform {
namespace SysInfo {

// Memory the system can hand out without swapping, in bytes: "MemAvailable:"
// of /proc/meminfo, "MemFree:" on kernels without it; 0 when unreadable.
quint64 availableMemoryBytes();
// The value of a "<key>: <n> kB" line of a meminfo text in bytes; 0 when absent
// or unreadable.
quint64 parseMemInfoBytes(const QByteArray& meminfo, const char* key);

// Processor times summed over all processors since boot, in 100-ns units, in
// the shape a Windows caller reads them: kernel time includes idle time.
struct SystemTimes {
    quint64 idle = 0;    // idle + iowait
    quint64 kernel = 0;  // system + irq + softirq + steal + idle
    quint64 user = 0;    // user + nice
};
// False (and `times` untouched) when the "cpu" line cannot be read.
bool systemTimes(SystemTimes* times);
// Body of systemTimes() over a /proc/stat text and the kernel's tick rate.
bool parseProcStat(const QByteArray& stat, long ticksPerSecond, SystemTimes* times);

// One mounted file system as the record directory's choice sees it. The root
// path always ends in "/".
struct Volume {
    QString rootPath;
    QString device;
    bool readOnly = false;
    qint64 bytesAvailable = 0;
    bool fixedDrive = false;   // on a block device that is not removable
    bool systemDrive = false;  // the system's own drive: "/" plays "c:"
};
// The mounted volumes in the order the system lists them.
QList<Volume> mountedVolumes();
// Whether `device` names a block device that is not removable.
bool isFixedDevice(const QString& device);
// Whether `rootPath` is the system drive: "/" here, "c:..." where a Windows
// path is given.
bool isSystemDriveRoot(const QString& rootPath);

// A version in four numbers, 0.0.0.0 when unknown.
struct VersionNumbers {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};
// The kernel's own numbers (uname): release "6.1.0-18-amd64" gives 6.1.0.0.
VersionNumbers kernelVersion();
VersionNumbers parseKernelRelease(const QByteArray& release);
// The version resource of the system's kernel file: Linux has none, 0.0.0.0.
VersionNumbers kernelFileVersion();

// Test seams (sysinfo_probes_fake.cpp); nothing sets them in the client.
// The meminfo fixture is the one of sysinfo.h (setMemInfoFile).
void setProcStatFile(const QString& path);  // empty: /proc/stat
QString procStatFile();
void setVolumesOverride(const QList<Volume>* volumes);  // null: the system's
bool volumesOverride(QList<Volume>* volumes);
void setKernelVersionOverride(const VersionNumbers* version);
bool kernelVersionOverride(VersionNumbers* version);
void setKernelFileVersionOverride(const VersionNumbers* version);
bool kernelFileVersionOverride(VersionNumbers* version);

}  // namespace SysInfo
}  // namespace KtVoPlatform

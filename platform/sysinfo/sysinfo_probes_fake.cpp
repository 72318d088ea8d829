// Overrides of the shell probes' inputs: a /proc/stat fixture, a fixed volume
// list and made-up version numbers; nothing sets them in the client.
#include "sysinfo_probes.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace KtVoPlatform {
namespace SysInfo {

namespace {

QMutex g_probeMutex;
QString g_procStatFile;
std::optional<QList<Volume>> g_volumes;
std::optional<VersionNumbers> g_kernelVersion;
std::optional<VersionNumbers> g_kernelFileVersion;

template <typename T>
void assign(std::optional<T>& slot, const T* value) {
    QMutexLocker lock(&g_probeMutex);
    if (value)
        slot = *value;
    else
        slot.reset();
}

template <typename T>
bool read(const std::optional<T>& slot, T* out) {
    QMutexLocker lock(&g_probeMutex);
    if (slot && out) *out = *slot;
    return slot.has_value();
}

}  // namespace

void setProcStatFile(const QString& path) {
    QMutexLocker lock(&g_probeMutex);
    g_procStatFile = path;
}

QString procStatFile() {
    QMutexLocker lock(&g_probeMutex);
    return g_procStatFile;
}

void setVolumesOverride(const QList<Volume>* volumes) { assign(g_volumes, volumes); }
bool volumesOverride(QList<Volume>* volumes) { return read(g_volumes, volumes); }
void setKernelVersionOverride(const VersionNumbers* v) { assign(g_kernelVersion, v); }
bool kernelVersionOverride(VersionNumbers* v) { return read(g_kernelVersion, v); }
void setKernelFileVersionOverride(const VersionNumbers* v) { assign(g_kernelFileVersion, v); }
bool kernelFileVersionOverride(VersionNumbers* v) { return read(g_kernelFileVersion, v); }

}  // namespace SysInfo
}  // namespace KtVoPlatform

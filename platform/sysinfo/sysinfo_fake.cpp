// Overrides that let tests read fixture files, a fixed interface list and a
// made-up machine for the segmentation probe; nothing sets them in the client.
#include "sysinfo.h"

#include <QMutex>
#include <QMutexLocker>

namespace KtVoPlatform {
namespace SysInfo {

namespace {

QMutex g_mutex;

// One optional value under the shared lock.
template <typename T>
struct Override {
    bool set = false;
    T value{};

    void assign(const T* v) {
        QMutexLocker lock(&g_mutex);
        set = v != nullptr;
        value = v ? *v : T{};
    }
    bool read(T* out) const {
        QMutexLocker lock(&g_mutex);
        if (set && out) *out = value;
        return set;
    }
};

Override<QString> g_machineIdFile;
Override<QString> g_productNameFile;
Override<QString> g_cpuInfoFile;
Override<QString> g_memInfoFile;
Override<QList<Interface>> g_interfaces;
Override<QList<GraphicsAdapter>> g_adapters;
Override<QString> g_drmDir;
Override<QString> g_pciIdsFile;
Override<QByteArray> g_brand;
Override<int> g_cpuCount;
Override<OsVersion> g_osVersion;
Override<OsVersion> g_blockVersion;

// Paths: the empty text means "the system's own".
void setPath(Override<QString>& slot, const QString& path) {
    slot.assign(path.isEmpty() ? nullptr : &path);
}
QString path(const Override<QString>& slot) {
    QString p;
    slot.read(&p);
    return p;
}

}  // namespace

void setProductNameFile(const QString& p) { setPath(g_productNameFile, p); }
QString productNameFile() { return path(g_productNameFile); }
void setMachineIdFile(const QString& p) { setPath(g_machineIdFile, p); }
QString machineIdFile() { return path(g_machineIdFile); }
void setCpuInfoFile(const QString& p) { setPath(g_cpuInfoFile, p); }
QString cpuInfoFile() { return path(g_cpuInfoFile); }
void setMemInfoFile(const QString& p) { setPath(g_memInfoFile, p); }
QString memInfoFile() { return path(g_memInfoFile); }
void setDrmDir(const QString& p) { setPath(g_drmDir, p); }
QString drmDir() { return path(g_drmDir); }
void setPciIdsFile(const QString& p) { setPath(g_pciIdsFile, p); }
QString pciIdsFile() { return path(g_pciIdsFile); }

void setInterfacesOverride(const QList<Interface>* list) { g_interfaces.assign(list); }
bool interfacesOverride(QList<Interface>* list) { return g_interfaces.read(list); }

void setGraphicsAdaptersOverride(const QList<GraphicsAdapter>* list) { g_adapters.assign(list); }
bool graphicsAdaptersOverride(QList<GraphicsAdapter>* list) { return g_adapters.read(list); }

void setProcessorBrandOverride(const QByteArray* brand) { g_brand.assign(brand); }
bool processorBrandOverride(QByteArray* brand) { return g_brand.read(brand); }

void setLogicalProcessorCountOverride(int count) {
    g_cpuCount.assign(count > 0 ? &count : nullptr);
}
int logicalProcessorCountOverride() {
    int count = 0;
    g_cpuCount.read(&count);
    return count;
}

void setOsVersionOverride(const OsVersion* v) { g_osVersion.assign(v); }
bool osVersionOverride(OsVersion* v) { return g_osVersion.read(v); }
void setProcessBlockVersionOverride(const OsVersion* v) { g_blockVersion.assign(v); }
bool processBlockVersionOverride(OsVersion* v) { return g_blockVersion.read(v); }

}  // namespace SysInfo
}  // namespace KtVoPlatform

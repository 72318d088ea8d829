// Overrides that let tests read fixture cpuinfo/meminfo files and a fixed
// interface list; nothing sets them in the client.
#include "sysinfo.h"

#include <QMutex>
#include <QMutexLocker>

namespace KtVoPlatform {
namespace SysInfo {

namespace {
QMutex g_mutex;
QString g_cpuInfoFile;
QString g_memInfoFile;
bool g_haveInterfaces = false;
QList<Interface> g_interfaces;
}  // namespace

void setCpuInfoFile(const QString& path) {
    QMutexLocker lock(&g_mutex);
    g_cpuInfoFile = path;
}

QString cpuInfoFile() {
    QMutexLocker lock(&g_mutex);
    return g_cpuInfoFile;
}

void setMemInfoFile(const QString& path) {
    QMutexLocker lock(&g_mutex);
    g_memInfoFile = path;
}

QString memInfoFile() {
    QMutexLocker lock(&g_mutex);
    return g_memInfoFile;
}

void setInterfacesOverride(const QList<Interface>* list) {
    QMutexLocker lock(&g_mutex);
    g_haveInterfaces = list != nullptr;
    g_interfaces = list ? *list : QList<Interface>();
}

bool interfacesOverride(QList<Interface>* list) {
    QMutexLocker lock(&g_mutex);
    if (g_haveInterfaces && list) *list = g_interfaces;
    return g_haveInterfaces;
}

}  // namespace SysInfo
}  // namespace KtVoPlatform

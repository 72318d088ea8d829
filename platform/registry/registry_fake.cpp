// Redirects the registry into a test's own folder; nothing sets it in the client.
#include "registry.h"

#include <QMutex>
#include <QMutexLocker>

namespace KtVoPlatform {
namespace Registry {

namespace {
QMutex g_mutex;
QString g_root;
}  // namespace

void setRootFolderOverride(const QString& folder) {
    QMutexLocker lock(&g_mutex);
    g_root = folder;
}

QString rootFolderOverride() {
    QMutexLocker lock(&g_mutex);
    return g_root;
}

}  // namespace Registry
}  // namespace KtVoPlatform

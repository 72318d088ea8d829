// A fixed OpenGL version for tests; nothing sets it in the client.
#include "glinfo.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace KtVoPlatform {
namespace GlInfo {

namespace {
QMutex g_mutex;
std::optional<QByteArray> g_version;
}  // namespace

void setVersionOverride(const QByteArray* version) {
    QMutexLocker lock(&g_mutex);
    if (version)
        g_version = *version;
    else
        g_version.reset();
}

bool versionOverride(QByteArray* version) {
    QMutexLocker lock(&g_mutex);
    if (g_version && version) *version = *g_version;
    return g_version.has_value();
}

}  // namespace GlInfo
}  // namespace KtVoPlatform

// Overrides that let tests run the probes against a fake ping program and a
// fixed interface state; nothing sets them in the client.
#include "net.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace KtVoPlatform {
namespace Net {

namespace {
QMutex g_mutex;
QString g_pingProgram;
std::atomic<int> g_aliveState{-1};
}  // namespace

void setPingProgram(const QString& path) {
    QMutexLocker lock(&g_mutex);
    g_pingProgram = path;
}

QString pingProgramOverride() {
    QMutexLocker lock(&g_mutex);
    return g_pingProgram;
}

void setNetworkAliveOverride(int state) {
    g_aliveState = state < 0 ? -1 : (state ? 1 : 0);
}

int networkAliveOverride() {
    return g_aliveState;
}

}  // namespace Net
}  // namespace KtVoPlatform

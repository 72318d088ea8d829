#include "windowstyle.h"

#include <atomic>

namespace KtVoPlatform {
namespace WindowStyle {

namespace {
std::atomic<int> g_removals{0};
}  // namespace

void removeClassDropShadow(quintptr winId) {
    Q_UNUSED(winId);
    ++g_removals;
}

int classDropShadowRemovals() { return g_removals; }

}  // namespace WindowStyle
}  // namespace KtVoPlatform

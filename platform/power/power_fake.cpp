// Keeps the system's notices away from a test; nothing sets it in the client.
#include "power.h"

#include <atomic>

namespace KtVoPlatform {
namespace Power {

namespace {
std::atomic<bool> g_enabled{true};
}  // namespace

void setSystemNoticesEnabled(bool enabled) {
    g_enabled = enabled;
}

bool systemNoticesEnabled() {
    return g_enabled;
}

}  // namespace Power
}  // namespace KtVoPlatform

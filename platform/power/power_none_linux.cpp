// Without Qt's D-Bus module the system's notices have no source; the hook
// still delivers.
#include "power_source.h"

namespace KtVoPlatform {
namespace Power {
namespace Internal {

bool connectSystemNotices() {
    return false;
}

}  // namespace Internal
}  // namespace Power
}  // namespace KtVoPlatform

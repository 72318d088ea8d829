#include "clientresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void registerClientBundle() { Q_INIT_RESOURCE(ktvo_client); }

namespace KtVoClientResources {

void init() {
    static const bool once = (registerClientBundle(), true);
    Q_UNUSED(once);
}

}  // namespace KtVoClientResources

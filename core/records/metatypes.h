#pragma once

#include "ktvocore_global.h"

namespace KtVoCore {

// Registers the records and enumerations that travel in queued signals under
// their exact type names. Safe to call more than once.
KTVOCORE_EXPORT void registerRecordMetaTypes();

}  // namespace KtVoCore

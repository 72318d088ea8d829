#pragma once

#include "ktvocore_global.h"

#include <QString>

namespace KtVoCore {

// Joins a relative path such as "./../logs" to a folder and cleans the result
// ("a/Resources" + "./../logs" -> "a/logs"). Every file of the program folder
// that is reached through the data path goes through here, so "." and ".."
// collapse the same way on every platform. An empty relative path gives the
// cleaned base; an empty base gives the cleaned relative path.
KTVOCORE_EXPORT QString joinPath(const QString& base, const QString& relative);

}  // namespace KtVoCore

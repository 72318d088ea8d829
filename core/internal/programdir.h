#pragma once

#include "ktvocore_global.h"

#include <QString>

// Not a public header: the program folder the core resolves its files against.
// Tests point it at a temporary folder so nothing lands beside the build output.
namespace KtVoCore {
namespace Internal {

// The running program's folder with forward slashes, or the override when set.
KTVOCORE_EXPORT QString programDir();

// Empty text removes the override.
KTVOCORE_EXPORT void setProgramDirForTests(const QString& dir);

}  // namespace Internal
}  // namespace KtVoCore

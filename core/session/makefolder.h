#pragma once

#include "ktvocore_global.h"

#include <QString>

namespace KtVoCore {

enum class FolderAccess {
    Owner,   // 0700: the user's settings, logs, dumps, records and uploads
    Program  // 0755: the program's own folders (its versions, its skins)
};

// Makes `path` with every parent it lacks, each folder it makes with exactly
// the mode of `access` whatever the process's umask (under a umask of 000 Qt
// made them open to every account); folders already there keep their mode.
// True when `path` is a folder in the end.
KTVOCORE_EXPORT bool makeFolder(const QString& path, FolderAccess access = FolderAccess::Owner);

}  // namespace KtVoCore

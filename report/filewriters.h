#pragma once

#include <QString>

namespace KtVoReportPlatform {

// True when a process of this user holds the file open for writing. Windows
// refuses to rename such a file by itself; elsewhere it has to be asked.
bool isOpenForWriting(const QString& path);

}  // namespace KtVoReportPlatform

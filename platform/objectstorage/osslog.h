#pragma once

// The layer's own log: lines go to the callback set with SetLogCallback when their
// level is at or below the one set with SetLogLevel. Nothing is ever written to
// stdout or stderr.
#include "objectstorage.h"

#include <sstream>
#include <string>

namespace KtVoOss {
namespace Internal {

bool logEnabled(LogLevel level);
void logLine(LogLevel level, const std::string& line);

template <typename... Args>
void ossLog(LogLevel level, const Args&... args) {
    if (!logEnabled(level)) return;
    std::ostringstream s;
    (s << ... << args);
    logLine(level, s.str());
}

}  // namespace Internal
}  // namespace KtVoOss

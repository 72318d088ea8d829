#pragma once

#include "ktvocore_global.h"

// Starting and ending the client's companion programs. Everything they need
// they read from the session.
namespace VoClientCore {

// Starts the log report uploader "KtVoReport" of the program folder, detached.
KTVOCORE_EXPORT void startLogsReport();

// Starts the crash service "KtVoCrashServer" with the program folder, detached.
KTVOCORE_EXPORT void startCrashService();

// Sets the crash service's quit event; nothing happens when it does not run.
KTVOCORE_EXPORT void quitCrashService();

}  // namespace VoClientCore

#pragma once

#include <QString>

// The recorder program's processes. A program counts only when it runs as
// this user from exactly the client's program folder (a ".exe" on the name is
// dropped), so another install, a parallel test's copy or a same-named
// program elsewhere is never counted nor ended.

// The recorder program's base name; callers that say "KtVoRecord.exe" mean it.
extern const char kRecorderProgramName[];

// The full path a program of that name has in the program folder.
QString programPathInProgramDir(const QString& exeName);

// Whether such a process runs; false for an empty name.
bool isExeRunning(const QString& exeName);

// Ends every such process but the client's own; true for an empty name or
// when all were ended, false at the first that could not be ended.
bool killExeProcesses(const QString& exeName);

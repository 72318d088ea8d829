#pragma once

#include <QString>

// Whether a program runs, ending it, and starting programs by path or by a
// path kept in the registry. Each blocks the caller while it works.

// Whether a process runs whose executable is exactly `name`, ignoring case
// and a ".exe" on either side.
bool isProcessRunning(const QString& name);

// Ends this user's processes of exactly that name (".exe" optional), never the
// own process. 0 when none ran or all were ended; 1 when one could not be
// ended; 128 when only other users' (or the own) process had that name.
int killProcessByName(const QString& name);

// Starts a program detached; false for an empty path or a failed start.
bool startDetachedProgram(const QString& path);

// The text of a value under "HKEY_CURRENT_USER\Software\<key1>\<key2>", or
// `defaultValue` when it is missing.
QString registryText(const QString& key1, const QString& key2, const QString& valueName,
                     const QString& defaultValue);
// Starts, detached, the program named by that value; false when it is empty.
bool startProgramFromRegistry(const QString& key1, const QString& key2, const QString& valueName,
                              const QString& defaultValue);

#pragma once

#include <QString>

// Where the support tool finds the client's files. Kept free of widgets so
// that any test can check them against the client's own paths.
namespace KtVoSupportToolPaths {

// The program folder: the tool makes it the current directory at start.
QString programDir();

// `dataLocation` + "/KtVoClient": the client's per-user data folder.
QString clientDataDir(const QString& dataLocation);

// Per-user settings "<client data>/config/userinfo.ini".
QString userInfoFilePath(const QString& dataLocation);

// Recorder settings "<client data>/config/obsrecord_local.ini".
QString recordConfigFilePath(const QString& dataLocation);

// Program settings "config/setting_core.ini" in `programDir`.
QString localSettingsFilePath(const QString& programDir);

// The tool's own settings (access codes), beside the tool.
QString toolSettingsFilePath(const QString& programDir);

}  // namespace KtVoSupportToolPaths

/*
 * Builds paths by appending fixed relative parts to a folder. The per-user files go through
 * clientDataDir(), so they move together; nothing here creates a file or checks that one exists.
 */
#include "supporttoolpaths.h"

#include <QDir>

namespace KtVoSupportToolPaths {

QString programDir() {
    return QDir::currentPath();
}

QString clientDataDir(const QString& dataLocation) {
    return dataLocation + QStringLiteral("/KtVoClient");
}

QString userInfoFilePath(const QString& dataLocation) {
    return clientDataDir(dataLocation) + QStringLiteral("/config/userinfo.ini");
}

QString recordConfigFilePath(const QString& dataLocation) {
    return clientDataDir(dataLocation) + QStringLiteral("/config/obsrecord_local.ini");
}

QString localSettingsFilePath(const QString& programDir) {
    // cleanPath drops doubled slashes: "/opt/x/" gives "/opt/x/config/setting_core.ini".
    return QDir::cleanPath(programDir + QStringLiteral("/config/setting_core.ini"));
}

QString toolSettingsFilePath(const QString& programDir) {
    return QDir::cleanPath(programDir + QStringLiteral("/KtVoSupportTool.ini"));
}

}  // namespace KtVoSupportToolPaths

// The folder of local lesson recordings, chosen once and remembered in the
// per-user settings.
#include "voclientglobal.h"
#include "voclientglobal_p.h"

#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "sysinfo_probes.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace VoClientGlobal {

namespace {

const char kRecordDirKey[] = "config/record_dir";
const char kRecordFolderName[] = "vo_record_files";

// The folder for recordings on the system drive.
QString systemDriveFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KtVoClient/") + QLatin1String(kRecordFolderName);
}

// Whether a folder may hold recordings: it exists already, or it can be made
// (and is removed again, so only the test remains).
bool folderUsable(const QString& path) {
    QDir dir;
    if (dir.exists(path)) return true;
    if (!KtVoCore::makeFolder(path)) return false;
    dir.rmdir(path);
    return true;
}

QString chooseRecordDir() {
    using KtVoPlatform::SysInfo::Volume;
    const QList<Volume> volumes = KtVoPlatform::SysInfo::mountedVolumes();
    if (volumes.size() == 1) return systemDriveFolder();
    const Volume* best = nullptr;
    qint64 bestFree = 0;
    for (const Volume& volume : volumes) {
        if (volume.readOnly || volume.bytesAvailable <= 0 || !volume.fixedDrive) continue;
        if (volume.bytesAvailable <= bestFree) continue;  // on a tie the earlier one stays
        if (!folderUsable(volume.rootPath + QLatin1String(kRecordFolderName))) continue;
        best = &volume;
        bestFree = volume.bytesAvailable;
    }
    if (!best) return systemDriveFolder();
    if (best->systemDrive || KtVoPlatform::SysInfo::isSystemDriveRoot(best->rootPath))
        return systemDriveFolder();
    return best->rootPath + QLatin1String(kRecordFolderName);
}

}  // namespace

QString getRecordDir() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    const QString configured = settings.value(QLatin1String(kRecordDirKey)).toString();
    if (!configured.isEmpty() && QDir(configured).exists()) return configured;

    QString folder = chooseRecordDir();
    if (!KtVoCore::makeFolder(folder)) {
        folder = Internal::programFolder() + QLatin1Char('/') + QLatin1String(kRecordFolderName);
        KtVoCore::makeFolder(folder);
    }
    settings.setValue(QLatin1String(kRecordDirKey), folder);
    return folder;
}

}  // namespace VoClientGlobal

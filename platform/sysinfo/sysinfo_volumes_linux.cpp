// Linux bodies of the mounted volumes: Qt's list of mounts, a block-device
// test for "fixed drive" and "/" as the system drive.
#include "sysinfo_probes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>

namespace KtVoPlatform {
namespace SysInfo {

namespace {

bool sysfsFlagSet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.readAll().trimmed() == "1";
}

}  // namespace

bool isFixedDevice(const QString& device) {
    if (!device.startsWith(QLatin1Char('/'))) return false;  // tmpfs, overlay, proc ...
    // /dev/disk/by-uuid/... and /dev/mapper/... are links to the node itself.
    const QString node = QFileInfo(device).canonicalFilePath();
    if (node.isEmpty()) return false;
    struct stat st {};
    if (::stat(QFile::encodeName(node).constData(), &st) != 0 || !S_ISBLK(st.st_mode)) return false;
    // A partition's folder lies inside its disk's, which carries the flag.
    const QString sys =
        QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(node).fileName())
            .canonicalFilePath();
    if (sys.isEmpty()) return true;
    return !sysfsFlagSet(sys + QStringLiteral("/removable")) &&
           !sysfsFlagSet(sys + QStringLiteral("/../removable"));
}

bool isSystemDriveRoot(const QString& rootPath) {
    return rootPath == QLatin1String("/") ||
           rootPath.startsWith(QLatin1String("c:"), Qt::CaseInsensitive);
}

QList<Volume> mountedVolumes() {
    QList<Volume> list;
    if (volumesOverride(&list)) return list;
    const QList<QStorageInfo> mounts = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& mount : mounts) {
        if (!mount.isValid()) continue;
        Volume v;
        v.rootPath = mount.rootPath();
        if (!v.rootPath.endsWith(QLatin1Char('/'))) v.rootPath += QLatin1Char('/');
        v.device = QString::fromLocal8Bit(mount.device());
        v.readOnly = mount.isReadOnly();
        v.bytesAvailable = mount.isReady() ? mount.bytesAvailable() : 0;
        v.fixedDrive = isFixedDevice(v.device);
        v.systemDrive = isSystemDriveRoot(v.rootPath);
        list.append(v);
    }
    return list;
}

}  // namespace SysInfo
}  // namespace KtVoPlatform

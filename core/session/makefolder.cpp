#include "session/makefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <cerrno>

namespace KtVoCore {

bool makeFolder(const QString& path, FolderAccess access) {
    if (path.isEmpty()) return false;
    const mode_t mode = access == FolderAccess::Program ? 0755 : 0700;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders to make, outermost first.
    QStringList missing;
    for (QString at = absolute;;) {
        // One look per path: asked twice, a folder another thread made in
        // between would pass for a file in the way.
        struct stat state {};
        if (::stat(QFile::encodeName(at).constData(), &state) == 0) {
            if (S_ISDIR(state.st_mode)) break;
            return false;  // a file stands in the way
        }
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at) break;
        at = parent;
    }
    for (const QString& folder : qAsConst(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), mode) != 0) {
            // Made meanwhile by someone else: it keeps its mode.
            if (errno == EEXIST && QFileInfo(folder).isDir()) continue;
            return false;
        }
        // mkdir takes the umask off the mode; it is set whole here.
        ::chmod(native.constData(), mode);
    }
    return QFileInfo(absolute).isDir();
}

}  // namespace KtVoCore

#include "obsprocessfunctions.h"

#include "internal/programdir.h"
#include "process.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Process = KtVoPlatform::Process;

const char kRecorderProgramName[] = "KtVoRecord";

namespace {

QString baseName(const QString& exeName) {
    QString name = exeName.trimmed();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
    return name;
}

// The paths a process of that program shows: the folder as written and as
// resolved (a linked program folder shows its real path).
QStringList wantedPaths(const QString& exeName) {
    const QString name = baseName(exeName);
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    const QString path = programPathInProgramDir(name);
    QStringList paths{path};
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty() && real != path) paths.append(real);
    return paths;
}

QList<Process::Entry> matching(const QString& exeName) {
    QList<Process::Entry> found;
    const QStringList paths = wantedPaths(exeName);
    if (paths.isEmpty()) return found;
    const uint uid = Process::currentUid();
    const qint64 own = Process::currentPid();
    for (const Process::Entry& entry : Process::list())
        if (entry.uid == uid && entry.pid != own && paths.contains(entry.path)) found.append(entry);
    return found;
}

}  // namespace

QString programPathInProgramDir(const QString& exeName) {
    return QDir::cleanPath(KtVoCore::Internal::programDir() + QLatin1Char('/') +
                           Process::programFileName(baseName(exeName)));
}

bool isExeRunning(const QString& exeName) {
    return !matching(exeName).isEmpty();
}

bool killExeProcesses(const QString& exeName) {
    for (const Process::Entry& entry : matching(exeName)) {
        if (!Process::terminate(entry)) {
            qWarning() << "killExeProcesses: could not end" << entry.path << entry.pid;
            return false;
        }
    }
    return true;
}

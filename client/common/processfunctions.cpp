#include "processfunctions.h"

#include "process.h"
#include "registry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

namespace {

namespace Process = KtVoPlatform::Process;

QString withoutExe(const QString& name) {
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.left(name.size() - 4) : name;
}

bool sameProgram(const QString& processName, const QString& wanted) {
    return !wanted.isEmpty() && withoutExe(processName).compare(wanted, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool isProcessRunning(const QString& name) {
    const QString wanted = withoutExe(name.trimmed());
    const QList<Process::Entry> processes = Process::list();
    for (const Process::Entry& entry : processes)
        if (sameProgram(entry.name, wanted)) return true;
    return false;
}

int killProcessByName(const QString& name) {
    if (!isProcessRunning(name)) return 0;
    const QString wanted = withoutExe(name.trimmed());
    const qint64 ownPid = QCoreApplication::applicationPid();
    const uint uid = Process::currentUid();
    int ended = 0;
    int failed = 0;
    const QList<Process::Entry> processes = Process::list();
    for (const Process::Entry& entry : processes) {
        if (!sameProgram(entry.name, wanted) || entry.pid == ownPid || entry.uid != uid) continue;
        if (Process::terminate(entry)) {
            ++ended;
        } else {
            ++failed;
            qWarning() << "killProcessByName: could not end" << entry.name << entry.pid;
        }
    }
    if (failed) return 1;
    return ended ? 0 : 128;
}

bool startDetachedProgram(const QString& path) {
    if (path.isEmpty()) return false;
    return QProcess::startDetached(path, QStringList());
}

QString registryText(const QString& key1, const QString& key2, const QString& valueName,
                     const QString& defaultValue) {
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2").arg(key1, key2);
    return KtVoPlatform::Registry::value(key, valueName, defaultValue).toString();
}

bool startProgramFromRegistry(const QString& key1, const QString& key2, const QString& valueName,
                              const QString& defaultValue) {
    return startDetachedProgram(registryText(key1, key2, valueName, defaultValue));
}

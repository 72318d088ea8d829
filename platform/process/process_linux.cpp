// Linux bodies: the numbered folders of /proc for the list, a process file
// descriptor for the forced end, so a reused id is never hit.
#include "process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <unistd.h>

// glibc 2.36 declares these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace KtVoPlatform {
namespace Process {

namespace {

QByteArray readAllOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// First number of the "Uid:" line of a status file; false when unreadable.
bool readRealUid(const QString& procPidDir, uint* uid) {
    const QByteArray status = readAllOf(procPidDir + QStringLiteral("/status"));
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:")) continue;
        bool ok = false;
        const uint value = line.mid(4).simplified().split(' ').value(0).toUInt(&ok);
        if (ok) *uid = value;
        return ok;
    }
    return false;
}

bool readEntry(const QString& procPidDir, qint64 pid, Entry* entry) {
    Entry e;
    e.pid = pid;
    if (!readRealUid(procPidDir, &e.uid)) return false;
    e.name = readProcessName(procPidDir);
    if (e.name.isEmpty()) return false;
    e.path = readProcessPath(procPidDir);
    *entry = e;
    return true;
}

QString procDir(qint64 pid) {
    return QStringLiteral("/proc/%1").arg(pid);
}

}  // namespace

QString readProcessPath(const QString& procPidDir) {
    QString target = QFile::symLinkTarget(procPidDir + QStringLiteral("/exe"));
    // A program replaced on disk while it runs (a rebuild, an update).
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted)) target.chop(deleted.size());
    return target;
}

QString readProcessName(const QString& procPidDir) {
    const QString target = readProcessPath(procPidDir);
    if (!target.isEmpty()) return QFileInfo(target).fileName();
    // Another user's process (no right to follow "exe") or a kernel thread.
    const QByteArray cmdline = readAllOf(procPidDir + QStringLiteral("/cmdline"));
    const QByteArray first = cmdline.left(cmdline.indexOf('\0'));
    if (!first.isEmpty()) return QFileInfo(QFile::decodeName(first)).fileName();
    return QString::fromUtf8(readAllOf(procPidDir + QStringLiteral("/comm")).trimmed());
}

QList<Entry> list() {
    QList<Entry> entries;
    if (processTableOverride(&entries)) return entries;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || pid <= 0) continue;
        Entry entry;
        if (readEntry(procDir(pid), pid, &entry)) entries.append(entry);
    }
    return entries;
}

bool terminate(const Entry& expected) {
    QList<Entry> fake;
    if (processTableOverride(&fake)) {
        recordFakeTermination(expected.pid);
        return true;
    }
    if (expected.pid <= 0) return false;
    const int fd = ::pidfd_open(static_cast<pid_t>(expected.pid), 0);
    if (fd < 0) return false;
    // The descriptor pins the process; check it is still the one that was listed.
    Entry now;
    bool delivered = false;
    if (readEntry(procDir(expected.pid), expected.pid, &now) && now.uid == expected.uid &&
        now.name == expected.name && (expected.path.isEmpty() || now.path == expected.path))
        delivered = ::pidfd_send_signal(fd, SIGKILL, nullptr, 0) == 0;
    ::close(fd);
    return delivered;
}

qint64 currentPid() {
    return static_cast<qint64>(::getpid());
}

uint currentUid() {
    return static_cast<uint>(::getuid());
}

QString currentExecutableName() {
    const QString forced = currentExecutableNameOverride();
    if (!forced.isEmpty()) return forced;
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

QString programFileName(const QString& baseName) { return baseName; }

bool startDetached(const QString& program, const QStringList& args, const QString& workDir,
                   qint64* pid) {
    return QProcess::startDetached(program, args, workDir, pid);
}

bool makeRunnable(const QString& path) {
    QFile file(path);
    if (!file.exists()) return false;
    return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ReadOwner);
}

}  // namespace Process
}  // namespace KtVoPlatform

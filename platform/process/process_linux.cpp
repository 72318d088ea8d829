// Linux bodies: the numbered folders of /proc for the list, a process file
// descriptor for the forced end, so a reused id is never hit.
#include "process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// glibc 2.36 declares these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace KtVoPlatform {
namespace Process {

namespace {

// A /proc file, or its part up to the first `stop` byte (-1: all of it), by
// plain reads through a stack buffer. Such files show a size of 0, so
// QFile::readAll grows 16 KB buffers for each, and the list reads two or three
// files of every process on the machine.
QByteArray readProcFile(const QString& path, int stop = -1) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return QByteArray();
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const void* hit = stop >= 0 ? std::memchr(buffer, stop, size_t(n)) : nullptr;
        if (hit) {
            out.append(buffer, int(static_cast<const char*>(hit) - buffer));
            break;
        }
        out.append(buffer, int(n));
    }
    ::close(fd);
    return out;
}

// First number of the "Uid:" line of a status file; false when unreadable.
bool readRealUid(const QString& procPidDir, uint* uid) {
    const QByteArray status = readProcFile(procPidDir + QStringLiteral("/status"));
    int at = 0;
    if (!status.startsWith("Uid:")) {
        at = status.indexOf("\nUid:");
        if (at < 0) return false;
        ++at;
    }
    const int end = status.indexOf('\n', at);
    const QByteArray line = status.mid(at + 4, end < 0 ? -1 : end - at - 4);
    bool ok = false;
    const uint value = line.simplified().split(' ').value(0).toUInt(&ok);
    if (ok) *uid = value;
    return ok;
}

// The name from the executable's path when there is one, else from the
// command line or "comm".
QString nameOf(const QString& procPidDir, const QString& path) {
    if (!path.isEmpty()) return QFileInfo(path).fileName();
    // Another user's process (no right to follow "exe") or a kernel thread.
    const QByteArray first = readProcFile(procPidDir + QStringLiteral("/cmdline"), '\0');
    if (!first.isEmpty()) return QFileInfo(QFile::decodeName(first)).fileName();
    return QString::fromUtf8(readProcFile(procPidDir + QStringLiteral("/comm")).trimmed());
}

bool readEntry(const QString& procPidDir, qint64 pid, Entry* entry) {
    Entry e;
    e.pid = pid;
    if (!readRealUid(procPidDir, &e.uid)) return false;
    e.path = readProcessPath(procPidDir);
    e.name = nameOf(procPidDir, e.path);
    if (e.name.isEmpty()) return false;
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
    return nameOf(procPidDir, readProcessPath(procPidDir));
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

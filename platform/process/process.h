#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The running processes as the shell's process functions need them: who runs
// what, and a forced end for one of them.
namespace KtVoPlatform {
namespace Process {

struct Entry {
    qint64 pid = 0;
    uint uid = 0;  // real user id of the owner
    QString name;  // file name of the executable, e.g. "sleep"
    QString path;  // its full path (the target of /proc/<pid>/exe); empty when not readable
};

// Every process the system shows, in no particular order.
QList<Entry> list();

// Ends the process `entry.pid` at once, but only while that id still belongs to
// a process of that name and owner, and of that path when the entry has one
// (an id may be reused meanwhile). True when the end was delivered.
bool terminate(const Entry& entry);

qint64 currentPid();
uint currentUid();
// File name of this program's executable.
QString currentExecutableName();

// The executable name of one process read from a /proc folder: the target of
// "exe", else the first word of "cmdline", else "comm". Empty when gone.
QString readProcessName(const QString& procPidDir);
// The full path of its executable (the target of "exe", without the mark of a
// deleted file); empty when it cannot be read (another user's, a kernel thread).
QString readProcessPath(const QString& procPidDir);

// The file name of one of the client's own programs from its base name
// ("Portivo"); Windows adds ".exe", here it is the base name itself.
QString programFileName(const QString& baseName);

// Starts a program on its own in `workDir` with an argument list, never
// through a shell. True when it started.
// `pid`, when given, receives the id of the started program.
bool startDetached(const QString& program, const QStringList& args, const QString& workDir,
                   qint64* pid = nullptr);

// Lets a file that was downloaded and checked run as a program: here the
// owner's execute bit. True when it can run.
bool makeRunnable(const QString& path);

// Test seams (process_fake.cpp); nothing sets them in the client. With a fake
// table, list() returns it and terminate() only records the id.
void setProcessTableOverride(const QList<Entry>* table);
bool processTableOverride(QList<Entry>* table);
void recordFakeTermination(qint64 pid);
QList<qint64> fakeTerminations();
void setCurrentExecutableNameOverride(const QString& name);  // empty: the real one
QString currentExecutableNameOverride();

}  // namespace Process
}  // namespace KtVoPlatform

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Helpers shared by every test binary.
namespace KtVoTest {

// Per-test temporary root; its "data", "config", "cache" folders are the XDG
// folders of the test, "program" is the program folder the core sees.
QString tempRoot();
QString programDir();
QString dataHome();

// Source and build folders of the project.
QString sourceDir();
QString binaryDir();

// The one factor every timing ceiling of the tests is scaled by
// (KTVO_TEST_TIME_SCALE, default 1; a loaded CI machine sets more).
double timeScale();
int scaledMs(int ms);

// Runs this thread's event loop (deferred deletes included) until done()
// holds or the scaled ceiling passes; false on the time-out.
bool waitFor(const std::function<bool()>& done, int ceilingMs);

// Runs this thread's event loop for `ms` milliseconds.
void runEventsFor(int ms);

// With KTVO_XVFB_DISPLAY_FILE set (CTest's shared X server fixture) and no
// DISPLAY of its own, the test takes the display named in that file.
void adoptSharedDisplay();

// Result of a child process.
struct ChildResult {
    bool started = false;
    bool finished = false;  // false: killed after the time-out
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Re-runs this test binary for one test (gtest filter) with KTVO_TEST_CHILD set
// to `role`. The child keeps this test's XDG folders and program folder.
ChildResult runChild(const QString& testFilter, const QString& role,
                     const QProcessEnvironment& extraEnv = QProcessEnvironment(),
                     int timeoutMs = 30000);

// One child of runChildren(): a test (gtest filter), its role, extra environment.
struct ChildSpec {
    QString testFilter;
    QString role;
    QProcessEnvironment extraEnv;
};

// Runs independent children side by side, at most `parallel` at a time, for
// the rows of a table that each need a fresh process. Each child gets its own
// temporary root (tempRoot()/child-<n>: XDG folders and program folder), so
// children never share a file; each one's ceiling (scaled) runs from its own
// start. The results come in the order of `children`.
QList<ChildResult> runChildren(const QList<ChildSpec>& children, int timeoutMs = 30000,
                               int parallel = 4);

// The role the test runs as in a child, or empty in the parent.
QString childRole();

// Runs any program with an argument list and waits for it (the ceiling is scaled).
ChildResult runProgram(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                       int timeoutMs = 30000, const QString& workDir = QString());

}  // namespace KtVoTest

/*
 * Gives tests their folders, waits that scale with the machine, and child processes. Folders and
 * roles come from environment variables, which is also how a parent hands them to a re-run of its
 * own binary. runChild() goes through runProgram() and waits for one child, while runChildren()
 * keeps several going and polls them in turn. Time limits pass through scaledMs(), apart from the
 * short waits after a kill and between polls.
 */
#include "ktvotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace KtVoTest {

// Read at each call, not cached, so a change of the variable shows in the next call and in the
// folders derived from it.
QString tempRoot() { return qEnvironmentVariable("KTVO_TEST_ROOT"); }
QString programDir() { return tempRoot() + "/program"; }
QString dataHome() { return tempRoot() + "/data"; }
QString sourceDir() { return QStringLiteral(KTVO_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(KTVO_BINARY_DIR); }
QString childRole() { return qEnvironmentVariable("KTVO_TEST_CHILD"); }

double timeScale() {
    bool ok = false;
    const double scale = qEnvironmentVariable("KTVO_TEST_TIME_SCALE").toDouble(&ok);
    // Unset, unreadable, zero and negative values all fall back to 1.
    return ok && scale > 0 ? scale : 1.0;
}

int scaledMs(int ms) {
    const double scaled = ms * timeScale();
    // Capped because converting a double beyond the int range is undefined: 30000 ms times 100000
    // is 3000000000, above INT_MAX. Fractions are cut off.
    return scaled >= INT_MAX ? INT_MAX : static_cast<int>(scaled);
}

bool waitFor(const std::function<bool()>& done, int ceilingMs) {
    QElapsedTimer timer;
    timer.start();
    const int ceiling = scaledMs(ceilingMs);
    for (;;) {
        // Tested before the clock, so a ceiling of 0 still gets one check, and a condition met in
        // the last round counts.
        if (done()) return true;
        if (timer.elapsed() >= ceiling) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() alone does not carry out deleteLater() when no event loop is running, so
        // those deletions are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
}

void runEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    // The condition ends the wait; the extra second only keeps the ceiling from cutting it short.
    // At factor 1, 500 ms has a ceiling of 1500.
    waitFor([&] { return t.elapsed() >= ms; }, ms + 1000);
}

void adoptSharedDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return;
    const QString file = qEnvironmentVariable("KTVO_XVFB_DISPLAY_FILE");
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray display = f.readAll().trimmed();
    // Only text such as ":99" is taken; an empty file leaves DISPLAY unset.
    if (display.startsWith(':')) qputenv("DISPLAY", display);
}

ChildResult runProgram(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env, int timeoutMs, const QString& workDir) {
    ChildResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(program, args);
    r.started = p.waitForStarted(scaledMs(10000));
    if (!r.started) return r;
    // A negative time waits without limit and must bypass the scaling: at a factor of 0.5, -1
    // would become 0.
    r.finished = p.waitForFinished(timeoutMs < 0 ? -1 : scaledMs(timeoutMs));
    if (!r.finished) {
        // A killed process also reports a crash exit, so look at `finished` before `crashed`. What
        // it wrote until then is still read below.
        p.kill();
        p.waitForFinished(5000);
    }
    r.exitCode = p.exitCode();
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

namespace {

// This test binary again, running one filter as a child of the given role.
QProcessEnvironment childEnvironment(const QString& role, const QString& keepRoot,
                                     const QProcessEnvironment& extraEnv) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KTVO_TEST_CHILD", role);
    env.insert("KTVO_TEST_KEEP_ROOT", keepRoot);
    // Applied last, so a caller's variable overrides the inherited one, and even the role or root
    // set above.
    for (const QString& k : extraEnv.keys()) env.insert(k, extraEnv.value(k));
    return env;
}

QStringList childArguments(const QString& testFilter) {
    return {"--gtest_filter=" + testFilter, "--gtest_also_run_disabled_tests"};
}

}  // namespace

QList<ChildResult> runChildren(const QList<ChildSpec>& children, int timeoutMs, int parallel) {
    QList<ChildResult> results;
    // One default entry per child up front lets each result be stored by index, in whatever order
    // the children end.
    for (int i = 0; i < children.size(); ++i) results.append(ChildResult());
    // Output goes to files: a full pipe would stall a child nobody reads yet.
    QTemporaryDir outDir(QDir::tempPath() + "/ktvo-children-XXXXXX");
    struct Running {
        int index;
        std::unique_ptr<QProcess> process;
        QElapsedTimer clock;
    };
    std::vector<Running> running;
    const qint64 ceiling = scaledMs(timeoutMs);
    auto collect = [&](Running& r, bool finished) {
        ChildResult& result = results[r.index];
        result.finished = finished;
        result.exitCode = r.process->exitCode();
        result.crashed = r.process->exitStatus() == QProcess::CrashExit;
        QFile out(outDir.filePath(QString("%1.out").arg(r.index)));
        if (out.open(QIODevice::ReadOnly)) result.out = out.readAll();
        QFile err(outDir.filePath(QString("%1.err").arg(r.index)));
        if (err.open(QIODevice::ReadOnly)) result.err = err.readAll();
    };
    int next = 0;
    while (next < children.size() || !running.empty()) {
        // With `parallel` at 0 or below, no child would ever start and the outer loop would not
        // end; max() makes it at least one.
        while (next < children.size() && static_cast<int>(running.size()) < std::max(1, parallel)) {
            const int index = next++;
            const ChildSpec& spec = children.at(index);
            const QString root = tempRoot() + QString("/child-%1").arg(index);
            QDir().mkpath(root);
            Running r{index, std::make_unique<QProcess>(), QElapsedTimer()};
            r.process->setProcessEnvironment(childEnvironment(spec.role, root, spec.extraEnv));
            r.process->setStandardOutputFile(outDir.filePath(QString("%1.out").arg(index)));
            r.process->setStandardErrorFile(outDir.filePath(QString("%1.err").arg(index)));
            r.process->start(QCoreApplication::applicationFilePath(), childArguments(spec.testFilter));
            results[index].started = r.process->waitForStarted(scaledMs(10000));
            // The entry keeps its defaults with `started` false, and the slot goes to the next
            // child at once.
            if (!results[index].started) continue;
            r.clock.start();
            running.push_back(std::move(r));
        }
        for (auto it = running.begin(); it != running.end();) {
            QProcess& p = *it->process;
            // The wait lets QProcess notice the exit, as no event loop runs here, and it also
            // paces the loop: four busy children take about 40 ms a round.
            const bool done = p.state() == QProcess::NotRunning || p.waitForFinished(10);
            if (!done && it->clock.elapsed() < ceiling) {
                ++it;
                continue;
            }
            if (!done) {
                p.kill();
                p.waitForFinished(5000);
            }
            // Runs only once the process has ended or been killed, when its output files have been
            // written. `done` is still false after a kill, which marks the time-out.
            collect(*it, done);
            it = running.erase(it);
        }
    }
    return results;
}

ChildResult runChild(const QString& testFilter, const QString& role,
                     const QProcessEnvironment& extraEnv, int timeoutMs) {
    // Passes this test's own root, where runChildren() makes a separate one for each child, so
    // files are shared with the parent.
    return runProgram(QCoreApplication::applicationFilePath(), childArguments(testFilter),
                      childEnvironment(role, tempRoot(), extraEnv), timeoutMs);
}

}  // namespace KtVoTest

#include "ktvotest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <climits>

namespace KtVoTest {

QString tempRoot() { return qEnvironmentVariable("KTVO_TEST_ROOT"); }
QString programDir() { return tempRoot() + "/program"; }
QString dataHome() { return tempRoot() + "/data"; }
QString sourceDir() { return QStringLiteral(KTVO_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(KTVO_BINARY_DIR); }
QString childRole() { return qEnvironmentVariable("KTVO_TEST_CHILD"); }

double timeScale() {
    bool ok = false;
    const double scale = qEnvironmentVariable("KTVO_TEST_TIME_SCALE").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

int scaledMs(int ms) {
    const double scaled = ms * timeScale();
    return scaled >= INT_MAX ? INT_MAX : static_cast<int>(scaled);
}

bool waitFor(const std::function<bool()>& done, int ceilingMs) {
    QElapsedTimer timer;
    timer.start();
    const int ceiling = scaledMs(ceilingMs);
    for (;;) {
        if (done()) return true;
        if (timer.elapsed() >= ceiling) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
}

void adoptSharedDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return;
    const QString file = qEnvironmentVariable("KTVO_XVFB_DISPLAY_FILE");
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray display = f.readAll().trimmed();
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
    r.finished = p.waitForFinished(timeoutMs < 0 ? -1 : scaledMs(timeoutMs));
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    r.exitCode = p.exitCode();
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

ChildResult runChild(const QString& testFilter, const QString& role,
                     const QProcessEnvironment& extraEnv, int timeoutMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KTVO_TEST_CHILD", role);
    env.insert("KTVO_TEST_KEEP_ROOT", tempRoot());
    for (const QString& k : extraEnv.keys()) env.insert(k, extraEnv.value(k));
    return runProgram(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=" + testFilter, "--gtest_also_run_disabled_tests"}, env,
                      timeoutMs);
}

}  // namespace KtVoTest

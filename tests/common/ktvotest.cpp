#include "ktvotest.h"

#include <QCoreApplication>
#include <QProcess>

namespace KtVoTest {

QString tempRoot() { return qEnvironmentVariable("KTVO_TEST_ROOT"); }
QString programDir() { return tempRoot() + "/program"; }
QString dataHome() { return tempRoot() + "/data"; }
QString sourceDir() { return QStringLiteral(KTVO_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(KTVO_BINARY_DIR); }
QString childRole() { return qEnvironmentVariable("KTVO_TEST_CHILD"); }

ChildResult runProgram(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env, int timeoutMs, const QString& workDir) {
    ChildResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(program, args);
    r.started = p.waitForStarted(10000);
    if (!r.started) return r;
    r.finished = p.waitForFinished(timeoutMs);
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

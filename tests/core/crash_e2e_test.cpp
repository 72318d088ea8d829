/*
 * Each test here plays two parts. The parent starts the same test again as a child process with a
 * role string; the child sees its role in childRole(), fills the session, installs crash handling
 * through initLog() and brings itself down. The parent then judges what is left: the exit state,
 * the dump, the log, the settings record, the marker file and the runs of the stub programs. The
 * values set in prepareAndInstall() return as literals in the expectations, so both places have to
 * change together.
 */
#include <gtest/gtest.h>

#include "../../platform/reportkey/reportkey_testvector.h"
#include "ktvotest.h"
#include "launcher_stubs.h"
#include "log/ktlog.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <cstdlib>
#include <thread>

using LauncherStubs::waitForRun;
namespace TV = KtVoReportKey::TestVector;

// A child process installs crash handling through the log, then crashes; the
// parent checks what the crash left behind.
namespace {

// The volatile pointer and target keep the optimiser from dropping the store or acting on a known
// null. With the undefined-behaviour sanitizer switched off here, the write ends in a real SIGSEGV
// rather than in a sanitizer report.
__attribute__((noinline, no_sanitize("undefined"))) void writeThroughNull() {
    volatile int* volatile p = nullptr;
    *p = 42;
}

// The volatile pad and the addition after the call keep this from turning into a loop, so each
// level takes at least 512 bytes: a stack of 8 MiB is used up after at most 16384 levels.
__attribute__((noinline, no_sanitize("undefined", "address"))) int recurse(volatile int depth) {
    volatile char pad[512];
    pad[0] = char(depth);
    if (depth < 0) return 0;  // never: the stack runs out first
    return recurse(depth + 1) + pad[0];
}

// Runs in the child. The time stamp becomes part of the log name that the parent opens,
// log_20240315_091502_t.log, so it is set before initLog().
void prepareAndInstall() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.sessionTimeStamp = "20240315_091502";
    core->m_appConfig.environment = "pro";
    core->m_appConfig.urls.apiUrl = "https://api.example.test/vo-api";
    core->m_loginInfo.role = "TEACHER";
    core->m_loginInfo.accessToken = QString::fromUtf8(TV::kToken);
    core->m_loginInfo.selfUser.userId = "u-9";
    core->m_courseInfo.classId = 1001;
    core->m_courseInfo.lessonId = 2002;
    // Receivers connected directly run on the crash-handling thread.
    const Qt::HANDLE mainThread = QThread::currentThreadId();
    // Without a context object the lambda runs in the thread that emits. With core as context, an
    // emission from another thread would be queued for the main event loop, which does not run
    // here, and the marker file would stay missing.
    QObject::connect(core, &CKtVoCore::sigCrashNotify, [mainThread] {
        QFile f(KtVoTest::tempRoot() + "/notified");
        f.open(QIODevice::WriteOnly);
        f.write(QThread::currentThreadId() == mainThread ? "main" : "other");
    });
    CKtLog::instance()->initLog();
}

QString crashDir() {
    return KtVoTest::programDir() + "/logs/crashes";
}

// A missing file reads as empty, so a positive contains() check fails on it without a separate
// test for existence.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Outcome {
    KtVoTest::ChildResult child;
    QStringList dumps;
};

// The stubs have to be in place first, because the crashing child launches them. The name passed
// must be that of the calling test, or the child would run a different body.
Outcome crashChild(const char* test, const char* role) {
    LauncherStubs::writeStub("KtVoClient");
    LauncherStubs::writeStub("KtVoReport");
    Outcome o;
    o.child = KtVoTest::runChild(QString("CrashEndToEnd.") + test, role);
    o.dumps = QDir(crashDir()).entryList({"*.dmp"}, QDir::Files);
    return o;
}

// What every crash leaves: the notice, the record, the uploader and the client.
void expectCrashAftermath(const Outcome& o) {
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(o.child.finished);
    // Covers both endings: death by signal after a written dump, and exit code 1 after a failed
    // one. The tests themselves pin down which.
    EXPECT_TRUE(o.child.crashed || o.child.exitCode != 0);
    EXPECT_EQ(readAll(KtVoTest::tempRoot() + "/notified"), "other");

    QSettings record(KtVoTest::programDir() + "/config/setting_core.ini", QSettings::IniFormat);
    EXPECT_TRUE(record.value("dump_record/is_dump").toBool());
    // A missing or non-numeric entry converts to 0 and fails this bound.
    EXPECT_GT(record.value("dump_record/last_dump_time").toLongLong(), 1700000000);

    // The stubs are processes of their own and may note their run after the child has ended, hence
    // the wait.
    const auto client = waitForRun("KtVoClient");
    ASSERT_TRUE(client.present);
    EXPECT_EQ(client.args,
              QStringList({"--is_dump=1", "--user_id=u-9", "--class_id=1001", "--lesson_id=2002"}));
    EXPECT_EQ(client.token, QString::fromUtf8(TV::kToken));
    const auto report = waitForRun("KtVoReport");
    ASSERT_TRUE(report.present);
    EXPECT_EQ(
        report.args,
        QStringList({"--app_environment=pro",
                     "--request_url=https://api.example.test/vo-api/vo-vantis/ossSts/getQTToken",
                     "--class_id=1001", "--lesson_id=2002", "--user_id=u-9"}));
    EXPECT_EQ(report.key, QString::fromLatin1(TV::kScrambledDefaultKey));

    // The token shows up nowhere in what the process wrote.
    const QByteArray token = QByteArray(TV::kToken);
    const QByteArray log = readAll(KtVoTest::programDir() + "/logs/log_20240315_091502_t.log");
    // These two lines show that the right log was read; an empty one would lack the token as well.
    EXPECT_TRUE(log.contains("] launch client \""));
    EXPECT_TRUE(log.contains("] launch report exe : true"));
    EXPECT_FALSE(log.contains(token));
    EXPECT_FALSE(o.child.err.contains(token));
    EXPECT_FALSE(o.child.out.contains(token));
}

void expectDump(const Outcome& o, const char* signalLine) {
    ASSERT_EQ(o.dumps.size(), 1) << o.child.err.toStdString();
    const QString name = o.dumps.first();
    // The form of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9,
    // a or b.
    EXPECT_TRUE(QRegularExpression(
                    "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.dmp$")
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    const QByteArray dump = readAll(crashDir() + "/" + name);
    EXPECT_TRUE(dump.startsWith("KTVO-CRASH-DUMP 1\n"));
    // The newlines on both sides make this a match of the whole line.
    EXPECT_TRUE(dump.contains(QByteArray("\n") + signalLine + "\n"))
        << dump.left(600).toStdString();
    // rax is an x86-64 register, so this check ties the test to that architecture.
    EXPECT_TRUE(dump.contains("\nregisters:\n  rax 0x"));
    EXPECT_TRUE(dump.contains("\nbacktrace:\n  #0 0x"));
    EXPECT_TRUE(dump.contains("\nmodules:\n"));
    EXPECT_TRUE(dump.contains("libKtVoCore.so"));
    // The closing line shows that the dump was written to its end, not cut off.
    EXPECT_TRUE(dump.endsWith("\nend\n"));
    const QByteArray log = readAll(KtVoTest::programDir() + "/logs/log_20240315_091502_t.log");
    EXPECT_TRUE(log.contains("] Succeed to write minidump, dump path: " +
                             (crashDir() + "/" + name).toUtf8() + "\n\r\n"));
}

}  // namespace

TEST(CrashEndToEnd, NullWriteOnTheMainThread) {
    if (KtVoTest::childRole() == "segv") {
        prepareAndInstall();
        writeThroughNull();
        // Reached just when the crash did not happen; the child then ends normally and the
        // parent's check for a crash fails.
        return;
    }
    const Outcome o = crashChild("NullWriteOnTheMainThread", "segv");
    EXPECT_TRUE(o.child.crashed) << o.child.exitCode;
    expectDump(o, "signal: 11 SIGSEGV");
    // value(0) gives an empty name when there is no dump, where first() on an empty list would be
    // invalid; expectDump() has reported the failure by then.
    const QByteArray dump = readAll(crashDir() + "/" + o.dumps.value(0));
    EXPECT_TRUE(dump.contains("\nfault_address: 0x0\n"));
    // The faulting function is the first frame.
    EXPECT_TRUE(dump.contains("\n  #0 0x"));
    // Frame 0 must lie in the test binary: the trace starts where the fault hit, not inside the
    // handler's own code.
    EXPECT_TRUE(QRegularExpression("\\n  #0 0x[0-9a-f]+ [^\\n]*/KtVoCore_tests\\+0x")
                    .match(QString::fromUtf8(dump))
                    .hasMatch());
    expectCrashAftermath(o);
}

TEST(CrashEndToEnd, AbortOnAWorkerThread) {
    if (KtVoTest::childRole() == "abort") {
        prepareAndInstall();
        std::thread worker([] { std::abort(); });
        worker.join();
        return;
    }
    const Outcome o = crashChild("AbortOnAWorkerThread", "abort");
    EXPECT_TRUE(o.child.crashed) << o.child.exitCode;
    expectDump(o, "signal: 6 SIGABRT");
    const QByteArray dump = readAll(crashDir() + "/" + o.dumps.value(0));
    const auto pid = QRegularExpression("\\npid: (\\d+)\\n").match(QString::fromUtf8(dump));
    const auto tid = QRegularExpression("\\nthread: (\\d+)\\n").match(QString::fromUtf8(dump));
    ASSERT_TRUE(pid.hasMatch() && tid.hasMatch());
    // On Linux the main thread's id equals the process id, so two different numbers show that the
    // dump names the worker.
    EXPECT_NE(pid.captured(1), tid.captured(1));
    expectCrashAftermath(o);
}

TEST(CrashEndToEnd, StackOverflowIsHandledOnTheAlternateStack) {
    if (KtVoTest::childRole() == "overflow") {
        prepareAndInstall();
        recurse(0);
        return;
    }
    const Outcome o = crashChild("StackOverflowIsHandledOnTheAlternateStack", "overflow");
    EXPECT_TRUE(o.child.crashed) << o.child.exitCode;
    // Running into the end of the stack also raises SIGSEGV. A handler on that same stack would
    // fault again at once, so a complete dump is the proof.
    expectDump(o, "signal: 11 SIGSEGV");
    expectCrashAftermath(o);
}

TEST(CrashEndToEnd, FailedDumpStillRestartsThenExitsNonZero) {
    if (KtVoTest::childRole() == "faildump") {
        prepareAndInstall();
        // The dump folder vanishes behind the handler's back.
        QDir(crashDir()).removeRecursively();
        // A plain file under the folder's name keeps the folder from being created again, so no
        // dump can be opened below it.
        QFile blocker(crashDir());
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        writeThroughNull();
        return;
    }
    const Outcome o = crashChild("FailedDumpStillRestartsThenExitsNonZero", "faildump");
    EXPECT_FALSE(o.child.crashed);
    EXPECT_EQ(o.child.exitCode, 1);
    const QByteArray log = readAll(KtVoTest::programDir() + "/logs/log_20240315_091502_t.log");
    // The dump's file name is random, so the match stops at the slash before it.
    EXPECT_TRUE(
        log.contains("] Failed to write minidump, dump path: " + crashDir().toUtf8() + "/"));
    expectCrashAftermath(o);
}

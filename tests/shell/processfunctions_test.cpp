// Finding and ending programs by name, on copies of a harmless program under
// unique names; the fake table for other users' processes and the own one.
#include "processfunctions.h"
#include "harmlessprocess.h"
#include "process.h"
#include "registry.h"
#include "shellutils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace Process = KtVoPlatform::Process;
using KtVoTest::HarmlessProcesses;

namespace {

class FakeTable : public ::testing::Test {
protected:
    void TearDown() override {
        Process::setProcessTableOverride(nullptr);
        Process::setCurrentExecutableNameOverride(QString());
    }
    static Process::Entry entry(qint64 pid, const char* name, uint uid = Process::currentUid()) {
        return Process::Entry{pid, uid, QString::fromUtf8(name)};
    }
    // A fake process's id: beyond the kernel's limit of 2^22, so never the
    // own one (with pid_max 32768 the test's own id comes round to 910 too).
    static qint64 fake(qint64 n) { return (qint64(1) << 23) + n; }
};

}  // namespace

TEST(ProcessFunctions, RunningByExactNameIgnoringCaseAndExe) {
    HarmlessProcesses copies("run");
    ASSERT_TRUE(copies.ready());
    ASSERT_NE(copies.start(), nullptr);
    const QString name = copies.name();
    struct Row {
        QString query;
        bool running;
    } rows[] = {
        {name, true},
        {name.toUpper(), true},
        {name + ".exe", true},
        {name.toUpper() + ".EXE", true},
        {name.left(name.size() - 1), false},  // part of the name
        {name + "x", false},
        {QString(), false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isProcessRunning(r.query), r.running) << r.query.toStdString();
}

TEST(ProcessFunctions, KillEndsOnlyThoseCopies) {
    for (const char* suffix : {"", ".exe"}) {
        HarmlessProcesses copies("kill");
        HarmlessProcesses bystander("keep");
        ASSERT_TRUE(copies.ready() && bystander.ready());
        QProcess* a = copies.start();
        QProcess* b = copies.start();
        QProcess* other = bystander.start();
        ASSERT_TRUE(a && b && other);
        EXPECT_EQ(killProcessByName(copies.name() + QString::fromUtf8(suffix)), 0) << suffix;
        EXPECT_TRUE(HarmlessProcesses::waitEnded(a)) << suffix;
        EXPECT_TRUE(HarmlessProcesses::waitEnded(b)) << suffix;
        EXPECT_EQ(other->state(), QProcess::Running) << suffix;
        // Nothing of that name runs any more.
        EXPECT_EQ(killProcessByName(copies.name()), 0);
    }
    EXPECT_TRUE(isProcessRunning(QCoreApplication::applicationFilePath().section('/', -1)));
}

TEST(ProcessFunctions, KillOtherClientProcessesEndsOtherCopiesOfTheOwnProgram) {
    HarmlessProcesses copies("client");
    ASSERT_TRUE(copies.ready());
    QProcess* a = copies.start();
    QProcess* b = copies.start();
    ASSERT_TRUE(a && b);
    // This program's name as the copies carry it.
    Process::setCurrentExecutableNameOverride(copies.name());
    killOtherClientProcesses();
    Process::setCurrentExecutableNameOverride(QString());
    EXPECT_TRUE(HarmlessProcesses::waitEnded(a));
    EXPECT_TRUE(HarmlessProcesses::waitEnded(b));
}

TEST_F(FakeTable, NeverTheOwnProcessNorAnotherUsers) {
    const qint64 own = QCoreApplication::applicationPid();
    const uint other = Process::currentUid() + 1;
    struct Row {
        const char* what;
        QList<Process::Entry> table;
        int code;
        QList<qint64> ended;
    } rows[] = {
        {"only the own process", {entry(own, "KtVoRecord")}, 128, {}},
        {"only another user's", {entry(fake(900), "KtVoRecord", other)}, 128, {}},
        {"mixed",
         {entry(own, "KtVoRecord"), entry(fake(900), "ktvorecord.exe", other),
          entry(fake(901), "KtVoRecord"), entry(fake(902), "KtVoRecorder")},
         0,
         {fake(901)}},
        {"not running", {entry(fake(903), "other")}, 0, {}},
    };
    for (const Row& r : rows) {
        Process::setProcessTableOverride(&r.table);
        EXPECT_EQ(killProcessByName(QStringLiteral("KtVoRecord.exe")), r.code) << r.what;
        EXPECT_EQ(Process::fakeTerminations(), r.ended) << r.what;
    }
}

TEST_F(FakeTable, OtherClientProcessesOfExactlyTheOwnName) {
    const qint64 own = QCoreApplication::applicationPid();
    const QList<Process::Entry> table = {
        entry(own, "KtVoClient"),
        entry(fake(910), "KtVoClient"),
        entry(fake(911), "KtVoClient", Process::currentUid() + 1),
        entry(fake(912), "ktvoclient"),
        entry(fake(913), "KtVoClient.exe"),
        entry(fake(914), "KtVoClientHelper"),
        entry(fake(915), "KtVoClient"),
    };
    Process::setProcessTableOverride(&table);
    Process::setCurrentExecutableNameOverride(QStringLiteral("KtVoClient"));
    killOtherClientProcesses();
    EXPECT_EQ(Process::fakeTerminations(), (QList<qint64>{fake(910), fake(915)}));
}

TEST(ProgramStarts, FromAPathOrARegistryValue) {
    KtVoPlatform::Registry::setRootFolderOverride(KtVoTest::tempRoot() + "/registry");
    EXPECT_FALSE(startDetachedProgram(QString()));
    EXPECT_FALSE(startDetachedProgram(KtVoTest::tempRoot() + "/no-such-program"));
    EXPECT_EQ(registryText("KtVo", "Client", "Path", "fallback"), QStringLiteral("fallback"));
    EXPECT_FALSE(startProgramFromRegistry("KtVo", "Client", "Path", ""));

    // A program the registry names: it writes a mark, so its start shows.
    const QString mark = KtVoTest::tempRoot() + "/started";
    const QString script = KtVoTest::tempRoot() + "/starter.sh";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(KtVoPlatform::Registry::setValue("HKEY_CURRENT_USER\\Software\\KtVo\\Client",
                                                 "Path", script));
    EXPECT_EQ(registryText("KtVo", "Client", "Path", "fallback"), script);
    EXPECT_TRUE(startProgramFromRegistry("KtVo", "Client", "Path", ""));
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(mark) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(mark));
    // Key names that would leave the registry folder read nothing.
    EXPECT_EQ(registryText("..", "..", "Path", "fallback"), QStringLiteral("fallback"));
    KtVoPlatform::Registry::setRootFolderOverride(QString());
}

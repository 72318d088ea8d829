/*
 * The crash handler is driven here inside the test process, with a settable clock and no real
 * crash. writeDumpRecord(true) stores the time of the crash and answers whether a restart is
 * allowed; relaunchClient() makes such a record itself, starts the uploader and, if allowed, the
 * client. Handler and core are singletons that outlive a test, so the handler tests set the state
 * they depend on and clear the clock at their end. The last test stands apart and checks the
 * defaults, copies and moves of DumpInfo.
 */
#include <gtest/gtest.h>

#include "../../platform/reportkey/reportkey_testvector.h"
#include "ktvotest.h"
#include "launcher_stubs.h"
#include "log/dumpinfo.h"
#include "log/qbreakpadhandler.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using LauncherStubs::waitForRun;
namespace TV = KtVoReportKey::TestVector;

namespace {

// The handler's time in seconds. The clock lambda reads it at each call, so a test moves time by
// assigning to it.
qint64 g_now = 0;

QString recordPath() {
    return KtVoTest::programDir() + "/config/setting_core.ini";
}

// Brings the singleton to a known state. It also clears the relaunch program, so a test that wants
// a client must set the program after this call.
QBreakpadHandler* handlerWithClock() {
    QBreakpadHandler* h = QBreakpadHandler::instance();
    h->setDumpRecordPath(QDir::toNativeSeparators(recordPath()));
    h->setClock([] { return g_now; });
    h->setRelaunchProgram(QString());
    return h;
}

// A missing key gives an invalid QVariant, which reads as false or 0.
QVariant recorded(const char* key) {
    QSettings s(recordPath(), QSettings::IniFormat);
    return s.value(QString("dump_record/") + key);
}

}  // namespace

TEST(CrashDumpRecord, RestartAtMostOnceIn61Seconds) {
    {
        // Keys of others in the same file stay.
        QSettings s(recordPath(), QSettings::IniFormat);
        // The inner scope ends s here, and its destructor writes both values out before the
        // handler opens the file.
        s.setValue("dump_record/is_exception", true);
        s.setValue("login/role", "TEACHER");
    }
    QBreakpadHandler* h = handlerWithClock();
    const qint64 t0 = 1700000000;
    struct Step {
        qint64 now;
        bool restart;
    };
    // Each step is measured against the time stored by the step before it, refused or not. Step
    // three passes since 91 - 30 = 61; step four gives 50 - 91 = -41 and is refused; the last
    // gives 232 - 171 = 61. Crashes that keep coming 30 s apart therefore never earn another
    // restart.
    const Step steps[] = {
        {t0, true},         // first crash on this machine
        {t0 + 30, false},   // 30 s later: no restart, time still stored
        {t0 + 91, true},    // 61 s after the previous one
        {t0 + 50, false},   // clock set back
        {t0 + 111, true},   // 61 s after the stored (set-back) time
        {t0 + 171, false},  // exactly 60 s is not enough
        {t0 + 232, true},
    };
    for (const Step& s : steps) {
        g_now = s.now;
        EXPECT_EQ(h->writeDumpRecord(true), s.restart) << s.now - t0;
        EXPECT_EQ(recorded("is_dump").toBool(), true);
        EXPECT_EQ(recorded("last_dump_time").toLongLong(), s.now);
    }
    g_now = t0 + 1000;
    h->writeDumpRecord(false);
    EXPECT_EQ(recorded("is_dump").toBool(), false);

    QSettings s(recordPath(), QSettings::IniFormat);
    EXPECT_TRUE(s.value("dump_record/is_exception").toBool());
    EXPECT_EQ(s.value("login/role").toString(), "TEACHER");
    h->setClock({});
}

TEST(CrashDumpRecord, EmptyPathOrBadTime) {
    QBreakpadHandler* h = handlerWithClock();
    h->setDumpRecordPath(QString());
    g_now = 1700000000;
    EXPECT_FALSE(h->writeDumpRecord(true));
    EXPECT_FALSE(QFile::exists(recordPath()));
    // Looks at the whole folder, so a settings file created under some other name would show up
    // too.
    EXPECT_TRUE(
        QDir(KtVoTest::programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A stored time that is no number counts as no crash at all.
    h = handlerWithClock();
    {
        QSettings s(recordPath(), QSettings::IniFormat);
        s.setValue("dump_record/last_dump_time", "yesterday");
    }
    EXPECT_TRUE(h->writeDumpRecord(true));
    EXPECT_EQ(recorded("last_dump_time").toLongLong(), g_now);
    h->setClock({});
}

// Without a stored time the 61-second guard cannot hold: no restart at all.
TEST(CrashDumpRecord, UnwritableRecordAllowsNoRestart) {
    // A plain file where the record's folder should be.
    QFile blocker(KtVoTest::programDir() + "/config");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QBreakpadHandler* h = handlerWithClock();
    // The steps lie 100 s apart, well over the limit, and the first has no predecessor at all. The
    // refusals thus come from the failed store, not from the time check.
    for (qint64 step : {0, 100, 200}) {
        g_now = 1700000000 + step;
        EXPECT_FALSE(h->writeDumpRecord(true)) << step;
    }
    EXPECT_TRUE(QFileInfo(KtVoTest::programDir() + "/config").isFile());

    // The logs still go up; no client is started.
    LauncherStubs::writeStub("KtVoClient");
    LauncherStubs::writeStub("KtVoReport");
    // With a program set, a client that does not start can be put down to the record alone.
    h->setRelaunchProgram(KtVoTest::programDir() + "/KtVoClient");
    h->relaunchClient();
    ASSERT_TRUE(waitForRun("KtVoReport").present);
    // The uploader has been seen by now; the pause gives a wrongly started client time to show up
    // before the count.
    QThread::msleep(300);
    EXPECT_EQ(LauncherStubs::runs("KtVoClient"), 0);
    h->setClock({});
}

TEST(CrashRelaunch, UploaderAlwaysClientOnlyWhenAllowed) {
    LauncherStubs::writeStub("KtVoClient");
    LauncherStubs::writeStub("KtVoReport");
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.accessToken = QString::fromUtf8(TV::kToken);
    core->m_loginInfo.selfUser.userId = "u-7";
    core->m_courseInfo.classId = 5;
    core->m_courseInfo.lessonId = 6;
    core->m_appConfig.environment = "pro";
    core->m_appConfig.urls.apiUrl = "https://api.example.test";

    QBreakpadHandler* h = handlerWithClock();
    // Has to follow handlerWithClock(), which empties the program.
    h->setRelaunchProgram(QDir::toNativeSeparators(KtVoTest::programDir() + "/KtVoClient"));
    g_now = 1700000000;
    h->relaunchClient();
    const auto client = waitForRun("KtVoClient");
    ASSERT_TRUE(client.present);
    EXPECT_EQ(client.args,
              QStringList({"--is_dump=1", "--user_id=u-7", "--class_id=5", "--lesson_id=6"}));
    // The token reaches the client through its environment only.
    EXPECT_TRUE(client.tokenSet);
    EXPECT_EQ(client.token, QString::fromUtf8(TV::kToken));
    // Client and uploader each get one secret: the client the token and no key, the uploader the
    // scrambled key and no token.
    EXPECT_FALSE(client.keySet);
    const auto report = waitForRun("KtVoReport");
    ASSERT_TRUE(report.present);
    EXPECT_EQ(report.key, QString::fromLatin1(TV::kScrambledDefaultKey));
    EXPECT_FALSE(report.tokenSet);
    // The test never calls writeDumpRecord(), so this entry comes from relaunchClient().
    EXPECT_EQ(recorded("is_dump").toBool(), true);

    // A second crash 30 s later: logs go up, no new client.
    g_now += 30;
    h->relaunchClient();
    // Runs add up over the test, so the second argument is the total to wait for, not the number
    // of new runs.
    ASSERT_TRUE(waitForRun("KtVoReport", 2).present);
    QThread::msleep(300);
    EXPECT_EQ(LauncherStubs::runs("KtVoClient"), 1);

    // No relaunch program: uploader only.
    g_now += 100;
    // The refused crash stored 1700000030 and the clock now stands at 1700000130. 100 s would
    // allow a restart, so the empty program is what holds the client back.
    h->setRelaunchProgram(QString());
    h->relaunchClient();
    ASSERT_TRUE(waitForRun("KtVoReport", 3).present);
    QThread::msleep(300);
    EXPECT_EQ(LauncherStubs::runs("KtVoClient"), 1);
    h->setClock({});
}

TEST(CrashRelaunch, BeforeAnyLessonIdsAreZero) {
    LauncherStubs::writeStub("KtVoClient");
    LauncherStubs::writeStub("KtVoReport");
    CKtVoCore* core = CKtVoCore::instance();
    // The core may still hold values from an earlier test in the same process, so "no lesson" is
    // set by hand.
    core->m_loginInfo.accessToken.clear();
    core->m_loginInfo.selfUser.userId.clear();
    core->m_courseInfo.classId = 0;
    core->m_courseInfo.lessonId = 0;
    QBreakpadHandler* h = handlerWithClock();
    h->setRelaunchProgram(KtVoTest::programDir() + "/KtVoClient");
    g_now = 1700000000;
    h->relaunchClient();
    const auto client = waitForRun("KtVoClient");
    ASSERT_TRUE(client.present);
    // Empty and zero values keep their arguments; none is left out of the command line.
    EXPECT_EQ(client.args,
              QStringList({"--is_dump=1", "--user_id=", "--class_id=0", "--lesson_id=0"}));
    // An empty token leaves the variable unset, not set to an empty string.
    EXPECT_FALSE(client.tokenSet);
    h->setClock({});
}

TEST(CrashDumpInfo, DefaultsAndCopies) {
    const DumpInfo d;
    EXPECT_FALSE(d.aiLessonNeedUpload);
    EXPECT_EQ(d.classType, 2);  // the only number that is not 0
    EXPECT_EQ(d.playType + d.courseMark + d.grindingScenario + d.classId + d.lessonId, 0);
    EXPECT_TRUE(d.prodId.isEmpty() && d.accessToken.isEmpty() && d.accountNumber.isEmpty());

    DumpInfo a;
    a.classId = 3;
    a.lessonTitle = "{\"k\":1}";
    a.accountNumber = "acc";
    DumpInfo b(a);
    // b has to be copied before this move, since the contents of a are not to be relied on
    // afterwards.
    DumpInfo c(std::move(a));
    DumpInfo e;
    e = b;
    EXPECT_EQ(b.classId, 3);
    EXPECT_EQ(c.lessonTitle, "{\"k\":1}");
    EXPECT_EQ(e.accountNumber, "acc");
}

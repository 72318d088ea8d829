/*
 * Checks how VoClientCore starts the report program and the crash service, and how it ends the
 * latter. The report tests fill the session in the core instance, write a stub, start it and
 * compare the recorded arguments and variables. Several crash service tests run the real program
 * instead and watch its event socket to learn whether it is up. The outcome appears in another
 * process, so the tests wait for it with a time limit; session and stub must be in place before
 * the start.
 */
#include <gtest/gtest.h>

#include "../../platform/reportkey/reportkey_testvector.h"
#include "ktvotest.h"
#include "launcher_stubs.h"
#include "log/voclientcore.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "logcapture.h"
#include <QProcess>
#include <QSettings>

using LauncherStubs::waitForRun;
namespace TV = KtVoReportKey::TestVector;

namespace {

using MessageCapture = KtVoTest::LogCapture;

// Fills the core instance that the tests in this process share. The uuid differs from the user id
// on purpose: "--user_id=u-1" then shows that the logged-in user wins over "win-device".
void prepareSession(const QString& token, const QString& userId = "u-1") {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.environment = "pro";
    core->m_appConfig.urls.apiUrl = "https://api.example.test/vo-api";
    core->m_loginInfo.accessToken = token;
    core->m_loginInfo.selfUser.userId = userId;
    core->m_loginInfo.uuid = "win-device";
    core->m_courseInfo.classId = 12;
    core->m_courseInfo.lessonId = 34;
}

// The tests take the appearance of this socket file as the sign that a service is up. A killed
// service leaves the file behind, so its presence alone does not prove that one is running.
QString quitEventSocket() {
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/KtVoClient_QuitCrashServer.event";
}

// Polls without running this thread's events.
bool pollUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The condition is asked before the clock, so it is tried at least once. It may also act, as
    // the last test's does by sending a quit on every turn.
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

QString crashServerProgram() {
    return KtVoTest::binaryDir() + "/bin/KtVoCrashServer";
}

}  // namespace

TEST(LauncherReport, ArgumentsInOrderAndKeyInTheEnvironment) {
    // Must exist before the launch, or the line about it would be missed.
    MessageCapture log;
    prepareSession(QString::fromUtf8(TV::kToken));
    LauncherStubs::writeStub("KtVoReport");
    VoClientCore::startLogsReport();
    const auto rec = waitForRun("KtVoReport");
    ASSERT_TRUE(rec.present);
    EXPECT_EQ(
        rec.args,
        QStringList({"--app_environment=pro",
                     "--request_url=https://api.example.test/vo-api/vo-vantis/ossSts/getQTToken",
                     "--class_id=12", "--lesson_id=34", "--user_id=u-1"}));
    // The fixed vector the uploader's tests decode.
    ASSERT_TRUE(rec.keySet);
    EXPECT_EQ(rec.key, QString::fromLatin1(TV::kScrambledDefaultKey));
    // The token travels scrambled in the key variable; the plain token variable must stay unset.
    EXPECT_FALSE(rec.tokenSet);
    EXPECT_TRUE(log.contains("launch report exe : true"));
    // Neither the token nor its scrambled form may appear in the log.
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QString::fromUtf8(TV::kToken)));
        EXPECT_FALSE(line.contains(rec.key));
    }
}

TEST(LauncherReport, UserIdsLessonIdsAndBaseTable) {
    struct Row {
        const char* userId;
        const char* uuid;
        int classId;
        int lessonId;
        const char* apiUrl;
        QStringList tail;  // request URL, class, lesson, user
    };
    const Row rows[] = {
        // Not logged in: the user of the last login.
        {"",
         "win-last",
         0,
         0,
         "https://a.test",
         {"--request_url=https://a.test/vo-vantis/ossSts/getQTToken", "--class_id=0",
          "--lesson_id=0", "--user_id=win-last"}},
        // Nobody ever logged in on this machine.
        {"",
         "",
         0,
         0,
         "https://a.test",
         {"--request_url=https://a.test/vo-vantis/ossSts/getQTToken", "--class_id=0",
          "--lesson_id=0", "--user_id="}},
        // The base is used unchanged, trailing slash and all.
        {"u-2",
         "win-last",
         7,
         8,
         "https://a.test/",
         {"--request_url=https://a.test//vo-vantis/ossSts/getQTToken", "--class_id=7",
          "--lesson_id=8", "--user_id=u-2"}},
        // Ids go out as unsigned numbers.
        {"u-3",
         "",
         -1,
         2,
         "",
         {"--request_url=/vo-vantis/ossSts/getQTToken", "--class_id=4294967295", "--lesson_id=2",
          "--user_id=u-3"}},
    };
    LauncherStubs::writeStub("KtVoReport");
    // One stub serves all rows, and the script numbers its runs. The counter goes up before use,
    // so the first row reads "KtVoReport.1.record"; a row that launched nothing would time out on
    // its own number.
    int run = 0;
    for (const Row& r : rows) {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.environment = "uat";
        core->m_appConfig.urls.apiUrl = r.apiUrl;
        // The core keeps its values between tests, so a token set earlier has to be cleared for
        // the check that no key is handed over.
        core->m_loginInfo.accessToken.clear();
        core->m_loginInfo.selfUser.userId = r.userId;
        core->m_loginInfo.uuid = r.uuid;
        core->m_courseInfo.classId = r.classId;
        core->m_courseInfo.lessonId = r.lessonId;
        VoClientCore::startLogsReport();
        const auto rec = waitForRun("KtVoReport", ++run);
        ASSERT_TRUE(rec.present) << run;
        // Comparing the whole list checks the order as well, and that no extra argument is passed.
        EXPECT_EQ(rec.args, QStringList{"--app_environment=uat"} + r.tail) << run;
        // No token: nothing to hand over.
        EXPECT_FALSE(rec.keySet) << run;
    }
}

TEST(LauncherReport, ScrambleKeyFromTheProgramSettings) {
    {
        // The inner block ends the life of the QSettings object, which writes the file to disk
        // before the launcher is called.
        QDir().mkpath(KtVoTest::programDir() + "/config");
        QSettings s(KtVoTest::programDir() + "/config/setting_core.ini", QSettings::IniFormat);
        s.setValue("report/scramble_key", QString::fromLatin1(TV::kOtherKey));
    }
    prepareSession(QString::fromUtf8(TV::kToken));
    LauncherStubs::writeStub("KtVoReport");
    VoClientCore::startLogsReport();
    const auto rec = waitForRun("KtVoReport");
    ASSERT_TRUE(rec.present);
    // The token is the same as in the first report test, so the configured key alone accounts for
    // the different result.
    EXPECT_EQ(rec.key, QString::fromLatin1(TV::kScrambledOtherKey));
}

TEST(LauncherReport, InheritedSecretsAreNotPassedOn) {
    // A client restarted after a crash got its token this way.
    qputenv("KTVO_ACCESS_TOKEN", "inherited-token");
    // A child process inherits its parent's environment unless told otherwise, so the launcher has
    // to take both variables out.
    qputenv("KTVO_REPORT_REQUEST_KEY", "inherited-key");
    // With an empty token the client has no key of its own to hand over; one found in the record
    // could only be the inherited one.
    prepareSession(QString());
    LauncherStubs::writeStub("KtVoReport");
    LauncherStubs::writeStub("KtVoCrashServer");
    VoClientCore::startLogsReport();
    VoClientCore::startCrashService();
    const auto report = waitForRun("KtVoReport");
    const auto service = waitForRun("KtVoCrashServer");
    // Removed before the first ASSERT, which would leave the test early and let the variables leak
    // into later ones.
    qunsetenv("KTVO_ACCESS_TOKEN");
    qunsetenv("KTVO_REPORT_REQUEST_KEY");
    ASSERT_TRUE(report.present);
    ASSERT_TRUE(service.present);
    EXPECT_FALSE(report.tokenSet);
    EXPECT_FALSE(report.keySet);
    EXPECT_FALSE(service.tokenSet);
    EXPECT_FALSE(service.keySet);
}

TEST(LauncherReport, MissingProgramsAreLoggedAsFalse) {
    // No stub is written here: the test relies on a program folder that holds neither program.
    MessageCapture log;
    prepareSession("t");
    VoClientCore::startLogsReport();
    VoClientCore::startCrashService();
    EXPECT_TRUE(log.contains("launch report exe : false"));
    EXPECT_TRUE(log.contains("launch crash service exe : false"));
}

TEST(LauncherCrashService, StartsWithTheProgramFolder) {
    MessageCapture log;
    LauncherStubs::writeStub("KtVoCrashServer");
    VoClientCore::startCrashService();
    const auto rec = waitForRun("KtVoCrashServer");
    ASSERT_TRUE(rec.present);
    EXPECT_EQ(rec.args, QStringList{KtVoTest::programDir()});
    EXPECT_TRUE(log.contains("launch crash service exe : true"));
}

TEST(LauncherCrashService, QuitEndsARunningServiceWithinABoundedWait) {
    ASSERT_TRUE(QFileInfo(crashServerProgram()).isExecutable());
    QProcess server;
    // Started directly and not through the launcher, because the QProcess object gives access to
    // the state and exit code checked below.
    server.start(crashServerProgram(), {KtVoTest::programDir()});
    ASSERT_TRUE(server.waitForStarted(5000));
    // A quit sent before the service listens would reach nobody, so the socket has to be there
    // first.
    ASSERT_TRUE(pollUntil([] { return QFileInfo::exists(quitEventSocket()); }, 10000));
    EXPECT_TRUE(QFileInfo(KtVoTest::programDir() + "/logs/crashes").isDir());

    // A second service finds the first and leaves at once.
    QProcess second;
    second.start(crashServerProgram(), {KtVoTest::programDir()});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(server.state(), QProcess::Running);

    QElapsedTimer t;
    t.start();
    VoClientCore::quitCrashService();
    // Two separate limits: the call itself must return within a second, while the service gets up
    // to five seconds to end.
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_TRUE(server.waitForFinished(5000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(quitEventSocket()));
}

TEST(LauncherCrashService, StartedByTheLauncherAndQuitAgain) {
    // The launcher starts what lies in the program folder, so the real program is linked in there.
    // No process handle comes back, which leaves the socket's coming and going as the evidence.
    ASSERT_TRUE(QFile::link(crashServerProgram(), KtVoTest::programDir() + "/KtVoCrashServer"));
    VoClientCore::startCrashService();
    ASSERT_TRUE(pollUntil([] { return QFileInfo::exists(quitEventSocket()); }, 10000));
    VoClientCore::quitCrashService();
    // The service removes its socket as it ends.
    EXPECT_TRUE(pollUntil([] { return !QFileInfo::exists(quitEventSocket()); }, 5000));
}

TEST(LauncherCrashService, QuitReturnsAtOnceWhenNoneRuns) {
    QElapsedTimer t;
    t.start();
    VoClientCore::quitCrashService();
    EXPECT_LT(t.elapsed(), 500);

    // The socket left by a service that was killed: still nobody to wake.
    QProcess server;
    server.start(crashServerProgram(), {KtVoTest::programDir()});
    ASSERT_TRUE(server.waitForStarted(5000));
    ASSERT_TRUE(pollUntil([] { return QFileInfo::exists(quitEventSocket()); }, 10000));
    // A kill leaves the service no chance to clean up, so its socket file stays. The check below
    // confirms that; without the file, the second timed quit would merely repeat the first case.
    server.kill();
    server.waitForFinished(5000);
    ASSERT_TRUE(QFileInfo::exists(quitEventSocket()));
    t.restart();
    VoClientCore::quitCrashService();
    EXPECT_LT(t.elapsed(), 500);

    // And a new service takes the name over: it hears the quit once it listens.
    QProcess next;
    next.start(crashServerProgram(), {KtVoTest::programDir()});
    ASSERT_TRUE(next.waitForStarted(5000));
    // The old file already exists, so its presence cannot tell when the new service listens. A
    // quit that comes too early is lost, and the next turn sends another; waitForFinished paces
    // the turns and notices the end.
    ASSERT_TRUE(pollUntil(
        [&next] {
            VoClientCore::quitCrashService();
            return next.waitForFinished(100);
        },
        10000));
    EXPECT_EQ(next.exitCode(), 0);
}

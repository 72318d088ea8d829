// The built client program on the shared X server: its own copy in the
// test's program folder, the test's user folders, the demo service on the
// loopback. What the client did is read from its log and the service's
// request log. Skipped without DISPLAY.
#include "demoservice.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// Also used on /proc, where a process can end between the listing and the read. That gives empty
// bytes, which then match nothing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each case gets a freshly scripted service, a copy of the client and new settings, then runs
// clients through start(). The cases watch them from outside, by polling log() and the service's
// requests, so most checks first wait for a line or a request that proves the client got that far.
class StartupXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoTest::adoptSharedDisplay();
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        // The rules can only be built once the service runs, because its base URL is filled into
        // them.
        const QJsonObject answer = m_service.command(
            QJsonObject{{"cmd", "script"}, {"rules", DemoService::rules(m_service.baseUrl())}});
        ASSERT_FALSE(answer.isEmpty());

        m_program = KtVoTest::programDir();
        QDir().mkpath(m_program + "/config");
        // A name of this run's own: a second start ends every other process
        // of its own name, and must not reach clients of other runs.
        m_client = m_program + "/KtVoClient_" + QString::number(QCoreApplication::applicationPid());
        // QFile::copy() does not overwrite, and the name holds only the process id, so the copy of
        // an earlier case in this run has to go first.
        QFile::remove(m_client);
        ASSERT_TRUE(QFile::copy(KtVoTest::binaryDir() + "/bin/KtVoClient", m_client));
        QFile::setPermissions(m_client, QFile::permissions(m_client) | QFile::ExeOwner);
        writeSettings(QString());
    }

    void TearDown() override {
        for (auto& p : m_processes) {
            // A case may leave its client running or stopped, so both are handled here. The wait
            // after kill() lets the process end before its QProcess is destroyed.
            if (p->state() != QProcess::NotRunning) {
                ::kill(pid_t(p->processId()), SIGCONT);
                p->kill();
                p->waitForFinished(10000);
            }
        }
        m_processes.clear();
        // Anything left that runs this run's copy (a process the client
        // forked) ends with the test.
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (number && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == m_client)
                ::kill(pid_t(pid), SIGKILL);
        }
    }

    // Returns void because ASSERT_TRUE can only be used in such a function. Each call writes the
    // whole file anew, so the extra text of an earlier call is gone. Call it before start().
    void writeSettings(const QString& extra) {
        ASSERT_TRUE(
            DemoService::writeSettings(m_program, m_service.baseUrl(), m_service.port(), extra));
    }

    // The returned pointer belongs to m_processes and is valid until TearDown. A failed start is
    // recorded as a test failure, but the pointer still comes back.
    QProcess* start(const QStringList& args, const QMap<QString, QString>& extraEnv = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        // Mesa's software GL compiles shaders with LLVM, whose frame
        // registration allocates under the unwinder's lock: with slow malloc
        // stacks that deadlocks. The client's own leak check is not what
        // these cases look at.
        env.insert("ASAN_OPTIONS", "fast_unwind_on_malloc=1:detect_leaks=0");
        // With a proxy set, requests meant for the loopback service could go elsewhere.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            env.remove(name);
        // Inserted last, so a case can override what is set above.
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
            env.insert(it.key(), it.value());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProgram(m_client);
        process->setArguments(args);
        // Error output lands in the same stream, so the readAll() in the failure messages shows
        // both.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start();
        EXPECT_TRUE(process->waitForStarted(10000));
        // The vector may move its elements as it grows, but the QProcess objects stay where they
        // are, so pointers from earlier calls remain good.
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    QStringList logFiles() const {
        return QDir(m_program + "/logs").entryList({"log_*.log"}, QDir::Files, QDir::Name);
    }
    // Reads all log files again on each call and joins them in name order. Clients of one case
    // share the folder, so a count covers all of them, and lines of an ended client still match
    // until the folder is removed.
    QString log() const {
        QString all;
        for (const QString& name : logFiles())
            all += QString::fromUtf8(readFile(m_program + "/logs/" + name));
        return all;
    }
    // Text that is already in the log counts at once. A case that runs several clients in turn has
    // to clear the logs between them or count the matches.
    bool waitForLog(const QString& text, int ceilingMs = 60000) {
        return KtVoTest::waitFor([&] { return log().contains(text); }, ceilingMs);
    }
    // The time of the first log line that contains `text`.
    QDateTime logTime(const QString& text) const {
        // Takes a line from its time stamp to the line end. Seconds and milliseconds are captured
        // apart: a stamp that ends in "05-250]" becomes second 5 plus 250 ms.
        static const QRegularExpression line(R"(\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)-(\d+)\][^\n]*)");
        auto it = line.globalMatch(log());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(0).contains(text)) continue;
            return QDateTime::fromString(m.captured(1), "yyyy-MM-dd hh:mm:ss")
                .addMSecs(m.captured(2).toInt());
        }
        // An invalid time means that no line matched. msecsTo() gives 0 for it.
        return QDateTime();
    }
    int requestsTo(const QString& path) {
        int n = 0;
        for (const QJsonValue& r : m_service.requests())
            if (r.toObject().value("path").toString() == path) ++n;
        return n;
    }
    // The parameters of the first event `eid` the client posted to the
    // tracking endpoint; empty while none came.
    QJsonObject trackedParams(const QString& eid) {
        for (const QJsonValue& r : m_service.requests()) {
            const QJsonObject request = r.toObject();
            if (request.value("path").toString() != QLatin1String("/tracker/recordBatch")) continue;
            // The parameters lie three layers deep: the body is an array of events, an event's ep
            // is a string that holds JSON, and event_param inside it is such a string again. Each
            // layer needs its own parse. One that is missing or malformed gives an empty object,
            // like an event that never came.
            const QJsonArray events =
                QJsonDocument::fromJson(request.value("body").toString().toUtf8()).array();
            for (const QJsonValue& e : events) {
                if (e.toObject().value("eid").toString() != eid) continue;
                const QJsonObject ep =
                    QJsonDocument::fromJson(e.toObject().value("ep").toString().toUtf8()).object();
                return QJsonDocument::fromJson(ep.value("event_param").toString().toUtf8()).object();
            }
        }
        return QJsonObject();
    }
    // The environments of the processes whose parent is `pid`.
    static QList<QByteArray> childEnvironments(qint64 pid) {
        // Finds direct children only, not their children. What environ shows is the environment a
        // process was started with, so a variable it removed later would still appear.
        QList<QByteArray> out;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            entry.toLongLong(&number);
            if (!number) continue;
            const QByteArray status = readFile("/proc/" + entry + "/status");
            // The leading line break ties the match to the start of a line in the status text.
            const QRegularExpression ppid(R"(\nPPid:\s*(\d+))");
            const QRegularExpressionMatch m = ppid.match(QString::fromLatin1(status));
            if (m.hasMatch() && m.captured(1).toLongLong() == pid)
                out.append(readFile("/proc/" + entry + "/environ"));
        }
        return out;
    }
    bool finished(QProcess* p, int ceilingMs) {
        return KtVoTest::waitFor([p] { return p->state() == QProcess::NotRunning; }, ceilingMs);
    }

    KtVoTest::HttpService m_service;
    QString m_program;
    QString m_client;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(StartupXvfb, SecondStartRaisesTheFirstAndExits) {
    QProcess* first = start({});
    // The second start may only come once the first is up, or the two would race for the lock.
    ASSERT_TRUE(waitForLog("home window shown")) << first->readAll().toStdString();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return requestsTo("/login") > 0; }, 60000));
    QProcess* second = start({});
    ASSERT_TRUE(finished(second, 60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    // Exit code 1 is the planned end of a second start. The exit status is checked apart from it,
    // since a crash could also leave a code.
    EXPECT_EQ(second->exitCode(), 1) << second->readAll().toStdString();
    EXPECT_TRUE(waitForLog("a second start asked for the window, raised: true", 10000));
    // No controller in the second: its log (opened by the controller) never began.
    EXPECT_EQ(log().count("client version:"), 1);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(StartupXvfb, HungFirstInstanceIsEndedAndTheSecondRuns) {
    QProcess* first = start({});
    // A process under SIGSTOP keeps its lock and its socket but answers nothing, which is how a
    // hung client looks to the second start.
    ASSERT_TRUE(waitForLog("home window shown"));
    ::kill(pid_t(first->processId()), SIGSTOP);
    QProcess* second = start({});
    ASSERT_TRUE(finished(first, 60000)) << "the hung client was not ended";
    // The first client logged this line before it was stopped, so the second one's window makes it
    // two.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log().count("home window shown") == 2; }, 120000))
        << second->readAll().toStdString() << log().toStdString();
    EXPECT_EQ(second->state(), QProcess::Running);
}

TEST_F(StartupXvfb, CrashRestartEntersTheClassroomOnAMatchingRecord) {
    // The record holds "tok-1" in both rounds and the ids on the command line match it, so the
    // token alone decides between classroom and home page.
    const struct {
        const char* token;
        bool entered;
    } rows[] = {{"tok-1", true}, {"other", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token);
        // The test plays the crashed client: it fills the core of its own process and saves the
        // record that the started client will find. The course info is cleared first so that
        // nothing from elsewhere gets into it.
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo = CourseInfo();
        core->m_courseInfo.classId = 5;
        core->m_courseInfo.lessonId = 6;
        core->m_courseInfo.lessonName = "Re-entry";
        core->m_loginInfo.accessToken = "tok-1";
        core->m_loginInfo.selfUser.userId = "u1";
        VoClientGlobal::saveDumpInfo();
        ASSERT_TRUE(QFile::exists(VoClientGlobal::dumpInfoFilePath()));
        // Without this the second round would find the "classroom window opened" line of the first
        // and fail.
        QDir(m_program + "/logs").removeRecursively();
        // The rules are sent again after the reset, so each round begins with the service set up
        // in the same way.
        ASSERT_TRUE(m_service.reset());
        m_service.command(
            QJsonObject{{"cmd", "script"}, {"rules", DemoService::rules(m_service.baseUrl())}});

        QProcess* client = start({"--is_dump=1", "--user_id=u1", "--class_id=5", "--lesson_id=6"},
                                 {{"KTVO_ACCESS_TOKEN", row.token}});
        if (row.entered) {
            ASSERT_TRUE(waitForLog("classroom window activated again"))
                << client->readAll().toStdString();
            EXPECT_TRUE(log().contains("classroom window opened: CAulinMainWindow"));
            // The live window itself: it covers the classroom while it enters
            // and opens the signalling session.
            EXPECT_TRUE(log().contains("CCoveredMsgWidget::showWidget- 9"));
            EXPECT_TRUE(log().contains("SocketIO connectServer:"));
            // Both times are the client's own stamps, so the polling of this test does not blur
            // the gap. If a line were missing, the gap would be 0 and fail the lower bound. Only
            // the upper bound is scaled for slow machines.
            const qint64 gap = logTime("classroom window opened")
                                   .msecsTo(logTime("classroom window activated again"));
            EXPECT_GE(gap, 950);
            EXPECT_LE(gap, KtVoTest::scaledMs(5000));
            EXPECT_FALSE(log().contains("home window shown"));
            // The configuration is fetched; the update check never asks.
            ASSERT_TRUE(KtVoTest::waitFor(
                [&] { return requestsTo("/vo-api/vo-config/config/whole/sync") > 0; }, 30000));
            EXPECT_EQ(requestsTo("/vo-api/vo-config/config/whole/sync"), 1);
            EXPECT_EQ(requestsTo("/update/check.json"), 0);
        } else {
            ASSERT_TRUE(waitForLog("home window shown")) << client->readAll().toStdString();
            EXPECT_FALSE(log().contains("classroom window opened"));
            // The web view's processes started after the token was read.
            ASSERT_TRUE(KtVoTest::waitFor([&] { return requestsTo("/login") > 0; }, 60000));
            const QList<QByteArray> children = childEnvironments(client->processId());
            // An empty list would let the loop below pass without looking at anything.
            EXPECT_FALSE(children.isEmpty());
            for (const QByteArray& environment : children)
                EXPECT_FALSE(environment.contains("KTVO_ACCESS_TOKEN="))
                    << "a child inherited the token";
        }
        // The command line and the token stay out of the log.
        EXPECT_FALSE(log().contains(row.token));
        client->kill();
        // The next round must not begin while this client still runs and writes to the log folder.
        ASSERT_TRUE(finished(client, 20000));
    }
}

TEST_F(StartupXvfb, TestModeEntersAtOnceAndStillChecksForUpdates) {
    // Replaces the file from SetUp; the client must find the section when it starts.
    writeSettings("[login]\nuse_config_login_for_test=true\n");
    QProcess* client = start({});
    ASSERT_TRUE(waitForLog("classroom window opened: CAulinMainWindow"))
        << client->readAll().toStdString();
    EXPECT_FALSE(log().contains("home window shown"));
    // The live window in test mode: its session values, no cover, no connection.
    EXPECT_TRUE(log().contains("classroom test mode: lesson"));
    // Waiting for the update check also gives the client time to go wrong: only then do the two
    // checks for missing lines below mean much.
    EXPECT_TRUE(KtVoTest::waitFor([&] { return requestsTo("/update/check.json") > 0; }, 60000));
    EXPECT_FALSE(log().contains("CCoveredMsgWidget::showWidget-"));
    EXPECT_FALSE(log().contains("SocketIO connectServer:"));
}

TEST_F(StartupXvfb, PreviousRunIsReportedFromTheDumpRecord) {
    // The two flags are written as a previous run would have left them. With neither set, no
    // report may appear in the log.
    const struct {
        bool dump;
        bool exception;
        const char* type;
    } rows[] = {{false, true, "exception"},
                {true, false, "dump"},
                {true, true, "dump_exception"},
                {false, false, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dump << row.exception);
        // Each round rewrites the file, because the client changes these flags while it runs.
        writeSettings(QStringLiteral("[dump_record]\nis_dump=%1\nis_exception=%2\n")
                          .arg(row.dump ? "true" : "false", row.exception ? "true" : "false"));
        QDir(m_program + "/logs").removeRecursively();
        QProcess* client = start({});
        ASSERT_TRUE(waitForLog("home window shown")) << client->readAll().toStdString();
        // The quotes belong to the searched text and hold the type whole: "dump" does not match a
        // line that reports "dump_exception".
        if (row.type)
            EXPECT_TRUE(log().contains(
                QStringLiteral("previous run ended uncleanly: \"%1\"").arg(row.type)))
                << log().toStdString();
        else
            EXPECT_FALSE(log().contains("previous run ended uncleanly"));
        QSettings s(m_program + "/config/setting_core.ini", QSettings::IniFormat);
        // Whatever the row began with, a running client's record reads exception true and dump
        // false. By the first row, a run that is killed now would be reported next time as
        // "exception".
        EXPECT_TRUE(s.value("dump_record/is_exception").toBool());
        EXPECT_FALSE(s.value("dump_record/is_dump").toBool());
        // The service is not reset between rounds and trackedParams() returns the first match, so
        // only the first row can be checked this way. Keep that row first.
        if (!row.dump && row.exception) {
            // The first start: its events reach the endpoint, the start event
            // with the driver's OpenGL version.
            ASSERT_TRUE(KtVoTest::waitFor([&] { return !trackedParams("open_app").isEmpty(); },
                                          30000));
            // Asked in the test's own process, so the comparison relies on both processes getting
            // the same OpenGL driver.
            const QString version = VoClientGlobal::openGLVersion();
            EXPECT_FALSE(version.isEmpty());
            EXPECT_EQ(trackedParams("open_app").value("opengl_ver").toString().toStdString(),
                      version.toStdString());
            EXPECT_EQ(trackedParams("app_exception").value("type").toString().toStdString(),
                      "exception_win");
        }
        // The client must be gone before the next round, or the next start would only raise its
        // window and exit.
        client->kill();
        ASSERT_TRUE(finished(client, 20000));
    }
}

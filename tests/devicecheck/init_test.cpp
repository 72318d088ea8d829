// Initialisation: the echo-test credentials from the loopback service and the
// variant they leave in force, the guard, the temporary broadcaster, and the
// reply's log line.
#include "devicechecktest.h"

#include "session/ktvocore.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

using namespace DeviceCheckTest;
using Access = ProClassDetectionTestAccess;
using KtVoTest::HttpReply;

class DetectionInit : public DeviceCheckFixture {
protected:
    // Every reply of the service object is released once handled.
    bool repliesReleased() {
        // Network replies are children of their manager until they are deleted, so an empty child
        // list means that each has been handled and deleted, not just finished.
        QNetworkAccessManager* manager = api->getNetworkAccessManager();
        return waitFor([manager] { return manager->findChildren<QNetworkReply*>().isEmpty(); });
    }
    // A key the engine didn't fill in comes back as an empty string, so a comparison with "echo"
    // or "fixed" fails for it too.
    static QString reportValue(const CProClassDetection& e, const char* key) {
        QMap<QString, QString> params;
        e.fillReportParams(params);
        return params.value(QString::fromLatin1(key));
    }
};

TEST_F(DetectionInit, TheCredentialAnswerDecidesTheVariant) {
    const QString echoStart = QStringLiteral("startEchoTest(null,true,tk-secret-77,echo-1)");
    struct Row {
        const char* what;
        HttpReply reply;
        bool guard;  // held, the guard's slot runs, then released
        bool echo;
        bool refused;  // the stand-in refuses the echo test
        const char* logged;
    };
    // Echo is expected only for a code of 0, as text or number, with complete data and an echo
    // test that starts. The remaining rows all end in the fixed variant, and the logged text tells
    // which cause was met. The cut-off row has spaces around the colon, so the token must be
    // blanked in raw text that can't be parsed as well.
    const Row rows[] = {
        {"code \"0\" with data", goodCredentials(), false, true, false, "\"token\":\"\""},
        {"code 0 as a number",
         HttpReply(200).body(R"({"code":0,"data":{"appId":"echo-app-1","channel":"echo-1",)"
                             R"("token":"tk-secret-77"}})"),
         false, true, false, "\"token\":\"\""},
        {"code \"1\"",
         HttpReply(200).json(QJsonObject{{"code", "1"}, {"data", goodCredentials().toJson()}}),
         false, false, false, "code \"1\""},
        {"no code", HttpReply(200).body(R"({"data":{"appId":"a","channel":"c","token":"t"}})"),
         false, false, false, "no echo-test credentials"},
        {"no data", HttpReply(200).json(QJsonObject{{"code", "0"}}), false, false, false,
         "no echo-test credentials"},
        {"data without a token",
         HttpReply(200).json(QJsonObject{
             {"code", "0"}, {"data", QJsonObject{{"appId", "echo-app-1"}, {"channel", "echo-1"}}}}),
         false, false, false, "onGetAgoraPreClassDetectionAppidFinished:"},
        {"not an object", HttpReply(200).body("[\"code\",\"0\"]"), false, false, false,
         "no JSON object"},
        {"cut-off JSON", HttpReply(200).body(R"({"code":"0","data":{"token" : "tk-secret-77")"),
         false, false, false, "\"token\" : \"\""},
        {"1 MiB of text", HttpReply(200).body(QByteArray(1 << 20, 'a')), false, false, false,
         "too large"},
        {"HTTP 500", HttpReply(500).json(QJsonObject{{"code", "0"}}), false, false, false,
         "credentials failed"},
        {"the echo test refused",
         goodCredentials(QStringLiteral("tk-secret-77"), QStringLiteral("频道")), false, false,
         true, "\"token\":\"\""},
        {"no answer: the guard, then a late good answer", goodCredentials().hold(), true, false,
         false, "after the guard"},
        {"no answer: the guard, then a late error", HttpReply(500).hold(), true, false, false,
         "after the guard"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        answerCredentials(row.reply);
        KtRtcTest::clearJournal();
        // Capturing begins before the engine is made, so lines written during construction count
        // as well.
        LogCapture log;
        makeEngine(true, false, false);
        // The spy is attached after the engine is made and still has to see "init", so the signal
        // must not come from within the constructor.
        EngineSignals sig(engine.get());
        if (row.guard) {
            // Waiting for the request first makes sure that the answer is really outstanding. The
            // slot is then called directly, which spares the row the guard's real delay, and the
            // engine must be initialised before the held answer is released.
            ASSERT_TRUE(service.waitForRequests(1));
            engine->onRequestTimeout();
            EXPECT_TRUE(Access::inited(*engine));
            ASSERT_TRUE(service.release());
        } else {
            ASSERT_TRUE(waitInit());
        }
        EXPECT_TRUE(repliesReleased());
        // Runs what the handled reply may have queued, so that a second "init" would be in the
        // list by the next check.
        drainEvents();
        // Exactly one signal, also in the guard rows, where both the guard and the late answer
        // reach the engine.
        EXPECT_EQ(sig.texts, QStringList{"init"});
        EXPECT_EQ(Access::echoInForce(*engine), row.echo);
        EXPECT_EQ(reportValue(*engine, "detection_type"), row.echo ? "echo" : "fixed");
        EXPECT_FALSE(Access::requestTimer(*engine)->isActive());

        const QStringList echoCalls = calls({"startEchoTest", "stopEchoTest"});
        const QStringList volumes = calls({"adjustPlaybackSignalVolume"});
        if (row.echo) {
            EXPECT_EQ(echoCalls, QStringList{echoStart});
            // The last volume set must be 0, so playback is silent while the echo test runs. With
            // an empty list, value(-1) gives an empty string, and the check fails without an index
            // error.
            EXPECT_EQ(volumes.value(volumes.size() - 1), "adjustPlaybackSignalVolume(0)");
        } else if (row.refused) {
            // A refused start is followed by a stop, hence two calls. The start's text isn't
            // compared because this row uses another channel.
            EXPECT_EQ(echoCalls.size(), 2) << echoCalls.join(' ').toStdString();
            EXPECT_EQ(echoCalls.value(1), "stopEchoTest()");
        } else {
            EXPECT_TRUE(echoCalls.isEmpty()) << echoCalls.join(' ').toStdString();
        }
        if (!row.echo) EXPECT_FALSE(volumes.contains("adjustPlaybackSignalVolume(0)"));
        EXPECT_EQ(KtRtcTest::state().echoTest, row.echo);

        EXPECT_TRUE(log.contains(QString::fromUtf8(row.logged))) << log.text().toStdString();
        // No log line carries the channel's token.
        EXPECT_FALSE(log.contains(QStringLiteral("tk-secret-77"))) << log.text().toStdString();
        // The bound is 65,536 characters against a body of 1,048,576 in the large row, so a log
        // that copied the reply would fail.
        EXPECT_LT(log.text().size(), 64 * 1024);
        // The engine goes within its own row, so the calls it makes on the way out come before the
        // next row clears the journal.
        dropEngine();
    }
}

TEST_F(DetectionInit, TheFixedVariantInitialisesAfterAShortDelayAndAsksNothing) {
    QElapsedTimer clock;
    clock.start();
    makeEngine(false, false, false);
    EngineSignals sig(engine.get());
    EXPECT_FALSE(Access::inited(*engine));
    ASSERT_TRUE(waitInit());
    // The clock starts before the engine is made, so the measured time can only be longer than the
    // delay itself and a slow machine can't break this lower bound.
    EXPECT_GE(clock.elapsed(), 95);
    EXPECT_EQ(sig.texts, QStringList{"init"});
    // The fixed variant has no answer to wait for and so doesn't even create the guard's timer.
    EXPECT_EQ(Access::requestTimer(*engine), nullptr);
    EXPECT_EQ(service.requests().size(), 0);
    EXPECT_TRUE(calls({"startEchoTest"}).isEmpty());
}

// The one real-time case: with no credential answer, the guard's 3000 ms.
TEST_F(DetectionInit, NoCredentialAnswerInitialisesTheFixedVariantAtTheGuard) {
    answerCredentials(HttpReply(200).body("{}").hold());
    QElapsedTimer clock;
    clock.start();
    makeEngine(true, false, false);
    EngineSignals sig(engine.get());
    // The wait's ceiling is 7000 ms, well past the guard, so that a late signal is still caught
    // and then judged by the bounds below.
    ASSERT_TRUE(waitFor([&] { return !sig.texts.isEmpty(); }, 3000 + 4000));
    const qint64 elapsed = clock.elapsed();
    // Allows the timer to fire up to 10 ms early. Where scaled() leaves 2000 unchanged, the
    // accepted window is 2990 to 5000 ms.
    EXPECT_GE(elapsed, 2990);
    EXPECT_LE(elapsed, 3000 + scaled(2000));
    EXPECT_EQ(sig.texts, QStringList{"init"});
    EXPECT_FALSE(Access::echoInForce(*engine));
    EXPECT_EQ(reportValue(*engine, "detection_type"), "fixed");
    // The held reply is let go and handled before the case ends, so no request is left open for
    // the teardown.
    ASSERT_TRUE(service.release());
    EXPECT_TRUE(repliesReleased());
}

TEST_F(DetectionInit, NoServiceObjectFallsBackAtTheGuard) {
    dropService();
    LogCapture log;
    makeEngine(true, false, false);
    EXPECT_TRUE(log.contains("no service object"));
    // With no service object no answer can come, so the guard's slot is the way to the fallback;
    // calling it directly avoids the 3000 ms wait.
    engine->onRequestTimeout();
    EXPECT_TRUE(Access::inited(*engine));
    EXPECT_FALSE(Access::echoInForce(*engine));
}

TEST_F(DetectionInit, AStudentIsATemporaryBroadcasterUntilTheEngineGoes) {
    struct Row {
        Role role;
        bool echo;
        bool inLesson;
        bool switched;
    };
    // The switch is expected for a student when the echo variant or a lesson applies. A student
    // with the fixed variant before a lesson keeps the role, and so do teachers and tutors in each
    // combination listed.
    const Row rows[] = {
        {Role::Student, true, false, true},  {Role::Student, false, true, true},
        {Role::Student, true, true, true},   {Role::Student, false, false, false},
        {Role::Teacher, true, false, false}, {Role::Teacher, false, true, false},
        {Role::Tutor, true, true, false},
    };
    // Set once for the whole table: the service isn't reset between rows, so the same rule answers
    // each echo row.
    answerCredentials(goodCredentials());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(roleName(row.role)) + (row.echo ? " echo" : " fixed") +
                     (row.inLesson ? " in a lesson" : ""));
        // The role has to be set before the bridge is initialised again, because the bridge gives
        // its engine a role at that point.
        setRole(row.role);
        // The bridge's engine is there already, with the role it gave.
        facade()->quit();
        ASSERT_TRUE(facade()->initAgoraSDK(QString(), false));
        // Drops the calls of the bridge's own start, so that a role set there isn't taken for the
        // detection engine's switch.
        KtRtcTest::clearJournal();
        makeEngine(row.echo, row.inLesson);
        EXPECT_EQ(Access::echoInForce(*engine), row.echo);
        // In the RTC SDK's numbering 1 is the broadcaster and 2 the audience.
        EXPECT_EQ(calls({"setClientRole"}),
                  row.switched ? QStringList{"setClientRole(1)"} : QStringList());
        // Cleared a second time, so that the check below sees only what the engine does as it
        // goes: a switched student returns to the audience, and where nothing was switched there
        // must be no role call.
        KtRtcTest::clearJournal();
        dropEngine();
        EXPECT_EQ(calls({"setClientRole"}),
                  row.switched ? QStringList{"setClientRole(2)"} : QStringList());
    }
}

}  // namespace

// The status decisions of the network detection, driven result by result while
// the worker's own probe hangs in the fake ping program.
#include "net/netprobesettings.h"
#include "net/networkdetection.h"
#include "ping_fake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMetaObject>

#include <memory>
#include <vector>

using KtVoCore::Internal::NetworkDetectionTestAccess;
using PingTest::ConfirmService;
using PingTest::FakePing;
using PingTest::waitUntil;

namespace {

// Drives the network detection to known points and checks its failure count, its status and the
// changes it announces. start() needs a confirmation URL and must run before feed(), which calls
// the slot onPingFinished by name and directly, so its effects on count and status are in place
// when feed() returns. The answer to a confirmation request arrives through the event loop
// instead, and the tests wait for it with waitUntil. The fake ping program keeps the real probe
// hanging, and its pid file and call log show when a probe started or ended.
class NetDetectState : public ::testing::Test {
protected:
    // Starts a detection whose first probe never ends, so only the results
    // the test feeds reach the status decision.
    void start(const QString& confirmationUrl) {
        // Both hosts hang because a probe started after a resume goes to image.test. If that one
        // answered, its result would mix with the fed ones.
        m_fake.hang(QStringLiteral("search.test"));
        m_fake.hang(QStringLiteral("image.test"));
        m_detection.reset(
            NetworkDetectionTestAccess::create(PingTest::loopbackSettings(confirmationUrl)));
        // There is no context object, so the lambda runs inside the emission and m_emitted can be
        // checked right after feed().
        QObject::connect(m_detection.get(), &CNetworkDetection::sigNetworkStatusChanged,
                         [this](bool online) { m_emitted.push_back(online); });
        // The pid file is moved into place complete, so a value above 0 means the hanging program
        // is really running.
        ASSERT_TRUE(
            waitUntil([this] { return m_fake.pid(QStringLiteral("search.test")) > 0; }, 10000))
            << "the first probe did not reach the fake ping program";
    }
    void feed(bool ok) {
        ASSERT_TRUE(QMetaObject::invokeMethod(m_detection.get(), "onPingFinished",
                                              Qt::DirectConnection, Q_ARG(bool, ok)));
    }
    // 'S' is a success and any other character a failure: "FFS" feeds two failures, then one
    // success.
    void feed(const QString& results) {
        for (QChar c : results) feed(c == QLatin1Char('S'));
    }
    int failCount() const { return NetworkDetectionTestAccess::failCount(m_detection.get()); }
    bool online() const { return m_detection->getCurNetworkStatus(); }

    FakePing m_fake;
    // Declared after m_fake, so it is destroyed first, while the fake ping program is still the
    // one in use.
    std::unique_ptr<CNetworkDetection> m_detection;
    std::vector<bool> m_emitted;
};

TEST_F(NetDetectState, ConfirmationWithoutAnswerGoesOfflineAtTheFourthFailure) {
    ConfirmService service({QStringLiteral("hold")});
    ASSERT_TRUE(service.isListening());
    start(service.url());

    feed(QStringLiteral("FF"));
    ASSERT_TRUE(waitUntil([&] { return service.requests() == 1; }, 10000))
        << "no confirmation request after two failures";
    EXPECT_TRUE(online());
    // With the confirmation still unanswered, the third failure is counted but does not change the
    // status.
    feed(QStringLiteral("F"));
    EXPECT_TRUE(online());
    EXPECT_EQ(failCount(), 3);
    EXPECT_TRUE(m_emitted.empty());

    // The fourth failure decides without the confirmation: the count goes from 3 to 4 and false is
    // emitted once.
    feed(QStringLiteral("F"));
    EXPECT_FALSE(online());
    EXPECT_EQ(m_emitted, std::vector<bool>{false});
    feed(QStringLiteral("FF"));
    EXPECT_EQ(m_emitted.size(), 1u) << "offline is announced once";
    EXPECT_EQ(service.requests(), 1) << "only the second failure asks for confirmation";

    // One success is enough to return online, however many failures came before it.
    feed(QStringLiteral("S"));
    EXPECT_TRUE(online());
    EXPECT_EQ(failCount(), 0);
    feed(QStringLiteral("SS"));
    EXPECT_EQ(m_emitted, (std::vector<bool>{false, true})) << "back online is announced once";
}

// A failed confirmation at two failures declares the network lost at once.
TEST_F(NetDetectState, FailedConfirmationGoesOfflineAtOnce) {
    struct Row {
        const char* name;
        bool closedPort;
    };
    for (const Row& row : {Row{"connection refused", true}, Row{"HTTP 500", false}}) {
        SCOPED_TRACE(row.name);
        // The old detection goes before m_emitted is cleared, so it cannot add to the new row's
        // list.
        m_detection.reset();
        m_emitted.clear();
        // Without this, start() would find the previous row's pid and return before the new probe
        // runs.
        m_fake.clearPid(QStringLiteral("search.test"));
        ConfirmService service({QStringLiteral("500")});
        start(row.closedPort ? ConfirmService::closedUrl() : service.url());
        feed(QStringLiteral("FF"));
        // The request is out, but its outcome needs the event loop, which has not run since the
        // feed.
        EXPECT_TRUE(online());
        ASSERT_TRUE(waitUntil([&] { return !m_emitted.empty(); }, 10000));
        EXPECT_EQ(m_emitted, std::vector<bool>{false});
        // Two failures were fed, yet the count is 4: a failed confirmation lifts it straight to
        // the offline limit.
        EXPECT_EQ(failCount(), 4);
        EXPECT_FALSE(online());
    }
}

TEST_F(NetDetectState, SuccessfulConfirmationResetsTheCount) {
    // The first confirmation answers, the second never does.
    ConfirmService service({QStringLiteral("200"), QStringLiteral("hold")});
    start(service.url());

    feed(QStringLiteral("FF"));
    // The answer 200 takes the count from 2 back to 0 without any successful ping.
    ASSERT_TRUE(waitUntil([&] { return failCount() == 0; }, 10000))
        << "a successful confirmation did not reset the count";
    EXPECT_TRUE(online());

    // Four further failures are needed; the second of them asks again.
    feed(QStringLiteral("FFF"));
    EXPECT_TRUE(online());
    EXPECT_TRUE(m_emitted.empty());
    feed(QStringLiteral("F"));
    EXPECT_FALSE(online());
    EXPECT_EQ(m_emitted, std::vector<bool>{false});
    // The request was started by the second of the new failures but reaches the service when the
    // event loop runs, hence the wait at the end.
    ASSERT_TRUE(waitUntil([&] { return service.requests() == 2; }, 10000));
}

TEST_F(NetDetectState, PausedStatusFollowsOutsideAndAnnouncesNothing) {
    start(ConfirmService::closedUrl());

    m_detection->setCurNetworkStatus(false);
    EXPECT_TRUE(online()) << "not paused: the outside status is ignored";

    m_detection->pauseDetection(true);
    EXPECT_TRUE(NetworkDetectionTestAccess::isPaused(m_detection.get()));
    // Five failures are one more than the limit, so they would turn the status offline if they
    // were counted.
    feed(QStringLiteral("FFFFF"));
    EXPECT_TRUE(online()) << "late probe results are ignored while paused";
    EXPECT_EQ(failCount(), 0);
    m_detection->setCurNetworkStatus(false);
    EXPECT_FALSE(online());
    // While paused a success does not override the outside status either.
    feed(QStringLiteral("S"));
    EXPECT_FALSE(online());
    m_detection->setCurNetworkStatus(true);
    m_detection->setCurNetworkStatus(false);
    EXPECT_TRUE(m_emitted.empty());

    m_detection->pauseDetection(false);
    // The status set from outside, offline, survives the resume. This success is therefore a
    // change and is announced, the first emission of the test.
    feed(QStringLiteral("S"));
    EXPECT_TRUE(online());
    EXPECT_EQ(m_emitted, std::vector<bool>{true});
}

// A confirmation started before the pause and answered during it changes nothing.
TEST_F(NetDetectState, ConfirmationAnsweredWhilePausedIsIgnored) {
    PingTest::LogCapture log;
    start(ConfirmService::closedUrl());
    feed(QStringLiteral("FF"));
    m_detection->pauseDetection(true);
    ASSERT_TRUE(waitUntil([&] { return log.count("confirmation request failed") == 1; }, 10000));
    // The log line may come before the rest of the failure handling, so the loop runs a little
    // longer.
    PingTest::spin(50);
    // Outside a pause the same failed confirmation would have made this 4 and the status offline.
    EXPECT_EQ(failCount(), 2);
    EXPECT_TRUE(online());
    EXPECT_TRUE(m_emitted.empty());
}

TEST_F(NetDetectState, StopEndsTheProbeAndLaterPausesDoNothing) {
    start(ConfirmService::closedUrl());
    const qint64 pid = m_fake.pid(QStringLiteral("search.test"));
    ASSERT_TRUE(PingTest::processExists(pid));

    QElapsedTimer clock;
    clock.start();
    m_detection->stopDetection();
    EXPECT_LT(clock.elapsed(), 5000);
    // No event loop ran since the call, so stopDetection itself must have ended and reaped the
    // child; a zombie would still count as existing.
    EXPECT_FALSE(PingTest::processExists(pid)) << "the ping child outlived stopDetection";

    m_detection->pauseDetection(true);
    EXPECT_FALSE(NetworkDetectionTestAccess::isPaused(m_detection.get()));
    m_detection->setCurNetworkStatus(false);
    EXPECT_TRUE(online());
    m_detection->stopDetection();  // a second stop is harmless
    // Three times the 100 ms probe interval, time enough for a forgotten timer to start a probe.
    PingTest::spin(300);
    EXPECT_EQ(m_fake.calls().size(), 1) << "a stopped detection probed again";
}

TEST_F(NetDetectState, PauseEndsARunningProbeAndResumeProbesAgain) {
    start(ConfirmService::closedUrl());
    const qint64 pid = m_fake.pid(QStringLiteral("search.test"));
    // The pid is kept in a local and the file removed, so a file that appears later belongs to a
    // new probe.
    m_fake.clearPid(QStringLiteral("search.test"));

    m_detection->pauseDetection(true);
    // Unlike stopDetection, pausing may end the child a little later, so this waits with the event
    // loop running.
    ASSERT_TRUE(waitUntil([&] { return !PingTest::processExists(pid); }, 5000))
        << "pausing left the ping child running";
    PingTest::spin(400);
    EXPECT_EQ(m_fake.calls().size(), 1) << "probes ran while paused";
    EXPECT_EQ(failCount(), 0) << "the killed probe counted as a failure";
    EXPECT_TRUE(m_emitted.empty());

    m_detection->pauseDetection(false);
    ASSERT_TRUE(waitUntil([&] { return m_fake.pid(QStringLiteral("image.test")) > 0; }, 5000))
        << "no probe after resuming";
    // The probe after the resume takes the other host; the interrupted search.test is not repeated
    // first.
    EXPECT_EQ(m_fake.calledHosts().join(',').toStdString(), "search.test,image.test");
}

}  // namespace

// The network detection end to end: its worker runs the (fake or real) ping
// program on its own thread and the status follows the probes.
#include "net/netprobesettings.h"
#include "net/networkdetection.h"
#include "ping_fake.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <signal.h>

#include <memory>
#include <vector>

using KtVoCore::Internal::NetworkDetectionTestAccess;
using PingTest::ConfirmService;
using PingTest::FakePing;
using PingTest::waitUntil;

namespace {

const QString kSearch = QStringLiteral("search.test");
const QString kImage = QStringLiteral("image.test");

struct Recorder {
    explicit Recorder(CNetworkDetection* detection) {
        QObject::connect(detection, &CNetworkDetection::sigNetworkStatusChanged,
                         [this](bool online) { emitted.push_back(online); });
    }
    std::vector<bool> emitted;
};

TEST(NetDetectProbe, OnlineOfflineAndBackOnline) {
    FakePing fake;
    fake.lost(kSearch);
    fake.lost(kImage);
    std::unique_ptr<CNetworkDetection> detection(NetworkDetectionTestAccess::create(
        PingTest::loopbackSettings(ConfirmService::closedUrl())));
    Recorder recorder(detection.get());
    EXPECT_TRUE(detection->getCurNetworkStatus());

    ASSERT_TRUE(waitUntil([&] { return !recorder.emitted.empty(); }, 15000))
        << "lost probes never took the network offline";
    EXPECT_EQ(recorder.emitted, std::vector<bool>{false});
    EXPECT_FALSE(detection->getCurNetworkStatus());

    fake.reply(kSearch, QStringLiteral("time=12.3 ms"));
    fake.reply(kImage, QStringLiteral("time=8 ms"));
    ASSERT_TRUE(waitUntil([&] { return recorder.emitted.size() == 2; }, 15000))
        << "answering probes never brought the network back";
    EXPECT_EQ(recorder.emitted, (std::vector<bool>{false, true}));
    EXPECT_TRUE(detection->getCurNetworkStatus());

    const int before = fake.calls().size();
    ASSERT_TRUE(waitUntil([&] { return fake.calls().size() >= before + 4; }, 15000));
    EXPECT_EQ(recorder.emitted.size(), 2u) << "further successes announced something";
    detection.reset();

    // One echo with a time limit, numeric, the C locale; the hosts alternate
    // from the search host on and never overlap.
    const QStringList calls = fake.calls();
    ASSERT_GE(calls.size(), 6);
    for (int i = 0; i < calls.size(); ++i) {
        const QString host = i % 2 == 0 ? kSearch : kImage;
        EXPECT_EQ(calls[i].toStdString(), ("C|-n -c 1 -W 4 " + host).toStdString()) << "call " << i;
    }
}

TEST(NetDetectProbe, PausedProbesStopAndResume) {
    FakePing fake;
    fake.lost(kSearch);
    fake.lost(kImage);
    std::unique_ptr<CNetworkDetection> detection(NetworkDetectionTestAccess::create(
        PingTest::loopbackSettings(ConfirmService::closedUrl())));
    Recorder recorder(detection.get());
    ASSERT_TRUE(waitUntil([&] { return fake.calls().size() >= 1; }, 10000));

    detection->pauseDetection(true);
    PingTest::spin(1000);  // the worker takes the pause
    const int paused = fake.calls().size();
    PingTest::spin(600);
    EXPECT_EQ(fake.calls().size(), paused) << "probes ran while paused";
    EXPECT_TRUE(recorder.emitted.empty());
    EXPECT_TRUE(detection->getCurNetworkStatus());
    EXPECT_EQ(NetworkDetectionTestAccess::failCount(detection.get()), 0);

    detection->pauseDetection(false);
    ASSERT_TRUE(waitUntil([&] { return !recorder.emitted.empty(); }, 15000))
        << "resumed probes did not take the network offline";
    EXPECT_GT(fake.calls().size(), paused);
    EXPECT_EQ(recorder.emitted, std::vector<bool>{false});
}

// A probe that does not end holds the next ones back: ticks are skipped, never
// overlapped. A probe killed from outside counts as a failure.
TEST(NetDetectProbe, AHangingProbeHoldsTheNextOnesBack) {
    FakePing fake;
    fake.hang(kSearch);
    fake.lost(kImage);
    ConfirmService service({QStringLiteral("hold")});
    std::unique_ptr<CNetworkDetection> detection(
        NetworkDetectionTestAccess::create(PingTest::loopbackSettings(service.url())));
    Recorder recorder(detection.get());
    ASSERT_TRUE(waitUntil([&] { return fake.pid(kSearch) > 0; }, 10000));
    const qint64 pid = fake.pid(kSearch);
    fake.clearPid(kSearch);

    PingTest::spin(800);  // eight ticks of 100 ms
    EXPECT_EQ(fake.calls().size(), 1) << "a probe started while the previous one still ran";
    EXPECT_EQ(NetworkDetectionTestAccess::failCount(detection.get()), 0);

    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    // Killed: one failure; the image host is lost: two; the search host hangs again.
    ASSERT_TRUE(waitUntil([&] { return fake.pid(kSearch) > 0; }, 10000));
    ASSERT_TRUE(waitUntil(
        [&] { return NetworkDetectionTestAccess::failCount(detection.get()) == 2; }, 10000));
    PingTest::spin(500);
    EXPECT_EQ(fake.calledHosts().join(',').toStdString(),
              (kSearch + "," + kImage + "," + kSearch).toStdString());
    EXPECT_EQ(NetworkDetectionTestAccess::failCount(detection.get()), 2);
    EXPECT_TRUE(detection->getCurNetworkStatus());
    EXPECT_TRUE(recorder.emitted.empty());
    detection.reset();
    EXPECT_FALSE(PingTest::processExists(fake.pid(kSearch)));
}

// Without a ping program every probe counts as reachable; that is logged once.
TEST(NetDetectProbe, PingProgramThatCannotStartCountsAsReachable) {
    PingTest::LogCapture log;
    KtVoCore::Internal::setPingProgramForTests(KtVoTest::tempRoot() + "/no/such/ping");
    ConfirmService service({QStringLiteral("hold")});
    std::unique_ptr<CNetworkDetection> detection(
        NetworkDetectionTestAccess::create(PingTest::loopbackSettings(service.url())));
    Recorder recorder(detection.get());
    const QString message = QStringLiteral("the ping program cannot be started");
    ASSERT_TRUE(waitUntil([&] { return log.count(message) == 1; }, 10000));

    // Offline by four fed failures; the next probe that cannot start brings it back.
    for (int i = 0; i < 4; ++i)
        QMetaObject::invokeMethod(detection.get(), "onPingFinished", Qt::DirectConnection,
                                  Q_ARG(bool, false));
    ASSERT_FALSE(detection->getCurNetworkStatus());
    ASSERT_TRUE(waitUntil([&] { return recorder.emitted.size() == 2; }, 10000));
    EXPECT_EQ(recorder.emitted, (std::vector<bool>{false, true}));
    PingTest::spin(400);  // several more probes
    EXPECT_EQ(log.count(message), 1) << "the start failure was logged more than once";
    detection.reset();
    KtVoCore::Internal::setPingProgramForTests(QString());
}

TEST(NetDetectProbe, RealPingOfTheLoopbackCountsAsSuccess) {
    QString why;
    if (!PingTest::realPingWorks(&why)) GTEST_SKIP() << why.toStdString();
    KtVoCore::Internal::NetworkProbeSettings settings =
        PingTest::loopbackSettings(ConfirmService::closedUrl(), 200);
    settings.searchHost = QStringLiteral("127.0.0.1");
    settings.imageHost = QStringLiteral("127.0.0.1");
    std::unique_ptr<CNetworkDetection> detection(NetworkDetectionTestAccess::create(settings));
    Recorder recorder(detection.get());

    // A fed failure, then a real probe must clear it and announce nothing.
    QMetaObject::invokeMethod(detection.get(), "onPingFinished", Qt::DirectConnection,
                              Q_ARG(bool, false));
    ASSERT_TRUE(waitUntil(
        [&] { return NetworkDetectionTestAccess::failCount(detection.get()) == 0; }, 15000))
        << "no real ping of 127.0.0.1 counted as a success";
    PingTest::spin(600);
    EXPECT_EQ(NetworkDetectionTestAccess::failCount(detection.get()), 0);
    EXPECT_TRUE(detection->getCurNetworkStatus());
    EXPECT_TRUE(recorder.emitted.empty());
}

}  // namespace

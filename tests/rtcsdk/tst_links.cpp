// Link tests: the echo test, the last-mile quality test and the probe.
#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;

namespace {

class EngineLinks : public EngineTest {};

TEST_F(EngineLinks, EchoTestCapturesReportsTheOwnLevelAndStops) {
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) {
        k.localAudioLevel = 255;
        k.statsIntervalMs = 50;
    });
    // The injected level and the microphone's volume are both at 255, which is what lets the test
    // expect a reported level of exactly 255.
    KtRtcTest::setDeviceVolume(KtRtcTest::DeviceKind::Recording, 255);
    initialize();
    engine->enableVideo();
    RtcEngineParameters(engine).enableAudioVolumeIndication(50, 5, false);
    EchoTestConfiguration config;
    config.token = "echo-token";
    config.channelId = "echo-1";
    ASSERT_EQ(engine->startEchoTest(config), 0);
    EXPECT_EQ(engine->startEchoTest(config), -KT_ERR_REFUSED);
    EXPECT_TRUE(KtRtcTest::state().echoTest);
    ASSERT_TRUE(waitFor([&] { return video.frames(true).size() >= 2; }));
    ASSERT_TRUE(handler.waitFor("onAudioVolumeIndication", 2));
    // at(0) throws on an empty speaker list, so a report without speakers fails the test and is
    // not read out of bounds.
    EXPECT_EQ(handler.calls("onAudioVolumeIndication").back().speakers.at(0).volume, 255u);
    ASSERT_TRUE(handler.waitFor("onRtcStats"));  // the echo channel's statistics

    ASSERT_EQ(engine->stopEchoTest(), 0);
    EXPECT_FALSE(KtRtcTest::state().echoTest);
    // Callbacks already under way get 100 ms to arrive before the counts are taken. The counts
    // must then hold for 200 ms, in which a 50 ms report interval would have added about four
    // more.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t frames = video.frames(true).size(), reports = handler.calls().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(video.frames(true).size(), frames);
    EXPECT_EQ(handler.calls().size(), reports);

    config.channelId = "";
    // Checked after the stop, since a running test would answer with the refusal seen above and
    // hide the check of the channel id.
    EXPECT_EQ(engine->startEchoTest(config), -KT_ERR_INVALID_ARGUMENT);
}

TEST_F(EngineLinks, CannedResultsAfterTheDelay) {
    LastmileProbeResult canned;
    canned.state = KT_LASTMILE_PROBE_RESULT_COMPLETE;
    canned.rtt = 123;
    canned.uplinkReport.packetLossRate = 7;
    // The delay and both results are in place before the engine starts, so both tests below answer
    // with them.
    KtRtcTest::changeKnobs([&canned](KtRtcTest::Knobs& k) {
        k.linkTestDelayMs = 150;
        k.lastmileQuality = QUALITY_POOR;
        k.probeResult = canned;
    });
    initialize(false);
    // Taken before either test is started, so the measured time covers the whole delay.
    const auto start = Clock::now();
    ASSERT_EQ(engine->enableLastmileTest(), 0);
    LastmileProbeConfig probe;
    probe.probeUplink = true;
    probe.expectedUplinkBitrate = 100000;
    probe.expectedDownlinkBitrate = 100000;
    ASSERT_EQ(engine->startLastmileProbeTest(probe), 0);
    ASSERT_TRUE(handler.waitFor("onLastmileQuality"));
    ASSERT_TRUE(handler.waitFor("onLastmileProbeResult"));
    const Call quality = handler.calls("onLastmileQuality").front();
    EXPECT_EQ(quality.ints[0], QUALITY_POOR);
    // The delay is 150 ms; asking for 140 leaves 10 ms for timer inaccuracy.
    EXPECT_GE(quality.at - start, std::chrono::milliseconds(140));
    const Call result = handler.calls("onLastmileProbeResult").front();
    EXPECT_EQ(result.probe.rtt, 123u);
    EXPECT_EQ(result.probe.uplinkReport.packetLossRate, 7u);

    // A test switched off before its delay reports nothing.
    handler.clear();
    engine->enableLastmileTest();
    engine->disableLastmileTest();
    engine->startLastmileProbeTest(probe);
    engine->stopLastmileProbeTest();
    // 300 ms is twice the set delay, so a result that had not been cancelled would have arrived by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(handler.calls().empty());
}

TEST_F(EngineLinks, ScreenCaptureIsKeptAsAState) {
    initialize(false);
    // The region and the parameters keep their defaults, which appear in the journal text below
    // after the screen's 0,0,1280,720.
    Rectangle screen{0, 0, 1280, 720}, region;
    ScreenCaptureParameters params;
    ASSERT_EQ(engine->startScreenCaptureByScreenRect(screen, region, params), 0);
    EXPECT_EQ(engine->setScreenCaptureContentHint(CONTENT_HINT_DETAILS), 0);
    EXPECT_TRUE(KtRtcTest::state().screenCapture);
    EXPECT_EQ(engine->stopScreenCapture(), 0);
    EXPECT_FALSE(KtRtcTest::state().screenCapture);
    screen.width = 0;
    EXPECT_EQ(engine->startScreenCaptureByScreenRect(screen, region, params),
              -KT_ERR_INVALID_ARGUMENT);
    const auto journal = KtRtcTest::journal();
    // The search stops at the first match, so it finds the call with width 1280 and not the later
    // one with width 0.
    const auto it =
        std::find_if(journal.begin(), journal.end(), [](const KtRtcTest::JournalEntry& e) {
            return e.name == "startScreenCaptureByScreenRect";
        });
    // Must be an ASSERT: the next check dereferences the iterator.
    ASSERT_NE(it, journal.end());
    EXPECT_EQ(it->text(),
              "startScreenCaptureByScreenRect(0,0,1280,720,0,0,0,0,1920,1080,5,0,true)");
}

}  // namespace

// Volume indication, the recording test's level and the mixed audio frames.
#include <numeric>

#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;
using KtRtcTest::DeviceKind;

namespace {

// Drives the engine through volume reports, the recording device test, mixed audio frames and the
// start of local audio, and checks what the recording handler and the audio observer received. The
// fixture sorts volume callbacks into own and remote ones by the uid of their first speaker and
// works out the rate of reports from their time stamps. Reports arrive while the test thread
// waits, so the tests poll with waitFor before they judge a value. To show that something has
// stopped they sleep, take a count, sleep again and expect the same count.
class EngineAudio : public EngineTest {
protected:
    // An own report has exactly one speaker, with uid 0. The size is tested first, so a report
    // without speakers is passed over before speakers[0] is read.
    std::vector<Call> ownReports() const {
        std::vector<Call> out;
        for (const Call& c : handler.calls("onAudioVolumeIndication"))
            if (c.speakers.size() == 1 && c.speakers[0].uid == 0) out.push_back(c);
        return out;
    }
    // The first speaker alone decides that a report is remote. A report without speakers lands in
    // neither list.
    std::vector<Call> remoteReports() const {
        std::vector<Call> out;
        for (const Call& c : handler.calls("onAudioVolumeIndication"))
            if (!c.speakers.empty() && c.speakers[0].uid != 0) out.push_back(c);
        return out;
    }
    // Only the first and last time count: 11 calls spanning 1000 ms have 10 gaps and give 100.
    // With fewer than two calls there is no gap to divide by, and the result is 0.
    static double meanSpacingMs(const std::vector<Call>& calls) {
        if (calls.size() < 2) return 0;
        return std::chrono::duration<double, std::milli>(calls.back().at - calls.front().at)
                   .count() /
               double(calls.size() - 1);
    }
};

TEST_F(EngineAudio, VolumeIndicationEveryIntervalUntilSwitchedOff) {
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 200; });
    // At device volume 255 the knob's level 200 is reported as 200; at volume 0, set further down,
    // it is reported as 0.
    KtRtcTest::setDeviceVolume(DeviceKind::Recording, 255);
    KtRtcTest::addRemoteUser({21, true, false, 0, 0, 0, 0, 0, 100});
    KtRtcTest::addRemoteUser({22, true, false, 0, 0, 0, 0, 0, 50});
    initialize(false);
    engine->setClientRole(CLIENT_ROLE_BROADCASTER);
    joinAndWait();
    ASSERT_EQ(RtcEngineParameters(engine).enableAudioVolumeIndication(100, 3, false), 0);
    ASSERT_TRUE(waitFor([&] { return ownReports().size() >= 11; }));

    // A copy, so that spacing and last volume are read from one set of reports while more come in.
    const std::vector<Call> own = ownReports();
    EXPECT_NEAR(meanSpacingMs(own), 100.0, 15.0);
    EXPECT_EQ(own.back().speakers[0].volume, 200u);
    EXPECT_EQ(own.back().ints[1], 200);  // the total of an own report is its volume
    const Call remote = remoteReports().back();
    ASSERT_EQ(remote.speakers.size(), 2u);
    EXPECT_EQ(remote.speakers[0].uid, 21u);
    EXPECT_EQ(remote.speakers[0].volume, 100u);
    EXPECT_EQ(remote.speakers[1].volume, 50u);

    // A muted user's level no longer counts; the own level follows the device.
    engine->muteRemoteAudioStream(22, true);
    KtRtcTest::setDeviceVolume(DeviceKind::Recording, 0);
    // This counts own and remote reports together, so four more leave room for reports of both
    // kinds made after the change.
    const size_t before = handler.count("onAudioVolumeIndication");
    ASSERT_TRUE(waitFor([&] { return handler.count("onAudioVolumeIndication") >= before + 4; }));
    EXPECT_EQ(remoteReports().back().speakers.size(), 1u);
    EXPECT_EQ(ownReports().back().speakers[0].volume, 0u);

    ASSERT_EQ(RtcEngineParameters(engine).enableAudioVolumeIndication(0, 3, false), 0);
    // The first sleep lets a report already under way arrive. The second spans three of the former
    // 100 ms intervals, so a timer still running would raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const size_t stopped = handler.count("onAudioVolumeIndication");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(handler.count("onAudioVolumeIndication"), stopped);
}

TEST_F(EngineAudio, RecordingTestDrivesTheOwnLevel) {
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 120; });
    KtRtcTest::setDeviceVolume(DeviceKind::Recording, 255);
    initialize(false);
    AAudioDeviceManager devices(engine);
    ASSERT_TRUE(devices);
    // No channel is joined in this test: the device test alone brings the own reports.
    ASSERT_EQ(devices->startRecordingDeviceTest(50), 0);
    EXPECT_EQ(devices->startRecordingDeviceTest(50), -KT_ERR_REFUSED);
    ASSERT_TRUE(waitFor([&] { return ownReports().size() >= 6; }));
    EXPECT_NEAR(meanSpacingMs(ownReports()), 50.0, 10.0);
    EXPECT_EQ(ownReports().back().speakers[0].volume, 120u);

    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 30; });
    ASSERT_TRUE(waitFor([&] { return ownReports().back().speakers[0].volume == 30u; }));
    ASSERT_EQ(devices->setRecordingDeviceMute(true), 0);
    ASSERT_TRUE(waitFor([&] { return ownReports().back().speakers[0].volume == 0u; }));

    ASSERT_EQ(devices->stopRecordingDeviceTest(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t n = ownReports().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ownReports().size(), n);
}

TEST_F(EngineAudio, MixedFramesWhileJoinedInTheGivenFormat) {
    initialize();
    ASSERT_EQ(engine->setMixedAudioFrameParameters(44100, 1024), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(audio.mixed().empty());  // not in a channel yet

    joinAndWait();
    // At about 43 frames a second, 50 frames take some 1.16 s, so the first second is complete
    // when it is counted.
    ASSERT_TRUE(waitFor([&] { return audio.mixed().size() >= 50; }));
    const std::vector<AudioCall> frames = audio.mixed();
    int inFirstSecond = 0;
    for (const AudioCall& f : frames) {
        EXPECT_EQ(f.samples, 1024);
        EXPECT_EQ(f.samplesPerSec, 44100);
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.bytesPerSample, 2);
        // Time runs from the first frame, not from the join, so a slow start does not lower the
        // count.
        if (f.at - frames.front().at < std::chrono::seconds(1)) ++inFirstSecond;
    }
    EXPECT_NEAR(inFirstSecond, 43, 3);  // 44100 / 1024 frames a second

    engine->leaveChannel();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t n = audio.mixed().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(audio.mixed().size(), n);
}

TEST_F(EngineAudio, LocalAudioStartsForABroadcasterInTheChannel) {
    initialize(false);
    joinAndWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.count("onLocalAudioStateChanged"), 0u);  // audience
    engine->setClientRole(CLIENT_ROLE_BROADCASTER);
    ASSERT_TRUE(handler.waitFor("onFirstLocalAudioFrame"));
    EXPECT_EQ(handler.calls("onLocalAudioStateChanged").front().ints,
              (std::vector<long long>{LOCAL_AUDIO_STREAM_STATE_RECORDING, 0}));

    // Without a microphone the start fails.
    engine->setClientRole(CLIENT_ROLE_AUDIENCE);
    // The microphone goes while the role is audience, so the next change to broadcaster has to
    // start recording without one.
    KtRtcTest::removeDevice(DeviceKind::Recording, "recording-1");
    engine->setClientRole(CLIENT_ROLE_BROADCASTER);
    ASSERT_TRUE(waitFor([&] {
        return handler.calls("onLocalAudioStateChanged").back().ints[0] ==
               LOCAL_AUDIO_STREAM_STATE_FAILED;
    }));
}

}  // namespace

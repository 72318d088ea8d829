// Threads of the engine: callbacks away from the caller, and the two releases.
#include <atomic>
#include <memory>

#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;

namespace {

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class EngineThreads : public EngineTest {};

// Each recorded call and frame carries the id of the thread it came on. The test first makes every
// kind happen, then compares the ids.
TEST_F(EngineThreads, CallbacksAndFramesNeverComeOnTheCallersThread) {
    // Short intervals here and for the volume indication keep the waits below brief.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.statsIntervalMs = 50; });
    KtRtcTest::addRemoteUser({42});
    initialize();
    engine->enableVideo();
    RtcEngineParameters(engine).enableAudioVolumeIndication(50, 3, false);
    engine->setMixedAudioFrameParameters(44100, 1024);
    engine->muteRemoteVideoStream(42, false);
    joinAndWait();
    // These waits must all succeed before the ids are compared: over empty lists the loops would
    // pass without checking anything, and front() would have no element.
    ASSERT_TRUE(handler.waitFor("onRtcStats"));
    ASSERT_TRUE(handler.waitFor("onAudioVolumeIndication"));
    ASSERT_TRUE(
        waitFor([&] { return !video.frames(true).empty() && !video.frames(false, 42).empty(); }));
    ASSERT_TRUE(waitFor([&] { return !audio.mixed().empty(); }));
    ASSERT_TRUE(KtRtcTest::fireEvent([](IRtcEngineEventHandler& h) { h.onError(101, "fired"); }));
    ASSERT_TRUE(handler.waitFor("onError"));

    std::set<std::thread::id> callbackThreads;
    for (const Call& c : handler.calls()) {
        EXPECT_NE(c.thread, testThread) << c.name;
        callbackThreads.insert(c.thread);
    }
    // One callback thread, in order; frames on their own threads.
    EXPECT_EQ(callbackThreads.size(), 1u);
    for (const FrameCall& f : video.frames()) {
        EXPECT_NE(f.thread, testThread);
        EXPECT_FALSE(callbackThreads.count(f.thread));
    }
    for (const AudioCall& a : audio.mixed()) EXPECT_NE(a.thread, testThread);
    // Own video, remote video and mixed audio are compared by their first frames: own video must
    // share its thread with neither of the others.
    EXPECT_NE(video.frames(true).front().thread, video.frames(false, 42).front().thread);
    EXPECT_NE(video.frames(true).front().thread, audio.mixed().front().thread);
}

// A synchronous release must have ended all threads by the time it returns, so the count is
// checked with no wait in between.
TEST_F(EngineThreads, SyncReleaseEndsEveryThreadAndNoCallbackFollows) {
    KtRtcTest::addRemoteUser({5});
    initialize();
    engine->enableVideo();
    RtcEngineParameters(engine).enableAudioVolumeIndication(20, 3, false);
    engine->setMixedAudioFrameParameters(44100, 1024);
    engine->setDefaultMuteAllRemoteVideoStreams(false);
    joinAndWait();
    ASSERT_TRUE(waitFor([&] { return !video.frames(false, 5).empty(); }));
    EXPECT_GE(KtRtcTest::liveThreads(), 5);  // callbacks, capture, audio, two render threads

    releaseEngine(true);
    EXPECT_EQ(KtRtcTest::liveThreads(), 0);
    // The totals are taken after the release. With the volume indication set to 20 ms, a thread
    // still running would have time for about ten more calls in the 200 ms sleep.
    const size_t callbacks = handler.calls().size();
    const size_t frames = video.frames().size();
    const size_t mixed = audio.mixed().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(handler.calls().size(), callbacks);
    EXPECT_EQ(video.frames().size(), frames);
    EXPECT_EQ(audio.mixed().size(), mixed);
}

// The first callback is held for 600 ms and the second waits behind it on the same thread. Release
// is called about 100 ms in, with some 500 ms of the first still to run.
TEST_F(EngineThreads, AsyncReleaseReturnsAtOnceWhileACallbackRuns) {
    initialize();
    handler.blockMs = 600;
    ASSERT_TRUE(KtRtcTest::fireEvent([](IRtcEngineEventHandler& h) { h.onNetworkTypeChanged(1); }));
    ASSERT_TRUE(KtRtcTest::fireEvent([](IRtcEngineEventHandler& h) { h.onNetworkTypeChanged(2); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the first callback is under way

    const auto before = Clock::now();
    releaseEngine(false);
    // A release that waited for the callback would take about 500 ms, so the 300 ms limit tells
    // the two apart.
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(300));
    // The count below is final only when the threads have ended; until then the queued callback
    // might still start.
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(5000)));
    // The callback under way finished; the one queued behind it never started.
    EXPECT_EQ(handler.count("onNetworkTypeChanged"), 1u);
}

// The synchronous release runs on the callback thread here. Waiting for that thread to end would
// mean waiting for itself, for ever.
TEST_F(EngineThreads, ReleaseFromInsideACallbackDoesNotWaitForItself) {
    initialize();
    // The callback works on its own copy of the pointer, as the test sets the member to null while
    // the callback may still be running.
    IRtcEngine* e = engine;
    // Atomic because it is written on the callback thread and read on this one.
    std::atomic<bool> released{false};
    ASSERT_TRUE(KtRtcTest::fireEvent([e, &released](IRtcEngineEventHandler&) {
        e->release(true);
        released = true;
    }));
    engine = nullptr;  // released by the callback
    ASSERT_TRUE(waitFor([&] { return released.load(); }));
    // The callback thread was still in use when release returned inside it, so its end has to be
    // awaited separately.
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(5000)));
}

// An interface fetched before the release stays callable until its own release. Calls that return
// a number give the error code, those that return a pointer give null.
TEST_F(EngineThreads, CallsAfterReleaseOnQueriedInterfacesAnswerNotInitialised) {
    initialize();
    void* p = nullptr;
    ASSERT_EQ(engine->queryInterface(AGORA_IID_AUDIO_DEVICE_MANAGER, &p), 0);
    auto* devices = static_cast<IAudioDeviceManager*>(p);
    releaseEngine(true);
    int volume = 0;
    EXPECT_EQ(devices->getPlaybackDeviceVolume(&volume), -KT_ERR_NOT_INITIALIZED);
    EXPECT_EQ(devices->enumeratePlaybackDevices(), nullptr);
    devices->release();
}

// Join, leave and release in a loop with every thread busy; run under the
// sanitizers (TSan in its own tree) to find races and leaks.
TEST(EngineStress, JoinLeaveReleaseLoop) {
    // There is no fixture here, so the test resets the shared test state itself, before and after.
    KtRtcTest::reset();
    // Tiny delays and intervals make the threads meet as often as possible.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) {
        k.joinDelayMs = 1;
        k.statsIntervalMs = 5;
        k.linkTestDelayMs = 1;
        k.localAudioLevel = 90;
    });
    KtRtcTest::addRemoteUser({11, true, true, 176, 132, 60});
    KtRtcTest::addRemoteUser({12, true, true, 64, 48, 60, 90, 2, 40});
    // An unset, unreadable or non-positive value gives the default of 40 rounds.
    const int rounds = qEnvironmentVariableIntValue("KTVO_RTC_STRESS_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("KTVO_RTC_STRESS_ROUNDS")
                           : 40;
    // After an asynchronous release a callback under way may still use them.
    std::vector<std::unique_ptr<RecordingHandler>> handlers;
    // The vectors hold pointers, so growing them does not move the objects that earlier rounds'
    // threads may still use.
    std::vector<std::unique_ptr<RecordingAudioObserver>> audios;
    for (int i = 0; i < rounds; ++i) {
        handlers.push_back(std::make_unique<RecordingHandler>());
        audios.push_back(std::make_unique<RecordingAudioObserver>());
        RecordingHandler& handler = *handlers.back();
        RecordingAudioObserver& audio = *audios.back();
        RecordingVideoObserver video;  // unregistered (and so unused) before it goes
        IRtcEngine* engine = createAgoraRtcEngine();
        RtcEngineContext context;
        context.eventHandler = &handler;
        context.appId = "stress";
        ASSERT_EQ(engine->initialize(context), 0);
        void* p = nullptr;
        ASSERT_EQ(engine->queryInterface(AGORA_IID_MEDIA_ENGINE, &p), 0);
        auto* media = static_cast<agora::media::IMediaEngine*>(p);
        media->registerVideoFrameObserver(&video);
        media->registerAudioFrameObserver(&audio);
        engine->enableVideo();
        engine->setClientRole(CLIENT_ROLE_BROADCASTER);
        VideoEncoderConfiguration config;
        config.dimensions = {64, 48};
        config.frameRate = 60;
        engine->setVideoEncoderConfiguration(config);
        RtcEngineParameters parameters(engine);
        parameters.enableAudioVolumeIndication(5, 3, false);
        engine->setMixedAudioFrameParameters(8000, 80);
        engine->setDefaultMuteAllRemoteVideoStreams(false);
        engine->enableLastmileTest();
        ASSERT_EQ(engine->joinChannel(nullptr, "stress", nullptr, 100 + i), 0);
        // Leave at once in some rounds, after frames flowed in the others.
        if (i % 2) waitFor([&] { return !video.frames().empty(); }, 2000);
        engine->muteRemoteVideoStream(12, i % 3 == 0);
        KtRtcTest::fireEvent([](IRtcEngineEventHandler& h) { h.onNetworkTypeChanged(2); });
        engine->leaveChannel();
        // In every third round the release meets a channel that has just been joined again.
        if (i % 3 == 0) engine->joinChannel(nullptr, "stress", nullptr, 100 + i);
        // The video observer lives on this round's stack, so it is taken off before the round
        // ends. The audio observer stays registered and is kept alive by the vector.
        media->registerVideoFrameObserver(nullptr);
        media->release();
        // Every fourth round releases asynchronously. Rounds 0, 12, 24 and 36 combine that with
        // the second join.
        engine->release(i % 4 != 0);
        if (i % 4 == 0) {
            ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        }
    }
    // The handlers and audio observers are destroyed on return, so no engine thread may be left by
    // then.
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
    KtRtcTest::reset();
}

}  // namespace

// Own video (capture, the sent copy, frame layouts) and remote users' video.
#include <algorithm>
#include <tuple>

#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;
using Observer = agora::media::IVideoFrameObserver;

namespace {

// In these tests video.frames(true) lists the engine's own captured frames, and
// video.frames(false, uid) those of one remote user.
class EngineVideo : public EngineTest {
protected:
    // A failed ASSERT in this helper, as in startCapturing, leaves only the helper; the calling
    // test runs on, already marked as failed.
    void encoder(int width, int height, int fps,
                 VIDEO_MIRROR_MODE_TYPE mirror = VIDEO_MIRROR_MODE_AUTO) {
        VideoEncoderConfiguration c;
        c.dimensions = {width, height};
        c.frameRate = fps;
        c.mirrorMode = mirror;
        ASSERT_EQ(engine->setVideoEncoderConfiguration(c), 0);
    }
    // Returns once a first own frame has arrived, so the tests that use it change settings on a
    // running stream.
    void startCapturing() {
        initialize();
        engine->enableVideo();
        engine->setClientRole(CLIENT_ROLE_BROADCASTER);
        encoder(160, 120, 30);
        joinAndWait();
        ASSERT_TRUE(waitFor([&] { return !video.frames(true).empty(); }));
    }
};

TEST_F(EngineVideo, CapturesAtTheEncoderSizeAndRate) {
    initialize();
    engine->enableVideo();
    encoder(320, 240, 7);
    joinAndWait();
    // At 7 frames a second the ninth comes about 1.14 s after the first, so the first second is
    // complete when the counting starts.
    ASSERT_TRUE(waitFor([&] { return video.frames(true).size() >= 9; }));
    const std::vector<FrameCall> frames = video.frames(true);
    const Clock::time_point start = frames.front().at;
    int inFirstSecond = 0;
    for (const FrameCall& f : frames) {
        EXPECT_EQ(f.width, 320);
        EXPECT_EQ(f.height, 240);
        EXPECT_EQ(f.type, Observer::FRAME_TYPE_YUV420);
        if (f.at - start < std::chrono::seconds(1)) ++inFirstSecond;
    }
    // Frames at 0, 1/7 ... 6/7 s make seven. The eighth is due right at one second and may fall on
    // either side, hence the tolerance of 1.
    EXPECT_NEAR(inFirstSecond, 7, 1);
    // The frame counter is drawn into every frame.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].pattern, i + 1);
    ASSERT_TRUE(handler.waitFor("onFirstLocalVideoFrame"));
    EXPECT_EQ(handler.calls("onFirstLocalVideoFrame").front().ints[0], 320);
    EXPECT_EQ(handler.calls("onLocalVideoStateChanged").front().ints,
              (std::vector<long long>{LOCAL_VIDEO_STREAM_STATE_CAPTURING, 0}));
}

// Each row gets a new engine with the same small encoder setup; only its setUp step decides
// whether own frames should come.
TEST_F(EngineVideo, CapturesOnlyWhileJoinedPreviewingOrTesting) {
    struct Row {
        const char* what;
        std::function<void(IRtcEngine*)> setUp;
        bool frames;
    };
    const std::vector<Row> rows = {
        {"video enabled, not joined", [](IRtcEngine*) {}, false},
        {"joined without enableVideo", [](IRtcEngine* e) { e->joinChannel("", "1", "", 1); },
         false},
        {"joined with the four switches off",
         [](IRtcEngine* e) {
             e->enableVideo();
             RtcEngineParameters(e).enableLocalVideo(false);
             e->joinChannel("", "1", "", 1);
         },
         false},
        {"joined",
         [](IRtcEngine* e) {
             e->enableVideo();
             e->joinChannel("", "1", "", 1);
         },
         true},
        {"preview: the four switches on outside a channel",
         [](IRtcEngine* e) {
             e->enableVideo();
             RtcEngineParameters(e).enableLocalVideo(true);
         },
         true},
        {"camera test",
         [](IRtcEngine* e) {
             e->enableVideo();
             // This wrapper is gone when the lambda returns, yet frames are still expected: the
             // device test has to run on without it.
             AVideoDeviceManager devices(e);
             devices->startDeviceTest(nullptr);
         },
         true},
        {"echo test",
         [](IRtcEngine* e) {
             e->enableVideo();
             EchoTestConfiguration c;
             c.channelId = "echo";
             e->startEchoTest(c);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The order matters: the old engine's threads must have ended before the recorder is
        // cleared, or a late frame could count for this row.
        releaseEngine(true);
        KtRtcTest::reset();
        video.clear();
        engine = createAgoraRtcEngine();
        initialize();
        encoder(64, 48, 30);
        row.setUp(engine);
        if (row.frames)
            EXPECT_TRUE(waitFor([&] { return video.frames(true).size() >= 3; }));
        else {
            // At 30 frames a second about seven would arrive in this time, so an empty list means
            // that capture is off.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            EXPECT_TRUE(video.frames(true).empty());
        }
    }
}

// The observer may change a frame in place, and the sent copy is made afterwards. The test edits
// the luma plane and looks for the change in the sent bytes.
TEST_F(EngineVideo, WhatTheObserverLeavesIsSent) {
    // Rows are stepped by the stride but filled only to the width. With 8 bytes of padding, row 1
    // starts at byte 168 and not at 160.
    video.edit = [](VideoFrame& f) {
        // A grey band over the top rows of the luma plane.
        for (int y = 0; y < 10; ++y)
            std::fill_n(static_cast<uint8_t*>(f.yBuffer) + y * f.yStride, f.width, uint8_t(77));
    };
    // Set before capturing starts, so that the frames are padded from the first one on.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.captureStridePadding = 8; });
    startCapturing();
    ASSERT_TRUE(waitFor([] { return KtRtcTest::sentFrameCount() >= 2; }));
    KtRtcTest::SentFrame sent;
    ASSERT_TRUE(KtRtcTest::lastSentFrame(sent));
    EXPECT_EQ(sent.width, 160);
    EXPECT_EQ(sent.height, 120);
    // 19200 luma bytes and two chroma planes of 4800 make 28800. Padding left in the copy would
    // make it larger.
    ASSERT_EQ(sent.data.size(), 160u * 120 + 2 * 80 * 60);  // tight planes, padding dropped
    EXPECT_TRUE(std::all_of(sent.data.begin(), sent.data.begin() + 160 * 10,
                            [](uint8_t b) { return b == 77; }));
    // Row 60 lies below the ten edited rows, so the picture there must be as it was drawn.
    EXPECT_EQ(sent.data[160 * 60 + 1], 235);  // the white bar below
    // Recomputes the checksum over the sent bytes: xor with the byte, then multiply, wrapping at
    // 64 bits. The start value and the multiplier must stay the same as on the sending side.
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : sent.data) h = (h ^ b) * 1099511628211ull;
    EXPECT_EQ(sent.checksum, h);

    // An audience member sends nothing.
    engine->setClientRole(CLIENT_ROLE_AUDIENCE);
    const uint64_t n = KtRtcTest::sentFrameCount();
    const size_t captured = video.frames(true).size();
    // Three more captured frames show that capture goes on, so the standing count below means that
    // only sending has stopped. One frame may have been under way at the role change.
    ASSERT_TRUE(waitFor([&] { return video.frames(true).size() >= captured + 3; }));
    EXPECT_LE(KtRtcTest::sentFrameCount(), n + 1);
}

TEST_F(EngineVideo, EncoderMirrorMirrorsTheSentCopy) {
    startCapturing();
    for (const bool mirrored : {false, true}) {
        encoder(160, 120, 30, mirrored ? VIDEO_MIRROR_MODE_ENABLED : VIDEO_MIRROR_MODE_DISABLED);
        const uint64_t n = KtRtcTest::sentFrameCount();
        // Waits for two more frames because the first one may have been copied before the new
        // mirror mode took effect.
        ASSERT_TRUE(waitFor([&] { return KtRtcTest::sentFrameCount() >= n + 2; }));
        KtRtcTest::SentFrame sent;
        ASSERT_TRUE(KtRtcTest::lastSentFrame(sent));
        // The first and the last luma byte of row 60, at 9600 and 9759. Mirroring must swap the
        // two bars.
        const uint8_t left = sent.data[160 * 60], right = sent.data[160 * 60 + 159];
        EXPECT_EQ(left, mirrored ? 16 : 235);  // black bar or white bar at the left edge
        EXPECT_EQ(right, mirrored ? 235 : 16);
    }
}

// The frame layout is changed on a running capture, by knob or by the observer's own preference,
// and read back from the type and strides that arrive.
TEST_F(EngineVideo, PaddedStridesAndRgbaFramesArrive) {
    struct PreferRgba : RecordingVideoObserver {
        VIDEO_FRAME_TYPE getVideoFormatPreference() override { return FRAME_TYPE_RGBA; }
    };
    struct Row {
        const char* what;
        std::function<void(KtRtcTest::Knobs&)> knob;
        bool preferRgba;
        // For a width of 160, padding of 32 gives 160 + 32 = 192 for luma and 80 + 32 = 112 for
        // chroma. RGBA is one plane of 160 x 4 = 640 bytes a row, so its second stride is 0.
        int type, yStride, uStride;
    };
    const std::vector<Row> rows = {
        {"tight I420", [](KtRtcTest::Knobs&) {}, false, Observer::FRAME_TYPE_YUV420, 160, 80},
        {"padded I420", [](KtRtcTest::Knobs& k) { k.captureStridePadding = 32; }, false,
         Observer::FRAME_TYPE_YUV420, 192, 112},
        {"RGBA by knob", [](KtRtcTest::Knobs& k) { k.captureRgba = true; }, false,
         Observer::FRAME_TYPE_RGBA, 640, 0},
        {"RGBA by the observer's preference", [](KtRtcTest::Knobs&) {}, true,
         Observer::FRAME_TYPE_RGBA, 640, 0},
    };
    startCapturing();
    PreferRgba rgbaObserver;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Puts the knobs back first, so that one row's padding or format does not carry over into
        // the next.
        KtRtcTest::reset();
        KtRtcTest::changeKnobs(row.knob);
        RecordingVideoObserver& observer = row.preferRgba ? rgbaObserver : video;
        observer.clear();
        ASSERT_EQ(mediaEngine()->registerVideoFrameObserver(&observer), 0);
        // Cleared a second time because an observer that was already registered may have recorded
        // frames of the old layout since the first clear.
        observer.clear();
        ASSERT_TRUE(waitFor([&] { return observer.frames(true).size() >= 2; }));
        // Takes the newest of at least two frames, as the first may still have the old layout.
        const FrameCall f = observer.frames(true).back();
        EXPECT_EQ(f.type, row.type);
        EXPECT_EQ(f.yStride, row.yStride);
        EXPECT_EQ(f.uStride, row.uStride);
        EXPECT_NE(f.pattern, UINT32_MAX);
    }
    // The last row leaves the local observer registered. The fixture's own takes its place before
    // the local one is destroyed.
    mediaEngine()->registerVideoFrameObserver(&video);
}

// Two users with different sizes, rotations and formats are muted, unmuted and muted again, and
// their frames must follow each change.
TEST_F(EngineVideo, RemoteVideoFlowsOnRenderThreadsOnlyWhileUnmuted) {
    KtRtcTest::addRemoteUser({1, true, true, 176, 132, 15});
    KtRtcTest::addRemoteUser({2, true, true, 640, 360, 15, 90, Observer::FRAME_TYPE_RGBA});
    initialize();
    engine->setDefaultMuteAllRemoteVideoStreams(true);
    joinAndWait();
    // At 15 frames a second, about three frames per user would show up in this time if the default
    // mute did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(video.frames(false, 1).empty());
    EXPECT_TRUE(video.frames(false, 2).empty());

    // Unmuting a single user overrides the default set for all.
    engine->muteRemoteVideoStream(1, false);
    engine->muteRemoteVideoStream(2, false);
    ASSERT_TRUE(waitFor(
        [&] { return video.frames(false, 1).size() >= 3 && video.frames(false, 2).size() >= 3; }));
    const FrameCall small = video.frames(false, 1).back(), large = video.frames(false, 2).back();
    EXPECT_EQ(std::make_tuple(small.width, small.height, small.rotation, small.type),
              std::make_tuple(176, 132, 0, int(Observer::FRAME_TYPE_YUV420)));
    // Rotation is only reported: the frame marked 90 still arrives as 640 x 360, with width and
    // height not swapped.
    EXPECT_EQ(std::make_tuple(large.width, large.height, large.rotation, large.type),
              std::make_tuple(640, 360, 90, int(Observer::FRAME_TYPE_RGBA)));
    std::set<std::thread::id> threads;
    for (const FrameCall& f : video.frames(false, 1)) threads.insert(f.thread);
    for (const FrameCall& f : video.frames(false, 2)) threads.insert(f.thread);
    // Both users' frames together must show at least two threads; one thread serving both would
    // leave a single id.
    EXPECT_GE(threads.size(), 2u);
    EXPECT_EQ(handler.calls("onRemoteVideoStateChanged").front().ints[1],
              REMOTE_VIDEO_STATE_STARTING);

    engine->muteRemoteVideoStream(1, true);
    engine->muteRemoteVideoStream(2, true);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(150));  // a frame under way may still land
    // The counts are taken after the grace period and must not change from here on.
    const size_t n1 = video.frames(false, 1).size(), n2 = video.frames(false, 2).size();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(video.frames(false, 1).size(), n1);
    EXPECT_EQ(video.frames(false, 2).size(), n2);
    const Call stopped = handler.calls("onRemoteVideoStateChanged").back();
    EXPECT_EQ(stopped.ints[1], KT_REMOTE_STATE_STOPPED);
    EXPECT_EQ(stopped.ints[2], KT_REMOTE_REASON_LOCAL_MUTED);
}

TEST_F(EngineVideo, RemoteUsersMutingThemselvesOrLeaving) {
    KtRtcTest::addRemoteUser({3, true, true, 96, 64, 30});
    initialize();
    joinAndWait();
    ASSERT_TRUE(waitFor([&] { return !video.frames(false, 3).empty(); }));

    // Adding a user under an id that is already there updates that user. The third field turns
    // from true to false, which the engine reports as the user muting video.
    KtRtcTest::addRemoteUser({3, true, false, 96, 64, 30});
    ASSERT_TRUE(handler.waitFor("onUserMuteVideo"));
    EXPECT_EQ(handler.calls("onUserMuteVideo").front().ints, (std::vector<long long>{3, 1}));
    // Looks at the newest state change and its reason instead of a count, as other changes may
    // have been recorded before it.
    ASSERT_TRUE(waitFor([&] {
        const auto c = handler.calls("onRemoteVideoStateChanged");
        return !c.empty() && c.back().ints[2] == KT_REMOTE_REASON_REMOTE_MUTED;
    }));

    KtRtcTest::addRemoteUser({3, true, true, 96, 64, 30});
    // The total of two covers the mute and this unmute. Waiting for it makes sure that the user
    // leaves only after the unmute has been seen.
    ASSERT_TRUE(handler.waitFor("onUserMuteVideo", 2));
    KtRtcTest::removeRemoteUser(3);
    ASSERT_TRUE(waitFor([&] {
        const auto c = handler.calls("onRemoteAudioStateChanged");
        return !c.empty() && c.back().ints[2] == KT_REMOTE_REASON_REMOTE_OFFLINE;
    }));
}

// Streams of one rate started apart keep one frame clock: a window showing
// them repaints once per frame for all, not once per stream.
TEST_F(EngineVideo, RemoteStreamsOfOneRateDeliverTogether) {
    // At 15 frames a second a period is about 67 ms. With a clock of its own, the second stream
    // would stay some 25 ms off the first, well over the 10 ms allowed below.
    KtRtcTest::addRemoteUser({4, true, true, 96, 64, 15});
    KtRtcTest::addRemoteUser({5, true, true, 96, 64, 15});
    initialize();
    engine->setDefaultMuteAllRemoteVideoStreams(true);
    joinAndWait();
    engine->muteRemoteVideoStream(4, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));  // over a third of a period
    engine->muteRemoteVideoStream(5, false);
    ASSERT_TRUE(waitFor(
        [&] { return video.frames(false, 4).size() >= 10 && video.frames(false, 5).size() >= 10; }));
    const std::vector<FrameCall> first = video.frames(false, 4), second = video.frames(false, 5);
    // For each frame of the second stream, the distance to the nearest frame of the first, whether
    // that came before or after it.
    std::vector<Clock::duration> apart;
    for (const FrameCall& f : second) {
        Clock::duration nearest = Clock::duration::max();
        for (const FrameCall& g : first)
            nearest = std::min(nearest, f.at > g.at ? f.at - g.at : g.at - f.at);
        apart.push_back(nearest);
    }
    std::sort(apart.begin(), apart.end());
    // The median, so a few late frames, or early ones without a partner, do not decide. Of ten
    // sorted distances this is the sixth, so at least six must be under 10 ms.
    EXPECT_LT(apart[apart.size() / 2], std::chrono::milliseconds(10));
}

}  // namespace

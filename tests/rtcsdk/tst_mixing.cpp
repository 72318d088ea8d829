// Mixing of local audio files and sound effects, over files made with the
// ffmpeg CLI during the test.
#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;

namespace {

// Mixing goes through a RtcEngineParameters wrapper that each test gets on its own engine. Its
// calls answer with a return code at once, while the course of playback arrives later as recorded
// onAudioMixingStateChanged calls.
class EngineMixing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        initialize(false);
        parameters = std::make_unique<RtcEngineParameters>(engine);
    }
    void TearDown() override {
        // The wrapper was built on the engine, so it goes first, before the base class tears down.
        parameters.reset();
        EngineTest::TearDown();
    }
    // Gives the first integer of each recorded call, in order. Tests compare the whole list, so an
    // extra or repeated state fails as well as a missing one.
    std::vector<long long> states() const {
        std::vector<long long> out;
        for (const Call& c : handler.calls("onAudioMixingStateChanged")) out.push_back(c.ints[0]);
        return out;
    }
    // n is a total since the handler was last cleared, not a number of further calls: the state
    // after the second step is waitForStates(2).
    bool waitForStates(size_t n, int ceilingMs = 5000) const {
        return handler.waitFor("onAudioMixingStateChanged", n, ceilingMs);
    }
    std::unique_ptr<RtcEngineParameters> parameters;
};

// The length is asked for in two ways: by path from the engine, and without a path for the file
// being mixed.
TEST_F(EngineMixing, DurationsOfWavAndMp3Files) {
    struct Row {
        const char* file;
        double seconds;
        // Extra ffmpeg options for the encoder; the WAV rows need none.
        const char* codec;
    };
    const std::vector<Row> rows = {
        {"tone.wav", 2.0, ""},
        {"tone.mp3", 2.5, "-c:a libmp3lame -b:a 128k"},
        {"short.wav", 0.3, ""},
        {"stereo.mp3", 1.2, "-ac 2 -c:a libmp3lame -b:a 64k"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = makeAudio(row.file, row.seconds, row.codec);
        ASSERT_FALSE(path.empty());
        // MP3 holds whole frames of samples, so its length is seldom exact. For 2.5 s anything
        // from 2450 to 2550 ms passes.
        EXPECT_NEAR(engine->getAudioMixingDuration(path.c_str()), row.seconds * 1000, 50);
        ASSERT_EQ(parameters->startAudioMixing(path.c_str(), false, false, 1), 0);
        EXPECT_NEAR(parameters->getAudioMixingDuration(), row.seconds * 1000, 50);
        // Without this the last file would still be mixed at the check after the loop, which
        // expects 0.
        parameters->stopAudioMixing();
    }
    EXPECT_EQ(parameters->getAudioMixingDuration(), 0);  // nothing mixed now
}

TEST_F(EngineMixing, PauseHoldsThePositionResumeGoesOnStopEnds) {
    // Three seconds is far more than the 500 ms of sleep during playback, so the end of the file
    // cannot add a state of its own.
    const std::string path = makeAudio("tone.wav", 3.0);
    ASSERT_EQ(parameters->startAudioMixing(path.c_str(), false, false, 1), 0);
    ASSERT_TRUE(waitForStates(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(parameters->pauseAudioMixing(), 0);
    ASSERT_TRUE(waitForStates(2));
    // Read only once the pause has been reported. The exact comparison after the next sleep then
    // shows that the position stands still.
    const int paused = parameters->getAudioMixingCurrentPosition();
    EXPECT_GE(paused, 250);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(parameters->getAudioMixingCurrentPosition(), paused);

    ASSERT_EQ(parameters->resumeAudioMixing(), 0);
    ASSERT_TRUE(waitForStates(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int resumed = parameters->getAudioMixingCurrentPosition();
    // From a pause at 310 ms, the position must now be from 460 to 1309 ms. The wide upper limit
    // allows for a slow machine.
    EXPECT_GE(resumed, paused + 150);
    EXPECT_LT(resumed, paused + 1000);

    ASSERT_EQ(parameters->stopAudioMixing(), 0);
    ASSERT_TRUE(waitForStates(4));
    EXPECT_EQ(states(),
              (std::vector<long long>{AUDIO_MIXING_STATE_PLAYING, AUDIO_MIXING_STATE_PAUSED,
                                      AUDIO_MIXING_STATE_PLAYING, AUDIO_MIXING_STATE_STOPPED}));
    EXPECT_EQ(parameters->getAudioMixingCurrentPosition(), 0);
    EXPECT_EQ(parameters->pauseAudioMixing(), -KT_ERR_NOT_PLAYING);
}

// The expected time is the part after the start position, times the cycles: 3 x 250 = 750 ms, or
// 2000 - 1500 = 500 ms.
TEST_F(EngineMixing, EndOfFileStopsAfterTheCyclesFromTheStartPosition) {
    struct Row {
        const char* what;
        double seconds;
        int cycle, startPos;
        int expectedMs;
    };
    const std::vector<Row> rows = {
        {"once", 0.3, 1, 0, 300},
        {"three times", 0.25, 3, 0, 750},
        {"from 1.5 s of 2 s", 2.0, 1, 1500, 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops the states of the row before, or waitForStates(2) would be met at once.
        handler.clear();
        const std::string path = makeAudio("end.wav", row.seconds);
        const auto start = Clock::now();
        ASSERT_EQ(parameters->startAudioMixing(path.c_str(), false, false, row.cycle, row.startPos),
                  0);
        if (row.startPos) {
            // Playback may already have moved on from the start position, hence no exact value.
            EXPECT_GE(parameters->getAudioMixingCurrentPosition(), row.startPos);
        }
        ASSERT_TRUE(waitForStates(2));
        // Uses the time stored with the stop callback, so a late wake-up of the waiting test does
        // not count.
        const double ms = std::chrono::duration<double, std::milli>(
                              handler.calls("onAudioMixingStateChanged")[1].at - start)
                              .count();
        EXPECT_GE(ms, row.expectedMs - 20);
        EXPECT_LT(ms, row.expectedMs + scaled(250));
        EXPECT_EQ(states(),
                  (std::vector<long long>{AUDIO_MIXING_STATE_PLAYING, AUDIO_MIXING_STATE_STOPPED}));
    }
}

// A file that cannot be opened is no error of the call itself: starting returns 0 and the failure
// comes as a callback. Bad arguments, tested at the end, are refused by the return value.
TEST_F(EngineMixing, MissingUndecodableOrRemoteFilesFail) {
    const std::vector<std::string> rows = {
        tempPath("missing.wav"),
        writeFile("bad.mp3", "this is no audio at all, only text in a file named like one"),
        writeFile("empty.wav", ""),
        "http://127.0.0.1:9/tone.mp3",
        "rtmp://127.0.0.1/live/tone",
    };
    for (const std::string& file : rows) {
        SCOPED_TRACE(file);
        handler.clear();
        ASSERT_EQ(parameters->startAudioMixing(file.c_str(), false, false, 1), 0);
        ASSERT_TRUE(waitForStates(1));
        const Call failed = handler.calls("onAudioMixingStateChanged").front();
        EXPECT_EQ(failed.ints, (std::vector<long long>{AUDIO_MIXING_STATE_FAILED,
                                                       KT_AUDIO_MIXING_ERROR_CAN_NOT_OPEN}));
        EXPECT_EQ(engine->getAudioMixingDuration(file.c_str()), -KT_ERR_FILE_OPEN);
        EXPECT_EQ(KtRtcTest::state().mixingState, AUDIO_MIXING_STATE_FAILED);
    }
    struct Bad {
        const char* file;
        int cycle, startPos;
    };
    // A missing file would give 0 here, so the refusals of x.wav must come from its numbers: no
    // cycles, -2 cycles or a negative start.
    for (const Bad& b :
         {Bad{"", 1, 0}, Bad{"x.wav", 0, 0}, Bad{"x.wav", -2, 0}, Bad{"x.wav", 1, -5}})
        EXPECT_EQ(parameters->startAudioMixing(b.file, false, false, b.cycle, b.startPos),
                  -KT_ERR_INVALID_ARGUMENT);
}

TEST_F(EngineMixing, SeekAndVolumes) {
    const std::string path = makeAudio("tone.wav", 2.0);
    ASSERT_EQ(parameters->startAudioMixing(path.c_str(), false, false, 1), 0);
    // Pausing keeps the position from moving, so the seek below can be checked to the millisecond.
    ASSERT_EQ(parameters->pauseAudioMixing(), 0);
    EXPECT_EQ(parameters->setAudioMixingPosition(1200), 0);
    EXPECT_EQ(parameters->getAudioMixingCurrentPosition(), 1200);
    // 2500 ms lies past the end of the 2 s file.
    EXPECT_EQ(parameters->setAudioMixingPosition(2500), -KT_ERR_INVALID_ARGUMENT);

    EXPECT_EQ(parameters->getAudioMixingPlayoutVolume(), 100);
    // One call sets both the playout and the publish volume.
    EXPECT_EQ(parameters->adjustAudioMixingVolume(40), 0);
    EXPECT_EQ(parameters->getAudioMixingPlayoutVolume(), 40);
    EXPECT_EQ(parameters->getAudioMixingPublishVolume(), 40);
    // A refused playout volume leaves the published one alone.
    EXPECT_EQ(parameters->adjustAudioMixingVolume(101), -KT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(parameters->getAudioMixingPublishVolume(), 40);
}

// Effects are kept by a number the caller picks, and several play side by side. Unlike mixing, a
// file that cannot be opened is reported by the return value.
TEST_F(EngineMixing, EffectsBySoundId) {
    const std::string shortFile = makeAudio("ding.wav", 0.2);
    const std::string longFile = makeAudio("long.mp3", 1.0, "-c:a libmp3lame");
    EXPECT_EQ(parameters->playEffect(1, shortFile.c_str(), 0, 1.0, 0.0, 100, true), 0);
    EXPECT_EQ(parameters->playEffect(2, longFile.c_str(), -1, 1.0, 0.0, 100, false), 0);
    EXPECT_EQ(KtRtcTest::state().effects,
              (std::map<int, std::string>{{1, shortFile}, {2, longFile}}));
    // The played-once effect ends by itself; the endless one stays.
    ASSERT_TRUE(waitFor([] { return KtRtcTest::state().effects.size() == 1; }));
    EXPECT_EQ(KtRtcTest::state().effects.count(2), 1u);
    EXPECT_EQ(parameters->stopEffect(2), 0);
    // The first stop took the id away, so a second one finds nothing.
    EXPECT_EQ(parameters->stopEffect(2), -KT_ERR_NOT_FOUND);

    EXPECT_EQ(parameters->playEffect(3, tempPath("missing.wav").c_str(), 0, 1.0, 0.0, 100),
              -KT_ERR_FILE_OPEN);
    EXPECT_EQ(parameters->playEffect(3, "http://127.0.0.1:9/ding.wav", 0, 1.0, 0.0, 100),
              -KT_ERR_FILE_OPEN);
    // The same file was accepted above with 1.0 in this place, so it is the 3.0 that is refused.
    EXPECT_EQ(parameters->playEffect(3, shortFile.c_str(), 0, 3.0, 0.0, 100),
              -KT_ERR_INVALID_ARGUMENT);
    // Id 0 is valid too. The effect is endless, so stopAllEffects surely has something to stop.
    EXPECT_EQ(parameters->playEffect(0, longFile.c_str(), -1, 1.0, 0.0, 100), 0);
    EXPECT_EQ(parameters->stopAllEffects(), 0);
    EXPECT_TRUE(KtRtcTest::state().effects.empty());
}

}  // namespace

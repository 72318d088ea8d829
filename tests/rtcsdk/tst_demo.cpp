// The demo file of remote users: they join after every own join with the
// test pattern and a swaying level, leave with the own leave, and a bad file
// gives no users.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;

namespace {

class EngineDemo : public EngineTest {
protected:
    // The first report of video starting for a user, or null.
    const Call* firstStart(const std::vector<Call>& calls, uid_t uid) {
        for (const Call& c : calls)
            if (c.ints[0] == uid && c.ints[1] == REMOTE_VIDEO_STATE_STARTING) return &c;
        return nullptr;
    }
    std::vector<unsigned> levelsOf(uid_t uid) const {
        std::vector<unsigned> out;
        for (const Call& c : handler.calls("onAudioVolumeIndication"))
            for (const AudioVolumeInfo& s : c.speakers)
                if (s.uid == uid) out.push_back(s.volume);
        return out;
    }
    bool starts(uid_t uid) const {
        for (const Call& c : handler.calls("onRemoteVideoStateChanged"))
            if (c.ints[0] == uid && c.ints[1] == REMOTE_VIDEO_STATE_STARTING) return true;
        return false;
    }
};

const char* const kTwoUsers = R"({"users": [
  {"uid": 10001, "joinAfterMs": 100, "width": 320, "height": 240, "fps": 15,
   "level": 200, "levelPeriodMs": 400},
  {"uid": 10002, "joinAfterMs": 600, "video": true, "audio": false, "level": 90}
]})";

TEST_F(EngineDemo, UsersJoinAfterTheOwnJoinWithPatternVideoAndASwayingLevel) {
    ASSERT_TRUE(KtRtcTest::loadDemoUsers(writeFile("demo.json", kTwoUsers)));
    initialize();
    ASSERT_EQ(RtcEngineParameters(engine).enableAudioVolumeIndication(40, 3, false), 0);
    EXPECT_TRUE(KtRtcTest::remoteUsers().empty());  // nobody before the own join
    joinAndWait();
    ASSERT_TRUE(waitFor([&] {
        return video.frames(false, 10001).size() >= 3 && video.frames(false, 10002).size() >= 3;
    }));

    // Each joined at its time after the own join (the elapsed time of the
    // report counts from the join; 5 % for the coarse timer).
    const std::vector<Call> states = handler.calls("onRemoteVideoStateChanged");
    const Call* first = firstStart(states, 10001);
    const Call* second = firstStart(states, 10002);
    ASSERT_TRUE(first && second);
    EXPECT_GE(first->ints[3], 95);
    EXPECT_GE(second->ints[3], 570);
    EXPECT_LT(first->at, second->at);

    const FrameCall frame = video.frames(false, 10001).back();
    EXPECT_EQ(std::make_tuple(frame.width, frame.height), std::make_tuple(320, 240));
    EXPECT_NE(frame.pattern, UINT32_MAX);
    const FrameCall other = video.frames(false, 10002).back();
    EXPECT_EQ(std::make_tuple(other.width, other.height), std::make_tuple(176, 132));  // defaults

    // Over more than a period the level sways between near 0 and its top; a
    // user without audio is never in the reports.
    ASSERT_TRUE(waitFor([&] { return levelsOf(10001).size() >= 20; }));
    const std::vector<unsigned> levels = levelsOf(10001);
    EXPECT_LE(*std::min_element(levels.begin(), levels.end()), 60u);
    EXPECT_GE(*std::max_element(levels.begin(), levels.end()), 140u);
    EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 200u);
    EXPECT_TRUE(levelsOf(10002).empty());

    // They leave with the own leave and come again after the next join.
    ASSERT_EQ(engine->leaveChannel(), 0);
    ASSERT_TRUE(handler.waitFor("onLeaveChannel"));
    EXPECT_TRUE(KtRtcTest::remoteUsers().empty());
    handler.clear();
    joinAndWait();
    EXPECT_TRUE(waitFor([&] { return starts(10001) && starts(10002); }));
}

TEST_F(EngineDemo, TheEnvironmentNamesTheFile) {
    const std::string file =
        writeFile("env-demo.json", R"({"users": [{"uid": 31, "joinAfterMs": 0}]})");
    ASSERT_EQ(setenv("KTVO_RTC_DEMO_FILE", file.c_str(), 1), 0);
    KtRtcTest::reset();
    unsetenv("KTVO_RTC_DEMO_FILE");
    initialize();
    joinAndWait();
    EXPECT_TRUE(waitFor([&] { return video.frames(false, 31).size() >= 2; }));
}

TEST_F(EngineDemo, TheOwnMicrophoneSwaysAsTheFileSaysUnlessAKnobIsSet) {
    KtRtcTest::setDeviceVolume(KtRtcTest::DeviceKind::Recording, 255);
    ASSERT_TRUE(KtRtcTest::loadDemoUsers(
        writeFile("self.json", R"({"users": [], "self": {"level": 220, "levelPeriodMs": 400}})")));
    initialize(false);
    AAudioDeviceManager devices(engine);
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->startRecordingDeviceTest(40), 0);
    ASSERT_TRUE(waitFor([&] { return levelsOf(0).size() >= 20; }));
    const std::vector<unsigned> levels = levelsOf(0);
    EXPECT_LE(*std::min_element(levels.begin(), levels.end()), 60u);
    EXPECT_GE(*std::max_element(levels.begin(), levels.end()), 150u);
    EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 220u);
    // A test's knob wins.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 90; });
    ASSERT_TRUE(waitFor([&] { return levelsOf(0).back() == 90u; }));
    ASSERT_EQ(devices->stopRecordingDeviceTest(), 0);
}

TEST_F(EngineDemo, BadFilesGiveNoUsers) {
    const struct {
        const char* name;
        const char* text;  // null: no such file
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "{\"users\": ["},
        {"no users array", R"({"users": {"uid": 5}})"},
        {"top level array", R"([{"uid": 5}])"},
        {"uid 0", R"({"users": [{"uid": 0}]})"},
        {"uid as text", R"({"users": [{"uid": "5"}]})"},
        {"uid too large", R"({"users": [{"uid": 4294967296}]})"},
        {"uid twice", R"({"users": [{"uid": 5}, {"uid": 5}]})"},
        {"odd width", R"({"users": [{"uid": 5, "width": 321}]})"},
        {"level above 255", R"({"users": [{"uid": 5, "level": 300}]})"},
        {"negative delay", R"({"users": [{"uid": 5, "joinAfterMs": -1}]})"},
        {"video as number", R"({"users": [{"uid": 5, "video": 1}]})"},
        {"entry not an object", R"({"users": [5]})"},
        {"self not an object", R"({"users": [], "self": 200})"},
        {"self's level above 255", R"({"users": [], "self": {"level": 256}})"},
    };
    const std::string good =
        writeFile("good.json", R"({"users": [{"uid": 5, "joinAfterMs": 0}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(KtRtcTest::loadDemoUsers(good));
        const std::string path = c.text ? writeFile("bad.json", c.text) : tempPath("none.json");
        std::string error;
        EXPECT_FALSE(KtRtcTest::loadDemoUsers(path, &error));
        EXPECT_FALSE(error.empty());
    }
    // The last bad file left no users: after the join the volume reports go
    // on and nobody's video starts.
    initialize();
    ASSERT_EQ(RtcEngineParameters(engine).enableAudioVolumeIndication(40, 3, false), 0);
    joinAndWait();
    ASSERT_TRUE(handler.waitFor("onAudioVolumeIndication", 5));
    EXPECT_FALSE(starts(5));
    EXPECT_TRUE(KtRtcTest::remoteUsers().empty());
}

}  // namespace

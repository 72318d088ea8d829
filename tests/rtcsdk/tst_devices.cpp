// Devices from an INI file: lists, selection, volumes, mutes, device tests and
// injected device-state changes.
#include <cstring>

#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;
using KtRtcTest::DeviceKind;

namespace {

// Each entry reads id = name. The playback list holds two odd entries on purpose, one without an
// id and one without a name; both must still be listed. The [current] section names a speaker and
// no microphone, and the recording id mic-a appears twice, so the tests can check what is picked
// when the file gives no clear answer.
const char* const kDevices = R"(; devices of the test machine
[playback]
spk-a = Speakers (USB)
spk-b = Headphones
 = Nameless
spk-c =
[recording]
mic-a = Desk Microphone
mic-a = Second of the same id
[video]
cam-1 = HD Camera
cam-2 = HD Camera
[current]
playback = spk-b
[volume]
playback = 180
recording = 90
application = 200
)";

class EngineDevices : public EngineTest {
protected:
    // The order matters: the base must be set up before the file is written, and the knob must
    // point to the file before initialize, so that the engine starts with these devices. The
    // interfaces are queried last because they come from the running engine.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string ini = writeFile("devices.ini", kDevices);
        KtRtcTest::changeKnobs([&ini](KtRtcTest::Knobs& k) { k.deviceFile = ini; });
        initialize(false);
        ASSERT_TRUE(audioDevices.queryInterface(engine, AGORA_IID_AUDIO_DEVICE_MANAGER));
        ASSERT_TRUE(videoDevices.queryInterface(engine, AGORA_IID_VIDEO_DEVICE_MANAGER));
    }
    // Both interfaces are let go before the base takes the engine down, so neither pointer
    // outlives the engine it was queried from.
    void TearDown() override {
        audioDevices.reset();
        videoDevices.reset();
        EngineTest::TearDown();
    }

    // One getDevice answer. The equality operator lets a whole list be compared in a single check,
    // order and result codes included.
    struct Entry {
        int result;
        std::string name, id;
        bool operator==(const Entry& o) const {
            return result == o.result && name == o.name && id == o.id;
        }
    };
    // Turns a collection into comparable values and uses it up: the collection is released here,
    // so the caller must not touch it afterwards. It must not be null, as getCount is called at
    // once.
    template <class Collection>
    static std::vector<Entry> entries(Collection* c) {
        std::vector<Entry> out;
        for (int i = 0; i < c->getCount(); ++i) {
            char name[MAX_DEVICE_ID_LENGTH], id[MAX_DEVICE_ID_LENGTH];
            // The buffers start full of 'x', so an empty name or id in the result means that
            // getDevice wrote the terminator itself.
            std::memset(name, 'x', sizeof name);
            std::memset(id, 'x', sizeof id);
            const int r = c->getDevice(i, name, id);
            // After a failure the buffers may hold no terminator, so they are not read and the
            // entry carries the code alone.
            out.push_back(r == 0 ? Entry{0, name, id} : Entry{r, "", ""});
        }
        c->release();
        return out;
    }
    // Uses EXPECT because the ASSERT macros return without a value and can't stand in a function
    // that returns a string.
    std::string currentPlayback() {
        char id[MAX_DEVICE_ID_LENGTH];
        EXPECT_EQ(audioDevices->getPlaybackDevice(id), 0);
        return id;
    }

    AutoPtr<IAudioDeviceManager> audioDevices;
    AutoPtr<IVideoDeviceManager> videoDevices;
};

TEST_F(EngineDevices, ListsCurrentDevicesAndVolumesComeFromTheIniFile) {
    EXPECT_EQ(entries(audioDevices->enumeratePlaybackDevices()),
              (std::vector<Entry>{{0, "Speakers (USB)", "spk-a"},
                                  {0, "Headphones", "spk-b"},
                                  {0, "Nameless", ""},
                                  {0, "", "spk-c"}}));
    EXPECT_EQ(entries(audioDevices->enumerateRecordingDevices()),
              (std::vector<Entry>{{0, "Desk Microphone", "mic-a"},
                                  {0, "Second of the same id", "mic-a"}}));
    EXPECT_EQ(entries(videoDevices->enumerateVideoDevices()),
              (std::vector<Entry>{{0, "HD Camera", "cam-1"}, {0, "HD Camera", "cam-2"}}));

    char id[MAX_DEVICE_ID_LENGTH], name[MAX_DEVICE_ID_LENGTH];
    // Note the argument order: the info getters take the id first, while getDevice on a collection
    // takes the name first.
    ASSERT_EQ(audioDevices->getPlaybackDeviceInfo(id, name), 0);
    EXPECT_STREQ(id, "spk-b");
    EXPECT_STREQ(name, "Headphones");
    ASSERT_EQ(audioDevices->getRecordingDeviceInfo(id, name), 0);
    EXPECT_STREQ(id, "mic-a");  // no current named: the first device with an id
    EXPECT_STREQ(name, "Desk Microphone");
    // -1 lies outside the volume range, so a getter that returns 0 without writing would be
    // noticed.
    int volume = -1;
    EXPECT_EQ(audioDevices->getPlaybackDeviceVolume(&volume), 0);
    EXPECT_EQ(volume, 180);
    EXPECT_EQ(audioDevices->getRecordingDeviceVolume(&volume), 0);
    EXPECT_EQ(volume, 90);
    // The application volume is reached through a collection, not the device manager, so this one
    // is kept open for the checks and released by hand.
    IAudioDeviceCollection* playback = audioDevices->enumeratePlaybackDevices();
    unsigned int appVolume = 0;
    EXPECT_EQ(playback->getApplicationVolume(appVolume), 0);
    EXPECT_EQ(appVolume, 200u);
    // The list has four entries, so 0 to 3 are valid and 4 is the first index past the end.
    EXPECT_EQ(playback->getDevice(4, name, id), -KT_ERR_INVALID_ARGUMENT);
    playback->release();

    // An entry the system cannot describe fails alone.
    KtRtcTest::setDeviceQueryFails(DeviceKind::Playback, 1, true);
    // Enumerated anew after the failure is set. Index 1 is spk-b and gives the error, while index
    // 2, the entry without an id, still answers 0, so the later entries keep their places.
    const auto withFailure = entries(audioDevices->enumeratePlaybackDevices());
    EXPECT_EQ(withFailure[1].result, -KT_ERR_FAILED);
    EXPECT_EQ(withFailure[2].result, 0);
}

// The rows run in order on one engine and share the variables below, so a reading row depends on
// the setting row before it. Moving or removing a row can change what later rows should expect.
TEST_F(EngineDevices, SelectionVolumesAndMutesRoundTrip) {
    // A row that reads something back folds the call's result and the value check into one number:
    // 0 when both hold, 1 otherwise.
    struct Row {
        const char* what;
        std::function<int()> call;
        int result;
    };
    char id[MAX_DEVICE_ID_LENGTH];
    int volume = 0;
    // The microphone row turns this to true, so the speaker row that follows sees false only if
    // its getter really wrote it.
    bool mute = false;
    unsigned int appVolume = 0;
    IAudioDeviceCollection* playback = audioDevices->enumeratePlaybackDevices();
    const std::vector<Row> rows = {
        {"select a listed speaker", [&] { return audioDevices->setPlaybackDevice("spk-a"); }, 0},
        {"read it back",
         [&] {
             // The id is compared only after the call has returned 0; before that the buffer may
             // be uninitialised.
             return audioDevices->getPlaybackDevice(id) == 0 && !std::strcmp(id, "spk-a") ? 0 : 1;
         },
         0},
        {"select an unknown microphone", [&] { return audioDevices->setRecordingDevice("mic-z"); },
         -KT_ERR_NOT_FOUND},
        {"select an empty id", [&] { return audioDevices->setPlaybackDevice(""); },
         -KT_ERR_NOT_FOUND},
        {"select a camera", [&] { return videoDevices->setDevice("cam-2"); }, 0},
        {"read the camera",
         [&] { return videoDevices->getDevice(id) == 0 && !std::strcmp(id, "cam-2") ? 0 : 1; }, 0},
        {"speaker volume 255", [&] { return audioDevices->setPlaybackDeviceVolume(255); }, 0},
        {"read 255",
         [&] {
             return audioDevices->getPlaybackDeviceVolume(&volume) == 0 && volume == 255 ? 0 : 1;
         },
         0},
        {"microphone volume 0", [&] { return audioDevices->setRecordingDeviceVolume(0); }, 0},
        {"read 0",
         [&] {
             // The variable still holds 255 from the speaker row, so a 0 here was written by this
             // call.
             return audioDevices->getRecordingDeviceVolume(&volume) == 0 && volume == 0 ? 0 : 1;
         },
         0},
        {"volume 256", [&] { return audioDevices->setPlaybackDeviceVolume(256); },
         -KT_ERR_INVALID_ARGUMENT},
        {"volume -1", [&] { return audioDevices->setRecordingDeviceVolume(-1); },
         -KT_ERR_INVALID_ARGUMENT},
        {"mute the microphone", [&] { return audioDevices->setRecordingDeviceMute(true); }, 0},
        {"read the mute",
         [&] { return audioDevices->getRecordingDeviceMute(&mute) == 0 && mute ? 0 : 1; }, 0},
        {"speaker mute stays off",
         [&] { return audioDevices->getPlaybackDeviceMute(&mute) == 0 && !mute ? 0 : 1; }, 0},
        {"application volume 77", [&] { return playback->setApplicationVolume(77); }, 0},
        {"read 77",
         [&] { return playback->getApplicationVolume(appVolume) == 0 && appVolume == 77 ? 0 : 1; },
         0},
        {"application volume 300", [&] { return playback->setApplicationVolume(300); },
         -KT_ERR_INVALID_ARGUMENT},
        {"application mute", [&] { return playback->setApplicationMute(true); }, 0},
        // The test control refuses selections with its code and keeps the devices.
        {"refused speaker",
         [&] {
             // The knob stays at -3 for the camera row too, until the last row sets it back to 0.
             KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceSelectResult = -3; });
             return audioDevices->setPlaybackDevice("spk-b");
         },
         -3},
        {"refused camera", [&] { return videoDevices->setDevice("cam-1"); }, -3},
        {"selections again",
         [&] {
             KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceSelectResult = 0; });
             // Still spk-a, chosen in the first row: the refused choice of spk-b changed nothing.
             return currentPlayback() == "spk-a" ? 0 : 1;
         },
         0},
    };
    // EXPECT lets the remaining rows run after a mismatch, with the row's text naming the one that
    // failed.
    for (const Row& row : rows) EXPECT_EQ(row.call(), row.result) << row.what;
    playback->release();
    EXPECT_TRUE(KtRtcTest::applicationMute());
    // The refused change to cam-1 likewise left the earlier camera in place.
    EXPECT_EQ(KtRtcTest::deviceState(DeviceKind::Video).current, "cam-2");
}

TEST_F(EngineDevices, AStoppedDeviceTestCanDisturbTheSelection) {
    const std::string sound = makeAudio("test.wav", 0.5);
    // Each pass sets the speaker and both volumes again, so the second does not depend on what the
    // first left behind.
    for (const bool disturbs : {false, true}) {
        SCOPED_TRACE(disturbs ? "disturbing" : "quiet");
        KtRtcTest::changeKnobs(
            [disturbs](KtRtcTest::Knobs& k) { k.deviceTestsDisturbSelection = disturbs; });
        ASSERT_EQ(audioDevices->setPlaybackDevice("spk-a"), 0);
        ASSERT_EQ(audioDevices->setPlaybackDeviceVolume(100), 0);
        ASSERT_EQ(audioDevices->setRecordingDeviceVolume(90), 0);
        ASSERT_EQ(audioDevices->startPlaybackDeviceTest(sound.c_str()), 0);
        EXPECT_TRUE(KtRtcTest::state().playbackTest);
        // A second start is refused while the first test is still running.
        EXPECT_EQ(audioDevices->startPlaybackDeviceTest(sound.c_str()), -KT_ERR_REFUSED);
        ASSERT_EQ(audioDevices->stopPlaybackDeviceTest(), 0);
        EXPECT_FALSE(KtRtcTest::state().playbackTest);
        int playbackVolume = 0, recordingVolume = 0;
        audioDevices->getPlaybackDeviceVolume(&playbackVolume);
        audioDevices->getRecordingDeviceVolume(&recordingVolume);
        // With the knob on, stopping moves the speaker from spk-a to spk-b and mirrors each volume
        // within 0 to 255: 255 - 100 = 155 and 255 - 90 = 165. With it off, all three keep the
        // values set above.
        EXPECT_EQ(currentPlayback(), disturbs ? "spk-b" : "spk-a");
        EXPECT_EQ(playbackVolume, disturbs ? 155 : 100);
        EXPECT_EQ(recordingVolume, disturbs ? 165 : 90);
    }
    // The start fails on the missing file, so no test is running when stop is called next. The
    // knob is still on from the second pass, which makes the unchanged speaker below meaningful.
    EXPECT_EQ(audioDevices->startPlaybackDeviceTest(tempPath("missing.wav").c_str()),
              -KT_ERR_FILE_OPEN);
    EXPECT_EQ(audioDevices->stopPlaybackDeviceTest(), 0);  // nothing running: no change
    EXPECT_EQ(currentPlayback(), "spk-b");
}

TEST_F(EngineDevices, CameraTestRunsOnce) {
    engine->enableVideo();
    EXPECT_EQ(videoDevices->startDeviceTest(nullptr), 0);
    EXPECT_EQ(videoDevices->startDeviceTest(nullptr), -KT_ERR_REFUSED);
    EXPECT_TRUE(KtRtcTest::state().cameraTest);
    // Capturing is polled, since it may begin only after startDeviceTest has returned.
    EXPECT_TRUE(waitFor([] { return KtRtcTest::state().capturing; }));
    EXPECT_EQ(videoDevices->stopDeviceTest(), 0);
    // Stopping twice is allowed, unlike starting twice. Capturing is then read without a wait, so
    // it must already be off when stop returns.
    EXPECT_EQ(videoDevices->stopDeviceTest(), 0);
    EXPECT_FALSE(KtRtcTest::state().capturing);
}

TEST_F(EngineDevices, DeviceStateChangesReachTheHandler) {
    KtRtcTest::injectDeviceState(DeviceKind::Recording, "mic-a", KT_MEDIA_DEVICE_STATE_NOT_PRESENT);
    KtRtcTest::injectDeviceState(DeviceKind::Playback, "spk-a", KT_MEDIA_DEVICE_STATE_DISABLED);
    KtRtcTest::injectDeviceState(DeviceKind::Video, "cam-1", KT_MEDIA_DEVICE_STATE_UNPLUGGED);
    KtRtcTest::addDevice(DeviceKind::Playback, {"spk-new", "New Speakers"});
    KtRtcTest::removeDevice(DeviceKind::Playback, "spk-b");
    // Four audio events are due: two injected, one for the added speaker and one for the removed
    // one. Waiting for all four keeps the indexing below within range.
    ASSERT_TRUE(handler.waitFor("onAudioDeviceStateChanged", 4));
    ASSERT_TRUE(handler.waitFor("onVideoDeviceStateChanged"));
    const auto audio = handler.calls("onAudioDeviceStateChanged");
    // Each pair is the device id and then the device type with its new state, in the order the
    // changes were made. Adding a device reports ACTIVE, removing one reports UNPLUGGED.
    const std::vector<std::pair<std::string, std::vector<long long>>> expected = {
        {"mic-a", {AUDIO_RECORDING_DEVICE, KT_MEDIA_DEVICE_STATE_NOT_PRESENT}},
        {"spk-a", {AUDIO_PLAYOUT_DEVICE, KT_MEDIA_DEVICE_STATE_DISABLED}},
        {"spk-new", {AUDIO_PLAYOUT_DEVICE, KT_MEDIA_DEVICE_STATE_ACTIVE}},
        {"spk-b", {AUDIO_PLAYOUT_DEVICE, KT_MEDIA_DEVICE_STATE_UNPLUGGED}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(audio[i].text, expected[i].first);
        EXPECT_EQ(audio[i].ints, expected[i].second);
    }
    const Call video = handler.calls("onVideoDeviceStateChanged").front();
    EXPECT_EQ(video.text, "cam-1");
    EXPECT_EQ(video.ints,
              (std::vector<long long>{KT_VIDEO_CAPTURE_DEVICE, KT_MEDIA_DEVICE_STATE_UNPLUGGED}));
    // The removed device was the current one; the first listed takes over.
    EXPECT_EQ(currentPlayback(), "spk-a");
    // An added device goes to the end of the list, behind the entries from the file.
    EXPECT_EQ(entries(audioDevices->enumeratePlaybackDevices()).back().id, "spk-new");
}

}  // namespace

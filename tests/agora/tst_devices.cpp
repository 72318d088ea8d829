// Audio devices and cameras against the stand-in's device lists: volume
// conversion, lists with the current device first, selection by name and by
// id with what is saved, the speaker and microphone tests and the camera.
#include <QFile>
#include <QWidget>

#include <functional>

#include "devicetest.h"
#include "ktvotest.h"
#include "logcapture.h"

using namespace AgoraTest;
using KtRtcTest::DeviceKind;

namespace {

class AudioDevices : public DeviceTest {};
class DeviceTests : public DeviceTest {};
class Cameras : public DeviceTest {};

const char* kAudioDevices = R"(
[recording]
mic-1 = USB Microphone
mic-2 = Headset Mic
mic-3 = Array Microphone
mic-4 =
mic-3 = Array Microphone (again)
[playback]
spk-1 = Speakers
spk-2 = Headphones
spk-3 = HDMI Output
[current]
recording = mic-1
playback = spk-1
[volume]
recording = 150
playback = 90
application = 200
)";

TEST(VolumeScale, RoundsBothWaysWithoutClamping) {
    struct Row {
        bool toSdk;  // 0..100 to the engine's 0..255, or back
        int in;
        int out;
    };
    const std::vector<Row> rows = {
        {true, 100, 255},  {true, 50, 128},  {true, 10, 26},
        {true, 1, 3},      {true, 0, 0},     {true, 150, 383},  // out of range: through the formula
        {false, 255, 100}, {false, 128, 50}, {false, 26, 10},
        {false, 204, 80},  {false, 0, 0},    {false, 300, 118},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.toSdk ? "to " : "from ") << row.in);
        EXPECT_EQ(row.toSdk ? CAgoraAudioManager::toSdkVolume(row.in)
                            : CAgoraAudioManager::fromSdkVolume(row.in),
                  row.out);
    }
}

// Each direction's volume reaches the engine converted; what the engine holds
// comes back converted.
TEST_F(AudioDevices, VolumesAreConvertedOnTheWayInAndOut) {
    struct Row {
        const char* what;
        std::function<void()> set;
        QString call;
        std::function<int()> get;
        int got;
    };
    const std::vector<Row> rows = {
        {"microphone 50", [] { recording().SetVolume(50); }, "setRecordingDeviceVolume(128)",
         [] { return recording().GetVolume(); }, 50},
        {"microphone system 10", [] { recording().SetSystemVolume(10); },
         "setRecordingDeviceVolume(26)", [] { return recording().GetSystemVolume(); }, 10},
        {"application 1", [] { playback().SetVolume(1); }, "setApplicationVolume(3)",
         [] { return playback().GetVolume(); }, 1},
        {"speaker system 100", [] { playback().SetSystemVolume(100); },
         "setPlaybackDeviceVolume(255)", [] { return playback().GetSystemVolume(); }, 100},
        // Out of range passes through; the engine refuses and keeps its value.
        {"microphone 150", [] { recording().SetVolume(150); }, "setRecordingDeviceVolume(383)",
         [] { return recording().GetVolume(); }, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtRtcTest::setDeviceVolume(DeviceKind::Recording, 26);
        KtRtcTest::clearJournal();
        row.set();
        EXPECT_EQ(engineCalls({"setRecordingDeviceVolume", "setPlaybackDeviceVolume",
                               "setApplicationVolume"}),
                  QStringList{row.call});
        EXPECT_EQ(row.get(), row.got);
    }
    KtRtcTest::setDeviceVolume(DeviceKind::Playback, 204);
    EXPECT_EQ(playback().GetSystemVolume(), 80);
}

TEST_F(AudioDevices, ListsAndMapsPutTheCurrentDeviceFirst) {
    ASSERT_TRUE(useDevices(kAudioDevices));
    KtRtcTest::setDeviceQueryFails(DeviceKind::Playback, 1, true);  // "Headphones"
    struct Row {
        const char* what;
        DeviceKind kind;
        QString current;
        QStringList list;
    };
    const std::vector<Row> rows = {
        {"current third",
         DeviceKind::Recording,
         "mic-3",
         {"Array Microphone", "USB Microphone", "Headset Mic", "Array Microphone (again)"}},
        {"current first",
         DeviceKind::Recording,
         "mic-1",
         {"USB Microphone", "Headset Mic", "Array Microphone", "Array Microphone (again)"}},
        {"current matches nothing",
         DeviceKind::Recording,
         "gone",
         {"USB Microphone", "Headset Mic", "Array Microphone", "Array Microphone (again)"}},
        {"unreadable entry skipped", DeviceKind::Playback, "spk-3", {"HDMI Output", "Speakers"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtRtcTest::setCurrentDevice(row.kind, row.current.toStdString());
        CAgoraAudioManager& audio = row.kind == DeviceKind::Recording ? recording() : playback();
        EXPECT_EQ(audio.GetDeviceList(), row.list);
        EXPECT_EQ(audio.GetCurDeviceId(), row.current);
        const auto type = row.kind == DeviceKind::Recording ? KtGlobal::MediaType::MIC
                                                            : KtGlobal::MediaType::SPEAKER;
        EXPECT_EQ(facade()->getDeviceList(type), row.list);
        EXPECT_EQ(facade()->getCurDeviceID(type), row.current);
    }
    // By id; a later entry of the same id replaces the earlier, empty names are left out.
    const QMap<QString, QString> microphones{{"mic-1", "USB Microphone"},
                                             {"mic-2", "Headset Mic"},
                                             {"mic-3", "Array Microphone (again)"}};
    EXPECT_EQ(recording().GetDevicesMap(), microphones);
    EXPECT_EQ(facade()->getDevicesMap(KtGlobal::MediaType::MIC), microphones);
    KtRtcTest::setCurrentDevice(DeviceKind::Recording, "mic-2");
    EXPECT_EQ(facade()->getCurMicName(), "Headset Mic");
    EXPECT_EQ(facade()->getCurSpeakerName(), "HDMI Output");
    EXPECT_EQ(recording().GetDeviceIdByName("Headset Mic"), "mic-2");
    EXPECT_EQ(recording().GetDeviceIdByName("Headset"), "");
    EXPECT_EQ(recording().GetDefaultDeviceId(), "mic-2");  // no "default" device: the current one
}

TEST_F(AudioDevices, SelectionByNameOrIdKeepsTheVolume) {
    ASSERT_TRUE(useDevices(kAudioDevices));
    struct Row {
        const char* what;
        bool byId;
        QString wanted;
        int selectResult;  // the engine's answer to a selection
        bool result;
        QStringList calls;  // selections and device volumes
        QString savedId;    // "device/audioindevice" afterwards
    };
    const QStringList none;
    const std::vector<Row> rows = {
        {"a prefix",
         false,
         "Headset",
         0,
         true,
         {"setRecordingDevice(mic-2)", "setRecordingDeviceVolume(150)"},
         ""},
        {"a longer name",
         false,
         "Headset Mic (USB Audio)",
         0,
         true,
         {"setRecordingDevice(mic-2)", "setRecordingDeviceVolume(150)"},
         ""},
        {"several matches, the first wins",
         false,
         "Array",
         0,
         true,
         {"setRecordingDevice(mic-3)", "setRecordingDeviceVolume(150)"},
         ""},
        {"a full name after its own prefix",
         false,
         "USB Microphone Pro",
         0,
         true,
         {"setRecordingDevice(mic-1)", "setRecordingDeviceVolume(150)"},
         ""},
        {"no match", false, "Webcam", 0, false, none, ""},
        {"empty name", false, "", 0, false, none, ""},
        {"an id",
         true,
         "mic-2",
         0,
         true,
         {"setRecordingDevice(mic-2)", "setRecordingDeviceVolume(150)"},
         "mic-2"},
        {"an id listed twice",
         true,
         "mic-3",
         0,
         true,
         {"setRecordingDevice(mic-3)", "setRecordingDeviceVolume(150)"},
         "mic-3"},
        {"an unknown id", true, "mic-9", 0, false, none, ""},
        {"an id that is a name", true, "Headset Mic", 0, false, none, ""},
        {"a refused selection by id",
         true,
         "mic-2",
         -7,
         false,
         {"setRecordingDevice(mic-2)", "setRecordingDeviceVolume(150)"},
         ""},
        {"a refused selection by name",
         false,
         "Headset",
         -7,
         false,
         {"setRecordingDevice(mic-2)", "setRecordingDeviceVolume(150)"},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        removeUserSetting("device");
        KtRtcTest::setCurrentDevice(DeviceKind::Recording, "mic-1");
        KtRtcTest::changeKnobs(
            [&row](KtRtcTest::Knobs& k) { k.deviceSelectResult = row.selectResult; });
        KtRtcTest::clearJournal();
        KtVoTest::LogCapture logs;
        const bool result = row.byId ? recording().SetCurDeviceWithId(row.wanted)
                                     : recording().SetCurDevice(row.wanted);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(engineCalls({"setRecordingDevice", "setRecordingDeviceVolume"}), row.calls);
        EXPECT_EQ(userSetting("device/audioindevice").toString(), row.savedId);
        EXPECT_FALSE(userSetting("device/audiooutdevice").isValid());
        EXPECT_EQ(volumeOf(DeviceKind::Recording), 150);
        if (!row.wanted.isEmpty()) {
            EXPECT_TRUE(
                logs.contains(row.byId ? "***Agora SetCurDeviceWithId,bMic: true  id: " + row.wanted
                                       : "***Agora SetCurDevice,bMic: true  name: " + row.wanted))
                << logs.text().toStdString();
        }
    }
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceSelectResult = 0; });

    // The speaker saves under its own key; the facade routes by media type.
    removeUserSetting("device");
    facade()->setCurDeviceWithId(KtGlobal::MediaType::SPEAKER, "spk-3");
    EXPECT_EQ(currentOf(DeviceKind::Playback), "spk-3");
    EXPECT_EQ(userSetting("device/audiooutdevice").toString(), "spk-3");
    facade()->setCurDevice(KtGlobal::MediaType::SPEAKER, "Head");
    EXPECT_EQ(currentOf(DeviceKind::Playback), "spk-2");
    facade()->setCurDevice(KtGlobal::MediaType::MIC, "Headset Mic");
    EXPECT_EQ(currentOf(DeviceKind::Recording), "mic-2");
    EXPECT_FALSE(userSetting("device/audioindevice").isValid());

    // An entry the engine cannot describe is logged and skipped.
    KtRtcTest::setDeviceQueryFails(DeviceKind::Recording, 0, true);
    KtVoTest::LogCapture logs;
    EXPECT_FALSE(recording().SetCurDevice("USB"));
    EXPECT_TRUE(logs.contains("***Agora SetCurDevice: getDevice failed"));
}

TEST_F(AudioDevices, MutesOfTheTwoDirections) {
    struct Row {
        const char* what;
        bool mic;
        QStringList calls;
        bool deviceMute;
    };
    // Only the microphone's mute reaches a device.
    const std::vector<Row> rows = {
        {"playback", false, {}, false},
        {"recording", true, {"setRecordingDeviceMute(true)"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CAgoraAudioManager& audio = row.mic ? recording() : playback();
        KtRtcTest::clearJournal();
        EXPECT_TRUE(audio.SetMute(true));
        EXPECT_TRUE(audio.IsMute());
        EXPECT_EQ(engineCalls(), row.calls);
        EXPECT_EQ(
            KtRtcTest::deviceState(row.mic ? DeviceKind::Recording : DeviceKind::Playback).mute,
            row.deviceMute);
        EXPECT_FALSE(KtRtcTest::deviceState(DeviceKind::Playback).mute);
        EXPECT_FALSE(KtRtcTest::applicationMute());
        EXPECT_EQ(audio.IsSystemMute(), row.deviceMute);
        audio.SetMute(false);
    }
    playback().SetSystemMute(true);
    EXPECT_TRUE(KtRtcTest::deviceState(DeviceKind::Playback).mute);
    EXPECT_FALSE(playback().IsMute());
}

// Without a device manager nothing reaches an engine, and every line is
// written as the device check's support staff read it, double blanks kept.
TEST(AudioLogTexts, EachOperationLogsItsLine) {
    CAgoraAudioManager microphone(true);
    CAgoraAudioManager speaker(false);
    struct Row {
        std::function<void()> act;
        QString line;
    };
    const std::vector<Row> rows = {
        {[&] { microphone.GetVolume(); }, "CAgoraAudioManager GetVolume() m_bMic  nVolume true 0"},
        {[&] { speaker.SetVolume(50); }, "CAgoraAudioManager SetVolume() m_bMic  nVolume false 50"},
        {[&] { microphone.SetMute(true); }, "CAgoraAudioManager SetMute() m_bMic  bMute true true"},
        {[&] { speaker.SetSystemMute(true); }, "SetSystemMute bMic Mute : false  bMute: true"},
        {[&] { microphone.IsSystemMute(); }, "Is System Mute bMic: true  bMute: false"},
        {[&] { speaker.SetSystemVolume(40); }, "SetSystemVolume() m_bMic nVolume nRes false 40 -1"},
        {[&] { speaker.GetSystemVolume(); }, "GetSystemVolume() m_bMic  nVolume false 0"},
        {[&] { speaker.StartAudioTest("/tmp/a.wav"); },
         "CAgoraAudioManager StartAudioTest() m_bTestingOn false /tmp/a.wav"},
        {[&] { speaker.StopAudioTest(true); },
         "CAgoraAudioManager StopAudioTest() m_bTestingOn false"},
        {[&] { microphone.StartMicTest(); },
         "CAgoraAudioManager StartMicTest() m_bTestingOn false"},
        {[&] { microphone.StopMicTest(); }, "CAgoraAudioManager StopMicTest() m_bTestingOn false"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        KtVoTest::LogCapture logs;
        row.act();
        EXPECT_EQ(logs.lines(), QStringList{row.line});
    }
    // The answers without a device manager.
    EXPECT_TRUE(microphone.GetDeviceList().isEmpty());
    EXPECT_TRUE(microphone.GetCurDeviceId().isEmpty());
    EXPECT_FALSE(microphone.SetCurDevice("USB"));
    EXPECT_FALSE(microphone.SetCurDeviceWithId("mic-1"));
    EXPECT_EQ(speaker.StartAudioTest("/tmp/a.wav"), -1);
    EXPECT_EQ(microphone.StartMicTest(), -1);
    EXPECT_TRUE(microphone.IsMute());
}

// ---- Device tests -----------------------------------------------------------------

TEST_F(DeviceTests, TheSpeakerTestPausesTheMicrophoneTest) {
    const QString sound = makeSound("ding.wav", 1.0);
    ASSERT_FALSE(sound.isEmpty());
    struct Row {
        const char* what;
        std::function<void()> stop;
        bool micTestAfter;
    };
    const std::vector<Row> rows = {
        {"the facade's stop resumes it", [] { facade()->stopSpeakerDetect(); }, true},
        {"a stop without resume", [] { playback().StopAudioTest(false); }, false},
        {"the media action resumes it",
         [] { facade()->onMediaControl(KtGlobal::MediaAction::STOP_SPEAKER_TEST, "", 0); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(recording().StartMicTest(), 0);
        EXPECT_TRUE(KtRtcTest::state().recordingTest);
        EXPECT_EQ(playback().StartAudioTest(sound), 0);
        EXPECT_FALSE(KtRtcTest::state().recordingTest);
        EXPECT_FALSE(recording().IsTesting());
        EXPECT_TRUE(KtRtcTest::state().playbackTest);
        row.stop();
        EXPECT_FALSE(KtRtcTest::state().playbackTest);
        EXPECT_EQ(KtRtcTest::state().recordingTest, row.micTestAfter);
        EXPECT_EQ(recording().IsTesting(), row.micTestAfter);
        recording().StopMicTest();
    }
    // The microphone test ends a speaker test on the device and resumes nothing.
    ASSERT_EQ(playback().StartAudioTest(sound), 0);
    ASSERT_EQ(recording().StartMicTest(), 0);
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
    EXPECT_FALSE(playback().IsTesting());
    EXPECT_EQ(recording().StartMicTest(), -1);
    EXPECT_EQ(recording().StopMicTest(), 0);
    EXPECT_EQ(recording().StopMicTest(), -1);
    EXPECT_EQ(playback().StopAudioTest(true), -1);
}

TEST_F(DeviceTests, ASecondSpeakerStartIsRefusedOnlyOutsideTheChannel) {
    const QString sound = makeSound("ding.wav", 1.0);
    ASSERT_FALSE(sound.isEmpty());
    EXPECT_EQ(playback().StartAudioTest(sound), 0);
    EXPECT_EQ(playback().StartAudioTest(sound), -1);
    EXPECT_FALSE(playback().IsInChannelTest());
    EXPECT_EQ(playback().StopAudioTest(true), 0);

    joinAndWait(room(1001, 7));
    KtRtcTest::clearJournal();
    const QString effect = "playEffect(0," + sound + ",-1,1,0,100,false,0)";
    EXPECT_EQ(playback().StartAudioTest(sound), 0);
    EXPECT_EQ(playback().StartAudioTest(sound), 0);
    EXPECT_TRUE(playback().IsInChannelTest());
    EXPECT_EQ(KtRtcTest::state().effects.count(0), 1u);
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
    EXPECT_EQ(playback().StopAudioTest(true), 0);
    EXPECT_EQ(engineCalls({"playEffect", "stopEffect", "startPlaybackDeviceTest"}),
              (QStringList{effect, effect, "stopEffect(0)"}));
    EXPECT_TRUE(KtRtcTest::state().effects.empty());
    // The in-channel mark stays until a test starts outside the channel.
    EXPECT_TRUE(playback().IsInChannelTest());
    EXPECT_EQ(playback().StopAudioTest(true), -1);
}

// How often the stand-in's log tells of devices moved by a stopped test.
int disturbances() {
    QFile log(QString::fromStdString(KtRtcTest::state().logFile));
    if (!log.open(QIODevice::ReadOnly)) return -1;
    return log.readAll().count("device test stopped: devices and volumes moved");
}

// The stand-in moves devices and volumes when a test stops, as real device
// stacks do; every stop puts them back.
TEST_F(DeviceTests, EveryStopPutsDevicesAndVolumesBack) {
    ASSERT_TRUE(useDevices(kAudioDevices));
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceTestsDisturbSelection = true; });
    const QString sound = makeSound("ding.wav", 1.0);
    ASSERT_FALSE(sound.isEmpty());
    struct Row {
        const char* what;
        std::function<void()> start;
        std::function<void()> stop;
    };
    const std::vector<Row> rows = {
        {"speaker test", [&] { playback().StartAudioTest(sound); },
         [] { playback().StopAudioTest(true); }},
        {"microphone test", [] { recording().StartMicTest(); }, [] { recording().StopMicTest(); }},
        {"microphone test ended by the speaker test", [] { recording().StartMicTest(); },
         [&] { playback().StartAudioTest(sound); }},
        {"speaker test ended by the microphone test", [&] { playback().StartAudioTest(sound); },
         [] { recording().StartMicTest(); }},
        {"facade detect", [] { facade()->startMicrophoneDetect(); },
         [] { facade()->stopMicroPhoneDetect(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtRtcTest::setCurrentDevice(DeviceKind::Playback, "spk-2");
        KtRtcTest::setCurrentDevice(DeviceKind::Recording, "mic-2");
        KtRtcTest::setDeviceVolume(DeviceKind::Playback, 90);
        KtRtcTest::setDeviceVolume(DeviceKind::Recording, 150);
        row.start();
        const int disturbed = disturbances();
        KtRtcTest::clearJournal();
        row.stop();
        EXPECT_EQ(disturbances(), disturbed + 1);
        EXPECT_EQ(engineCalls({"setPlaybackDevice", "setRecordingDevice", "setPlaybackDeviceVolume",
                               "setRecordingDeviceVolume"})
                      .mid(0, 4),
                  (QStringList{"setPlaybackDevice(spk-2)", "setRecordingDevice(mic-2)",
                               "setPlaybackDeviceVolume(90)", "setRecordingDeviceVolume(150)"}));
        EXPECT_EQ(currentOf(DeviceKind::Playback), "spk-2");
        EXPECT_EQ(currentOf(DeviceKind::Recording), "mic-2");
        EXPECT_EQ(volumeOf(DeviceKind::Playback), 90);
        EXPECT_EQ(volumeOf(DeviceKind::Recording), 150);
        playback().StopAudioTest(false);
        recording().StopMicTest();
    }
}

TEST_F(DeviceTests, TestStartsKeepTheVolumes) {
    const QString sound = makeSound("ding.wav", 1.0);
    ASSERT_FALSE(sound.isEmpty());
    KtRtcTest::setDeviceVolume(DeviceKind::Recording, 128);
    KtRtcTest::clearJournal();
    ASSERT_EQ(recording().StartMicTest(), 0);
    EXPECT_EQ(engineCalls({"startRecordingDeviceTest", "setRecordingDeviceVolume"}),
              (QStringList{"startRecordingDeviceTest(50)", "setRecordingDeviceVolume(128)"}));
    recording().StopMicTest();
    KtRtcTest::clearJournal();
    ASSERT_EQ(playback().StartAudioTest(sound), 0);
    EXPECT_EQ(engineCalls({"startPlaybackDeviceTest", "setApplicationVolume"}),
              (QStringList{"startPlaybackDeviceTest(" + sound + ")", "setApplicationVolume(255)"}));
    // A file the engine cannot open: its answer comes back, the test counts as running.
    playback().StopAudioTest(false);
    EXPECT_LT(playback().StartAudioTest(KtVoTest::tempRoot() + "/none.wav"), 0);
    EXPECT_TRUE(playback().IsTesting());
}

// ---- Cameras ------------------------------------------------------------------------

const char* kCameras = R"(
[video]
cam-1 = Integrated Camera
cam-2 = USB Camera
cam-3 = USB Camera
cam-4 = Virtual Camera
[current]
video = cam-2
)";

TEST_F(Cameras, ListsAndSelections) {
    ASSERT_TRUE(useDevices(kCameras));
    struct Row {
        const char* what;
        std::function<int()> act;
        int result;
        QStringList selections;  // setDevice calls
        QString saved;           // "device/curCameraName" afterwards
        QString current;         // the stand-in's camera afterwards
    };
    const QStringList none;
    const std::vector<Row> rows = {
        {"a prefix", [] { return camera().SetCurDevice("USB"); }, false, none, "", "cam-2"},
        {"an exact name",
         [] { return camera().SetCurDevice("Virtual Camera"); },
         true,
         {"setDevice(cam-4)"},
         "Virtual Camera",
         "cam-4"},
        {"a duplicate name: the first",
         [] { return camera().SetCurDevice("USB Camera"); },
         true,
         {"setDevice(cam-2)"},
         "USB Camera",
         "cam-2"},
        {"an id saves the name",
         [] { return camera().SetCurDeviceWithId("cam-3"); },
         true,
         {"setDevice(cam-3)"},
         "USB Camera",
         "cam-3"},
        {"an unknown id", [] { return camera().SetCurDeviceWithId("cam-9"); }, false, none, "",
         "cam-2"},
        {"an empty name", [] { return camera().SetCurDevice(""); }, false, none, "", "cam-2"},
        {"a refused selection still saves the name",
         [] {
             KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceSelectResult = -9; });
             return camera().SetCurDevice("Integrated Camera");
         },
         false,
         {"setDevice(cam-1)"},
         "Integrated Camera",
         "cam-2"},
        {"the facade by id",
         [] {
             facade()->setCurDeviceWithId(KtGlobal::MediaType::VIDEO, "cam-1");
             return 1;
         },
         true,
         {"setDevice(cam-1)"},
         "Integrated Camera",
         "cam-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        removeUserSetting("device");
        KtRtcTest::setCurrentDevice(DeviceKind::Video, "cam-2");
        KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceSelectResult = 0; });
        // The current camera, listed second, comes first.
        EXPECT_EQ(camera().GetDeviceList(),
                  (QStringList{"USB Camera", "Integrated Camera", "USB Camera", "Virtual Camera"}));
        KtRtcTest::clearJournal();
        EXPECT_EQ(row.act(), row.result);
        EXPECT_EQ(engineCalls({"setDevice"}), row.selections);
        EXPECT_EQ(userSetting("device/curCameraName").toString(), row.saved);
        EXPECT_EQ(currentOf(DeviceKind::Video), row.current);
        EXPECT_EQ(facade()->getCurCameraName(), row.saved);
    }
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.deviceSelectResult = 0; });
    EXPECT_EQ(camera().GetDevicesMap(), (QMap<QString, QString>{{"cam-1", "Integrated Camera"},
                                                                {"cam-2", "USB Camera"},
                                                                {"cam-3", "USB Camera"},
                                                                {"cam-4", "Virtual Camera"}}));
    EXPECT_EQ(facade()->getCurDeviceID(KtGlobal::MediaType::VIDEO), "cam-1");
}

TEST_F(Cameras, TheSavedCameraIsSelectedAgainAtSetUp) {
    ASSERT_TRUE(useDevices(kCameras));
    struct Row {
        const char* what;
        QVariant saved;  // invalid: no key
        QStringList selections;
        QString current;
    };
    const std::vector<Row> rows = {
        {"a saved name", QString("Virtual Camera"), {"setDevice(cam-4)"}, "cam-4"},
        {"no saved name", QVariant(), {}, "cam-2"},
        {"an empty saved name", QString(""), {}, "cam-2"},
        {"a camera that is gone", QString("Old Camera"), {}, "cam-2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        removeUserSetting("device");
        if (row.saved.isValid()) setUserSetting("device/curCameraName", row.saved);
        KtRtcTest::setCurrentDevice(DeviceKind::Video, "cam-2");
        KtRtcTest::clearJournal();
        restartEngine();
        EXPECT_EQ(engineCalls({"setDevice"}), row.selections);
        EXPECT_EQ(currentOf(DeviceKind::Video), row.current);
        EXPECT_EQ(userSetting("device/curCameraName"), row.saved);
    }
    // Chosen by id, reselected by its name after a restart.
    facade()->setCurDeviceWithId(KtGlobal::MediaType::VIDEO, "cam-1");
    KtRtcTest::setCurrentDevice(DeviceKind::Video, "cam-4");
    restartEngine();
    EXPECT_EQ(currentOf(DeviceKind::Video), "cam-1");
}

TEST_F(Cameras, SwitchingTheCameraOnAndOff) {
    const QString flags[] = {"rtc.video.capture", "che.video.local.capture",
                             "che.video.local.render", "che.video.local.send"};
    const auto allFlags = [&flags](const char* value) {
        for (const QString& f : flags)
            if (KtRtcTest::parameter(f.toStdString()) != value) return false;
        return true;
    };
    struct Row {
        const char* what;
        const char* devices;
        std::function<void()> act;
        bool mute;
        const char* flagValue;
        QStringList selections;
    };
    const std::vector<Row> rows = {
        {"the manager's mute",
         kCameras,
         [] { EXPECT_TRUE(camera().SetMute(true)); },
         true,
         "false",
         {}},
        {"the bridge's unmute selects the first listed camera",
         kCameras,
         [] { facade()->setDeviceMute(KtGlobal::MediaType::VIDEO, false); },
         false,
         "true",
         {"setDevice(cam-2)"}},
        {"the bridge's unmute with no camera",
         "[video]\n",
         [] { facade()->setDeviceMute(KtGlobal::MediaType::VIDEO, false); },
         false,
         "true",
         {}},
        {"the bridge's mute",
         kCameras,
         [] { facade()->setDeviceMute(KtGlobal::MediaType::VIDEO, true); },
         true,
         "false",
         {}},
        {"media action 13",
         kCameras,
         [] { facade()->onMediaControl(KtGlobal::MediaAction::LOCAL_VIDEO_ON_SET_FLAG, "", 0); },
         false,
         "true",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(useDevices(row.devices));
        camera().SetMute(!row.mute);
        KtRtcTest::clearJournal();
        row.act();
        EXPECT_EQ(camera().IsMute(), row.mute);
        EXPECT_EQ(facade()->isDeviceMute(KtGlobal::MediaType::VIDEO), row.mute);
        EXPECT_TRUE(allFlags(row.flagValue));
        EXPECT_EQ(engineCalls({"setDevice"}), row.selections);
    }
    // A mute ends the screen capture too.
    facade()->onOpenScreenCapture(0, 0, 640, 480);
    ASSERT_TRUE(KtRtcTest::state().screenCapture);
    facade()->setDeviceMute(KtGlobal::MediaType::VIDEO, true);
    EXPECT_FALSE(KtRtcTest::state().screenCapture);
    facade()->onOpenScreenCapture(0, 0, 640, 480);
    facade()->setDeviceMute(KtGlobal::MediaType::VIDEO, false);
    EXPECT_TRUE(KtRtcTest::state().screenCapture);
}

TEST_F(Cameras, TheCameraTestRunsOnceAtATime) {
    QWidget window;
    window.resize(160, 120);
    void* view = reinterpret_cast<void*>(window.winId());
    {
        // Closed before the capture starts: the engine's threads log too.
        KtVoTest::LogCapture logs;
        EXPECT_EQ(camera().StopCameraTest(), 0);
        EXPECT_TRUE(logs.contains("CAgoraCameraManager StopCameraTest() m_bTestingOn false"));
    }
    KtRtcTest::clearJournal();
    EXPECT_EQ(camera().StartCameraTest(view), 0);
    EXPECT_EQ(
        engineCalls({"setupLocalVideo", "enableLocalVideo", "startDeviceTest"}),
        (QStringList{"setupLocalVideo(" + pointerText(view) + ",1,0)", "enableLocalVideo(true)",
                     "startDeviceTest(" + pointerText(view) + ")"}));
    EXPECT_TRUE(KtRtcTest::state().cameraTest);
    EXPECT_EQ(camera().StartCameraTest(view), -1);
    EXPECT_EQ(camera().StopCameraTest(), 0);
    EXPECT_FALSE(KtRtcTest::state().cameraTest);
    // The facade's pair.
    facade()->startCameraDetect(view);
    EXPECT_TRUE(KtRtcTest::state().cameraTest);
    facade()->stopCameraDetect();
    EXPECT_FALSE(KtRtcTest::state().cameraTest);
}

}  // namespace

// Routing of the facade's device, test and media-action calls to the
// specialised managers: without an engine, over every action, the
// microphone detect rules, the microphone mute and the set-up's volumes.
#include <functional>

#include "devicetest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "session/ktvocore.h"

using namespace AgoraTest;
using KtGlobal::MediaAction;
using KtGlobal::MediaType;
using KtRtcTest::DeviceKind;

namespace {

// Makes calls through the facade and compares the engine's journal, text by text and in order,
// with the calls each one should cause. A typical check puts the camera, role or volume into a
// known state, clears the journal, makes one facade call and reads the journal back. The engine,
// the manager and the core outlive a table row, so rows build on what earlier ones selected or
// joined. The second fixture starts without an engine, to make the same calls before set-up and
// after quit.
class Dispatch : public DeviceTest {};
class DispatchWithoutEngine : public BridgeTest {};

// Each device line pairs an id with a display name. The facade is given names while the journal
// shows ids, so selecting "USB Camera" must appear as cam-2. Volumes run from 0 to 255; 102 is 40
// %.
const char* kDevices = R"(
[recording]
mic-1 = USB Microphone
mic-2 = Headset Mic
[playback]
spk-1 = Speakers
spk-2 = Headphones
[video]
cam-1 = Integrated Camera
cam-2 = USB Camera
[volume]
recording = 102
)";

// Compared as plain text with the journal, so key order and spacing count as much as the values.
const QString kVideoOn =
    R"(setParameters({"rtc.video.capture":true,"che.video.local.capture":true,"che.video.local.render":true,"che.video.local.send":true}))";
const QString kVideoOff =
    R"(setParameters({"rtc.video.capture":false,"che.video.local.capture":false,"che.video.local.render":false,"che.video.local.send":false}))";

// Every action, getter and setter of the device half; what the engine was asked.
QStringList exerciseEverything() {
    CKtAgoraControl* f = CKtAgoraControl::instance();
    KtRtcTest::clearJournal();
    for (int a = 0; a <= 20; ++a) f->onMediaControl(static_cast<MediaAction>(a), "/tmp/a.wav", 1);
    for (MediaType t : {MediaType::VIDEO, MediaType::MIC, MediaType::MIC_V2, MediaType::SPEAKER,
                        MediaType::AUDIO_MIXING}) {
        SCOPED_TRACE(static_cast<int>(t));
        EXPECT_TRUE(f->getDeviceList(t).isEmpty());
        EXPECT_TRUE(f->getDevicesMap(t).isEmpty());
        EXPECT_TRUE(f->getCurDeviceID(t).isEmpty());
        // The one fallback that is neither empty nor zero: without an engine a device counts as
        // muted.
        EXPECT_TRUE(f->isDeviceMute(t));
        EXPECT_EQ(f->getDeviceVolume(t), 0);
        EXPECT_EQ(f->getDuration(t), 0);
        EXPECT_EQ(f->getDuration(t, "/tmp/a.wav"), 0);
        EXPECT_EQ(f->getCurrentPosition(t), 0);
        // The setters must leave nothing behind: the current names read after the loop still have
        // to be empty.
        f->setCurDevice(t, "USB Microphone");
        f->setCurDeviceWithId(t, "mic-1");
        f->setDeviceMute(t, true);
        f->setDeviceVolume(t, 50);
    }
    EXPECT_TRUE(f->getCurMicName().isEmpty());
    EXPECT_TRUE(f->getCurSpeakerName().isEmpty());
    EXPECT_TRUE(f->getCurCameraName().isEmpty());
    EXPECT_EQ(f->getSystemVolume(), 0);
    f->setSystemVolume(50);
    f->startMicrophoneDetect();
    f->stopMicroPhoneDetect();
    f->startSpeakerDetect("/tmp/a.wav");
    f->stopSpeakerDetect();
    f->startCameraDetect(nullptr);
    f->stopCameraDetect();
    f->startNetworkTest();
    f->stopNetworkTest();
    f->startNetworkDetect();
    f->stopNetworkDetect();
    CAgoraMediaManager::instance()->refreshCoreDeviceNames();
    return engineCalls();
}

TEST_F(DispatchWithoutEngine, BeforeSetUpAndAfterQuitEverythingIsEmpty) {
    // The devices are there in both rounds, so an empty list comes from the missing engine.
    ASSERT_TRUE(useDevices(kDevices));
    for (const bool afterQuit : {false, true}) {
        SCOPED_TRACE(afterQuit ? "after quit" : "before set-up");
        if (afterQuit) {
            ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
            facade()->quit();
            // Its last callbacks may still log.
            ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        }
        CKtVoCore::instance()->m_deviceName.microphoneName = "kept";
        // Built anew in each round and only after the wait above, so that neither the first round
        // nor the quit supplies the texts looked for below.
        KtVoTest::LogCapture logs;
        EXPECT_EQ(exerciseEverything(), QStringList());
        EXPECT_EQ(CKtVoCore::instance()->m_deviceName.microphoneName, "kept");
        // The empty journal shows that the engine was asked nothing; these texts show that the
        // calls arrived and ended because it was null.
        for (const char* text : {"Agora getDevicesMap m_lpAgoraEngine is null",
                                 "Agora getCurDevice m_lpAgoraEngine is null",
                                 "Agora setCurDevice m_lpAgoraEngine is null",
                                 "Agora setDeviceMute m_lpAgoraEngine is null",
                                 "Agora getCurMicName m_lpAgoraEngine is null",
                                 "Agora getCurSpeakerName m_lpAgoraEngine is null",
                                 "Agora getCurCameraName m_lpAgoraEngine is null"})
            EXPECT_TRUE(logs.contains(text)) << text;
    }
}

// All rows run against one engine, in the order given. Action 3 stops the mixing and therefore
// follows 4 and 5. Actions 6 and 7 select mic-2 and spk-2, which the stops in 10 and 12 then put
// back.
TEST_F(Dispatch, EveryMediaAction) {
    ASSERT_TRUE(useDevices(kDevices));
    const QString sound = makeSound("lesson.wav", 3.0);
    ASSERT_FALSE(sound.isEmpty());
    struct Row {
        int action;
        QString text;
        int number;
        QStringList calls;
        // Runs before the journal is cleared, so engine calls made by a camera mute here are not
        // compared.
        std::function<void()> before;
    };
    const QStringList none;
    // The texts of actions 6 and 7 are parts of names: "Headset" finds "Headset Mic" and "Head"
    // finds "Headphones". Among 15 to 20 only 19 reaches the engine: it plays the sound as effect
    // 1, and its number 2 appears as the third argument.
    const std::vector<Row> rows = {
        {0, sound, 1500, {"startAudioMixing(" + sound + ",false,false,1,1500)"}},
        {1, "", 0, {"pauseAudioMixing()"}},
        {2, "", 0, {"resumeAudioMixing()"}},
        {4, "", 700, {"setAudioMixingPosition(700)"}},
        {5, "", 40, {"adjustAudioMixingPlayoutVolume(40)", "adjustAudioMixingPublishVolume(40)"}},
        {3, "", 0, {"stopAudioMixing()"}},
        {6,
         "Headset",
         0,
         {"enumerateRecordingDevices()", "setRecordingDevice(mic-2)",
          "setRecordingDeviceVolume(102)"}},
        {7,
         "Head",
         0,
         {"enumeratePlaybackDevices()", "setPlaybackDevice(spk-2)",
          "setPlaybackDeviceVolume(200)"}},
        // The camera switch stops the capture around the selection...
        {8, "USB Camera", 0, {kVideoOff, "enumerateVideoDevices()", "setDevice(cam-2)", kVideoOn}},
        // ... and leaves a camera that is switched off alone.
        {8,
         "Integrated Camera",
         0,
         {"enumerateVideoDevices()", "setDevice(cam-1)"},
         [] { Access::camera()->SetMute(true); }},
        {9,
         sound,
         0,
         {"enumeratePlaybackDevices()", "startPlaybackDeviceTest(" + sound + ")",
          "enumeratePlaybackDevices()", "setApplicationVolume(255)"}},
        {10,
         "",
         0,
         {"stopPlaybackDeviceTest()", "setPlaybackDevice(spk-2)", "setRecordingDevice(mic-2)",
          "setPlaybackDeviceVolume(200)", "setRecordingDeviceVolume(102)"}},
        {11,
         "",
         0,
         {R"(setParameters({"che.audio.volume_indication":{"interval":50,"smooth":5,"vad":0}}))",
          "startRecordingDeviceTest(50)", "setRecordingDeviceVolume(102)"}},
        {12,
         "",
         0,
         {R"(setParameters({"che.audio.volume_indication":{"interval":0,"smooth":5,"vad":0}}))",
          "stopRecordingDeviceTest()", "setPlaybackDevice(spk-2)", "setRecordingDevice(mic-2)",
          "setPlaybackDeviceVolume(200)", "setRecordingDeviceVolume(102)"}},
        {13, "", 0, {kVideoOn}, [] { Access::camera()->SetMute(true); }},
        {14, "", 0, {kVideoOn}, [] { Access::camera()->SetMute(true); }},
        {15, sound, 1, none},
        {16, sound, 1, none},
        {17, sound, 1, none},
        {18, sound, 1, none},
        {19, sound, 2, {"playEffect(1," + sound + ",2,1,0,100,true,0)"}},
        {20, sound, 1, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        if (row.before) row.before();
        KtRtcTest::clearJournal();
        facade()->onMediaControl(static_cast<MediaAction>(row.action), row.text, row.number);
        EXPECT_EQ(engineCalls(), row.calls) << engineCalls().join('\n').toStdString();
        // Switched on again after each row, so that the next one starts with a running camera;
        // calls this causes vanish with the next clearing.
        Access::camera()->SetMute(false);
    }
    EXPECT_EQ(KtRtcTest::state().effects, (std::map<int, std::string>{{1, sound.toStdString()}}));
}

// In the channel only an audience member under the old detection gets a start: the role goes to 1
// (broadcaster), and the stop sets it back to 2 (audience). The other channel rows start nothing.
// Outside the channel the device test runs whatever the role and the detection are.
TEST_F(Dispatch, MicrophoneDetectSwitchesTheRoleInTheChannel) {
    struct Row {
        bool inChannel;
        bool broadcaster;
        bool newDetection;
        QStringList started;
        QStringList stopped;
    };
    const QString testStart = "startRecordingDeviceTest(50)";
    const QString testStop = "stopRecordingDeviceTest()";
    const QStringList none;
    // The test's stop is asked for in every case.
    const std::vector<Row> rows = {
        {false, false, false, {testStart}, {testStop}},
        {false, true, false, {testStart}, {testStop}},
        {false, false, true, {testStart}, {testStop}},
        {false, true, true, {testStart}, {testStop}},
        {true, false, false, {"setClientRole(1)"}, {"setClientRole(2)", testStop}},
        {true, true, false, none, {testStop}},
        {true, false, true, none, {testStop}},
        {true, true, true, none, {testStop}},
    };
    // The rows outside the channel must come first, because no row leaves the channel after the
    // join.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "in channel " << row.inChannel << ", broadcaster " << row.broadcaster
                     << ", new detection " << row.newDetection);
        if (row.inChannel && !facade()->isInChannel()) joinAndWait(room(1001, 7));
        CKtVoCore::instance()->m_appConfig.serverConfig.useNewDeviceDetection = row.newDetection;
        Access::setBroadcaster(row.broadcaster);
        // Leaves out the volume and parameter calls that go with a detection, as seen in actions
        // 11 and 12 above.
        const QStringList names{"setClientRole", "startRecordingDeviceTest",
                                "stopRecordingDeviceTest"};
        KtRtcTest::clearJournal();
        facade()->startMicrophoneDetect();
        EXPECT_EQ(engineCalls(names), row.started);
        // A running test shows whether the stop reaches it.
        if (!recording().IsTesting()) {
            ASSERT_EQ(recording().StartMicTest(), 0);
        }
        KtRtcTest::clearJournal();
        facade()->stopMicroPhoneDetect();
        EXPECT_EQ(engineCalls(names), row.stopped);
        EXPECT_FALSE(recording().IsTesting());
    }
}

TEST_F(Dispatch, NetworkTestsAndTheCoreDeviceNames) {
    ASSERT_TRUE(useDevices(kDevices));
    struct Row {
        std::function<void()> act;
        QString call;
    };
    const std::vector<Row> rows = {
        {[] { facade()->startNetworkTest(); }, "enableLastmileTest()"},
        {[] { facade()->stopNetworkTest(); }, "disableLastmileTest()"},
        {[] { facade()->startNetworkDetect(); },
         "startLastmileProbeTest(true,false,100000,100000)"},
        {[] { facade()->stopNetworkDetect(); }, "stopLastmileProbeTest()"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call.toStdString());
        KtRtcTest::clearJournal();
        row.act();
        EXPECT_EQ(engineCalls(), QStringList{row.call});
    }
    // Changes the current devices in the engine, not through the facade, so the names below must
    // have been read from the engine.
    KtRtcTest::setCurrentDevice(DeviceKind::Recording, "mic-2");
    KtRtcTest::setCurrentDevice(DeviceKind::Playback, "spk-2");
    DeviceName& names = CKtVoCore::instance()->m_deviceName;
    // A marker: onGetCurDevice refreshes the microphone and the speaker and has to leave the
    // camera's name alone.
    names.cameraName = "untouched";
    manager().onGetCurDevice();
    EXPECT_EQ(names.microphoneName, "Headset Mic");
    EXPECT_EQ(names.speakerName, "Headphones");
    EXPECT_EQ(names.cameraName, "untouched");
}

// ---- Microphone mute and the set-up's volumes --------------------------------------

TEST_F(Dispatch, MicrophoneMuteSavesTheSystemVolume) {
    // The engine counts to 255, the saved value to 100. 8 times 100 / 255 is 3.1 and is saved as
    // 3; 13 gives 5.1, saved as 5. On the way back 5 times 255 / 100 is 12.75 and becomes 13, so
    // the result is rounded, not cut off. The 5 % return unchanged, because the 20 % limit tested
    // further down belongs to the set-up, not to this unmute.
    struct Row {
        int before;  // the microphone's engine volume
        int saved;   // 0..100
        int after;   // engine volume after the unmute
    };
    // 40 % is 102; a saved 3 % counts as muted and 85 % (217) comes back.
    const std::vector<Row> rows = {{102, 40, 102}, {8, 3, 217}, {13, 5, 13}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        KtRtcTest::setDeviceVolume(DeviceKind::Recording, row.before);
        facade()->setDeviceMute(MediaType::MIC, true);
        EXPECT_EQ(volumeOf(DeviceKind::Recording), 0);
        EXPECT_TRUE(KtRtcTest::deviceState(DeviceKind::Recording).mute);
        EXPECT_TRUE(facade()->isDeviceMute(MediaType::MIC));
        EXPECT_EQ(Access::muteMicVolume(), row.saved);
        facade()->setDeviceMute(MediaType::MIC, false);
        EXPECT_EQ(volumeOf(DeviceKind::Recording), row.after);
        EXPECT_FALSE(KtRtcTest::deviceState(DeviceKind::Recording).mute);
        EXPECT_FALSE(facade()->isDeviceMute(MediaType::MIC));
    }
    // The speaker's mute is the manager's flag only.
    KtRtcTest::clearJournal();
    facade()->setDeviceMute(MediaType::SPEAKER, true);
    EXPECT_TRUE(facade()->isDeviceMute(MediaType::SPEAKER));
    EXPECT_EQ(engineCalls(), QStringList());
}

// 19 times 255 / 100 is 48.45, so 48 is restored first and then replaced by 217, as 19 lies below
// the limit. 20 gives 51 and stays, so the limit itself is not too quiet.
TEST_F(Dispatch, SetUpRaisesAQuietMicrophone) {
    struct Row {
        int savedMute;  // the bridge's saved microphone volume, 0..100
        QStringList volumes;
    };
    // The set-up's unmute restores the saved volume; below 20 % it goes to 85 %.
    const std::vector<Row> rows = {
        {19, {"setRecordingDeviceVolume(48)", "setRecordingDeviceVolume(217)"}},
        {20, {"setRecordingDeviceVolume(51)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.savedMute);
        // Gives the call below a fresh set-up. It precedes the saved volume, so that the quit
        // cannot replace the row's value.
        manager().quit(true);
        Access::setMuteMicVolume(row.savedMute);
        KtRtcTest::clearJournal();
        ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        EXPECT_EQ(engineCalls({"setRecordingDeviceVolume"}), row.volumes);
    }
}

TEST_F(Dispatch, OnlyTheOwnJoinRestoresTheMicrophone) {
    // As after a join of uid 7, without the join's own restore.
    Access::setUid(7);
    KtRtcTest::setDeviceVolume(DeviceKind::Recording, 26);
    KtRtcTest::clearJournal();
    // Another user's first: its timer, were there one, would fire first.
    manager().onJoinChannelSuccess(8, 0);
    manager().onJoinChannelSuccess(7, 0);
    ASSERT_TRUE(waitFor([] { return volumeOf(DeviceKind::Recording) != 26; }, 5000));
    drainEvents();
    // The one call belongs to uid 7. Counting after the queue is drained gives a restore for uid 8
    // the chance to show up as a second.
    EXPECT_EQ(engineCalls({"setRecordingDeviceVolume"}).size(), 1);
}

TEST_F(Dispatch, EnableLocalVideoReselectsTheSavedCamera) {
    ASSERT_TRUE(useDevices(kDevices));
    facade()->setCurDevice(MediaType::VIDEO, "USB Camera");
    struct Row {
        bool cameraOff;
        bool enabled;
        QStringList calls;
    };
    const QStringList reselect{"enumerateVideoDevices()", "setDevice(cam-2)"};
    // A camera that is on is stopped before the reselection, and the argument decides the closing
    // call: kVideoOn for true, kVideoOff for false. A camera already off is reselected without any
    // parameter call, even with true.
    const std::vector<Row> rows = {
        {true, true, reselect},
        {false, true, QStringList{kVideoOff} + reselect + QStringList{kVideoOn}},
        {false, false, QStringList{kVideoOff} + reselect + QStringList{kVideoOff}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.cameraOff << row.enabled);
        Access::camera()->SetMute(row.cameraOff);
        KtRtcTest::clearJournal();
        facade()->enableLocalVideo(row.enabled);
        EXPECT_EQ(engineCalls(), row.calls);
    }
}

}  // namespace

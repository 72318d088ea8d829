// Engine set-up: when an engine is built, kept or rebuilt, the calls and
// parameters of the set-up in order, the SDK log, the encoder by role, the
// failure paths and the study-room start.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "agoratest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "session/ktvocore.h"

using namespace AgoraTest;

namespace {

class EngineSetUp : public BridgeTest {};

const QString kOtherId = QStringLiteral("fedcba9876543210fedcba9876543210");

QString fallbackId() {
    return CKtVoCore::instance()->m_appConfig.rtcFallbackAppId;
}

QStringList releases() {
    return engineCalls({"release"});
}

QStringList initializedIds() {
    QStringList ids;
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
        if (!e.callback && e.name == "initialize") ids << QString::fromStdString(e.args.at(1));
    return ids;
}

TEST_F(EngineSetUp, InitAgoraSDKBuildsKeepsOrRebuildsTheEngine) {
    const QString a = QString::fromLatin1(kAppId);
    // The fallback comes from the core's built-in settings.
    ASSERT_EQ(fallbackId(), "7d2e90c4b15a3f86e0d9c27b4a6f1358");
    struct Row {
        const char* what;
        QString before;  // the id of an engine set up first; empty: no engine
        QString given;
        bool strict;
        bool result;
        QStringList released;  // release calls, with their sync flag
        QStringList built;     // ids passed to initialize
        bool fixedId;          // "init sdk use fixed id" logged
    };
    const std::vector<Row> rows = {
        {"no engine, lenient, empty", {}, {}, false, true, {}, {fallbackId()}, true},
        {"no engine, lenient, id", {}, a, false, true, {}, {a}, false},
        {"no engine, strict, empty", {}, {}, true, false, {}, {}, false},
        {"no engine, strict, id", {}, a, true, true, {}, {a}, false},
        {"engine, lenient, empty", a, {}, false, true, {}, {}, false},
        {"engine, lenient, same id", a, a, false, true, {}, {}, false},
        {"engine, lenient, other id", a, kOtherId, false, true, {}, {}, false},
        {"engine, strict, empty", a, {}, true, false, {"release(true)"}, {}, false},
        {"engine, strict, same id", a, a, true, true, {}, {}, false},
        {"engine, strict, other id", a, kOtherId, true, true, {"release(true)"}, {kOtherId}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.before.isEmpty()) {
            ASSERT_TRUE(facade()->initAgoraSDK(row.before, true));
        }
        KtRtcTest::clearJournal();
        KtVoTest::LogCapture logs;
        EXPECT_EQ(facade()->initAgoraSDK(row.given, row.strict), row.result);
        EXPECT_EQ(facade()->isInitialized(), row.result);
        EXPECT_EQ(releases(), row.released);
        EXPECT_EQ(initializedIds(), row.built);
        EXPECT_EQ(callCount("createAgoraRtcEngine"), static_cast<size_t>(row.built.size()));
        EXPECT_EQ(logs.contains("init sdk use fixed id " + fallbackId()), row.fixedId);
        EXPECT_EQ(logs.contains("init sdk use fixed id"), row.fixedId);
        EXPECT_EQ(row.result ? AgoraManagerTestAccess::allSpecialisedManagers()
                             : AgoraManagerTestAccess::anySpecialisedManager(),
                  row.result);
        manager().quit(true);
    }
}

TEST_F(EngineSetUp, TheFallbackIdIsAProgramSetting) {
    QDir().mkpath(KtVoTest::programDir() + "/config");
    {
        QSettings program(KtVoTest::programDir() + "/config/setting_core.ini", QSettings::IniFormat);
        program.setValue("app_config/rtc_fallback_app_id", "00112233445566778899aabbccddeeff");
    }
    CKtVoCore::instance()->init(false);
    ASSERT_TRUE(facade()->initAgoraSDK(QString(), false));
    EXPECT_EQ(initializedIds(), QStringList{"00112233445566778899aabbccddeeff"});
    EXPECT_EQ(AgoraManagerTestAccess::appId(), "00112233445566778899aabbccddeeff");
}

TEST_F(EngineSetUp, CallsAndParametersInOrder) {
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    const QString log = QDir::toNativeSeparators(KtVoTest::programDir() + "/logs/agora_" +
                                                 kStamp + "_t.log");
    const QStringList expected = {
        "createAgoraRtcEngine()",
        "initialize(" + pointerText(AgoraManagerTestAccess::handler()) + "," + kAppId + ")",
        "setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,0)",
        "setCameraCapturerConfiguration(1)",
        "setChannelProfile(1)",
        "setClientRole(1)",
        "enableVideo()",
        "setParameters({\"rtc.log_file\":\"" + log + "\"})",
        R"(setParameters({"che.video.localViewMirrorSetting":"disableMirror"}))",
        R"(setParameters({"che.audio.enable.agc":false}))",
        "registerVideoFrameObserver(" + pointerText(AgoraManagerTestAccess::videoObserver()) + ")",
        "registerAudioFrameObserver(" + pointerText(AgoraManagerTestAccess::audioObserver()) + ")",
        // The device managers take over: device mutes cleared, saved mixing settings applied.
        "setPlaybackDeviceMute(false)",
        "enumeratePlaybackDevices()",
        "setApplicationMute(false)",
        "setRecordingDeviceMute(false)",
        "adjustPlaybackSignalVolume(204)",
        "muteAllRemoteAudioStreams(false)",
        // Speaker unmuted at full application volume, microphone unmuted at 85.
        "setPlaybackDeviceMute(false)",
        "enumeratePlaybackDevices()",
        "setApplicationVolume(255)",
        "setRecordingDeviceMute(false)",
        "setRecordingDeviceVolume(217)",
        R"(setParameters({"che.audio.volume_indication":{"interval":50,"smooth":5,"vad":0}}))",
        "setMixedAudioFrameParameters(44100,1024)",
        "getVersion()",
    };
    EXPECT_EQ(engineCalls(), expected);
    const KtRtcTest::EngineState s = KtRtcTest::state();
    EXPECT_EQ(s.mixedSampleRate, 44100);
    EXPECT_EQ(s.mixedSamplesPerCall, 1024);
    EXPECT_EQ(QString::fromStdString(s.logFile), log);
    EXPECT_TRUE(QFileInfo(log).isFile()) << "the engine writes its log there";
    EXPECT_EQ(facade()->getLogFileName(), QString("agora_") + kStamp + "_t.log");
    EXPECT_TRUE(facade()->isBroadCastRole());
}

TEST_F(EngineSetUp, EncoderRoleAndLogNameFollowTheLogin) {
    struct Row {
        const char* loginRole;
        const char* ownRole;
        const char* encoder;
        int clientRole;
        const char* logSuffix;
    };
    const std::vector<Row> rows = {
        {"TEACHER", "", "setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,0)", 1, "_t"},
        {"STUDENT", "", "setVideoEncoderConfiguration(176,132,7,-1,0,-1,0,0,0)", 2, "_s"},
        {"TEACHER", "STUDENT", "setVideoEncoderConfiguration(176,132,7,-1,0,-1,0,0,0)", 2, "_t"},
    };
    CKtVoCore* core = CKtVoCore::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.loginRole) + "/" + row.ownRole);
        core->m_loginInfo.role = row.loginRole;
        core->m_loginInfo.selfUser.role = row.ownRole;
        KtRtcTest::clearJournal();
        ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        EXPECT_EQ(engineCalls({"setVideoEncoderConfiguration"}), QStringList{row.encoder});
        EXPECT_EQ(engineCalls({"setClientRole"}),
                  QStringList{QString("setClientRole(%1)").arg(row.clientRole)});
        EXPECT_EQ(facade()->isBroadCastRole(), row.clientRole == 1);
        EXPECT_EQ(KtRtcTest::state().encoder.frameRate, 7);
        EXPECT_EQ(facade()->getLogFileName(), QString("agora_") + kStamp + row.logSuffix + ".log");
        manager().quit(true);
    }
}

// The capture sizes are read once, when the manager is built: a child process
// builds it over a settings file of its own.
TEST_F(EngineSetUp, CaptureSizesFromTheSettingsFile) {
    if (KtVoTest::childRole() == "sizes") {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.role = "STUDENT";
        ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        core->m_loginInfo.role = "TEACHER";
        ASSERT_TRUE(facade()->initAgoraSDK(kOtherId, true));
        EXPECT_EQ(engineCalls({"setVideoEncoderConfiguration"}),
                  (QStringList{"setVideoEncoderConfiguration(200,150,7,-1,0,-1,0,0,0)",
                               "setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,0)"}));
        return;
    }
    QDir().mkpath(QFileInfo(CKtVoCore::instance()->getUserInfoFilePath()).path());
    {
        QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        user.setValue("device/studentcapturecamerawidth", 200);
        user.setValue("device/studentcapturecameraheight", 150);
        // Not sizes: the defaults stay.
        user.setValue("device/teachercapturecamerawidth", "wide");
        user.setValue("device/teachercapturecameraheight", 0);
    }
    const KtVoTest::ChildResult r =
        KtVoTest::runChild("EngineSetUp.CaptureSizesFromTheSettingsFile", "sizes");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << r.out.toStdString();
}

TEST_F(EngineSetUp, PlaybackVolumeBelowTenIsRaisedToTwentyFive) {
    struct Row {
        int sdkVolume;  // 0 to 255
        QStringList playbackVolumeCalls;
    };
    // 23 reads as 9 %, 26 as 10 %; 25 % is written as 64.
    const std::vector<Row> rows = {{23, {"setPlaybackDeviceVolume(64)"}}, {26, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sdkVolume);
        KtRtcTest::setDeviceVolume(KtRtcTest::DeviceKind::Playback, row.sdkVolume);
        KtRtcTest::setDeviceVolume(KtRtcTest::DeviceKind::Recording, 48);
        KtRtcTest::clearJournal();
        KtVoTest::LogCapture logs;
        ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        EXPECT_EQ(engineCalls({"setPlaybackDeviceVolume"}), row.playbackVolumeCalls);
        // The microphone's unmute at set-up restores 85 % whatever it was.
        EXPECT_EQ(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).volume, 217);
        EXPECT_TRUE(logs.contains(QString("init device: InitMicMute:  InitMicVolume:  "
                                          "SysPlayoutVolume: %1")
                                      .arg(qRound(row.sdkVolume * 100.0 / 255.0))))
            << logs.text().toStdString();
        manager().quit(true);
    }
}

TEST_F(EngineSetUp, InitializeFailureLeavesNoEngine) {
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.initializeResult = 7; });
    KtVoTest::LogCapture logs;
    EXPECT_FALSE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    EXPECT_EQ(engineCalls(),
              (QStringList{"createAgoraRtcEngine()",
                           "initialize(" + pointerText(AgoraManagerTestAccess::handler()) + "," +
                               kAppId + ")",
                           "release(false)"}));
    EXPECT_TRUE(logs.contains("Agora:Initialization agora engine failed,error code: 7"));
    EXPECT_FALSE(facade()->isInitialized());
    EXPECT_TRUE(AgoraManagerTestAccess::appId().isEmpty());
    EXPECT_FALSE(AgoraManagerTestAccess::anySpecialisedManager());

    // Operations that need the engine now do nothing.
    KtRtcTest::clearJournal();
    facade()->leaveChannel();
    facade()->setLocalVideoView(nullptr);
    facade()->setRemoteVideoView(9, nullptr);
    facade()->setLoopbackEnable(true);
    facade()->setVideoMirror(true);
    facade()->onOpenScreenCapture(0, 0, 100, 100);
    facade()->tempSwitchBroadcaster();
    facade()->adjustPlaybackSignalVolume(100);
    facade()->startAudioMixing("/tmp/none.mp3", 1);
    EXPECT_FALSE(facade()->startVideoEchoTest("t", "c"));
    EXPECT_FALSE(manager().enableAudioVolumeIndication(true));
    EXPECT_FALSE(facade()->isLoopbackEnable());
    EXPECT_TRUE(engineCalls().isEmpty()) << engineCalls().join(' ').toStdString();
}

TEST_F(EngineSetUp, ObserverRegistrationFailureIsOnlyLogged) {
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) {
        k.videoObserverResult = 5;
        k.audioObserverResult = 6;
    });
    KtVoTest::LogCapture logs;
    EXPECT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    EXPECT_TRUE(facade()->isInitialized());
    EXPECT_TRUE(logs.contains("********Agora:Register video frame observer failed,error code: 5"));
    EXPECT_TRUE(logs.contains("********Agora:Register audio frame observer failed,error code: 6"));
    EXPECT_TRUE(logs.contains("********InitAgoraSDK Success,sdk version:"));
}

TEST_F(EngineSetUp, StudyRoomStartsThePreviewWithoutJoining) {
    CKtVoCore* core = CKtVoCore::instance();
    facade()->startStudyRoomLocalVideo(42);
    EXPECT_EQ(core->m_courseInfo.rtcRoom.appId, fallbackId());
    EXPECT_EQ(initializedIds(), QStringList{fallbackId()});
    EXPECT_TRUE(facade()->isInitialized());
    EXPECT_EQ(AgoraManagerTestAccess::uid(), 42u);
    EXPECT_TRUE(AgoraManagerTestAccess::previewSelf());
    EXPECT_TRUE(AgoraManagerTestAccess::mirror());
    EXPECT_EQ(callCount("joinChannel"), 0u);

    // After the set-up: local video on, remote streams muted by default,
    // the mirrored encoder, the microphone unmuted.
    QStringList calls = engineCalls();
    calls = calls.mid(calls.indexOf("getVersion()") + 1);
    EXPECT_EQ(calls,
              (QStringList{
                  R"(setParameters({"rtc.video.capture":true,"che.video.local.capture":true,"che.video.local.render":true,"che.video.local.send":true}))",
                  "setDefaultMuteAllRemoteAudioStreams(true)",
                  "setDefaultMuteAllRemoteVideoStreams(true)",
                  "setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,1)",
                  "setRecordingDeviceMute(false)", "setRecordingDeviceVolume(217)"}));
    EXPECT_TRUE(recorded.waitForText("mediaPlayer()"));

    // With an engine of another id the study room keeps it.
    core->m_courseInfo.rtcRoom.appId.clear();
    KtRtcTest::clearJournal();
    facade()->startStudyRoomLocalVideo(43);
    EXPECT_EQ(callCount("createAgoraRtcEngine"), 0u);
    EXPECT_TRUE(core->m_courseInfo.rtcRoom.appId.isEmpty());
    EXPECT_EQ(AgoraManagerTestAccess::uid(), 43u);
}

}  // namespace

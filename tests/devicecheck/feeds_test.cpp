// The live feeds on the synthetic devices (microphone volumes, camera
// pictures, the speaker's test sound, the preview), the restore at quit, the
// completion event's parameters, and the thread the slots run on.
#include "devicechecktest.h"

#include "session/ktvocore.h"

#include <QFileInfo>

namespace {

using namespace DeviceCheckTest;
using Access = ProClassDetectionTestAccess;

class DetectionFeeds : public DeviceCheckFixture {
protected:
    void SetUp() override {
        DeviceCheckFixture::SetUp();
        answerCredentials(goodCredentials());
    }
    CProClassDetection* engineFor(bool echo, bool inLesson) {
        makeEngine(echo, inLesson);
        EXPECT_EQ(Access::echoInForce(*engine), echo);
        return engine.get();
    }
};

TEST_F(DetectionFeeds, OwnVolumesReachTheWindowAndTheMaximum) {
    engineFor(false, false);
    EngineSignals sig(engine.get());
    engine->startDetection(DetectionType::MIC);
    EXPECT_TRUE(KtRtcTest::state().recordingTest);
    // The synthetic microphone's own level (scaled by its volume), through the bridge.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 160; });
    EXPECT_TRUE(waitFor([&] {
        return std::any_of(sig.volumes.begin(), sig.volumes.end(), [](int v) { return v > 0; });
    }));
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 0; });
    // The bridge passes the loudest of four reports: once a silent one is
    // through, no earlier level is still on its way.
    const int mark = sig.volumes.size();
    EXPECT_TRUE(waitFor([&] { return sig.volumes.mid(mark).contains(0); }));

    ASSERT_TRUE(fireVolume(ownUserId().toUInt(), 201, true));
    ASSERT_TRUE(fireVolume(777, 250, false));
    drainEvents();
    EXPECT_EQ(sig.volumes.count(201), 1);
    EXPECT_FALSE(sig.volumes.contains(250));
    QMap<QString, QString> params;
    engine->fillReportParams(params);
    EXPECT_EQ(params.value("max_mic_volume"), "201");

    // Run again without a stop (as "重新检测" does): each volume once, from a
    // fresh maximum.
    engine->setDetectionResult(DetectionType::MIC, DetectionResult::DEFAULT);
    engine->startDetection(DetectionType::MIC);
    ASSERT_TRUE(fireVolume(ownUserId().toUInt(), 42, true));
    drainEvents();
    EXPECT_EQ(sig.volumes.count(42), 1);
    params.clear();
    engine->fillReportParams(params);
    EXPECT_EQ(params.value("max_mic_volume"), "42");

    engine->stopDetection(DetectionType::MIC);
    EXPECT_FALSE(KtRtcTest::state().recordingTest);
    ASSERT_TRUE(fireVolume(ownUserId().toUInt(), 203, true));
    drainEvents();
    EXPECT_FALSE(sig.volumes.contains(203));
    EXPECT_EQ(engine->getDetectionResult(DetectionType::MIC), DetectionResult::DETECTING);
    EXPECT_EQ(sig.offMainThread, 0);
}

TEST_F(DetectionFeeds, PicturesByVariantAndLesson) {
    const QSize local(17, 11), own(19, 13), other(23, 7);
    struct Row {
        bool echo;
        bool inLesson;
        QList<QSize> passed;
    };
    const Row rows[] = {
        {false, false, {local, own, other}},
        {true, false, {local}},
        {false, true, {own}},
        {true, true, {own}},
    };
    setRole(Role::Student);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.echo ? "echo" : "fixed") +
                     (row.inLesson ? " in a lesson" : ""));
        engineFor(row.echo, row.inLesson);
        EngineSignals sig(engine.get());
        // Before the check and after it nothing passes.
        ASSERT_TRUE(firePicture(0, local));
        engine->startDetection(DetectionType::CAMERA);
        ASSERT_TRUE(firePicture(0, local));
        ASSERT_TRUE(firePicture(ownUserId().toUInt(), own));
        ASSERT_TRUE(firePicture(777, other));
        drainEvents();
        engine->stopDetection(DetectionType::CAMERA);
        ASSERT_TRUE(firePicture(ownUserId().toUInt(), own));
        drainEvents();
        QList<QSize> passed;
        for (const QSize& s : qAsConst(sig.pictures))
            if (s == local || s == own || s == other) passed << s;
        EXPECT_EQ(passed, row.passed);
        EXPECT_EQ(sig.offMainThread, 0);
    }
}

TEST_F(DetectionFeeds, TheCameraTestAndThePreview) {
    struct Row {
        bool echo;
        bool inLesson;
        bool previewBefore;
        bool previewDuring;
        bool cameraTest;
    };
    const Row rows[] = {
        {false, false, false, true, true}, {true, false, false, true, false},
        {false, true, false, false, true}, {false, true, true, true, true},
        {true, true, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.echo ? "echo" : "fixed") +
                     (row.inLesson ? " in a lesson" : "") +
                     (row.previewBefore ? ", preview on" : ""));
        engineFor(row.echo, row.inLesson);
        CKtAgoraControl::instance()->setPreviewSelf(row.previewBefore);
        EngineSignals sig(engine.get());
        engine->startDetection(DetectionType::CAMERA);
        EXPECT_EQ(AgoraManagerTestAccess::previewSelf(), row.previewDuring);
        EXPECT_EQ(KtRtcTest::state().cameraTest, row.cameraTest);
        if (row.previewDuring && !row.inLesson) {
            // The local picture itself, from the synthetic camera.
            EXPECT_TRUE(waitFor([&] { return !sig.pictures.isEmpty(); }));
        }
        engine->stopDetection(DetectionType::CAMERA);
        EXPECT_EQ(AgoraManagerTestAccess::previewSelf(), row.inLesson && row.previewBefore);
        EXPECT_FALSE(KtRtcTest::state().cameraTest);
        dropEngine();
        CKtAgoraControl::instance()->setPreviewSelf(false);
    }
}

TEST_F(DetectionFeeds, TheSpeakerPlaysTheInstalledTestSound) {
    const QString sound = installTestSound();
    ASSERT_FALSE(sound.isEmpty());
    ASSERT_TRUE(QFileInfo(sound).isAbsolute());
    // Fixed: the speaker test plays the file.
    engineFor(false, false);
    KtRtcTest::clearJournal();
    engine->startDetection(DetectionType::LOUDSPEAKER);
    EXPECT_TRUE(KtRtcTest::state().playbackTest);
    engine->stopDetection(DetectionType::LOUDSPEAKER);
    EXPECT_EQ(calls({"startPlaybackDeviceTest", "stopPlaybackDeviceTest", "startAudioMixing",
                     "stopAudioMixing"}),
              (QStringList{"startPlaybackDeviceTest(" + sound + ")", "stopPlaybackDeviceTest()"}));

    // Echo: mixed into the channel, endlessly, until action 3 stops it.
    engineFor(true, false);
    KtRtcTest::clearJournal();
    engine->startDetection(DetectionType::LOUDSPEAKER);
    EXPECT_EQ(KtRtcTest::state().mixingFile, sound.toStdString());
    EXPECT_TRUE(waitFor([] { return KtRtcTest::state().mixingState == 710; }));
    engine->stopDetection(DetectionType::LOUDSPEAKER);
    EXPECT_EQ(
        calls({"startPlaybackDeviceTest", "startAudioMixing", "stopAudioMixing"}),
        (QStringList{"startAudioMixing(" + sound + ",false,false,-1,0)", "stopAudioMixing()"}));
}

TEST_F(DetectionFeeds, AMissingTestSoundIsLogged) {
    engineFor(false, false);
    LogCapture log;
    engine->startDetection(DetectionType::LOUDSPEAKER);
    const QString path = CKtVoCore::instance()->getDataPath() + QStringLiteral("/audio/test.wav");
    EXPECT_TRUE(log.contains("no test sound at " + path)) << log.text().toStdString();
}

// ---- Quit -----------------------------------------------------------------------------

class DetectionQuit : public DetectionFeeds {};

TEST_F(DetectionQuit, TheMediaEngineIsRestoredOnce) {
    const QStringList restoring{"stopEchoTest",           "adjustPlaybackSignalVolume",
                                "stopAudioMixing",        "stopRecordingDeviceTest",
                                "stopPlaybackDeviceTest", "stopDeviceTest"};
    struct Row {
        const char* what;
        bool echo;
        QList<DetectionType> running;
        QStringList journal;
        QStringList logged;  // the bridge's own lines
    };
    const Row rows[] = {
        {"echo", true, {}, {"stopEchoTest()", "adjustPlaybackSignalVolume(100)"}, {}},
        {"echo, the test sound still playing",
         true,
         {DetectionType::LOUDSPEAKER},
         {"stopAudioMixing()", "stopEchoTest()", "adjustPlaybackSignalVolume(100)"},
         {}},
        {"fixed, nothing running",
         false,
         {},
         {},
         {"StopMicTest()", "StopAudioTest()", "StopCameraTest()"}},
        {"fixed, microphone and camera",
         false,
         {DetectionType::MIC, DetectionType::CAMERA},
         {"stopRecordingDeviceTest()", "stopDeviceTest()"},
         {"StopMicTest()", "StopAudioTest()", "StopCameraTest()"}},
        {"fixed, speaker and camera",
         false,
         {DetectionType::LOUDSPEAKER, DetectionType::CAMERA},
         {"stopPlaybackDeviceTest()", "stopDeviceTest()"},
         {"StopMicTest()", "StopAudioTest()", "StopCameraTest()"}},
    };
    installTestSound();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        engineFor(row.echo, false);
        for (DetectionType t : row.running) engine->startDetection(t);
        engine->startDetection(DetectionType::PERFORMANCE);
        KtRtcTest::clearJournal();
        LogCapture log;
        Access::quit(*engine);
        EXPECT_EQ(calls(restoring), row.journal);
        for (const QString& line : row.logged)
            EXPECT_TRUE(log.contains(line)) << line.toStdString();
        EXPECT_FALSE(Access::hasSamplers(*engine));
        const KtRtcTest::EngineState s = KtRtcTest::state();
        EXPECT_FALSE(s.echoTest || s.recordingTest || s.playbackTest || s.cameraTest);
        EXPECT_EQ(s.mixingState == 710, false);
        // A second quit, the destructor's: nothing more.
        KtRtcTest::clearJournal();
        LogCapture second;
        dropEngine();
        EXPECT_TRUE(calls(restoring).isEmpty());
        EXPECT_TRUE(second.contains("ProClassDetection: quitDetection:false"));
    }
}

TEST_F(DetectionQuit, AnEngineNeverInitialisedRestoresNothing) {
    KtRtcTest::clearJournal();
    makeEngine(false, false, false);
    LogCapture log;
    dropEngine();
    EXPECT_TRUE(log.contains("ProClassDetection: quitDetection:false"));
    EXPECT_TRUE(AgoraTest::engineCalls().isEmpty())
        << AgoraTest::engineCalls().join(' ').toStdString();
}

// ---- Report -----------------------------------------------------------------------------

class DetectionReport : public DetectionFeeds {};

TEST_F(DetectionReport, TheCompletionParameters) {
    struct Row {
        bool echo;
        bool inLesson;
        const char* type;
        const char* lesson;
    };
    const Row rows[] = {{false, false, "fixed", "false"}, {true, true, "echo", "true"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        engineFor(row.echo, row.inLesson);
        engine->startDetection(DetectionType::PERFORMANCE);
        Access::holdStill(*engine);
        engine->onCPUTotalUsage(12.3456789);
        engine->onUpdateMemInfo(QStringLiteral("1.50"));
        engine->onDetectionCPUTimeout();
        engine->startDetection(DetectionType::MIC);
        engine->onAudioVolumeIndication(1, 77, true);
        engine->setDetectionResult(DetectionType::MIC, DetectionResult::WELL);
        engine->setDetectionResult(DetectionType::LOUDSPEAKER, DetectionResult::PROBLEM);
        engine->startDetection(DetectionType::CAMERA);
        engine->setDetectionResult(DetectionType::NETWORK, DetectionResult::BAD_NETWORK);

        QMap<QString, QString> params{{"result", "fail"}};
        engine->fillReportParams(params);
        const QMap<QString, QString> expected{
            {"result", "fail"},
            {"detection_type", row.type},
            {"is_zuvevozg", row.lesson},
            {"result_performance", "well"},
            {"result_mic", "well"},
            {"result_loudspeaker", "problem"},
            {"result_camera", "detecting"},
            {"result_handwriting", "default"},
            {"result_network", "bad_network"},
            {"free_ram", "1500"},
            {"max_mic_volume", "77"},
            {"network_delay", "0"},
            {"max_cpu_ratio", "12.3457"},
        };
        EXPECT_EQ(params, expected);
    }
    // The first values, before anything ran.
    engineFor(false, false);
    QMap<QString, QString> first;
    engine->fillReportParams(first);
    EXPECT_EQ(first.value("free_ram"), "2000");
    EXPECT_EQ(first.value("max_mic_volume"), "100");
    EXPECT_EQ(first.value("max_cpu_ratio"), "0");
    EXPECT_EQ(first.size(), 12);
}

// ---- Threads -----------------------------------------------------------------------------

class DetectionThreads : public DetectionFeeds {};

TEST_F(DetectionThreads, TheBridgesSignalsAreHandledOnTheMainThread) {
    engineFor(true, false);
    EngineSignals sig(engine.get());
    engine->startDetection(DetectionType::MIC);
    engine->startDetection(DetectionType::CAMERA);
    engine->startDetection(DetectionType::PERFORMANCE);
    engine->startDetection(DetectionType::NETWORK);
    Access::holdStill(*engine);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(fireVolume(0, 100 + i, true));
        ASSERT_TRUE(firePicture(0, QSize(8 + i, 8)));
        ASSERT_TRUE(fireStats(30 + i, 20.0 + 2 * i));
    }
    EXPECT_TRUE(
        waitFor([&] { return sig.volumes.contains(119) && sig.pictures.contains(QSize(27, 8)); }));
    EXPECT_TRUE(waitFor([&] { return Access::maxCpuRatio(*engine) == 58.0; }));
    engine->onDetectionNetworkTimeout();
    EXPECT_EQ(engine->getDetectionResult(DetectionType::NETWORK), DetectionResult::WELL);
    EXPECT_EQ(sig.offMainThread, 0);
    // The engine goes while reports are still queued for it.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(fireVolume(0, 50, true));
    dropEngine();
}

}  // namespace

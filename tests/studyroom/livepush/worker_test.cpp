// The live push from the teacher's window through the stand-in recorder:
// starts and stops of the worker, the recorder's ready against the 3000 ms
// shot, what the recorder is told and in which order, the push address by
// the lesson, the recording checks and the microphone follow-up.
#include "cktagoracontrol.h"
#include "pushfixture.h"
#include "recordnames.h"
#include "rtcsdk_testcontrol.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace LivePushTest;

namespace {

using LivePushWorker = PushFixture;
using LivePushRecorder = PushFixture;
using LivePushChecks = PushFixture;
using LivePushMic = PushFixture;

constexpr char kAppId[] = "0123456789abcdef0123456789abcdef";

const QVector<int> kPushSteps{KtVoOBSMessage::Type_Init, KtVoOBSMessage::Type_SetMicDevice,
                              KtVoOBSMessage::Type_StartPush};

}  // namespace

TEST_F(LivePushWorker, TheReadyPushesAtOnceAndTheShotThenDoesNothing) {
    holderWindow();
    CKtVoCore::instance()->m_courseInfo.livePush.livepushUrl =
        QStringLiteral("file:") + KtVoTest::tempRoot() + QStringLiteral("/pushed.flv");
    int stateAtReady = -1;
    bool shotArmedAtReady = false;
    QObject context;
    // After the window's own receiver, which starts the push on the ready.
    QObject::connect(CKtVoOBSControl::instance(), &CKtVoOBSControl::sigMessage, &context,
                     [&](const KtVoOBSMessage& m) {
                         if (m.type != KtVoOBSMessage::Type_Ready) return;
                         stateAtReady = worker()->state();
                         shotArmedAtReady = worker()->pushTimer().isActive();
                     });
    KtVoTest::LogCapture log;
    EXPECT_TRUE(push()->startObsPush());
    EXPECT_EQ(worker()->state(), CObsPushThread::Starting);
    EXPECT_TRUE(worker()->pushTimer().isActive());
    EXPECT_EQ(worker()->pushTimer().interval(), 3000);
    EXPECT_TRUE(worker()->checkTimer().isActive());
    EXPECT_EQ(worker()->checkTimer().interval(), 30000);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return stateAtReady != -1; }, 10000));
    EXPECT_EQ(stateAtReady, CObsPushThread::Pushing);
    EXPECT_TRUE(shotArmedAtReady) << "the ready came before the shot";
    ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_StartPush));
    // The shot's own turn: the push has begun already.
    worker()->startPushRecording();
    KtVoTest::runEventsFor(600);
    EXPECT_EQ(pushSteps(), kPushSteps);
    EXPECT_EQ(log.count(QStringLiteral("obsStartSuccess winId:")), 1);
    EXPECT_TRUE(stopAndWaitGone());
}

TEST_F(LivePushWorker, WithoutAReadyTheShotPushes) {
    useScript(QStringLiteral("silent"));
    holderWindow();
    push()->startObsPush();
    ASSERT_TRUE(KtVoTest::waitFor([] { return manager()->isStarted(); }, 5000));
    KtVoTest::runEventsFor(800);
    EXPECT_EQ(worker()->state(), CObsPushThread::Starting);
    EXPECT_TRUE(pushSteps().isEmpty());
    ASSERT_TRUE(worker()->pushTimer().isActive());
    worker()->startPushRecording();
    EXPECT_EQ(worker()->state(), CObsPushThread::Pushing);
    ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_SetMicDevice));
    EXPECT_EQ(pushSteps(), QVector<int>({KtVoOBSMessage::Type_Init, KtVoOBSMessage::Type_SetMicDevice}))
        << "the lesson has no push address";
}

TEST_F(LivePushWorker, ASecondStartStartsNoSecondRecorderAndAStopOnlyStopsARunningPush) {
    holderWindow();
    KtVoTest::LogCapture log;
    push()->stopObsPush();  // nothing was started
    EXPECT_EQ(log.count(QStringLiteral("==begin ktStopPush")), 0);
    push()->startObsPush();
    ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_SetMicDevice));
    push()->startObsPush();
    EXPECT_EQ(log.count(QStringLiteral("==onStartObsPush : 2")), 1);
    EXPECT_EQ(log.count(QStringLiteral("start record exe;init:")), 1);
    KtVoTest::runEventsFor(500);
    EXPECT_EQ(RecorderTest::recorderLogCount(QStringLiteral("recorder started, pid")), 1);

    ASSERT_TRUE(stopAndWaitGone());
    EXPECT_EQ(worker()->state(), CObsPushThread::Idle);
    EXPECT_EQ(log.count(QStringLiteral("end ktStopPush")), 1);
    push()->stopObsPush();  // idle
    KtVoTest::runEventsFor(RecordLink::timings().quitDelayMs + 200);
    EXPECT_EQ(log.count(QStringLiteral("==begin ktStopPush 0")), 1);
    EXPECT_EQ(log.count(QStringLiteral("end ktStopPush")), 1);
    EXPECT_EQ(log.count(QStringLiteral("quit record exe;init:")), 1);

    // Stopped, it starts again: a new recorder, pushed to again.
    push()->startObsPush();
    ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_SetMicDevice, 2));
    EXPECT_EQ(RecorderTest::recorderLogCount(QStringLiteral("recorder started, pid")), 2);
    EXPECT_EQ(worker()->state(), CObsPushThread::Pushing);
    EXPECT_TRUE(stopAndWaitGone());
}

TEST_F(LivePushWorker, WithoutAMainWindowTheRecorderIsToldNothing) {
    holderWindow();
    CKtVoCore::instance()->m_mainWindow = nullptr;
    KtVoTest::LogCapture log;
    push()->startObsPush();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return log.contains(QStringLiteral("error error error : main windows is null")); },
        10000));
    EXPECT_EQ(worker()->state(), CObsPushThread::Pushing);
    KtVoTest::runEventsFor(800);
    EXPECT_TRUE(pushSteps().isEmpty());
    EXPECT_TRUE(worker()->recordPath().isEmpty());
}

TEST_F(LivePushRecorder, TheWindowTheMicrophoneAndThePushAddressByTheLesson) {
    struct Row {
        const char* what;
        const char* rewritten;
        const char* lesson;
        const char* setting;
        const char* pushed;  // the address the recorder is given; null: none
    };
    const QString fileAddress =
        QStringLiteral("file:") + KtVoTest::tempRoot() + QStringLiteral("/setting.flv?sign=s3");
    const QByteArray setting = fileAddress.toUtf8();
    const Row rows[] = {
        {"the rewritten address first", "rtmp://127.0.0.1:9/live/s?sign=r1",
         "rtmp://push.example/live/s?sign=l1", setting.constData(),
         "rtmp://127.0.0.1:9/live/s?sign=r1"},
        {"the lesson's address", "", "rtmp://127.0.0.1:9/lesson/s?sign=l2", setting.constData(),
         "rtmp://127.0.0.1:9/lesson/s?sign=l2"},
        {"the setting", "", "", setting.constData(), setting.constData()},
        {"no address at all", "", "", nullptr, nullptr},
    };
    {
        QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        user.setValue(QStringLiteral("record/compatibility"), true);
        user.setValue(QStringLiteral("record/mic_denoise"), true);
        user.setValue(QStringLiteral("record/video_fps"), 12);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CObsPushControlTestAccess::fresh();
        QDir(KtVoTest::programDir() + QStringLiteral("/log/obs_logs")).removeRecursively();
        {
            QSettings local(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
            if (r.setting)
                local.setValue(QStringLiteral("network_url/default_push_url"), QString::fromUtf8(r.setting));
            else
                local.remove(QStringLiteral("network_url/default_push_url"));
        }
        holderWindow();
        ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        const std::vector<KtRtcTest::Device> mics = KtRtcTest::devices(KtRtcTest::DeviceKind::Recording);
        ASSERT_FALSE(mics.empty());
        KtRtcTest::setCurrentDevice(KtRtcTest::DeviceKind::Recording, mics.back().id);
        const QString mic = QString::fromStdString(mics.back().id);
        LivePushInfo& address = CKtVoCore::instance()->m_courseInfo.livePush;
        address.pushUrlOverride = QString::fromUtf8(r.rewritten);
        address.livepushUrl = QString::fromUtf8(r.lesson);
        clearTracked();
        KtVoTest::LogCapture log;
        const QDateTime started = QDateTime::currentDateTime();
        push()->startObsPush();
        ASSERT_TRUE(waitReceived(r.pushed ? KtVoOBSMessage::Type_StartPush
                                          : KtVoOBSMessage::Type_SetMicDevice));
        KtVoTest::runEventsFor(400);
        EXPECT_EQ(pushSteps(), r.pushed ? kPushSteps
                                        : QVector<int>({KtVoOBSMessage::Type_Init,
                                                        KtVoOBSMessage::Type_SetMicDevice}));
        const QString recorder = RecorderTest::recorderLog();
        EXPECT_TRUE(recorder.contains(
            QStringLiteral("init: window %1 compatibility 1 denoise 1 options fps=12")
                .arg(uint(window()->winId()))))
            << recorder.toStdString();
        EXPECT_TRUE(recorder.contains(QStringLiteral("mic device: ") + mic)) << mic.toStdString();

        // <record dir>/<today>/window_record/<lesson>/<start time>.mp4
        const QFileInfo path(QDir::fromNativeSeparators(worker()->recordPath()));
        EXPECT_EQ(path.absolutePath(),
                  m_recordDir + QLatin1Char('/') + started.toString(QStringLiteral("yyyy-MM-dd")) +
                      QStringLiteral("/window_record/4242"));
        const QDateTime named = RecordNames::timeOfName(path.fileName());
        EXPECT_TRUE(named.isValid()) << path.fileName().toStdString();
        EXPECT_LE(qAbs(named.secsTo(started)), 5);
        EXPECT_EQ(path.suffix(), QStringLiteral("mp4"));
        if (r.pushed) {
            EXPECT_TRUE(recorder.contains(QStringLiteral("start push to ") +
                                          RecordNames::loggableUrl(QString::fromUtf8(r.pushed)) +
                                          QStringLiteral(" file ") + worker()->recordPath()));
            EXPECT_EQ(worker()->pushUrl(), QString::fromUtf8(r.pushed));
        } else {
            EXPECT_EQ(log.count(QStringLiteral("push url: none")), 1);
        }
        // The disk, and the push counted as started where there was one.
        EXPECT_EQ(trackedCount(QStringLiteral("aiRecrodCommonInfo")), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^==the disk now is:==\\d+GB$"))
                        .match(trackedParams(QStringLiteral("aiRecrodCommonInfo"))
                                   .value(QStringLiteral("disk_available_GB")))
                        .hasMatch());
        EXPECT_EQ(trackedCount(QStringLiteral("clrest")), r.pushed ? 1 : 0);
        EXPECT_EQ(trackedCount(QStringLiteral("lorest")), r.pushed ? 1 : 0);
        for (const ClassroomTest::Tracked& t : tracked()) EXPECT_EQ(t.kind, QStringLiteral("0090")) << t.id.toStdString();
        // Signed parameters stay out of both logs.
        EXPECT_FALSE(log.contains(QStringLiteral("sign=")));
        EXPECT_FALSE(recorder.contains(QStringLiteral("sign=")));
        EXPECT_TRUE(stopAndWaitGone());
    }
}

TEST_F(LivePushChecks, TheChecksReportTheRecordingOrItsAbsence) {
    struct Row {
        const char* what;
        bool ai;
        bool file;
    };
    const Row rows[] = {
        {"window recording there", false, true},
        {"no window recording", false, false},
        {"AI recording there", true, true},
        {"AI recording gone", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CObsPushControlTestAccess::fresh();
        holderWindow();
        QString path;
        if (r.ai) {
            push()->startAiLessonRecord();
            EXPECT_TRUE(push()->aiCheckTimer().isActive());
            EXPECT_EQ(push()->aiCheckTimer().interval(), 30000);
            push()->stopAiLessonRecord();
            path = push()->aiRecordPath();
            if (!r.file) ASSERT_TRUE(QFile::remove(path));
        } else {
            if (r.file)
                CKtVoCore::instance()->m_courseInfo.livePush.livepushUrl =
                    QStringLiteral("file:") + KtVoTest::tempRoot() + QStringLiteral("/check.flv");
            push()->startObsPush();
            ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_SetMicDevice));
            path = worker()->recordPath();
            // The recorder makes the file as it starts.
            if (r.file)
                ASSERT_TRUE(KtVoTest::waitFor([&] { return QFileInfo::exists(path); }, 10000));
        }
        clearTracked();
        KtVoTest::LogCapture log;
        if (r.ai)
            push()->checkAiRecordFile();
        else
            worker()->checkRecordFile();
        const QString type = QStringLiteral("json_int|%1").arg(r.ai ? 1 : 0);
        EXPECT_EQ(trackedIds(),
                  (QStringList{QStringLiteral("videoRecordStart"),
                               r.file ? QStringLiteral("videoRecordSuccess")
                                      : QStringLiteral("videoLocalFailedMessage")}));
        for (const ClassroomTest::Tracked& t : tracked()) {
            EXPECT_EQ(t.kind, QStringLiteral("0090"));
            EXPECT_EQ(t.params.value(QStringLiteral("videoContentType")), type);
        }
        if (!r.file) {
            const QMap<QString, QString> failed = trackedParams(QStringLiteral("videoLocalFailedMessage"));
            EXPECT_TRUE(failed.contains(QStringLiteral("errorMessage")));
            EXPECT_TRUE(failed.value(QStringLiteral("errorMessage")).isEmpty());
        }
        EXPECT_EQ(log.count(r.ai ? QStringLiteral("==ai tracker start = and file path is:")
                                 : QStringLiteral("==replay tracker start = path is :")),
                  1);
        if (!r.ai) EXPECT_TRUE(stopAndWaitGone());
    }
}

TEST_F(LivePushMic, OnlyAMicrophoneChangeSendsTheMicrophoneAtTheShot) {
    holderWindow();
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    push()->startObsPush();
    ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_SetMicDevice));
    QSignalSpy changes(CKtAgoraControl::instance(), &CKtAgoraControl::sigDeviceStateChanged);
    struct Row {
        KtRtcTest::DeviceKind kind;
        bool arms;
    } rows[] = {{KtRtcTest::DeviceKind::Video, false},
                {KtRtcTest::DeviceKind::Playback, false},
                {KtRtcTest::DeviceKind::Recording, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.kind));
        const int before = changes.count();
        const std::vector<KtRtcTest::Device> devices = KtRtcTest::devices(r.kind);
        ASSERT_FALSE(devices.empty());
        KtRtcTest::injectDeviceState(r.kind, devices.front().id, 1);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return changes.count() > before; }, 5000));
        KtVoTest::runEventsFor(100);  // the control's own queued turn
        EXPECT_EQ(push()->micTimer().isActive(), r.arms);
    }
    EXPECT_EQ(push()->micTimer().interval(), 3000);
    CObsPushControlTestAccess::disarmMicFollowUp();
    KtVoTest::LogCapture log;
    const int sent = received({KtVoOBSMessage::Type_SetMicDevice}).size();
    push()->updateMicDevice();  // the shot's slot
    ASSERT_TRUE(waitReceived(KtVoOBSMessage::Type_SetMicDevice, sent + 1));
    EXPECT_EQ(log.count(QStringLiteral("== curMicDeviceIdChanged:")), 1);
    EXPECT_TRUE(stopAndWaitGone());
}

// The request hub: device check, user states, courseware players and the
// support-chat requests.
#include "hometest.h"

#include "api/ktnetworkrequest.h"
#include "caudioplayerwidget.h"
#include "classroomwindowdouble.h"
#include "devicecheckforms.h"
#include "cmediaplayermanager.h"
#include "cmicrovideoplayerwidget.h"
#include "cvideoplayerwidget.h"
#include "limitmoveposwidget.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "robotpen_testcontrol.h"
#include "mediatest.h"

#include "loadinglabel.h"

#include <QMovie>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

using namespace HomeTest;

class HubTest : public HomeFixture {
protected:
    void TearDown() override {
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        CKtVoCore::instance()->setInDrillRoom(false);
        CKtVoCore::instance()->setInSelfStudyRoom(false);
        HomeFixture::TearDown();
    }
};

TEST_F(HubTest, DeviceTestInAnyCaseOpensTheCheckAboutDoesNothing) {
    window();
    Uifeatures* hub = Uifeatures::instance();
    hub->onHandleSysMenu("about", false);
    hub->onHandleSysMenu("other", false);
    EXPECT_EQ(WidgetTest::liveWidgets<FormDeviceDetect>(), 0);
    for (const char* type : {"deviceTest", "DEVICETEST", "devicetest"}) {
        hub->onHandleSysMenu(type, false);
        EXPECT_EQ(WidgetTest::liveWidgets<FormDeviceDetect>(), 1) << type;
        // Started: the network check runs (no engine here for the others).
        auto* network = checkOpener()->formDeviceDetect()->findChild<QWidget*>("network_detect");
        ASSERT_NE(network, nullptr);
        auto* loading = network->findChild<CLoadingLabel*>("loading_label");
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(loading->animation(), nullptr);
        EXPECT_EQ(loading->animation()->state(), QMovie::Running) << type;
    }
    // Centred over the home window.
    QWidget* home = window();
    const FormDeviceDetect* dialog = checkOpener()->formDeviceDetect();
    EXPECT_EQ(dialog->x(), home->x() + (home->width() - dialog->width()) / 2);
    EXPECT_EQ(dialog->y(), home->y() + (home->height() - dialog->height()) / 2);
    EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 0);
}

TEST_F(HubTest, WithoutAParentNothingOpens) {
    Uifeatures::instance()->onHandleSysMenu("deviceTest", true);
    Uifeatures::instance()->onHandleSysMenu("deviceTest", false);
    EXPECT_EQ(WidgetTest::liveWidgets<FormDeviceDetect>(), 0);
    EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 1);
}

TEST_F(HubTest, ClosingAfterAMicrophoneChangeSignalsTheChangeFirst) {
    struct Row {
        bool newDesign;
        const char* micAfter;
        QStringList signalsSeen;
    } rows[] = {
        {false, "mic-2", {"mic", "close"}},
        {false, "mic-1", {"close"}},
        {true, "mic-2", {"mic", "close"}},
        {true, "", {"close"}},
    };
    window();
    Uifeatures* hub = Uifeatures::instance();
    for (const Row& row : rows) {
        QStringList seen;
        auto c1 =
            QObject::connect(hub, &Uifeatures::sigCurMicDeviceIdChanged, [&] { seen << "mic"; });
        auto c2 =
            QObject::connect(hub, &Uifeatures::sigCloseDeviceDetectDlg, [&] { seen << "close"; });
        CKtVoCore::instance()->m_appConfig.serverConfig.setUseNewDeviceDetection(row.newDesign);
        m_mic = "mic-1";
        RobotPenTest::reset();
        hub->onHandleSysMenu("deviceTest", false);
        EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 0);
        m_mic = row.micAfter;
        if (row.newDesign) {
            ASSERT_NE(checkOpener()->deviceDetectWidget(), nullptr);
            checkOpener()->deviceDetectWidget()->close();
            WidgetTest::waitUntil([&] { return !seen.isEmpty(); });
        } else {
            ASSERT_NE(checkOpener()->formDeviceDetect(), nullptr);
            auto* done = checkOpener()->formDeviceDetect()->findChild<QPushButton*>("detected_button");
            ASSERT_NE(done, nullptr);
            done->click();
        }
        EXPECT_EQ(seen, row.signalsSeen) << row.newDesign << " " << row.micAfter;
        EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 1);
        // The pen tablets' settings step, once.
        EXPECT_EQ(RobotPenTest::journal(), std::vector<std::string>{"setHandWriteOptimize(0)"});
        WidgetTest::flushEvents();
        EXPECT_EQ(WidgetTest::liveWidgets<FormDeviceDetect>() +
                      WidgetTest::liveWidgets<CDeviceDetectWidget>(), 0);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
    }
}

TEST_F(HubTest, UserStatesMatchIdsIgnoringCase) {
    Uifeatures* hub = Uifeatures::instance();
    EXPECT_FALSE(hub->isUserOnTable(""));
    EXPECT_FALSE(hub->isUserOnTable("u-a"));
    hub->updateUserMediaState("u-A", true, false);
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.onTableUsers.size(), 1);
    EXPECT_TRUE(hub->isUserOnTable("U-a"));
    EXPECT_FALSE(hub->isUserOnMic("u-a"));
    hub->updateUserMediaState("U-A", false, true);
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.onTableUsers.size(), 1);
    EXPECT_FALSE(hub->isUserOnTable("u-a"));
    EXPECT_TRUE(hub->isUserOnMic("u-a"));
}

TEST_F(HubTest, CoursewarePlayerOpensOnlyOnItsPageAndWhenAllowed) {
    CAulinMainWindow classroom;
    QWidget courseware(&classroom);
    courseware.setGeometry(10, 20, 300, 200);
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    enum Opens { None, Video, Audio };
    // The page's type decides the kind, whatever the address ends with.
    struct Row {
        const char* json;
        int page;
        bool selfStudy;
        bool inDrillRoom;
        Opens opens;
    } rows[] = {
        {R"({"mediaId":"a","mediaUrl":"http://127.0.0.1:9/a.mp3","type":"video","pageNo":2})", 3,
         false, false, Video},
        {R"({"mediaId":"a","type":"video","pageNo":2})", 2, false, false, None},
        {R"({"mediaId":"a","mediaUrl":"http://127.0.0.1:9/a.mp4","type":"AUDIO","mode":"Auto"})",
         7, false, false, Audio},
        {R"({"mediaId":"a","mediaUrl":"http://127.0.0.1:9/a.mp4"})", 1, true, false, None},
        // The session's in-room flag lets a self-study room's drill room play.
        {R"({"mediaId":"a","mediaUrl":"http://127.0.0.1:9/a.mp4","type":"video"})", 1, true, true,
         Video},
        {"not json", 1, false, false, None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        classroom.lowered = 0;
        core->m_courseWareInfo.orxInfo.page = row.page;
        core->setInSelfStudyRoom(row.selfStudy);
        core->setInDrillRoom(row.inDrillRoom);
        Uifeatures::instance()->onCoursewareOpenPlayer(row.json, &courseware);
        EXPECT_EQ(players->classVideoPlayer() != nullptr, row.opens == Video) << row.page;
        EXPECT_EQ(players->classAudioPlayer() != nullptr, row.opens == Audio) << row.page;
        const QWidget* opened = row.opens == Video   ? static_cast<QWidget*>(players->classVideoPlayer())
                                : row.opens == Audio ? players->classAudioPlayer()
                                                     : nullptr;
        if (opened) {
            EXPECT_EQ(opened->parentWidget(), &classroom);
            EXPECT_EQ(classroom.lowered, 1);
        } else {
            EXPECT_EQ(classroom.lowered, 0);
        }
        players->closeClassPlayers();
    }
    core->setInSelfStudyRoom(false);
    core->setInDrillRoom(false);

    // "auto" spares a video the lesson opened; a plain open replaces it.
    MediaInfo remote;
    remote.mediaId = QStringLiteral("r");
    remote.mediaUrl = QStringLiteral("http://127.0.0.1:9/r.mp4");
    remote.spareNumber = 2;
    players->openMediaFromSignal(remote, QRect(0, 0, 800, 600), &classroom, false);
    core->m_courseWareInfo.orxInfo.page = 3;
    Uifeatures::instance()->onCoursewareOpenPlayer(
        R"({"mediaId":"a","type":"video","mode":"auto","pageNo":2})", &courseware);
    ASSERT_NE(players->classVideoPlayer(), nullptr);
    EXPECT_EQ(players->classVideoPlayer()->mediaId(), "r");
    Uifeatures::instance()->onCoursewareOpenPlayer(R"({"mediaId":"a","type":"video","pageNo":2})",
                                                   &courseware);
    ASSERT_NE(players->classVideoPlayer(), nullptr);
    EXPECT_EQ(players->classVideoPlayer()->mediaId(), "a");
    players->closeClassPlayers();
}

TEST_F(HubTest, MicroLessonStartsOverAtTheEnd) {
    const std::string mp4 = MediaTest::media().mp4;  // 3 s
    ASSERT_FALSE(mp4.empty());
    CAulinMainWindow classroom;
    QWidget courseware(&classroom);
    courseware.setGeometry(10, 20, 300, 200);
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    struct Row {
        int viewTime;
        int duration;
        qint64 progress;
        bool exam;
        int completedAction;  // the end panel's button: 1 the exam, 2 leave
    } rows[] = {{3, 2, 0, true, 1}, {2, 2, 0, false, 2}, {1, 2, 1, true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.viewTime);
        KtMediaPlayerTest::clearJournal();
        Uifeatures::instance()->onCoursewareStartMicroLessonPlayer(
            QString(
                R"({"existExamTask":%3,"curVideoInfo":{"videoId":17,"videoUrl":"%4","videoName":"n","curViewTime":%1,"videoDuration":%2}})")
                .arg(row.viewTime)
                .arg(row.duration)
                .arg(row.exam ? "true" : "false", QString::fromStdString(mp4)),
            &courseware);
        CMicroVideoPlayerWidget* micro = players->microVideoPlayer();
        ASSERT_NE(micro, nullptr);
        EXPECT_EQ(micro->mediaId(), "17");
        ASSERT_TRUE(waitForPlayerCall("open("));
        EXPECT_EQ(PlayersTest::calls("open("),
                  std::vector<std::string>{"open(" + mp4 + "," +
                                           std::to_string(row.progress * 1000) + ")"});
        // Not paused: it plays once open.
        EXPECT_TRUE(waitForPlayerCall("play("));
        EXPECT_TRUE(PlayersTest::calls("pause(").empty());
        // The exam flag decides what the end of the last video offers.
        micro->setVideoList({});
        micro->onPlayCompleted();
        micro->setVideoList({});
        ASSERT_TRUE(micro->completedPanel()->isVisibleTo(micro));
        EXPECT_EQ(micro->optionAction(), row.completedAction);
    }
    Uifeatures::instance()->onCoursewareEndMicroLessonPlayer();
    EXPECT_EQ(players->microVideoPlayer(), nullptr);
}

TEST_F(HubTest, ClosingTheChatNamesTheGroupAndShowsTheFeedback) {
    CAulinMainWindow classroom;
    QVector<int> ids;
    auto c = QObject::connect(Uifeatures::instance(), &Uifeatures::sigSetWorkOrderChatVisible,
                              [&](bool visible, WorkOrderChatInfo info) {
                                  EXPECT_FALSE(visible);
                                  ids << info.ticketId;
                              });
    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType::CLOSE_CHAT, "");
    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType::CLOSE_CHAT, "25");
    QObject::disconnect(c);
    EXPECT_EQ(ids, (QVector<int>{1, 25}));
    // One ticket dialog a close, over the classroom, for the ticket named.
    QList<int> dialogs;
    for (FormFeedbackResult* dialog : classroom.findChildren<FormFeedbackResult*>()) {
        dialogs << dialog->ticketId();
        EXPECT_TRUE(dialog->isVisible());
        // Centred over the classroom window.
        const QRect area(classroom.mapToGlobal(QPoint(0, 0)), classroom.size());
        EXPECT_LE((dialog->frameGeometry().center() - area.center()).manhattanLength(), 2);
        delete dialog;
    }
    std::sort(dialogs.begin(), dialogs.end());
    EXPECT_EQ(dialogs, (QList<int>{1, 25}));

    // The screenshot request sends the classroom window's picture to the lesson-help service.
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.addRule(KtVoTest::HttpMatch().path("/api/vo-lec/lessonHelp/uploadScreenShot"),
                    KtVoTest::HttpReply(200).json(QJsonObject{{"code", 1}}));
    QString& api = CKtVoCore::instance()->m_appConfig.urls.apiUrl;
    const QString savedApi = api;
    api = service.url("/api");
    std::unique_ptr<CKtNetworkRequest> network;
    if (!CKtNetworkRequest::instance()) network = std::make_unique<CKtNetworkRequest>();
    KtVoTest::LogCapture log;
    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType::SCREEN_SHOT, "");
    ASSERT_TRUE(service.waitForRequests(1));
    const QJsonObject sent = service.requests()[0].toObject();
    EXPECT_EQ(sent["path"].toString(), "/api/vo-lec/lessonHelp/uploadScreenShot");
    EXPECT_TRUE(sent["body"].toString().contains("data:image/png;base64,"));
    // The task ends with its answer and frees itself.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.contains("UploadPixmapTask::uploadScreenShotFinished"); }, 10000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    api = savedApi;
}

// Before a feature has registered its handler (start-up does it), the hub's
// slot that would do that feature's work logs one line and does nothing; the
// hub's own part (the chat's close signal) still runs.
TEST_F(HubTest, SlotsWithoutTheirFeaturesHandlerDoNothing) {
    CAulinMainWindow classroom;
    QWidget courseware(&classroom);
    Uifeatures::setDeviceCheckHandlers({});
    Uifeatures::setCoursewarePlayerHandlers({});
    Uifeatures::setWorkOrderScreenshotUpload({});
    Uifeatures* hub = Uifeatures::instance();
    const QString media = R"({"mediaId":"a","mediaUrl":"http://127.0.0.1:9/a.mp4","type":"video"})";
    const QString micro = R"({"curVideoInfo":{"videoId":7,"videoUrl":"http://127.0.0.1:9/m.mp4"}})";
    const struct {
        const char* what;
        std::function<void()> call;
    } rows[] = {
        {"the device check", [&] { hub->onHandleSysMenu("deviceTest", true); }},
        {"the ticket result",
         [&] { hub->onWorkOrderChatRequest(WorkOrderChatRequestType::CLOSE_CHAT, "3"); }},
        {"the ticket chat's screenshot",
         [&] { hub->onWorkOrderChatRequest(WorkOrderChatRequestType::SCREEN_SHOT, ""); }},
        {"the courseware player", [&] { hub->onCoursewareOpenPlayer(media, &courseware); }},
        {"the courseware player", [&] { hub->onCoursewareClosePlayer(media); }},
        {"the micro-lesson player",
         [&] { hub->onCoursewareStartMicroLessonPlayer(micro, &courseware); }},
        {"the micro-lesson player", [&] { hub->onCoursewareEndMicroLessonPlayer(); }},
    };
    QSignalSpy chatVisible(hub, &Uifeatures::sigSetWorkOrderChatVisible);
    for (const auto& row : rows) {
        KtVoTest::LogCapture log;
        row.call();
        EXPECT_TRUE(log.contains(QStringLiteral("Uifeatures: no handler registered for %1")
                                     .arg(QLatin1String(row.what))))
            << row.what << ": " << log.text().toStdString();
    }
    EXPECT_EQ(chatVisible.count(), 1);
    EXPECT_EQ(WidgetTest::liveWidgets<FormDeviceDetect>() +
                  WidgetTest::liveWidgets<CDeviceDetectWidget>() +
                  WidgetTest::liveWidgets<FormFeedbackResult>(),
              0);
    EXPECT_EQ(CMediaPlayerManager::instance()->microVideoPlayer(), nullptr);
    EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 1);
}

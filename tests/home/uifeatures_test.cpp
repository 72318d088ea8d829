// The request hub: device check, user states, courseware players and the
// support-chat requests.
#include "hometest.h"

#include "aulinwindows.h"
#include "cgrouproommanager.h"
#include "cmediaplayermanager.h"

#include <QSignalSpy>

using namespace HomeTest;

class HubTest : public HomeFixture {
protected:
    void TearDown() override {
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        CGroupRoomManager::instance()->setInDrillRoom(false);
        CKtVoCore::instance()->setInSelfStudyRoom(false);
        HomeFixture::TearDown();
    }
};

TEST_F(HubTest, DeviceTestInAnyCaseOpensTheCheckAboutDoesNothing) {
    window();
    Uifeatures* hub = Uifeatures::instance();
    hub->onHandleSysMenu("about", false);
    hub->onHandleSysMenu("other", false);
    EXPECT_EQ(FormDeviceDetect::alive(), 0);
    for (const char* type : {"deviceTest", "DEVICETEST", "devicetest"}) {
        hub->onHandleSysMenu(type, false);
        EXPECT_EQ(FormDeviceDetect::alive(), 1) << type;
    }
    EXPECT_EQ(StandinCalls::matching("FormDeviceDetect::startDetect").size(), 3);
    EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 0);
}

TEST_F(HubTest, WithoutAParentNothingOpens) {
    Uifeatures::instance()->onHandleSysMenu("deviceTest", true);
    Uifeatures::instance()->onHandleSysMenu("deviceTest", false);
    EXPECT_EQ(FormDeviceDetect::alive(), 0);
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
        StandinCalls::clear();
        hub->onHandleSysMenu("deviceTest", false);
        EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 0);
        m_mic = row.micAfter;
        if (row.newDesign) {
            ASSERT_NE(hub->deviceDetectWidget(), nullptr);
            hub->deviceDetectWidget()->close();
            WidgetTest::waitUntil([&] { return !seen.isEmpty(); });
        } else {
            ASSERT_NE(hub->formDeviceDetect(), nullptr);
            hub->formDeviceDetect()->close();
        }
        EXPECT_EQ(seen, row.signalsSeen) << row.newDesign << " " << row.micAfter;
        EXPECT_EQ(CKtVoCore::instance()->m_videoFrameProcessing, 1);
        EXPECT_EQ(StandinCalls::matching("CTabletManager::updateSettings").size(), 1);
        WidgetTest::flushEvents();
        EXPECT_EQ(FormDeviceDetect::alive() + CDeviceDetectWidget::alive(), 0);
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
    struct Row {
        const char* json;
        int page;
        bool selfStudyNoDrill;
        const char* expected;  // the manager call, or empty
    } rows[] = {
        {R"({"mediaId":"a","type":"video","pageNo":2})", 3, false,
         "CMediaPlayerManager::openMedia"},
        {R"({"mediaId":"a","type":"video","pageNo":2})", 2, false, ""},
        {R"({"mediaId":"a","type":"AUDIO","mode":"Auto"})", 7, false,
         "CMediaPlayerManager::autoOpenMedia"},
        {R"({"mediaId":"a"})", 1, true, ""},
        {"not json", 1, false, ""},
    };
    for (const Row& row : rows) {
        StandinCalls::clear();
        core->m_courseWareInfo.orxInfo.page = row.page;
        core->setInSelfStudyRoom(row.selfStudyNoDrill);
        Uifeatures::instance()->onCoursewareOpenPlayer(row.json, &courseware);
        const QStringList opened = StandinCalls::matching("CMediaPlayerManager::");
        if (QString(row.expected).isEmpty()) {
            EXPECT_TRUE(opened.isEmpty()) << row.json << " page " << row.page;
        } else {
            ASSERT_EQ(opened.size(), 1) << row.json;
            EXPECT_TRUE(opened[0].startsWith(row.expected)) << opened[0].toStdString();
            EXPECT_EQ(StandinCalls::matching("CAulinBaseWindow::lowerToolWindows").size(), 1);
        }
    }
    const MediaInfo last = CMediaPlayerManager::instance()->lastMedia();
    EXPECT_EQ(last.spareNumber, 1);
}

TEST_F(HubTest, MicroLessonStartsOverAtTheEnd) {
    CAulinMainWindow classroom;
    QWidget courseware(&classroom);
    struct Row {
        int viewTime;
        int duration;
        qint64 progress;
    } rows[] = {{120, 100, 0}, {100, 100, 0}, {40, 100, 40}};
    for (const Row& row : rows) {
        Uifeatures::instance()->onCoursewareStartMicroLessonPlayer(
            QString(
                R"({"existExamTask":true,"curVideoInfo":{"videoId":17,"videoUrl":"u","videoName":"n","curViewTime":%1,"videoDuration":%2}})")
                .arg(row.viewTime)
                .arg(row.duration),
            &courseware);
        const MediaInfo media = CMediaPlayerManager::instance()->lastMedia();
        EXPECT_EQ(media.mediaId, "17");
        EXPECT_EQ(media.mediaProgress, row.progress) << row.viewTime;
        EXPECT_EQ(media.mediaProgressMillis, row.progress * 1000);
        EXPECT_FALSE(media.paused);
    }
    EXPECT_EQ(StandinCalls::matching("CMediaPlayerManager::setMicroVideoFlag 1").size(), 3);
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
    EXPECT_EQ(StandinCalls::matching("FormFeedbackResult::FormFeedbackResult").size(), 2);

    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType::SCREEN_SHOT, "");
    EXPECT_EQ(StandinCalls::matching("UploadPixmapTask::start").size(), 1);
}

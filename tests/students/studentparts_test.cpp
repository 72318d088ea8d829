// The few behaviours the stand-ins promise the classroom: the tool button's
// tip and running colour, the student list's records, the
// stage requests across threads, the red-packet dialog, the gift
// buttons, the answer-form dot, the PK phase queries and the kept room state
// (its in-room flag mirrored into the session).
#include "standintest.h"

#include "answerformbtn.h"
#include "canswermachinemanager.h"
#include "ccamerahoverpraisearrowwidget.h"
#include "cclasssortlistwidget.h"
#include "ccoursewarewidget.h"
#include "cfeedbackwidget.h"
#include <QPointer>
#include <QPushButton>
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "chandsuptoolwidget.h"
#include "cpraiseitem.h"
#include "crealtimevoicewidget.h"
#include "credpacketsdialog.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "cvideopkmanager.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "standincalls.h"
#include "tablemiccontroller.h"
#include "tipswidget.h"
#include "widgettest.h"
#include "../webpanels/pagesinkrecorder.h"

#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

bool hasColour(const QImage& image, const QColor& colour) {
    return WidgetTest::pixelsNear(image, image.rect(), colour, 4) > 0;
}

void hover(QWidget* widget, bool enter) {
    const std::unique_ptr<QEvent> event =
        WidgetTest::makeEvent(enter ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(widget, event.get());
}

class StandinBehaviour : public ::testing::Test {
protected:
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        CVideoPKManager::instance()->resetPK();
        CKtVoCore::instance()->setInSelfStudyRoomExam(false);
    }
    QWidget m_parent;
};

}  // namespace

TEST_F(StandinBehaviour, ToolButtonTipOnlyWhileDisabledWithATip) {
    struct Row {
        bool disabled;
        const char* tips;
        bool shown;
    } rows[] = {{true, "Not during a PK", true},
                {true, "", false},
                {false, "Not during a PK", false},
                {false, "", false}};
    auto shownTip = [](CTipsButton& b) {
        return b.tipWidget() && b.tipWidget()->isVisible();
    };
    for (const Row& row : rows) {
        CTipsButton button(&m_parent);
        button.setTips(row.tips);
        button.setBtnDisabled(row.disabled);
        EXPECT_EQ(button.isBtnDisabled(), row.disabled);
        EXPECT_FALSE(shownTip(button));
        hover(&button, true);
        EXPECT_EQ(shownTip(button), row.shown) << row.disabled << " " << row.tips;
        if (row.shown) {
            EXPECT_EQ(button.tipWidget()->textLabel()->text(), QString(row.tips));
            // Entering the bubble itself closes it: it never sits under the pointer.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(button.tipWidget(), &enter);
            EXPECT_FALSE(button.tipWidget());
            hover(&button, true);
        }
        hover(&button, false);
        EXPECT_FALSE(button.tipWidget()) << "a bubble left after leaving";
        EXPECT_EQ(button.glyphLabel()->isEnabled(), !row.disabled);
        EXPECT_EQ(button.textLabel()->isEnabled(), !row.disabled);
    }
    // Hovering in and out again and again leaves no bubble behind; enabling
    // again takes a shown one away.
    CTipsButton button(&m_parent);
    button.setTips("why");
    button.setBtnDisabled(true);
    for (int i = 0; i < 3; ++i) {
        hover(&button, true);
        hover(&button, false);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.findChildren<CTipsWidget*>().isEmpty());
    hover(&button, true);
    ASSERT_TRUE(shownTip(button));
    button.setBtnDisabled(false);
    EXPECT_FALSE(button.tipWidget());
    // A button disabled by other means keeps no reason to show.
    CTipsButton other(&m_parent);
    other.setTips("why");
    other.setDisabled(true);
    hover(&other, true);
    EXPECT_FALSE(other.tipWidget());
}

TEST_F(StandinBehaviour, ToolButtonRunningLabelSamplesGreenAndDotIsSmallRed) {
    CTipsButton button(&m_parent);
    button.resize(80, 80);
    button.setButtonInfo(QChar('G'), QStringLiteral("WWW"), 20, 40, QFont::Black);
    const QColor green = QColor(68, 210, 125);
    struct Row {
        const char* state;
        bool green;
    } rows[] = {{"1", true}, {"0", false}, {"1", true}};
    for (const Row& row : rows) {
        button.setLabelState(row.state);
        EXPECT_EQ(button.textLabel()->property("state").toString(), QString(row.state));
        EXPECT_EQ(hasColour(button.textLabel()->grab().toImage(), green), row.green) << row.state;
    }
    EXPECT_FALSE(button.dot()->isVisibleTo(&button));
    button.setDotVisible(true);
    EXPECT_TRUE(button.dot()->isVisibleTo(&button));
    EXPECT_EQ(button.dot()->size(), QSize(6, 6));
    EXPECT_TRUE(hasColour(button.dot()->grab().toImage(), QColor(239, 76, 79)));
    // The disabled rule wins over the running state: the caption stays grey.
    button.setBtnDisabled(true);
    button.setLabelState("1");
    const QImage grey = button.textLabel()->grab().toImage();
    EXPECT_TRUE(hasColour(grey, QColor(0x64, 0x64, 0x64)));
    EXPECT_FALSE(hasColour(grey, green));
}

TEST_F(StandinBehaviour, StudentListAnswersFromTheGroupsItOwns) {
    // The records pass to the list; the caller's slots end empty.
    auto* ann = new KtUserInfo;
    ann->userId = "u1";
    auto* bob = new KtUserInfo;
    bob->userId = "u2";
    bob->name = "Bob";
    auto* cat = new KtUserInfo;
    cat->userId = "u3";
    StudentGroup first;
    first.seq = 1;
    first.students = {ann, bob};
    StudentGroup second;
    second.seq = 2;
    second.students = {cat, nullptr};
    // Tall enough that both groups get a row with their heads.
    CStudentListWidget list(250, 600, &m_parent);
    QList<StudentGroup> groups{first, second};
    list.updateGroups(groups);
    for (const StudentGroup& g : groups)
        for (const KtUserInfo* u : g.students) EXPECT_EQ(u, nullptr);
    EXPECT_EQ(list.getAllUsers().size(), 3);

    DeviceState device;
    device.video = false;
    list.setUserOnTable("u2", true);
    list.setUserHandsUp("u2", true);
    list.setUserOnMic("u2", true);
    list.setUserOnline("u2", true);
    list.updateUserDeviceState("u2", &device);
    list.updateUserDeviceState("u2", nullptr);
    KtUserInfo coins;
    coins.userId = "u2";
    coins.coinCount = 12;
    list.updateUserCoin(coins);
    list.setUserOnTable("nobody", true);

    struct Row {
        const char* id;
        bool found;
        bool itemFound;
    } rows[] = {{"u2", true, true},
                {"U2", true, false},  // a head answers to its exact id only
                {"u3", true, true},
                {"nobody", false, false},
                {"", false, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(list.findUser(row.id) != nullptr, row.found) << row.id;
        EXPECT_EQ(list.findStudentItem(row.id) != nullptr, row.itemFound) << row.id;
    }
    const KtUserInfo* found = list.findUser("u2");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Bob");
    EXPECT_TRUE(found->onTable);
    EXPECT_TRUE(found->handsUp);
    EXPECT_TRUE(found->onRtVoice);  // the voice, not the microphone
    EXPECT_TRUE(found->onMic);
    EXPECT_TRUE(found->online);
    EXPECT_FALSE(found->deviceState.video);
    EXPECT_EQ(found->coinCount, 12);
    EXPECT_FALSE(list.findUser("u1")->onTable);
    EXPECT_EQ(list.getAllUsers().size(), 3);
    CStudentHeadItem* item = list.findStudentItem("u3");
    ASSERT_TRUE(item);
    EXPECT_TRUE(list.isWidgetInListArea(item));
    EXPECT_FALSE(list.isWidgetInListArea(&m_parent));
    EXPECT_FALSE(list.isWidgetInListArea(nullptr));
    EXPECT_TRUE(item->isVisibleTo(&list));
    EXPECT_EQ(item->userInfo(), list.findUser("u3"));

    list.setUserGroups({});
    EXPECT_EQ(list.findUser("u2"), nullptr);
    EXPECT_TRUE(list.getAllUsers().isEmpty());
}

TEST_F(StandinBehaviour, StageRequestsReachAQueuedReceiverUnchanged) {
    QThread thread;
    thread.start();
    QObject receiver;
    receiver.moveToThread(&thread);
    struct Got {
        int type = -99;
        QString user;
        int flag = -99;
        QRect rect;
        QString down;
    };
    QMutex mutex;
    Got got;
    CTableMicController* mic = CTableMicController::instance();
    auto up =
        QObject::connect(mic, &CTableMicController::sigUserStepUp, &receiver,
                         [&](VoClientGlobal::StepUpType type, QString user, int flag, QRect r) {
                             QMutexLocker lock(&mutex);
                             got.type = type;
                             got.user = user;
                             got.flag = flag;
                             got.rect = r;
                         });
    auto down =
        QObject::connect(mic, &CTableMicController::sigUserStepDown, &receiver, [&](QString user) {
            QMutexLocker lock(&mutex);
            got.down = user;
        });
    // The name the string-based connections of the classroom use.
    EXPECT_NE(QMetaType::type("VoClientGlobal::StepUpType"), QMetaType::UnknownType);

    struct Row {
        VoClientGlobal::StepUpType type;
        const char* user;
        int flag;
        QRect rect;
    } rows[] = {{VoClientGlobal::TABLE_TO_WALL, "u1", -1, QRect(10, 20, 300, 200)},
                {VoClientGlobal::WALL_TO_TABLE, "u2", 0, QRect()},
                {VoClientGlobal::PK_SEAT, "u3", 2, QRect(1, 1, 1, 1)}};
    for (const Row& row : rows) {
        mic->userStepUp(row.type, row.user, row.flag, row.rect);
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] {
                QMutexLocker lock(&mutex);
                return got.user == row.user;
            },
            5000));
        QMutexLocker lock(&mutex);
        EXPECT_EQ(got.type, row.type);
        EXPECT_EQ(got.flag, row.flag);
        EXPECT_EQ(got.rect, row.rect);
    }
    mic->userStepDown("u9");
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] {
            QMutexLocker lock(&mutex);
            return got.down == "u9";
        },
        5000));
    QObject::disconnect(up);
    QObject::disconnect(down);
    thread.quit();
    thread.wait();
}

TEST_F(StandinBehaviour, WindowsReportTheirEnd) {
    QPointer<CRedPacketsDialog> dialog = new CRedPacketsDialog(&m_parent);
    QSignalSpy destroyed(dialog.data(), &QObject::destroyed);
    dialog->closeWindow();
    EXPECT_TRUE(KtVoTest::waitFor([&] { return dialog.isNull(); }, 5000));
    EXPECT_EQ(destroyed.size(), 1);

    // The feedback reports its close button and goes.
    QPointer<CFeedbackWidget> feedback = new CFeedbackWidget(&m_parent);
    QSignalSpy feedbackClosed(feedback.data(), &CFeedbackWidget::sigCloseFeedBack);
    feedback->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    EXPECT_EQ(feedbackClosed.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(feedback.isNull());
}

// The praise menu: thumb, flower, crown and candy left to right, each a
// picture with its Chinese name, each click its gift's key.
TEST_F(StandinBehaviour, EachGiftButtonPraisesWithItsKey) {
    CCameraHoverPraiseArrowWidget arrow(&m_parent);
    EXPECT_EQ(arrow.size(), QSize(202, 63));
    EXPECT_EQ(arrow.arrowPosition(), CArrowWidget::TOP_CENTER);
    EXPECT_EQ(arrow.fillColor(), QColor(69, 69, 69));
    QSignalSpy praise(&arrow, &CCameraHoverPraiseArrowWidget::sigPraise);
    const QStringList gifts{"THUMB_UP", "FLOWER", "CROWN", "CANDY"};
    const QStringList names{"大拇指", "小红花", "小皇冠", "棒棒糖"};
    const QStringList pictures{"imageThumb", "imageFlower", "imageCrown", "imageCandy"};
    ASSERT_EQ(arrow.items().size(), gifts.size());
    ASSERT_EQ(arrow.giftButtons().size(), gifts.size());
    for (int i = 0; i < gifts.size(); ++i) {
        SCOPED_TRACE(gifts[i].toStdString());
        CPraiseItem* item = arrow.items()[i];
        EXPECT_EQ(item->giftKey(), gifts[i]);
        EXPECT_EQ(item->caption()->text(), names[i]);
        EXPECT_TRUE(item->giftButton()->text().isEmpty());
        const QString sheet = item->giftButton()->styleSheet();
        EXPECT_TRUE(sheet.contains(":res1/images1/praise/" + pictures[i] + ".png")) << sheet.toStdString();
        arrow.giftButtons()[i]->click();
        ASSERT_EQ(praise.size(), i + 1);
        EXPECT_EQ(praise.last().at(0).toString(), gifts[i]);
    }
    // A kind out of the table has no picture, name or key.
    CPraiseItem none(&m_parent, 4);
    EXPECT_TRUE(none.giftKey().isEmpty());
    EXPECT_TRUE(none.caption()->text().isEmpty());
}

TEST_F(StandinBehaviour, AnswerFormDotOnlyWhileActive) {
    AnswerFormBtn button(&m_parent);
    button.resize(60, 30);
    struct Row {
        bool active;
    } rows[] = {{false}, {true}, {false}, {true}};
    for (const Row& row : rows) {
        button.setActive(row.active);
        EXPECT_EQ(button.isActive(), row.active);
        EXPECT_EQ(button.property("m_bActive").toBool(), row.active);
        EXPECT_EQ(button.dot()->isVisibleTo(&button), row.active);
    }
    EXPECT_EQ(button.dot()->size(), QSize(5, 5));
    EXPECT_TRUE(hasColour(button.dot()->grab().toImage(), QColor(0x7f, 0xff, 0x00)));
}

TEST_F(StandinBehaviour, RankListTakesOnlyTheCurrentTabsReply) {
    CClassSortListWidget list(&m_parent);
    RankInfo one;
    one.rankUsers.append(RankUserInfo());
    one.rankUsersCount = 1;
    EXPECT_FALSE(list.updateRankInfo(one, 1));  // the first tab is everybody's
    EXPECT_EQ(list.rankInfo().rankUsersCount, 0);
    EXPECT_TRUE(list.updateRankInfo(one, 2));
    EXPECT_EQ(list.rankInfo().rankUsersCount, 1);
}

TEST_F(StandinBehaviour, VideoPKQueriesFollowTheState) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    EXPECT_EQ(pk->getPKId(), -1);
    pk->setPKId(31);
    pk->setPKType(2);
    EXPECT_EQ(pk->getPKId(), 31);
    EXPECT_EQ(pk->getPKType(), 2);
    struct Row {
        int state;
        bool mode, inProgress, begin, beginOrResult, result;
    } rows[] = {{CVideoPKManager::IDLE, false, false, false, false, false},
                {CVideoPKManager::PREPARING, false, false, false, false, false},
                {CVideoPKManager::READY, true, true, false, false, false},
                {CVideoPKManager::RUNNING, true, true, true, true, false},
                {CVideoPKManager::RESULT_SHOWN, true, false, false, true, true}};
    for (const Row& row : rows) {
        pk->setPKState(row.state);
        EXPECT_EQ(pk->getPKState(), row.state);
        EXPECT_EQ(pk->isPKMode(), row.mode) << row.state;
        EXPECT_EQ(pk->isPKInProgress(), row.inProgress) << row.state;
        EXPECT_EQ(pk->isPKBegin(), row.begin) << row.state;
        EXPECT_EQ(pk->isPKBeginOrResult(), row.beginOrResult) << row.state;
        EXPECT_EQ(pk->isPKResultShown(), row.result) << row.state;
    }
    // Nobody sits anywhere without a stage.
    EXPECT_FALSE(pk->isUserInPK(QStringLiteral("u1")));
    EXPECT_FALSE(pk->isSelfInPK());
    EXPECT_TRUE(pk->getPKUserIds().isEmpty());
}

TEST_F(StandinBehaviour, VoiceUsersAndHandsUpCountsAreKept) {
    // The voice panel is real: it keeps a record per voice user and drops
    // the removed ones.
    CRealTimeVoiceWidget voice(nullptr, &m_parent);
    KtSimpleUserInfo a;
    a.userId = "a";
    KtSimpleUserInfo b;
    b.userId = "b";
    b.name = "Bea";
    KtSimpleUserInfo c;
    c.userId = "c";
    voice.updateVoiceUsers({a, b, c});
    voice.updateVoiceUsersInfo({c});
    KtUserInfo before;
    before.userId = "x";
    before.onVideo = true;
    QList<KtUserInfo> out{before};
    voice.getVoiceUsers(out);
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(out[0].onVideo);  // appended to, not replaced
    EXPECT_FALSE(out[1].onVideo);
    EXPECT_FALSE(out[2].onVideo);
    EXPECT_EQ(out[2].name, "Bea");
    EXPECT_TRUE(out[2].online);
    ASSERT_NE(voice.findVoiceItem("b"), nullptr);
    EXPECT_FALSE(voice.findVoiceItem("b")->userInfo()->onVideo);  // cleared on the record
    EXPECT_EQ(voice.findVoiceItem("c"), nullptr);
    EXPECT_EQ(voice.findVoiceItem("z"), nullptr);
    voice.clearVoiceUsers();
    EXPECT_EQ(voice.findVoiceItem("a"), nullptr);
    EXPECT_TRUE(voice.isHidden());

    CHandsupToolWidget hands(&m_parent);
    EXPECT_EQ(hands.getHandsUpCount(), 0);
    hands.setHandsUpCount(3, 20);
    EXPECT_EQ(hands.getHandsUpCount(), 3);
    EXPECT_EQ(hands.totalCount(), 20);
    EXPECT_EQ(hands.pushButton()->textLabel()->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(hands.pushButton()->isEnabled());
}

TEST_F(StandinBehaviour, GroupRoomKeepsRoomApplyAndSeats) {
    CGroupRoomManager* g = CGroupRoomManager::instance();
    g->setDrillRoomId("r1");
    g->setInDrillRoom(true);
    g->setDrillRoomOpened(true);
    g->setDoorExaming(true);
    g->setApplyStatus(true);
    g->setSeatCount(4);
    DrillRoomSeatInfo a;
    a.seatName = "A";
    a.userInfo.userId = "u1";
    a.occupied = true;
    DrillRoomSeatInfo b;
    b.seatName = "B";
    g->setSeatInfoList({a, b});
    b.userInfo.userId = "u2";
    b.occupied = true;
    g->updateSeatInfoList({b});
    g->removeSeatUsers({"u1"});
    EXPECT_EQ(g->getDrillRoomId(), "r1");
    EXPECT_TRUE(g->isInDrillRoom());
    EXPECT_TRUE(g->isDrillRoomOpened());
    EXPECT_TRUE(g->isDoorExaming());
    EXPECT_TRUE(g->applyStatus());
    EXPECT_EQ(g->getSeatCount(), 4);
    const QList<CGroupRoomStudentItemInfo> seats = g->seats();
    ASSERT_EQ(seats.size(), 2);
    EXPECT_FALSE(seats[0].occupied);
    EXPECT_EQ(seats[0].user->userId, "u1") << "a freed seat keeps its record";
    EXPECT_EQ(seats[1].user->userId, "u2");
    EXPECT_TRUE(seats[1].occupied);
    EXPECT_EQ(g->getFreeSeatCount(), 1) << "the seat u1 left";
    EXPECT_FALSE(g->isAutoJoin());
    g->setAutoJoin(true);
    EXPECT_TRUE(g->isAutoJoin());
    // A capacity no room has keeps the default.
    for (int bad : {0, -3, 1000}) {
        g->setSeatCount(bad);
        EXPECT_EQ(g->getSeatCount(), 12) << bad;
    }
}

// The session holds the in-room flag for the hub and the areas below.
TEST_F(StandinBehaviour, GroupRoomMirrorsTheInRoomFlagIntoTheSession) {
    CGroupRoomManager* g = CGroupRoomManager::instance();
    CKtVoCore* core = CKtVoCore::instance();
    g->setInDrillRoom(true);
    EXPECT_TRUE(core->inDrillRoom());
    g->setInDrillRoom(false);
    EXPECT_FALSE(core->inDrillRoom());
    g->setInDrillRoom(true);
    KtVoTest::resetGroupRoom();
    EXPECT_FALSE(g->isInDrillRoom());
    EXPECT_FALSE(core->inDrillRoom());
}

TEST_F(StandinBehaviour, LogLinesCarryNoTokenAndEnumsAreRegistered) {
    // The courseware page is real now (its page a recorder here): the address
    // with its token reaches the page, no log line and no stand-in line.
    WebPanelsTest::PageSinkRecorder::install();
    {
        CCoursewareWidget courseware(100, 100, 0, &m_parent);
        KtVoTest::LogCapture log;
        courseware.loadUrl("http://h/orx?access_token=secret-77&page=2");
        EXPECT_EQ(WebPanelsTest::PageSinkRecorder::of(&courseware)->loadedUrls(),
                  QStringList{"http://h/orx?access_token=secret-77&page=2"});
        EXPECT_FALSE(log.contains("secret-77")) << log.text().toStdString();
        EXPECT_TRUE(StandinCalls::matching("CCoursewareWidget::").isEmpty());
    }
    WebPanelsTest::PageSinkRecorder::uninstall();

    CAnswerMachineManager::instance();
    for (const char* name : {"AnswerState", "QuestionCategory", "CompeteStatus", "PanelType"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

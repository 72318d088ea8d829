// The student area's parts on their own: the tool button's tip and running
// colour, the student list's records, the stage requests across threads, the
// PK phase queries, the voice panel's users and the hands-up counts, and the
// group room's kept state (its in-room flag mirrored into the session).
#include "cachedopacityeffect.h"
#include "chandsuptoolwidget.h"
#include "cgrouproommanager.h"
#include "crealtimevoicewidget.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "cvideopkmanager.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "testgrouproom.h"
#include "tipswidget.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

// One near pixel is enough, so this tells that a colour is present, not how much of it; blended
// glyph edges do not matter.
bool hasColour(const QImage& image, const QColor& colour) {
    return WidgetTest::pixelsNear(image, image.rect(), colour, 4) > 0;
}

// Sends the event directly, so the test does not depend on where the real pointer is. sendEvent
// runs the handlers before it returns and does not take the event over, so the event is freed
// here.
void hover(QWidget* widget, bool enter) {
    const std::unique_ptr<QEvent> event =
        WidgetTest::makeEvent(enter ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(widget, event.get());
}

class StudentParts : public ::testing::Test {
protected:
    // The group room, the PK manager and the session are singletons that outlive a test; what one
    // test sets would otherwise reach the next.
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        CVideoPKManager::instance()->resetPK();
        CKtVoCore::instance()->setInSelfStudyRoomExam(false);
    }
    // Widgets that a test builds on its stack with this parent are destroyed before it and leave
    // its child list, so the parent does not delete them a second time.
    QWidget m_parent;
};

}  // namespace

// The tip needs three things together: the pointer inside, the button disabled through
// setBtnDisabled, and a text that is not empty. Leaving, enabling the button or entering the
// bubble takes it away.
TEST_F(StudentParts, ToolButtonTipOnlyWhileDisabledWithATip) {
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
        // Setting the text and the state alone shows nothing; the bubble waits for the pointer to
        // enter.
        EXPECT_FALSE(shownTip(button));
        hover(&button, true);
        EXPECT_EQ(shownTip(button), row.shown) << row.disabled << " " << row.tips;
        if (row.shown) {
            EXPECT_EQ(button.tipWidget()->textLabel()->text(), QString(row.tips));
            // Entering the bubble itself closes it: it never sits under the pointer.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(button.tipWidget(), &enter);
            EXPECT_FALSE(button.tipWidget());
            // Brings the bubble back, so that the leave below has one to close.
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
    // No event loop runs here, so a bubble dropped with deleteLater would still be a child;
    // delivering the deferred deletes first makes the search count only real leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.findChildren<CTipsWidget*>().isEmpty());
    hover(&button, true);
    ASSERT_TRUE(shownTip(button));
    button.setBtnDisabled(false);
    EXPECT_FALSE(button.tipWidget());
    // A button disabled by other means keeps no reason to show.
    CTipsButton other(&m_parent);
    other.setTips("why");
    // Goes past setBtnDisabled, so the stored flag stays false although the widget is disabled;
    // the tip follows the flag.
    other.setDisabled(true);
    hover(&other, true);
    EXPECT_FALSE(other.tipWidget());
    // Told the state it already stores, the button still takes it whole: one
    // disabled by other means, or with a label disabled by other means, is
    // enabled again.
    other.setBtnDisabled(false);
    EXPECT_TRUE(other.isEnabled());
    other.glyphLabel()->setDisabled(true);
    other.setBtnDisabled(false);
    EXPECT_TRUE(other.glyphLabel()->isEnabled());
    EXPECT_TRUE(other.textLabel()->isEnabled());
}

// The caption is checked through rendered pixels as well as the state property, because the
// property alone does not prove that the style was applied again.
TEST_F(StudentParts, ToolButtonRunningLabelSamplesGreenAndDotIsSmallRed) {
    CTipsButton button(&m_parent);
    button.resize(80, 80);
    button.setButtonInfo(QChar('G'), QStringLiteral("WWW"), 20, 40, QFont::Black);
    const QColor green = QColor(68, 210, 125);
    struct Row {
        const char* state;
        bool green;
    } rows[] = {{"1", true}, {"0", false}, {"1", true}};
    // The last row goes back to "1" after "0", so the colour has to follow each change and not
    // just the first.
    for (const Row& row : rows) {
        button.setLabelState(row.state);
        EXPECT_EQ(button.textLabel()->property("state").toString(), QString(row.state));
        EXPECT_EQ(hasColour(button.textLabel()->grab().toImage(), green), row.green) << row.state;
    }
    // The parent is never shown, so isVisible would be false in any case; isVisibleTo asks whether
    // the dot would show along with its button.
    EXPECT_FALSE(button.dot()->isVisibleTo(&button));
    button.setDotVisible(true);
    EXPECT_TRUE(button.dot()->isVisibleTo(&button));
    EXPECT_EQ(button.dot()->size(), QSize(6, 6));
    EXPECT_TRUE(hasColour(button.dot()->grab().toImage(), QColor(239, 76, 79)));
    // The disabled rule wins over the running state: the caption stays grey.
    button.setBtnDisabled(true);
    // Set after the button is disabled, so the running state is the later call and still must not
    // bring the green back.
    button.setLabelState("1");
    const QImage grey = button.textLabel()->grab().toImage();
    EXPECT_TRUE(hasColour(grey, QColor(0x64, 0x64, 0x64)));
    EXPECT_FALSE(hasColour(grey, green));
}

// Drives one user through each per-user update and reads the results back from the single record
// that the list keeps, then replaces the groups with nothing.
TEST_F(StudentParts, StudentListAnswersFromTheGroupsItOwns) {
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
    // The null slot is neither a user nor an error that stops the merge: the list counts three
    // users for four slots.
    second.students = {cat, nullptr};
    // Tall enough that both groups get a row with their heads.
    CStudentListWidget list(250, 600, &m_parent);
    // A named list is needed because updateGroups empties the slots of the list it is given. The
    // copies in first and second still point at the records, which now belong to the list and must
    // not be freed here.
    QList<StudentGroup> groups{first, second};
    list.updateGroups(groups);
    for (const StudentGroup& g : groups)
        for (const KtUserInfo* u : g.students) EXPECT_EQ(u, nullptr);
    EXPECT_EQ(list.getAllUsers().size(), 3);

    DeviceState device;
    device.video = false;
    list.setUserOnTable("u2", true);
    list.setUserHandsUp("u2", true);
    // This one call accounts for two flags read below, onRtVoice and onMic.
    list.setUserOnMic("u2", true);
    list.setUserOnline("u2", true);
    list.updateUserDeviceState("u2", &device);
    // A null state after a real one must be accepted; the video flag is still read as off below.
    list.updateUserDeviceState("u2", nullptr);
    KtUserInfo coins;
    coins.userId = "u2";
    coins.coinCount = 12;
    // Only the id and the coins are filled in. The name Bob is read back afterwards, so the update
    // must not copy the whole record.
    list.updateUserCoin(coins);
    // An id that no group holds must change nothing and add no user; the count is still three
    // below.
    list.setUserOnTable("nobody", true);

    struct Row {
        const char* id;
        bool found;
        bool itemFound;
    } rows[] = {{"u2", true, true},
                {"U2", false, false},  // ids are compared exactly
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
    EXPECT_FALSE(list.isWidgetInListArea(nullptr));
    // The parent window is never shown, so the head is asked whether it would be visible within
    // the list.
    EXPECT_TRUE(item->isVisibleTo(&list));
    EXPECT_EQ(item->userInfo(), list.findUser("u3"));

    // Replacing the groups frees the old records, so found and item must not be used after this
    // call.
    list.setUserGroups({});
    EXPECT_EQ(list.findUser("u2"), nullptr);
    EXPECT_TRUE(list.getAllUsers().isEmpty());
}

// A widget is in the list's area where its rectangle on the screen meets the
// scroll area's, whoever its parent: a head scrolled out of the viewport is
// not, so the praise flight aims at the list's edge instead.
TEST_F(StudentParts, TheListAreaIsWhereAWidgetMeetsTheScrollArea) {
    // A student's list: the title bar over the rows, a 50 px bottom bar.
    CKtVoCore* core = CKtVoCore::instance();
    // Puts the session values back in a destructor, because a failed ASSERT returns from the test
    // at once. It is declared before the list, so the list is destroyed first, while the student
    // role still holds.
    struct Restore {
        CKtVoCore* core;
        QString role;
        int toolBar;
        ~Restore() {
            core->m_loginInfo.selfUser.role = role;
            core->m_uiMessage.toolBarHeight = toolBar;
        }
    } restore{core, core->m_loginInfo.selfUser.role, core->m_uiMessage.toolBarHeight};
    // Both values are set before the list is built, and after the restorer has taken the old ones.
    core->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    core->m_uiMessage.toolBarHeight = 50;
    QList<StudentGroup> groups;
    // Twenty rows of 111 px make the content far taller than the area, so there is room to scroll
    // by 105.
    for (int i = 0; i < 20; ++i) {
        auto* u = new KtUserInfo;
        u->userId = QStringLiteral("s%1").arg(i);
        StudentGroup g;
        g.seq = i + 1;
        g.students = {u};
        groups << g;
    }
    m_parent.setGeometry(0, 0, 260, 320);
    CStudentListWidget list(250, 300, &m_parent);
    list.move(2, 2);
    list.updateGroups(groups);
    m_parent.show();
    list.scrollArea()->verticalScrollBar()->setValue(105);
    // A scroll bar clamps its value to its range, so this proves the offset was really reached
    // before positions are compared.
    ASSERT_EQ(list.scrollArea()->verticalScrollBar()->value(), 105);
    // Subtracting the parent's screen position makes every rectangle independent of where the
    // window system places the window.
    const QPoint origin = m_parent.mapToGlobal(QPoint(0, 0));
    const QRect area = VoClientGlobal::globalRect(list.scrollArea()).translated(-origin);
    // The list stands at (2, 2). Its title bar takes 25 px, so the area starts at y 27, and 300
    // less 25 and the 50 px bottom bar leaves 225.
    ASSERT_EQ(area, QRect(2, 27, 250, 225));

    QWidget outside;
    struct Row {
        const char* name;
        QWidget* widget;
        // The area's last pixel is (251, 251), since 2 + 250 - 1 and 27 + 225 - 1 both give 251. A
        // window placed there shares one pixel with it, and one at (252, 252) shares none. The
        // first head spans y -48 to 21 and ends above 27.
        QRect rect;  // in the parent's coordinates
        bool inArea;
    } rows[] = {
        {"the first head, scrolled above the area", list.findStudentItem("s0"),
         QRect(12, -48, 50, 70), false},
        {"the second head, in the area", list.findStudentItem("s1"), QRect(12, 63, 50, 70),
         true},
        {"the panel's parent, around the area", &m_parent, QRect(0, 0, 260, 320), true},
        {"a window beside the list", &outside, QRect(300, 0, 40, 40), false},
        {"a window touching the area's bottom right corner", &outside,
         QRect(251, 251, 40, 40), true},
        {"a window just past that corner", &outside, QRect(252, 252, 40, 40), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.widget);
        // Three rows share this one window, so it is placed just before its check. It has no
        // parent, so its geometry is in screen coordinates.
        if (r.widget == &outside) outside.setGeometry(r.rect.translated(origin));
        // Confirms the position first, so a wrong answer below cannot come from a misplaced
        // widget.
        EXPECT_EQ(VoClientGlobal::globalRect(r.widget).translated(-origin), r.rect);
        EXPECT_EQ(list.isWidgetInListArea(r.widget), r.inArea);
    }
}

// The receiver lives in another thread, so each signal is queued with copies of its arguments and
// delivered by that thread's event loop. The enum therefore has to be a registered meta type.
TEST_F(StudentParts, StageRequestsReachAQueuedReceiverUnchanged) {
    QThread thread;
    thread.start();
    QObject receiver;
    receiver.moveToThread(&thread);
    struct Got {
        // A start value that no row sends (the flags are -1, 0 and 2), so an argument that never
        // arrived cannot pass for a delivered one.
        int type = -99;
        QString user;
        int flag = -99;
        QRect rect;
        QString down;
    };
    // Guards got, which the receiver's thread writes and the test's thread reads.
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
        // Each row has its own user id, so the previous delivery cannot satisfy the wait. The slot
        // fills all fields under one lock, so once the id matches the others are in place too.
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] {
                QMutexLocker lock(&mutex);
                return got.user == row.user;
            },
            5000));
        // Taken only after the wait has ended: holding it earlier would keep the slot from
        // writing, and the wait's own check locks the same mutex.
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
    // The controller outlives this test and the slots refer to its local variables, so the
    // connections must go before those variables do.
    QObject::disconnect(up);
    QObject::disconnect(down);
    thread.quit();
    // A QThread must not be destroyed while it runs, and the receiver may be destroyed from here
    // only once its thread has stopped.
    thread.wait();
}

// The phase queries overlap without being equal: READY is in PK mode and in progress but not
// begun, and RESULT_SHOWN is still PK mode but no longer in progress.
TEST_F(StudentParts, VideoPKQueriesFollowTheState) {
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

TEST_F(StudentParts, VoiceUsersAndHandsUpCountsAreKept) {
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
    // Takes c away; a and b stay in the order they were given.
    voice.updateVoiceUsersInfo({c});
    KtUserInfo before;
    before.userId = "x";
    before.onVideo = true;
    QList<KtUserInfo> out{before};
    // The list already holds x, so it ends as x, a, b, and index 2 is b.
    voice.getVoiceUsers(out);
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(out[0].onVideo);  // appended to, not replaced
    EXPECT_FALSE(out[1].onVideo);
    EXPECT_FALSE(out[2].onVideo);
    EXPECT_EQ(out[2].name, "Bea");
    // The input never set this flag: a user in the voice panel is reported as online.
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
    // The caption shows 3/3 and not 3/20; the total of 20 is read back from totalCount alone.
    EXPECT_EQ(hands.pushButton()->textLabel()->text(), QStringLiteral("3/3"));
    EXPECT_TRUE(hands.pushButton()->isEnabled());
}

// Sets every value first and reads them back together, so a setter that disturbs another's value
// would show.
TEST_F(StudentParts, GroupRoomKeepsRoomApplyAndSeats) {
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
    // The manager keeps its own copy of the seat, so changing b here has no effect until
    // updateSeatInfoList passes it on. The seat is matched by its name B and updated in place, not
    // appended.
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
    // Counts free seats among the listed ones: of A and B only A is free, so the answer is 1
    // although the capacity is 4.
    EXPECT_EQ(g->getFreeSeatCount(), 1) << "the seat u1 left";
    EXPECT_FALSE(g->isAutoJoin());
    g->setAutoJoin(true);
    EXPECT_TRUE(g->isAutoJoin());
    // A capacity no room has keeps the default.
    for (int bad : {0, -3, 1000}) {
        // The capacity was 4 before, so a refused value falls back to 12 and does not keep the
        // earlier one.
        g->setSeatCount(bad);
        EXPECT_EQ(g->getSeatCount(), 12) << bad;
    }
}

// The session holds the in-room flag for the hub and the areas below.
TEST_F(StudentParts, GroupRoomMirrorsTheInRoomFlagIntoTheSession) {
    CGroupRoomManager* g = CGroupRoomManager::instance();
    CKtVoCore* core = CKtVoCore::instance();
    g->setInDrillRoom(true);
    EXPECT_TRUE(core->inDrillRoom());
    g->setInDrillRoom(false);
    EXPECT_FALSE(core->inDrillRoom());
    // Set once more, so that the reset has something to clear; it must clear the manager's flag
    // and the session's copy together.
    g->setInDrillRoom(true);
    KtVoTest::resetGroupRoom();
    EXPECT_FALSE(g->isInDrillRoom());
    EXPECT_FALSE(core->inDrillRoom());
}

// The group rows' buttons draw with an opacity effect that keeps its picture:
// the same pixels as Qt's own effect, drawn again until the button changes.
TEST(CachedOpacityEffect, DrawsWhatTheOpacityEffectDrawsAndFollowsTheButton) {
    QWidget window;
    // One flat background, so two buttons at different places can match pixel for pixel.
    window.setStyleSheet(QStringLiteral("QWidget{background:#282828;}"));
    window.resize(120, 40);
    auto makeButton = [&window](int x) {
        auto* b = new CTipsButton(&window);
        b->setFixedSize(20, 20);
        b->move(x, 10);
        b->setFont(VoClientGlobal::iconFont(18));
        b->setText(QString(QChar(0xE659)));
        return b;
    };
    CTipsButton* plain = makeButton(10);
    CTipsButton* cached = makeButton(60);
    VoClientGlobal::setWidgetOpacity(plain, 0.6f);
    auto* effect = new CCachedOpacityEffect(cached, 0.6);
    window.show();
    QCoreApplication::processEvents();
    // Both buttons are cut from a single grab of the window, so they are compared in the same
    // paint. The comparison is exact, with no colour tolerance.
    auto same = [&](const char* when) {
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(shot.copy(plain->geometry()), shot.copy(cached->geometry())) << when;
    };
    same("first paint");
    EXPECT_TRUE(effect->hasPicture());
    // A move of the button keeps the picture.
    cached->move(70, 10);
    // Both buttons move by the same 10 px, so each crop still holds a whole button.
    plain->move(20, 10);
    same("moved");
    EXPECT_TRUE(effect->hasPicture());
    // A new state drops it; the next paint shows the new look.
    for (CTipsButton* b : {plain, cached}) b->setBtnDisabled(true);
    // Checked before the next grab, because painting makes a new picture and would hide one that
    // was not dropped.
    EXPECT_FALSE(effect->hasPicture());
    same("disabled");
    for (CTipsButton* b : {plain, cached}) b->setText(QString(QChar(0xE65F)));
    // Drops the picture by an explicit call after the text change, so the next grab has to draw
    // the new glyph.
    effect->invalidate();
    same("new glyph");
}

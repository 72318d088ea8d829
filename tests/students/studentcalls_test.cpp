// The student area's parts called member by member over a hidden parent:
// each call changes the state it owns (read back after it) and pops no
// window up.
#include "chandsuptoolwidget.h"
#include "cgrouproommanager.h"
#include "crealtimevoicewidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentlistwidget.h"
#include "cteamclasswidget.h"
#include "cteamrankmanager.h"
#include "ctipsbutton.h"
#include "cvideopkmanager.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "testgrouproom.h"
#include "tipswidget.h"
#include "widgettest.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

// Each test builds a list of small steps, a call and then a step that reads the changed state, and
// hands it to expectEachShowsNoWindow(), which runs them under the check that no window appears.
// Most steps capture the test's locals by reference, so those locals have to outlive that last
// call. The order matters, since later steps build on the state left by earlier ones. The group
// room, PK and stage managers are shared instances, so what one test leaves in them has to be
// undone before the next.
const QRect kRect(1, 2, 3, 4);

// The fixture never shows its parent widget, so children of it can be created and even told to
// show without becoming visible on the screen.
class StudentCalls : public ::testing::Test {
protected:
    // Runs before m_parent is destroyed. The shared managers are reset first, then deferred
    // deletions are carried out at once; as no event loop runs here, widgets released with
    // deleteLater() would otherwise linger beyond the test.
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        CVideoPKManager::instance()->resetPK();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Parent of the widgets under test. Those made as locals are destroyed before it, as the
    // fixture outlives the test body.
    QWidget m_parent;
};

}  // namespace

TEST_F(StudentCalls, StudentList) {
    // Its per-user updates change the record it owns; its trace lines start
    // with "student list: ".
    CStudentListWidget list(250, 400, &m_parent);
    // Allocated on the heap and handed over inside the group; the test does not delete it. From
    // here on the record is reached through findUser(), not through this pointer.
    auto* ann = new KtUserInfo;
    ann->userId = "u1";
    ann->online = true;
    StudentGroup group;
    group.seq = 1;
    group.students = {ann};
    list.setUserGroups({group});
    // The steps read the list's own record through this pointer, so they have to come before the
    // last step, which gives the list an empty set of groups.
    KtUserInfo* u1 = list.findUser("u1");
    ASSERT_TRUE(u1);
    DeviceState device;
    device.audio = false;
    // Nothing below runs while the list is being filled. Even the checks are steps, because a
    // check written directly here would read the state from before the calls.
    std::vector<std::function<void()>> r;
    // The call and the line it must write, under a capture of its own.
    auto later = [](std::function<void()> call, const QString& text) {
        // Call and text are captured by value, since the parameters are gone when the step runs.
        // The log capture is made inside the step and so sees the lines of this one call, not
        // those of its neighbours.
        return [call, text] {
            KtVoTest::LogCapture log;
            call();
            EXPECT_TRUE(log.contains("student list: " + text)) << text.toStdString();
        };
    };
    r.push_back([&] { list.setUserOnTable("u1", true); });
    r.push_back([&] { EXPECT_TRUE(u1->onTable); });
    r.push_back([&] { list.setUserOnMic("u1", true); });
    r.push_back([&] { EXPECT_TRUE(u1->onRtVoice); });
    // Ann starts online, so false is a real change here, and the next call, updateUserOnline(),
    // has to bring it back to true.
    r.push_back([&] { list.setUserOnline("u1", false); });
    r.push_back([&] { EXPECT_FALSE(u1->online); });
    r.push_back([&] { list.updateUserOnline("u1", true); });
    r.push_back([&] { EXPECT_TRUE(u1->online); });
    r.push_back([&] { list.updateUserDeviceState("u1", &device); });
    r.push_back([&] { EXPECT_FALSE(u1->deviceState.audio); });
    r.push_back([&] { list.setUserHandsUp("u1", true); });
    r.push_back([&] { EXPECT_TRUE(u1->handsUp); });
    // Copied now, before any step has run, so it holds the record as it was at the start and not
    // the table, voice or hands-up flags set by the steps above. The name, coin and praise updates
    // all take this same record, and each is checked by its own field.
    KtUserInfo renamed(*u1);
    renamed.name = "Ann";
    renamed.coinCount = 9;
    renamed.thumbUp = 4;
    r.push_back([&] { list.updateUserName(renamed); });
    r.push_back([&] { EXPECT_EQ(u1->name, QStringLiteral("Ann")); });
    r.push_back([&] { list.updateUserCoin(renamed); });
    r.push_back([&] { EXPECT_EQ(u1->coinCount, 9); });
    KtUserInfo tutor;
    tutor.userId = "t1";
    tutor.name = "Tom";
    r.push_back([&] { list.setTutorList({tutor}); });
    // A tutor's entry is a pair of name and online flag; a new list starts its tutors offline. The
    // single call then sets the flag and the list call clears it, so both ways are seen to change
    // it.
    r.push_back([&] { EXPECT_EQ(list.tutorMap().value("t1"), qMakePair(QString("Tom"), false)); });
    r.push_back([&] { list.setTutorOnline(&tutor, true); });
    r.push_back([&] { EXPECT_TRUE(list.tutorMap().value("t1").second); });
    r.push_back([&] { list.setTutorsOnline({tutor}, false); });
    r.push_back([&] { EXPECT_FALSE(list.tutorMap().value("t1").second); });
    // The hands-up list, the praise and the tip: their state.
    r.push_back([&] { list.updateHandsUpList({renamed}); });
    // Updating the hands-up data must not create the list window; that appears on the button's
    // click, further down.
    r.push_back([&] { EXPECT_EQ(list.handsUpList(), nullptr); });
    r.push_back([&] { list.updateStarInfo({}); });
    r.push_back([&] { list.updateUserPraise(renamed); });
    r.push_back([&] { EXPECT_EQ(u1->thumbUp, 4); });
    r.push_back([&] { list.updateGroupStepUp(3); });
    r.push_back([&] { EXPECT_EQ(list.stepUpTargetSeq(), 0); });  // no group 3: the first again
    // Windows are closed within their row.
    r.push_back([&] {
        // The tip is opened, read and closed in one step. The assertion comes first because the
        // text is read through the pointer.
        list.showUserTip("u1", "hi");
        ASSERT_TRUE(list.userTip());
        EXPECT_EQ(list.userTip()->textLabel()->text(), QStringLiteral("hi"));
        list.userTip()->close();
    });
    // The flag is printed as a number, hence the 1 for true. This step checks the trace line; the
    // flag itself still reads false after updateAutoOnTableState() below.
    r.push_back(later([&] { list.onSetAutoOnTableOpen(true); }, "onSetAutoOnTableOpen 1"));
    r.push_back([&] { list.onDrillRoomSeatInfoChanged("seat"); });  // not the room: nothing
    r.push_back(later([&] { list.refreshOnlineState(); }, "online"));
    r.push_back([&] { list.updateGroupView({}); });
    r.push_back([&] { EXPECT_TRUE(list.tutorItems().isEmpty()); });
    r.push_back([&] { list.updateAutoOnTableState(); });
    r.push_back([&] { EXPECT_FALSE(list.isAutoOnTableOpen()); });
    // The click creates the list and the close call must also clear the pointer, so that a later
    // read does not reach a closed window.
    r.push_back([&] {
        list.onBtHandsUpListClicked();
        ASSERT_TRUE(list.handsUpList());
        EXPECT_EQ(list.handsUpList()->size(), QSize(311, 350));
        list.closeHandsUpList();
        EXPECT_EQ(list.handsUpList(), nullptr);
    });
    // These calls have no result to read here; they must just run without showing a window.
    r.push_back([&] {
        list.refreshSmallLessonGroups();
        list.uncheckCurStudent();
        list.refreshItems();
    });
    r.push_back([&] {
        // One user with an empty id goes through both filters. The size of 1 afterwards shows that
        // neither removed it.
        QList<KtUserInfo> joining{KtUserInfo()};
        list.filterOwnGroupUsers(joining);
        list.updateAiCurStudent(joining);
        EXPECT_EQ(joining.size(), 1);  // not a big lesson, no AI check box
        list.updateLessonState();
        list.updateTheme();
        list.getAllUsers();
        list.findStudentItem("u1");
        list.isWidgetInListArea(&m_parent);
        // From here the list is left without groups. The calls after it, one of them with a null
        // pointer, have to cope with that, and no step after this one may use u1.
        QList<StudentGroup> none;
        list.updateGroups(none);
        list.updateOnlineCount();
        list.updateUserGroups(nullptr);
        list.updateGroupInfo(JoinAllocatedGroupInfo());
    });
    WidgetTest::expectEachShowsNoWindow(r);
}

TEST_F(StudentCalls, StageVoiceAndHandsUp) {
    CRealTimeVoiceWidget voice(nullptr, &m_parent);
    CHandsupToolWidget hands(&m_parent);
    CStudentGroupRoomWidget rooms(&m_parent);
    // Declared outside the steps because getVoiceUsers() fills it through a reference.
    QList<KtUserInfo> out;
    std::vector<std::function<void()>> r;
    // The stage control: its requests are signals or socket requests.
    CTableMicController* mic = CTableMicController::instance();
    // Both spies exist before the first request is run, so their counts cover the whole sequence.
    QSignalSpy ups(mic, &CTableMicController::sigUserStepUp);
    QSignalSpy downs(mic, &CTableMicController::sigUserStepDown);
    // With no PK going on, this request passes as a signal with its type and rectangle unchanged;
    // in a ready or running PK the same kind would be refused with a tip.
    r.push_back([&] { mic->userStepUp(VoClientGlobal::TABLE_TO_WALL, "u1", -1, kRect); });
    r.push_back([&] { mic->userStepDown("u1"); });
    r.push_back([&] { mic->openRTVoice("u1", -1); });
    r.push_back([&] { mic->closeRTVoice("u1"); });
    r.push_back([&] {
        // Read after the two voice calls, so the counts of 1 also show that those emit neither
        // signal. The size assertions guard the at(0) reads.
        ASSERT_EQ(ups.size(), 1);
        EXPECT_EQ(ups.at(0).at(0).value<VoClientGlobal::StepUpType>(),
                  VoClientGlobal::TABLE_TO_WALL);
        EXPECT_EQ(ups.at(0).at(3).toRect(), kRect);
        ASSERT_EQ(downs.size(), 1);
        EXPECT_EQ(downs.at(0).at(0).toString(), QStringLiteral("u1"));
    });
    // The voice panel: none of its calls pops a window up.
    r.push_back([&] { voice.updateVoiceUsers({}); });
    r.push_back([&] { voice.updateVoiceUsersInfo({}); });
    r.push_back([&] { voice.clearVoiceUsers(); });
    r.push_back([&] { voice.updateUserVolume("u1", 30); });
    r.push_back([&] { voice.updateOperationControl(); });
    r.push_back([&] { voice.updateTheme(); });
    r.push_back([&] {
        voice.getVoiceUsers(out);
        voice.findVoiceItem("u1");
        voice.isExpanded();
        voice.getStretchButtonRect();
        hands.getHandsUpCount();
    });
    // The hands-up tool is real: its count and place are read.
    r.push_back([&] { hands.setHandsUpCount(2, 5); });
    r.push_back([&] {
        // With 2 and 5 given, the count is 2 and the label reads "2/2"; the 5 does not show in it.
        EXPECT_EQ(hands.getHandsUpCount(), 2);
        EXPECT_EQ(hands.pushButton()->textLabel()->text(), QStringLiteral("2/2"));
    });
    r.push_back([&] { hands.onMainWindowPosChange(3, 4); });
    r.push_back([&] {
        const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
        // The place is worked out from the board's right edge and the parent's height, not from
        // the arguments 3 and 4. With a right edge of 1000, a height of 700 and a tool bar of 60,
        // the tool would sit at (942, 582).
        EXPECT_EQ(hands.pos(), QPoint(ui.boardRight - 58, m_parent.height() - ui.toolBarHeight - 58));
    });
    // The group room panel: its theme is its style.
    r.push_back([&] {
        rooms.updateTheme();
        EXPECT_TRUE(rooms.styleSheet().startsWith("CStudentGroupRoomWidget{background:"));
    });
    WidgetTest::expectEachShowsNoWindow(r);
}

// The group room manager: each operation changes its own state (or its
// windows over the parent).
TEST_F(StudentCalls, GroupRooms) {
    // A shared instance: its state carries on from step to step, and the fixture resets it after
    // the test.
    CGroupRoomManager* g = CGroupRoomManager::instance();
    StudentNameItemInfo ann;
    ann.userId = "u1";
    // The user id is given twice, on the seat and in its user record; the updates below find the
    // seated student by the id u1.
    DrillRoomSeatInfo seat;
    seat.seatName = "A";
    seat.userId = "u1";
    seat.userInfo.userId = "u1";
    seat.occupied = true;
    KtUserInfo renamed;
    renamed.userId = "u1";
    renamed.name = "新名";
    // Names two users although u1 alone has a seat, so the update also has to cope with an id that
    // matches none.
    HandsUpInfo handsUp;
    handsUp.userIds = QStringList{"u1", "u2"};
    auto candidate = QSharedPointer<GRCStuInfo>::create();
    candidate->uid = "u1";
    std::vector<std::function<void()>> r;
    r.push_back([&] { g->setDrillRoomId("r9"); });
    r.push_back([&] { g->setInDrillRoom(true); });
    r.push_back([&] { g->setDrillRoomOpened(true); });
    r.push_back([&] { g->setDoorExaming(true); });
    r.push_back([&] { g->startProgressTimer(1200); });
    // 1200 milliseconds give 1 elapsed second, as the fraction is dropped. The check follows the
    // start directly, before the timer has counted on.
    r.push_back([&] { EXPECT_EQ(g->elapsedSeconds(), 1); });
    r.push_back([&] { g->setApplyStatus(true); });
    r.push_back([&] { g->showManagerStudentWidget(kRect, &m_parent); });
    // Being a child of the hidden parent is what keeps this widget from appearing as a window of
    // its own.
    r.push_back([&] { EXPECT_EQ(g->managerStudentWidget()->parentWidget(), &m_parent); });
    r.push_back([&] { g->showGroupRoomCreator(&m_parent, 2, {candidate}); });
    r.push_back([&] { EXPECT_EQ(g->groupRoomCreator()->allStudents().size(), 1); });
    r.push_back([&] { g->setApplyUserList({ann}); });
    // The same user is added a second time. The size stays 1, so an applicant with a known id does
    // not get a second entry.
    r.push_back([&] { g->addApplyUser(ann); });
    r.push_back([&] { EXPECT_EQ(g->applyUsers().size(), 1); });
    r.push_back([&] { g->removeApplyUsers({"u1"}); });
    r.push_back([&] { g->setSeatInfoList({seat}); });
    r.push_back([&] { g->updateSeatInfoList({seat}); });
    // The seat was filled without a name; the update matches by user id and puts the new name into
    // the record the seat already has.
    r.push_back([&] { g->updateSeatUserInfo({renamed}); });
    r.push_back([&] { EXPECT_EQ(g->seats().at(0).user->name, "新名"); });
    r.push_back([&] { g->setUserOnTable("u1", true); });
    r.push_back([&] { g->setUsersHandsUp(handsUp, true); });
    r.push_back([&] { EXPECT_TRUE(g->seats().at(0).user->onTable && g->seats().at(0).user->handsUp); });
    r.push_back([&] { g->removeSeatUsers({"u1"}); });
    // Removing the user empties the seat but keeps it, so it now counts as free.
    r.push_back([&] { EXPECT_EQ(g->getFreeSeatCount(), 1); });
    r.push_back([&] { g->setSeatCount(6); });
    r.push_back([&] { g->setAutoJoin(true); });
    // The one applicant was removed above, so this runs with nobody waiting.
    r.push_back([&] { g->autoAgreeApplicants(); });
    r.push_back([&] { g->updateExamCommittedList({{"u1", true}}); });
    r.push_back([&] { g->updateStudyModuleStatus({StudyRoomModuleStatusInfo()}); });
    r.push_back([&] { g->updateUserPraise({}); });
    r.push_back([&] { g->showConnectTipPanel(kRect, &m_parent); });
    r.push_back([&] { EXPECT_NE(g->connectTipPanel(), nullptr); });
    // Members without arguments are run through pointers to them. Each step has to copy the
    // pointer, because the loop variable is gone when the steps run. clearDrillRoom comes last, as
    // the step after the loop checks the state it leaves.
    for (void (CGroupRoomManager::*member)() :
         {&CGroupRoomManager::closeApplyConfirmMessage, &CGroupRoomManager::closeGroupRoomCreator,
          &CGroupRoomManager::closeConnectTipPanel, &CGroupRoomManager::refreshSeatList,
          &CGroupRoomManager::requestExamCommittedList, &CGroupRoomManager::clearStudyModuleStatus,
          &CGroupRoomManager::clearDrillRoom})
        r.push_back([g, member] { (g->*member)(); });
    r.push_back([&] {
        EXPECT_TRUE(g->getDrillRoomId().isEmpty());
        EXPECT_FALSE(g->isInDrillRoom());
        EXPECT_FALSE(g->isDrillRoomOpened());
        EXPECT_EQ(g->connectTipPanel(), nullptr);
        EXPECT_EQ(g->groupRoomCreator(), nullptr);
        g->getSelectedStudentMap();
        // No free seat is left, although the count was set to 6 above: clearing drops the seats
        // themselves. The auto-join setting, in contrast, survives it.
        EXPECT_EQ(g->getFreeSeatCount(), 0);
        EXPECT_TRUE(g->isAutoJoin());
    });
    WidgetTest::expectEachShowsNoWindow(r);
}

// The PK manager: without a classroom window its operations change only its
// own state and show no window.
TEST_F(StudentCalls, VideoPK) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    std::vector<std::function<void()>> r;
    r.push_back([&] { pk->setPKId(12); });
    r.push_back([&] { pk->setPKType(2); });
    r.push_back([&] { pk->setPKState(3); });
    // A state set directly as a number already counts as begun; the server's word "BEGIN" in the
    // next step then has to lead to RUNNING.
    r.push_back([&] { EXPECT_TRUE(pk->isPKBegin()); });
    r.push_back([&] { pk->updatePKState("BEGIN", QString()); });
    r.push_back([&] { EXPECT_EQ(pk->getPKState(), CVideoPKManager::RUNNING); });
    r.push_back([&] { pk->startPK(100); });
    r.push_back([&] {
        // The begin time is checked before updatePKTime() runs. Of the three values given to that
        // call, the third is read back as the end time.
        EXPECT_EQ(pk->beginTime(), 100);
        EXPECT_TRUE(pk->isTransitionDone()) << "no window: no start page to wait for";
    });
    r.push_back([&] { pk->updatePKTime(1, 2, 3); });
    r.push_back([&] { EXPECT_EQ(pk->endTime(), 3); });
    r.push_back([&] { pk->setGroupNames("L", "R"); });
    r.push_back([&] { EXPECT_EQ(pk->leftGroupName(), QStringLiteral("L")); });
    // The member is default-made, so its id is empty. The updates below name a user "a" who was
    // not added, and have to get by without finding a seat.
    r.push_back([&] { pk->setGroupMembers({PKUserExtraInfo()}, {}); });
    r.push_back([&] { pk->updateUserOnline(true, KtUserInfo()); });
    r.push_back([&] { pk->updateUsersOnline(false, {KtUserInfo()}); });
    r.push_back([&] { pk->updateUserPraise("a", 7); });
    r.push_back([&] { pk->updateUserMediaState("a", 1, true); });
    r.push_back([&] { pk->updateUserVideoFrame("a", QImage(4, 2, QImage::Format_RGB32)); });
    r.push_back([&] { pk->updateUserAudioVolume("a", 80); });
    r.push_back([&] { pk->updatePKScores({{QStringLiteral("a"), 3}}); });
    r.push_back([&] { pk->matchDropSeat(kRect); });
    // There is no classroom window to hold a stage, so the refresh, theme and close calls that
    // follow have to work without one.
    r.push_back([&] { pk->createDispatcher(); });
    r.push_back([&] { pk->refreshDispatcherButtons(); });
    r.push_back([&] { pk->refreshPKProgress(); });
    r.push_back([&] { pk->updateTheme(); });
    r.push_back([&] { pk->closeDispatcher(); });
    r.push_back([&] { pk->showPKResult({PKUserExtraInfo()}, {}); });
    r.push_back([&] {
        // The state moves to the result page even though no result widget could be made; closing
        // must then lead back to IDLE without that widget.
        EXPECT_EQ(pk->getPKState(), CVideoPKManager::RESULT_SHOWN);
        EXPECT_EQ(pk->resultWidget(), nullptr);
    });
    r.push_back([&] { pk->closePKResult(); });
    r.push_back([&] { EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE); });
    r.push_back([&] { pk->setTableCleared(true); });
    r.push_back([&] { pk->setVoiceCleared(false); });
    // The setter was called with true, but the state is IDLE by now, so the flag is not taken.
    r.push_back([&] { EXPECT_FALSE(pk->isTableCleared()) << "only while preparing"; });
    r.push_back([&] { pk->showPKSelection(); });
    r.push_back([&] { EXPECT_EQ(pk->selectionWindow(), nullptr); });
    r.push_back([&] { pk->closePKSelection(); });
    r.push_back([&] { pk->resetPK(); });
    r.push_back([&] {
        // Rectangle and pointer start with values that are not the defaults. This way the step
        // proves that a failed search clears both, instead of leaving what the caller had.
        QRect seatRect(1, 1, 1, 1);
        QWidget* seat = &m_parent;
        EXPECT_FALSE(pk->findUserSeat("a", seatRect, seat));
        EXPECT_EQ(seat, nullptr);
        EXPECT_TRUE(seatRect.isNull());
        // Preset to the opposite for the same reason: with no drop seat stored, the call must
        // write left and 0 over them.
        bool left = false;
        int number = -1;
        pk->getDropSeat(left, number);
        EXPECT_TRUE(left);
        EXPECT_EQ(number, 0);
        // The id was 12, the type 2 and the names L and R before resetPK(), so these values come
        // from the reset and not from an untouched manager.
        EXPECT_EQ(pk->getPKId(), -1);
        EXPECT_EQ(pk->getPKType(), 0);
        EXPECT_EQ(pk->leftGroupName(), QStringLiteral("A组"));
        EXPECT_EQ(pk->rightGroupName(), QStringLiteral("B组"));
        EXPECT_TRUE(pk->getPKUserIds().isEmpty());
        EXPECT_TRUE(pk->getPKVideoWidgets().isEmpty());
        EXPECT_FALSE(pk->isPointInPKPanel(QPoint(2, 3)));
        EXPECT_FALSE(pk->isSelfInPK());
        EXPECT_FALSE(pk->isUserInPK("a"));
    });
    WidgetTest::expectEachShowsNoWindow(r);
}

TEST_F(StudentCalls, TeamsAndToolButton) {
    CTeamClassWidget team(&m_parent);
    CSystemTeamClassWidget system(&m_parent);
    CTipsButton button(&m_parent);
    std::vector<std::function<void()>> r;
    // The team windows and the rank manager keep what they are told.
    KtUserInfo u1;
    u1.userId = "u1";
    u1.name = "一号";
    GroupAllocateStatusInfo status;
    // Sets the seats of the team in this status: three, with u1 in the first, which reads "u1,,"
    // in the helper below.
    status.groupStudentCapacity = 3;
    StudentGroup g2;
    g2.seq = 2;
    g2.students.append(&u1);
    status.allocatedStudentGroups = {g2};
    status.selectedStudentGroup = g2;
    // Writes a team as its user ids in seat order, with nothing between the commas for an empty
    // seat. The number of commas plus one is therefore the number of seats: ",," is a team of
    // three with nobody in it.
    auto seats = [](const CTeamClassListItemInfo& t) {
        QStringList ids;
        for (const CTeamClassHeadItemInfo& m : t.members) ids << m.userId;
        return ids.join(',');
    };
    r.push_back([&] { team.setGroupList(status); });
    r.push_back([&] { EXPECT_EQ(team.teamList()->infoList().size(), 1); });
    StudentGroup g3;
    g3.seq = 3;
    // A team the server adds gets the session's seat count (6 by default).
    r.push_back([&] { team.addGroup(g3); });
    r.push_back([&] { EXPECT_EQ(team.teamList()->infoList().size(), 2); });
    ChooseAllocatedGroupInfo choice;
    choice.userId = "u2";
    choice.allocatedGroupSeq = 3;
    // Seat indexes count from 1: index 1 for u2 fills the first of the six seats, giving
    // "u2,,,,,".
    choice.allocatedGroupSeatIndex = 1;
    r.push_back([&] { team.updateGroupMembers(choice); });
    r.push_back([&] { EXPECT_EQ(seats(team.teamList()->infoList().at(1)), "u2,,,,,"); });
    CancelAllocatedGroupInfo cancel;
    cancel.userId = "u1";
    cancel.cancelAllocatedGroupSeq = 2;
    // The member is matched by group 2 and user u1. The seat stays and becomes empty, so the team
    // still has three.
    r.push_back([&] { team.removeMember(cancel); });
    r.push_back([&] { EXPECT_EQ(seats(team.teamList()->infoList().at(0)), ",,"); });
    JoinAllocatedGroupInfo join;
    join.user.userId = "u2";
    join.user.groupSeq = 3;
    // No seat index is given here. The student already holds a seat in group 3, and confirming
    // changes the status of that seat.
    r.push_back([&] { team.setMemberConfirmed(join); });
    r.push_back([&] {
        EXPECT_EQ(team.teamList()->infoList().at(1).members.at(0).occupyStatus, "CONFIRM_ASSIGNED");
    });
    r.push_back([&] { team.setSeatCount(4); });
    // A new seat count also applies to teams already listed: this one grows from 3 seats to 4.
    r.push_back([&] { EXPECT_EQ(team.teamList()->infoList().at(0).members.size(), 4); });
    // This window shows a single team and takes it from the same status; it has its own record, so
    // u1 is still seated here after the removal in the other window.
    r.push_back([&] { system.setGroupInfo(status); });
    r.push_back([&] { EXPECT_EQ(seats(system.teamRecord()), "u1,,"); });
    r.push_back([&] { system.removeMember(cancel); });
    r.push_back([&] { EXPECT_EQ(seats(system.teamRecord()), ",,"); });
    JoinAllocatedGroupInfo seated;
    seated.user.userId = "u1";
    seated.user.groupSeq = 2;
    // Confirming also places the student when no seat is held: after the removal, index 2 puts u1
    // in the middle, ",u1,".
    seated.allocatedGroupSeatIndex = 2;
    r.push_back([&] { system.setMemberConfirmed(seated); });
    r.push_back([&] { EXPECT_EQ(seats(system.teamRecord()), ",u1,"); });
    r.push_back([&] { system.setSeatCount(5); });
    r.push_back([&] { EXPECT_EQ(system.teamRecord().members.size(), 5); });
    r.push_back([&] {
        // With no rank data there is nothing to show, so the manager must not report itself as
        // showing afterwards.
        rankData empty;
        CTeamRankManager::instance()->showTeamRank(empty);
    });
    r.push_back([&] { EXPECT_FALSE(CTeamRankManager::instance()->isShowing()); });
    // The tool button: its labels and flags are read.
    r.push_back([&] { button.setButtonInfo(QChar('G'), "Mic", 20, 12, 75); });
    r.push_back([&] {
        EXPECT_EQ(button.glyphLabel()->text(), QStringLiteral("G"));
        EXPECT_EQ(button.textLabel()->text(), QStringLiteral("Mic"));
    });
    r.push_back([&] { button.setLabelText("Cam"); });
    r.push_back([&] { EXPECT_EQ(button.textLabel()->text(), QStringLiteral("Cam")); });
    // Replaces glyph and text together, whereas setLabelText() above changed the text alone.
    r.push_back([&] { button.setIconAndText(QChar('H'), "Pen"); });
    r.push_back([&] {
        EXPECT_EQ(button.glyphLabel()->text(), QStringLiteral("H"));
        EXPECT_EQ(button.textLabel()->text(), QStringLiteral("Pen"));
    });
    r.push_back([&] { button.setTips("why"); });
    r.push_back([&] { EXPECT_EQ(button.tips(), QStringLiteral("why")); });
    r.push_back([&] { button.setDotVisible(true); });
    // isVisible() would be false under a parent that is not shown. isVisibleTo() asks whether the
    // dot would appear if the button did, which is the part the call decides.
    r.push_back([&] { EXPECT_TRUE(button.dot()->isVisibleTo(&button)); });
    r.push_back([&] { button.setBtnDisabled(true); });
    // The button's own flag and Qt's enabled state have to change together.
    r.push_back([&] { EXPECT_TRUE(button.isBtnDisabled() && !button.isEnabled()); });
    r.push_back([&] { button.setLabelState("1"); });
    // The state is kept as a dynamic property of the label, where a style sheet can select on it.
    r.push_back([&] { EXPECT_EQ(button.textLabel()->property("state").toString(), "1"); });
    // Runs the whole sequence; up to here the steps have only been collected.
    WidgetTest::expectEachShowsNoWindow(r);
}

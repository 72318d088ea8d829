// Every member of every stand-in: a call writes exactly its one log line
// (queries none) and shows no window.
#include "standintest.h"

#include "answerformbtn.h"
#include "aulinstudyroomwindow.h"
#include "canswerrankmanager.h"
#include "cblackboardmanager.h"
#include "ccamerahoverpraisearrowwidget.h"
#include "cchatemotionpanel.h"
#include "cworkorderchatwidget.h"
#include "cchatwidget.h"
#include "cclassroomexammanager.h"
#include "cclasssortlistwidget.h"
#include "ccompetitiveanswermanager.h"
#include "ccoursewarebtn.h"
#include "ccoursewarewidget.h"
#include "croundbutton.h"
#include "cfeedbackwidget.h"
#include "cguidepagewidget.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "chandsuptoolwidget.h"
#include "cpalettewidget.h"
#include "crandomselectionmanager.h"
#include "crealtimevoicewidget.h"
#include "cscreenshotmanager.h"
#include "credpacketsdialog.h"
#include "cspecificredpackets.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspushopwindowwidget.h"
#include "cspusettingwidget.h"
#include "csputoolwidget.h"
#include "limitmoveposwidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "handsanimationbutton.h"
#include "cstudyroommanager.h"
#include "studytaskwindows.h"
#include "cteamclasswidget.h"
#include "cteamrankmanager.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "imagebutton.h"
#include "cuploadermanager.h"
#include "cvideopkmanager.h"
#include "devicecheckforms.h"
#include "robotpen_testcontrol.h"
#include "formcompetitiveanswer.h"
#include "formworkorderchat.h"
#include "progressboard.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "uploadpixmaptask.h"
#include "../webpanels/pagesinkrecorder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using StandinTest::CallRow;
using StandinTest::expectLines;

namespace {

const QRect kRect(1, 2, 3, 4);

class StubLines : public ::testing::Test {
protected:
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        CVideoPKManager::instance()->resetPK();
        CStudyRoomManager::instance()->reset();
        CSpuManager::instance()->setSpuList({});
        CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
        CRandomSelectionManager::instance()->closeRandomSelection();
        CClassroomExamManager::instance()->closeClassroomExam();
        CClassroomExamManager::instance()->closeExamCorrecting();
        CClassroomExamManager::instance()->closeCorrectingPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString line(const char* cls, const char* member, const QString& args = QString()) {
        return QStringLiteral("stub %1::%2(%3)").arg(cls, member, args);
    }

    QWidget m_parent;
};

// The rows take their line as text built once; keep those texts alive.
struct Rows {
    std::vector<QByteArray> texts;
    std::vector<CallRow> rows;
    void add(const QString& line, std::function<void()> call) {
        texts.push_back(line.toUtf8());
        rows.push_back({nullptr, std::move(call)});
    }
    void run() {
        for (size_t i = 0; i < rows.size(); ++i) rows[i].line = texts[i].constData();
        expectLines(rows);
    }
};

}  // namespace

TEST_F(StubLines, RecordedLessonRoomWindow) {
    // Its courseware page without a browser.
    WebPanelsTest::PageSinkRecorder::install();
    struct Uninstall {
        ~Uninstall() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } uninstall;
    // In the developer test mode the room is not entered: no dialog shows.
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    CAulinStudyRoomWindow room;
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
    Rows r;
    // The window is real: its own operations log no stub line and read state.
    r.add("", [&] { room.lowerToolWindows(); });
    r.add("", [&] {
        room.onAnswerStart();
        room.onAnswerEnd();
        ASSERT_EQ(room.dotList().size(), 1);
        EXPECT_EQ(room.dotList().first().dotType, QStringLiteral("answer"));
        EXPECT_TRUE(room.dotLocked());
    });
    // Its courseware, document tabs and tools are real too: no line, state read.
    r.add("", [&] {
        CKtVoCore::instance()->m_courseWareInfo.clear();
        room.onCourseRequestFinished();
    });
    r.add("", [&] {
        CourseWareForTeacher a, b;
        a.lesHash = QStringLiteral("h");
        b.lesHash = QStringLiteral("k");
        a.current = b.current = true;
        CKtVoCore::instance()->m_courseWareInfo.documents = {a, b};
        room.onCoursewareInfoUpdate();
        EXPECT_EQ(room.coursewareButtons().keys(), QStringList({"h", "k"}));
    });
    r.add("", [&] { room.onCoursewareLayoutChange(); });
    r.add("", [&] {
        room.onCoursewareClose("h");
        EXPECT_TRUE(room.coursewareButtons().isEmpty());
        CKtVoCore::instance()->m_courseWareInfo.clear();
    });
    r.add("", [&] { room.onOrxMessage("e", "{}"); });
    r.add("", [&] { room.onUserTimer(); });
    r.run();
}

TEST_F(StubLines, Quizzes) {
    Rows r;
    // The competitive answer is real: no line, one window over the parent,
    // there exactly until it is closed.
    CCompetitiveAnswerManager* c = CCompetitiveAnswerManager::instance();
    r.add("", [&] { c->showCompetitiveAnswer(CompeteStatus::STARTED, nullptr, kRect, &m_parent); });
    r.add("", [&] {
        ASSERT_TRUE(c->isCompetitiveAnswerOpen());
        EXPECT_EQ(c->window()->parentWidget(), &m_parent);
        EXPECT_EQ(c->window()->competeStatus(), CompeteStatus::STARTED);
    });
    r.add("", [&] { c->lowerCompetitiveAnswer(); });
    r.add("", [&] { c->closeCompetitiveAnswer(); });
    r.add("", [&] { EXPECT_FALSE(c->isCompetitiveAnswerOpen()); });

    // The rank manager is real: no line; one group is ignored, two open a
    // panel until it is closed.
    AnswerRankInfo rank;
    rank.questionId = "q7";
    rank.rankGroups.append(GroupAnswerRankInfo());
    CAnswerRankManager* rm = CAnswerRankManager::instance();
    r.add("", [&] { rm->showAnswerRank(rank, kRect, &m_parent); });
    r.add("", [&] { EXPECT_FALSE(rm->isAnswerRankOpen()); });
    r.add("", [&] {
        rank.rankGroups.append(GroupAnswerRankInfo());
        rm->showAnswerRank(rank, kRect, &m_parent);
    });
    r.add("", [&] { EXPECT_TRUE(rm->isAnswerRankOpen()); });
    r.add("", [&] { rm->closeAnswerRank(); });
    r.add("", [&] { EXPECT_FALSE(rm->isAnswerRankOpen()); });

    // The exam manager is real: no line, its windows kept hidden with their
    // hidden parent, each one there exactly until it is closed.
    CClassroomExamManager* e = CClassroomExamManager::instance();
    r.add("", [&] { e->showClassroomExam(ExamSettingInfo(), kRect, &m_parent); });
    r.add("", [&] { EXPECT_TRUE(e->classroomExam()); });
    r.add("", [&] {
        ExamRecordInfo records;
        records.records = {ExamRecord(), ExamRecord()};
        e->updateExamData(records);
    });
    r.add("", [&] { e->closeClassroomExam(); });
    r.add("", [&] { EXPECT_FALSE(e->classroomExam()); });
    r.add("", [&] { e->showExamCorrecting(BlankAnswerInfo(), kRect, &m_parent); });
    r.add("", [&] { EXPECT_TRUE(e->isExamCorrectingOpen()); });
    r.add("", [&] { e->closeExamCorrecting(); });
    r.add("", [&] { EXPECT_FALSE(e->isExamCorrectingOpen()); });
    r.add("", [&] { e->updateExamCorrecting(ExamCorrectInfo()); });
    r.add("", [&] { e->showCorrectingPanel(UserAnswerInfo(), kRect, &m_parent); });
    r.add("", [&] { EXPECT_TRUE(e->isCorrectingPanelOpen()); });
    r.add("", [&] { e->closeCorrectingPanel(); });
    r.add("", [&] { EXPECT_FALSE(e->isCorrectingPanelOpen()); });
    r.add("", [&] { e->closeExamSettingMenu(); });
    r.add("", [&] { EXPECT_FALSE(e->isExamSettingMenuOpen()); });

    // The class rank list is real: no line; its state is read instead.
    CClassSortListWidget sort(&m_parent);
    r.add("", [&] { EXPECT_FALSE(sort.updateRankInfo(RankInfo(), 1)); });
    r.add("", [&] { sort.setRankPageState(2); });
    r.add("", [&] { EXPECT_EQ(sort.pageState(), 2); });
    r.add("", [&] { sort.resetTab(); });
    r.add("", [&] { EXPECT_EQ(sort.pageState(), 0); });  // before the lesson
    r.add("", [&] { sort.updateTheme(); });
    r.run();
}

TEST_F(StubLines, StudentList) {
    // The list is real: no stand-in line. Its per-user updates change the
    // record it owns; its trace lines start with "student list: ".
    CStudentListWidget list(250, 400, &m_parent);
    auto* ann = new KtUserInfo;
    ann->userId = "u1";
    ann->online = true;
    StudentGroup group;
    group.seq = 1;
    group.students = {ann};
    list.setUserGroups({group});
    KtUserInfo* u1 = list.findUser("u1");
    ASSERT_TRUE(u1);
    DeviceState device;
    device.audio = false;
    Rows r;
    // The call and the line it must write, under a capture of its own.
    auto later = [](std::function<void()> call, const QString& text) {
        return [call, text] {
            KtVoTest::LogCapture log;
            call();
            EXPECT_TRUE(log.contains("student list: " + text)) << text.toStdString();
        };
    };
    r.add("", [&] { list.setUserOnTable("u1", true); });
    r.add("", [&] { EXPECT_TRUE(u1->onTable); });
    r.add("", [&] { list.setUserOnMic("u1", true); });
    r.add("", [&] { EXPECT_TRUE(u1->onRtVoice); });
    r.add("", [&] { list.setUserOnline("u1", false); });
    r.add("", [&] { EXPECT_FALSE(u1->online); });
    r.add("", [&] { list.updateUserOnline("u1", true); });
    r.add("", [&] { EXPECT_TRUE(u1->online); });
    r.add("", [&] { list.updateUserDeviceState("u1", &device); });
    r.add("", [&] { EXPECT_FALSE(u1->deviceState.audio); });
    r.add("", [&] { list.setUserHandsUp("u1", true); });
    r.add("", [&] { EXPECT_TRUE(u1->handsUp); });
    KtUserInfo renamed(*u1);
    renamed.name = "Ann";
    renamed.coinCount = 9;
    renamed.thumbUp = 4;
    r.add("", [&] { list.updateUserName(renamed); });
    r.add("", [&] { EXPECT_EQ(u1->name, QStringLiteral("Ann")); });
    r.add("", [&] { list.updateUserCoin(renamed); });
    r.add("", [&] { EXPECT_EQ(u1->coinCount, 9); });
    KtUserInfo tutor;
    tutor.userId = "t1";
    tutor.name = "Tom";
    r.add("", [&] { list.setTutorList({tutor}); });
    r.add("", [&] { EXPECT_EQ(list.tutorMap().value("t1"), qMakePair(QString("Tom"), false)); });
    r.add("", [&] { list.setTutorOnline(&tutor, true); });
    r.add("", [&] { EXPECT_TRUE(list.tutorMap().value("t1").second); });
    r.add("", [&] { list.setTutorsOnline({tutor}, false); });
    r.add("", [&] { EXPECT_FALSE(list.tutorMap().value("t1").second); });
    // The hands-up list, the praise and the tip are real: state, no line.
    r.add("", [&] { list.updateHandsUpList({renamed}); });
    r.add("", [&] { EXPECT_EQ(list.handsUpList(), nullptr); });
    r.add("", [&] { list.updateStarInfo({}); });
    r.add("", [&] { list.updateUserPraise(renamed); });
    r.add("", [&] { EXPECT_EQ(u1->thumbUp, 4); });
    r.add("", [&] { list.updateGroupStepUp(3); });
    r.add("", [&] { EXPECT_EQ(list.stepUpTargetSeq(), 0); });  // no group 3: the first again
    // Windows are closed within their row.
    r.add("", [&] {
        list.showUserTip("u1", "hi");
        ASSERT_TRUE(list.userTip());
        EXPECT_EQ(list.userTip()->textLabel()->text(), QStringLiteral("hi"));
        list.userTip()->close();
    });
    r.add("", later([&] { list.onSetAutoOnTableOpen(true); }, "onSetAutoOnTableOpen 1"));
    r.add("", [&] { list.onDrillRoomSeatInfoChanged("seat"); });  // not the room: nothing
    r.add("", later([&] { list.refreshOnlineState(); }, "online"));
    r.add("", [&] { list.updateGroupView({}); });
    r.add("", [&] { EXPECT_TRUE(list.tutorItems().isEmpty()); });
    r.add("", [&] { list.updateAutoOnTableState(); });
    r.add("", [&] { EXPECT_FALSE(list.isAutoOnTableOpen()); });
    r.add("", [&] {
        list.onBtHandsUpListClicked();
        ASSERT_TRUE(list.handsUpList());
        EXPECT_EQ(list.handsUpList()->size(), QSize(311, 350));
        list.closeHandsUpList();
        EXPECT_EQ(list.handsUpList(), nullptr);
    });
    r.add("", [&] {
        list.refreshSmallLessonGroups();
        list.uncheckCurStudent();
        list.refreshItems();
    });
    r.add("", [&] {
        QList<KtUserInfo> joining{KtUserInfo()};
        list.filterOwnGroupUsers(joining);
        list.updateAiCurStudent(joining);
        EXPECT_EQ(joining.size(), 1);  // not a big lesson, no AI check box
        list.updateLessonState();
        list.updateTheme();
        list.getAllUsers();
        list.findStudentItem("u1");
        list.isWidgetInListArea(&m_parent);
        QList<StudentGroup> none;
        list.updateGroups(none);
        list.updateOnlineCount();
        list.updateUserGroups(nullptr);
        list.updateGroupInfo(JoinAllocatedGroupInfo());
    });
    r.run();
}

TEST_F(StubLines, StageVoiceAndHandsUp) {
    CRealTimeVoiceWidget voice(nullptr, &m_parent);
    CHandsupToolWidget hands(&m_parent);
    CStudentGroupRoomWidget rooms(&m_parent);
    QList<KtUserInfo> out;
    Rows r;
    // The stage control is real: its requests are signals or socket requests,
    // never a stand-in line.
    CTableMicController* mic = CTableMicController::instance();
    QSignalSpy ups(mic, &CTableMicController::sigUserStepUp);
    QSignalSpy downs(mic, &CTableMicController::sigUserStepDown);
    r.add("", [&] { mic->userStepUp(VoClientGlobal::TABLE_TO_WALL, "u1", -1, kRect); });
    r.add("", [&] { mic->userStepDown("u1"); });
    r.add("", [&] { mic->openRTVoice("u1", -1); });
    r.add("", [&] { mic->closeRTVoice("u1"); });
    r.add("", [&] {
        ASSERT_EQ(ups.size(), 1);
        EXPECT_EQ(ups.at(0).at(0).value<VoClientGlobal::StepUpType>(),
                  VoClientGlobal::TABLE_TO_WALL);
        EXPECT_EQ(ups.at(0).at(3).toRect(), kRect);
        ASSERT_EQ(downs.size(), 1);
        EXPECT_EQ(downs.at(0).at(0).toString(), QStringLiteral("u1"));
    });
    // The voice panel is real: none of its calls is a line.
    r.add("", [&] { voice.updateVoiceUsers({}); });
    r.add("", [&] { voice.updateVoiceUsersInfo({}); });
    r.add("", [&] { voice.clearVoiceUsers(); });
    r.add("", [&] { voice.updateUserVolume("u1", 30); });
    r.add("", [&] { voice.updateOperationControl(); });
    r.add("", [&] { voice.updateTheme(); });
    r.add("", [&] {
        voice.getVoiceUsers(out);
        voice.findVoiceItem("u1");
        voice.isExpanded();
        voice.getStretchButtonRect();
        hands.getHandsUpCount();
    });
    // The hands-up tool is real: its count and place are read.
    r.add("", [&] { hands.setHandsUpCount(2, 5); });
    r.add("", [&] {
        EXPECT_EQ(hands.getHandsUpCount(), 2);
        EXPECT_EQ(hands.pushButton()->textLabel()->text(), QStringLiteral("2/2"));
    });
    r.add("", [&] { hands.onMainWindowPosChange(3, 4); });
    r.add("", [&] {
        const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
        EXPECT_EQ(hands.pos(), QPoint(ui.boardRight - 58, ui.windowHeight - ui.toolBarHeight - 58));
    });
    // The group room panel is real: its theme is its style, not a line.
    r.add("", [&] {
        rooms.updateTheme();
        EXPECT_TRUE(rooms.styleSheet().startsWith("CStudentGroupRoomWidget{background:"));
    });
    r.run();
}

// The group room manager is real: each operation changes its own state (or
// its windows over the parent) and writes no stand-in line.
TEST_F(StubLines, GroupRooms) {
    CGroupRoomManager* g = CGroupRoomManager::instance();
    StudentNameItemInfo ann;
    ann.userId = "u1";
    DrillRoomSeatInfo seat;
    seat.seatName = "A";
    seat.userId = "u1";
    seat.userInfo.userId = "u1";
    seat.occupied = true;
    KtUserInfo renamed;
    renamed.userId = "u1";
    renamed.name = "新名";
    HandsUpInfo handsUp;
    handsUp.userIds = QStringList{"u1", "u2"};
    auto candidate = QSharedPointer<GRCStuInfo>::create();
    candidate->uid = "u1";
    Rows r;
    r.add("", [&] { g->setDrillRoomId("r9"); });
    r.add("", [&] { g->setInDrillRoom(true); });
    r.add("", [&] { g->setDrillRoomOpened(true); });
    r.add("", [&] { g->setDoorExaming(true); });
    r.add("", [&] { g->startProgressTimer(1200); });
    r.add("", [&] { EXPECT_EQ(g->elapsedSeconds(), 1); });
    r.add("", [&] { g->setApplyStatus(true); });
    r.add("", [&] { g->showManagerStudentWidget(kRect, &m_parent); });
    r.add("", [&] { EXPECT_EQ(g->managerStudentWidget()->parentWidget(), &m_parent); });
    r.add("", [&] { g->showGroupRoomCreator(&m_parent, 2, {candidate}); });
    r.add("", [&] { EXPECT_EQ(g->groupRoomCreator()->allStudents().size(), 1); });
    r.add("", [&] { g->setApplyUserList({ann}); });
    r.add("", [&] { g->addApplyUser(ann); });
    r.add("", [&] { EXPECT_EQ(g->applyUsers().size(), 1); });
    r.add("", [&] { g->removeApplyUsers({"u1"}); });
    r.add("", [&] { g->setSeatInfoList({seat}); });
    r.add("", [&] { g->updateSeatInfoList({seat}); });
    r.add("", [&] { g->updateSeatUserInfo({renamed}); });
    r.add("", [&] { EXPECT_EQ(g->seats().at(0).user->name, "新名"); });
    r.add("", [&] { g->setUserOnTable("u1", true); });
    r.add("", [&] { g->setUsersHandsUp(handsUp, true); });
    r.add("", [&] { EXPECT_TRUE(g->seats().at(0).user->onTable && g->seats().at(0).user->handsUp); });
    r.add("", [&] { g->removeSeatUsers({"u1"}); });
    r.add("", [&] { EXPECT_EQ(g->getFreeSeatCount(), 1); });
    r.add("", [&] { g->setSeatCount(6); });
    r.add("", [&] { g->setAutoJoin(true); });
    r.add("", [&] { g->autoAgreeApplicants(); });
    r.add("", [&] { g->updateExamCommittedList({{"u1", true}}); });
    r.add("", [&] { g->updateStudyModuleStatus({StudyRoomModuleStatusInfo()}); });
    r.add("", [&] { g->updateUserPraise({}); });
    r.add("", [&] { g->showConnectTipPanel(kRect, &m_parent); });
    r.add("", [&] { EXPECT_NE(g->connectTipPanel(), nullptr); });
    for (void (CGroupRoomManager::*member)() :
         {&CGroupRoomManager::closeApplyConfirmMessage, &CGroupRoomManager::closeGroupRoomCreator,
          &CGroupRoomManager::closeConnectTipPanel, &CGroupRoomManager::refreshSeatList,
          &CGroupRoomManager::requestExamCommittedList, &CGroupRoomManager::clearStudyModuleStatus,
          &CGroupRoomManager::clearDrillRoom})
        r.add("", [g, member] { (g->*member)(); });
    r.add("", [&] {
        EXPECT_TRUE(g->getDrillRoomId().isEmpty());
        EXPECT_FALSE(g->isInDrillRoom());
        EXPECT_FALSE(g->isDrillRoomOpened());
        EXPECT_EQ(g->connectTipPanel(), nullptr);
        EXPECT_EQ(g->groupRoomCreator(), nullptr);
        g->getSelectedStudentMap();
        EXPECT_EQ(g->getFreeSeatCount(), 0);
        EXPECT_TRUE(g->isAutoJoin());
    });
    r.run();
}

// The PK manager is real: without a classroom window its operations change
// only its own state, write no stand-in line and show no window.
TEST_F(StubLines, VideoPK) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    Rows r;
    r.add("", [&] { pk->setPKId(12); });
    r.add("", [&] { pk->setPKType(2); });
    r.add("", [&] { pk->setPKState(3); });
    r.add("", [&] { EXPECT_TRUE(pk->isPKBegin()); });
    r.add("", [&] { pk->updatePKState("BEGIN", QString()); });
    r.add("", [&] { EXPECT_EQ(pk->getPKState(), CVideoPKManager::RUNNING); });
    r.add("", [&] { pk->startPK(100); });
    r.add("", [&] {
        EXPECT_EQ(pk->beginTime(), 100);
        EXPECT_TRUE(pk->isTransitionDone()) << "no window: no start page to wait for";
    });
    r.add("", [&] { pk->updatePKTime(1, 2, 3); });
    r.add("", [&] { EXPECT_EQ(pk->endTime(), 3); });
    r.add("", [&] { pk->setGroupNames("L", "R"); });
    r.add("", [&] { EXPECT_EQ(pk->leftGroupName(), QStringLiteral("L")); });
    r.add("", [&] { pk->setGroupMembers({PKUserExtraInfo()}, {}); });
    r.add("", [&] { pk->updateUserOnline(true, KtUserInfo()); });
    r.add("", [&] { pk->updateUsersOnline(false, {KtUserInfo()}); });
    r.add("", [&] { pk->updateUserPraise("a", 7); });
    r.add("", [&] { pk->updateUserMediaState("a", 1, true); });
    r.add("", [&] { pk->updateUserVideoFrame("a", QImage(4, 2, QImage::Format_RGB32)); });
    r.add("", [&] { pk->updateUserAudioVolume("a", 80); });
    r.add("", [&] { pk->updatePKScores({{QStringLiteral("a"), 3}}); });
    r.add("", [&] { pk->matchDropSeat(kRect); });
    r.add("", [&] { pk->createDispatcher(); });
    r.add("", [&] { pk->refreshDispatcherButtons(); });
    r.add("", [&] { pk->refreshPKProgress(); });
    r.add("", [&] { pk->updateTheme(); });
    r.add("", [&] { pk->closeDispatcher(); });
    r.add("", [&] { pk->showPKResult({PKUserExtraInfo()}, {}); });
    r.add("", [&] {
        EXPECT_EQ(pk->getPKState(), CVideoPKManager::RESULT_SHOWN);
        EXPECT_EQ(pk->resultWidget(), nullptr);
    });
    r.add("", [&] { pk->closePKResult(); });
    r.add("", [&] { EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE); });
    r.add("", [&] { pk->setTableCleared(true); });
    r.add("", [&] { pk->setVoiceCleared(false); });
    r.add("", [&] { EXPECT_FALSE(pk->isTableCleared()) << "only while preparing"; });
    r.add("", [&] { pk->showPKSelection(); });
    r.add("", [&] { EXPECT_EQ(pk->selectionWindow(), nullptr); });
    r.add("", [&] { pk->closePKSelection(); });
    r.add("", [&] { pk->resetPK(); });
    r.add("", [&] {
        QRect seatRect(1, 1, 1, 1);
        QWidget* seat = &m_parent;
        EXPECT_FALSE(pk->findUserSeat("a", seatRect, seat));
        EXPECT_EQ(seat, nullptr);
        EXPECT_TRUE(seatRect.isNull());
        bool left = false;
        int number = -1;
        pk->getDropSeat(left, number);
        EXPECT_TRUE(left);
        EXPECT_EQ(number, 0);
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
    r.run();
}

TEST_F(StubLines, TeamsAndToolButton) {
    CTeamClassWidget team(&m_parent);
    CSystemTeamClassWidget system(&m_parent);
    CTipsButton button(&m_parent);
    Rows r;
    // The team windows and the rank manager are the real ones: they write
    // no line and keep what they are told.
    KtUserInfo u1;
    u1.userId = "u1";
    u1.name = "一号";
    GroupAllocateStatusInfo status;
    status.groupStudentCapacity = 3;
    StudentGroup g2;
    g2.seq = 2;
    g2.students.append(&u1);
    status.allocatedStudentGroups = {g2};
    status.selectedStudentGroup = g2;
    auto seats = [](const CTeamClassListItemInfo& t) {
        QStringList ids;
        for (const CTeamClassHeadItemInfo& m : t.members) ids << m.userId;
        return ids.join(',');
    };
    r.add("", [&] { team.setGroupList(status); });
    r.add("", [&] { EXPECT_EQ(team.teamList()->infoList().size(), 1); });
    StudentGroup g3;
    g3.seq = 3;
    // A team the server adds gets the session's seat count (6 by default).
    r.add("", [&] { team.addGroup(g3); });
    r.add("", [&] { EXPECT_EQ(team.teamList()->infoList().size(), 2); });
    ChooseAllocatedGroupInfo choice;
    choice.userId = "u2";
    choice.allocatedGroupSeq = 3;
    choice.allocatedGroupSeatIndex = 1;
    r.add("", [&] { team.updateGroupMembers(choice); });
    r.add("", [&] { EXPECT_EQ(seats(team.teamList()->infoList().at(1)), "u2,,,,,"); });
    CancelAllocatedGroupInfo cancel;
    cancel.userId = "u1";
    cancel.cancelAllocatedGroupSeq = 2;
    r.add("", [&] { team.removeMember(cancel); });
    r.add("", [&] { EXPECT_EQ(seats(team.teamList()->infoList().at(0)), ",,"); });
    JoinAllocatedGroupInfo join;
    join.user.userId = "u2";
    join.user.groupSeq = 3;
    r.add("", [&] { team.setMemberConfirmed(join); });
    r.add("", [&] {
        EXPECT_EQ(team.teamList()->infoList().at(1).members.at(0).occupyStatus, "CONFIRM_ASSIGNED");
    });
    r.add("", [&] { team.setSeatCount(4); });
    r.add("", [&] { EXPECT_EQ(team.teamList()->infoList().at(0).members.size(), 4); });
    r.add("", [&] { system.setGroupInfo(status); });
    r.add("", [&] { EXPECT_EQ(seats(system.teamRecord()), "u1,,"); });
    r.add("", [&] { system.removeMember(cancel); });
    r.add("", [&] { EXPECT_EQ(seats(system.teamRecord()), ",,"); });
    JoinAllocatedGroupInfo seated;
    seated.user.userId = "u1";
    seated.user.groupSeq = 2;
    seated.allocatedGroupSeatIndex = 2;
    r.add("", [&] { system.setMemberConfirmed(seated); });
    r.add("", [&] { EXPECT_EQ(seats(system.teamRecord()), ",u1,"); });
    r.add("", [&] { system.setSeatCount(5); });
    r.add("", [&] { EXPECT_EQ(system.teamRecord().members.size(), 5); });
    r.add("", [&] {
        rankData empty;
        CTeamRankManager::instance()->showTeamRank(empty);
    });
    r.add("", [&] { EXPECT_FALSE(CTeamRankManager::instance()->isShowing()); });
    // The tool button is real: no line; its labels and flags are read.
    r.add("", [&] { button.setButtonInfo(QChar('G'), "Mic", 20, 12, 75); });
    r.add("", [&] {
        EXPECT_EQ(button.glyphLabel()->text(), QStringLiteral("G"));
        EXPECT_EQ(button.textLabel()->text(), QStringLiteral("Mic"));
    });
    r.add("", [&] { button.setLabelText("Cam"); });
    r.add("", [&] { EXPECT_EQ(button.textLabel()->text(), QStringLiteral("Cam")); });
    r.add("", [&] { button.setIconAndText(QChar('H'), "Pen"); });
    r.add("", [&] {
        EXPECT_EQ(button.glyphLabel()->text(), QStringLiteral("H"));
        EXPECT_EQ(button.textLabel()->text(), QStringLiteral("Pen"));
    });
    r.add("", [&] { button.setTips("why"); });
    r.add("", [&] { EXPECT_EQ(button.tips(), QStringLiteral("why")); });
    r.add("", [&] { button.setDotVisible(true); });
    r.add("", [&] { EXPECT_TRUE(button.dot()->isVisibleTo(&button)); });
    r.add("", [&] { button.setBtnDisabled(true); });
    r.add("", [&] { EXPECT_TRUE(button.isBtnDisabled() && !button.isEnabled()); });
    r.add("", [&] { button.setLabelState("1"); });
    r.add("", [&] { EXPECT_EQ(button.textLabel()->property("state").toString(), "1"); });
    r.run();
}

TEST_F(StubLines, TeacherTools) {
    Rows r;
    // The random selection manager is the real one: its picker, no line.
    CRandomSelectionManager* s = CRandomSelectionManager::instance();
    r.add("", [&] {
        RandomSelectionInfo info;
        info.selectorUserAllNames = QStringList{QStringLiteral("a")};
        s->showRandomSelection(2, info, kRect, &m_parent);
    });
    r.add("", [&] {
        EXPECT_TRUE(s->isRandomSelectionShown());
        ASSERT_TRUE(s->window());
        EXPECT_EQ(s->window()->parentWidget(), &m_parent);
        EXPECT_EQ(s->window()->selectionState(), 2);
    });
    r.add("", [&] { s->lowerRandomSelection(); });
    r.add("", [&] { s->closeRandomSelection(); });
    r.add("", [&] { EXPECT_FALSE(s->isRandomSelectionShown()); });
    // The red packets dialog and the one-student popup are the real ones:
    // they write no line.
    r.add("", [&] {
        CSpecificRedPackets* popup =
            CSpecificRedPackets::showPopup(&m_parent, "u1", "Title", QPoint(5, 6), kRect);
        EXPECT_EQ(popup->userId(), QStringLiteral("u1"));
        popup->close();
    });
    r.add("", [&] { (new CRedPacketsDialog(&m_parent))->closeWindow(); });
    r.add("", [&] { CCameraHoverPraiseArrowWidget praise(&m_parent); });
    // The student's tool strip is the real one: its calls write no line and
    // show on the strip.
    CStudentToolsWidget tools(&m_parent);
    r.add("", [&] {
        tools.startTimer(60);
        EXPECT_FALSE(tools.timerBox()->isHidden());
        EXPECT_TRUE(tools.countdown().isActive());
    });
    r.add("", [&] {
        tools.pauseTimer(42);
        EXPECT_EQ(tools.timerText()->text(), QStringLiteral("00:42 暂停中"));
        EXPECT_FALSE(tools.countdown().isActive());
    });
    r.add("", [&] {
        tools.updateLessonState();
        tools.updateTheme();
    });
    r.add("", [&] {
        tools.showHandsUp();
        tools.showHandsDown();
        EXPECT_TRUE(tools.handsDownButton()->isHidden());
    });
    r.add("", [&] {
        tools.closeTimer();
        EXPECT_TRUE(tools.timerBox()->isHidden());
    });
    r.add("", [&] {
        tools.startTimer(3);
        tools.playTimerSound();
        EXPECT_TRUE(tools.timerBox()->isHidden());
        EXPECT_NE(tools.endPlayer(), nullptr);
    });
    r.run();
}


// The goods manager is the real one: no call writes a line. Its windows
// show (its pages load into the page recorder), so it is checked apart.
TEST_F(StubLines, TheGoodsManagerWritesNoLine) {
    KtVoTest::LogCapture log;
    WebPanelsTest::PageSinkRecorder::install();
    CSpuManager* spu = CSpuManager::instance();
    spu->setSpuList({3, 4});
    EXPECT_EQ(spu->spuListJson(), QStringLiteral("[3,4]"));
    EXPECT_FALSE(spu->isSpuListEmpty());
    spu->switchSpuTool(true, kRect);
    EXPECT_TRUE(spu->isSpuWindowOpen());
    ASSERT_TRUE(spu->spuTool() && spu->goodsBox());
    spu->showSpuSetting(kRect);
    EXPECT_TRUE(spu->spuSetting() && spu->spuSetting()->isVisible());
    spu->setSpuWindowOpen(false);
    EXPECT_FALSE(spu->isSpuWindowOpen());
    EXPECT_EQ(spu->goodsBox(), nullptr);
    spu->closeSpuSetting();
    EXPECT_EQ(spu->spuSetting(), nullptr);
    spu->showGoodsBox();
    EXPECT_TRUE(spu->isGoodsBoxVisible());
    spu->closeGoodsBox();
    EXPECT_EQ(spu->goodsBox(), nullptr);
    spu->showShopWindow();
    EXPECT_TRUE(spu->shopWindow() && spu->shopWindow()->isVisible());
    spu->closeShopWindow();
    EXPECT_EQ(spu->shopWindow(), nullptr);
    delete spu->spuTool();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WebPanelsTest::PageSinkRecorder::uninstall();
    EXPECT_TRUE(log.lines().filter(QStringLiteral("CSpuManager::")).isEmpty());
    EXPECT_TRUE(log.lines().filter(QStringLiteral("stub CSpu")).isEmpty());
}
TEST_F(StubLines, BoardAndScreenshot) {
    CPaletteWidget palette(true, &m_parent);
    CCoursewareBtn courseware(&m_parent);
    AnswerFormBtn answer(&m_parent);
    CScreenShotManager* shots = CScreenShotManager::instance();
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QSignalSpy paletteMessages(&palette, &CPaletteWidget::sendPaletteMessage);
    QSignalSpy courseMessages(&palette, &CPaletteWidget::sendOrxMessage);
    CToolPanel* tools = palette.toolPanel();
    // The board tool bar is no stand-in any more: the state it shows (its
    // popup's buttons still write their lines). A key that turns no page
    // starts no throttle.
    palette.handlePageKey(&pageDown);
    EXPECT_FALSE(palette.keyTimer()->isActive());

    // Neither a study room nor a PK makes the Tool Bar button busy here.
    palette.setSelfStudying(true);
    EXPECT_EQ(palette.toolBarButton()->maximumWidth(), 54);

    palette.setResourceLibraryEnabled(false);
    EXPECT_FALSE(palette.resourceButton()->isEnabled());  // nothing to list

    palette.setVideoPKRunning(true);
    EXPECT_EQ(palette.toolBarButton()->maximumWidth(), 54);

    palette.setGroupRoomConnecting(true);
    EXPECT_EQ(tools->button(CToolPanel::GroupRoom)->textLabel()->text(),
              QStringLiteral("Connecting"));

    palette.updateCurrentCourseware(1, "c7");
    EXPECT_EQ(palette.orxCourseType(), CPaletteWidget::DocumentCourse);
    EXPECT_EQ(courseMessages.size(), 0);  // nothing was open

    // No question yet: the answer mode opens the setting; then it follows
    // the answer state.
    EXPECT_EQ(palette.answerMode(), 1);
    palette.setFormAnswerStatus(static_cast<AnswerState>(4));
    EXPECT_EQ(palette.answerMode(), 4);
    palette.onFormAnswerStatusChanged(AnswerState::ANSWERING);
    EXPECT_EQ(palette.answerMode(), 2);
    // A learning-platform page total is not the document's; no page 3 of 1.
    palette.onOrxPageNumUpdate(12);
    EXPECT_EQ(palette.orxPageTotal(), 1);

    palette.onCoursePageChanged(3);
    EXPECT_EQ(courseMessages.size(), 0);

    // Without a classroom window there is no guide to show.
    palette.showToolBarGuide();
    EXPECT_EQ(palette.guidePage(), nullptr);

    palette.closeToolBarGuide();
    palette.closeRedPacketsDialog();
    EXPECT_EQ(tools->redPacketsDialog(), nullptr);

    palette.clearAnswerToolTip();
    EXPECT_TRUE(tools->button(CToolPanel::AnswerTool)->toolTip().isEmpty());

    palette.updateRandomSelectionTip();
    palette.updateAnswerToolState(false);
    palette.onUpdateAnswerBtnStatus();
    EXPECT_TRUE(tools->button(CToolPanel::AnswerTool)->isEnabled());

    palette.onGetCurrentPaletteMsg();
    ASSERT_EQ(paletteMessages.size(), 1);
    EXPECT_EQ(paletteMessages.first().first().toString(), QStringLiteral("PALETTE_EVENT"));

    Rows r;
    // The courseware tab and the answer button are no stand-ins any more:
    // no line, and the state they show.
    r.add("", [&] {
        courseware.setActiveFlag(true);
        EXPECT_TRUE(courseware.activeFlag());
        EXPECT_EQ(courseware.styleSheet(), CCoursewareBtn::activeSheet());
    });
    r.add("", [&] {
        answer.setActive(true);
        EXPECT_TRUE(answer.isActive());
        EXPECT_FALSE(answer.dot()->isHidden());
    });
    // The screenshot manager and the support chat's upload are no stand-ins
    // any more: their state, and no line.
    r.add("", [&] {
        shots->onwindowMinToImageToolHide();
        shots->onImageToolHide();
        EXPECT_EQ(shots->imageTool(), nullptr);
    });
    r.add("", [&] {
        shots->setScreenshotParams("TEACHER", true);
        EXPECT_EQ(shots->target(), "TEACHER");
        EXPECT_TRUE(shots->showAulin());
        shots->setScreenshotParams("ALL", true);
    });
    r.add("", [&] {
        shots->startScreenShot(3);
        EXPECT_EQ(shots->overlay(), nullptr);
    });
    r.add("", [&] {
        QSignalSpy sent(shots, &CScreenShotManager::sigScreenshotFinished);
        shots->resendImage("s-1", "http://h/p.png");
        EXPECT_EQ(sent.count(), 0);
    });
    r.add("", [&] {
        shots->recordPicChatSwitch(R"([{"stuPicChatSwitchOn":true}])", "m-1");
        EXPECT_EQ(shots->pendingSwitchCount(), 1);
        shots->onPicChatSwitchAck(R"({"success":true})", "m-1");
        EXPECT_EQ(shots->pendingSwitchCount(), 0);
    });
    r.add("", [&] {
        QPointer<UploadPixmapTask> task = new UploadPixmapTask(QPixmap());
        task->start();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(task.isNull());
    });
    r.run();
}

TEST_F(StubLines, WebPanels) {
    // The chat and courseware pages are no stand-ins any more: their calls
    // write no line (but the blackboard hand-over's) and reach their pages
    // (recorders here).
    struct Recording {
        Recording() { WebPanelsTest::PageSinkRecorder::install(); }
        ~Recording() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } recording;
    CKtVoCore::instance()->m_courseInfo = CourseInfo();
    CKtVoCore::instance()->m_appConfig.appTheme.themeColor = 0;
    CCoursewareWidget courseware(640, 360, 0, &m_parent);
    CChatWidget chat(300, 500, 0, &m_parent);
    WebPanelsTest::PageSinkRecorder* page = WebPanelsTest::PageSinkRecorder::of(&chat);
    WebPanelsTest::PageSinkRecorder* coursewarePage =
        WebPanelsTest::PageSinkRecorder::of(&courseware);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(coursewarePage, nullptr);
    const auto sentTo = [](WebPanelsTest::PageSinkRecorder* to, const QString& text) {
        const QStringList all = to->texts();
        EXPECT_EQ(all.isEmpty() ? QString() : all.last(), text);
    };
    const auto sent = [&](const QString& text) { sentTo(page, text); };
    const auto shown = [&](const QString& text) { sentTo(coursewarePage, text); };
    CBlackBoardManager* board = CBlackBoardManager::instance();
    CChatEmotionPanel emotions(&m_parent);
    Rows r;
    r.add("", [&] {
        courseware.loadUrl("http://h/orx");
        shown("loadUrl|http://h/orx");
    });
    r.add("", [&] {
        courseware.releaseWebView();
        shown("releaseWebView");
    });
    r.add("", [&] {
        courseware.setWebViewVisible(false);
        EXPECT_TRUE(coursewarePage->view()->parentWidget()->isHidden());
        courseware.setWebViewVisible(true);
        EXPECT_FALSE(coursewarePage->view()->parentWidget()->isHidden());
    });
    r.add("", [&] {
        courseware.sendLessonStateToJs();
        shown(
            "sendMessageToJs|sendMessageToJs|lessonStateChange|{\n"
            "    \"lesson_progress\": \"PRE_LESSON\",\n"
            "    \"lesson_real_stage\": \"LESSON_NOT_START\"\n}\n");
    });
    // The palette message goes to the page, then to the little blackboard.
    r.add("", [&] {
        QSignalSpy tools(board, &CBlackBoardManager::sigSwitchBlackBoardTool);
        courseware.onSendPaletteMessage("draw", "{}");
        shown("sendMessageToJs|sendMessageToJs|draw|{}");
        ASSERT_EQ(tools.size(), 1);
        EXPECT_EQ(tools.first(), (QList<QVariant>{"draw", "{}"}));
    });
    r.add("", [&] {
        courseware.onSendJsMessageToWebView("media", "{\"a\":1}");
        shown("sendMessageToJs|sendMessageToJs|media|{\"a\":1}");
    });
    r.add("", [&] {
        courseware.sendIssueExamPaperToJs("e5");
        shown("sendMessageToJs|sendMessageToJs|lssueExamPaper|e5");
    });
    r.add("", [&] {
        courseware.sendCloseExamToJs();
        shown("sendMessageToJs|sendMessageToJs|closeORXExam|");
    });
    r.add("", [&] {
        courseware.sendStartSelfStudyRoomToJs(1, 2, 3);
        shown(
            "sendMessageToJs|sendMessageToJs|startSelfStudyRoom|{\n    \"data\": {\n"
            "        \"microLessonId\": 2,\n        \"studyExamId\": 3,\n"
            "        \"studyRoomId\": 1\n    }\n}\n");
    });
    r.add("", [&] {
        const int before = coursewarePage->calls().size();
        courseware.updateTheme();
        EXPECT_EQ(coursewarePage->calls().size(), before);
    });
    r.add("", [&] {
        chat.loadUrl("http://h/chat");
        sent("loadUrl|http://h/chat");
    });
    r.add("", [&] {
        const int before = page->calls().size();
        chat.setLoaded();
        EXPECT_EQ(page->calls().size(), before);
    });
    r.add("", [&] {
        chat.releaseWebView();
        sent("releaseWebView");
    });
    r.add("", [&] {
        chat.resize(280, 460);
        chat.fitWebViewToSize();
        EXPECT_EQ(page->view()->geometry(), QRect(0, 0, 280, 460));
        chat.resize(300, 500);
    });
    r.add("", [&] {
        chat.sendLessonStateToJs();
        sent(R"(sendMessageToJs|sendMessageToJs|lessonStateChange|{"lesson_progress":"PRE_LESSON","lesson_real_stage":"LESSON_NOT_START"})");
    });
    r.add("", [&] {
        chat.sendOnTableAndMicToJs(true, "u1,u2");
        sent(R"(sendMessageToJsWithCallback|aulin_socket|stuOnTableAndMic|{"onMic":[],"onTable":[]}|u1,u2)");
    });
    r.add("", [&] {
        chat.sendChatTabActiveToJs();
        sent(R"(sendMessageToJs|sendMessageToJs|chatTabActive|{"chat":"message"})");
    });
    r.add("", [&] {
        chat.updateTheme();
        sent(R"(sendMessageToJs|sendMessageToJs|theme|{"theme":"black"})");
    });
    // The little blackboard is real: no line, its window and the session's
    // board as each call leaves them.
    LittleBlackBoard& session = CKtVoCore::instance()->m_flexibleBlackboard;
    const auto boardPage = [&] {
        return WebPanelsTest::PageSinkRecorder::of(board->blackBoard());
    };
    r.add("", [&] {
        board->deleteBlackBoard();
        board->showBlackBoard(2, 1, &m_parent);
        ASSERT_NE(board->blackBoard(), nullptr);
        EXPECT_EQ(board->blackBoard()->parentWidget(), &m_parent);
        EXPECT_EQ(board->blackBoard()->seq(), 2);
        EXPECT_EQ(board->blackBoard()->page(), 1);
        EXPECT_TRUE(board->isOpened());
    });
    r.add("", [&] {
        board->switchBlackBoard(3, 0);
        EXPECT_EQ(boardPage()->texts().last(),
                  R"(sendMessageToJs|sendMessageToJs|smallBlackboardPage|{"pageNum":0,"seq":3})");
    });
    // No board in the session, and shown here: nothing changes locally.
    r.add("", [&] {
        board->openBlackBoard(true);
        EXPECT_EQ(board->blackBoard()->seq(), 2);
        EXPECT_TRUE(board->isOpened());
    });
    // The local board starts at 0, 0 in the session; the window keeps its seq.
    r.add("", [&] {
        board->openLocalBlackBoard();
        EXPECT_EQ(session.seq, 0);
        EXPECT_EQ(session.pageNum, 0);
        EXPECT_TRUE(session.opened);
        EXPECT_EQ(board->blackBoard()->seq(), 2);
        EXPECT_EQ(board->blackBoard()->page(), 0);
    });
    r.add("", [&] {
        board->raiseBlackBoard();
        EXPECT_EQ(m_parent.children().last(), board->blackBoard());
    });
    // No exam: the board stays.
    r.add("", [&] {
        board->closeBlackBoardForExam();
        EXPECT_NE(board->blackBoard(), nullptr);
    });
    r.add("", [&] {
        board->closeBlackBoard();
        EXPECT_EQ(board->blackBoard(), nullptr);
        EXPECT_FALSE(board->isOpened());
        EXPECT_TRUE(session.opened);
    });
    r.add("", [&] {
        board->deleteBlackBoard();
        EXPECT_EQ(session.seq, -1);
        EXPECT_EQ(session.pageNum, -1);
        EXPECT_FALSE(session.opened);
    });
    // The emotion panel is real too: it builds its Default grid from the session.
    r.add("", [&] {
        ChatEmotion smile;
        smile.id = 1;
        smile.seriesId = 1;
        smile.content = QStringLiteral("http://127.0.0.1:9/smile.png");
        CKtVoCore::instance()->m_chatEmotionSeries = {smile};
        emotions.requestMineEmotion();
        EXPECT_EQ(emotions.defaultItems().size(), 1);
        EXPECT_EQ(emotions.currentPage(), int(CChatEmotionPanel::ContentPage));
        CKtVoCore::instance()->m_chatEmotionSeries.clear();
    });
    r.run();
    EXPECT_EQ(courseware.size(), QSize(640, 360));
    EXPECT_EQ(chat.size(), QSize(300, 500));
    EXPECT_EQ(coursewarePage->loadedUrls(), QStringList{"http://h/orx"});
}

TEST_F(StubLines, StudyRoomAndUploads) {
    CStudyRoomManager* room = CStudyRoomManager::instance();
    CUploaderManager* uploads = CUploaderManager::instance();
    ProgressBoard progress;
    Rows r;
    // The manager and its task-mode windows are real: no stub line, real windows.
    StudyTaskWindows::install();
    r.add("", [&] {
        room->showStudySettingMenu(kRect);
        EXPECT_TRUE(room->isStudySettingMenuOpen());
        room->closeStudySettingMenu();
        EXPECT_FALSE(room->isStudySettingMenuOpen());
        EXPECT_FALSE(room->isCursorInStudySettingMenu());
        room->showStudyTaskSetting(kRect, &m_parent);
        ASSERT_TRUE(room->studyTaskSetting());
        EXPECT_EQ(room->studyTaskSetting()->parentWidget(), &m_parent);
        room->closeStudyTaskSetting();
        EXPECT_FALSE(room->studyTaskSetting());
        room->showMicroLectureSetting(kRect, &m_parent);
        ASSERT_TRUE(room->microLectureSetting());
        room->closeMicroLectureSetting();
        EXPECT_FALSE(room->microLectureSetting());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });

    // The upload manager is real: it logs no stub line and reads real state.
    r.add("", [&] {
        QSignalSpy board(uploads, &CUploaderManager::sigShowUploadBoard);
        QSignalSpy paused(uploads, &CUploaderManager::sigResumeUpload);
        QTemporaryDir empty;
        uploads->loadLessonFiles(empty.path());
        EXPECT_FALSE(uploads->hasUploadItem("7", "replay"));
        EXPECT_FALSE(uploads->hasUploadItem("7", "rec"));
        uploads->onUploadBoardContinueUpload();
        uploads->onUploadBoardResumeUpload();
        EXPECT_EQ(board.size(), 1);
        EXPECT_EQ(paused.size(), 1);
    });
    // So is the upload board: a row of its own, and its real answer.
    r.add("", [&] {
        QSignalSpy answer(&progress, &ProgressBoard::sigReportIsUploading);
        progress.reportIsUploading("id1");
        progress.addUploadItem("7", "rec", "Lesson");
        progress.reportIsUploading("id2");
        EXPECT_EQ(progress.itemCount(), 1);
        ASSERT_EQ(answer.size(), 2);
        EXPECT_EQ(answer[0], (QVariantList{QString(), false, "id1"}));
        EXPECT_EQ(answer[1], (QVariantList{R"([{"id":"7","type":"rec"}])", true, "id2"}));
        progress.hide();  // a real window now, shown with its first row
    });
    r.run();
}

// The ticket dialog and the feedback, real now, show when shown and log no
// stub line; closing them deletes them.
TEST_F(StubLines, WindowsAPersonCanOpenShowAndLogNothing) {
    struct Row {
        const char* cls;
        std::function<QWidget*()> make;
    } rows[] = {
        {"FormFeedbackResult", [this] { return new FormFeedbackResult(3, &m_parent); }},
        {"CFeedbackWidget", [this] { return new CFeedbackWidget(&m_parent); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cls);
        QPointer<QWidget> window(row.make());
        StandinCalls::clear();
        window->show();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(StandinCalls::all().isEmpty()) << StandinCalls::all().join(' ').toStdString();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(StubLines, DeviceCheckHelpAndFeedback) {
    // The work-order frame holds the real chat page, over a recorder here.
    struct Recording {
        Recording() { WebPanelsTest::PageSinkRecorder::install(); }
        ~Recording() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } recording;
    WorkOrderChatInfo ticket;
    ticket.ticketId = 5;
    ticket.groupId = "g1";
    ticket.state = 1;
    std::unique_ptr<QWidget> keep;
    Rows r;
    // The ticket dialog, the chat frame and the feedback are real: no lines.
    r.add("", [&] {
        QPointer<FormFeedbackResult> dialog = new FormFeedbackResult(7, &m_parent);
        EXPECT_EQ(dialog->ticketId(), 7);
        EXPECT_EQ(dialog->size(), QSize(540, 486));
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "deleted on close";
    });
    // The tablet manager is real: with no tablet here it finds none and opens nothing.
    r.add("", [&] {
        RobotPenTest::reset();
        CTabletManager::instance()->connectTablets();
        EXPECT_EQ(RobotPenTest::journal(),
                  (std::vector<std::string>{"GetDeviceCount()", "setEventCallback(37)"}));
    });
    r.add("", [&] {
        RobotPenTest::reset();
        EXPECT_EQ(CTabletManager::instance()->closeTablets(), -10);
        EXPECT_EQ(RobotPenTest::journal(),
                  (std::vector<std::string>{"setActive(0)", "closeConnection()"}));
    });
    r.add("", [&] {
        RobotPenTest::reset();
        CTabletManager::instance()->updateSettings();
        EXPECT_EQ(RobotPenTest::journal(), std::vector<std::string>{"setHandWriteOptimize(0)"});
    });
    r.add("",
          [&] { keep = std::make_unique<FormWorkOrderChat>(ticket, QSize(300, 200), &m_parent); });
    r.add("", [&] {
        auto* frame = static_cast<FormWorkOrderChat*>(keep.get());
        ASSERT_NE(frame->chatWidget(), nullptr);
        EXPECT_EQ(frame->chatWidget()->size(), QSize(300, 170));
        EXPECT_EQ(frame->chatWidget()->ticketId(), 5);
        EXPECT_EQ(frame->info().groupId, QStringLiteral("g1"));
        EXPECT_EQ(frame->width(), 300);
        EXPECT_FALSE(frame->chatWidget()->isVisibleTo(frame)) << "folded at first";
    });
    r.add("", [&] {
        QPointer<CFeedbackWidget> feedback = new CFeedbackWidget(&m_parent);
        EXPECT_EQ(feedback->size(), QSize(800, 465));
        EXPECT_EQ(feedback->findChildren<CStarScoreWidget*>().size(), 5);
        feedback->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(feedback.isNull()) << "deleted on close";
    });
    r.run();

    // The about dialog and the first-use guide are real: they log no stub
    // line, the dialog shows its update state and the guide, started, marks
    // itself as seen.
    StandinCalls::clear();
    {
        FormAbout about(&m_parent);
        about.setUpdateState(true);
        EXPECT_EQ(about.updateLabel()->text(), QStringLiteral("检测到有新的版本需要更新"));
        EXPECT_FALSE(about.updateButton()->isHidden());
    }
    QPointer<CGuidePageWidget> guide =
        new CGuidePageWidget(QVector<QPoint>{{10, 20}, {5, 20}}, &m_parent);
    EXPECT_EQ(guide->points(), (QVector<QPoint>{{10, 20}, {5, 20}}));
    CKtVoCore::instance()->m_appConfig.showGuidePage = true;
    guide->startGuide();
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.showGuidePage);
    EXPECT_EQ(guide->currentStep(), 1);
    guide->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guide.isNull());
    EXPECT_TRUE(StandinCalls::all().isEmpty());
}

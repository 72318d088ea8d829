// The self-study room manager: the room's status tests and operations, the
// appliers of the server's answers and their bad input, the chosen paper, and
// the preparation walked in order before "studyroom_start" reaches the npm
// Socket.IO server.
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "sessionserver.h"
#include "sio_harness.h"
#include "studyroomtest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <functional>

using StudyRoomTest::choose;

namespace {

// The core is one shared instance, so flags and lecture lists that a test writes through it
// outlive that test unless something resets them.
CKtVoCore* core() {
    return CKtVoCore::instance();
}

// The ids of a start acknowledgement, where -1 stands for a part that is absent: startOf(8, -1,
// -1) is room 8 with neither a micro lesson nor a paper.
StartStudyRoomAck startOf(int room, int micro, int exam) {
    StartStudyRoomAck ack;
    ack.studyRoomId = room;
    ack.microLessonId = micro;
    ack.studyExamId = exam;
    return ack;
}

// A lecture whose name and address both carry its id, so lecture(1) and lecture(2) stay distinct
// entries in the core's list.
MicroLecture lecture(int id) {
    MicroLecture l;
    l.videoId = id;
    l.videoName = QStringLiteral("Lecture %1").arg(id);
    l.videoUrl = QStringLiteral("http://127.0.0.1/v%1.mp4").arg(id);
    l.videoDuration = 60;
    return l;
}

// The manager is a shared instance, so fresh() runs on both sides of a test: before it, because
// other code may have left a room behind, and after it, so that nothing written here reaches the
// next test.
class StudyRoomManagerStates : public ::testing::Test {
protected:
    void SetUp() override { CStudyRoomManagerTestAccess::fresh(); }
    void TearDown() override { CStudyRoomManagerTestAccess::fresh(); }

    CStudyRoomManager* manager = CStudyRoomManager::instance();
};

}  // namespace

// Having a room and being in a started one use different bounds. With id 0 and "START" the room
// counts as started but hasCurrentStudyRoom() is false, while -1 fails each test whatever the
// texts say. The texts must match as a whole apart from case: "start" passes, "STARTED" does not.
TEST_F(StudyRoomManagerStates, StatusTestsNeedAnIdAndIgnoreCase) {
    struct Row {
        int id;
        const char* status;
        const char* ui;
        bool has, started, closed, uiOpen, uiEnded;
    } rows[] = {
        {-1, "", "", false, false, false, false, false},
        {-1, "START", "UI_OPEN", false, false, false, false, false},
        {0, "START", "UI_OPEN", false, true, false, true, false},
        {8, "START", "UI_OPEN", true, true, false, true, false},
        {8, "start", "Ui_End", true, true, false, false, true},
        {8, "Close", "ui_end", true, false, true, false, true},
        {8, "CLOSE", "UI_OPEN", true, false, true, true, false},
        {8, "STARTED", "UI_OPENED", true, false, false, false, false},
        {3, "", "", true, false, false, false, false},
    };
    for (const Row& r : rows) {
        // An EXPECT failure does not end the loop, so the trace is what tells which row a message
        // belongs to.
        SCOPED_TRACE(testing::Message() << r.id << " " << r.status << " " << r.ui);
        // The fields are written directly, past the appliers, so that a row can pair id -1 with
        // "START".
        manager->m_currentRoom.studyRoomId = r.id;
        manager->m_currentRoom.status = QString::fromLatin1(r.status);
        manager->m_currentRoom.uiStatus = QString::fromLatin1(r.ui);
        EXPECT_EQ(manager->currentStudyRoomId(), r.id);
        EXPECT_EQ(manager->hasCurrentStudyRoom(), r.has);
        EXPECT_EQ(manager->isStudyRoomStarted(), r.started);
        EXPECT_EQ(manager->isStudyRoomClosed(), r.closed);
        EXPECT_EQ(manager->isStudyRoomUIOpen(), r.uiOpen);
        EXPECT_EQ(manager->isStudyRoomUIEnded(), r.uiEnded);
        // Kept as written.
        EXPECT_EQ(manager->currentStudyRoomInfo().status, QString::fromLatin1(r.status));
    }
}

// Room status and screen status move separately. Closing room 8 gives "CLOSE" and clears the
// in-room flag but leaves the screen open; ending the screen gives "UI_END" and leaves the room at
// "START". Calls with id 7 must change nothing while room 8 is current.
TEST_F(StudyRoomManagerStates, RoomOperationsNeedTheCurrentId) {
    using Op = void (CStudyRoomManager::*)(int);
    struct Row {
        const char* name;
        Op op;
        int id;
        const char* status;  // afterwards
        const char* ui;
        bool inRoom, uiOpen;  // the core's flags afterwards
    } rows[] = {
        {"close another", &CStudyRoomManager::closeStudyRoom, 7, "START", "UI_OPEN", true, true},
        {"close", &CStudyRoomManager::closeStudyRoom, 8, "CLOSE", "UI_OPEN", false, true},
        {"end another", &CStudyRoomManager::endStudyRoomUI, 7, "START", "UI_OPEN", true, true},
        {"end", &CStudyRoomManager::endStudyRoomUI, 8, "START", "UI_END", true, false},
        {"reopen another", &CStudyRoomManager::reopenStudyRoomUI, 7, "START", "UI_END", true,
         false},
        {"reopen", &CStudyRoomManager::reopenStudyRoomUI, 8, "START", "UI_OPEN", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const StartStudyRoomAck start = startOf(8, -1, -1);
        // There is no reset between rows, so this start must itself bring the room back to "START"
        // and "UI_OPEN" after the row before closed it or ended its screen.
        manager->applyStudyRoomStart(&start);
        // Reopening shows only on an ended screen. Both reopen rows therefore end it first, and
        // the one with id 7 must still find "UI_END" afterwards.
        if (r.op == &CStudyRoomManager::reopenStudyRoomUI) manager->endStudyRoomUI(8);
        (manager->*r.op)(r.id);
        EXPECT_EQ(manager->currentStudyRoomInfo().status, QString::fromLatin1(r.status));
        EXPECT_EQ(manager->currentStudyRoomInfo().uiStatus, QString::fromLatin1(r.ui));
        EXPECT_EQ(core()->isInSelfStudyRoom(), r.inRoom);
        EXPECT_EQ(core()->isSelfStudyRoomUIOpen(), r.uiOpen);
    }
    // Without a room nothing is closed or opened, not even as id -1.
    manager->reset();
    // After the reset the current id is -1 too, so comparing ids alone would let these calls
    // through. The operations also have to refuse when there is no room.
    for (Op op : {&CStudyRoomManager::closeStudyRoom, &CStudyRoomManager::reopenStudyRoomUI,
                  &CStudyRoomManager::endStudyRoomUI})
        (manager->*op)(-1);
    EXPECT_TRUE(manager->currentStudyRoomInfo().status.isEmpty());
    EXPECT_TRUE(manager->currentStudyRoomInfo().uiStatus.isEmpty());
    EXPECT_FALSE(core()->isSelfStudyRoomUIOpen());
}

// Every row starts from chosen micro lectures and a paper, one chosen lecture,
// and either no room (after a reset) or room 5 already started.
TEST_F(StudyRoomManagerStates, ApplyingTheStart) {
    // Ids below -1 count as -1, one by one: -7, 12, -3 still applies lesson 12. When no id is
    // left, as with -2, -5, -9, the acknowledgement is refused and room 5 stays as it was. A start
    // with only a lesson id is applied without a room: the id stays -1, yet the core's flags turn
    // on.
    struct Row {
        const char* name;
        bool earlierRoom;
        bool payload;
        int room, micro, exam;  // sent
        int id;                 // the room afterwards
        // A part exists only for an id above 0. Id 0 is stored as 0 with its exist flag false.
        bool selfStudy, microExists;
        int microId;
        bool examExists;
        int examId;
        bool flags;    // the core's in-room and UI-open flags
        bool applied;  // chosen tasks cleared, the lectures kept either way
        const char* logged;
    } rows[] = {
        {"no payload", false, false, 0, 0, 0, -1, false, false, -1, false, -1, false, false,
         nullptr},
        {"every part", false, true, 8, 12, 34, 8, true, true, 12, true, 34, true, true, nullptr},
        {"free study only", false, true, 8, -1, -1, 8, true, false, -1, false, -1, true, true,
         nullptr},
        {"ids 0", false, true, 0, 0, 0, 0, false, false, 0, false, 0, true, true, nullptr},
        {"no room id", false, true, -1, 5, -1, -1, false, true, 5, false, -1, true, true, nullptr},
        {"ids all -1", true, true, -1, -1, -1, 5, true, false, -1, false, -1, true, false,
         "no id in the start"},
        {"ids below -1", false, true, -7, 12, -3, -1, false, true, 12, false, -1, true, true,
         "bad room id -7"},
        {"every id below -1", true, true, -2, -5, -9, 5, true, false, -1, false, -1, true, false,
         "no id in the start"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        manager->reset();
        // Room 5 gives the refused rows something to preserve; without it a refusal would look the
        // same as a start that cleared the room.
        if (r.earlierRoom) {
            const StartStudyRoomAck earlier = startOf(5, -1, -1);
            manager->applyStudyRoomStart(&earlier);
        }
        // This has to follow the earlier start, because an applied start clears the chosen tasks
        // and the refused rows must still find theirs.
        choose(true, true);
        core()->m_studyRoomData = {lecture(1)};
        const StartStudyRoomAck ack = startOf(r.room, r.micro, r.exam);
        // Opened after the earlier start, so the text looked for below comes from the
        // acknowledgement under test.
        KtVoTest::LogCapture log;
        manager->applyStudyRoomStart(r.payload ? &ack : nullptr);
        const CurrentStudyRoomInfo room = manager->currentStudyRoomInfo();
        EXPECT_EQ(room.studyRoomId, r.id);
        // The limit is -1, not 0: the row with room id 0 counts as started with its screen open.
        EXPECT_EQ(manager->isStudyRoomStarted(), r.id != -1);
        EXPECT_EQ(manager->isStudyRoomUIOpen(), r.id != -1);
        EXPECT_EQ(room.selfStudy.exist, r.selfStudy);
        EXPECT_EQ(room.microLesson.exist, r.microExists);
        EXPECT_EQ(manager->currentMicroLessonId(), r.microId);
        EXPECT_EQ(room.studyRoomExam.exist, r.examExists);
        EXPECT_EQ(room.studyRoomExam.id, r.examId);
        // The flags are not derived from the room id. In the row "no room id" both are true while
        // isStudyRoomStarted() is false.
        EXPECT_EQ(core()->isInSelfStudyRoom(), r.flags);
        EXPECT_EQ(core()->isSelfStudyRoomUIOpen(), r.flags);
        const CheckStudyRoomInfo& check = manager->m_checkInfo;
        EXPECT_TRUE(check.useFreeStudy);
        // An applied start uses up both choices, and a refused or null one leaves both for another
        // try. Free study stays on in either case.
        EXPECT_EQ(check.needMicroLesson, !r.applied);
        EXPECT_EQ(check.needExam, !r.applied);
        EXPECT_EQ(core()->m_studyRoomData.size(), 1);
        if (r.logged) EXPECT_TRUE(log.contains(QString::fromLatin1(r.logged)));
    }
}

// A report is taken or ignored by its room id: -4 or a null payload leaves the state of the reset,
// while 0 is accepted. Within an accepted report a bad part id only becomes -1, and an unknown
// status is stored but turns no flag on.
TEST_F(StudyRoomManagerStates, ApplyingTheRoomReport) {
    struct Row {
        const char* name;
        bool payload;
        int id, micro, exam;
        const char* status;
        const char* ui;
        // Here -1 marks a row whose report is ignored, and the checks at the end of the loop
        // branch on it.
        int roomId;
        bool inRoom, uiOpen;
        int microId, examId;
        const char* logged;
    } rows[] = {
        {"no payload", false, 12, 31, 40, "START", "UI_OPEN", -1, false, false, -1, -1, nullptr},
        {"running", true, 12, 31, 40, "START", "UI_OPEN", 12, true, true, 31, 40, nullptr},
        {"lower case", true, 12, 31, 40, "start", "ui_open", 12, true, true, 31, 40, nullptr},
        {"closed, screen ended", true, 12, -1, -1, "close", "UI_END", 12, false, false, -1, -1,
         nullptr},
        {"id 0", true, 0, -1, -1, "START", "UI_OPEN", 0, true, true, -1, -1, nullptr},
        {"unknown texts", true, 12, 31, 40, "PAUSED", "UI_HIDDEN", 12, false, false, 31, 40,
         "unknown status \"PAUSED\""},
        {"part ids below -1", true, 12, -6, -8, "START", "UI_END", 12, true, false, -1, -1,
         "bad micro lesson id -6"},
        {"room id below -1", true, -4, 31, 40, "START", "UI_OPEN", -1, false, false, -1, -1,
         "bad room id -4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // What the handler does first.
        manager->reset();
        CurrentStudyRoomInfo info = StudyRoomTest::reportedRoom(r.id, r.status, r.ui);
        // A bad id such as -6 is put in before the log capture opens, so the message expected for
        // it has to come from applying the report.
        info.microLesson.update(r.micro);
        StudyRoomExamInfo& exam = info.studyRoomExam;
        // Set from the raw id: true for 40, false for -1 and -8, in line with what is expected
        // after applying.
        exam.exist = r.exam > 0;
        exam.id = r.exam;
        exam.examStatus = QStringLiteral("EXAMING");
        exam.examUIStatus = QStringLiteral("UI_OPEN");
        exam.studentStatus = QStringLiteral("DOING");
        // The client's own paper fields never come from a report.
        exam.paperId = 9;
        exam.paperName = QStringLiteral("ZI_XI_CE");
        exam.paperType = QStringLiteral("自习测试");
        exam.paperValue = 600;
        KtVoTest::LogCapture log;
        manager->applyStudyRoomInfo(r.payload ? &info : nullptr);
        const CurrentStudyRoomInfo room = manager->currentStudyRoomInfo();
        EXPECT_EQ(room.studyRoomId, r.roomId);
        EXPECT_EQ(core()->isInSelfStudyRoom(), r.inRoom);
        EXPECT_EQ(core()->isSelfStudyRoomUIOpen(), r.uiOpen);
        EXPECT_EQ(manager->currentMicroLessonId(), r.microId);
        const StudyRoomExamInfo kept = manager->studyExamInfo();
        EXPECT_EQ(kept.id, r.examId);
        EXPECT_EQ(kept.paperId, -1);
        EXPECT_TRUE(kept.paperName.isEmpty());
        EXPECT_TRUE(kept.paperType.isEmpty());
        // An ignored report leaves empty texts and a zero duration. An accepted one keeps its
        // texts as sent, so "start" stays in lower case and "PAUSED" is stored although it is
        // unknown.
        if (r.roomId == -1) {
            EXPECT_TRUE(room.status.isEmpty());
            EXPECT_EQ(kept.paperValue, 0);
        } else {
            EXPECT_EQ(room.status, QString::fromLatin1(r.status));
            EXPECT_EQ(room.uiStatus, QString::fromLatin1(r.ui));
            EXPECT_EQ(kept.exist, r.examId > 0);
            EXPECT_EQ(kept.examStatus, QStringLiteral("EXAMING"));
            EXPECT_EQ(kept.studentStatus, QStringLiteral("DOING"));
            // The duration is the server's.
            EXPECT_EQ(kept.paperValue, 600);
            // This holds for room id 0 too, whereas a start acknowledgement with room id 0 leaves
            // self-study off.
            EXPECT_TRUE(room.selfStudy.exist);
        }
        if (r.logged) EXPECT_TRUE(log.contains(QString::fromLatin1(r.logged))) << r.logged;
    }
}

TEST_F(StudyRoomManagerStates, ThePaperTheStudentFlagsAndWhatAResetKeeps) {
    // The type comes before the name, then the duration and the paper id. Both texts are QStrings,
    // so swapping them would compile; the checks below tell them apart.
    manager->setStudyExamPaper(QStringLiteral("自习测试"), QStringLiteral("ZI_XI_CE"), 1800, 9);
    StudyRoomExamInfo exam = manager->studyExamInfo();
    EXPECT_EQ(exam.paperName, QStringLiteral("ZI_XI_CE"));
    EXPECT_EQ(exam.paperType, QStringLiteral("自习测试"));
    EXPECT_EQ(exam.paperValue, 1800);
    EXPECT_EQ(exam.paperId, 9);
    core()->m_studyRoomData = {lecture(1), lecture(2)};
    // Drops the lectures in the core and the paper in the manager together, taking the paper id
    // back to -1 and its duration to 0.
    manager->clearStudyTasks();
    EXPECT_TRUE(core()->m_studyRoomData.isEmpty());
    exam = manager->studyExamInfo();
    EXPECT_EQ(exam.paperId, -1);
    EXPECT_TRUE(exam.paperName.isEmpty());
    EXPECT_EQ(exam.paperValue, 0);

    // A reset clears the room and the students' modes, not the chosen tasks
    // nor the basic-info text.
    const StartStudyRoomAck start = startOf(8, 12, 34);
    manager->applyStudyRoomStart(&start);
    manager->setStudyExamId(34);
    manager->setStudentInExam(true);
    manager->setStudentInMicroLesson(true);
    EXPECT_TRUE(manager->isStudentInExam());
    EXPECT_TRUE(manager->isStudentInMicroLesson());
    // The setter writes the core's flag, and the manager's getter must agree with it.
    manager->setInSelfStudyRoomExam(true);
    EXPECT_TRUE(core()->isInSelfStudyRoomExam());
    EXPECT_TRUE(manager->isInSelfStudyRoomExam());
    manager->setStudyRoomBasicInfo(QStringLiteral("Unit 3"));
    // Chosen after the start, since applying a start clears the choices and the reset would then
    // have none to keep.
    choose(true, false);
    core()->m_studyRoomData = {lecture(1)};
    manager->reset();
    EXPECT_FALSE(manager->hasCurrentStudyRoom());
    EXPECT_EQ(manager->currentStudyRoomId(), -1);
    EXPECT_EQ(manager->currentMicroLessonId(), -1);
    // This id returns to 0, unlike the room and lesson ids and the id inside studyExamInfo(),
    // which are -1 without a room.
    EXPECT_EQ(manager->studyExamId(), 0);
    EXPECT_FALSE(manager->isStudentInExam());
    EXPECT_FALSE(manager->isStudentInMicroLesson());
    EXPECT_FALSE(core()->isInSelfStudyRoom());
    EXPECT_FALSE(core()->isInSelfStudyRoomExam());
    EXPECT_FALSE(core()->isSelfStudyRoomUIOpen());
    // The lecture list is emptied even though the flag saying that lectures are needed survives,
    // so after a reset the flag does not imply a filled list.
    EXPECT_TRUE(core()->m_studyRoomData.isEmpty());
    EXPECT_TRUE(manager->m_checkInfo.needMicroLesson);
    EXPECT_EQ(manager->studyRoomBasicInfo(), QStringLiteral("Unit 3"));
    // Sets the flag on its own: no room is current at this point.
    manager->setInSelfStudyRoom(true);
    EXPECT_TRUE(core()->isInSelfStudyRoom());
}

// The task windows come from the library above through its makers: without
// them a show logs one line and opens nothing; with them the manager places
// the window, sets its limit at every show and calls the micro-lecture hook.
TEST_F(StudyRoomManagerStates, TaskWindowsComeFromTheirMakers) {
    // The makers are static and shared by all users of the manager, so the test removes them first
    // to get the case without windows.
    CStudyRoomManager::setTaskWindowMakers({});
    const QRect area(100, 50, 1000, 600);
    QWidget parent;
    {
        KtVoTest::LogCapture log;
        manager->showStudyTaskSetting(area, &parent);
        manager->showMicroLectureSetting(area, &parent);
        manager->showStudySettingMenu(QRect(10, 500, 40, 40));
        EXPECT_FALSE(manager->studyTaskSetting());
        EXPECT_FALSE(manager->microLectureSetting());
        EXPECT_FALSE(manager->isStudySettingMenuOpen());
        EXPECT_EQ(log.count(QStringLiteral("not shown: no task windows are installed")), 3);
        EXPECT_EQ(log.count(QStringLiteral("shown at")), 0);
        // With no window open the three close calls must simply do nothing.
        manager->closeStudyTaskSetting();
        manager->closeMicroLectureSetting();
        manager->closeStudySettingMenu();
    }

    QList<QRect> limits;
    int shownHooks = 0;
    CStudyRoomManager::TaskWindowMakers makers;
    // The fixed size lets the expected position and drag limit be computed from QSize(588, 428).
    // The micro-lecture maker below shares it, which makes the limits of both windows comparable.
    makers.studyTaskSetting = [](QWidget* p) {
        auto* w = new QWidget(p);
        w->resize(588, 428);
        return w;
    };
    makers.microLectureSetting = makers.studyTaskSetting;
    makers.studySettingMenu = [](QWidget* p) { return new QWidget(p); };
    makers.setDragLimit = [&](QWidget*, const QRect& limit) { limits << limit; };
    makers.microLectureShown = [&](QWidget*) { ++shownHooks; };
    CStudyRoomManager::setTaskWindowMakers(makers);

    manager->showStudyTaskSetting(area, &parent);
    ASSERT_TRUE(manager->studyTaskSetting());
    EXPECT_EQ(manager->studyTaskSetting()->parentWidget(), &parent);
    EXPECT_EQ(manager->studyTaskSetting()->pos(), CStudyRoomManager::taskWindowTopLeft(area, QSize(588, 428)));
    manager->showMicroLectureSetting(area, &parent);
    // The QPointer turns null if the window is destroyed, so the comparison after the second show
    // fails if that show replaced the window.
    QPointer<QWidget> micro = manager->microLectureSetting();
    manager->showMicroLectureSetting(area.translated(20, 0), &parent);
    EXPECT_EQ(manager->microLectureSetting(), micro.data());
    EXPECT_EQ(shownHooks, 2);
    const QRect limit = CStudyRoomManager::taskWindowLimit(area, QSize(588, 428));
    // One entry per show, in order: the task window, the micro-lecture window, and that window
    // again with the area 20 pixels further right. The limit moves by the same 20.
    EXPECT_EQ(limits, (QList<QRect>{limit, limit, limit.translated(20, 0)}));
    manager->showStudySettingMenu(QRect(10, 500, 40, 40));
    EXPECT_TRUE(manager->isStudySettingMenuOpen());

    manager->closeStudyTaskSetting();
    manager->closeMicroLectureSetting();
    manager->closeStudySettingMenu();
    // The manager must forget the windows as soon as they are closed, before the posted deletions
    // are run below.
    EXPECT_FALSE(manager->studyTaskSetting());
    EXPECT_FALSE(manager->microLectureSetting());
    EXPECT_FALSE(manager->isStudySettingMenuOpen());
    // No event loop runs here, so deletions posted by the closing are carried out now, while the
    // parent widget still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The installed lambdas refer to limits and shownHooks on this stack frame, so they must be
    // gone before the test returns.
    CStudyRoomManager::setTaskWindowMakers({});
}

// A failed step clears what was prepared; the chosen tasks stay, and the next
// press prepares again from the first chosen task.
TEST_F(StudyRoomManagerStates, ClearingThePreparation) {
    // No session is open here, so the paper is never reported ready and the walk stops before a
    // request would be sent.
    QSignalSpy micro(manager, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy paper(manager, &CStudyRoomManager::sigPrepareSelfStudyExam);
    choose(true, true);
    // Reported directly, without a press, so the lecture signal has not been raised yet; the
    // manager goes on to ask for the paper.
    manager->setMicroLectureReady(true, 12);
    EXPECT_EQ(paper.count(), 1);
    EXPECT_TRUE(CStudyRoomManagerTestAccess::prepareInfo().microLessonReady);

    // With false only the ready flags are cleared and the gathered ids stay: lesson 12 is still in
    // the start data. With true, further down, the start data goes back to -1 as well. Neither
    // call touches the choices.
    manager->clearPrepareInfo(false);
    PrepareStudyRoomInfo prepared = CStudyRoomManagerTestAccess::prepareInfo();
    EXPECT_TRUE(prepared.freeStudyReady);
    EXPECT_FALSE(prepared.microLessonReady);
    EXPECT_FALSE(prepared.examReady);
    EXPECT_EQ(CStudyRoomManagerTestAccess::startInfo().microLessonId, 12);
    EXPECT_TRUE(CStudyRoomManagerTestAccess::startInfo().isMicroLessonReady);
    EXPECT_TRUE(manager->m_checkInfo.needMicroLesson);
    EXPECT_TRUE(manager->m_checkInfo.needExam);
    // The lecture flag was cleared, so the press begins at the lectures again although lesson 12
    // is still recorded. The paper count stays at 1 to the end.
    manager->tryStartStudyRoom();
    EXPECT_EQ(micro.count(), 1);

    manager->clearPrepareInfo(true);
    const StartStudyRoomInfo start = CStudyRoomManagerTestAccess::startInfo();
    EXPECT_TRUE(start.useFreeStudy);
    EXPECT_EQ(start.microLessonId, -1);
    EXPECT_FALSE(start.isMicroLessonReady);
    EXPECT_EQ(start.doorExamId, -1);
    EXPECT_FALSE(start.isDoorExamReady);
    EXPECT_TRUE(manager->m_checkInfo.needExam);
    EXPECT_EQ(paper.count(), 1);
}

namespace {

// The manager with the real signalling facade in a session on the npm server.
class StudyRoomManagerStart : public StudyRoomManagerStates {
protected:
    // The order matters: the manager is made fresh, then the receiver is connected, and only then
    // is the session opened, so payloads raised while it opens are already freed.
    void SetUp() override {
        StudyRoomManagerStates::SetUp();
        // Whatever the session raises by itself is freed: nothing here takes it.
        QObject::connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse,
                         [](SignalEventType code, const QString&, int, void* payload) {
                             // The payload arrives as void*, so the signal code is needed to
                             // delete it as its real type.
                             deleteSignalPayload(code, payload);
                         });
        std::string error;
        ASSERT_TRUE(KtVoTest::openSession(server, KtVoSioTest::ServerOptions(), 4343, error))
            << error;
    }
    // Undone in reverse: the session closes while the receiver is still connected, so payloads
    // raised during closing are freed too.
    void TearDown() override {
        KtVoTest::closeSession(server);
        // The lambda was connected without a context object and the sender is a shared instance,
        // so the connection would last into later tests. Null receiver and slot remove every
        // connection to this signal, not just that one.
        QObject::disconnect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, nullptr,
                            nullptr);
        StudyRoomManagerStates::TearDown();
    }

    // Taken before a press, so that requests() skips whatever the server recorded earlier, such as
    // the opening of the session.
    size_t mark() const { return server.recordCount(); }
    std::vector<std::string> requests(size_t from) const {
        return StudyRoomTest::studyRequests(server.records(), from);
    }
    // The first self-study request from `from` on, once it is in.
    std::string firstRequest(size_t from) const {
        // The wait's result is not used; the records are read again instead. On a timeout an empty
        // string comes back, so the caller's comparison fails with a message and front() is not
        // called on an empty vector.
        KtVoTest::waitFor([&] { return !requests(from).empty(); }, KtVoTest::scaledMs(5000));
        const std::vector<std::string> sent = requests(from);
        return sent.empty() ? std::string() : sent.front();
    }

    KtVoSioTest::NodeServer server;
};

}  // namespace

// Each ready report drives the next step: a press asks for the lectures, lectures ready asks for
// the paper, and paper ready sends the request. The signal counts show that no step is asked for
// early or twice.
TEST_F(StudyRoomManagerStart, MicroLecturesThenThePaperThenTheRequest) {
    QSignalSpy micro(manager, &CStudyRoomManager::sigPrepareMicroLecture);
    QSignalSpy paper(manager, &CStudyRoomManager::sigPrepareSelfStudyExam);
    choose(true, true);
    core()->m_studyRoomData = {lecture(1)};
    const size_t from = mark();
    manager->tryStartStudyRoom();
    EXPECT_EQ(micro.count(), 1);
    EXPECT_EQ(paper.count(), 0);
    manager->setMicroLectureReady(true, 12);
    EXPECT_EQ(micro.count(), 1);
    EXPECT_EQ(paper.count(), 1);
    manager->setStudyExamReady(true, 34);
    // Compared as exact text, so key order and spacing count as well as the values.
    EXPECT_EQ(firstRequest(from),
              "studyroom_start {\"doorExamId\":34,\"isDoorExamReady\":true,"
              "\"isMicroLessonReady\":true,\"microLessonId\":12,\"useFreeStudy\":true}");
    EXPECT_EQ(micro.count(), 1);
    EXPECT_EQ(paper.count(), 1);
    // Sent once; the preparation starts over and the choices survive the
    // request (the start acknowledgement clears them).
    const PrepareStudyRoomInfo prepared = CStudyRoomManagerTestAccess::prepareInfo();
    EXPECT_TRUE(prepared.freeStudyReady);
    EXPECT_FALSE(prepared.microLessonReady);
    EXPECT_FALSE(prepared.examReady);
    EXPECT_EQ(CStudyRoomManagerTestAccess::startInfo().microLessonId, -1);
    EXPECT_EQ(CStudyRoomManagerTestAccess::startInfo().doorExamId, -1);
    EXPECT_TRUE(manager->m_checkInfo.needMicroLesson);
    EXPECT_EQ(core()->m_studyRoomData.size(), 1);
    // A new press must go back to the lecture step and wait there, so the lecture signal is raised
    // again and no second request goes out.
    manager->tryStartStudyRoom();
    EXPECT_EQ(micro.count(), 2);
    EXPECT_EQ(requests(from).size(), 1u);
}

TEST_F(StudyRoomManagerStart, WhatTheRequestCarries) {
    // Each row enters the walk where its last preparation step ends, so a single call is enough to
    // send the request. The last two fields tell which chosen data must still be there after
    // sending.
    struct Row {
        const char* name;
        bool microLectures, paper;
        std::function<void(CStudyRoomManager*)> press;
        const char* sent;
        bool lecturesKept, paperKept;
    } rows[] = {
        {"nothing chosen", false, false, [](CStudyRoomManager* m) { m->tryStartStudyRoom(); },
         "studyroom_start {\"useFreeStudy\":true}", false, false},
        // Nothing to prepare still counts as prepared; no id, no keys.
        {"lectures without a lesson id", true, false,
         [](CStudyRoomManager* m) { m->setMicroLectureReady(false, -1); },
         "studyroom_start {\"useFreeStudy\":true}", true, false},
        {"paper only", false, true, [](CStudyRoomManager* m) { m->setStudyExamReady(true, 34); },
         "studyroom_start {\"doorExamId\":34,\"isDoorExamReady\":true,\"useFreeStudy\":true}",
         false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        manager->reset();
        choose(r.microLectures, r.paper);
        // Lecture and paper are filled in whatever the row chose, so it shows that sending drops
        // data not chosen: "paper only" loses the lecture and keeps paper 9.
        core()->m_studyRoomData = {lecture(1)};
        manager->setStudyExamPaper(QStringLiteral("自习测试"), QStringLiteral("ZI_XI_CE"), 600, 9);
        const size_t from = mark();
        r.press(manager);
        EXPECT_EQ(firstRequest(from), r.sent);
        // Checked once the request has reached the server, so the dropping of unchosen data is
        // already done.
        EXPECT_EQ(core()->m_studyRoomData.isEmpty(), !r.lecturesKept);
        EXPECT_EQ(manager->studyExamInfo().paperId, r.paperKept ? 9 : -1);
    }
}

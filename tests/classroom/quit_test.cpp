// Leaving the classroom: the reason at the server and the signal by the two
// flags, a second call, what each role stops or saves, the lesson data reset
// for the next lesson of the run, and stopClass without a quit.
#include "cgrouproommanager.h"
#include "classroomtest.h"
#include "pktest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cclassroomexammanager.h"
#include "cktagoracontrol.h"
#include "cmusterrostermanager.h"
#include "../studyroom/livepushtest.h"
#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "cwonderfulmoment.h"
#include "formanswerresult.h"
#include "formquestionsetting.h"
#include "limitmoveposwidget.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"

#include <QPointer>
#include <QSignalSpy>

#include <thread>

using namespace ClassroomTest;

namespace {

// Ends a lesson through quitClassroom, the close box or stopClass, then reads what the test
// server, the log, the tracking record and the shared managers show. The managers and CKtVoCore
// are singletons that outlive a window, so rows of one loop share them, and a test closes or
// clears what a quit leaves behind. Server marks, log captures and cleared tracking are set just
// before the call under test, which keeps the set-up's own traces out of the counts.
class ClassroomQuit : public ClassroomFixture {};

}  // namespace

// The reason follows quitApp: the last row is also completed and still gives QUIT_CLASSROOM, while
// logout or completed without quitApp gives MANUAL.
TEST_F(ClassroomQuit, ReasonAndSignalByTheFlags) {
    struct Row {
        bool quitApp;
        bool logout;
        bool completed;
        const char* reason;
    } rows[] = {
        {true, false, false, "QUIT_CLASSROOM"},
        {false, true, false, "MANUAL"},
        {false, false, true, "MANUAL"},
        {true, false, true, "QUIT_CLASSROOM"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.quitApp << r.logout << r.completed);
        // A new window is needed per row, because a window that has quit once ignores further
        // calls.
        makeWindow(Role::Teacher, Lesson::Small, true, true);
        window()->setLessonCompleted(r.completed);
        QSignalSpy quit(window(), &CAulinBaseWindow::sigQuitClassroom);
        const size_t mark = serverMark();
        window()->quitClassroom(r.quitApp, r.logout);
        // The reason reaches the server with a delay, so the test polls for up to five seconds and
        // gives up here if nothing came.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return !quitReasons(mark).empty(); }, 5000));
        EXPECT_EQ(quitReasons(mark), std::vector<std::string>{r.reason});
        ASSERT_EQ(quit.size(), 1);
        // The signal's arguments are quitApp, completed, logout, which is not the order of the
        // call. The logout row therefore gives {false, false, true} and the completed row {false,
        // true, false}.
        EXPECT_EQ(quit.at(0), (QList<QVariant>{r.quitApp, r.completed, r.logout}));
        EXPECT_EQ(CKtVoCore::instance()->mainWindow(), nullptr);
        EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
        EXPECT_EQ(trackedCount(QStringLiteral("tetcs")), 1);
        EXPECT_EQ(trackedParams(QStringLiteral("cswt")).value(QStringLiteral("progress")),
                  QStringLiteral("IN_LESSON"));

        // A second call does nothing.
        const size_t again = serverMark();
        // Both flags are true here, unlike in any row, so a repeated quit could not pass for the
        // first one.
        window()->quitClassroom(true, true);
        EXPECT_EQ(quit.size(), 1);
        EXPECT_TRUE(quitReasons(again).empty());
        EXPECT_EQ(trackedCount(QStringLiteral("tetcs")), 1);
        // The count of one is compared again after the second call, so the record may be emptied
        // no earlier than this. The next row then starts from zero.
        clearTracked();
    }
}

TEST_F(ClassroomQuit, ConfirmingTheCloseBoxQuitsTheApp) {
    makeWindow(Role::Tutor, Lesson::Small, true, true);
    QSignalSpy quit(window(), &CAulinBaseWindow::sigQuitClassroom);
    window()->onConfirmQuitClassroom();
    ASSERT_EQ(quit.size(), 1);
    // In the signal's order this is quitApp true, completed false, logout false: closing by the
    // box is neither a logout nor a finished lesson.
    EXPECT_EQ(quit.at(0), (QList<QVariant>{true, false, false}));
    EXPECT_TRUE(window()->isQuitting());
}

// One quit is compared across the roles. In each row the expected log line must come exactly once
// and the absent one not at all, so work done for the wrong role fails as surely as work left out.
TEST_F(ClassroomQuit, EachRoleStopsOrSavesItsOwn) {
    // The answer panel's draft of question 5, one answer, as the quiz channel logs it.
    static const char kDraftSaved[] = "CAnswerQuestionSocket::saveQuestion 5 1";
    struct Row {
        Role role;
        const char* expected;
        const char* absent;
        bool loreend;
    } rows[] = {
        {Role::Student, kDraftSaved, "==begin ktStopPush", false},
        {Role::Teacher, "==begin ktStopPush", kDraftSaved, true},
        {Role::Tutor, "CStudyRoomManager::reset", kDraftSaved, false},
    };
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    using ResultWindow = CAnswerMachineManager::Window<FormAnswerResult>;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        makeWindow(r.role, Lesson::Small, /*network=*/false);
        // A push under way: the teacher's quit stops it.
        CObsPushControlTestAccess::fresh();
        CObsPushControl::instance()->startObsPush();
        // Most checks after the quit turn on this flag: the student's quit leaves the lecturers'
        // windows and the study room alone, while teacher and tutor lose them.
        const bool student = r.role == Role::Student;
        // An open roster shows whether the quit closes it, and so does every
        // answer window, whoever would have it.
        CMusterRosterManager* roster = CMusterRosterManager::instance();
        roster->showMusterRoster(window()->geometry(), window());
        const QRect area = window()->globalWindowRect();
        answers->showQuestionSetting(area, QuestionCategory::SINGLE, window());
        answers->showAnswerResult(area, AnswerState::ANSWERING, window());
        // This is a reference to the core's own record, filled before the panel opens. Sequence 5
        // and the single entry in answers are the two numbers in the expected line "saveQuestion 5
        // 1".
        CurrentQuestionInfo& running = CKtVoCore::instance()->m_currentQuestion;
        running.clear();
        running.questionSeq = 5;
        running.category = QStringLiteral("SINGLE");
        KtQuestion question;
        question.index = 1;
        question.type = QStringLiteral("SINGLE_CHOICE_QUESTION");
        question.options = {"A", "B"};
        running.questions = {question};
        AnswerResult chosen;
        // The answer carries the same index as the question above and as the showAnswerPanel call
        // below, which ties the three together.
        chosen.index = 1;
        chosen.resultOptions = {"B"};
        running.answers = {chosen};
        answers->showAnswerPanel(area, 1, window());
        // So are the exam manager's three windows.
        CClassroomExamManager* exams = CClassroomExamManager::instance();
        exams->showClassroomExam(ExamSettingInfo(), area, window());
        exams->showExamCorrecting(BlankAnswerInfo(), area, window());
        exams->showCorrectingPanel(UserAnswerInfo(), area, window());
        // A lecturer's self-study room goes with the classroom.
        CStudyRoomManager* study = CStudyRoomManager::instance();
        // The started room is what makes hasCurrentStudyRoom true before the quit. Without it the
        // check after the quit would show nothing for the lecturers.
        StartStudyRoomAck started;
        started.studyRoomId = 5;
        study->applyStudyRoomStart(&started);
        study->showStudyTaskSetting(area, window());
        // A group room in progress is forgotten.
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        rooms->setDrillRoomId(QStringLiteral("room-4"));
        rooms->setInDrillRoom(true);
        clearTracked();
        // The QPointer turns null if the page recorder is destroyed, so the second check after the
        // quit proves it is still there before its calls are read.
        const QPointer<WebPanelsTest::PageSinkRecorder> chat = chatPage();
        ASSERT_FALSE(chat.isNull());
        // A PK standing ready goes with the classroom: the next lesson starts idle.
        PkTest::pkIn(CVideoPKManager::READY, PkTest::pkUsers({"s-7"}));
        // The capture starts after the set-up, since opening windows and starting the push may
        // write log lines of their own.
        KtVoTest::LogCapture log;
        window()->quitClassroom(false, false);
        EXPECT_EQ(log.count(QString::fromLatin1(r.expected)), 1);
        EXPECT_EQ(log.count(QString::fromLatin1(r.absent)), 0);
        CVideoPKManager* pk = CVideoPKManager::instance();
        EXPECT_EQ(pk->getPKState(), CVideoPKManager::IDLE);
        // With no PK the id is -1. The manager outlives the window, so a READY state left here
        // would be met by the next lesson.
        EXPECT_EQ(pk->getPKId(), -1);
        EXPECT_EQ(pk->dispatcher(), nullptr);
        ASSERT_FALSE(chat.isNull());
        EXPECT_EQ(chat->callsOf("releaseWebView").size(), 1);
        EXPECT_TRUE(rooms->getDrillRoomId().isEmpty());
        // The flag was set through the group room manager but is read from the core, so the quit
        // has to reset it where other code looks.
        EXPECT_FALSE(CKtVoCore::instance()->inDrillRoom());
        EXPECT_EQ(trackedCount(QStringLiteral("loreend")), r.loreend ? 1 : 0);
        EXPECT_EQ(window()->coursewareWidget(), nullptr);  // forgotten
        // A student's panel closes after its draft; the lecturers' setting
        // goes and their result is put away.
        if (student) EXPECT_EQ(answers->answerPanel(), nullptr);
        // The comparison covers both outcomes in one line: for a student the setting window must
        // still exist, for a lecturer it must be gone.
        EXPECT_EQ(answers->questionSetting() == nullptr, !student);
        ASSERT_TRUE(answers->answerResult());
        // The result window survives for every role and differs in its wanted visibility alone.
        // The cast to the manager's Window wrapper gives access to wantVisible, which the plain
        // form pointer does not offer here.
        EXPECT_EQ(static_cast<ResultWindow*>(answers->answerResult())->wantVisible(), student);
        // The lecturers' other feature windows close; a student has none.
        EXPECT_EQ(study->studyTaskSetting() != nullptr, student);
        // From here on, what a student's quit leaves open is closed by hand. These singletons
        // would otherwise carry it into the next row.
        study->closeStudyTaskSetting();
        EXPECT_EQ(exams->classroomExam() != nullptr, student);
        EXPECT_EQ(exams->isExamCorrectingOpen(), student);
        EXPECT_EQ(exams->isCorrectingPanelOpen(), student);
        exams->closeClassroomExam();
        exams->closeExamCorrecting();
        exams->closeCorrectingPanel();
        EXPECT_EQ(roster->window() != nullptr, student);
        roster->closeMusterRoster();
        EXPECT_EQ(study->hasCurrentStudyRoom(), student);
        study->reset();
        answers->closeAnswerPanel();
        CKtVoCore::instance()->m_currentQuestion.clear();
    }
}

// Two conditions must hold together: the teacher of an AI lesson gets no picture maker, and
// neither do a tutor and a student in live ones.
TEST_F(ClassroomQuit, ClassroomPicturesForTeachersOfLiveLessonsOnly) {
    struct Row {
        Role role;
        Lesson lesson;
        bool made;
    } rows[] = {{Role::Teacher, Lesson::Small, true},
                {Role::Teacher, Lesson::Ai, false},
                {Role::Tutor, Lesson::Small, false},
                {Role::Student, Lesson::Big, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.role));
        makeWindow(r.role, r.lesson, /*network=*/false);
        CWonderfulMoment* moment = window()->findChild<CWonderfulMoment*>();
        EXPECT_EQ(moment != nullptr, r.made);
        window()->quitClassroom(false, false);
        // The object must be gone when the quit returns. One merely scheduled with deleteLater and
        // still parented to the window would be found here.
        EXPECT_EQ(window()->findChild<CWonderfulMoment*>(), nullptr);
    }
}

TEST_F(ClassroomQuit, NextLessonStartsWithoutThisOnesRoomAndLecturers) {
    makeWindow(Role::Student, Lesson::Small, /*network=*/false);
    CKtVoCore* core = CKtVoCore::instance();
    // Being a reference, course shows the core's live record after the quit, not a copy of the
    // values set below.
    CourseInfo& course = core->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    course.teacher.userId = QStringLiteral("tea-1");
    course.tutor.userId = QStringLiteral("tu-1");
    course.tutors.append(course.tutor);
    course.rtcRoom.appId = QStringLiteral("app");
    course.rtcRoom.roomId = 9;
    course.lessonName = QStringLiteral("kept");
    core->m_currentStudyRoom.studyRoomId = 5;
    core->m_virtualCommodities.append(VirtualCommodity());
    core->setInSelfStudyRoom(true);
    window()->quitClassroom(false, false);
    EXPECT_EQ(course.classId, 0);
    EXPECT_EQ(course.lessonId, 0);
    EXPECT_EQ(course.progress, QStringLiteral("PRE_LESSON"));
    EXPECT_EQ(course.realmStage, QStringLiteral("LESSON_NOT_START"));
    EXPECT_TRUE(course.teacher.userId.isEmpty());
    EXPECT_TRUE(course.tutor.userId.isEmpty());
    EXPECT_TRUE(course.tutors.isEmpty());
    EXPECT_TRUE(course.rtcRoom.appId.isEmpty());
    EXPECT_EQ(course.rtcRoom.roomId, 0);
    EXPECT_EQ(course.lessonName, QStringLiteral("kept"));  // the record keeps the rest
    // "No study room" is -1, whereas an empty rtc room above has id 0; the two must not be mixed
    // up.
    EXPECT_EQ(core->m_currentStudyRoom.studyRoomId, -1);
    EXPECT_TRUE(core->m_virtualCommodities.isEmpty());
    EXPECT_FALSE(core->isInSelfStudyRoom());
}

TEST_F(ClassroomQuit, StopClassOfflineLeavesTheChannelSendsNoQuit) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    // Room, uid and app id have to be in the record before the init result is injected, because
    // that result starts the joining of the channel.
    course.rtcRoom.roomId = 77;
    course.rtcRoom.uid = 8;
    course.rtcRoom.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
    inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("InitRequest"), 0);
    CKtAgoraControl* agora = CKtAgoraControl::instance();
    // Joining takes time, and leaving can be shown only from inside the channel, so the test stops
    // here if the join fails.
    ASSERT_TRUE(KtVoTest::waitFor([agora] { return agora->isInChannel(); }, 10000));
    const size_t mark = serverMark();
    KtVoTest::LogCapture log;
    window()->stopClass(SocketQuitType::NETWORK_OFFLINE);
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_TRUE(KtVoTest::waitFor([agora] { return !agora->isInChannel(); }, 10000));
    EXPECT_TRUE(quitReasons(mark).empty());
    EXPECT_TRUE(log.contains(QStringLiteral("clearStudentCameras")));
    EXPECT_FALSE(window()->isQuitting());  // the window stays
    // A second mark limits the next check to the KICKOUT stop. That reason still goes out although
    // the first stop has already closed the socket.
    const size_t mark2 = serverMark();
    window()->stopClass(SocketQuitType::KICKOUT);
    EXPECT_EQ(quitReasons(mark2), std::vector<std::string>{"KICKOUT"});
}

TEST_F(ClassroomQuit, NotStartedPictureUnderTheBoard) {
    // A teacher always sees the board, so the build makes no picture.
    makeWindow(Role::Teacher, Lesson::Small, /*network=*/false);
    window()->showNotStartedImage(false);  // nothing made yet: nothing happens
    EXPECT_EQ(window()->notStartedImage(), nullptr);
    // A child widget counts as visible only while its window is shown, so the isVisible checks
    // below need this call.
    window()->show();
    window()->showNotStartedImage(true);
    QWidget* picture = window()->notStartedImage();
    ASSERT_NE(picture, nullptr);
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // The multiplication comes first, since 985 / 1748 alone is 0 in integers. A board 1000 wide
    // gives 985000 / 1748 = 563. With a window height of 800 and a tool bar of 60, the top is 370
    // - 281 = 89.
    const int h = ui.boardWidth * 985 / 1748;
    EXPECT_EQ(
        picture->geometry(),
        QRect(ui.boardLeft, (window()->height() - ui.toolBarHeight) / 2 - h / 2, ui.boardWidth, h));
    EXPECT_TRUE(picture->isVisible());
    window()->showNotStartedImage(false);
    EXPECT_FALSE(picture->isVisible());
    window()->showNotStartedImage(true);
    // The same pointer after hiding and showing proves the picture is reused, not built again.
    EXPECT_EQ(window()->notStartedImage(), picture);  // made once
}

TEST_F(ClassroomQuit, CrashNoticeTracksOnTheCrashThread) {
    makeWindow(Role::Teacher, Lesson::Small, /*network=*/false);
    clearTracked();
    // The signal is emitted on a foreign thread, and no event loop runs between the join and the
    // check. A queued connection to the main thread would therefore record nothing; the tracking
    // has to run on the emitting thread.
    std::thread crash([] { emit CKtVoCore::instance()->sigCrashNotify(); });
    crash.join();
    const QMap<QString, QString> params = trackedParams(QStringLiteral("appCrash"));
    EXPECT_EQ(params.value(QStringLiteral("cause")), QStringLiteral("default"));
    EXPECT_EQ(params.value(QStringLiteral("type")), QStringLiteral("0"));
    // The time differs from run to run, so the check stops at the prefix.
    EXPECT_TRUE(params.value(QStringLiteral("crashTime")).startsWith(QStringLiteral("json_int|")));
}

// The lesson's server-driven turns: which handler takes which code, the start
// and end of the lesson, the closing room by role, the after-class rank
// time-out, the tutor's end box, the hand-over events, lecturer changes and
// the lost authority.
#include "testgrouproom.h"
#include "handlerstest.h"

#include "cblackboardmanager.h"
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "cgrouproommanager.h"
#include "cspumanager.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "forward/csocketforwardemitter.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>

#include <set>

using namespace ClassroomTest;

namespace {

using Handler = bool (CAulinMainWindow::*)(SignalEventType, const QString&, int, void*);

// Feeds server signals to a classroom window and checks what follows: course progress and stage,
// buttons, boxes, toasts and the events sent back. A case makes a window for a role and lesson
// kind, sets the shared course state, injects a code and then reads the results. Cases that expect
// server traffic create the window with networking on and take a mark first, so that just the
// events after the mark count. The lesson buttons belong to one window, so they must be fetched
// again after each makeWindow.
class LessonHandlers : public HandlerFixture {
protected:
    // Events the client sent from `from` on, without the group request the
    // connection makes on its own.
    std::vector<std::string> sent(size_t from) const {
        std::vector<std::string> out;
        // The connection's own group request can arrive at any moment and would shift the
        // positions that some cases check by index.
        for (const std::string& e : serverEvents(from))
            if (e != "group_allocate_status") out.push_back(e);
        return out;
    }
    // Looks at what has been sent so far and does not wait, so call it after waitServerEvent or
    // pump has given the event time to go out.
    bool sentAny(const std::string& name, size_t from) const {
        for (const std::string& e : sent(from))
            if (e == name) return true;
        return false;
    }
    // A writable reference into the shared session: cases use it both to set up the course and to
    // read the result.
    CourseInfo& course() { return CKtVoCore::instance()->m_courseInfo; }
    // The layout's lesson buttons, all hidden to begin with; the start button
    // is made as the lecturer's window makes it.
    void giveButtons() {
        // Must come before the buttons are read, as this call makes the start button.
        window()->onShowStartLessonWidget();
        m_buttons[0] = window()->startLessonButton();
        m_buttons[1] = window()->endClassButton();
        m_buttons[2] = window()->switchToTutorButton();
        for (QWidget* b : m_buttons) {
            // A failed ASSERT leaves this helper only; the calling case goes on, which is why
            // shown() also copes with an empty pointer.
            ASSERT_TRUE(b);
            b->hide();
        }
    }
    // False for a button that has been destroyed as well as for a hidden one.
    bool shown(int i) const { return m_buttons[i] && !m_buttons[i]->isHidden(); }
    // QPointer turns null when the window takes its button along, so an old entry cannot dangle.
    QPointer<QWidget> m_buttons[3];  // start, end class, switch to tutor
};

// Both ends are included: range(30, 43) holds 14 codes. A first above last gives an empty set.
std::set<int> range(int first, int last) {
    std::set<int> out;
    for (int c = first; c <= last; ++c) out.insert(c);
    return out;
}

// Merges the parts into one set; a code named twice counts once.
std::set<int> join(std::initializer_list<std::set<int>> parts) {
    std::set<int> out;
    for (const auto& p : parts) out.insert(p.begin(), p.end());
    return out;
}

}  // namespace

// Each handler takes exactly its own codes; 234 and 64 are acted on and
// passed on. Failure values and no payloads keep the side effects small.
TEST_F(LessonHandlers, EveryHandlerTakesItsCodesOnly) {
    struct Row {
        const char* name;
        Handler handler;
        // The codes for which the handler returns true. For any other code it must return false,
        // so that the signal can go on to further handlers.
        std::set<int> takes;
    } rows[] = {
        {"lesson", &CAulinMainWindow::handleLessonResponse, join({{12, 13}, range(30, 43)})},
        {"stage", &CAulinMainWindow::handleStageResponse,
         join({range(44, 54), {92, 93}, range(95, 98)})},
        {"device", &CAulinMainWindow::handleDeviceStateResponse, {55, 61}},
        {"chat", &CAulinMainWindow::handleChatResponse, {63}},
        {"question", &CAulinMainWindow::handleQuestionResponse, range(65, 78)},
        {"hands", &CAulinMainWindow::handleHandsUpResponse,
         join({range(56, 60), {86, 87, 89, 90, 91, 123, 131, 132, 134, 160}})},
        {"media", &CAulinMainWindow::handleMediaResponse, range(99, 104)},
        {"timer", &CAulinMainWindow::handleTimerResponse, join({range(105, 110), {112, 113}})},
        {"selector", &CAulinMainWindow::handleSelectorResponse, range(116, 122)},
        {"competitive", &CAulinMainWindow::handleCompetitiveAnswerResponse, range(124, 130)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh window per handler keeps the effects of one row's codes out of the next row.
        makeWindow(Role::Student, Lesson::Big, /*network=*/false);
        // Walks the whole signal table and not just the listed codes, so a handler that takes too
        // much fails as well as one that takes too little.
        for (const SignalEventInfo& info : signalEventTable()) {
            const int code = static_cast<int>(info.code);
            SCOPED_TRACE(info.name);
            // Called directly and not through inject, because the return value is what is tested.
            EXPECT_EQ((window()->*row.handler)(info.code, QString(), -1, nullptr),
                      row.takes.count(code) == 1);
        }
    }
}

// The first row meets every condition and the button shows. Each later row changes one of them,
// either the scenario, the flag, the drill room or the role, and that alone must keep it hidden.
TEST_F(LessonHandlers, SingleInitConnectShowsTheSwitchButtonAndPassesOn) {
    struct Row {
        const char* name;
        Role role;
        bool grinding;
        bool showFlag;
        bool inDrillRoom;
        bool shown;
    } rows[] = {
        {"teacher", Role::Teacher, false, true, false, true},
        {"grinding scenario", Role::Teacher, true, true, false, false},
        {"flag off", Role::Teacher, false, false, false, false},
        {"inside the drill room", Role::Teacher, false, true, true, false},
        {"tutor", Role::Tutor, false, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.role, Lesson::Small, false);
        giveButtons();
        // Written after makeWindow and before the call, since the handler reads the course state
        // as it stands when the signal arrives.
        course().isGrindingScenario = row.grinding;
        course().showSwitchTutorBtn = row.showFlag;
        CGroupRoomManager::instance()->setInDrillRoom(row.inDrillRoom);
        // False even where the button is shown: the handler acts on the signal but leaves it for
        // others too.
        EXPECT_FALSE(window()->handleLessonResponse(
            SignalEventType::SINGLE_REQUEST_INIT_CONNECT_ACK, QString(), 0, nullptr));
        EXPECT_EQ(shown(2), row.shown);
        // The drill-room flag outlives the window, so it is cleared before the next row makes one.
        CGroupRoomManager::instance()->setInDrillRoom(false);
    }
}

// Walks a teacher from PRE_LESSON through obtaining the class to a started lesson, with the
// failure first to show that it changes nothing.
TEST_F(LessonHandlers, ObtainingAndStartingTurnTheLesson) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    giveButtons();
    // Failure: a toast, nothing sent, nothing changed.
    size_t mark = serverMark();
    inject(SignalEventType::OBTAIN_MASTERY_ACK, QStringLiteral("busy"), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("获取课堂失败")});
    EXPECT_EQ(course().progress, QStringLiteral("PRE_LESSON"));

    // Without further arguments inject stands for success, so the same code now moves the course
    // on.
    inject(SignalEventType::OBTAIN_MASTERY_ACK);
    EXPECT_EQ(course().progress, QStringLiteral("IN_LESSON"));
    EXPECT_EQ(course().realmStage, QStringLiteral("LESSON_NOT_START"));
    // The wait comes before sentAny, which would otherwise look before the events have gone out.
    ASSERT_TRUE(waitServerEvent("lecturer_status", mark));
    EXPECT_TRUE(sentAny("init_connect", mark));

    // The teacher's start: board data and page switch, then the re-init.
    mark = serverMark();
    inject(SignalEventType::START_LESSON_ACK);
    EXPECT_EQ(course().realmStage, QStringLiteral("LESSON_STARTED"));
    ASSERT_TRUE(waitServerEvent("lecturer_status", mark));
    const auto events = sent(mark);
    // Guards the indexing that follows. The first three places are named below, so the awaited
    // lecturer_status is the fourth or later.
    ASSERT_GE(events.size(), 4u);
    // The order matters: both board messages must leave before the new init_connect.
    EXPECT_EQ(events[0], "whiteboard_data");
    EXPECT_EQ(events[1], "whiteboard_data");
    EXPECT_EQ(events[2], "init_connect");
    // The tracked value is text made of a type and a number: 1 for a successful start, 0 for a
    // failed one.
    EXPECT_EQ(trackedParams(QStringLiteral("rtsic")).value(QStringLiteral("success")),
              QStringLiteral("json_int|1"));
}

// A failed start gives teacher and tutor the button back, a tip with the server's text and a
// tracked failure. A student gets none of these, and the stage stays unstarted for all three.
TEST_F(LessonHandlers, FailedStartShowsTheButtonAgainExceptForStudents) {
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        SCOPED_TRACE(static_cast<int>(role));
        makeWindow(role, Lesson::Small, false);
        giveButtons();
        // Drops the reports of the role before, so that the student's empty result is really its
        // own.
        clearTracked();
        inject(SignalEventType::START_LESSON_ACK, QStringLiteral("not yet"), -1);
        const bool lecturer = role != Role::Student;
        EXPECT_EQ(shown(0), lecturer);
        EXPECT_EQ(tipText(), lecturer ? QStringLiteral("开始上课失败,请重试(not yet)") : QString());
        EXPECT_EQ(trackedParams(QStringLiteral("rtsic")).value(QStringLiteral("success")),
                  lecturer ? QStringLiteral("json_int|0") : QString());
        EXPECT_EQ(course().realmStage, QStringLiteral("LESSON_NOT_START"));
    }
}

// A successful end makes every role quit, but only the teacher's also asks for the record and AI
// checks. A failed one keeps the window and shows a tip with the server's text.
TEST_F(LessonHandlers, EndAcknowledgementsLeaveTheLesson) {
    struct Row {
        SignalEventType code;
        Role role;
        int value;
        bool quits;
        // Stands for both the record and the AI request, which go out together or not at all.
        bool recordAsked;
    } rows[] = {
        {SignalEventType::END_LESSON_ACK, Role::Teacher, 0, true, true},
        {SignalEventType::CLOSE_ROOM_ACK, Role::Teacher, 0, true, true},
        {SignalEventType::CLOSE_ROOM_ACK, Role::Tutor, 0, true, false},
        {SignalEventType::END_LESSON_ACK, Role::Student, 0, true, false},
        {SignalEventType::END_LESSON_ACK, Role::Teacher, -1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.code) << " role "
                                        << static_cast<int>(row.role) << " " << row.value);
        makeWindow(row.role, Lesson::Small, false);
        // The spies are tied to this row's window, so they are made after it and before the
        // signal.
        QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
        QSignalSpy record(window(), &CAulinMainWindow::sigRequestIsRecordNormal);
        QSignalSpy ai(window(), &CAulinMainWindow::sigRequestIsAiNormal);
        inject(row.code, QStringLiteral("server busy"), row.value);
        // ASSERT, because reading the first emission of an empty spy would be out of range.
        ASSERT_EQ(quit.count(), row.quits ? 1 : 0);
        if (row.quits) {
            EXPECT_EQ(quit.at(0), (QVariantList{false, true, false}));
        } else {
            EXPECT_EQ(tipText(), QStringLiteral("结束上课失败，请重试(server busy)"));
        }
        EXPECT_EQ(record.count(), row.recordAsked ? 1 : 0);
        EXPECT_EQ(ai.count(), row.recordAsked ? 1 : 0);
    }
}

// The small-lesson student waits for the final ranking, the big-lesson student leaves at once, and
// teacher and tutor get the class-over cover. A failed close leaves everything as it was.
TEST_F(LessonHandlers, ClosingRoomByRole) {
    struct Row {
        const char* name;
        Role role;
        Lesson lesson;
        int value;
        bool rankAsked;
        bool quitSent;
        bool completed;
        bool classOver;  // cover 4
    } rows[] = {
        {"small-lesson student", Role::Student, Lesson::Small, 0, true, false, false, false},
        {"big-lesson student", Role::Student, Lesson::Big, 0, false, true, true, false},
        {"teacher", Role::Teacher, Lesson::Small, 0, false, false, false, true},
        {"tutor", Role::Tutor, Lesson::Big, 0, false, false, false, true},
        {"failure", Role::Student, Lesson::Big, -1, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.role, row.lesson, true, true);
        window()->show();
        giveButtons();
        // Both buttons are put on show first, since hiding buttons that were already hidden would
        // prove nothing.
        m_buttons[1]->show();
        m_buttons[2]->show();
        CSpuManager* spu = CSpuManager::instance();
        // Opened beforehand so that the close has a goods window to switch off.
        spu->switchSpuTool(true, QRect(100, 100, 800, 600));
        const size_t mark = serverMark();
        clearCalls();
        inject(SignalEventType::CLOSE_ROOM, QString(), row.value);
        if (row.rankAsked) {
            EXPECT_TRUE(waitServerEvent("rank_group_show", mark));
        }
        // The timer may not exist for other roles, so the pointer is tested before its state.
        EXPECT_EQ(window()->afterClassRankTimer() && window()->afterClassRankTimer()->isActive(),
                  row.rankAsked);
        if (row.quitSent) {
            // Checked only where a disconnect is due; the other rows do not assert that none was
            // sent.
            EXPECT_TRUE(waitServerEvent("normal_disconnect", mark));
        }
        EXPECT_EQ(window()->lessonCompleted(), row.completed);
        EXPECT_EQ(coverKind() == CCoveredMsgWidget::COVERED_CLASS_OVER, row.classOver);
        // A value of 0 is success. The checks below then expect both buttons hidden and the goods
        // window gone, and the opposite for -1.
        const bool acted = row.value == 0;
        EXPECT_EQ(shown(1), !acted);
        EXPECT_EQ(shown(2), !acted);
        // The goods window, on before, is switched off: no box left.
        EXPECT_EQ(spu->isSpuWindowOpen(), !acted);
        EXPECT_EQ(spu->goodsBox() == nullptr, acted);
    }
}

// The rank answer that never came: the slot stops the class only while the
// session is up.
TEST_F(LessonHandlers, AfterClassRankSlotStopsAConnectedClassOnly) {
    makeWindow(Role::Student, Lesson::Small, true, true);
    // Closing the room of a small-lesson student is what creates the timer that the next lines
    // examine.
    inject(SignalEventType::CLOSE_ROOM);
    ASSERT_TRUE(window()->afterClassRankTimer());
    // 120000 ms, so the student waits two minutes for the ranking before the class is stopped.
    EXPECT_EQ(window()->afterClassRankTimer()->interval(), 120000);
    EXPECT_TRUE(window()->afterClassRankTimer()->isSingleShot());
    const size_t mark = serverMark();
    // The slot is called by hand, which spares the two-minute wait.
    window()->onAfterClassRankTimeout();
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_TRUE(logged(QStringLiteral("request afterClassPKRank overtime,stopclass:")));
    EXPECT_TRUE(waitServerEvent("normal_disconnect", mark));

    // Empties the log so that the silence of the second call can be seen.
    clearCalls();
    window()->onAfterClassRankTimeout();  // already closed
    EXPECT_FALSE(logged(QStringLiteral("request afterClassPKRank overtime")));
    EXPECT_FALSE(logged(QStringLiteral("stopClass:")));
}

// Three conditions must meet for the lesson to close: the role is tutor, the lesson is not an AI
// one and the progress is IN_LESSON. The second to fourth rows each break one of them.
TEST_F(LessonHandlers, EndLessonClosesOnlyATutorsLesson) {
    struct Row {
        const char* name;
        Role role;
        Lesson lesson;
        const char* progress;
        bool closes;
    } rows[] = {
        {"tutor in lesson", Role::Tutor, Lesson::Small, "IN_LESSON", true},
        {"tutor before lesson", Role::Tutor, Lesson::Small, "PRE_LESSON", false},
        {"tutor of an AI lesson", Role::Tutor, Lesson::Ai, "IN_LESSON", false},
        {"teacher", Role::Teacher, Lesson::Small, "IN_LESSON", false},
        {"student", Role::Student, Lesson::Small, "IN_LESSON", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.role, row.lesson, false);
        course().progress = QString::fromLatin1(row.progress);
        inject(SignalEventType::END_LESSON);
        const auto shown = boxes(QStringLiteral("lessonEndedBox"));
        // ASSERT, since the box's text is read from the first entry when one is due.
        ASSERT_EQ(shown.size(), row.closes ? 1 : 0);
        EXPECT_EQ(window()->lessonCompleted(), row.closes);
        if (row.closes) {
            EXPECT_TRUE(
                boxContent(shown.at(0)).contains(QStringLiteral("主讲老师已结束课程，教室已关闭")));
        }
        // Removed by hand so that the next row's lookup counts just its own boxes.
        for (CKtMessageBox* box : shown) delete box;
    }
}

// One box however often the authority goes; its button leaves the lesson
// through the window's own quit once.
TEST_F(LessonHandlers, RevokedAuthorityShowsOneBoxAndQuitsOnce) {
    // Turned on before the window is made, and the assert below confirms that the forwarder runs;
    // if it were idle, the later check that quitting stops it would mean nothing.
    CKtVoCore::instance()->m_appConfig.serverConfig.setWhiteboardMsgOptimize(true);
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    ASSERT_TRUE(CSocketForwardEmitter::instance()->is_running());
    QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
    size_t mark = serverMark();
    inject(SignalEventType::AUTHORITY_REVOKED);
    // The session is dropped at once, before the user has answered the box.
    ASSERT_TRUE(waitServerEvent("normal_disconnect", mark));
    ASSERT_EQ(boxes(QStringLiteral("teacherReplacedBox")).size(), 1);
    CKtMessageBox* box = window()->teacherReplacedBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(boxContent(box).contains(QStringLiteral("当前讲次已更换老师代课，请退出课堂")));

    clearCalls();
    // The second signal must neither add a box nor stop the class again, and the window must still
    // not have quit.
    inject(SignalEventType::AUTHORITY_REVOKED);
    EXPECT_EQ(boxes(QStringLiteral("teacherReplacedBox")).size(), 1);
    EXPECT_FALSE(logged(QStringLiteral("stopClass:")));
    EXPECT_EQ(quit.count(), 0);

    // Emitting the signal stands for pressing the box's right button.
    emit box->sigBtRightClicked();
    // deleteLater takes effect only when its event is delivered, so this runs the waiting
    // deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(quit.count(), 1);
    EXPECT_EQ(quit.at(0), (QVariantList{false, true, false}));
    EXPECT_FALSE(CSocketForwardEmitter::instance()->is_running());
    EXPECT_TRUE(window()->isQuitting());
    // The setting lives in the shared configuration, so it is switched off again for the cases
    // that follow.
    CKtVoCore::instance()->m_appConfig.serverConfig.setWhiteboardMsgOptimize(false);
}

TEST_F(LessonHandlers, SwitchAcknowledgements) {
    // With the tutors' record: the hand-over forms take it.
    makeWindow(Role::Teacher, Lesson::Small, false);
    // Allocated here and handed over with the signal; the receiving side frees it, so the case
    // must not delete it.
    auto* ack = new TutorSwitchInfo;
    ack->status = QStringLiteral("SWITCHING");
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0, ack);
    EXPECT_TRUE(window()->switchToTutorForm());
    // One release per record, which shows that keeping a form open does not hold on to the record.
    EXPECT_EQ(freedCount(SignalEventType::SWITCH_TO_TUTOR_ACK), 1);

    inject(SignalEventType::SWITCH_TO_TUTOR_ACK, QStringLiteral("no tutor"), -1,
           new TutorSwitchInfo);
    EXPECT_EQ(tipText(), QStringLiteral("切换班主任上课失败，请重试(no tutor)"));
    // The count goes to 2: a failed answer must free its record as well.
    EXPECT_EQ(freedCount(SignalEventType::SWITCH_TO_TUTOR_ACK), 2);

    // Without one: the teacher ends, others go after the lesson.
    QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
    // No record this time, so the teacher leaves the classroom and no hand-over form is involved.
    // The spy was made just before, so it counts this step alone.
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK);
    EXPECT_EQ(quit.count(), 1);

    makeWindow(Role::Tutor, Lesson::Small, true, true);
    course().progress = QStringLiteral("IN_LESSON");
    const size_t mark = serverMark();
    // The tutor stays: the progress moves to AFTER_LESSON and the session is initialised anew.
    inject(SignalEventType::SWITCH_TO_TUTOR_ACK);
    EXPECT_EQ(course().progress, QStringLiteral("AFTER_LESSON"));
    EXPECT_TRUE(waitServerEvent("init_connect", mark));
}

// Four scenes, each with its own window: the teacher hands over, the tutor takes over, the lesson
// returns to the teacher, and the tutor accepts.
TEST_F(LessonHandlers, HandOverEvents) {
    // The teacher's classroom ends with cover 4.
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->show();
    giveButtons();
    m_buttons[1]->show();
    size_t mark = serverMark();
    clearCalls();
    // The creator is opened first, so that its absence after the signal shows that the class tools
    // were closed.
    CGroupRoomManager::instance()->showGroupRoomCreator(window(), 3, {});
    inject(SignalEventType::SWITCH_TO_TUTOR);
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_CLASS_OVER);
    EXPECT_TRUE(window()->lessonCompleted());
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(waitServerEvent("normal_disconnect", mark));
    // The class tools went (the group-room creator among them).
    EXPECT_EQ(CGroupRoomManager::instance()->groupRoomCreator(), nullptr);

    // The tutor takes over after the lesson.
    makeWindow(Role::Tutor, Lesson::Small, true, true);
    course().progress = QStringLiteral("IN_LESSON");
    mark = serverMark();
    inject(SignalEventType::SWITCH_TO_TUTOR);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("已切换到班主任上课")});
    EXPECT_EQ(course().progress, QStringLiteral("AFTER_LESSON"));
    // Waiting here gives the new init_connect time to go out before sentAny looks for it.
    EXPECT_TRUE(waitServerEvent("current_activity", mark));
    EXPECT_TRUE(sentAny("init_connect", mark));

    // And back to the teacher.
    makeWindow(Role::Student, Lesson::Small, true, true);
    course().progress = QStringLiteral("AFTER_LESSON");
    // Set to started on purpose: going back to the teacher must reset the stage and not just keep
    // it.
    course().realmStage = QStringLiteral("LESSON_STARTED");
    mark = serverMark();
    clearCalls();
    // The student's little blackboard goes, with the session's board.
    CKtVoCore::instance()->m_flexibleBlackboard.seq = 3;
    CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 1;
    CKtVoCore::instance()->m_flexibleBlackboard.opened = true;
    window()->show();
    CBlackBoardManager::instance()->showBlackBoard(3, 1, window());
    // Confirms that the board is really open; without this, finding none later would prove
    // nothing.
    ASSERT_EQ(blackBoard(), "shown 3 1 CAulinMainWindow opened");
    inject(SignalEventType::SWITCH_TO_TEACHER);
    EXPECT_EQ(course().progress, QStringLiteral("IN_LESSON"));
    EXPECT_EQ(course().realmStage, QStringLiteral("LESSON_NOT_START"));
    EXPECT_EQ(blackBoard(), "none");
    // Both sides are checked: the board's window is gone, and the session's fields no longer name
    // page 1 of board 3.
    EXPECT_EQ(sessionBoard(), "-1 -1 0");
    EXPECT_TRUE(waitServerEvent("current_activity", mark));

    // The tutor's acceptance.
    makeWindow(Role::Tutor, Lesson::Small, false);
    // The refusal comes first, so that PRE_LESSON afterwards shows that a failed acceptance leaves
    // the course alone.
    inject(SignalEventType::AGREE_SWITCH_TO_TUTOR_ACK, QStringLiteral("taken"), -1);
    EXPECT_EQ(tipText(), QStringLiteral("接受主讲老师课堂权限失败，请重试(taken)"));
    EXPECT_EQ(course().progress, QStringLiteral("PRE_LESSON"));
    inject(SignalEventType::AGREE_SWITCH_TO_TUTOR_ACK);
    EXPECT_EQ(course().progress, QStringLiteral("AFTER_LESSON"));
    EXPECT_EQ(course().realmStage, QStringLiteral("LESSON_STARTED"));
}

// A teacher who gets the proposal sees no form. For a tutor a repeated proposal reuses the open
// form and places it again.
TEST_F(LessonHandlers, TwoProposalsOneFormUnderTheMinimiseButton) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    inject(SignalEventType::PROPOSE_SWITCH_TO_TUTOR);
    EXPECT_FALSE(window()->agreeSwitchForm());

    makeWindow(Role::Tutor, Lesson::Small, false);
    window()->show();
    inject(SignalEventType::PROPOSE_SWITCH_TO_TUTOR);
    CFormAgreeSwitchToTutor* form = window()->agreeSwitchForm();
    ASSERT_TRUE(form);
    // Moving the window between the two proposals makes a form left at its old place fail the
    // position check below.
    window()->move(window()->pos() + QPoint(10, 0));
    QCoreApplication::processEvents();
    inject(SignalEventType::PROPOSE_SWITCH_TO_TUTOR);
    EXPECT_EQ(window()->agreeSwitchForm(), form);
    EXPECT_EQ(window()->findChildren<CFormAgreeSwitchToTutor*>().size(), 1);
    EXPECT_TRUE(form->isVisible());
    QPushButton* minimize = window()->minimizeButton();
    // The button's bottom right corner on the screen: a width and height offset gives the point
    // just past its last pixel.
    const QPoint corner = minimize->mapToGlobal(QPoint(minimize->width(), minimize->height()));
    // Left plus width and not topRight(), which in QRect lies one pixel short: left 100 and width
    // 50 give 149 there and 150 here. The form's right edge must line up with the button's, 18 px
    // below it.
    EXPECT_EQ(form->frameGeometry().topLeft() + QPoint(form->width(), 0),
              QPoint(corner.x(), corner.y() + 18));
}

TEST_F(LessonHandlers, AgreementsMarkTutorsUntilAllSwitched) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    // The message carries the tutor's id. With no form open there is nobody to mark, and the
    // signal must do no harm.
    inject(SignalEventType::AGREE_SWITCH_TO_TUTOR, QStringLiteral("tu-2"));  // no form: nothing
    auto* form = new CFormSwitchToTutor(window());
    form->addTutor(QStringLiteral("tu-2"), QStringLiteral("A"), QStringLiteral("WAITING"));
    form->addTutor(QStringLiteral("tu-3"), QStringLiteral("B"), QStringLiteral("WAITING"));
    // From here on the window marks tutors in this form, so it is handed over before the first
    // agreement arrives.
    window()->setSwitchToTutorForm(form);
    inject(SignalEventType::AGREE_SWITCH_TO_TUTOR, QStringLiteral("tu-2"));
    // One of two tutors is still waiting, so the closing box must not appear yet.
    EXPECT_TRUE(boxes(QStringLiteral("lessonClosedBox")).isEmpty());
    inject(SignalEventType::AGREE_SWITCH_TO_TUTOR, QStringLiteral("tu-3"));
    EXPECT_EQ(boxes(QStringLiteral("lessonClosedBox")).size(), 1);
    EXPECT_TRUE(form->isAllSwitched());
}

// Near the end a teacher gets the end button and the session is initialised anew; a tutor gets
// neither.
TEST_F(LessonHandlers, NearFinishShowsEndButtonForTheTeacher) {
    for (Role role : {Role::Teacher, Role::Tutor}) {
        SCOPED_TRACE(static_cast<int>(role));
        makeWindow(role, Lesson::Small, true, true);
        giveButtons();
        const size_t mark = serverMark();
        inject(SignalEventType::NEAR_FINISH);
        const bool teacher = role == Role::Teacher;
        EXPECT_EQ(shown(1), teacher);
        if (teacher) {
            EXPECT_TRUE(waitServerEvent("init_connect", mark));
        } else {
            // There is no event to wait for when none is expected, so the loop runs for a while to
            // give a stray one the chance to show up.
            pump(200);
            EXPECT_FALSE(sentAny("init_connect", mark));
        }
    }
}

// A teacher is taken over only in IN_LESSON, a tutor before and after the lesson but not in it,
// and a student not at all.
TEST_F(LessonHandlers, LiveLecturerByRoleAndProgress) {
    struct Row {
        const char* role;
        const char* progress;
        bool assigned;
    } rows[] = {
        {"TEACHER", "IN_LESSON", true}, {"TEACHER", "PRE_LESSON", false},
        {"TUTOR", "PRE_LESSON", true},  {"TUTOR", "AFTER_LESSON", true},
        {"TUTOR", "IN_LESSON", false},  {"STUDENT", "IN_LESSON", false},
    };
    // One window serves all six rows, which is why the progress and both lecturers are set afresh
    // in each.
    makeWindow(Role::Student, Lesson::Small, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.role << " " << row.progress);
        clearCalls();
        course().progress = QString::fromLatin1(row.progress);
        // Emptied so that an id left by an earlier row cannot pass for an assignment.
        course().teacher = KtUserInfo();
        course().tutor = KtUserInfo();
        auto* user = new KtUserInfo;
        user->userId = QStringLiteral("lec-1");
        user->role = QString::fromLatin1(row.role);
        inject(SignalEventType::SWITCH_LIVE_LECTURER, QString(), 0, user);
        const bool tutor = QLatin1String(row.role) == QLatin1String("TUTOR");
        // Every row that is not a tutor's looks at the teacher, so the student row checks that the
        // teacher stays empty.
        const KtUserInfo& lecturer = tutor ? course().tutor : course().teacher;
        EXPECT_EQ(lecturer.userId, row.assigned ? QStringLiteral("lec-1") : QString());
    }
    inject(SignalEventType::SWITCH_LIVE_LECTURER);  // no record: nothing
    // Six rows brought six records, accepted or not, and each was freed. The last signal had none
    // and adds nothing.
    EXPECT_EQ(freedCount(SignalEventType::SWITCH_LIVE_LECTURER), 6);
}

// Quizzes from the server's question events (restoring, submitting, ending,
// prompts), raised hands, red packets, sign-in, the lecturer status and the
// obsolete-version notice.
#include "handlerstest.h"

#include "cstudentlistwidget.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "ccameradisplaywidget.h"
#include "cchatemotionpanel.h"
#include "chandsuptoolwidget.h"
#include "clientupdate.h"
#include "core/signalpayloads.h"
#include "cpublishpanel.h"
#include "formanswerresult.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "handsanimationbutton.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QJsonObject>

using namespace ClassroomTest;

namespace {

// Injects server events into a window made for one role and compares the recorded window calls,
// toasts, tracking and open answer windows. Payloads are made with new and handed over to inject;
// freedCount tells whether they were released, on failed and ignored events too. The recorded
// lists are compared whole, so clearCalls or dropToasts comes before a step that needs a fresh
// list. Quiz state lives in the shared CKtVoCore, not in the window, which is why tests set it
// beforehand and clear it at the end.
class QuizHandsHandlers : public HandlerFixture {
protected:
    static CKtVoCore* core() { return CKtVoCore::instance(); }
    // Makes the record of one submitted answer, option A throughout. The index links it to its
    // question, and 0 is used for a record without one.
    static AnswerProofResult proof(int index, bool correct = false, int coin = 0) {
        AnswerProofResult p;
        p.question.index = index;
        p.submittedOptions = QStringList{QStringLiteral("A")};
        p.correct = correct;
        p.awardCoin = coin;
        return p;
    }
    // Builds the text under which a brief message is recorded: kind, value, text, extra. Empty
    // texts keep their separators, so brief(16, 0) is "16, 0, , ". Passing both texts in one arg
    // call keeps a percent sign in the first from being taken for a placeholder.
    static QString brief(int kind, int value, const char* text = "", const char* extra = "") {
        return QStringLiteral("%1, %2, %3, %4")
            .arg(kind)
            .arg(value)
            .arg(QString::fromUtf8(text), QString::fromUtf8(extra));
    }
};

}  // namespace

// An open quiz not yet submitted brings back the answer panel, and an ended, published one the
// published answers. Once ended but hidden, or already submitted, no window opens, nor does one
// without proofs.
TEST_F(QuizHandsHandlers, CurrentQuestionRestoresAStudentByItsStates) {
    struct Row {
        const char* name;
        int seq;
        bool ended, published, submitted, withProof;
        const char* panel;  // the answer window shown (answerWindows), or ""
    } rows[] = {
        {"open, not submitted", 5, false, false, false, true, "panel"},
        {"ended and published", 5, true, true, true, true, "published"},
        {"ended, hidden", 5, true, false, false, true, ""},
        {"open, submitted", 5, false, false, true, true, ""},
        {"no proofs", 5, false, false, false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(Role::Student, Lesson::Small, false);
        clearCalls();
        clearTracked();
        auto* info = new CurrentQuestionInfo;
        info->questionSeq = row.seq;
        info->category = QStringLiteral("SINGLE");
        info->questionEnded = row.ended;
        info->questionPublished = row.published;
        info->questionSubmitted = row.submitted;
        if (row.withProof) info->proofResults = {proof(1), proof(0)};  // 0: no question
        inject(SignalEventType::CURRENT_QUESTION, QString(), 0, info);
        const CurrentQuestionInfo& current = core()->m_currentQuestion;
        EXPECT_EQ(current.questionSeq, row.seq);
        // Two proofs went in and one entry comes out in both lists, because the proof with index 0
        // is dropped.
        EXPECT_EQ(current.answers.size(), row.withProof ? 1 : 0);
        EXPECT_EQ(current.questions.size(), row.withProof ? 1 : 0);
        // The submitted option is copied here whatever the quiz's state, so the submitted and the
        // ended rows also hold "A".
        EXPECT_EQ(core()->m_wrongAnswerInfo.submittedOptions,
                  row.withProof ? QStringList{"A"} : QStringList());
        // The panel shown, at question 1.
        const QString panel = QString::fromLatin1(row.panel);
        EXPECT_EQ(answerWindows(), panel.isEmpty() ? QStringList() : QStringList{panel});
        CAnswerMachineManager* answers = CAnswerMachineManager::instance();
        // Rows without a panel skip this block. They cannot hide a missing one, since
        // answerWindows has already been compared above.
        if (answers->answerPanel()) {
            EXPECT_EQ(answers->answerPanel()->currentIndex(), 1);
        }
        if (answers->publishPanel()) {
            EXPECT_EQ(answers->publishPanel()->currentIndex(), 1);
        }
        // The restore is tracked once in every row, even when no window opens.
        EXPECT_EQ(trackedCount(QStringLiteral("pptastart")), 1);
        // This record is separate from the current question and needs its own clearing. An "A"
        // left here could spoil the last row, which expects an empty list.
        core()->m_wrongAnswerInfo.clear();
        core()->m_currentQuestion.clear();
    }
    // No quiz at all: the record stays, still freed.
    const int freed = freedCount(SignalEventType::CURRENT_QUESTION);
    inject(SignalEventType::CURRENT_QUESTION, QString(), 0, new CurrentQuestionInfo);
    EXPECT_EQ(core()->m_currentQuestion.questionSeq, -1);
    EXPECT_EQ(freedCount(SignalEventType::CURRENT_QUESTION), freed + 1);
}

// Published outranks everything and gives 5, even for a quiz that has not ended. After that an
// ended quiz gives 4 if it has questions and 3 if it has none, and a running one gives 2.
TEST_F(QuizHandsHandlers, CurrentQuestionGivesLecturersTheAnswerState) {
    struct Row {
        bool ended, published, answered;
        int state;
    } rows[] = {{false, false, false, 2},
                {true, false, false, 3},
                {true, false, true, 4},
                {true, true, true, 5},
                {false, true, false, 5}};
    makeWindow(Role::Teacher, Lesson::Small, false);
    for (const Row& row : rows) {
        clearCalls();
        auto* info = new CurrentQuestionInfo;
        info->questionSeq = 3;
        info->questionEnded = row.ended;
        info->questionPublished = row.published;
        // An empty question is enough: the state depends on the list having an entry, not on its
        // contents.
        if (row.answered) info->questions.append(KtQuestion());
        inject(SignalEventType::CURRENT_QUESTION, QString(), 0, info);
        EXPECT_EQ(calls("emitAnswerState"), QStringList{QString::number(row.state)});
    }
}

// For one question the kind is 3 if right and 4 if wrong, with the coins as value. For several it
// is 5 while the quiz is open and 7 once it has ended, with value 0: two proofs of 20 coins do not
// show 40. A small lesson leaves out the message for a repeated single answer and for an ended
// compound quiz.
TEST_F(QuizHandsHandlers, SubmitAcknowledgementBriefs) {
    struct Row {
        const char* name;
        Lesson lesson;
        const char* category;  // of the running quiz
        bool ended;
        bool answered;  // m_questionAnswered before
        int proofs;
        bool correct;
        const char* brief;  // "" for none
    } rows[] = {
        {"single right", Lesson::Big, "SINGLE", false, false, 1, true, "3, 20, , "},
        {"single wrong", Lesson::Big, "single", false, false, 1, false, "4, 20, , "},
        {"single again in a small lesson", Lesson::Small, "SINGLE", false, true, 1, true, ""},
        {"single again in a big lesson", Lesson::Big, "SINGLE", false, true, 1, true, "3, 20, , "},
        {"multiple, ended, big", Lesson::Big, "COMPOUND", true, false, 2, true, "7, 0, , "},
        {"multiple, ended, small", Lesson::Small, "COMPOUND", true, false, 2, true, ""},
        {"multiple, open", Lesson::Small, "COMPOUND", false, false, 2, true, "5, 0, , "},
        {"no category, one proof", Lesson::Big, "", false, false, 1, false, "4, 20, , "},
        {"no category, two proofs", Lesson::Big, "", false, false, 2, false, "5, 0, , "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(Role::Student, row.lesson, false);
        clearCalls();
        core()->m_currentQuestion.clear();
        // The category is matched without regard to case, as the "single" row shows. When it is
        // empty, the number of proofs decides: one is treated as a single question, two as a
        // compound quiz.
        core()->m_currentQuestion.category = QString::fromLatin1(row.category);
        core()->m_currentQuestion.questionEnded = row.ended;
        core()->m_questionAnswered = row.answered;
        window()->showChatEmotionPanel(true);
        // The guarded pointer lets the test notice if the panel was deleted while the event was
        // handled, before isHidden is called on it.
        QPointer<CChatEmotionPanel> emotions = window()->findChild<CChatEmotionPanel*>();
        // The student's answer panel and its bar are open.
        window()->showAnswerPanel(true, 1);
        window()->showPanelBar(true, PanelType::ANSWER_PANEL, QStringLiteral("t"));
        ASSERT_EQ(answerWindows(), (QStringList{"panel", "bar"}));
        // Opening the panels may have recorded calls, so the list is emptied again right before
        // the event.
        clearCalls();
        auto* result = new ProofResult;
        for (int i = 0; i < row.proofs; ++i)
            result->questionProofResults.append(proof(i + 1, row.correct, 20));
        inject(SignalEventType::SUBMIT_QUESTION_ACK, QString(), 0, result);
        EXPECT_EQ(calls("showBriefCoveredMsgWidget"),
                  *row.brief ? QStringList{QString::fromLatin1(row.brief)} : QStringList());
        EXPECT_TRUE(answerWindows().isEmpty());
        // A finished compound quiz puts the open emotion panel away, and so
        // does every brief message.
        ASSERT_TRUE(emotions);
        // The row "multiple, ended, small" has no brief and still hides the panel, by the first
        // condition. "Single again in a small lesson" meets neither, so there the panel must stay.
        EXPECT_EQ(emotions->isHidden(), (row.proofs > 1 && row.ended) || *row.brief);
        EXPECT_TRUE(core()->m_currentQuestion.questionSubmitted);
        // The flag is used up by the acknowledgement: the two "single again" rows start with true
        // and must end with false.
        if (row.proofs == 1 && !row.ended) {
            EXPECT_FALSE(core()->m_questionAnswered);
        }
    }
    // A failed submission forgets the pending answers.
    core()->m_currentQuestion.proofResults = {proof(1)};
    inject(SignalEventType::SUBMIT_QUESTION_ACK, QStringLiteral("late"), -1, new ProofResult);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("提交答题失败(late)")});
    EXPECT_TRUE(core()->m_currentQuestion.proofResults.at(0).submittedOptions.isEmpty());
    core()->m_questionAnswered = false;
    core()->m_currentQuestion.clear();
}

TEST_F(QuizHandsHandlers, EndingAQuiz) {
    makeWindow(Role::Student, Lesson::Small, false);
    struct Row {
        bool submitted;
        bool brief;
    } rows[] = {{true, false}, {false, true}};
    for (const Row& row : rows) {
        clearCalls();
        // With toolQuestion set the end of the quiz passes without a message; otherwise the
        // student gets brief 16.
        core()->m_answerStatistics.toolQuestion = row.submitted;
        // The first row leaves the flag true, so it is lowered again for the second row to prove
        // anything.
        core()->m_currentQuestion.questionEnded = false;
        auto* ended = new CommonQuestionAck;
        ended->questionSeq = 9;
        inject(SignalEventType::END_QUESTION, QString(), 0, ended);
        EXPECT_TRUE(core()->m_currentQuestion.questionEnded);
        EXPECT_EQ(calls("emitEndQuestion"), QStringList{QStringLiteral("9")});
        EXPECT_EQ(calls("showBriefCoveredMsgWidget"),
                  row.brief ? QStringList{brief(16, 0)} : QStringList());
    }
    // The statistics belong to the core and would stay set for whatever runs next.
    core()->m_answerStatistics = StudentAnswerStaticInfo();

    // The lecturer's end: state 3, then the result one second later.
    makeWindow(Role::Teacher, Lesson::Small, false);
    window()->showAnswerResult(true, AnswerState::ANSWERING);
    inject(SignalEventType::END_QUESTION_ACK, QStringLiteral("gone"), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("结束答题失败(gone)")});
    // A refused end must not start the countdown. The test accepts both a timer that was not made
    // yet and one that stands idle.
    EXPECT_FALSE(window()->endAnswerTimer() && window()->endAnswerTimer()->isActive());
    inject(SignalEventType::END_QUESTION_ACK);
    EXPECT_EQ(calls("emitAnswerState"), QStringList{QStringLiteral("3")});
    ASSERT_TRUE(window()->endAnswerTimer());
    EXPECT_TRUE(window()->endAnswerTimer()->isActive());
    // The interval and the single shot are checked on the timer itself, and its slot is then
    // called directly, so the test need not wait the second.
    EXPECT_EQ(window()->endAnswerTimer()->interval(), 1000);
    EXPECT_TRUE(window()->endAnswerTimer()->isSingleShot());
    ASSERT_TRUE(CAnswerMachineManager::instance()->answerResult());
    window()->onEndAnswerTimeout();
    EXPECT_TRUE(core()->m_currentQuestion.questionEnded);
    FormAnswerResult* result = CAnswerMachineManager::instance()->answerResult();
    // isVisibleTo asks whether the button would show if the result form were shown, so the answer
    // does not depend on the form being on the screen.
    EXPECT_TRUE(result->anotherButton()->isVisibleTo(result));
    EXPECT_FALSE(result->endButton()->isVisibleTo(result));
}

TEST_F(QuizHandsHandlers, StudentsQuizNoticesAndPrompts) {
    makeWindow(Role::Student, Lesson::Big, false);
    inject(SignalEventType::PUBLISH_QUESTION_ANSWER, QString(), 0, new QuestionInfo);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("老师已公布答案")});
    EXPECT_EQ(answerWindows(), QStringList{"published"});
    ASSERT_TRUE(CAnswerMachineManager::instance()->publishPanel());
    EXPECT_EQ(CAnswerMachineManager::instance()->publishPanel()->currentIndex(), 1);
    dropToasts();
    window()->showAnswerPanel(true, 1);
    // The bar is opened for the published answers here and for the answer panel further down, so
    // closing is tested with both kinds.
    window()->showPanelBar(true, PanelType::PUBLISH_PANEL, QStringLiteral("t"));
    inject(SignalEventType::HIDE_QUESTION_ANSWER, QString(), 0, new CommonQuestionAck);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("老师已隐藏答案")});
    EXPECT_TRUE(answerWindows().isEmpty());
    // Clearing closes the three as well.
    window()->showAnswerPanel(true, 1);
    window()->showPublishPanel(true, 1);
    window()->showPanelBar(true, PanelType::ANSWER_PANEL, QStringLiteral("t"));
    ASSERT_EQ(answerWindows(), (QStringList{"panel", "published", "bar"}));
    clearCalls();
    inject(SignalEventType::CLEAR_QUESTION);
    EXPECT_TRUE(answerWindows().isEmpty());

    struct Row {
        const char* text;
        bool hint;
    } rows[] = {{"QUESTION_DURATION_EXCESS", true},
                {"question_duration_excess", true},
                {"QUESTION_DURATION", false},
                {"", false}};
    for (const Row& row : rows) {
        clearCalls();
        // The text must match as a whole, in either case: QUESTION_DURATION is only the beginning
        // of the expected word and gives no hint.
        inject(SignalEventType::QUESTION_PROMPT, QString::fromLatin1(row.text));
        EXPECT_EQ(calls("showSlideMsgWidget"),
                  row.hint ? QStringList{QStringLiteral("6")} : QStringList())
            << row.text;
    }

    // A new quiz: the student's panel opens.
    clearCalls();
    // The quiz carries no questions, yet the panel opens at index 1, so the opening does not wait
    // for them.
    auto* quiz = new QuestionInfo;
    quiz->seq = 12;
    quiz->category = QStringLiteral("SINGLE");
    inject(SignalEventType::START_QUESTION, QString(), 0, quiz);
    EXPECT_EQ(core()->m_currentQuestion.questionSeq, 12);
    EXPECT_EQ(answerWindows(), QStringList{"panel"});
    ASSERT_TRUE(CAnswerMachineManager::instance()->answerPanel());
    EXPECT_EQ(CAnswerMachineManager::instance()->answerPanel()->currentIndex(), 1);
    core()->m_currentQuestion.clear();
}

// A teacher named 王 becomes 王老师 and a tutor 王班主任, while a student's name is passed on unchanged
// whatever it ends in.
TEST_F(QuizHandsHandlers, RedPacketsAndGrabs) {
    makeWindow(Role::Student, Lesson::Small, false);
    // A name that already ends in its role word gets no second one.
    struct Row {
        const char* role;
        const char* name;
        const char* label;
    } rows[] = {{"TEACHER", "王", "王老师"},       {"TUTOR", "王", "王班主任"},
                {"STUDENT", "王", "王"},           {"TEACHER", "王老师", "王老师"},
                {"TUTOR", "王班主任", "王班主任"}, {"STUDENT", "王老师", "王老师"}};
    for (const Row& row : rows) {
        clearCalls();
        auto* sender = new KtUserInfo;
        sender->name = QString::fromUtf8(row.name);
        sender->role = QString::fromLatin1(row.role);
        // The group's number becomes the value of the brief and its name the extra text, so the
        // first row reads "8, 77, 王老师, normal".
        sender->groupSeq = 77;
        sender->groupName = QStringLiteral("normal");
        inject(SignalEventType::GIVE_RED_PACKET, QString(), 0, sender);
        EXPECT_EQ(calls("showBriefCoveredMsgWidget"),
                  QStringList{brief(8, 77, row.label, "normal")});
    }
    // The count runs over the whole loop, because clearCalls does not empty the tracking record.
    EXPECT_EQ(trackedCount(QStringLiteral("redreceived")), 6);
    struct Grab {
        int amount;
        int kind;
    } grabs[] = {{0, 10}, {-1, 10}, {1, 9}, {5, 9}};
    for (const Grab& g : grabs) {
        clearCalls();
        // The event's number is the amount here, not an error code. Above zero it gives kind 9,
        // otherwise kind 10, and it is passed on as it came: -1 is recorded as "10, -1, , ".
        inject(SignalEventType::GRAB_RED_PACKET_ACK, QString(), g.amount);
        EXPECT_EQ(calls("showBriefCoveredMsgWidget"), QStringList{brief(g.kind, g.amount)});
    }
}

// The early event neither shows a message nor uses up the single showing. Of the two that come
// during the lesson, the first shows and the second is ignored.
TEST_F(QuizHandsHandlers, SignOnOncePerWindow) {
    makeWindow(Role::Student, Lesson::Small, false);
    inject(SignalEventType::CURRENT_SIGN_ON, QString(), 30);  // before the lesson: nothing
    EXPECT_TRUE(calls("showBriefCoveredMsgWidget").isEmpty());
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    inject(SignalEventType::CURRENT_SIGN_ON, QString(), 30);
    inject(SignalEventType::CURRENT_SIGN_ON, QString(), 30);
    EXPECT_EQ(calls("showBriefCoveredMsgWidget"), QStringList{brief(0, 30)});

    clearCalls();
    inject(SignalEventType::SIGN_ON_ACK, QStringLiteral("closed"), -1, new QVariantList);
    EXPECT_EQ(tipText(), QStringLiteral("签到失败(closed)"));
    // The first element is the value shown and the second picks the kind: 50 with true gives "2,
    // 50", 40 with false gives "1, 40". The third does not appear in the brief.
    inject(SignalEventType::SIGN_ON_ACK, QString(), 0, new QVariantList{50, true, 10});
    inject(SignalEventType::SIGN_ON_ACK, QString(), 0, new QVariantList{40, false, 10});
    // Two elements are too few, so this one is dropped without a message.
    inject(SignalEventType::SIGN_ON_ACK, QString(), 0, new QVariantList{40, false});  // short
    EXPECT_EQ(calls("showBriefCoveredMsgWidget"), (QStringList{brief(2, 50), brief(1, 40)}));
    // Four payloads went in, and the failed and the short one must be freed like the two that were
    // shown.
    EXPECT_EQ(freedCount(SignalEventType::SIGN_ON_ACK), 4);
}

TEST_F(QuizHandsHandlers, LecturerStatusDrivesPresenceClockAndSeats) {
    makeWindow(Role::Student, Lesson::Small, false);
    ASSERT_TRUE(window()->studentListWidget());
    auto* status = new LecturerStatusInfo;
    status->teacherOnline = true;
    // The time does not fit in 32 bits, so the check further down also shows that it reaches the
    // clock uncut.
    status->lecturerStartTime = 1700000000123;
    status->groupStudentCapacity = 8;
    KtUserInfo tutor;
    tutor.userId = QStringLiteral("tu-4");
    status->tutors = {tutor};
    inject(SignalEventType::LECTURER_STATUS_ACK, QString(), 0, status);
    EXPECT_EQ(calls("processTeacherOnline"), QStringList{QStringLiteral("1")});
    // tutorOnline was not set in the payload. The tutor is reported offline, yet still enters the
    // list's tutor map below.
    EXPECT_EQ(calls("processTutorOnline"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(calls("syncCourseClock"), QStringList{QStringLiteral("1700000000123")});
    EXPECT_EQ(core()->m_groupStudentCapacity, 8);
    EXPECT_TRUE(logged(QStringLiteral("setGroupSeatCount 8")));
    ASSERT_TRUE(window()->studentListWidget());
    EXPECT_TRUE(window()->studentListWidget()->tutorMap().contains(QStringLiteral("tu-4")));
    clearCalls();
    // With a failing result the payload is ignored. Its default values would otherwise report the
    // teacher as offline.
    inject(SignalEventType::LECTURER_STATUS_ACK, QString(), -1, new LecturerStatusInfo);
    EXPECT_TRUE(calls("processTeacherOnline").isEmpty());
}

// One event has to reach several separate records of the same student: the camera tile, the
// student list and the group room seat. Each is read on its own, since updating one does not prove
// the others.
TEST_F(QuizHandsHandlers, HandsReachListTilesAndCounter) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CHandsupToolWidget* counter = window()->handsUpToolWidget();
    ASSERT_TRUE(counter);
    CStudentListWidget* list = window()->studentListWidget();
    ASSERT_TRUE(list);
    StudentGroup group;
    for (const char* id : {"s1", "s2"}) {
        auto* record = new KtUserInfo;
        record->userId = QString::fromLatin1(id);
        record->online = true;
        group.students.append(record);
    }
    QList<StudentGroup> groups{group};
    list->updateGroups(groups);
    KtUserInfo s1;
    s1.userId = QStringLiteral("s1");
    // Only s1 gets a tile and only s2 a seat, so both places are tried within a single event.
    auto* tile = new CCameraDisplayWidget(1, 0, s1, window(), window());
    window()->setStudentCameras({tile});
    // s2 sits in the group room too.
    DrillRoomSeatInfo seat;
    seat.seatName = QStringLiteral("A");
    seat.occupied = true;
    seat.userInfo.userId = QStringLiteral("s2");
    CGroupRoomManager::instance()->setSeatInfoList({seat});
    auto* hands = new HandsUpInfo;
    hands->userIds = QStringList{QStringLiteral("s1"), QStringLiteral("s2")};
    // The two counts differ on purpose, 2 and 9, so that mixing them up at the counter would be
    // noticed.
    hands->handsUpCount = 2;
    hands->handsSum = 9;
    inject(SignalEventType::HANDS_UP, QString(), 0, hands);
    EXPECT_TRUE(tile->userInfo().handsUp);
    EXPECT_EQ(counter->getHandsUpCount(), 2);
    EXPECT_EQ(counter->totalCount(), 9);
    EXPECT_TRUE(list->findUser(QStringLiteral("s1"))->handsUp);
    EXPECT_TRUE(list->findUser(QStringLiteral("s2"))->handsUp);
    // The size is checked first because at(0) on an empty list would stop the program.
    ASSERT_EQ(CGroupRoomManager::instance()->seats().size(), 1);
    EXPECT_TRUE(CGroupRoomManager::instance()->seats().at(0).user->handsUp);
    auto* down = new HandsUpInfo;
    down->userIds = QStringList{QStringLiteral("s1")};
    inject(SignalEventType::HANDS_DOWN, QString(), 0, down);
    EXPECT_FALSE(tile->userInfo().handsUp);
    EXPECT_FALSE(list->findUser(QStringLiteral("s1"))->handsUp);
    inject(SignalEventType::HANDS_UP_ACK, QString(), -1);  // not a student's: nothing
    EXPECT_TRUE(toasts().isEmpty());

    // A student's own hand, on the tool bar.
    makeWindow(Role::Student, Lesson::Small, false);
    ASSERT_TRUE(window()->studentToolsWidget());
    // Without a text from the server the toast falls back to a fixed message. The next event
    // brings a text, which is then shown alone, with nothing around it.
    inject(SignalEventType::HANDS_UP_ACK, QString(), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("举手失败")});
    dropToasts();
    inject(SignalEventType::HANDS_UP_ACK, QStringLiteral("不能举手"), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("不能举手")});
    dropToasts();
    // The tracking so far is dropped, so both counts below belong to the lowering of the hand.
    clearTracked();
    inject(SignalEventType::HANDS_DOWN_ACK);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("你已取消举手")});
    EXPECT_EQ(trackedCount(QStringLiteral("hand_up_again")), 1);
    // The bar lowered the hand.
    EXPECT_EQ(trackedCount(QStringLiteral("rdhd")), 1);
    // The tool bar swaps its two buttons, so after lowering the hand the one for raising it must
    // be on offer again.
    EXPECT_FALSE(window()->studentToolsWidget()->handsUpButton()->isHidden());
    EXPECT_TRUE(window()->studentToolsWidget()->handsDownButton()->isHidden());
}

TEST_F(QuizHandsHandlers, ExamResultsAndAnswerDone) {
    makeWindow(Role::Student, Lesson::Small, false);
    inject(SignalEventType::EXAM_RESULT_YES, QString(), 4);
    inject(SignalEventType::EXAM_RESULT_NO, QString(), 2);
    // The number 7 is not passed on: this event gives brief 6 with value 0, while the two exam
    // results above keep their 4 and 2.
    inject(SignalEventType::ORX_DO_ANSWER_DONE, QString(), 7);
    EXPECT_EQ(calls("showBriefCoveredMsgWidget"),
              (QStringList{brief(12, 4), brief(13, 2), brief(6, 0)}));

    // The courseware page's own end of a fill-in answer: once, no payload.
    coursewarePage()->pageToQt(QStringLiteral("studentOrxQuestionDone"),
                               QStringLiteral(R"({"questionId":"q1","questionTypeId":3})"));
    coursewarePage()->pageToQt(QStringLiteral("studentOrxQuestionDone"),
                               QStringLiteral(R"({"questionId":"q1","questionTypeId":2})"));
    // The calls were not cleared, so the three earlier briefs come first. The two page messages,
    // which differ in questionTypeId alone, add one entry between them.
    EXPECT_EQ(calls("showBriefCoveredMsgWidget"),
              (QStringList{brief(12, 4), brief(13, 2), brief(6, 0), brief(6, 0)}));
    CKtVoCore::instance()->m_answerStatistics = StudentAnswerStaticInfo();
}

TEST_F(QuizHandsHandlers, TwoObsoleteNoticesStartOneUpdateCheck) {
    // The service must be listening before its address can be put into the configuration, and both
    // must be ready before a notice starts the check.
    http = std::make_unique<KtVoTest::HttpService>();
    ASSERT_TRUE(http->start()) << http->errorString().toStdString();
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/update/check.json")),
                  KtVoTest::HttpReply(200).json(QJsonObject{{QStringLiteral("code"), 1}}));
    CKtVoCore::instance()->m_appConfig.urls.checkUpdateUrl =
        http->url(QStringLiteral("/update/check.json"));
    // Requests are counted by path, so other traffic to the same service does not disturb the
    // result.
    auto checks = [this] {
        int n = 0;
        for (const QJsonValue& r : http->requests())
            if (r.toObject().value(QStringLiteral("path")).toString() ==
                QLatin1String("/update/check.json"))
                ++n;
        return n;
    };
    makeWindow(Role::Student, Lesson::Small, false);
    inject(SignalEventType::VERSION_OBSOLETE, QString());  // no text: nothing
    EXPECT_FALSE(window()->clientUpdate());
    inject(SignalEventType::VERSION_OBSOLETE, QStringLiteral("2.0 is too old"));
    auto* update = qobject_cast<CClientUpdate*>(window()->clientUpdate());
    ASSERT_TRUE(update);
    inject(SignalEventType::VERSION_OBSOLETE, QStringLiteral("2.1 is too old"));
    // The second notice replaces the stored text but keeps the running check object, so the
    // pointer is unchanged and the window has one such child.
    EXPECT_EQ(window()->clientUpdate(), update);
    EXPECT_EQ(window()->findChildren<CClientUpdate*>().size(), 1);
    EXPECT_EQ(window()->obsoleteVersionText(), QStringLiteral("2.1 is too old"));
    ASSERT_TRUE(
        KtVoTest::HttpService::waitUntil([&] { return checks() >= 1; }, KtVoTest::scaledMs(10000)));
    // The wait above ends with the first request. Events run for another 300 ms to give a second
    // one time to arrive before the exact count.
    pump(300);
    EXPECT_EQ(checks(), 1);
}

// Without the program's update maker (a window made outside the program) an
// obsolete notice keeps its text and starts no check.
TEST_F(QuizHandsHandlers, ObsoleteNoticeWithoutAnUpdateMakerStartsNoCheck) {
    // The empty maker has to be set before the notice arrives, since that is when a check would be
    // made.
    IClientUpdateCheck::setMaker({});
    makeWindow(Role::Student, Lesson::Small, false);
    inject(SignalEventType::VERSION_OBSOLETE, QStringLiteral("2.0 is too old"));
    EXPECT_FALSE(window()->clientUpdate());
    EXPECT_EQ(window()->obsoleteVersionText(), QStringLiteral("2.0 is too old"));
    // The search uses the interface type, so it would find a check of any implementation, not just
    // CClientUpdate.
    EXPECT_TRUE(window()->findChildren<IClientUpdateCheck*>().isEmpty());
}

// The quiz's statistics reach the feature hub whole, each by its code's kind,
// and a failed answer reaches nobody.
TEST_F(QuizHandsHandlers, StatisticsGoToTheHubByKind) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    Uifeatures* hub = Uifeatures::instance();
    // The hub is shared and outlives windows, so the spies are connected here and count just what
    // this test sends.
    QSignalSpy statistics(hub, &Uifeatures::sigUpdateAnswerStatistics);
    QSignalSpy lists(hub, &Uifeatures::sigUpdateAnswerStatisticsList);
    QSignalSpy pages(hub, &Uifeatures::sigUpdateAnswerResultPage);
    inject(SignalEventType::SUBMIT_QUESTION, QString(), 0, new QuestionStatistics);
    inject(SignalEventType::QUESTION_STAT_ACK, QString(), 0, new QuestionStatistics);
    inject(SignalEventType::SUBMIT_QUESTION_CHUNK, QString(), 0, new QuestionStatisticsList);
    inject(SignalEventType::QUESTION_RESULT_PAGE_ACK, QString(), 0, new QuestionResultPage);
    // The pushed statistics and the answer to a request end in the same signal, hence two; the
    // chunk and the result page have signals of their own.
    EXPECT_EQ(statistics.count(), 2);
    EXPECT_EQ(lists.count(), 1);
    EXPECT_EQ(pages.count(), 1);
    // The failing code is a positive 1 here, so failure means any result other than 0 for this
    // event, not just -1.
    inject(SignalEventType::QUESTION_STAT_ACK, QStringLiteral("busy"), 1, new QuestionStatistics);
    EXPECT_EQ(statistics.count(), 2);
}

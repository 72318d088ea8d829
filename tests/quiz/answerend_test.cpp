// The student's answer panel at the end of a question, folded into the answer
// bar and back, its draft when the student leaves, and the snapshot of a
// running question on entering again.
#include "studentpanelstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

using namespace StudentPanelsTest;
using QuizTest::globalPos;
using ClassroomTest::Lesson;

namespace {

// Drives a student's window through questions and checks three things after each event: which of
// the panel, bar and published windows exist, what the core's current question and flags hold, and
// what the server received. A question opens the answer panel, pressing its tab folds it into the
// bar, and then an end, a departure or a snapshot arrives. The core is one shared instance, so
// loops over rows close the windows and reset the state before the next row. A server mark is
// taken before the action, and the server is waited for before its messages are compared.
class QuizAnswerEnd : public StudentPanelFixture {
protected:
    static CKtVoCore* core() { return CKtVoCore::instance(); }
};

// The server's reply to a submission: question 1 judged correct. It is the same for all rows, so a
// closed bar shows that the reply was used, not that the answer was right.
const char kJudgedEndB[] =
    R"([{"success":true,"data":{"questionProofResults":[{"index":1,"correct":true,"awardCoin":2}]}}])";

}  // namespace

// A small lesson submits at the end even with nothing chosen, while a big one stays silent unless
// a choice stands. A question already judged, or an end that names another question, sends
// nothing. In all these cases the panel still closes.
TEST_F(QuizAnswerEnd, TheEndSubmitsWhatTheLessonAsksAndClosesThePanel) {
    struct Row {
        const char* name;
        Lesson lesson;
        // Untouched and emptied differ in what is sent: "" gives an empty submitResults, while
        // "AA" leaves a record for question 1 with empty resultOptions.
        const char* choices;  // clicked on question 1 ("AA" chooses and clears)
        bool submitted;       // the session's question already judged
        // The question started is 20; 21 stands for an end that belongs to another one.
        int endSeq;
        const char* sent;  // the submission, "" for none
        bool proofAsked;   // its acknowledgement closes the bar
        bool answered;     // the classroom's flag afterwards
    } rows[] = {
        {"small, unanswered", Lesson::Small, "", false, 20,
         R"([{"submitResults":[]},20])", false, false},
        {"small, emptied", Lesson::Small, "AA", false, 20,
         R"([{"submitResults":[{"index":1,"resultOptions":[]}]},20])", false, false},
        {"big, unanswered", Lesson::Big, "", false, 20, "", false, false},
        {"big, emptied", Lesson::Big, "AA", false, 20, "", false, false},
        {"small, answered", Lesson::Small, "B", false, 20,
         R"([{"submitResults":[{"index":1,"resultOptions":["B"]}]},20])", true, true},
        {"big, answered", Lesson::Big, "B", false, 20,
         R"([{"submitResults":[{"index":1,"resultOptions":["B"]}]},20])", true, true},
        {"AI lesson, answered", Lesson::Ai, "BC", false, 20,
         R"([{"submitResults":[{"index":1,"resultOptions":["B","C"]}]},20])", true, true},
        {"small, already judged", Lesson::Small, "B", true, 20, "", false, true},
        {"small, another question's end", Lesson::Small, "B", false, 21, "", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        studentWindow(row.lesson);
        ASSERT_TRUE(ackEvent("submit_question", kJudgedEndB));
        // The type allows several choices, which the "BC" row needs, even though the category is
        // SINGLE: that goes here with a set of one question.
        startQuestion(20, QStringLiteral("SINGLE"), {question(1, kMultipleType, "ABCD", "B")});
        ASSERT_TRUE(panel());
        choose(panel(), QString::fromLatin1(row.choices));
        core()->m_currentQuestion.questionSubmitted = row.submitted;
        // Set to the opposite of what the end should leave, so that the later checks prove a
        // change.
        core()->m_answerStatistics.orxQuestion = true;
        core()->m_questionAnswered = false;
        // Folded: the bar stands for it while the end arrives.
        pressTab(panel());
        ASSERT_TRUE(bar());
        // Watches the object itself: panel() is null as soon as the end is handled, but the widget
        // is deleted only once the event queue is flushed.
        QPointer<CAnswerPanel> folded = panel();
        const size_t mark = serverMark();
        emit Uifeatures::instance()->sigEndQuestion(row.endSeq);

        const bool sends = *row.sent != '\0';
        // Follows the sending and not the choice: an empty submission from a small lesson sets it
        // too. toolQuestion is the reverse, true for a standing choice even when nothing is sent.
        EXPECT_EQ(core()->m_questionAnswered, sends);
        EXPECT_EQ(core()->m_answerStatistics.toolQuestion, row.answered);
        EXPECT_FALSE(core()->m_answerStatistics.orxQuestion);
        // The panel closes; its bar stays.
        EXPECT_EQ(panel(), nullptr);
        QuizTest::flush();
        EXPECT_TRUE(folded.isNull());
        // Lets the server's side catch up. Without it an empty list could just mean that the
        // submission is still on its way, and the bar's closing waits for the reply.
        roundTrip();
        EXPECT_EQ(sent("submit_question", mark),
                  sends ? QStringList{QString::fromLatin1(row.sent)} : QStringList());
        // Only a submission that asked for its results is judged and closes the bar.
        EXPECT_EQ(bar() == nullptr, row.proofAsked);
        EXPECT_EQ(core()->m_currentQuestion.questionSubmitted, row.submitted || row.proofAsked);
        // What was sent is kept to be judged, one entry an answer record.
        EXPECT_EQ(core()->m_currentQuestion.proofResults.size(), sends && *row.choices ? 1 : 0);
        manager()->closePanelBar();
        QuizTest::flush();
        resetStudentState();
    }
}

// Here the end comes in as a server event and not as the local signal. D is not the right answer,
// B, and is submitted just as chosen.
TEST_F(QuizAnswerEnd, TheServersEndReachesAFoldedPanel) {
    studentWindow(Lesson::Big);
    startQuestion(22, QStringLiteral("SINGLE"), {question(1, kSingleType, "ABCD", "B")});
    choose(panel(), QStringLiteral("D"));
    pressTab(panel());
    const size_t mark = serverMark();
    auto* ended = new CommonQuestionAck;
    ended->questionSeq = 22;
    inject(SignalEventType::END_QUESTION, QString(), 0, ended);
    EXPECT_TRUE(core()->m_currentQuestion.questionEnded);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(bar());
    // Answered: no cover for an unanswered question, the flag stays for the answer.
    EXPECT_TRUE(core()->m_questionAnswered);
    roundTrip();
    EXPECT_EQ(sent("submit_question", mark),
              QStringList{R"([{"submitResults":[{"index":1,"resultOptions":["D"]}]},22])"});
}

TEST_F(QuizAnswerEnd, FoldingKeepsThePageAndTheChoices) {
    studentWindow();
    startQuestion(23, QStringLiteral("COMPOUND"), compoundSet(3));
    CAnswerPanel* p = panel();
    ASSERT_TRUE(p);
    // Moves to question 2, so that a fold that forgot the page would come back visibly at question
    // 1.
    button(p, "next_question")->click();
    choose(p, QStringLiteral("BD"));
    // A press beside the tab does nothing.
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(bar());
    EXPECT_TRUE(p->isVisible());
    // Either mouse button on the bar brings the panel back, and a second round shows that folding
    // can be repeated.
    for (Qt::MouseButton click : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(click == Qt::LeftButton ? "left" : "right");
        pressTab(p);
        ASSERT_TRUE(bar());
        EXPECT_EQ(bar()->title(), barText(QStringLiteral(" 2/3")));
        EXPECT_EQ(bar()->panelState(), PanelType::ANSWER_PANEL);
        EXPECT_EQ(bar()->questionIndex(), 2);
        EXPECT_TRUE(bar()->isVisible());
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(panel(), p);  // hidden, not closed
        QPointer<CPanelBar> folded = bar();
        QTest::mousePress(folded, click, Qt::NoModifier, QPoint(45, 13));
        EXPECT_EQ(bar(), nullptr);
        QuizTest::flush();
        EXPECT_TRUE(folded.isNull());
        // The very same panel object returns, which is how the page and the choices survive: they
        // are never copied out and restored.
        ASSERT_EQ(panel(), p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->currentIndex(), 2);
        EXPECT_EQ(choicesText(p), QStringLiteral("A[B]C[D]"));
    }

    // One question: its title has no page, and it comes back at question 1.
    startQuestion(24, QStringLiteral("SINGLE"), {question(1, kMultipleType, "ABCD", "B")});
    pressTab(panel());
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->title(), barText(QStringLiteral(" 多选")));
    EXPECT_EQ(bar()->questionIndex(), 0);
    QTest::mousePress(bar(), Qt::LeftButton, Qt::NoModifier, QPoint(45, 13));
    ASSERT_TRUE(panel());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->currentIndex(), 1);

    // A bar that stands for no panel only closes.
    manager()->closeAnswerPanel();
    // The old panel has to be gone first, or the last check could not tell it from one opened by
    // the press.
    QuizTest::flush();
    window()->showPanelBar(true, PanelType::NO_PANEL, QStringLiteral("x"));
    ASSERT_TRUE(bar());
    QTest::mousePress(bar(), Qt::LeftButton, Qt::NoModifier, QPoint(45, 13));
    EXPECT_FALSE(bar() || panel() || published());
}

TEST_F(QuizAnswerEnd, LeavingSavesTheDraftBeforeTheWindowsClose) {
    studentWindow();
    startQuestion(25, QStringLiteral("COMPOUND"), compoundSet(2));
    choose(panel(), QStringLiteral("A"));
    button(panel(), "next_question")->click();
    choose(panel(), QStringLiteral("CD"));
    // The publish panel and the bar are opened by hand beside the visible answer panel, so that
    // leaving has all three windows to close.
    window()->showPublishPanel(true, 1);
    window()->showPanelBar(true, PanelType::ANSWER_PANEL, tabText(QStringLiteral(" 2/2")));
    ASSERT_TRUE(panel() && published() && bar());
    const size_t mark = serverMark();
    window()->quitClassroom(false, false);
    EXPECT_FALSE(panel() || published() || bar());
    ASSERT_TRUE(waitServerEvent("save_question", mark));
    // The draft covers both pages, including question 1, which was not on display when the student
    // left. It goes out as a save and not as a submission.
    EXPECT_EQ(sent("save_question", mark),
              QStringList{R"([{"saveResults":[{"index":1,"resultOptions":["A"]},)"
                          R"({"index":2,"resultOptions":["C","D"]}]},25])"});
}

// The three flags choose the window: a running question opens the panel, an ended and published
// one the published answers, and one submitted but still running opens neither.
TEST_F(QuizAnswerEnd, ASnapshotOnEnteringShowsTheDraftOrThePublishedAnswers) {
    struct Row {
        const char* name;
        bool ended, published, submitted;
        const char* shown;  // "panel", "published" or ""
    } rows[] = {
        {"running", false, false, false, "panel"},
        {"ended and published", true, true, true, "published"},
        {"submitted, running", false, false, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        studentWindow(Lesson::Small, false);
        auto* snapshot = new CurrentQuestionInfo;
        snapshot->questionSeq = 26;
        snapshot->category = QStringLiteral("COMPOUND");
        snapshot->questionEnded = row.ended;
        snapshot->questionPublished = row.published;
        snapshot->questionSubmitted = row.submitted;
        for (int i = 1; i <= 2; ++i) {
            AnswerProofResult record;
            record.question = question(i, kMultipleType, "ABCD", "B");
            // Saved and submitted options differ on purpose: reading the wrong list would give
            // "1:D 2:D" where "1:C 2:" is expected. Question 2 has no saved option, which must
            // stay empty and not fall back to D.
            record.savedOptions = i == 1 ? QStringList{"C"} : QStringList();
            record.submittedOptions = QStringList{"D"};
            snapshot->proofResults.append(record);
        }
        inject(SignalEventType::CURRENT_QUESTION, QString(), 0, snapshot);
        const QString shown = QString::fromLatin1(row.shown);
        EXPECT_EQ(panel() != nullptr, shown == QLatin1String("panel"));
        EXPECT_EQ(published() != nullptr, shown == QLatin1String("published"));
        // The draft's options, not the submitted ones.
        EXPECT_EQ(answersText(core()->m_currentQuestion.answers), QStringLiteral("1:C 2:"));
        if (panel()) {
            EXPECT_EQ(choicesText(panel()), QStringLiteral("AB[C]D"));
            EXPECT_EQ(paintedTitle(panel()), tabText(QStringLiteral(" 1/2")));
        }
        // Both are closed whichever one the row opened, so that the next row's checks see only its
        // own window.
        manager()->closeAnswerPanel();
        manager()->closePublishPanel();
        QuizTest::flush();
        resetStudentState();
    }
}

// The student's answer panel from the server's start of a question to the
// submission: its buttons, choices kept in the session, the requests at the
// server and their acknowledgements, paging a compound set and its
// confirmation, and the width an option count gives.
#include "studentpanelstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cpanelbar.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"

#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QJsonDocument>
#include <QPushButton>

using namespace StudentPanelsTest;
using QuizTest::globalPos;
using ClassroomTest::Lesson;

namespace {

class QuizAnswerPanel : public StudentPanelFixture {
protected:
    static CurrentQuestionInfo& running() { return CKtVoCore::instance()->m_currentQuestion; }
};

const char kJudgedRightB[] =
    R"([{"success":true,"data":{"questionProofResults":[{"index":1,"correct":true,"awardCoin":2}]}}])";

}  // namespace

TEST_F(QuizAnswerPanel, ASingleQuestionFromStartToItsResults) {
    studentWindow();
    clearTracked();
    startQuestion(7, QStringLiteral("SINGLE"), {question(1, kSingleType, "ABCD", "B")});
    CAnswerPanel* p = panel();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->size(), QSize(420, 140));
    EXPECT_EQ(globalPos(p), bandPlace(p));
    EXPECT_EQ(p->currentIndex(), 1);
    EXPECT_EQ(paintedTitle(p), tabText(QStringLiteral(" 单选")));
    EXPECT_TRUE(button(p, "prev_question")->isHidden());
    EXPECT_TRUE(button(p, "next_question")->isHidden());
    QPushButton* submit = button(p, "submit_question");
    EXPECT_FALSE(submit->isHidden());
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_EQ(choicesText(p), QStringLiteral("ABCD"));
    EXPECT_EQ(trackedCount(QStringLiteral("pptastart")), 1);
    // Where the demo's driver clicks (demo/scenes.py, ANSWER_BUTTONS).
    p->layout()->activate();
    const QList<QPushButton*> shown = choices(p);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(0)->geometry(), QRect(75, 63, 34, 34));
    EXPECT_EQ(shown.at(1)->geometry(), QRect(134, 63, 34, 34));
    EXPECT_EQ(shown.at(3)->geometry(), QRect(252, 63, 34, 34));
    EXPECT_EQ(submit->geometry(), QRect(346, 63, 34, 34));

    // One choice at a time; the session keeps it.
    choose(p, QStringLiteral("A"));
    EXPECT_TRUE(submit->isEnabled());
    choose(p, QStringLiteral("B"));
    EXPECT_EQ(choicesText(p), QStringLiteral("A[B]CD"));
    EXPECT_EQ(answersText(running().answers), QStringLiteral("1:B"));
    EXPECT_EQ(answersText(p->answers()), QStringLiteral("1:B"));

    // Submitted with the number, tracked; folded before its answer arrives,
    // the panel and its bar both close on it.
    ASSERT_TRUE(ackEvent("submit_question", kJudgedRightB));
    const size_t mark = serverMark();
    submit->click();
    EXPECT_EQ(trackedCount(QStringLiteral("pptastar")), 1);
    EXPECT_TRUE(CKtVoCore::instance()->m_answerStatistics.toolQuestion);
    EXPECT_FALSE(running().questionSubmitted);
    ASSERT_EQ(running().proofResults.size(), 1);
    EXPECT_EQ(running().proofResults.at(0).submittedOptions, QStringList{"B"});
    EXPECT_EQ(running().proofResults.at(0).question.normOptions, QList<QString>{"B"});
    pressTab(p);
    ASSERT_TRUE(bar());
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !panel() && !bar(); }, 5000));
    EXPECT_EQ(sent("submit_question", mark),
              QStringList{R"([{"submitResults":[{"index":1,"resultOptions":["B"]}]},7])"});
    EXPECT_TRUE(running().questionSubmitted);
    ASSERT_EQ(running().proofResults.size(), 1);
    const AnswerProofResult& kept = running().proofResults.at(0);
    EXPECT_EQ(kept.question.index, 1);
    EXPECT_TRUE(kept.correct);
    EXPECT_EQ(kept.awardCoin, 2);
    EXPECT_EQ(kept.submittedOptions, QStringList{"B"});
}

TEST_F(QuizAnswerPanel, AMultipleChoiceUnderSingleSendsItsEmptiedRecord) {
    studentWindow();
    startQuestion(8, QStringLiteral("SINGLE"), {question(1, kMultipleType, "ABCD", "AC")});
    CAnswerPanel* p = panel();
    ASSERT_TRUE(p);
    QPushButton* submit = button(p, "submit_question");
    EXPECT_FALSE(submit->isEnabled());
    choose(p, QStringLiteral("AC"));
    EXPECT_EQ(choicesText(p), QStringLiteral("[A]B[C]D"));
    choose(p, QStringLiteral("CA"));
    EXPECT_EQ(choicesText(p), QStringLiteral("ABCD"));
    // The record stays, empty, and so does the submit.
    EXPECT_EQ(answersText(p->answers()), QStringLiteral("1:"));
    EXPECT_TRUE(submit->isEnabled());
    const size_t mark = serverMark();
    submit->click();
    roundTrip();
    EXPECT_EQ(sent("submit_question", mark),
              QStringList{R"([{"submitResults":[{"index":1,"resultOptions":[]}]},8])"});
}

TEST_F(QuizAnswerPanel, ARefusalKeepsThePanelADraftAndANewQuestionClearTheirs) {
    studentWindow();
    startQuestion(9, QStringLiteral("SINGLE"), {question(1, kSingleType, "ABCD", "B")});
    ASSERT_TRUE(panel());
    choose(panel(), QStringLiteral("C"));

    // Refused: a toast with the server's words, the submitted options go, the
    // panel stays and submits again.
    ASSERT_TRUE(ackEvent("submit_question", R"([{"success":false,"desc":"too late"}])"));
    const size_t mark = serverMark();
    button(panel(), "submit_question")->click();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return toasts().contains(QStringLiteral("提交答题失败(too late)")); }, 5000));
    ASSERT_TRUE(panel());
    EXPECT_TRUE(panel()->isVisible());
    ASSERT_EQ(running().proofResults.size(), 1);
    EXPECT_TRUE(running().proofResults.at(0).submittedOptions.isEmpty());
    EXPECT_FALSE(running().questionSubmitted);
    button(panel(), "submit_question")->click();
    roundTrip();
    EXPECT_EQ(sent("submit_question", mark).size(), 2);

    // A saved draft keeps its options until the server has them.
    ASSERT_TRUE(ackEvent("save_question", R"([{"success":true}])"));
    const size_t saved = serverMark();
    manager()->saveAnswerPanelDraft();
    ASSERT_EQ(running().proofResults.size(), 2);
    EXPECT_EQ(running().proofResults.at(1).savedOptions, QStringList{"C"});
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return running().proofResults.at(1).savedOptions.isEmpty(); }, 5000));
    EXPECT_EQ(sent("save_question", saved),
              QStringList{R"([{"saveResults":[{"index":1,"resultOptions":["C"]}]},9])"});

    // Closed and shown again within the question: the choice is back.
    manager()->closeAnswerPanel();
    QuizTest::flush();
    window()->showAnswerPanel(true, 1);
    ASSERT_TRUE(panel());
    EXPECT_EQ(choicesText(panel()), QStringLiteral("AB[C]D"));
    // A new question starts from nothing.
    startQuestion(10, QStringLiteral("SINGLE"), {question(1, kSingleType, "ABC", "A")});
    EXPECT_EQ(choicesText(panel()), QStringLiteral("ABC"));
    EXPECT_TRUE(running().answers.isEmpty());
    EXPECT_TRUE(panel()->answers().isEmpty());
}

TEST_F(QuizAnswerPanel, ACompoundSetPagesAndTakesSeveralOptionsEverywhere) {
    studentWindow();
    QList<KtQuestion> set = {question(1, kSingleType, "ABCD", "A"),
                             question(2, kMultipleType, "ABCD", "BD"),
                             question(3, kMultipleType, "ABC", "C")};
    startQuestion(11, QStringLiteral("COMPOUND"), set);
    CAnswerPanel* p = panel();
    ASSERT_TRUE(p);
    struct Page {
        int number;
        bool prevEnabled, nextShown, submitShown;
        const char* choices;
    } pages[] = {
        {1, false, true, false, "ABCD"},
        {2, true, true, false, "ABCD"},
        {3, true, false, true, "ABC"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        if (page.number > 1) button(p, "next_question")->click();
        EXPECT_EQ(p->currentIndex(), page.number);
        EXPECT_FALSE(button(p, "prev_question")->isHidden());
        EXPECT_EQ(button(p, "prev_question")->isEnabled(), page.prevEnabled);
        EXPECT_EQ(!button(p, "next_question")->isHidden(), page.nextShown);
        EXPECT_EQ(!button(p, "submit_question")->isHidden(), page.submitShown);
        EXPECT_EQ(choicesText(p), QString::fromLatin1(page.choices));
        EXPECT_EQ(paintedTitle(p), tabText(QStringLiteral(" %1/3").arg(page.number)));
    }
    // Nothing chosen, the last page submits all the same.
    EXPECT_TRUE(button(p, "submit_question")->isEnabled());

    // A single-choice question of a set takes two options; the pages keep theirs.
    button(p, "prev_question")->click();
    button(p, "prev_question")->click();
    choose(p, QStringLiteral("AB"));
    EXPECT_EQ(choicesText(p), QStringLiteral("[A][B]CD"));
    button(p, "next_question")->click();
    button(p, "prev_question")->click();
    EXPECT_EQ(choicesText(p), QStringLiteral("[A][B]CD"));
    EXPECT_EQ(answersText(running().answers), QStringLiteral("1:AB"));
}

TEST_F(QuizAnswerPanel, ACompoundSubmissionIsConfirmedFirst) {
    studentWindow();
    struct Row {
        const char* name;
        int questions;
        QList<int> answered;  // pages answered with "B"
        bool confirm;
        const char* content;
        const char* sent;  // "" for nothing
    } rows[] = {
        {"two of five, cancelled", 5, {1, 3}, false, "你还有3道题未作答，确认提交吗？", ""},
        {"two of five, confirmed", 5, {1, 3}, true, "你还有3道题未作答，确认提交吗？",
         R"([{"submitResults":[{"index":1,"resultOptions":["B"]},{"index":3,"resultOptions":["B"]}]},12])"},
        {"all answered", 2, {1, 2}, true, "确认提交答案吗？",
         R"([{"submitResults":[{"index":1,"resultOptions":["B"]},{"index":2,"resultOptions":["B"]}]},12])"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearTracked();
        startQuestion(12, QStringLiteral("COMPOUND"), compoundSet(row.questions));
        CAnswerPanel* p = panel();
        ASSERT_TRUE(p);
        for (int page = 1; page <= row.questions; ++page) {
            if (row.answered.contains(page)) choose(p, QStringLiteral("B"));
            if (page < row.questions) button(p, "next_question")->click();
        }
        CKtVoCore::instance()->m_answerStatistics.toolQuestion = false;
        CKtVoCore::instance()->m_answerStatistics.orxQuestion = true;
        const size_t mark = serverMark();
        button(p, "submit_question")->click();
        // Answered as far as the classroom is concerned, whatever the choice.
        EXPECT_TRUE(CKtVoCore::instance()->m_answerStatistics.toolQuestion);
        EXPECT_FALSE(CKtVoCore::instance()->m_answerStatistics.orxQuestion);
        const QList<CKtMessageBox*> shown = boxes();
        ASSERT_EQ(shown.size(), 1);
        CKtMessageBox* box = shown.first();
        EXPECT_EQ(box->parentWidget(), p);
        EXPECT_EQ(box->contentLabel()->text(), QString::fromUtf8(row.content));
        EXPECT_EQ(box->leftButton()->text(), QStringLiteral("取消"));
        EXPECT_EQ(box->rightButton()->text(), QStringLiteral("提交"));
        EXPECT_TRUE(box->closeButton()->isHidden());
        (row.confirm ? box->rightButton() : box->leftButton())->click();
        QuizTest::flush();
        EXPECT_TRUE(boxes().isEmpty());
        roundTrip();
        EXPECT_EQ(sent("submit_question", mark),
                  *row.sent ? QStringList{QString::fromLatin1(row.sent)} : QStringList());
        // A set is not tracked as one question.
        EXPECT_EQ(trackedCount(QStringLiteral("pptastar")), 0);
        manager()->closeAnswerPanel();
        QuizTest::flush();
    }
}

TEST_F(QuizAnswerPanel, TheWidthFollowsTheOptionsAndThePanelStaysCentred) {
    studentWindow();
    startQuestion(13, QStringLiteral("COMPOUND"),
                  {question(1, kMultipleType, "ABCDEF", "A"), question(2, kMultipleType, "ABC", "A")});
    CAnswerPanel* p = panel();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 542);
    EXPECT_EQ(globalPos(p), bandPlace(p));
    button(p, "next_question")->click();
    EXPECT_EQ(p->width(), 420);
    EXPECT_EQ(globalPos(p), bandPlace(p));
    button(p, "prev_question")->click();
    EXPECT_EQ(p->width(), 542);
    // The next question, of three options, on the same panel.
    startQuestion(14, QStringLiteral("SINGLE"), {question(1, kSingleType, "ABC", "A")});
    ASSERT_EQ(panel(), p);
    EXPECT_EQ(p->width(), 420);
    EXPECT_EQ(globalPos(p), bandPlace(p));
    EXPECT_EQ(choicesText(p), QStringLiteral("ABC"));
}

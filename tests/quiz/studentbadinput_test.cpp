// What the student's answer windows make of a bad question set or bad judged
// answers from the server: one warning naming the field, the rest shown.
#include "studentpanelstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "session/ktvocore.h"

#include <QLabel>
#include <QPushButton>

using namespace StudentPanelsTest;
using QuizTest::globalPos;
using ClassroomTest::Lesson;

namespace {

class QuizStudentBadInput : public StudentPanelFixture {
protected:
    static CurrentQuestionInfo& running() { return CKtVoCore::instance()->m_currentQuestion; }
};

}  // namespace

TEST_F(QuizStudentBadInput, AQuestionSetIsShownAsFarAsItCanBe) {
    struct Row {
        const char* name;
        const char* category;
        QList<KtQuestion> questions;
        const char* field;     // in the one warning
        const char* choose;    // clicked on the last page
        const char* choices;   // shown on the last page afterwards
        int width;
        const char* answers;   // kept afterwards
    } rows[] = {
        {"no questions", "SINGLE", {}, "no \"questionInfos\"", "", "", 420, ""},
        {"27 options", "SINGLE",
         {question(1, kMultipleType, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", "A")},
         "has 27 \"options\", the first 8 are shown", "H", "ABCDEFG[H]", 664, "1:H"},
        {"index 0", "SINGLE", {question(0, kSingleType, "ABCD", "B")},
         "question 1 has the \"index\" 0", "B", "A[B]CD", 420, "1:B"},
        {"an index twice", "COMPOUND",
         {question(1, kMultipleType, "ABCD", "B"), question(1, kMultipleType, "ABC", "C")},
         "question 2 has the \"index\" 1", "C", "AB[C]", 420, "2:C"},
        {"an unknown type", "SINGLE", {question(1, "SINGLE", "ABCD", "B")},
         "has the \"type\" \"SINGLE\", answered as multiple choice", "AB", "[A][B]CD", 420,
         "1:AB"},
    };
    studentWindow(Lesson::Small, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoTest::LogCapture log;
        startQuestion(41, QString::fromLatin1(row.category), row.questions);
        CAnswerPanel* p = panel();
        ASSERT_TRUE(p);
        EXPECT_EQ(log.count(QStringLiteral("answer panel:")), 1) << log.text().toStdString();
        EXPECT_EQ(log.count(QString::fromUtf8(row.field)), 1) << log.text().toStdString();
        while (!button(p, "next_question")->isHidden() && button(p, "next_question")->isEnabled())
            button(p, "next_question")->click();
        choose(p, QString::fromLatin1(row.choose));
        EXPECT_EQ(choicesText(p), QString::fromLatin1(row.choices));
        EXPECT_EQ(p->width(), row.width);
        EXPECT_EQ(globalPos(p), bandPlace(p));
        EXPECT_EQ(answersText(running().answers), QString::fromLatin1(row.answers));
        // Nothing to answer, nothing to submit.
        EXPECT_EQ(button(p, "submit_question")->isEnabled(), !row.questions.isEmpty());
        if (row.questions.isEmpty()) {
            EXPECT_EQ(paintedTitle(p), tabText(QString()));
        }
        // Paging again logs nothing more.
        button(p, "prev_question")->click();
        p->showQuestion(1);
        EXPECT_EQ(log.count(QStringLiteral("answer panel:")), 1);
        manager()->closeAnswerPanel();
        QuizTest::flush();
        resetStudentState();
    }
}

TEST_F(QuizStudentBadInput, AQuestionNumberedOffIsStillJudged) {
    studentWindow();
    ASSERT_TRUE(answerOne(
        42, question(0, kSingleType, "ABCD", "B"), QStringLiteral("B"),
        R"([{"success":true,"data":{"questionProofResults":[{"index":1,"correct":true,"awardCoin":4}]}}])"));
    ASSERT_EQ(running().proofResults.size(), 1);
    const AnswerProofResult& kept = running().proofResults.at(0);
    // Numbered by its place, as sent: the server's result finds it.
    EXPECT_EQ(kept.question.index, 1);
    EXPECT_EQ(kept.question.normOptions, QList<QString>{"B"});
    EXPECT_TRUE(kept.correct);
    EXPECT_EQ(kept.awardCoin, 4);
}

TEST_F(QuizStudentBadInput, JudgedAnswersOutsideTheSetOrItsBounds) {
    struct Row {
        const char* name;
        const char* results;  // "questionProofResults"
        const char* field;    // in the one warning
        int coins;            // kept for question 1
    } rows[] = {
        {"a question the set lacks",
         R"([{"index":1,"correct":true,"awardCoin":2},{"index":5,"correct":true,"awardCoin":9}])",
         "\"index\" 5, which the question set lacks", 2},
        {"coins below 0", R"([{"index":1,"correct":true,"awardCoin":-3}])",
         "\"awardCoin\" -3 of question 1, read as 0", 0},
        {"coins past all bounds", R"([{"index":1,"correct":true,"awardCoin":2147483647}])",
         "\"awardCoin\" 2147483647 of question 1, read as 9999", 9999},
    };
    studentWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoTest::LogCapture log;
        ASSERT_TRUE(answerOne(43, question(1, kSingleType, "ABCD", "B"), QStringLiteral("B"),
                              std::string(R"([{"success":true,"data":{"questionProofResults":)") +
                                  row.results + "}}]"));
        EXPECT_EQ(log.count(QStringLiteral("judged answer")), 1) << log.text().toStdString();
        EXPECT_EQ(log.count(QString::fromUtf8(row.field)), 1) << log.text().toStdString();
        ASSERT_EQ(running().proofResults.size(), 1);
        EXPECT_TRUE(running().proofResults.at(0).correct);
        EXPECT_EQ(running().proofResults.at(0).awardCoin, row.coins);
        // The published panel shows what was kept.
        window()->showPublishPanel(true, 1);
        ASSERT_TRUE(published());
        EXPECT_EQ(published()->findChild<QLabel*>(QStringLiteral("coin_count"))->text(),
                  QStringLiteral("+%1").arg(row.coins));
        window()->showPublishPanel(false, 1);
        QuizTest::flush();
        resetStudentState();
    }
}

TEST_F(QuizStudentBadInput, WhileThePagesRenderThemselvesAllThreeAreToolWindows) {
    studentWindow(Lesson::Small, false);
    CKtVoCore::instance()->m_useCefSelfRendering = true;
    window()->showAnswerPanel(true, 1);
    window()->showPublishPanel(true, 1);
    window()->showPanelBar(true, PanelType::ANSWER_PANEL, tabText(QString()));
    const std::pair<const char*, QWidget*> windows[] = {
        {"panel", panel()}, {"published", published()}, {"bar", bar()}};
    CKtVoCore::instance()->m_useCefSelfRendering = false;
    for (const auto& [name, w] : windows) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isWindow());
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_EQ(w->parentWidget(), window());
    }
    // In place: the band and the bar's area, in global coordinates.
    EXPECT_EQ(panel()->pos(), bandPlace(panel()));
    EXPECT_EQ(published()->pos(), bandPlace(published()));
}

// The published-answer panel from the teacher's publish to its hide or clear:
// the badge, coins and answers of each question as judged, paging, folding
// into the answer bar and back.
#include "studentpanelstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

using namespace StudentPanelsTest;
using QuizTest::globalPos;
using ClassroomTest::Lesson;

namespace {

// Publishes answers to a student window and reads the panel back as one line of text, so that a
// whole page is compared at once.
class QuizPublishPanel : public StudentPanelFixture {
protected:
    // What the panel shows: "right +2 B|B".
    static QString shownText(const CPublishPanel* p) {
        // A missing label reads as "?", which makes the comparison fail with a readable text
        // instead of crashing on null.
        auto text = [p](const char* name) {
            const QLabel* l = p->findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QStringLiteral("?");
        };
        // Right or wrong is kept in the dynamic property "right" of the badge. A missing badge or
        // an unset property counts as wrong.
        const QLabel* badge = p->findChild<QLabel*>(QStringLiteral("answer_result_tip"));
        const bool right = badge && badge->property("right").toBool();
        // All four texts go into one arg() call, so a percent sign in a label cannot be taken for
        // a later placeholder.
        return QStringLiteral("%1 %2 %3|%4")
            .arg(right ? "right" : "wrong", text("coin_count"), text("your_answer"),
                 text("correct_answer"));
    }
    // The sequence number is read from the core at the time of the call, so the question must
    // already be running there.
    void publish() {
        auto* info = new QuestionInfo;
        info->seq = CKtVoCore::instance()->m_currentQuestion.questionSeq;
        inject(SignalEventType::PUBLISH_QUESTION_ANSWER, QString(), 0, info);
    }
};

}  // namespace

TEST_F(QuizPublishPanel, ASingleQuestionAnsweredRight) {
    studentWindow(Lesson::Big);
    // The scripted reply judges question 1 as correct with 2 coins, which is where "right +2"
    // below comes from; "B|B" is the student's choice beside the correct answer.
    ASSERT_TRUE(answerOne(
        30, question(1, kSingleType, "ABCD", "B"), QStringLiteral("B"),
        R"([{"success":true,"data":{"questionProofResults":[{"index":1,"correct":true,"awardCoin":2}]}}])"));

    publish();
    EXPECT_TRUE(toasts().contains(QStringLiteral("老师已公布答案")));
    CPublishPanel* p = published();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->size(), QSize(400, 150));
    EXPECT_EQ(globalPos(p), bandPlace(p));
    EXPECT_EQ(p->currentIndex(), 1);
    EXPECT_EQ(shownText(p), QStringLiteral("right +2 B|B"));
    // A lone question is titled by its type; a set shows the page number instead, as in " 1/3".
    EXPECT_EQ(paintedTitle(p), tabText(QStringLiteral(" 单选")));
    // Both page buttons stay in view, idle for one question.
    for (const char* name : {"prev_question", "next_question"}) {
        // isHidden() tells an explicitly hidden button from one that is merely disabled.
        EXPECT_FALSE(button(p, name)->isHidden()) << name;
        EXPECT_FALSE(button(p, name)->isEnabled()) << name;
    }
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("your_answer_label"))->text(),
              QStringLiteral("你的答案："));
    EXPECT_EQ(p->findChild<QLabel*>(QStringLiteral("correct_answer_label"))->text(),
              QStringLiteral("正确答案："));
}

TEST_F(QuizPublishPanel, ACompoundSetPageByPage) {
    studentWindow();
    // The reply has to be in place before the submit click below asks for it. It judges question 2
    // as correct with 5 coins although the student skips it, so that page 2 can show such a
    // verdict being ignored.
    ASSERT_TRUE(ackEvent(
        "submit_question",
        R"([{"success":true,"data":{"questionProofResults":[)"
        R"({"index":1,"correct":false,"awardCoin":0},{"index":2,"correct":true,"awardCoin":5},)"
        R"({"index":3,"correct":true,"awardCoin":3}]}}])"));
    startQuestion(31, QStringLiteral("COMPOUND"),
                  {question(1, kMultipleType, "ABCD", "AB"), question(2, kMultipleType, "ABCD", "AC"),
                   question(3, kSingleType, "ABC", "C")});
    CAnswerPanel* answering = panel();
    // Chosen against the alphabet, to see whether the panel keeps the order of choosing or sorts
    // the letters.
    choose(answering, QStringLiteral("BA"));
    // Two steps in a row pass over question 2 and leave it unanswered.
    button(answering, "next_question")->click();
    button(answering, "next_question")->click();
    choose(answering, QStringLiteral("C"));
    button(answering, "submit_question")->click();
    // Submitting with a question still open asks for confirmation first, and the right button goes
    // ahead.
    ASSERT_EQ(boxes().size(), 1);
    boxes().first()->rightButton()->click();
    // The answer panel closes only some time after the confirmation, so the test waits for that
    // before publishing.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !panel(); }, 5000));

    publish();
    CPublishPanel* p = published();
    ASSERT_TRUE(p);
    // One row per page, in paging order. The buttons follow the position in the set: no previous
    // on page 1, no next on page 3.
    struct Page {
        int number;
        const char* shown;
        bool prev, next;
    } pages[] = {
        // The own answer in the order chosen, the correct one from the set.
        {1, "wrong +0 BA|AB", false, true},
        // Not answered: nothing judged is kept, the question list gives the answer.
        {2, "wrong +0 未作答|AC", true, true},
        {3, "right +3 C|C", true, false},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        // Publishing already opened page 1, so only the later rows need a click.
        if (page.number > 1) button(p, "next_question")->click();
        EXPECT_EQ(p->currentIndex(), page.number);
        EXPECT_EQ(shownText(p), QString::fromUtf8(page.shown));
        EXPECT_EQ(button(p, "prev_question")->isEnabled(), page.prev);
        EXPECT_EQ(button(p, "next_question")->isEnabled(), page.next);
        EXPECT_EQ(paintedTitle(p), tabText(QStringLiteral(" %1/3").arg(page.number)));
    }
    // The last page's next does nothing.
    button(p, "next_question")->click();
    EXPECT_EQ(p->currentIndex(), 3);

    // Folded on page 3, back on page 3.
    pressTab(p);
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->title(), barText(QStringLiteral(" 3/3")));
    EXPECT_EQ(bar()->panelState(), PanelType::PUBLISH_PANEL);
    EXPECT_FALSE(p->isVisible());
    // The press is aimed at the middle of the bar's width. It must remove the bar and bring the
    // panel back at once, without waiting for a release.
    QTest::mousePress(bar(), Qt::RightButton, Qt::NoModifier, QPoint(45, 13));
    EXPECT_EQ(bar(), nullptr);
    // It is the same panel object as before folding, which is why its page and texts survive.
    ASSERT_EQ(published(), p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->currentIndex(), 3);
    EXPECT_EQ(shownText(p), QStringLiteral("right +3 C|C"));
}

TEST_F(QuizPublishPanel, HidingOrClearingClosesAllThree) {
    studentWindow(Lesson::Big, false);
    // A reference to the core's live question, not a copy: what is written here is what the panels
    // read.
    CurrentQuestionInfo& running = CKtVoCore::instance()->m_currentQuestion;
    struct Row {
        const char* name;
        SignalEventType code;
        const char* toast;  // "" for none
    } rows[] = {
        {"hidden", SignalEventType::HIDE_QUESTION_ANSWER, "老师已隐藏答案"},
        {"cleared", SignalEventType::CLEAR_QUESTION, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row rebuilds the question from nothing, so the second does not depend on what the
        // first event left in the core.
        running.clear();
        running.questionSeq = 32;
        running.category = QStringLiteral("SINGLE");
        running.questions = {question(1, kSingleType, "ABCD", "B")};
        // All three are opened together, a state that folding alone does not give, to prove that
        // one event closes every one of them.
        window()->showAnswerPanel(true, 1);
        window()->showPublishPanel(true, 1);
        window()->showPanelBar(true, PanelType::PUBLISH_PANEL, tabText(QStringLiteral(" 单选")));
        ASSERT_TRUE(panel() && published() && bar());
        // Nothing judged: the wrong badge, no coins, no answer.
        EXPECT_EQ(shownText(published()), QStringLiteral("wrong +0 未作答|B"));
        QPointer<CPublishPanel> shown = published();
        // Hiding names the question it is about, and 32 matches the running one; clearing is
        // injected without a payload.
        if (row.code == SignalEventType::HIDE_QUESTION_ANSWER) {
            auto* hidden = new CommonQuestionAck;
            hidden->questionSeq = 32;
            inject(row.code, QString(), 0, hidden);
        } else {
            inject(row.code);
        }
        // All three must be gone from the window as soon as the event is handled; the object
        // itself is checked after the flush.
        EXPECT_FALSE(panel() || published() || bar());
        if (*row.toast) {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast)));
        }
        QuizTest::flush();
        EXPECT_TRUE(shown.isNull());
    }
}

TEST_F(QuizPublishPanel, NoQuestionKeepsWhatItShows) {
    studentWindow(Lesson::Big, false);
    CurrentQuestionInfo& running = CKtVoCore::instance()->m_currentQuestion;
    running.questionSeq = 33;
    running.category = QStringLiteral("COMPOUND");
    running.questions = compoundSet(2);
    // Page 2 of 2 is opened, so previous is enabled and next is not.
    window()->showPublishPanel(true, 2);
    CPublishPanel* p = published();
    ASSERT_TRUE(p);
    EXPECT_EQ(shownText(p), QStringLiteral("wrong +0 未作答|B"));
    EXPECT_TRUE(button(p, "prev_question")->isEnabled());
    // Gone from the session: the page and its buttons stay as they were.
    running.clear();
    // Page 1 is asked for to make a change visible: had the panel followed, previous would now be
    // disabled.
    window()->showPublishPanel(true, 1);
    EXPECT_EQ(shownText(p), QStringLiteral("wrong +0 未作答|B"));
    EXPECT_TRUE(button(p, "prev_question")->isEnabled());
    EXPECT_FALSE(button(p, "next_question")->isEnabled());
}

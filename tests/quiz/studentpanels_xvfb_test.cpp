// Screenshots of the student's answer panel, the answer bar and the
// published-answer panel on the shared X server: the panel picture in its
// slices, the chosen option and submit in red, the bar's shape, the right
// badge, the coins and the correct answer.
#include "studentpanelstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace StudentPanelsTest;
using QuizTest::globalPos;

namespace {

class QuizStudentXvfb : public StudentPanelFixture {
protected:
    static QRect rectIn(const QWidget* child, const QWidget* top) {
        return QRect(child->mapTo(const_cast<QWidget*>(top), QPoint(0, 0)), child->size());
    }
};

const QColor kStudentPanelInk(0xF5, 0xF6, 0xF8);
const QColor kStudentRed(239, 76, 79);
const QColor kStudentGreen(68, 210, 125);

}  // namespace

TEST_F(QuizStudentXvfb, TheThreeWindows) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    studentWindow(ClassroomTest::Lesson::Big);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return window()->isVisible(); }));
    ASSERT_TRUE(ackEvent(
        "submit_question",
        R"([{"success":true,"data":{"questionProofResults":[{"index":1,"correct":true,"awardCoin":2},{"index":2,"correct":false,"awardCoin":0}]}}])"));
    startQuestion(50, QStringLiteral("COMPOUND"),
                  {question(1, kSingleType, "ABCDEF", "B"), question(2, kMultipleType, "ABCD", "AC")});

    // The panel on its first question, B chosen: six options make it wider.
    CAnswerPanel* p = panel();
    ASSERT_TRUE(p);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return p->isVisible(); }));
    choose(p, QStringLiteral("B"));
    WidgetTest::flushEvents();
    const QImage panelShot = WidgetTest::painted(p);
    ASSERT_EQ(panelShot.size(), QSize(542, 140));
    // The picture's body under the buttons, in all five slices, and the tab.
    for (int x : {30, 120, 271, 420, 510})
        EXPECT_GT(WidgetTest::pixelsNear(panelShot, QRect(x - 5, 110, 10, 10), kStudentPanelInk, 6), 90)
            << "slice at " << x;
    EXPECT_GT(WidgetTest::pixelsNear(panelShot, QRect(250, 18, 40, 10), kStudentPanelInk, 6), 300);
    // Outside the picture's outline nothing is drawn.
    EXPECT_EQ(WidgetTest::pixelsNear(panelShot, QRect(0, 0, 40, 8), kStudentPanelInk, 6), 0);
    QPushButton* chosen = choices(p).at(1);
    ASSERT_TRUE(chosen->isChecked());
    EXPECT_GT(WidgetTest::pixelsNear(panelShot, rectIn(chosen, p), kStudentRed, 40), 40);
    EXPECT_EQ(WidgetTest::pixelsNear(panelShot, rectIn(choices(p).at(0), p), kStudentRed, 40), 0);
    // The tab's text in grey.
    EXPECT_GT(WidgetTest::pixelsNear(panelShot, p->tabHandle(), QColor(180, 180, 180), 30), 10);
    WidgetTest::keepScreenshot(panelShot, QStringLiteral("answer_panel"));

    // Folded into the bar: its shape is its picture's.
    button(p, "next_question")->click();
    choose(p, QStringLiteral("AC"));
    pressTab(p);
    CPanelBar* b = bar();
    ASSERT_TRUE(b);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return b->isVisible(); }));
    EXPECT_FALSE(b->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(b->mask().contains(QPoint(45, 13)));
    const QImage barShot = WidgetTest::painted(b);
    ASSERT_EQ(barShot.size(), QSize(90, 27));
    EXPECT_GT(WidgetTest::pixelsNear(barShot, QRect(5, 5, 20, 17), kStudentPanelInk, 6), 250);
    EXPECT_GT(WidgetTest::pixelsNear(barShot, barShot.rect(), QColor(180, 180, 180), 30), 10);
    WidgetTest::keepScreenshot(barShot, QStringLiteral("answer_bar"));

    // Back, submitted and confirmed, then published.
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(45, 13));
    ASSERT_TRUE(panel());
    button(panel(), "submit_question")->click();
    ASSERT_EQ(boxes().size(), 1);
    boxes().first()->rightButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !panel(); }, 5000));
    auto* info = new QuestionInfo;
    info->seq = 50;
    inject(SignalEventType::PUBLISH_QUESTION_ANSWER, QString(), 0, info);
    CPublishPanel* shown = published();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return shown->isVisible(); }));
    WidgetTest::flushEvents();
    const QImage publishedShot = WidgetTest::painted(shown);
    ASSERT_EQ(publishedShot.size(), QSize(400, 150));
    const QLabel* badge = shown->findChild<QLabel*>(QStringLiteral("answer_result_tip"));
    EXPECT_GT(WidgetTest::pixelsNear(publishedShot, rectIn(badge, shown), kStudentGreen, 30), 40);
    const QLabel* coins = shown->findChild<QLabel*>(QStringLiteral("coin_count"));
    EXPECT_EQ(coins->text(), QStringLiteral("+2"));
    EXPECT_GT(WidgetTest::pixelsNear(publishedShot, rectIn(coins, shown), QColor(253, 171, 73), 40),
              10);
    const QLabel* coin = shown->findChild<QLabel*>(QStringLiteral("coin_icon"));
    EXPECT_GT(WidgetTest::pixelsNear(publishedShot, rectIn(coin, shown), QColor(0xFF, 0xB4, 0x00), 40),
              40);
    const QLabel* correct = shown->findChild<QLabel*>(QStringLiteral("correct_answer"));
    EXPECT_GT(WidgetTest::pixelsNear(publishedShot, rectIn(correct, shown), kStudentGreen, 40), 5);
    WidgetTest::keepScreenshot(publishedShot, QStringLiteral("published_answer"));

    // The second question was wrong: the red badge.
    button(shown, "next_question")->click();
    WidgetTest::flushEvents();
    const QImage wrongShot = WidgetTest::painted(shown);
    EXPECT_GT(WidgetTest::pixelsNear(wrongShot, rectIn(badge, shown), kStudentRed, 30), 40);
    EXPECT_EQ(WidgetTest::pixelsNear(wrongShot, rectIn(badge, shown), kStudentGreen, 30), 0);
}

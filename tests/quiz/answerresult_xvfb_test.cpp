// Screenshots of the answer result window on the shared X server: a single
// question running with its chart, and a compound question ended, its tip
// over the totals, Another and Publish.
#include "answerresulttest.h"

#include "canswerclasshistogram.h"
#include "canswermachinemanager.h"
#include "formanswerresult.h"
#include "formendanswertip.h"
#include "formpartquestionresult.h"
#include "formtotalquestionresult.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>

using namespace AnswerResultTest;

namespace {
class QuizAnswerResultXvfb : public AnswerResultFixture {};

QRect inWindow(const QWidget* child, const QWidget* window) {
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}
}  // namespace

TEST_F(QuizAnswerResultXvfb, AnEndedCompoundQuestionWithItsTip) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* owner = teacherWindow(false);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return owner->isVisible(); }));
    runQuestion(7, QStringLiteral("COMPOUND"), StudentPanelsTest::compoundSet(3));
    FormAnswerResult* r = result();
    ASSERT_TRUE(r);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return r->isVisible(); }));
    QuestionStatistics totals = statistics(30, {});
    totals.activeSubmitStuCount = 24;
    totals.activeSubmitRate = 80;
    totals.averCorrectRate = 65;
    pageAnswered(page(1, 2, 3, totals));
    manager()->endAnswerResult();
    WidgetTest::flushEvents();

    const QImage shot = WidgetTest::painted(r);
    ASSERT_EQ(shot.size(), QSize(500, 515));
    // The dark panel inside the shadow margin.
    EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(20, 60, 460, 400), QColor(69, 69, 69), 6), 60000);
    // The tip's blue-grey strip over the panel, with its text.
    const QRect tip = inWindow(r->endTip(), r);
    ASSERT_TRUE(r->endTip()->isVisible());
    EXPECT_GT(WidgetTest::pixelsNear(shot, tip, QColor(73, 77, 86), 4),
              tip.width() * tip.height() / 3);
    EXPECT_EQ(r->endTip()->content()->text(),
              QStringLiteral("答题结束，你可以点击「公布答案」，学生端会出现答题解析卡，"
                             "讲解结束后请记得「隐藏答案」来关闭学生答题卡。"));
    // Publish in red, Another in grey; the rings' arcs in blue and green.
    EXPECT_GT(
        WidgetTest::pixelsNear(shot, inWindow(r->publishButton(), r), QColor(239, 76, 79), 10),
        2500);
    EXPECT_GT(
        WidgetTest::pixelsNear(shot, inWindow(r->anotherButton(), r), QColor(106, 106, 106), 10),
        2500);
    FormTotalQuestionResult* t = r->totalResult();
    EXPECT_GT(WidgetTest::pixelsNear(shot, inWindow(t->submitRing(), r), QColor(79, 121, 219), 30),
              60);
    EXPECT_GT(WidgetTest::pixelsNear(shot, inWindow(t->correctRing(), r), QColor(68, 210, 125), 30),
              60);
    EXPECT_EQ(t->submitNumLabel()->text(), QStringLiteral("24"));
    WidgetTest::keepScreenshot(shot, QStringLiteral("answer_result_ended"));
}

TEST_F(QuizAnswerResultXvfb, ASingleQuestionRunningWithItsChart) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* owner = teacherWindow(false);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return owner->isVisible(); }));
    // The pointer away from the chart, which would shade its column.
    QCursor::setPos(1, 1);
    runQuestion(7, QStringLiteral("SINGLE"),
                {StudentPanelsTest::question(1, StudentPanelsTest::kSingleType, "ABCD", "B")});
    FormAnswerResult* r = result();
    ASSERT_TRUE(r);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return r->isVisible(); }));
    statisticsAnswered(
        statistics(30, {questionResult(1, 24, 50, {{"A", 6}, {"B", 12}, {"C", 4}, {"D", 2}})}));
    WidgetTest::flushEvents();

    const QImage shot = WidgetTest::painted(r);
    ASSERT_EQ(shot.size(), QSize(500, 515));
    const QRect chart = inWindow(r->partResult()->histogram(), r);
    // B, the right option, in green; the other three in blue.
    EXPECT_GT(WidgetTest::pixelsNear(shot, chart, QColor(68, 210, 125), 8), 400);
    EXPECT_GT(WidgetTest::pixelsNear(shot, chart, QColor(79, 121, 219), 8), 400);
    EXPECT_EQ(r->partResult()->countLabel()->text(), QStringLiteral("24/30"));
    // End in red; no navigation strip at the left.
    EXPECT_GT(WidgetTest::pixelsNear(shot, inWindow(r->endButton(), r), QColor(239, 76, 79), 10),
              2500);
    EXPECT_FALSE(r->navigation()->isVisible());
    WidgetTest::keepScreenshot(shot, QStringLiteral("answer_result_single"));
}

// The prompts of the hand-over before a lesson: the prepare-class bubble and
// box, the start panel's countdown and the tutor's reminder card. Timers are
// driven through their slots.
#include "animationbutton.h"
#include "prepareclassarrowwidget.h"
#include "prepareclassmsgbox.h"
#include "session/ktvocore.h"
#include "startlessonwidget.h"
#include "tutorremindwidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using WidgetTest::flushEvents;

TEST(PrepareClassArrow, SitsAtTheTargetsLowerRightAndFollowsIt) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(0, 0, 900, 700);
    auto* button = new QWidget(window.get());
    button->setGeometry(500, 300, 100, 40);
    window->show();
    flushEvents();
    auto* bubble = new CPrepareClassArrowWidget;
    const QPoint buttonGlobal = button->mapToGlobal(QPoint(0, 0));
    bubble->setTargetWidget(button);
    bubble->showNearTarget();
    // Taking (500, 300) from the button's global corner gives the window's origin, so the result
    // holds wherever the window is placed. The bubble's corner lies 15 left of and 35 below the
    // button's: 500 - 15 = 485, 300 + 35 = 335.
    EXPECT_EQ(bubble->pos() - (buttonGlobal - QPoint(500, 300)), QPoint(485, 335));
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->textLabel()->text(), QStringLiteral("点击准备上课"));

    // A repeated target installs no second filter: one Move re-places it once.
    bubble->setTargetWidget(button);
    // Counts the Move events that reach the bubble.
    int shows = 0;
    // Returns false so that the bubble still handles each event itself. The counter belongs to the
    // test body, so the filter must not outlive it.
    struct Spy : QObject {
        int* n;
        explicit Spy(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Move) ++*n;
            return false;
        }
    } spy(&shows);
    // Installed after the first placing, so the move made by showNearTarget is not counted.
    bubble->installEventFilter(&spy);
    button->move(520, 310);
    flushEvents();
    EXPECT_EQ(shows, 1) << "the bubble moved once per target move";
    // buttonGlobal still holds the corner from before the move, so the subtraction still yields
    // the window's origin. The button went 20 right and 10 down: 485 + 20 = 505, 335 + 10 = 345.
    EXPECT_EQ(bubble->pos() - (buttonGlobal - QPoint(500, 300)), QPoint(505, 345));
    bubble->removeEventFilter(&spy);
    // Made without a parent, so the test deletes it, while its target still exists.
    delete bubble;
}

TEST(PrepareClassArrow, WithoutTargetOnlyShows) {
    CPrepareClassArrowWidget bubble;
    bubble.move(40, 50);
    bubble.setTargetWidget(nullptr);
    bubble.showNearTarget();
    EXPECT_TRUE(bubble.isVisible());
    // Without a target there is nothing to place by, so the position set before the call has to
    // survive it.
    EXPECT_EQ(bubble.pos(), QPoint(40, 50));
    EXPECT_EQ(bubble.size(), QSize(120, 40));
}

TEST(PrepareClassMsgBox, OneButtonThatReportsTheTakeOver) {
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    auto* box = new CPrepareClassMsgBox(window.get());
    // Turns null when the box is destroyed, which lets the last check see the deletion without
    // touching freed memory. The box is on the heap because it deletes itself once closed.
    QPointer<CPrepareClassMsgBox> guard(box);
    QSignalSpy right(box, &KtBaseMsgBox::sigBtRightClicked);
    box->showMsgBox();
    flushEvents();
    EXPECT_FALSE(box->leftButton()->isVisible());
    EXPECT_EQ(box->rightButton()->text(), QStringLiteral("准备上课"));
    EXPECT_EQ(box->secondLabel()->text(),
              QStringLiteral("点击“准备上课”后,系统将通知班主任进行准备"));
    box->rightButton()->click();
    EXPECT_EQ(right.size(), 1);
    flushEvents();
    EXPECT_TRUE(guard.isNull()) << "closed boxes delete themselves";
}

TEST(StartLesson, ButtonDeadUntilTheTenthTickThenEmits) {
    // The core is shared by the whole process. Resetting its message before the panel is built
    // keeps a width left by another test out of the sizes below.
    CKtVoCore::instance()->m_uiMessage = UIMessage();
    CStartLessonWidget panel;
    const int w = CKtVoCore::instance()->m_uiMessage.boardWidth;
    EXPECT_EQ(panel.size(), QSize(w, 500));
    EXPECT_EQ(panel.startButton()->geometry(), QRect(w / 2 - 90, 415, 180, 44));
    panel.show();
    flushEvents();
    QSignalSpy started(&panel, &CStartLessonWidget::sigStartLessonClicked);

    panel.startCountdown();
    EXPECT_TRUE(panel.countTimer()->isActive());
    EXPECT_EQ(panel.countTimer()->interval(), 1000);
    EXPECT_TRUE(panel.countdownLabel()->isVisible());
    EXPECT_EQ(panel.countdownLabel()->text(), QStringLiteral("10S"));
    // The slot stands in for the timer: tick 1 shows "9S" and tick 9 shows "1S". The click at (90,
    // 22) hits the middle of the 180 x 44 button and must have no effect yet.
    for (int tick = 1; tick <= 9; ++tick) {
        panel.onCountTimerTimeout();
        EXPECT_EQ(panel.countdownLabel()->text(), QStringLiteral("%1S").arg(10 - tick));
        QTest::mouseClick(panel.startButton(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 22));
        EXPECT_EQ(started.size(), 0) << "tick " << tick;
    }
    // The tenth tick ends the countdown: the timer stops, both labels are hidden and the same
    // click now gets through.
    panel.onCountTimerTimeout();
    EXPECT_FALSE(panel.countTimer()->isActive());
    EXPECT_FALSE(panel.countdownLabel()->isVisible());
    EXPECT_FALSE(panel.waitingLabel()->isVisible());
    EXPECT_TRUE(panel.startButton()->isEnabled());
    QTest::mouseClick(panel.startButton(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 22));
    EXPECT_EQ(started.size(), 1);
}

TEST(TutorRemind, ShakesNineTimesThenCountsDownAndStops) {
    // A static call: the flag is shared by all cards, so it is cleared at both ends to keep the
    // tests independent of their order.
    CTutorRemindWidget::resetShakeFlag();
    auto* card = new CTutorRemindWidget;
    QPointer<CTutorRemindWidget> guard(card);
    card->move(300, 200);
    EXPECT_TRUE(card->countTimer()->isActive());
    EXPECT_EQ(card->countTimer()->interval(), 100);
    card->countTimer()->stop();  // ticks come through the slot

    QList<int> xs;
    for (int tick = 1; tick <= 9; ++tick) {
        card->onCountTimerTimeout();
        xs << card->x();
    }
    // Odd ticks put the card 15 left of x = 300 and even ticks put it back, so the ninth leaves it
    // at 285.
    EXPECT_EQ(xs, (QList<int>{285, 300, 285, 300, 285, 300, 285, 300, 285}));
    // Restarted at 100 ms so that the switch to 1000 ms below is the slot's doing.
    card->countTimer()->start(100);
    card->onCountTimerTimeout();  // tenth tick, 1.0 s after the card was made
    EXPECT_EQ(card->countTimer()->interval(), 1000);
    EXPECT_TRUE(card->countTimer()->isActive());
    EXPECT_EQ(card->countdownLabel()->text(), QStringLiteral("10S"));
    EXPECT_EQ(card->x(), 285);
    for (int left = 9; left >= 0; --left) {
        card->onCountTimerTimeout();
        EXPECT_EQ(card->countdownLabel()->text(), QStringLiteral("%1S").arg(left));
    }
    // Eleven seconds in: "0S" and the timer stops; the card stays open.
    EXPECT_FALSE(card->countTimer()->isActive());
    card->close();
    flushEvents();
    EXPECT_TRUE(guard.isNull());
    CTutorRemindWidget::resetShakeFlag();
}

TEST(TutorRemind, OneRealTimeRunReachesZero) {
    CTutorRemindWidget::resetShakeFlag();
    CTutorRemindWidget card;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !card.countTimer()->isActive(); }, 20000));
    EXPECT_EQ(card.countdownLabel()->text(), QStringLiteral("0S"));
    // Ten ticks of 100 ms and ten of 1000 ms make 11000 ms. Qt's coarse timers may fire up to 5 %
    // early, hence the lower bound of 10450 ms.
    EXPECT_GE(clock.elapsed(), qint64(11000 * 0.95));
    CTutorRemindWidget::resetShakeFlag();
}

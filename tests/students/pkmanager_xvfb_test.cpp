// Screenshots of the video PK as its manager shows it on the shared X
// server: the teacher's selection window over the classroom, the stage
// preparing and then running with the score bar after the start page, and
// the result page over the courseware area.
#include "pkmanagertest.h"

#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "cpkprogresswidget.h"
#include "cpkresultwidget.h"
#include "cvideopkselectionwidget.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QPushButton>
#include <QScreen>

using namespace StudentsTest;

namespace {

// The empty derivation only gives these cases a suite name of their own; the reset of the PK
// manager, pkIn and finishTransition all come from the base fixture.
class PkManagerXvfb : public PkManagerFixture {};

// What the X server shows over the window, windows above it included.
QImage screenOver(QWidget* w) {
    // Events already queued run first, so a move or repaint that is still pending does not leave
    // the grab one step behind.
    WidgetTest::flushEvents();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    // Window id 0 stands for the whole screen, so the offset has to be in global coordinates.
    // Grabbing w itself would render only that widget and miss a separate window lying over it.
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// The same once the screen shows `top` as it paints itself at each point
// (a widget of it and a point in that widget): the X server maps and
// exposes a new window, and the compositor redraws, at their own pace.
QImage screenOnceShown(QWidget* w, QWidget* top,
                       const QList<QPair<const QWidget*, QPoint>>& points) {
    // The reference is rendered by the widget itself, without the X server, and is taken once
    // before the wait. The widget must therefore keep its look while the screen is polled.
    const QImage own = top->grab().toImage();
    const qreal ratio = top->devicePixelRatioF();
    QImage shot;
    // The outcome of the wait is not returned: after 30 seconds the last grab comes back as it is,
    // and the callers' own colour checks decide. One point that differs is enough to grab the
    // screen again.
    WidgetTest::waitUntil(
        [&] {
            shot = screenOver(w);
            for (const auto& p : points) {
                // The point is mapped into `top` in logical pixels, then scaled, because the
                // grabbed image is in device pixels: at ratio 2 the point (20, 60) is read at (40,
                // 120).
                const QColor painted(own.pixel(p.first->mapTo(top, p.second) * ratio));
                if (!nearColour(shownAt(shot, w, p.first, p.second), painted, 8)) return false;
            }
            return true;
        },
        30000);
    return shot;
}

}  // namespace

TEST_F(PkManagerXvfb, SelectionWindowOverTheClassroom) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = classroom(Role::Teacher);
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->showPKSelection();
    auto* selection = qobject_cast<CVideoPkSelectionWidget*>(pk->selectionWindow());
    ASSERT_NE(selection, nullptr);
    // The selection is a window of its own, so it is moved in screen coordinates: the classroom's
    // centre less half the selection's size. It has to lie over the classroom, since only that
    // rectangle of the screen is grabbed.
    selection->move(w->mapToGlobal(w->rect().center()) -
                    QPoint(selection->width() / 2, selection->height() / 2));
    ASSERT_TRUE(WidgetTest::waitUntil([selection] { return selection->isVisible(); }));
    const QPoint start = selection->startButton()->rect().center();
    const QImage shot = screenOnceShown(
        w, selection, {{selection->startButton(), start}, {selection->mainWidget(), QPoint(20, 60)}});
    WidgetTest::keepScreenshot(shot, QStringLiteral("pk_manager_selection"));
    // The wait has only compared the screen with the widget's own painting. The fixed colours here
    // also catch a widget that paints itself in the wrong colour.
    EXPECT_TRUE(
        nearColour(shownAt(shot, w, selection->startButton(), start), QColor("#EF4C4F"), 12))
        << shownAt(shot, w, selection->startButton(), start).name().toStdString();
    EXPECT_TRUE(nearColour(shownAt(shot, w, selection->mainWidget(), QPoint(20, 60)),
                           QColor("#454545"), 12))
        << shownAt(shot, w, selection->mainWidget(), QPoint(20, 60)).name().toStdString();
}

TEST_F(PkManagerXvfb, StagePreparingThenRunningWithTheScoreBar) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = classroom(Role::Teacher);
    // Size 2 matches the two users on each side, and READY makes pkIn move the courseware before
    // the manager gets its state.
    CVideoPKManager* pk = pkIn(CVideoPKManager::READY, pkUsers({"a", "b"}), pkUsers({"c", "d"}), 2);
    pk->setGroupNames(QStringLiteral("红队"), QStringLiteral("蓝队"));
    // One user on each side gets a frame of a distinct colour; b and d get none, so the screenshot
    // holds tiles with and without video.
    pk->updateUserVideoFrame(QStringLiteral("a"), frame(QColor(210, 50, 50)));
    pk->updateUserVideoFrame(QStringLiteral("c"), frame(QColor(40, 180, 80)));
    const QImage preparing = shotOfWindow(w);
    WidgetTest::keepScreenshot(preparing, QStringLiteral("pk_manager_stage_preparing"));
    CVSDispatcher* stage = pk->dispatcher();
    ASSERT_NE(stage, nullptr);
    // The start button's red beside its text.
    const QColor startRed = shownAt(preparing, w, stage->commandButton(), QPoint(10, 20));
    EXPECT_TRUE(nearColour(startRed, QColor("#EF4C4F"), 12)) << startRed.name().toStdString();
    EXPECT_EQ(w->coursewareWidget()->y(), metrics().tilesTop);

    const qint64 now = qint64(CSocketControl::instance()->getServerTime());
    PKBasicInfo* start = pkBasic(9, "BEGIN");
    // The start is put five seconds back on the server's clock, so the time label should read
    // about 00:05. The check for the prefix "00:0" then leaves a few seconds for the screenshot
    // before 00:10.
    start->beginTime = now - 5000;
    inject(SignalEventType::PK_START, QString(), 0, start);
    ASSERT_NE(pk->transitionPage(), nullptr);
    // The start page is ended by hand before the coins arrive, so the running stage is what shows
    // them and no real timer is waited for.
    finishTransition();
    inject(SignalEventType::REFRESH_USER_COIN, QString(), 0,
           new SignalUserIntMap{{QStringLiteral("a"), 6}, {QStringLiteral("c"), 1}});
    const QImage running = shotOfWindow(w);
    WidgetTest::keepScreenshot(running, QStringLiteral("pk_manager_stage_running"));
    CPkProgressWidget* bar = stage->progressWidget();
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_TRUE(bar->timeLabel()->text().startsWith(QLatin1String("00:0")))
        << bar->timeLabel()->text().toStdString();
    const qreal ratio = w->devicePixelRatioF();
    // The bar's place and size are scaled to device pixels, as the screenshot is: at ratio 2 a bar
    // at (10, 20) is searched from (20, 40), with its size doubled too.
    const QRect barArea(bar->mapTo(w, QPoint(0, 0)) * ratio, bar->size() * ratio);
    // With 6 coins against 1 the left side's blue must cover more of the bar than the right side's
    // red. Comparing the two counts avoids tying the case to exact widths.
    EXPECT_GT(WidgetTest::pixelsNear(running, barArea, QColor("#2F80FF"), 60),
              WidgetTest::pixelsNear(running, barArea, QColor("#FF4650"), 60))
        << "the left group leads";
    // The left group's total is a's 6 coins, as b was given none; c's coin belongs to the other
    // side.
    EXPECT_EQ(stage->panel(true)->coinLabel()->text(), QStringLiteral("6"));
    EXPECT_EQ(stage->commandButton()->text(), QStringLiteral("结束PK"));
}

TEST_F(PkManagerXvfb, ResultPageAtTheCoursewareArea) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = classroom(Role::Teacher);
    // The lists stay empty because the result record below brings the users. RESULT_SHOWN is also
    // a state for which pkIn leaves the courseware where it is.
    CVideoPKManager* pk = pkIn(CVideoPKManager::RESULT_SHOWN, {}, {}, 2);
    QList<PKUserExtraInfo> left = pkUsers({"a", "b"});
    left[0].incCoin = 8;
    left[1].incThumbUp = 3;
    PKBasicInfo* result = pkBasic(9, "CLOSE", "UI_OPEN");
    // The whole record carries the same PK id, 9, as the basic record it hangs on, and the scores
    // set above travel in its left list.
    result->wholeInfo = pkWhole(9, left, pkUsers({"c", "d"}));
    inject(SignalEventType::PK_RESULT_INFO_ACK, QString(), 0, result);
    CPkResultWidget* page = pk->resultWidget();
    ASSERT_NE(page, nullptr);
    const QImage shot = shotOfWindow(w);
    WidgetTest::keepScreenshot(shot, QStringLiteral("pk_manager_result_page"));
    EXPECT_EQ(page->geometry(), w->coursewareWidget()->geometry());
    // What the window shows there is the page, above the courseware.
    const QImage own = page->grab().toImage();
    const QPoint inside(page->width() / 2, 40);
    // Only the index into the page's own image is scaled here; shownAt takes the point in the
    // page's logical pixels.
    EXPECT_TRUE(nearColour(shownAt(shot, w, page, inside),
                           QColor(own.pixel(inside * page->devicePixelRatioF())), 8))
        << shownAt(shot, w, page, inside).name().toStdString();
    EXPECT_EQ(page->findChildren<QPushButton*>().size(), 1) << "the teacher's close";
}

// Screenshots of the video PK stage on the shared X server: the teacher's
// preparing 2 V 2 with live frames in two seats, the running view with its
// bar and clock, and a seated student's full-window view.
#include "studentstest.h"

#include "ccameradisplaywidget.h"
#include "core/csocketcontrol.h"
#include "cpkprogresswidget.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "cvsmemberseat.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>

using namespace StudentsTest;

namespace {

// Builds a classroom with a PK stage, feeds single-colour frames to seated users, grabs the window
// into an image and compares pixels at known points with expected colours. Each test goes the same
// way: role and stage, members, frames and state, then shotOf() and colourAt(). Frames are
// addressed by user id, so the members are set before them. The shot is a snapshot, so a later
// state needs a new one, as the teacher's test takes for the running view.
class PkStageXvfb : public StudentsFixture {};

// The colour of the window's shot at a point of `w` (in w's coordinates).
QColor colourAt(const QImage& shot, const QWidget* window, const QWidget* w, const QPoint& at,
                qreal ratio) {
    // mapTo() answers in logical coordinates while the grabbed image holds device pixels, hence
    // the factor. At a ratio of 2, a point that maps to (5, 50) in the window is read from pixel
    // (10, 100).
    return QColor(shot.pixel(w->mapTo(window, at) * ratio));
}

bool near(const QColor& a, const QColor& b, int tolerance = 30) {
    // Each channel is compared by itself and the limit is inclusive: with the default of 30, a red
    // of 210 matches 180 to 240, but one channel outside its range fails the whole colour.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage shotOf(QWidget* w) {
    // Pending events go first, so that a layout or state change still in the queue is part of the
    // picture.
    WidgetTest::flushEvents();
    return w->grab().toImage();
}

}  // namespace

TEST_F(PkStageXvfb, TeacherPreparingAndRunning) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = classroom(Role::Teacher);
    CVSDispatcher* stage = makeStage(2);
    stage->setGroupNames(QStringLiteral("A组"), QStringLiteral("B组"));
    stage->setMembers({pkUser(QStringLiteral("a")), pkUser(QStringLiteral("b"))},
                      {pkUser(QStringLiteral("c"))});
    // True is the preparing state; the same call with false below starts the running view.
    stage->applyState(true);
    const QColor red(210, 50, 50);
    const QColor green(40, 180, 80);
    stage->renderVideoFrame(QStringLiteral("a"), frame(red));
    stage->renderVideoFrame(QStringLiteral("c"), frame(green));
    const qreal ratio = w->devicePixelRatioF();

    const QImage preparing = shotOf(w);
    // A null image has no pixels to sample, so the test stops here rather than fail at each
    // colour.
    ASSERT_FALSE(preparing.isNull());
    WidgetTest::keepScreenshot(preparing, QStringLiteral("pk_stage_teacher_preparing"));
    CVSGroupPanel* left = stage->panel(true);
    CVSGroupPanel* right = stage->panel(false);
    // The groups' colours beside their names, the frames in their seats.
    EXPECT_TRUE(near(colourAt(preparing, w, left, QPoint(5, 50), ratio), QColor("#1D91FC"), 6))
        << colourAt(preparing, w, left, QPoint(5, 50), ratio).name().toStdString();
    EXPECT_TRUE(near(colourAt(preparing, w, right, QPoint(5, 50), ratio), QColor("#B83DFF"), 6))
        << colourAt(preparing, w, right, QPoint(5, 50), ratio).name().toStdString();
    // User a is the first member on the left and c the first on the right, so seat 0 of each panel
    // must show that user's frame.
    for (const auto& seen :
         {std::make_pair(left->seats().at(0), red), std::make_pair(right->seats().at(0), green)}) {
        const QPoint middle(seen.first->width() / 2, seen.first->height() / 3);
        EXPECT_TRUE(near(colourAt(preparing, w, seen.first, middle, ratio), seen.second))
            << colourAt(preparing, w, seen.first, middle, ratio).name().toStdString();
    }
    EXPECT_TRUE(stage->commandButton()->isVisible());
    EXPECT_TRUE(stage->closeButton()->isVisible());

    // The start is put 5000 ms before the server's present time. The clock is then checked only
    // for its beginning "00:0", which leaves room for the seconds that pass while the view is
    // drawn.
    const qint64 now = qint64(CSocketControl::instance()->getServerTime());
    stage->setBeginTime(now - 5000, now);
    stage->applyState(false);
    // User a's 3 coins are the only ones given, so after updateTotals() the left total reads 3 and
    // the left side leads the bar.
    stage->setUserCoinCount(QStringLiteral("a"), 3);
    stage->updateTotals();
    const QImage running = shotOf(w);
    WidgetTest::keepScreenshot(running, QStringLiteral("pk_stage_teacher_running"));
    CPkProgressWidget* bar = stage->progressWidget();
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_TRUE(bar->timeLabel()->text().startsWith(QLatin1String("00:0")));
    // The left side leads: the bar is mostly the left's blue.
    const QRect barArea(bar->mapTo(w, QPoint(0, 0)) * ratio, bar->size() * ratio);
    EXPECT_GT(WidgetTest::pixelsNear(running, barArea, QColor("#2F80FF"), 60),
              WidgetTest::pixelsNear(running, barArea, QColor("#FF4650"), 60));
    EXPECT_EQ(left->coinLabel()->text(), QStringLiteral("3"));
    EXPECT_FALSE(stage->logoLabel()->isVisible());
}

TEST_F(PkStageXvfb, SeatedStudentsFullWindowView) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = classroom(Role::Student);
    CVSDispatcher* stage = makeStage(2);
    // The student s-1 sits in the left group; the full-window background asserted below belongs to
    // this seated view.
    stage->setMembers({pkUser(QStringLiteral("s-1")), pkUser(QStringLiteral("b"))},
                      {pkUser(QStringLiteral("c")), pkUser(QStringLiteral("d"))});
    stage->renderVideoFrame(QStringLiteral("s-1"), frame(QColor(220, 150, 40)));
    stage->applyState(false);
    ASSERT_TRUE(stage->studentBackground());
    const qreal ratio = w->devicePixelRatioF();
    const QImage shot = shotOf(w);
    WidgetTest::keepScreenshot(shot, QStringLiteral("pk_stage_student_full_window"));
    // The background's own picture in the bottom corner, the groups' light colours.
    EXPECT_TRUE(near(QColor(shot.pixel(QPoint(2, w->height() - 3) * ratio)), QColor("#2A1F6B"), 12))
        << QColor(shot.pixel(QPoint(2, w->height() - 3) * ratio)).name().toStdString();
    // The group colours differ from the teacher's at the same panel points: #75BDFF here against
    // #1D91FC there.
    EXPECT_TRUE(
        near(colourAt(shot, w, stage->panel(true), QPoint(5, 50), ratio), QColor("#75BDFF"), 6));
    EXPECT_TRUE(
        near(colourAt(shot, w, stage->panel(false), QPoint(5, 50), ratio), QColor("#D489FF"), 6));
    EXPECT_TRUE(stage->progressWidget()->isVisible());
    EXPECT_TRUE(w->coursewareWidget()->isVisible());
}

// Dragging student tiles with the mouse on a real X display: the stage row,
// the video wall over the courseware and the right column of a classroom
// window, the 3 px threshold, corner resizing, and the states in which a
// tile must not move.
#include "ccameradisplaywidget.h"
#include "cstudyroommanager.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "testvideopkgate.h"
#include "tiledropareas.h"
#include "tilestest.h"
#include "trackedevents.h"
#include "trackreporter.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using namespace TilesTest;

namespace {

// The classroom window's place on the screen; the areas follow from the
// default layout metrics (row 40..167, courseware 152..677 up to x 821,
// right column from x 830).
const QRect kWindow(40, 30, 1366, 728);

class TileDragXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // In a process whose role is not xcb nothing is set up and the smart pointers stay null;
        // TearDown runs there as well and must cope with that.
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        resetCore();
        // The resize case changes largePanelWidth and nothing in TearDown puts it back, so the UI
        // values start from their defaults here.
        CKtVoCore::instance()->m_uiMessage = UIMessage();
        setSelf(QStringLiteral("TEACHER"));
        // The real pointer stays off the window, so it sends no enter or leave.
        QCursor::setPos(0, 0);
        m_window.reset(WidgetTest::showWindow(kWindow, QStringLiteral("#FFFFFF")));
        m_steps = std::make_unique<QSignalSpy>(CTableMicController::instance(),
                                               &CTableMicController::sigUserStepUp);
        m_downs = std::make_unique<QSignalSpy>(CTableMicController::instance(),
                                               &CTableMicController::sigUserStepDown);
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();  // queued only, never sent
        KtVoTest::takeTrackedIds();
        IVideoPKGate::registerGate(&m_pk);
    }
    void TearDown() override {
        IVideoPKGate::unregisterGate(&m_pk);
        m_steps.reset();
        m_downs.reset();
        m_window.reset();
        drain();
        KtVoTest::takeTrackedIds();
        // The exam status and the study room are outside what resetCore covers; left set, they
        // would keep tiles of the next case from moving.
        CKtVoCore::instance()->m_classroomExam.status = -1;
        CStudyRoomManager::instance()->reset();
        m_pk.begun = false;
        resetCore();
    }
    // A student tile of the window at a place in window coordinates.
    CCameraDisplayWidget* tile(int positionKind, const QPoint& at) {
        // Owned by the window unless the case deletes it. Events run before the method returns, so
        // the work of showing the tile is done when the mouse comes.
        auto* t = new CCameraDisplayWidget(1, positionKind,
                                           user(QStringLiteral("s1"), QStringLiteral("S")),
                                           m_window.get(), m_window.get());
        t->move(at);
        t->show();
        drain();
        return t;
    }
    QWindow* handle() const { return m_window->windowHandle(); }
    // Press at a point of the tile, move by `delta` in one step, release.
    void drag(CCameraDisplayWidget* t, const QPoint& inTile, const QPoint& delta,
              bool release = true) {
        // The tile has no window of its own here, so events go to the classroom window in its
        // coordinates. The press point is worked out before the tile moves; later points add to
        // it, as mapping through a moved tile would count the move twice.
        const QPoint from = t->mapTo(m_window.get(), inTile);
        QTest::mousePress(handle(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(handle(), from + delta);
        // Without the release the button stays down, so a case can look at the tile in mid-drag;
        // it then has to release the button itself.
        if (release) QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier, from + delta);
        drain();
    }
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QSignalSpy> m_steps;
    std::unique_ptr<QSignalSpy> m_downs;
    // The PK the tiles read.
    KtVoTest::TestVideoPKGate m_pk;
};

}  // namespace

TEST_F(TileDragXvfb, ThreePixelsAreAClickFourStartADrag) {
    KTVO_ON_X_DISPLAY();
    CCameraDisplayWidget* t = tile(0, QPoint(8, 48));
    const QPoint center(75, 50);
    // (3, 3) is still a click though its length is more than 4, so the threshold is taken per axis
    // and not by distance.
    for (const QPoint& delta : {QPoint(3, 3), QPoint(-3, 0), QPoint(0, -3)}) {
        drag(t, center, delta, false);
        EXPECT_FALSE(t->isDragging()) << delta.x() << "," << delta.y();
        EXPECT_EQ(t->pos(), QPoint(8, 48));
        QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier,
                            t->mapTo(m_window.get(), center + delta));
        drain();
    }
    drag(t, center, QPoint(4, 0), false);
    EXPECT_TRUE(t->isDragging());
    // The full 4 px are applied, 8 + 4 = 12; the pixels used up by the threshold are not lost.
    EXPECT_EQ(t->pos(), QPoint(12, 48));
    // Here the tile has moved along, so its centre already is the pointer's place: 12 + 75 = 87,
    // the press at 83 plus 4.
    QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier,
                        t->mapTo(m_window.get(), center));
    drain();
    // Dropped in the row: a row tile goes back to its slot and asks for nothing.
    EXPECT_EQ(t->pos(), QPoint(8, 48));
    EXPECT_EQ(m_steps->count(), 0);
    EXPECT_EQ(m_downs->count(), 0);
    EXPECT_EQ(t->positionKind(), 0);
}

TEST_F(TileDragXvfb, WallTileDroppedInTheRowJoinsItsEnd) {
    KTVO_ON_X_DISPLAY();
    CCameraDisplayWidget* t = tile(1, QPoint(300, 300));
    // One list for four signals, because their order is the point: the tile joins the end of the
    // list, the row is laid out, then the step up is announced and the microphone is opened.
    QStringList order;
    QObject::connect(t, &CCameraDisplayWidget::sigMoveToListEnd,
                     [&](QString id) { order << "end " + id; });
    QObject::connect(t, &CCameraDisplayWidget::sigLayoutTopStudentCamera,
                     [&] { order << "layout"; });
    QObject::connect(CTableMicController::instance(), &CTableMicController::sigUserStepUp, t,
                     [&](VoClientGlobal::StepUpType type, QString id) {
                         order << QString("step %1 %2").arg(int(type)).arg(id);
                     });
    QObject::connect(t, &CCameraDisplayWidget::sigOpenUserMic,
                     [&](QString id) { order << "mic " + id; });
    QSignalSpy first(t, &CCameraDisplayWidget::sigFirstImageDisplay);
    t->setAutoScreenshotTaken(true);

    // The difference of two corners: (-280, -250) brings the tile from (300, 300) to (20, 50),
    // inside the row.
    drag(t, QPoint(100, 75), QPoint(20, 50) - QPoint(300, 300));
    EXPECT_EQ(order, (QStringList{"end s1", "layout", "step 6 s1", "mic s1"}));
    ASSERT_EQ(m_steps->count(), 1);
    EXPECT_EQ(m_steps->at(0).at(3).toRect(), QRect());
    EXPECT_EQ(t->positionKind(), 0);
    // 200 x 150 shrinks to a width of 150; the height is 150 * 150 / 200 = 112 in whole numbers.
    EXPECT_EQ(t->size(), QSize(150, 112));
    EXPECT_FALSE(t->isAutoScreenshotTaken());
    // The arrival's first-image notice names the row.
    t->onFirstImageNotice();
    ASSERT_EQ(first.count(), 1);
    EXPECT_EQ(first.at(0).at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::TABLE);
    EXPECT_EQ(KtVoTest::takeTrackedIds(), QStringList{"rhww"});
}

TEST_F(TileDragXvfb, RowTileDroppedOnTheCoursewareGoesOnTheWallInside) {
    KTVO_ON_X_DISPLAY();
    CCameraDisplayWidget* t = tile(0, QPoint(8, 48));
    QSignalSpy layout(t, &CCameraDisplayWidget::sigLayoutTopStudentCamera);
    QSignalSpy mic(t, &CCameraDisplayWidget::sigOpenUserMic);
    QSignalSpy end(t, &CCameraDisplayWidget::sigMoveToListEnd);
    // Aimed at (700, 600): the drag keeps the row-sized tile in the content
    // area (y 566), the wall tile then fits the courseware column.
    drag(t, QPoint(75, 50), QPoint(700, 600) - QPoint(8, 48));
    EXPECT_EQ(t->positionKind(), 1);
    EXPECT_EQ(t->size(), QSize(200, 150));
    // The courseware ends before x 822 and y 678. With the row size, 112 high, the lowest place
    // was 678 - 112 = 566; at 200 x 150 the tile must go up and left to (622, 528) to stay inside.
    EXPECT_EQ(t->pos(), QPoint(822 - 200, 678 - 150));
    ASSERT_EQ(m_steps->count(), 1);
    EXPECT_EQ(m_steps->at(0).at(0).value<VoClientGlobal::StepUpType>(),
              VoClientGlobal::TABLE_TO_WALL);
    EXPECT_EQ(m_steps->at(0).at(1).toString(), "s1");
    EXPECT_EQ(m_steps->at(0).at(2).toInt(), -1);
    EXPECT_EQ(m_steps->at(0).at(3).toRect(), QRect(622, 528, 200, 150));
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(mic.count(), 1);
    EXPECT_EQ(end.count(), 0);
    // A placement, not a resize: no size event.
    EXPECT_TRUE(KtVoTest::takeTrackedIds().isEmpty());
}

TEST_F(TileDragXvfb, RightColumnStepsDownOtherPlacesSnapBack) {
    KTVO_ON_X_DISPLAY();
    struct Row {
        const char* what;
        int positionKind;
        QPoint start;
        QPoint target;  // wanted top-left in the window
        bool stepDown;
    };
    // The column starts at x 830. A row tile is 150 wide, so the widened column starts at 830 - 75
    // = 755 and 770 is inside; for a wall tile it starts at 830 - 100 = 730, and 725 falls 5 px
    // short.
    const Row rows[] = {
        // Clamped to the window's right edge: 0 px left there.
        {"row tile at the right edge", 0, {8, 48}, {1300, 400}, true},
        // Left of the column, but inside it widened by half a tile.
        {"row tile in the widened column", 0, {8, 48}, {770, 400}, true},
        {"wall tile at the right edge", 1, {300, 300}, {1300, 300}, true},
        // Between the row's, the courseware's and the column's tests.
        {"wall tile between the areas", 1, {300, 300}, {725, 300}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CCameraDisplayWidget* t = tile(row.positionKind, row.start);
        m_downs->clear();
        m_steps->clear();
        const QPoint inTile(t->width() / 2, t->height() / 2);
        drag(t, inTile, row.target - row.start);
        EXPECT_EQ(m_steps->count(), 0);
        if (row.stepDown) {
            ASSERT_EQ(m_downs->count(), 1);
            EXPECT_EQ(m_downs->at(0).at(0).toString(), "s1");
            EXPECT_NE(t->pos(), row.start);  // stays until the owner moves it
        } else {
            EXPECT_EQ(m_downs->count(), 0);
            EXPECT_EQ(t->pos(), row.start);
        }
        delete t;
    }
}

TEST_F(TileDragXvfb, WallTileCornersResizeWithTheOppositeCornerFixed) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->m_uiMessage.largePanelWidth = 300;
    struct Row {
        const char* what;
        QPoint grab;  // in the 200 x 150 tile
        QPoint delta;
        int width;
        const char* tracked;
    };
    // The bottom-right and top-left corners follow the horizontal move: 200 + 30 = 230 and 200 +
    // 20 = 220. The other two follow the vertical one, pixel for pixel in width: up 16 at the top
    // gives 216, where the horizontal 5 would give 205; up 10 at the bottom gives 190. Past a
    // limit the width stops there, so 400 becomes 300 and 100 becomes 150.
    const Row rows[] = {
        {"bottom-right grows", {197, 147}, {30, 10}, 230, "wall_win_large"},
        {"top-left grows", {3, 3}, {-20, -5}, 220, "wall_win_large"},
        {"top-right by the vertical move", {197, 3}, {5, -16}, 216, "wall_win_large"},
        {"bottom-left by the vertical move", {3, 147}, {-40, -10}, 190, "wall_win_small"},
        {"bottom-right clamped to the large panel", {197, 147}, {200, 0}, 300, "wall_win_large"},
        {"bottom-right clamped to the row tile", {197, 147}, {-100, -10}, 150, "wall_win_small"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CCameraDisplayWidget* t = tile(1, QPoint(300, 250));
        const QRect before = t->geometry();
        m_steps->clear();
        drag(t, row.grab, row.delta);
        // The 4:3 shape is kept in whole numbers: 230 * 150 / 200 = 172.
        const int height = row.width * 150 / 200;
        EXPECT_EQ(t->size(), QSize(row.width, height));
        // The half of the tile that was grabbed tells the moving edges; the far edge must stay.
        // For the top-left grab, right() stays at 499 while x goes from 300 to 280.
        const bool left = row.grab.x() < 100;
        const bool top = row.grab.y() < 75;
        EXPECT_EQ(left ? t->geometry().right() : t->x(), left ? before.right() : before.x());
        EXPECT_EQ(top ? t->geometry().bottom() : t->y(), top ? before.bottom() : before.y());
        // The release reports the new wall rectangle.
        ASSERT_EQ(m_steps->count(), 1);
        EXPECT_EQ(m_steps->at(0).at(0).value<VoClientGlobal::StepUpType>(),
                  VoClientGlobal::TABLE_TO_WALL);
        EXPECT_EQ(m_steps->at(0).at(3).toRect(), t->geometry());
        EXPECT_EQ(KtVoTest::takeTrackedIds(), (QStringList{"rhww", row.tracked}));
        delete t;
    }
    // The mouse below the content area: the move is ignored.
    CCameraDisplayWidget* t = tile(1, QPoint(300, 500));
    // Grabbed at y 500 + 147 = 647 and moved to 687, past the content area's end at 678.
    drag(t, QPoint(197, 147), QPoint(0, 40));
    EXPECT_EQ(t->size(), QSize(200, 150));
    // A tutor who does not hold the class grabs no corner.
    setSelf(QStringLiteral("TUTOR"));
    CCameraDisplayWidget* u = tile(1, QPoint(600, 250));
    drag(u, QPoint(197, 147), QPoint(30, 10), false);
    EXPECT_EQ(u->resizeEdge(), 0);
    EXPECT_EQ(u->size(), QSize(200, 150));
    QTest::mouseRelease(handle(), Qt::LeftButton);
}

TEST_F(TileDragXvfb, NothingMovesDuringAnExamSelfStudyOrPkOrForAStudent) {
    KTVO_ON_X_DISPLAY();
    struct Row {
        const char* what;
        std::function<void()> apply;
    };
    const Row rows[] = {
        {"classroom exam", [] { CKtVoCore::instance()->m_classroomExam.status = 1; }},
        {"self-study room",
         [] {
             CurrentStudyRoomInfo room;
             room.studyRoomId = 7;
             room.status = QStringLiteral("START");
             CStudyRoomManager::instance()->applyStudyRoomInfo(&room);
         }},
        {"video PK", [this] { m_pk.begun = true; }},
        {"student client", [] { setSelf(QStringLiteral("STUDENT")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.apply();
        for (int kind : {0, 1}) {
            const QPoint start = kind == 0 ? QPoint(8, 48) : QPoint(300, 300);
            CCameraDisplayWidget* t = tile(kind, start);
            // Without the state this move would end on the courseware, at (308, 248) for the row
            // tile and (600, 500) for the wall tile, and be announced.
            drag(t, QPoint(60, 50), QPoint(300, 200));
            EXPECT_EQ(t->pos(), start) << kind;
            EXPECT_EQ(t->positionKind(), kind);
            delete t;
        }
        EXPECT_EQ(m_steps->count(), 0);
        EXPECT_EQ(m_downs->count(), 0);
        // All four states are undone after each row, so the next row tests its own state alone.
        CKtVoCore::instance()->m_classroomExam.status = -1;
        CStudyRoomManager::instance()->reset();
        m_pk.begun = false;
        setSelf(QStringLiteral("TEACHER"));
    }
}

TEST_F(TileDragXvfb, DropAreasFollowTheWindow) {
    KTVO_ON_X_DISPLAY();
    const TileDropAreas a = tileDropAreas(m_window.get());
    const QPoint g = kWindow.topLeft();
    // These are screen coordinates: with the window at (40, 30) the content starts at (40, 70).
    // Content and courseware both end at 678 in the window (40 + 638, 152 + 526), and the column
    // ends at the window's width, 830 + 536 = 1366. The row, 40 to 167, overlaps the courseware
    // from 152 on by 16 px.
    EXPECT_EQ(a.content, QRect(g + QPoint(0, 40), QSize(1366, 638)));
    EXPECT_EQ(a.stageRow, QRect(g + QPoint(0, 40), QSize(830, 128)));
    EXPECT_EQ(a.courseware, QRect(g + QPoint(0, 152), QSize(822, 526)));
    EXPECT_EQ(a.rightColumn, QRect(g + QPoint(830, 40), QSize(536, 638)));
    EXPECT_EQ(tileDropAreas(nullptr).content, QRect());
}

TEST_F(TileDragXvfb, SelfRenderedPagesKeepWallTilesInWindowsOfTheirOwn) {
    KTVO_ON_X_DISPLAY();
    // Must be set before the tile is built, as the tile is in tool window mode straight from its
    // constructor; resetCore switches it off again.
    CKtVoCore::instance()->m_useCefSelfRendering = true;
    auto* t = new CCameraDisplayWidget(1, 1, user(QStringLiteral("s1"), QStringLiteral("S")),
                                       m_window.get(), m_window.get());
    ASSERT_TRUE(t->isToolWindowMode());
    const QPoint start = kWindow.topLeft() + QPoint(300, 300);
    t->move(start);
    t->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    drain();
    // Press and move on the tile's own window; its places are global.
    auto dragOwn = [&](const QPoint& inTile, const QPoint& delta) {
        QWindow* own = t->windowHandle();
        // Kept in screen coordinates because the tile's window moves: pressed at (100, 75) and
        // moved by (50, 20), the target is (490, 425); with the tile then at (390, 350) the
        // release is at (100, 75) of it.
        const QPoint target = t->mapToGlobal(inTile) + delta;
        QTest::mousePress(own, Qt::LeftButton, Qt::NoModifier, inTile);
        QTest::mouseMove(own, inTile + delta);
        // The window followed the mouse: the release is where the move ended.
        QTest::mouseRelease(own, Qt::LeftButton, Qt::NoModifier, target - t->pos());
        drain();
    };
    dragOwn(QPoint(100, 75), QPoint(50, 20));
    ASSERT_EQ(m_steps->count(), 1);
    EXPECT_EQ(m_steps->at(0).at(0).value<VoClientGlobal::StepUpType>(),
              VoClientGlobal::TABLE_TO_WALL);
    EXPECT_EQ(m_steps->at(0).at(3).toRect(), QRect(start + QPoint(50, 20), QSize(200, 150)));
    EXPECT_EQ(t->pos(), start + QPoint(50, 20));
    EXPECT_TRUE(t->isToolWindowMode());

    QSignalSpy end(t, &CCameraDisplayWidget::sigMoveToListEnd);
    const QPoint rowPlace = kWindow.topLeft() + QPoint(20, 50);
    dragOwn(QPoint(100, 75), rowPlace - t->pos());
    EXPECT_EQ(end.count(), 1);
    // In the row the tile is an ordinary child of the classroom window again; dragOwn needs a
    // window of the tile's own and cannot be used after this.
    EXPECT_FALSE(t->isToolWindowMode());
    EXPECT_FALSE(t->isWindow());
    EXPECT_EQ(t->positionKind(), 0);
    EXPECT_EQ(m_steps->count(), 2);
    EXPECT_EQ(m_steps->at(1).at(0).value<VoClientGlobal::StepUpType>(),
              VoClientGlobal::WALL_TO_TABLE);
    delete t;
}

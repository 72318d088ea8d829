// The annotation items' arithmetic as tables: picture fitting and minimum
// sizes, handle regions and cursors, resize steps of pictures and shapes,
// snapping, restacking, the arrow's corners and the hit areas.
#include "annotationgeometry.h"
#include "boardtest.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QtMath>

#include <limits>

namespace AG = AnnotationGeometry;
using BoardTest::text;

// Each row fits a natural size into an 800 x 600 area, where a picture may take at most half of
// each side, 400 x 300. The position centres the result in the whole area: 1000 x 500 shrinks to
// 400 x 200, which starts at (800 - 400) / 2 = 200 and (600 - 200) / 2 = 200.
TEST(AnnotationGeometry, PicturesFitTheAreaAndKeepAMinimum) {
    struct Row {
        QSize natural, minimum;
        QSize size;
        QPointF pos;
    } rows[] = {
        {{1000, 500}, {10, 10}, {400, 200}, {200, 200}},  // wider than the area: half its width
        {{300, 200}, {10, 10}, {300, 200}, {250, 200}},   // fits: as it is, centred
        {{500, 1000}, {10, 10}, {150, 300}, {325, 150}},  // taller: half the area's height
        {{8, 40}, {8, 40}, {8, 40}, {396, 280}},          // its own minimum
        {{5, 3}, {10, 10}, {16, 10}, {392, 295}},         // below the minimum: grown to it
        {{3, 5}, {10, 10}, {10, 16}, {395, 292}},
        {{0, 0}, {0, 0}, {0, 0}, {400, 300}},             // did not decode: nothing to divide
        {{4000, 0}, {0, 0}, {400, 0}, {200, 300}},
        {{5, 0}, {10, 10}, {0, 10}, {400, 295}},          // no height to keep the aspect of
    };
    for (const Row& r : rows) {
        // The minimum comes from the row, not from pictureMinimum(). The side that follows the
        // aspect is cut to whole pixels: 5 x 3 grows by 10 / 3 to reach a height of 10, and its
        // width of 16.67 becomes 16.
        const AG::Fit fit = AG::fitPicture(r.natural, r.minimum, 800, 600);
        EXPECT_EQ(fit.size, r.size) << r.natural.width() << "x" << r.natural.height();
        EXPECT_EQ(fit.pos, r.pos) << r.natural.width() << "x" << r.natural.height() << " at "
                                  << text(fit.pos);
    }
    struct Min {
        QSize natural, minimum;
    } mins[] = {{{8, 40}, {8, 40}}, {{50, 40}, {10, 10}}, {{11, 11}, {10, 10}},
                {{10, 50}, {10, 50}}, {{0, 0}, {0, 0}}};
    // The rows with a width of 10 or less give back their own size, so 10 x 50 stays 10 x 50,
    // while 11 x 11 may already shrink to 10 x 10.
    for (const Min& m : mins) EXPECT_EQ(AG::pictureMinimum(m.natural), m.minimum);

    struct Room {
        QSize natural;
        int right, below;
        QSize size;
    } rooms[] = {{{200, 100}, 150, 500, {150, 75}},
                 {{100, 200}, 500, 150, {75, 150}},
                 {{50, 20}, 100, 100, {50, 20}},
                 {{0, 0}, 0, 0, {0, 0}}};
    // The tighter side sets the scale and nothing is enlarged: 200 x 100 with 150 to its right
    // becomes 150 x 75, while 50 x 20 in a room of 100 x 100 stays as it is.
    for (const Room& r : rooms) EXPECT_EQ(AG::fitToRoom(r.natural, r.right, r.below), r.size);
}

TEST(AnnotationGeometry, HandlesAreNinePixelsDeepInTheirOrder) {
    const QRectF rect(0, 0, 100, 80);
    struct Row {
        QPointF p;
        AG::Handle handle;
        Qt::CursorShape cursor;
    } rows[] = {
        {{95, 75}, AG::BottomRight, Qt::SizeFDiagCursor},
        {{100, 80}, AG::BottomRight, Qt::SizeFDiagCursor},  // edges belong to the region
        {{95, 40}, AG::RightEdge, Qt::SizeHorCursor},
        {{95, 2}, AG::TopRight, Qt::SizeBDiagCursor},
        {{50, 78}, AG::BottomEdge, Qt::SizeVerCursor},
        {{2, 2}, AG::TopLeft, Qt::SizeFDiagCursor},
        {{50, 2}, AG::TopEdge, Qt::SizeVerCursor},
        {{2, 40}, AG::LeftEdge, Qt::SizeHorCursor},
        {{2, 78}, AG::BottomLeft, Qt::SizeBDiagCursor},
        {{40, 40}, AG::NoHandle, Qt::ArrowCursor},
        {{10, 10}, AG::NoHandle, Qt::ArrowCursor},
        {{101, 40}, AG::NoHandle, Qt::ArrowCursor},
    };
    for (const Row& r : rows) {
        // A corner wins over the two edges that meet there: (95, 75) is 5 pixels from the right
        // edge and 5 from the bottom, and must come out as BottomRight. If the edges were tried
        // first, a corner could not be grabbed.
        const AG::Handle h = AG::hitHandle(rect, r.p);
        EXPECT_EQ(h, r.handle) << text(r.p);
        // The cursor is looked up from the handle just found, so this also checks that the two
        // calls work as a pair. Opposite corners share one diagonal cursor.
        EXPECT_EQ(AG::handleCursor(h), r.cursor) << text(r.p);
    }
}

TEST(AnnotationGeometry, ResizeStepsKeepTheAspect) {
    // A 100 x 50 item at (100, 100), its aspect 2 : 1; p in item, s in scene
    // coordinates.
    struct Row {
        AG::Handle handle;
        QPointF p;
        QSizeF size;
        // The two positions differ only in the top-left row that falls below the minimum. The
        // pointer at x = 95 leaves a width of 5 and so a height of 2.5, which puts the picture's
        // top at 100 + 50 - 2.5 = 147.5, not at the pointer's 148.
        QPointF picturePos, shapePos;
    } rows[] = {
        {AG::BottomRight, {150, 90}, {150, 75}, {100, 100}, {100, 100}},
        {AG::RightEdge, {120, 30}, {120, 60}, {100, 100}, {100, 100}},
        {AG::TopRight, {120, -10}, {120, 60}, {100, 90}, {100, 90}},
        {AG::BottomEdge, {50, 60}, {120, 60}, {100, 100}, {100, 100}},
        {AG::TopLeft, {-20, -10}, {120, 60}, {80, 90}, {80, 90}},
        {AG::TopEdge, {50, -10}, {120, 60}, {100, 90}, {100, 90}},
        {AG::LeftEdge, {-20, 25}, {120, 60}, {80, 100}, {80, 100}},
        {AG::BottomLeft, {-20, 40}, {120, 60}, {80, 100}, {80, 100}},
        // Below 10 x 10 the size goes back; a picture keeps the asked
        // position, a shape does not move.
        {AG::TopLeft, {95, 48}, {100, 50}, {195, 147.5}, {100, 100}},
        {AG::BottomRight, {15, 3}, {100, 50}, {100, 100}, {100, 100}},
    };
    for (const Row& r : rows) {
        AG::ResizeInput in;
        in.handle = r.handle;
        in.rect = QRectF(0, 0, 100, 50);
        in.pos = QPointF(100, 100);
        in.p = r.p;
        // Both fields must name the same pointer. The item is neither rotated nor scaled, so
        // adding its position is the whole mapping from item to scene.
        in.s = r.p + in.pos;
        // The ratio fields carry the aspect. Pulling the bottom-right corner to (150, 90) takes
        // the width 150 and derives the height as 150 * 50 / 100 = 75; the pointer's y of 90 plays
        // no part.
        in.ratioWidth = 100;
        in.ratioHeight = 50;
        in.minimumWidth = in.minimumHeight = 10;
        const AG::ResizeStep picture = AG::pictureResizeStep(in);
        const AG::ResizeStep shape = AG::shapeResizeStep(in);
        EXPECT_EQ(picture.size, r.size) << "handle " << r.handle << " to " << text(r.p);
        EXPECT_EQ(shape.size, r.size) << "handle " << r.handle << " to " << text(r.p);
        EXPECT_EQ(picture.pos, r.picturePos) << "handle " << r.handle << " " << text(picture.pos);
        EXPECT_EQ(shape.pos, r.shapePos) << "handle " << r.handle << " " << text(shape.pos);
        EXPECT_FALSE(picture.refused);
    }

    // A 50 x 40 picture: its minimum 10 x 10 stops the width at 12.5.
    AG::ResizeInput small;
    small.handle = AG::BottomRight;
    small.rect = QRectF(0, 0, 50, 40);
    small.ratioWidth = 50;
    small.ratioHeight = 40;
    small.minimumWidth = small.minimumHeight = 10;
    // The height follows the width by 40 / 50: 12.4 gives 9.92, which is under 10, so the step is
    // undone and the old size comes back. 12.5 gives exactly 10, and the minimum itself is
    // allowed.
    for (qreal w : {12.0, 12.4}) {
        small.p = QPointF(w, 5);
        EXPECT_TRUE(AG::pictureResizeStep(small).undone) << w;
        EXPECT_EQ(AG::pictureResizeStep(small).size, QSizeF(50, 40)) << w;
    }
    small.p = QPointF(12.5, 5);
    EXPECT_EQ(AG::pictureResizeStep(small).size, QSizeF(12.5, 10));

    // No aspect (a picture that did not decode, a shape made by a click): refused.
    for (const QSizeF& ratio : {QSizeF(0, 50), QSizeF(100, 0), QSizeF(0, 0)}) {
        AG::ResizeInput in;
        in.handle = AG::BottomRight;
        in.rect = QRectF(0, 0, 100, 50);
        in.pos = QPointF(7, 8);
        in.p = QPointF(150, 90);
        in.ratioWidth = ratio.width();
        in.ratioHeight = ratio.height();
        // One zero side is enough to refuse. The step then still carries a usable result, the old
        // size and the old position, for pictures and shapes alike.
        for (const AG::ResizeStep& step : {AG::pictureResizeStep(in), AG::shapeResizeStep(in)}) {
            EXPECT_TRUE(step.refused);
            EXPECT_EQ(step.size, QSizeF(100, 50));
            EXPECT_EQ(step.pos, QPointF(7, 8));
        }
    }
}

TEST(AnnotationGeometry, NearEdgesSnap) {
    // A 100 x 80 item in an 800 x 600 area; a gap is near from 1 to 20.
    struct Row {
        QPointF pos, snapped;
    } rows[] = {
        {{15, 10}, {0, 0}},       // left and top: the top-left corner
        {{0, 25}, {0, 25}},       // a gap of 0 is not near
        {{690, 505}, {700, 520}}, // right and bottom
        {{10, 510}, {0, 520}},    // left and bottom
        {{695, 5}, {700, 0}},     // top and right
        {{12, 300}, {0, 300}},
        {{300, 3}, {300, 0}},
        {{699, 300}, {700, 300}},
        {{300, 515}, {300, 520}},
        {{20, 300}, {0, 300}},
        {{21, 300}, {21, 300}},
        {{705, 300}, {705, 300}}, // past the edge: nothing
        {{300, 300}, {300, 300}},
    };
    // The right gap is 800 - 100 - x and the bottom gap 600 - 80 - y. So x = 690 leaves 10 and
    // snaps to 700, x = 699 leaves 1 and still snaps, and x = 705 leaves -5 and stays.
    for (const Row& r : rows)
        EXPECT_EQ(AG::snapPosition(r.pos, QRectF(0, 0, 100, 80), 800, 600), r.snapped)
            << text(r.pos);
}

TEST(AnnotationGeometry, RestackingWalksFromTheTop) {
    struct Row {
        bool front;
        QList<qreal> descending;
        qreal z;
    } rows[] = {
        {true, {0.3, 0}, 0.4},      {true, {-0.5, -1}, 0},       {true, {0.1, 0.1}, 0.2},
        {false, {0.2, 0, -0.1}, -0.2}, {false, {0.5, 0.3}, 0},   {false, {0, 0, 0}, -0.1},
        {true, {}, 0},
    };
    for (const Row& r : rows) {
        // The result goes one step of 0.1 past the outermost value, but starts from 0: in front of
        // -0.5 and -1 it is 0, not -0.4. Equal values count once, so going behind three zeros
        // gives -0.1, not -0.3.
        const qreal z = r.front ? AG::frontStackingValue(r.descending)
                                : AG::backStackingValue(r.descending);
        // 0.1 has no exact binary form, so the sums are compared with a tolerance.
        EXPECT_NEAR(z, r.z, 1e-12) << (r.front ? "front" : "back");
    }
}

TEST(AnnotationGeometry, ArrowOffsetsTruncate) {
    struct Row {
        QPointF start, end, a, b, c, d;
    } rows[] = {
        {{0, 0}, {100, 0}, {85, 7}, {85, -7}, {85, 2}, {85, -2}},
        {{0, 0}, {0, 100}, {-7, 85}, {7, 85}, {-2, 85}, {2, 85}},
        {{0, 0}, {10, 10}, {-5, 5}, {5, -5}, {-2, 2}, {2, -2}},
    };
    for (const Row& r : rows) {
        // The head's corners lie 15 back from the tip and 7 to either side, the tail's 15 back and
        // 2 aside. On the diagonal arrow the turned offsets are fractions cut towards zero: headA
        // is 15 and 5 before the tip, (10 - 15, 10 - 5) = (-5, 5). Rounding instead would move the
        // corners by a pixel.
        const AG::Arrow arrow = AG::arrowGeometry(r.start, r.end);
        EXPECT_EQ(arrow.headA, r.a) << text(r.end) << " " << text(arrow.headA);
        EXPECT_EQ(arrow.headB, r.b) << text(r.end) << " " << text(arrow.headB);
        EXPECT_EQ(arrow.tailC, r.c) << text(r.end) << " " << text(arrow.tailC);
        EXPECT_EQ(arrow.tailD, r.d) << text(r.end) << " " << text(arrow.tailD);
    }
}

TEST(AnnotationGeometry, HitAreasGrowByThePen) {
    // The size grows by the whole pen, the corner by half of it in whole pixels. An odd pen is
    // therefore uneven: 3 adds 1 at the left and 2 at the right.
    EXPECT_EQ(AG::shapeHitRect(QRectF(0, 0, 100, 50), 3), QRectF(-1, -1, 103, 53));
    EXPECT_EQ(AG::shapeHitRect(QRectF(0, 0, 100, 50), 4), QRectF(-2, -2, 104, 54));
    EXPECT_EQ(AG::lineHitRect(QPointF(0, 0), QPointF(30, 40), 4), QRectF(-2, -2, 34, 44));
    // A line uses the exact half, 1.5 for a pen of 3, and its ends may come in either order.
    EXPECT_EQ(AG::lineHitRect(QPointF(30, 40), QPointF(0, 0), 3), QRectF(-1.5, -1.5, 33, 43));
    // A stroke gets a wider margin, 6 on each side for a pen of 3.
    EXPECT_EQ(AG::strokeHitRect(QRectF(10, 10, 50, 20), 3), QRectF(4, 4, 62, 32));

    EXPECT_EQ(AG::contrastColour(Qt::black), QColor(255, 255, 255));
    EXPECT_EQ(AG::contrastColour(Qt::white), QColor(0, 0, 0));
    // Each channel is judged alone and becomes 0 or 255: 100 and 127 count as dark and turn to
    // 255, 200 turns to 0. The alpha of 10 is not carried over; the result is opaque.
    EXPECT_EQ(AG::contrastColour(QColor(100, 200, 127, 10)), QColor(255, 0, 255, 255));

    // Kept inside the scene shrunk by the item's size.
    const QRectF scene(0, 0, 800, 600);
    EXPECT_EQ(AG::keepInside(QPointF(750, 10), scene, QSizeF(100, 80)), QPointF(700, 10));
    EXPECT_EQ(AG::keepInside(QPointF(-5, -5), scene, QSizeF(100, 80)), QPointF(0, 0));
    EXPECT_EQ(AG::keepInside(QPointF(30, 40), scene, QSizeF(100, 80)), QPointF(30, 40));
    // An item wider than the scene has no valid range, as 800 - 900 is negative. The left edge
    // wins, so x becomes 0 while y keeps its 40.
    EXPECT_EQ(AG::keepInside(QPointF(30, 40), scene, QSizeF(900, 80)), QPointF(0, 40));
}

TEST(AnnotationGeometry, WholePixelsSaturate) {
    struct Row {
        qreal v;
        int whole, pen;
    } rows[] = {
        {12.9, 12, 13},
        {-12.9, -12, -13},
        {3.5, 3, 4},
        {2.4, 2, 2},
        {1e231, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {-1e231, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {qQNaN(), 0, 0},
    };
    for (const Row& r : rows) {
        // wholePixels() cuts towards zero and penPixels() rounds, so 12.9 gives 12 and 13.
        // Converting a double beyond the range of int, or NaN, is undefined in C++, so both
        // functions have to settle those values before the cast.
        EXPECT_EQ(AG::wholePixels(r.v), r.whole) << r.v;
        EXPECT_EQ(AG::penPixels(r.v), r.pen) << r.v;
    }
}

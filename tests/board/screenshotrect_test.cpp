// The capture overlay's selection arithmetic and the picture viewer's fit,
// zoom and turn steps, as tables.
#include "imagetool.h"
#include "screenshotrect.h"

#include <gtest/gtest.h>

namespace {

// A 1920 x 1080 desktop grabbed at `ratio`.
ScreenShotRect desktop(double ratio = 1.0, QPoint cursor = {0, 0}) {
    const QSize grab(qRound(1920 * ratio), qRound(1080 * ratio));
    return ScreenShotRect(QPoint(1919, 1079), cursor, grab, ratio);
}

ScreenShotRect selected(const QPoint& from, const QPoint& to, double ratio = 1.0) {
    ScreenShotRect s = desktop(ratio);
    s.setStart(from);
    s.setEnd(to);
    return s;
}

}  // namespace

TEST(ScreenShotRect, EveryDragDirectionGivesOneRectangle) {
    const QRect want(QPoint(100, 200), QPoint(300, 400));
    const struct {
        QPoint from, to;
    } rows[] = {{{100, 200}, {300, 400}}, {{300, 400}, {100, 200}},
                {{300, 200}, {100, 400}}, {{100, 400}, {300, 200}}};
    for (const auto& r : rows) {
        const ScreenShotRect s = selected(r.from, r.to);
        EXPECT_EQ(s.rect(), want);
        EXPECT_EQ(s.width(), 200);
        EXPECT_EQ(s.height(), 200);
        EXPECT_EQ(s.topMiddle(), QPoint(200, 200));
        EXPECT_EQ(s.leftMiddle(), QPoint(100, 300));
        EXPECT_EQ(s.bottomRight(), QPoint(300, 400));
    }
}

TEST(ScreenShotRect, MovingAgainstAnEdgeKeepsTheOtherEdge) {
    const struct {
        const char* label;
        QPoint delta;
        QRect want;
    } rows[] = {
        {"inside", {5, -5}, QRect(QPoint(15, 5), QPoint(115, 55))},
        {"left edge", {-50, 0}, QRect(QPoint(0, 10), QPoint(110, 60))},
        {"top edge", {0, -50}, QRect(QPoint(10, 0), QPoint(110, 60))},
        {"right edge", {5000, 0}, QRect(QPoint(10, 10), QPoint(1919, 60))},
        {"bottom edge", {0, 5000}, QRect(QPoint(10, 10), QPoint(110, 1079))},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        ScreenShotRect s = selected({10, 10}, {110, 60});
        s.moveBy(r.delta);
        EXPECT_EQ(s.rect(), r.want);
    }
}

TEST(ScreenShotRect, HitTestFindsCornersThenEdges) {
    const ScreenShotRect s = selected({100, 100}, {300, 200});
    const struct {
        QPoint at;
        int region;
    } rows[] = {
        {{300, 100}, ScreenShotRect::TopRight},   {{300, 200}, ScreenShotRect::BottomRight},
        {{100, 100}, ScreenShotRect::TopLeft},    {{100, 200}, ScreenShotRect::BottomLeft},
        {{101, 150}, ScreenShotRect::LeftEdge},   {{200, 98}, ScreenShotRect::TopEdge},
        {{302, 150}, ScreenShotRect::RightEdge},  {{200, 203}, ScreenShotRect::BottomEdge},
        {{200, 150}, ScreenShotRect::Outside},    {{50, 50}, ScreenShotRect::Outside},
        {{304, 150}, ScreenShotRect::Outside},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x() << "," << r.at.y());
        EXPECT_EQ(s.hitTest(r.at), r.region);
    }
    EXPECT_TRUE(s.isInside({104, 104}));
    EXPECT_FALSE(s.isInside({103, 150}));
}

TEST(ScreenShotRect, PixelRectRoundsAndClamps) {
    EXPECT_EQ(selected({10, 10}, {109, 59}).pixelRect(), QRect(QPoint(10, 10), QPoint(109, 59)));
    // At 1.5 the device rectangle is 1.5 times, rounded, and never past the grab.
    EXPECT_EQ(selected({11, 11}, {101, 51}, 1.5).pixelRect(),
              QRect(QPoint(17, 17), QPoint(152, 77)));
    EXPECT_EQ(selected({0, 0}, {1919, 1079}, 1.5).pixelRect(),
              QRect(QPoint(0, 0), QPoint(2879, 1619)));
    ScreenShotRect s = desktop(1.5);
    s.setCursorPos({1919, 1079});
    EXPECT_EQ(s.cursorPixel(), QPoint(2879, 1619));
}

TEST(ScreenShotRect, PlacesOfTheMagnifierLabelAndBar) {
    const struct {
        QPoint cursor;
        int place;
    } magnifier[] = {{{10, 10}, 0}, {{10, 1000}, 1}, {{1800, 10}, 2}, {{1800, 1000}, 3}};
    for (const auto& m : magnifier) {
        ScreenShotRect s = desktop();
        s.setCursorPos(m.cursor);
        EXPECT_EQ(s.magnifierPlace(), m.place) << m.cursor.x() << "," << m.cursor.y();
    }
    EXPECT_TRUE(selected({10, 31}, {50, 50}).sizeLabelAbove());
    EXPECT_FALSE(selected({10, 30}, {50, 50}).sizeLabelAbove());
    const struct {
        QPoint from, to;
        int place;
    } bar[] = {
        {{10, 100}, {200, 300}, ScreenShotRect::BarBelow},
        {{10, 60}, {200, 1050}, ScreenShotRect::BarAbove},
        {{10, 59}, {200, 1050}, ScreenShotRect::BarInside},
    };
    for (const auto& b : bar) EXPECT_EQ(selected(b.from, b.to).toolBarPlace(), b.place);
}

TEST(ImageToolRules, FitZoomAndTurn) {
    const QSize window(1366, 728);
    EXPECT_EQ(ImageTool::fittedSize({400, 300}, window), QSize(400, 300));
    EXPECT_EQ(ImageTool::fittedSize({2732, 728}, window), QSize(1366, 364));
    // From a width that is a multiple of five: four, three and two fifths, then refused.
    const QSize base(500, 250);
    QSize label = base;
    const QSize steps[] = {{400, 200}, {300, 150}, {200, 100}, {200, 100}};
    for (const QSize& want : steps) {
        label = ImageTool::zoomedOut(label, base);
        EXPECT_EQ(label, want);
    }
    const QSize screen(1920, 1080);
    label = base;
    int zoomIns = 0;
    for (QSize next; (next = ImageTool::zoomedIn(label, base, screen)) != label; ++zoomIns)
        label = next;
    EXPECT_GT(label.width(), 2 * screen.width());
    EXPECT_EQ(zoomIns, 34);
    EXPECT_EQ(ImageTool::turned(QRect(100, 100, 400, 200)), QRect(200, 0, 200, 400));
    QRect r(100, 100, 400, 200);
    for (int i = 0; i < 4; ++i) r = ImageTool::turned(r);
    EXPECT_EQ(r, QRect(100, 100, 400, 200));
    EXPECT_EQ(ImageTool::centred({400, 200}, window, screen), QPoint(483, 264));
    // Off the screen from the window's centre: the screen's centre.
    EXPECT_EQ(ImageTool::centred({3000, 200}, window, screen), QPoint(-540, 440));
}

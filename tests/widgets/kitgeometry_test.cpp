// Placement and drawing rules of the widget kit, one table per rule.
#include "kitgeometry.h"

#include <gtest/gtest.h>

#include <QPolygon>

using namespace KitGeometry;

namespace {

std::string str(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

}  // namespace

TEST(KitGeometryTips, TextJoinsDetailInParentheses) {
    struct Row {
        const char* text;
        const char* detail;
        const char* shown;
    } rows[] = {
        {"", "", ""},
        {"", "abc", "abc"},
        {"abc", "", "abc"},
        {"提交失败", "网络错误", "提交失败(网络错误)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(tipText(QString::fromUtf8(r.text), QString::fromUtf8(r.detail)),
                  QString::fromUtf8(r.shown))
            << r.text << " / " << r.detail;
}

TEST(KitGeometryTips, PlacedOverTheAnchorOrTheScreen) {
    struct Row {
        std::optional<QRect> anchor;
        int tipWidth, offset, screenWidth;
        QPoint at;
    } rows[] = {
        {QRect(100, 50, 400, 300), 120, 100, 1280, QPoint(240, 150)},
        {QRect(100, 50, 401, 300), 121, 100, 1280, QPoint(240, 150)},  // integer halves
        {QRect(-200, -40, 100, 80), 60, 15, 1280, QPoint(-180, -25)},
        {std::nullopt, 120, 100, 1280, QPoint(580, 100)},
        {std::nullopt, 121, 0, 1366, QPoint(623, 0)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(tipPosition(r.anchor, r.tipWidth, r.offset, r.screenWidth), r.at)
            << (r.anchor ? str(*r.anchor) : std::string("no anchor"));
}

TEST(KitGeometryBoxes, CentredOnTheParentUnlessItLeavesTheScreen) {
    const QSize screen(1280, 1024);
    const QSize box(310, 202);
    struct Row {
        const char* what;
        std::optional<QRect> parent;
        QPoint at;
    } rows[] = {
        {"parent in the middle", QRect(0, 0, 1280, 800), QPoint(485, 299)},
        {"parent near the right edge", QRect(1100, 100, 400, 300), QPoint(485, 411)},
        {"parent left of the screen", QRect(-300, 0, 200, 200), QPoint(485, 411)},
        {"parent near the bottom", QRect(0, 900, 400, 400), QPoint(485, 411)},
        {"last x kept", QRect(1015, 0, 200, 400), QPoint(960, 99)},
        {"one past the last x", QRect(1016, 0, 200, 400), QPoint(485, 411)},
        {"no parent", std::nullopt, QPoint(485, 411)},
    };
    for (const Row& r : rows) EXPECT_EQ(msgBoxPosition(r.parent, screen, box), r.at) << r.what;
}

TEST(KitGeometryBoxes, ButtonsOfTheCommonBox) {
    const QSize box(310, 202);
    EXPECT_EQ(msgBoxCloseButtonRect(box), QRect(280, 10, 20, 20));
    EXPECT_EQ(msgBoxLeftButtonRect(box), QRect(35, 127, 110, 45));
    EXPECT_EQ(msgBoxRightButtonRect(box), QRect(165, 127, 110, 45));
    EXPECT_EQ(msgBoxSingleButtonPos(box, QSize(110, 45)), QPoint(100, 127));
}

TEST(KitGeometryBoxes, DragBandIsFortyPixelsBelowTheShadow) {
    struct Row {
        int pressY;
        bool drags;
    } rows[] = {{0, true}, {45, true}, {49, true}, {50, false}, {55, false}};
    for (const Row& r : rows) EXPECT_EQ(msgBoxPressStartsDrag(r.pressY), r.drags) << r.pressY;
}

TEST(KitGeometryBubbles, ArrowAndBodyPerPosition) {
    struct Row {
        const char* what;
        int position, shadow;
        QSize size;
        std::optional<QPoint> point;
        QPolygon arrow;  // base, tip, base
        QRect body;
    } rows[] = {
        {"0 without shadow", 0, 0, QSize(120, 40), std::nullopt,
         QPolygon({QPoint(55, 7), QPoint(60, 0), QPoint(65, 7)}), QRect(0, 7, 120, 33)},
        {"2 with shadow 4", 2, 4, QSize(120, 40), std::nullopt,
         QPolygon({QPoint(96, 11), QPoint(101, 4), QPoint(106, 11)}), QRect(4, 11, 112, 25)},
        {"1 centred", 1, 0, QSize(120, 40), std::nullopt,
         QPolygon({QPoint(55, 33), QPoint(60, 40), QPoint(65, 33)}), QRect(0, 0, 120, 33)},
        {"3 near the left", 3, 4, QSize(120, 40), std::nullopt,
         QPolygon({QPoint(24, 29), QPoint(29, 36), QPoint(34, 29)}), QRect(4, 4, 112, 25)},
        {"1 on a point outside the body", 1, 0, QSize(120, 40), QPoint(200, 45),
         QPolygon({QPoint(195, 38), QPoint(200, 45), QPoint(205, 38)}), QRect(0, 0, 120, 33)},
        {"3 on a point", 3, 4, QSize(120, 40), QPoint(30, 36),
         QPolygon({QPoint(25, 29), QPoint(30, 36), QPoint(35, 29)}), QRect(4, 4, 112, 25)},
        {"7 as 1", 7, 0, QSize(120, 40), std::nullopt,
         QPolygon({QPoint(55, 33), QPoint(60, 40), QPoint(65, 33)}), QRect(0, 0, 120, 33)},
        {"4 on the right edge", 4, 0, QSize(120, 40), std::nullopt,
         QPolygon({QPoint(113, 15), QPoint(120, 20), QPoint(113, 25)}), QRect(0, 0, 113, 40)},
        {"0 ignores a point", 0, 0, QSize(120, 40), QPoint(5, 5),
         QPolygon({QPoint(55, 7), QPoint(60, 0), QPoint(65, 7)}), QRect(0, 7, 120, 33)},
    };
    for (const Row& r : rows) {
        const ArrowShape shape = arrowShape(r.position, r.size, r.shadow, 10, 7, r.point);
        EXPECT_EQ(shape.arrow, r.arrow) << r.what;
        EXPECT_EQ(shape.body, r.body) << r.what << " " << str(shape.body);
    }
}

TEST(KitGeometryBubbles, MarginsLeaveRoomForShadowAndArrow) {
    struct Row {
        int position;
        QMargins margins;
    } rows[] = {
        {0, QMargins(4, 11, 4, 4)}, {2, QMargins(4, 11, 4, 4)}, {4, QMargins(4, 4, 11, 4)},
        {1, QMargins(4, 4, 4, 11)}, {3, QMargins(4, 4, 4, 11)}, {7, QMargins(4, 4, 4, 11)},
    };
    for (const Row& r : rows) EXPECT_EQ(arrowContentMargins(r.position, 4, 7), r.margins) << r.position;
}

TEST(KitGeometryToasts, LabelCentredOrAboveARect) {
    const QRect contents(0, 0, 400, 300);  // centre (199, 149)
    const QSize label(100, 30);
    EXPECT_EQ(toastLabelCentred(contents, label), QPoint(149, 134));
    EXPECT_EQ(toastLabelCentred(contents, QSize(101, 31)), QPoint(149, 134));
    EXPECT_EQ(toastLabelAboveRect(contents, QRect(50, 200, 100, 20), label), QPoint(149, 170));
    // Near the top the label reaches above the window, where it is clipped.
    EXPECT_EQ(toastLabelAboveRect(contents, QRect(50, 10, 100, 20), label), QPoint(149, -20));
}

TEST(KitGeometryToasts, MessageSlidesFromAboveTheTopEdge) {
    struct Row {
        QRect reference;
        QSize toast;
        QPoint end;
        int startRow;
    } rows[] = {
        {QRect(100, 200, 400, 300), QSize(180, 30), QPoint(209, 210), 160},
        {QRect(0, 0, 800, 600), QSize(641, 30), QPoint(79, 10), -40},
    };
    for (const Row& r : rows) {
        const ToastSlide slide = toastSlide(r.reference, r.toast);
        EXPECT_EQ(slide.end, r.end) << str(r.reference);
        EXPECT_EQ(slide.startRow, r.startRow) << str(r.reference);
    }
}

TEST(KitGeometryToasts, BubbleMarginsPerDirection) {
    struct Row {
        int direction;
        bool known;
        QMargins margins;
        bool resetX, resetY;
    } rows[] = {
        {1, true, QMargins(15, 25, 15, 15), false, true},
        {2, true, QMargins(30, 15, 15, 15), true, false},
        {3, true, QMargins(15, 15, 30, 15), true, false},
        {4, true, QMargins(15, 15, 15, 25), false, true},
        {0, false, {}, false, false},
        {5, false, {}, false, false},
        {-1, false, {}, false, false},
    };
    for (const Row& r : rows) {
        const auto layout = toastBubbleLayout(r.direction, 15);
        ASSERT_EQ(layout.has_value(), r.known) << r.direction;
        if (!layout) continue;
        EXPECT_EQ(layout->margins, r.margins) << r.direction;
        EXPECT_EQ(layout->resetOffsetX, r.resetX) << r.direction;
        EXPECT_EQ(layout->resetOffsetY, r.resetY) << r.direction;
    }
}

TEST(KitGeometryToasts, BubbleArrowPointsPerDirection) {
    const QSize size(200, 100);
    struct Row {
        int direction, offsetX, offsetY;
        QPolygon arrow;  // base, tip, base
        QRect body;
    } rows[] = {
        {1, 50, 30, QPolygon({QPoint(50, 15), QPoint(57, 5), QPoint(65, 15)}), QRect(5, 15, 190, 80)},
        {2, 50, 30, QPolygon({QPoint(20, 30), QPoint(5, 35), QPoint(20, 40)}), QRect(20, 5, 175, 90)},
        // A side arrow ignores the x offset, a top or bottom one the y offset.
        {2, 999, 30, QPolygon({QPoint(20, 30), QPoint(5, 35), QPoint(20, 40)}), QRect(20, 5, 175, 90)},
        {3, 50, 30, QPolygon({QPoint(180, 30), QPoint(195, 35), QPoint(180, 40)}),
         QRect(5, 5, 175, 90)},
        {4, 50, 30, QPolygon({QPoint(50, 85), QPoint(57, 95), QPoint(65, 85)}), QRect(5, 5, 190, 80)},
        {4, 50, 999, QPolygon({QPoint(50, 85), QPoint(57, 95), QPoint(65, 85)}), QRect(5, 5, 190, 80)},
    };
    for (const Row& r : rows) {
        const auto shape = toastBubbleShape(r.direction, size, r.offsetX, r.offsetY, 15, 10);
        ASSERT_TRUE(shape.has_value()) << r.direction;
        EXPECT_EQ(shape->arrow, r.arrow) << r.direction;
        EXPECT_EQ(shape->body, r.body) << r.direction;
    }
    EXPECT_FALSE(toastBubbleShape(0, size, 50, 50, 15, 10));
    EXPECT_FALSE(toastBubbleShape(5, size, 50, 50, 15, 10));
}

TEST(KitGeometryMask, CoversTheHostLessHalfItsShadow) {
    struct Row {
        QRect host;
        int margin;
        QRect mask;
    } rows[] = {
        {QRect(100, 100, 800, 600), 20, QRect(110, 110, 780, 580)},
        {QRect(100, 100, 800, 600), 0, QRect(100, 100, 800, 600)},
        {QRect(100, 100, 800, 600), 21, QRect(110, 110, 779, 579)},
        {QRect(-50, 0, 300, 200), 10, QRect(-45, 5, 290, 190)},
    };
    for (const Row& r : rows) EXPECT_EQ(maskRect(r.host, r.margin), r.mask) << r.margin;
}

TEST(KitGeometryTemplates, EmbeddedOnlyAsAChildWithAParent) {
    struct Row {
        const char* what;
        Qt::WindowFlags flags;
        bool hasParent, embedded;
    } rows[] = {
        {"plain child", Qt::Widget, true, true},
        {"frameless child", Qt::FramelessWindowHint, true, true},
        {"no parent", Qt::Widget, false, false},
        {"window", Qt::Window, true, false},
        {"dialog", Qt::Dialog, true, false},
        {"tool", Qt::Tool | Qt::FramelessWindowHint, true, false},
        {"pop-up", Qt::Popup, true, false},
        {"sub-window", Qt::SubWindow, true, false},
    };
    for (const Row& r : rows) EXPECT_EQ(isEmbeddedWindow(r.flags, r.hasParent), r.embedded) << r.what;
}

TEST(KitGeometryTemplates, StripAndRepaintBand) {
    const QRect own(0, 0, 300, 200);
    EXPECT_TRUE(moveStrip(own, 30).contains(QPoint(0, 29)));
    EXPECT_TRUE(moveStrip(own, 30).contains(QPoint(299, 0)));
    EXPECT_FALSE(moveStrip(own, 30).contains(QPoint(0, 30)));
    EXPECT_FALSE(moveStrip(own, 0).contains(QPoint(0, 0)));
    EXPECT_EQ(lastPlaceBand(QPoint(10, 20), QSize(100, 50)), QRect(10, 69, 100, 2));
}

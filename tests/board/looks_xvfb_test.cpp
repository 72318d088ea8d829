// Looks on a real X display: every annotation item kind selected with its
// frame, a smoothed stroke beside its raw points, and the scrawl bar in its
// three states (normal, hovered, checked). Screenshots are kept under the
// build tree (test-output/widgets, names starting "board_").
#include "boardtest.h"
#include "clientresources.h"
#include "ktvotest.h"
#include "scrawlbar.h"
#include "smoothcurve.h"
#include "wbd_graphics_arrow_item.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QGraphicsEllipseItem>
#include <QGraphicsView>
#include <QPushButton>
#include <QTest>

#include <memory>

using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

// A frameless view of `scene`, shown and exposed, without scroll bars.
std::unique_ptr<QGraphicsView> shownView(QGraphicsScene* scene) {
    // The scene stays the caller's: the view only looks at it, so the caller declares the scene
    // first and the returned view, declared later, is destroyed before it.
    auto view = std::make_unique<QGraphicsView>(scene);
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no frame and no scroll bars the viewport is exactly as large as the scene rectangle,
    // which starts at (0, 0). Scene coordinates are therefore image pixels, and the tests below
    // rely on that when they reuse item positions as probe rectangles.
    view->setGeometry(QRect(QPoint(30, 30), scene->sceneRect().size().toSize()));
    view->show();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns the view. A timeout is recorded as a failure and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get(), WidgetTest::scaled(5000)));
    return view;
}

// Pending events are handled before the grab, so that layouts and repaints still in the queue are
// in the picture. RGB32 gives the shots one common format without transparency.
QImage shot(QWidget* widget) {
    WidgetTest::flushEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(BoardLooksXvfb, EveryItemKindSelected) {
    KTVO_ON_X_DISPLAY();
    QGraphicsScene scene(0, 0, 960, 300);
    scene.setBackgroundBrush(QColor(0x8A, 0x8F, 0x99));
    const QPen pen(QColor(0xE5, 0x39, 0x35), 3);

    // The items are added to the scene, which owns them from then on and deletes them at the end
    // of the test, hence the bare new.
    auto* picture = new wbd_graphics_pixmap_item(960, 300);
    picture->setImagePath(BoardTest::writePng(KtVoTest::tempRoot() + QStringLiteral("/pic.png"),
                                              120, 90, QColor(0x26, 0xA6, 0x9A)));
    scene.addItem(picture);
    picture->setPos(20, 40);
    auto* rect = new wbd_graphics_rect_item;
    rect->setPen(pen);
    rect->setPos(170, 40);
    // The points are in item coordinates. With the item at (170, 40) the rectangle covers x 170 to
    // 280 and y 40 to 120 of the picture.
    rect->setPoints(QPointF(0, 0), QPointF(110, 80));
    scene.addItem(rect);
    auto* ellipse = new wbd_graphics_ellipse_item;
    ellipse->setPen(pen);
    ellipse->setPos(310, 40);
    ellipse->setPoints(QPointF(0, 0), QPointF(110, 80));
    scene.addItem(ellipse);
    auto* arrow = new wbd_graphics_arrow_item;
    arrow->setPen(pen);
    arrow->setResizable(false);
    arrow->setPos(450, 60);
    // Rises from lower left to upper right: from (450, 120) to (560, 60) in the scene, the two
    // corners of the 110 x 60 area probed for red below.
    arrow->setPoints(QPointF(0, 60), QPointF(110, 0));
    scene.addItem(arrow);
    auto* line = new wbd_graphics_line_item;
    line->setPen(pen);
    line->setPos(590, 40);
    line->setLine(0, 0, 100, 80);
    scene.addItem(line);
    auto* stroke = new wbd_graphics_pen_item;
    stroke->setPen(pen);
    // No setPos() here: the item stays at the origin and its path is given directly in scene
    // coordinates.
    stroke->setPath(smoothCurvePath({{720, 120}, {750, 50}, {790, 110}, {830, 40}}));
    scene.addItem(stroke);
    auto* text = new wbd_graphics_text_item;
    text->setDefaultTextColor(Qt::white);
    QFont font = text->font();
    font.setPixelSize(22);
    text->setFont(font);
    text->setPlainText(QStringLiteral("批注 note"));
    text->setPos(30, 200);
    scene.addItem(text);
    // Selection has to come before the shot, since the frames checked below are drawn for selected
    // items. setSelected() has an effect only on items that carry the selectable flag.
    for (QGraphicsItem* item : scene.items()) item->setSelected(true);

    auto view = shownView(&scene);
    const QImage image = shot(view.get());
    keepScreenshot(image, QStringLiteral("board_items_selected"));
    // The picture's frame in the contrast colour of black text (white), the
    // shapes' in black, the marks in the pen's red.
    EXPECT_GT(pixelsNear(image, QRect(20, 39, 120, 3), Qt::white, 40), 20);
    // A strip three pixels high over the top edge at y = 40. The pen is red, so black found here
    // comes from the frame and not from the shape.
    EXPECT_GT(pixelsNear(image, QRect(170, 39, 110, 3), Qt::black, 40), 20);
    EXPECT_GT(pixelsNear(image, QRect(310, 40, 110, 80), QColor(0xE5, 0x39, 0x35), 40), 40);
    EXPECT_GT(pixelsNear(image, QRect(450, 60, 110, 60), QColor(0xE5, 0x39, 0x35), 40), 40);
    // The picture has 120 x 90 = 10,800 pixels. Asking for more than 9,000 leaves room for the
    // frame drawn over its border.
    EXPECT_GT(pixelsNear(image, QRect(20, 40, 120, 90), QColor(0x26, 0xA6, 0x9A), 10), 9000);
    EXPECT_GT(pixelsNear(image, QRect(30, 200, 160, 40), Qt::white, 60), 30);
}

// The left half holds the raw points joined by a dashed line, the right half the same points
// smoothed. The right half alone is measured; the left is there for whoever looks at the
// screenshot.
TEST(BoardLooksXvfb, SmoothedStrokeBesideItsRawPoints) {
    KTVO_ON_X_DISPLAY();
    QGraphicsScene scene(0, 0, 820, 300);
    scene.setBackgroundBrush(Qt::white);
    const QList<QPointF> raw = {{30, 240}, {90, 60}, {150, 200}, {200, 80}, {260, 230},
                                {330, 50}, {380, 150}};
    // The path already stands at the first point, so the loop's first lineTo() adds no length.
    QPainterPath polyline(raw.first());
    for (const QPointF& p : raw) polyline.lineTo(p);
    scene.addPath(polyline, QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
    for (const QPointF& p : raw)
        scene.addEllipse(p.x() - 4, p.y() - 4, 8, 8, QPen(Qt::NoPen), QBrush(QColor(0x1E, 0x88, 0xE5)));
    QList<QPointF> right;
    // Moved by half the scene's width of 820: x runs from 30 to 380 on the left and from 440 to
    // 790 on the right.
    for (const QPointF& p : raw) right << p + QPointF(410, 0);
    auto* stroke = new wbd_graphics_pen_item;
    stroke->setPen(QPen(QColor(0xE5, 0x39, 0x35), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    stroke->setPath(smoothCurvePath(right));
    scene.addItem(stroke);
    // The dots are added after the stroke and would cover it at equal depth. At z = -1 they lie
    // below it, so the red stroke can be found at the points themselves; a dot of 6 px would
    // otherwise fill most of the 5 x 5 probe with blue.
    for (const QPointF& p : right)
        scene.addEllipse(p.x() - 3, p.y() - 3, 6, 6, QPen(Qt::NoPen), QBrush(QColor(0x1E, 0x88, 0xE5)))
            ->setZValue(-1);

    auto view = shownView(&scene);
    const QImage image = shot(view.get());
    keepScreenshot(image, QStringLiteral("board_stroke_smoothed"));
    // The spline runs through every raw point.
    for (const QPointF& p : right)
        EXPECT_GT(pixelsNear(image, QRect(p.toPoint() - QPoint(2, 2), QSize(5, 5)),
                             QColor(0xE5, 0x39, 0x35), 40),
                  4)
            << p.x() << "," << p.y();
}

TEST(BoardLooksXvfb, ScrawlBarInItsThreeStates) {
    KTVO_ON_X_DISPLAY();
    KtVoClientResources::init();
    // The host's colour through its palette: a style sheet would reach the buttons too.
    std::unique_ptr<QWidget> host(WidgetTest::showWindow(QRect(60, 60, 470, 72)));
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, QColor(0x5B, 0x62, 0x70));
    host->setPalette(palette);
    host->setAutoFillBackground(true);
    auto* bar = new ScrawlBar(host.get());
    bar->move(20, 20);
    bar->show();
    QTest::qWait(WidgetTest::scaled(50));
    // The button is looked up by its object name, so renaming it in the bar breaks this test.
    // ASSERT stops here because the pointer is used straight afterwards.
    auto* rect = bar->findChild<QPushButton*>(QStringLiteral("btnRect"));
    ASSERT_NE(rect, nullptr);
    // The shots show the whole host, so the button's place is needed in host coordinates, not in
    // those of the bar.
    const QRect at(rect->mapTo(host.get(), QPoint(0, 0)), rect->size());

    // Parks the pointer in the lower right corner of the 470 x 72 host, away from the button. Left
    // where it was, it might hover the button in the normal shot.
    QTest::mouseMove(host.get(), QPoint(460, 68));
    const QImage normal = shot(host.get());
    QTest::mouseMove(rect, QPoint(10, 10));
    // The enter event comes back through the display some time after the move, so the shot has to
    // wait for it.
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return rect->underMouse(); }, 3000));
    const QImage hovered = shot(host.get());
    rect->click();
    // Leaves the button again before the third shot, so that it shows the checked look without the
    // hover underline.
    QTest::mouseMove(host.get(), QPoint(460, 68));
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !rect->underMouse(); }, 3000));
    ASSERT_TRUE(rect->isChecked());
    const QImage checked = shot(host.get());
    keepScreenshot(WidgetTest::stacked({normal, hovered, checked}),
                   QStringLiteral("board_scrawlbar_states"));

    // Normal: the glyph alone; hovered: underlined; checked: framed.
    auto ink = [&](const QImage& image, const QRect& part) {
        // The part is given in button coordinates and moved to the button's place in the host.
        return pixelsNear(image, part.translated(at.topLeft()), Qt::white, 60);
    };
    // The underline strip covers x 4 to 15 and y 17 to 19, 36 pixels; the frame strip is the left
    // edge, 3 x 20 = 60 pixels. The glyph must stay out of both, as the normal state allows no
    // white pixel there.
    const QRect underline(4, 17, 12, 3), frame(0, 0, 3, 20);
    EXPECT_EQ(ink(normal, underline), 0);
    EXPECT_GT(ink(hovered, underline), 6);
    EXPECT_EQ(ink(normal, frame), 0);
    EXPECT_GT(ink(checked, frame), 6);
    // The bar's own background: a dark band over the host.
    const QColor band = normal.pixelColor(bar->mapTo(host.get(), QPoint(6, 16)));
    // The host's red is 0x5B = 91, so a lower value shows that the bar painted something darker
    // over it.
    EXPECT_LT(band.red(), 0x5B);
}

// The capture overlay and the picture viewer on a real X display: the overlay
// grabs a full-screen picture made here and is driven by pointer and keys;
// screenshots of its waiting and selected states and of the viewer fitted,
// zoomed and turned, and of the annotation view with its marks, are kept
// under test-output/widgets ("board_capture_*", "board_viewer_*",
// "board_annotation_view").
#include "ckscrawlbar.h"
#include "ckscreenshot.h"
#include "boardtest.h"
#include "imagetool.h"
#include "screenshottest.h"
#include "scrawlview.h"
#include "session/ktvocore.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_scene.h"
#include "wbd_graphics_text_item.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace ScreenshotTest;

namespace {




QImage grabbed(QWidget* w) {
    WidgetTest::flushEvents();
    return w->grab().toImage();
}

}  // namespace

TEST(ScreenshotXvfb, TheOverlayOverTheDesktop) {
    KTVO_ON_X_DISPLAY();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget* desktop = WidgetTest::showWindow(screen, QStringLiteral("#C86432"));
    ASSERT_NE(desktop, nullptr);
    WidgetTest::waitUntil([] { return false; }, 300);

    auto overlay = std::make_unique<CKTScreenShot>();
    ASSERT_FALSE(overlay->isGrabFailed());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.get(), WidgetTest::scaled(5000)));
    QSignalSpy closed(overlay.get(), &CKTScreenShot::sig_close);

    // Waiting: the magnifier reads the dimmed colour (60 %).
    mouse(overlay.get(), QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(overlay->magnifierColorText(), "RGB(120,60,30)");
    WidgetTest::keepScreenshot(grabbed(overlay.get()), "board_capture_waiting");

    // A drag selects; handles, the size and the bar below.
    drag(overlay.get(), {500, 400}, {100, 100});
    EXPECT_TRUE(overlay->isSelectionDone());
    EXPECT_EQ(overlay->selection()->rect(), QRect(QPoint(100, 100), QPoint(500, 400)));
    EXPECT_EQ(overlay->sizeText(), "401 x 301");
    grabbed(overlay.get());
    EXPECT_TRUE(overlay->scrawlBar()->isVisible());
    EXPECT_EQ(overlay->scrawlBar()->pos(), QPoint(500 - 104, 407));
    WidgetTest::keepScreenshot(grabbed(overlay.get()), "board_capture_selected");

    // Inside moves it, an edge resizes it.
    drag(overlay.get(), {300, 250}, {320, 260});
    EXPECT_EQ(overlay->selection()->rect(), QRect(QPoint(120, 110), QPoint(520, 410)));
    drag(overlay.get(), {520, 300}, {600, 300});
    EXPECT_EQ(overlay->selection()->rect(), QRect(QPoint(120, 110), QPoint(600, 410)));
    // Arrows move by one, never past the edge.
    key(overlay.get(), Qt::Key_Left);
    key(overlay.get(), Qt::Key_Up);
    EXPECT_EQ(overlay->selection()->rect(), QRect(QPoint(119, 109), QPoint(599, 409)));
    drag(overlay.get(), {300, 250}, {300 + screen.width(), 250});
    const QRect atEdge = overlay->selection()->rect();
    EXPECT_EQ(atEdge.right(), screen.width() - 1);
    key(overlay.get(), Qt::Key_Right);
    EXPECT_EQ(overlay->selection()->rect(), atEdge);

    // A right click with a selection goes back to waiting.
    mouse(overlay.get(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(overlay->isSelectionDone());
    EXPECT_TRUE(overlay->isMagnifierOn());
    EXPECT_FALSE(overlay->scrawlBar()->isVisible());
    EXPECT_EQ(closed.count(), 0);

    // A click without a drag, then confirm: the whole desktop.
    drag(overlay.get(), {50, 50}, {50, 50});
    grabbed(overlay.get());
    overlay->scrawlBar()->button(CKTScrawlBar::Confirm)->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 0);
    EXPECT_EQ(overlay->getCapturePix().size(),
              screen.size() * QGuiApplication::primaryScreen()->devicePixelRatio());

    // A double click copies the cut and confirms.
    mouse(overlay.get(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    drag(overlay.get(), {200, 200}, {259, 239});
    grabbed(overlay.get());
    mouse(overlay.get(), QEvent::MouseButtonDblClick, {220, 220});
    ASSERT_EQ(closed.count(), 2);
    EXPECT_EQ(closed[1][0].toInt(), 0);
    EXPECT_EQ(QApplication::clipboard()->pixmap().size(), QSize(60, 40));

    // Without a selection a right click cancels; so does Esc.
    mouse(overlay.get(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    mouse(overlay.get(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    key(overlay.get(), Qt::Key_Escape);
    ASSERT_EQ(closed.count(), 4);
    EXPECT_EQ(closed[2][0].toInt(), -1);
    EXPECT_EQ(closed[3][0].toInt(), -1);
    overlay.reset();
    delete desktop;
}

TEST(ScreenshotXvfb, TheViewerFittedZoomedAndTurned) {
    KTVO_ON_X_DISPLAY();
    QImage picture(2400, 1200, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        p.fillRect(picture.rect(), QColor(40, 120, 200));
        p.fillRect(0, 0, 1200, 600, QColor(240, 200, 40));
        p.fillRect(1800, 900, 600, 300, QColor(230, 60, 60));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    ImageTool viewer;
    KtVoCore::Response reply(0, QString());
    reply.setRaw(bytes);
    viewer.onDownloadScreenshotImageUrlFinished(KtVoCore::Request(), reply);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer, WidgetTest::scaled(5000)));
    viewer.onShowParts();
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    EXPECT_EQ(viewer.currentSize(), QSize(ui.windowWidth, ui.windowWidth / 2));
    WidgetTest::keepScreenshot(grabbed(&viewer), "board_viewer_fitted");
    viewer.onToolMinus();
    viewer.onToolMinus();
    EXPECT_LT(viewer.currentSize().width(), ui.windowWidth);
    WidgetTest::keepScreenshot(grabbed(&viewer), "board_viewer_zoomed");
    viewer.onToolRight();
    EXPECT_GT(viewer.currentSize().height(), viewer.currentSize().width());
    WidgetTest::keepScreenshot(grabbed(&viewer), "board_viewer_turned");
}

// A selection, then an annotation tool: the view lies over the selection
// inside its border and owns the pointer; what is drawn there is in the
// confirmed picture; a right click clears and hides it and waits again.
TEST(ScreenshotXvfb, TheOverlaysAnnotationMode) {
    KTVO_ON_X_DISPLAY();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget* desktop = WidgetTest::showWindow(screen, QStringLiteral("#C86432"));
    ASSERT_NE(desktop, nullptr);
    // A checkered patch where the mosaic goes, so its blocks show.
    QPixmap checks(200, 150);
    {
        QPainter p(&checks);
        for (int x = 0; x < 200; x += 8)
            for (int y = 0; y < 150; y += 8)
                p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? Qt::black : Qt::white);
    }
    auto* patch = new QLabel(desktop);
    patch->setPixmap(checks);
    patch->setGeometry(desktop->mapFromGlobal(QPoint(350, 280)).x(),
                       desktop->mapFromGlobal(QPoint(350, 280)).y(), 200, 150);
    patch->show();
    WidgetTest::waitUntil([] { return false; }, 300);
    auto overlay = std::make_unique<CKTScreenShot>();
    ASSERT_FALSE(overlay->isGrabFailed());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.get(), WidgetTest::scaled(5000)));
    QSignalSpy closed(overlay.get(), &CKTScreenShot::sig_close);
    ScrawlView* view = overlay->scrawlView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());

    drag(overlay.get(), {100, 100}, {500, 400});
    grabbed(overlay.get());
    overlay->onDealScrawl(ScrawlView::RectTool);
    ASSERT_TRUE(overlay->isAnnotating());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), QRect(101, 101, 399, 299));
    EXPECT_TRUE(overlay->scrawlBar()->isVisible());
    // The overlay's own pointer handling rests: a drag outside the view
    // leaves the selection.
    drag(overlay.get(), {700, 600}, {800, 700});
    EXPECT_EQ(overlay->selection()->rect(), QRect(QPoint(100, 100), QPoint(500, 400)));

    wbd_graphics_scene* scene = view->scene();
    BoardTest::drag(scene, QPointF(50, 50), QPointF(150, 120));
    const QImage confirmed = overlay->getCapturePix().toImage();
    ASSERT_EQ(confirmed.size(), QSize(399, 299));
    const QColor edge = confirmed.pixelColor(50, 85);
    EXPECT_GT(edge.red(), 180);
    EXPECT_LT(edge.green(), 90);
    EXPECT_EQ(confirmed.pixelColor(10, 10), QColor(200, 100, 50));

    // The view with a stroke, a rectangle, a text and a mosaic patch.
    scene->setPenTool(wbd_graphics_scene::Pen, 3, QColor("#CD3131"));
    BoardTest::press(scene, QPointF(200, 40));
    for (int i = 1; i <= 10; ++i) BoardTest::move(scene, QPointF(200 + 15 * i, 40 + (i % 3) * 12));
    BoardTest::release(scene, QPointF(350, 60));
    view->setTool(ScrawlView::TextTool);
    BoardTest::press(scene, QPointF(60, 200));
    BoardTest::release(scene, QPointF(60, 200));
    for (QGraphicsItem* item : scene->items())
        if (item->type() == wbd_graphics_text_item::Type)
            static_cast<wbd_graphics_text_item*>(item)->setPlainText(QStringLiteral("标注 note"));
    view->setTool(ScrawlView::MosaicTool);
    BoardTest::press(scene, QPointF(260, 200));
    for (int i = 0; i <= 6; ++i) BoardTest::move(scene, QPointF(260 + 12 * i, 200 + 4 * i));
    BoardTest::release(scene, QPointF(332, 224));
    WidgetTest::keepScreenshot(grabbed(view), "board_annotation_view");

    // A right click leaves the mode and waits again.
    mouse(overlay.get(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(overlay->isAnnotating());
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->image().isNull());
    EXPECT_TRUE(scene->items().isEmpty());
    EXPECT_FALSE(overlay->isSelectionDone());
    EXPECT_EQ(closed.count(), 0);
    // Again, then confirm: the annotated picture.
    drag(overlay.get(), {200, 200}, {300, 260});
    grabbed(overlay.get());
    overlay->onDealScrawl(ScrawlView::EllipseTool);
    EXPECT_EQ(view->geometry(), QRect(201, 201, 99, 59));
    overlay->scrawlBar()->button(CKTScrawlBar::Confirm)->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 0);
    EXPECT_EQ(overlay->getCapturePix().size(), QSize(99, 59));
    overlay.reset();
    delete desktop;
}

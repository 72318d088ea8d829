// The annotation items in a plain scene with one view, driven by the scene
// events a view would deliver: handle hits and cursors, handle resizing of
// pictures and shapes, moves with snapping and the scene clamp, the arrow
// keys, maximising, locking, restacking, the shapes' geometry and hit areas,
// the text editing cycle and animated pictures (a GIF made by ffmpeg).
#include "annotationgeometry.h"
#include "boardtest.h"
#include "ktvotest.h"
#include "wbd_graphics_arrow_item.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace BoardTest;

namespace {

// Every test gets a fresh 800 x 600 scene and a view on it, and drives the items through scene
// events in scene coordinates. The items made by the helpers belong to the scene, so a test either
// deletes an item itself, which also takes it out of the scene, or leaves it to TearDown().
class AnnotationItems : public ::testing::Test {
protected:
    void SetUp() override {
        scene.setSceneRect(0, 0, 800, 600);
        view = std::make_unique<QGraphicsView>(&scene);
        // Smaller than the scene on purpose of telling the two apart: a picture maximised to the
        // view measures 640 x 480, one maximised to its area 800 x 600.
        view->resize(640, 480);
    }
    void TearDown() override {
        // The view goes first, so it does not have to follow the scene while its items are
        // deleted.
        view.reset();
        scene.clear();
    }
    // A picture item of a w x h PNG, in the scene.
    wbd_graphics_pixmap_item* picture(int w, int h) {
        // The area handed to the item equals the scene rectangle. The picture is fitted into it,
        // so sizes up to 400 x 300 keep their natural size and start out centred: 100 x 80 lies at
        // (350, 260).
        auto* item = new wbd_graphics_pixmap_item(800, 600);
        // The name holds only the size, so two pictures of the same size share one path.
        const QString path = writePng(KtVoTest::tempRoot() + QStringLiteral("/p%1x%2.png")
                                                                 .arg(w)
                                                                 .arg(h),
                                      w, h, Qt::darkCyan);
        item->setImagePath(path);
        item->setItemId(QStringLiteral("{picture}"));
        scene.addItem(item);
        return item;
    }
    // Shape can be any item class with a default constructor, setRect(), setPos() and setItemId().
    // The rectangle is in item coordinates and the position in scene coordinates.
    template <typename Shape>
    Shape* shape(const QRectF& rect, const QPointF& at) {
        auto* item = new Shape;
        item->setRect(rect);
        item->setPos(at);
        item->setItemId(QStringLiteral("{shape}"));
        scene.addItem(item);
        return item;
    }

    QGraphicsScene scene;
    std::unique_ptr<QGraphicsView> view;
};

}  // namespace

TEST_F(AnnotationItems, HandleHitsAndCursorsOfASelectedPicture) {
    wbd_graphics_pixmap_item* item = picture(100, 80);
    ASSERT_EQ(item->boundingRect(), QRectF(0, 0, 100, 80));
    struct Row {
        QPointF local;
        bool hit;
        Qt::CursorShape cursor;
    } rows[] = {
        {{95, 75}, true, Qt::SizeFDiagCursor}, {{95, 40}, true, Qt::SizeHorCursor},
        {{50, 2}, true, Qt::SizeVerCursor},    {{3, 77}, true, Qt::SizeBDiagCursor},
        {{40, 40}, false, Qt::ArrowCursor},
    };
    item->setSelected(true);
    for (const Row& r : rows) {
        EXPECT_EQ(item->hitHandle(r.local), r.hit) << text(r.local);
        // hitHandle() takes item coordinates but the hover event takes scene coordinates, and the
        // picture is centred, not at the origin, hence the mapping.
        hover(&scene, item->mapToScene(r.local));
        EXPECT_EQ(item->cursor().shape(), r.cursor) << text(r.local);
    }
    // Unselected: the arrow cursor over every handle.
    item->setSelected(false);
    for (const Row& r : rows) {
        hover(&scene, item->mapToScene(r.local));
        EXPECT_EQ(item->cursor().shape(), Qt::ArrowCursor) << text(r.local);
    }
}

TEST_F(AnnotationItems, HandleResizingKeepsTheAspectOrRefuses) {
    struct Row {
        const char* name;
        // A function rather than an item, so that each row's item is created only when its turn
        // comes and no other item lies under the pointer.
        std::function<QGraphicsItem*()> make;
        QPointF press, to;  // item coordinates
        QSizeF size;        // of the rectangle after the release
        QPointF shift;      // of the position
    } rows[] = {
        {"picture 100x50", [this] { return picture(100, 50); }, {95, 45}, {150, 90}, {150, 75}, {}},
        {"rectangle 100x50",
         [this] { return shape<wbd_graphics_rect_item>({0, 0, 100, 50}, {200, 200}); },
         {95, 45}, {150, 90}, {150, 75}, {}},
        {"ellipse 100x50",
         [this] { return shape<wbd_graphics_ellipse_item>({0, 0, 100, 50}, {200, 200}); },
         {2, 25}, {-18, 25}, {118, 59}, {-18, 0}},
        // 5 x 5 would be below 10 x 10: the size stays and the shape stays put.
        {"rectangle 20x20 top-left",
         [this] { return shape<wbd_graphics_rect_item>({0, 0, 20, 20}, {200, 200}); },
         {0, 0}, {15, 15}, {20, 20}, {}},
        // A pointer outside the scene does not resize.
        {"rectangle dragged out of the scene",
         [this] { return shape<wbd_graphics_rect_item>({0, 0, 100, 50}, {650, 500}); },
         {95, 45}, {200, 95}, {100, 50}, {}},
        // A picture that did not decode has no aspect: refused.
        {"picture that did not decode",
         [this] {
             // No image path is set, so there is no picture to take an aspect from, although the
             // rectangle set below is 100 x 50.
             auto* item = new wbd_graphics_pixmap_item(800, 600);
             item->setItemId(QStringLiteral("{picture}"));
             item->setRect(QRectF(0, 0, 100, 50));
             item->setPos(100, 100);
             scene.addItem(item);
             return item;
         },
         {95, 45}, {150, 90}, {100, 50}, {}},
        // A rectangle made by a click has a 0 x 0 reference: refused.
        {"rectangle made by a click",
         [this] {
             auto* item = shape<wbd_graphics_rect_item>({}, {200, 200});
             item->setPoints(QPointF(0, 0), QPointF(0, 0));
             // The rectangle itself has no area to press on. The pen of 4 widens its hit area by 2
             // on every side, which lets the press at (0, 0) reach it.
             item->setPen(QPen(Qt::red, 4));
             return item;
         },
         {0, 0}, {50, 40}, {0, 0}, {}},
        // An arrow never resizes: a drag from a handle moves it.
        {"arrow",
         [this] {
             auto* item = shape<wbd_graphics_arrow_item>({}, {200, 200});
             item->setResizable(false);
             item->setPoints(QPointF(0, 0), QPointF(100, 0));
             return item;
         },
         {95, 5}, {150, 60}, {100, 14}, {55, 55}},
    };
    for (const Row& r : rows) {
        QGraphicsItem* item = r.make();
        // QGraphicsItem is not a QObject, but these items inherit from both. The cast crosses over
        // to the QObject side, which the signal spy needs.
        QObject* object = dynamic_cast<QObject*>(item);
        ASSERT_NE(object, nullptr);
        // The signal is named as text because the item's class is not known here; each class in
        // the table must offer changeSize with exactly these arguments.
        QSignalSpy changed(object, SIGNAL(changeSize(QString, QRectF)));
        item->setSelected(true);
        const QPointF before = item->pos();
        const QPointF pressAt = item->mapToScene(r.press);
        // Worked out before the press, while the item still lies at its first position. The
        // pointer's place sets the size, not the distance dragged: a press at x = 95 and a release
        // at x = 150 make the width 150, not 155. In the row that leaves the scene, the item at
        // (650, 500) puts this point at x = 850, past the edge at 800.
        const QPointF toAt = pressAt + (r.to - r.press);
        // One move: a step is measured from where the last one left the item.
        press(&scene, pressAt);
        move(&scene, toAt);
        release(&scene, toAt);
        EXPECT_EQ(item->boundingRect().size(), r.size) << r.name;
        EXPECT_EQ(item->pos(), before + r.shift) << r.name << " at " << text(item->pos());
        // Exactly one signal for the whole gesture, also when the resize was refused, undone or
        // turned into a move.
        ASSERT_EQ(changed.count(), 1) << r.name;
        EXPECT_EQ(changed.at(0).at(0).toString(),
                  QString::fromLatin1(r.name).startsWith("picture") ? "{picture}" : "{shape}");
        EXPECT_EQ(changed.at(0).at(1).toRectF(), item->boundingRect()) << r.name;
        delete item;
    }
}

TEST_F(AnnotationItems, MovesSnapAndStayInTheScene) {
    struct Row {
        QPointF start, by, end;
    } rows[] = {
        {{50, 50}, {-35, -40}, {0, 0}},      // gaps 15 and 10: the top-left corner
        {{50, 50}, {-50, -25}, {0, 25}},     // gaps 0 and 25: nothing
        {{600, 300}, {300, 0}, {700, 300}},  // past the right edge: stops at it
        {{600, 300}, {85, 205}, {700, 520}}, // right and bottom gaps 15: that corner
    };
    for (const Row& r : rows) {
        wbd_graphics_pixmap_item* item = picture(100, 80);
        item->setPos(r.start);
        // The press lands in the middle of the 100 x 80 picture, away from its handles, so the
        // drag moves it. In the first row (50, 50) goes to (15, 10), and both gaps are near enough
        // to snap to the corner.
        drag(&scene, r.start + QPointF(50, 40), r.start + QPointF(50, 40) + r.by);
        EXPECT_EQ(item->pos(), r.end) << text(r.start) << " by " << text(r.by) << " at "
                                      << text(item->pos());
        delete item;
    }

    wbd_graphics_pixmap_item* item = picture(100, 80);
    item->setPos(300, 300);
    struct Key {
        int key;
        QPointF pos;
    } keys[] = {{Qt::Key_Right, {301, 300}}, {Qt::Key_Down, {301, 301}},
                {Qt::Key_Left, {300, 301}},  {Qt::Key_Up, {300, 300}},
                {Qt::Key_A, {300, 300}}};
    // The rows build on each other: every key moves one pixel from where the last one left the
    // item, and the round ends at (300, 300). The start is far from the edges, so no snapping
    // hides a step.
    for (const Key& k : keys) {
        QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier);
        // Sent straight to the item, so it needs no keyboard focus.
        scene.sendEvent(item, &event);
        EXPECT_EQ(item->pos(), k.pos) << k.key;
    }
}

TEST_F(AnnotationItems, DoubleClickMaximisesAndRestores) {
    for (bool fitToView : {true, false}) {
        wbd_graphics_pixmap_item* item = picture(100, 80);
        item->setFitToView(fitToView);
        item->setPos(100, 120);
        item->setSelected(true);
        // The centre of the picture at (100, 120). The same point also lies inside the maximised
        // item, so the second double click below reaches it too.
        doubleClick(&scene, QPointF(150, 160));
        EXPECT_TRUE(item->isMaximized());
        EXPECT_FALSE(item->isSelected());
        // The release ends the gesture; until then the scene keeps sending mouse events to the
        // item that took the press.
        release(&scene, QPointF(150, 160));
        EXPECT_EQ(item->pos(), QPointF(0, 0));
        // The rectangle is filled, not fitted: neither 640 x 480 nor 800 x 600 has the 5 : 4
        // aspect of the picture.
        EXPECT_EQ(item->boundingRect().size(), fitToView ? QSizeF(640, 480) : QSizeF(800, 600));
        doubleClick(&scene, QPointF(150, 160));
        release(&scene, QPointF(150, 160));
        EXPECT_FALSE(item->isMaximized());
        EXPECT_EQ(item->pos(), QPointF(100, 120)) << fitToView;
        EXPECT_EQ(item->boundingRect().size(), QSizeF(100, 80));
        delete item;
    }

    // maximize() fills the area; any move leaves the maximised state.
    wbd_graphics_pixmap_item* item = picture(100, 80);
    item->maximize();
    EXPECT_TRUE(item->isMaximized());
    EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 800, 600));
    drag(&scene, QPointF(300, 300), QPointF(310, 300));
    EXPECT_FALSE(item->isMaximized());

    // Brought back only when it lies wholly outside its area.
    {
        // A local item that is not added to the scene, so the block's end destroys it and the
        // scene never owns it.
        wbd_graphics_pixmap_item loose(800, 600);
        loose.setRect(QRectF(0, 0, 100, 80));
        loose.setPos(1000, 900);
        loose.keepInArea(true);
        EXPECT_EQ(loose.pos(), QPointF(0, 0));
        // Here 50 x 50 pixels still lie inside the 800 x 600 area, which is enough to be left
        // alone.
        loose.setPos(750, 550);
        loose.keepInArea(true);
        EXPECT_EQ(loose.pos(), QPointF(750, 550));
    }

    // Locked: presses and double clicks do nothing.
    item->setRect(QRectF(0, 0, 100, 80));
    item->setPos(200, 200);
    item->onLock();
    EXPECT_TRUE(item->isLocked());
    press(&scene, QPointF(250, 240));
    release(&scene, QPointF(250, 240));
    EXPECT_FALSE(item->isSelected());
    drag(&scene, QPointF(250, 240), QPointF(300, 300));
    EXPECT_EQ(item->pos(), QPointF(200, 200));
    doubleClick(&scene, QPointF(250, 240));
    release(&scene, QPointF(250, 240));
    EXPECT_FALSE(item->isMaximized());
    item->onUnlock();
    // The same press that did nothing before now selects the item, which shows that the lock was
    // what held it back.
    press(&scene, QPointF(250, 240));
    release(&scene, QPointF(250, 240));
    EXPECT_TRUE(item->isSelected());
}

TEST_F(AnnotationItems, RestackingOverTheScene) {
    struct Row {
        bool front;
        QList<qreal> others;
        qreal own, z;
    } rows[] = {
        {true, {0.3}, 0, 0.4},
        {true, {-0.5, -0.2}, -1, 0},
        {false, {0.2, -0.1}, 0, -0.2},
        {false, {0.5}, 0.3, 0},
    };
    for (const Row& r : rows) {
        QList<QGraphicsItem*> others;
        // Plain rectangles serve as neighbours, so restacking has to take the z values of any item
        // in the scene into account, not only of annotation items.
        for (qreal z : r.others) {
            others << scene.addRect(0, 0, 10, 10);
            others.last()->setZValue(z);
        }
        wbd_graphics_pixmap_item* item = picture(20, 20);
        item->setZValue(r.own);
        r.front ? item->onBringToFront() : item->onBringToBack();
        EXPECT_NEAR(item->zValue(), r.z, 1e-12) << (r.front ? "front" : "back");
        // Deletes the picture and its neighbours; left in place, their z values would change the
        // next row's result.
        scene.clear();
    }

    // Deleting hands the item over to be removed and deleted.
    QPointer<wbd_graphics_pixmap_item> item = picture(20, 20);
    item->onDeleteItem();
    EXPECT_EQ(item->scene(), nullptr);
    // The item is already out of the scene but still exists until its deferred deletion runs. That
    // event has to be sent explicitly, as the test does not return to an event loop, and the
    // QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(item.isNull());
}

TEST_F(AnnotationItems, ShapesLinesAndStrokes) {
    auto* rect = shape<wbd_graphics_rect_item>({}, {0, 0});
    // The corners come in reverse, from bottom right to top left, and still give a rectangle of
    // positive size, 30 - 10 = 20 by 40 - 10 = 30, that starts at the item's origin.
    rect->setPoints(QPointF(30, 40), QPointF(10, 10));
    EXPECT_EQ(rect->boundingRect(), QRectF(0, 0, 20, 30));
    EXPECT_EQ(rect->referenceSize(), QSize(20, 30));
    rect->setPen(QPen(Qt::red, 3));
    // The hit area follows the pen, here 20 + 3 by 30 + 3, while the reference size above is taken
    // from the points alone.
    EXPECT_EQ(rect->shape().boundingRect(), QRectF(-1, -1, 23, 33));

    auto* arrow = shape<wbd_graphics_arrow_item>({}, {0, 0});
    arrow->setPoints(QPointF(0, 0), QPointF(100, 0));
    EXPECT_EQ(arrow->head(), QPolygonF({{100, 0}, {85, 7}, {85, -7}}));
    EXPECT_EQ(arrow->tail(), QPolygonF({{0, 0}, {85, 2}, {85, -2}}));
    EXPECT_EQ(arrow->boundingRect(), QRectF(0, -7, 100, 14));
    // With a reference size of 0 x 0 the arrow has no aspect to keep.
    EXPECT_EQ(arrow->referenceSize(), QSize(0, 0));
    // The scene's index follows the arrow's new rectangle.
    EXPECT_TRUE(scene.items(QPointF(50, 5)).contains(arrow));

    auto* line = new wbd_graphics_line_item;
    line->setPen(QPen(Qt::blue, 4));
    line->setLine(0, 0, 30, 40);
    scene.addItem(line);
    EXPECT_EQ(line->shape().boundingRect(), QRectF(-2, -2, 34, 44));
    // A line is kept inside the scene as well.
    line->setPos(900, 900);
    // The limit is worked out from boundingRect(), so the check holds whatever margin the line
    // adds for its pen.
    EXPECT_EQ(line->pos(), QPointF(800 - line->boundingRect().width(),
                                   600 - line->boundingRect().height()));

    auto* stroke = new wbd_graphics_pen_item;
    stroke->setPen(QPen(Qt::green, 3));
    QPainterPath path(QPointF(10, 10));
    path.lineTo(60, 30);
    stroke->setPath(path);
    scene.addItem(stroke);
    // The path's own bounds are (10, 10) with 50 x 20; the pen of 3 adds 6 on every side.
    EXPECT_EQ(stroke->shape().boundingRect(), QRectF(4, 4, 62, 32));

    struct Kind {
        QGraphicsItem* item;
        int type;
    } kinds[] = {{rect, QGraphicsItem::UserType + 12}, {arrow, QGraphicsItem::UserType + 14},
                 {line, QGraphicsItem::UserType + 11}, {stroke, QGraphicsItem::UserType + 9}};
    // qgraphicsitem_cast tells item classes apart by type(), so these numbers must stay distinct
    // from one another.
    for (const Kind& k : kinds) EXPECT_EQ(k.item->type(), k.type);
    EXPECT_EQ(wbd_graphics_ellipse_item().type(), QGraphicsItem::UserType + 13);
    EXPECT_EQ(wbd_graphics_pixmap_item(1, 1).type(), QGraphicsItem::UserType + 3);
    EXPECT_EQ(wbd_graphics_abstract_item(1, 1).type(), QGraphicsItem::UserType + 1);
    EXPECT_EQ(wbd_graphics_text_item().type(), QGraphicsItem::UserType + 2);
}

TEST_F(AnnotationItems, TextEditingEndsWithTheFocus) {
    // An item has the keyboard focus only while its scene is active, so without this hasFocus()
    // below would be false.
    activate(&scene);
    auto* item = new wbd_graphics_text_item;
    item->setPlainText(QStringLiteral("note"));
    item->setPos(100, 100);
    scene.addItem(item);
    EXPECT_EQ(item->textInteractionFlags(), Qt::NoTextInteraction);
    QSignalSpy lost(item, &wbd_graphics_text_item::lostFocus);
    // This has to come before setFocus(): a text item without text interaction does not accept
    // focus.
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    item->setFocus();
    ASSERT_TRUE(item->hasFocus());
    // A click elsewhere takes the focus away.
    press(&scene, QPointF(600, 500));
    release(&scene, QPointF(600, 500));
    ASSERT_EQ(lost.count(), 1);
    // The signal carries the item itself, so a receiver can tell which text was left.
    EXPECT_EQ(lost.at(0).at(0).value<wbd_graphics_text_item*>(), item);
    EXPECT_EQ(item->textInteractionFlags(), Qt::NoTextInteraction);
    // A double click makes it editable again.
    doubleClick(&scene, item->mapToScene(QPointF(5, 5)));
    release(&scene, item->mapToScene(QPointF(5, 5)));
    EXPECT_EQ(item->textInteractionFlags(), Qt::TextEditorInteraction);

    // A right click shows no menu.
    QGraphicsSceneContextMenuEvent menu(QEvent::GraphicsSceneContextMenu);
    menu.setScenePos(item->mapToScene(QPointF(5, 5)));
    menu.setScreenPos(QPoint(105, 105));
    // Cleared first, so that finding it accepted afterwards means it was handled on the way.
    menu.setAccepted(false);
    QCoreApplication::sendEvent(&scene, &menu);
    EXPECT_TRUE(menu.isAccepted());
    // Gives a menu opened by a queued call the chance to appear before the check that there is
    // none.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(AnnotationItems, GifsAnimateByTheirExactSuffix) {
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg program";
    const QString made = KtVoTest::tempRoot() + QStringLiteral("/made.gif");
    ASSERT_TRUE(writeGif(made, 40, 30));
    struct Row {
        const char* name;
        // The three files have the same content and differ only in name. Just the all-lower and
        // all-upper spellings animate; a mixed one is loaded as a still picture.
        bool animates;
    } rows[] = {{"a.gif", true}, {"b.GIF", true}, {"c.Gif", false}};
    for (const Row& r : rows) {
        const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + QLatin1String(r.name);
        // QFile::copy() does not overwrite, so a file of that name left in the directory would
        // fail the test here.
        ASSERT_TRUE(QFile::copy(made, path));
        auto* item = new wbd_graphics_pixmap_item(800, 600);
        scene.addItem(item);
        item->setImagePath(path);
        EXPECT_EQ(item->isAnimated(), r.animates) << r.name;
        if (!r.animates) {
            // Still: its first frame, fitted once.
            EXPECT_EQ(item->picture().size(), QSize(40, 30)) << r.name;
            const QImage first = item->picture().toImage();
            // Long enough for a running animation to show another frame, so an unchanged image
            // means that nothing is playing.
            KtVoTest::runEventsFor(300);
            EXPECT_EQ(item->picture().toImage(), first) << r.name;
            delete item;
            continue;
        }
        ASSERT_TRUE(KtVoTest::waitFor([&] { return !item->picture().isNull(); }, 3000)) << r.name;
        const QImage first = item->picture().toImage();
        // The 40 x 30 frame centred in the 800 x 600 area: (800 - 40) / 2 = 380 and (600 - 30) / 2
        // = 285.
        EXPECT_EQ(item->pos(), QPointF(380, 285)) << r.name;
        // The next frame differs and brings the moved item back to the centre.
        item->setPos(10, 10);
        // Waits for a change of content instead of a fixed time, so it relies on the GIF having
        // frames that differ.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return item->picture().toImage() != first; }, 3000))
            << r.name;
        EXPECT_EQ(item->pos(), QPointF(380, 285)) << r.name;
        EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 40, 30)) << r.name;
        delete item;
    }
}

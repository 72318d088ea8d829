// The annotation scene, its draw actions and the annotation view, offscreen:
// tools by pointer input, the eraser's square, text editing, stacking,
// saving and restoring, the actions' maps between scenes of two sizes, bad
// actions, and the view's tools and mosaic read from its pixels.
#include "boardtest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "scrawlview.h"
#include "smoothcurve.h"
#include "wbd_graphics_arrow_item.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_scene.h"
#include "wbd_graphics_text_item.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace BoardTest;
using Scene = wbd_graphics_scene;

namespace {

// These must equal what the item classes return from type(). Counting and casting go by them, and
// the rectangle's number is also looked for in a saved stream.
constexpr int kPen = QGraphicsItem::UserType + 9;
constexpr int kText = QGraphicsItem::UserType + 2;
constexpr int kRect = QGraphicsItem::UserType + 12;
constexpr int kEllipse = QGraphicsItem::UserType + 13;
constexpr int kArrow = QGraphicsItem::UserType + 14;
constexpr int kLine = QGraphicsItem::UserType + 11;
constexpr int kPicture = QGraphicsItem::UserType + 3;

// Child items are counted too, since the scene lists them along with their parents.
int countOf(const QGraphicsScene& scene, int type) {
    int n = 0;
    for (const QGraphicsItem* item : scene.items())
        if (item->type() == type) ++n;
    return n;
}

// The topmost item of the given type, or null. The cast is unchecked, so the caller has to pair
// the type number with the matching class.
template <typename Item>
Item* firstOf(const QGraphicsScene& scene, int type) {
    for (QGraphicsItem* item : scene.items(Qt::DescendingOrder))
        if (item->type() == type) return static_cast<Item*>(item);
    return nullptr;
}

// The ids of the scene's pen strokes, bottom first.
QStringList strokeIds(const QGraphicsScene& scene) {
    // Bottom first, so the last id belongs to the stroke that a press would meet first.
    QStringList ids;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        if (item->type() == kPen) ids << Scene::itemIdOf(item);
    return ids;
}

// The item stays at (0, 0), so its path is in scene coordinates until a case moves it. The scene
// owns the item once it is added, and adding also sets its stacking value.
wbd_graphics_pen_item* stroke(Scene& scene, const QPointF& a, const QPointF& b, const QString& id) {
    auto* item = new wbd_graphics_pen_item;
    QPainterPath path(a);
    path.lineTo(b);
    item->setPath(path);
    item->setPen(Scene::drawPen(Qt::red, 2));
    item->setItemId(id);
    scene.addTopItem(item);
    return item;
}

// The rectangle is in the item's own coordinates and `at` is where its origin stands in the scene.
template <typename Shape>
Shape* shape(Scene& scene, const QRectF& rect, const QPointF& at, const QString& id) {
    auto* item = new Shape;
    item->setRect(rect);
    item->setPos(at);
    item->setPen(Scene::drawPen(Qt::blue, 2));
    item->setItemId(id);
    scene.addTopItem(item);
    return item;
}

// Besides being added, a text is registered with watchTextItem, a step the other builders do not
// have. It keeps the default font and colour until a case sets them.
wbd_graphics_text_item* text(Scene& scene, const QString& words, const QPointF& at, const QString& id) {
    auto* item = new wbd_graphics_text_item;
    item->setPlainText(words);
    item->setPos(at);
    item->setItemId(id);
    scene.watchTextItem(item);
    scene.addTopItem(item);
    return item;
}

// Writes a fresh 40 x 30 picture and returns its path, so a case may delete the file afterwards
// without disturbing others that use another name.
QString picturePath(const QString& name) {
    return writePng(KtVoTest::tempRoot() + QStringLiteral("/annotation/") + name, 40, 30, Qt::darkCyan);
}

// The item is given the scene's size when it is created, so the scene must have its size by then.
wbd_graphics_pixmap_item* picture(Scene& scene, const QString& path, const QString& id) {
    auto* item = new wbd_graphics_pixmap_item(scene.width(), scene.height());
    item->setImagePath(path);
    item->setItemId(id);
    scene.addTopItem(item);
    return item;
}

class AnnotationScene : public ::testing::Test {
protected:
    // Text editing needs an active scene, because Qt grants an item keyboard focus only there. The
    // size is set first, as the pictures take it over.
    void SetUp() override {
        scene.setSceneSize(QSizeF(800, 600));
        view = std::make_unique<QGraphicsView>(&scene);
        view->resize(800, 600);
        activate(&scene);
    }
    // The view goes while the scene it shows still exists.
    void TearDown() override { view.reset(); }
    Scene scene;
    std::unique_ptr<QGraphicsView> view;
};

}  // namespace

// One row per tool: what a press, a move and a release make, the state in
// the drag, whether the press reaches the items under it.
TEST_F(AnnotationScene, EachToolsPressMoveAndRelease) {
    // The tool is chosen through a function, since tools differ in what they take: none, a pen
    // with width and colour, a font, or a kind of shape.
    struct Row {
        const char* name;
        std::function<void(Scene&)> choose;
        int made;        // the kind of the new item, 0 for none
        int dragState;   // the state after the press
        bool passesOn;   // the press reaches the rectangle under it
        int alpha;       // a stroke's pen alpha
    };
    // An opaque colour, so the alpha of 100 in the highlighter's row has to come from the tool and
    // not from the colour passed in.
    const QColor ink(20, 40, 60);
    const std::vector<Row> rows = {
        {"none", [](Scene& s) { s.clearTool(); }, 0, Scene::Idle, false, 0},
        {"select", [](Scene& s) { s.setSelectTool(); }, 0, Scene::Idle, true, 0},
        {"pen", [&](Scene& s) { s.setPenTool(Scene::Pen, 3, ink); }, kPen, Scene::Stroking, false, 255},
        {"highlighter", [&](Scene& s) { s.setPenTool(Scene::Highlighter, 3, ink); }, kPen,
         Scene::Stroking, false, 100},
        {"eraser", [](Scene& s) { s.setEraserTool(); }, 0, Scene::Erasing, false, 0},
        {"text", [&](Scene& s) { s.setTextTool(QFont(), ink); }, kText, Scene::Idle, true, 0},
        {"line", [&](Scene& s) { s.setShapeTool(Scene::Line, 2, ink); }, kLine, Scene::Shaping, false, 0},
        {"rectangle", [&](Scene& s) { s.setShapeTool(Scene::Rect, 2, ink); }, kRect, Scene::Shaping,
         false, 0},
        {"ellipse", [&](Scene& s) { s.setShapeTool(Scene::Ellipse, 2, ink); }, kEllipse,
         Scene::Shaping, false, 0},
        {"arrow", [&](Scene& s) { s.setShapeTool(Scene::Arrow, 2, ink); }, kArrow, Scene::Shaping,
         false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row, so no item, tool or grab carries over. The view is declared
        // after the scene and is therefore destroyed before it.
        Scene s;
        s.setSceneSize(QSizeF(800, 600));
        QGraphicsView v(&s);
        activate(&s);
        // Covers (50, 50) to (350, 350), so the whole gesture from (100, 100) to (200, 150) stays
        // above it.
        auto* under = shape<wbd_graphics_rect_item>(s, QRectF(0, 0, 300, 300), QPointF(50, 50), "{under}");
        const int before = s.items().size();
        row.choose(s);
        press(&s, QPointF(100, 100));
        EXPECT_EQ(s.state(), row.dragState);
        // An item that accepts a press becomes the scene's mouse grabber, so a grabber shows that
        // the tool let the press through.
        EXPECT_EQ(s.mouseGrabberItem() != nullptr, row.passesOn);
        move(&s, QPointF(150, 130));
        move(&s, QPointF(200, 150));
        release(&s, QPointF(200, 150));
        EXPECT_EQ(s.state(), Scene::Idle);
        // An exact count also catches a removal: the eraser drags across the rectangle and must
        // leave it.
        EXPECT_EQ(s.items().size(), before + (row.made ? 1 : 0));
        if (row.made) {
            // The rectangle lying underneath is of the same kind as the rectangle tool's result,
            // hence two.
            EXPECT_EQ(countOf(s, row.made), row.made == kRect ? 2 : 1);
        }
        if (row.made == kPen) {
            const auto* pen = s.strokeItem();
            ASSERT_NE(pen, nullptr);
            EXPECT_EQ(pen->pen().color().alpha(), row.alpha);
            EXPECT_EQ(pen->pen().width(), 3);
            EXPECT_EQ(pen->pen().capStyle(), Qt::SquareCap);
            // The stroke ends as the spline through its points.
            EXPECT_EQ(pen->path(), smoothCurvePath({{100, 100}, {150, 130}, {200, 150}}));
        }
        EXPECT_TRUE(under->scene() == &s);
    }
}

// The eraser tests the 18 x 18 square from the press point: the topmost
// stroke reaching into it goes, one left of it or above it stays, and so
// does everything that is no stroke; a drag deletes nothing more.
TEST_F(AnnotationScene, TheEraserTakesOneStrokeInItsSquare) {
    // The square runs from (100, 100) to (118, 118). With a pen of width 2 the hit area reaches 4
    // beyond the line, so this one, ending at x 95, stops at 99, just short of it.
    stroke(scene, {60, 110}, {95, 110}, "{left}");     // hit area ends at x 99
    stroke(scene, {105, 60}, {115, 95}, "{above}");    // hit area ends at y 99
    stroke(scene, {80, 110}, {97, 110}, "{lower}");    // reaches x 101
    // Starts inside the square and was added after the other strokes, so it is the topmost one
    // there and goes first.
    stroke(scene, {105, 104}, {130, 104}, "{upper}");
    // This and the next two items are added later and so stack above the strokes. The eraser has
    // to look past them instead of stopping at the first item it meets.
    shape<wbd_graphics_rect_item>(scene, QRectF(0, 0, 40, 40), QPointF(95, 95), "{rect}");
    text(scene, "t", QPointF(100, 100), "{text}");
    picture(scene, picturePath("eraser.png"), "{picture}");
    scene.setEraserTool();

    press(&scene, QPointF(100, 100));
    EXPECT_EQ(strokeIds(scene), (QStringList{"{left}", "{above}", "{lower}"}));
    // Dragging over another stroke takes nothing more.
    move(&scene, QPointF(85, 110));
    release(&scene, QPointF(85, 110));
    // A square at (85, 110) would span x 85 to 103 and meet both {left} and {lower}, so the
    // unchanged list shows that moving does not erase.
    EXPECT_EQ(strokeIds(scene), (QStringList{"{left}", "{above}", "{lower}"}));
    press(&scene, QPointF(100, 100));
    release(&scene, QPointF(100, 100));
    // With {upper} gone, {lower} is the topmost stroke left, reaching in from x 97 to 101.
    EXPECT_EQ(strokeIds(scene), (QStringList{"{left}", "{above}"}));
    // The last two strokes end at 99, outside the square, so a third press at the same place finds
    // nothing.
    press(&scene, QPointF(100, 100));
    release(&scene, QPointF(100, 100));
    EXPECT_EQ(strokeIds(scene), (QStringList{"{left}", "{above}"}));
    EXPECT_EQ(countOf(scene, kRect), 1);
    EXPECT_EQ(countOf(scene, kText), 1);
    EXPECT_EQ(countOf(scene, kPicture), 1);
}

// The square meets the hit area where the stroke stands now, and only that:
// a moved stroke is hit at its new place, and a hairline curve whose bounding
// rectangle (its control points) reaches the square while its hit area does
// not stays, the stroke under it taken instead.
TEST_F(AnnotationScene, TheEraserTestsTheHitAreaWhereTheStrokeStands) {
    stroke(scene, {100, 70}, {140, 70}, "{below}");  // hit area y 66 to 74
    // A pen of width 0 keeps the hit area close to the curve, while the control points at y 60
    // pull the bounding rectangle far above it.
    auto* hairline = new wbd_graphics_pen_item;
    QPainterPath curve(QPointF(100, 150));
    curve.cubicTo(QPointF(105, 60), QPointF(135, 60), QPointF(140, 150));  // tops out at y 82.5
    hairline->setPath(curve);
    hairline->setPen(Scene::drawPen(Qt::red, 0));
    hairline->setItemId(QStringLiteral("{hairline}"));
    scene.addTopItem(hairline);
    // These two conditions make the second press meaningful: its square spans y 62 to 80, so the
    // bounding rectangle has to enter it and the hit area has to begin below it.
    ASSERT_LT(hairline->sceneBoundingRect().top(), 62);
    ASSERT_GT(hairline->shape().boundingRect().top(), 80);
    // The path stays at 400 and only the position changes, so a test in the item's own coordinates
    // would miss it.
    auto* moved = stroke(scene, {400, 400}, {440, 400}, "{moved}");
    moved->setPos(-300, -300);  // now along y 100, x 100 to 140
    scene.setEraserTool();
    const std::vector<std::pair<QPointF, QStringList>> presses = {
        {{110, 92}, {"{below}", "{hairline}"}},
        {{110, 62}, {"{hairline}"}},
        {{110, 100}, {}},
    };
    for (const auto& [at, left] : presses) {
        press(&scene, at);
        release(&scene, at);
        EXPECT_EQ(strokeIds(scene), left) << at.x() << "," << at.y();
    }
}

// The steps build on one another: the text made in one is removed in the next, and the first text
// is deleted near the end. The pointers to them must not be used after those points.
TEST_F(AnnotationScene, TheTextTool) {
    QFont oldFont(QStringLiteral("Sans"));
    // Size 20 and dark green here against 14 and magenta for the tool, so each check can tell
    // whose font and colour it received.
    oldFont.setPixelSize(20);
    auto* existing = text(scene, "hello", QPointF(300, 300), "{hello}");
    existing->setFont(oldFont);
    existing->setDefaultTextColor(Qt::darkGreen);
    QFont newFont(QStringLiteral("Serif"));
    newFont.setPixelSize(14);
    scene.setTextTool(newFont, Qt::magenta);
    QSignalSpy fonts(&scene, &Scene::selectedFont);

    // On a text: its font and colour, nothing new.
    press(&scene, existing->mapToScene(existing->boundingRect().center()));
    release(&scene, existing->mapToScene(existing->boundingRect().center()));
    ASSERT_EQ(fonts.count(), 1);
    EXPECT_EQ(fonts[0][0].value<QFont>(), existing->font());
    // The text's own colour, not the tool's: a click on a text announces what it has and does not
    // restyle it.
    EXPECT_EQ(fonts[0][1].value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_EQ(countOf(scene, kText), 1);

    // Beside it: a new text in the tool's font and colour, being edited.
    press(&scene, QPointF(600, 500));
    release(&scene, QPointF(600, 500));
    ASSERT_EQ(countOf(scene, kText), 2);
    // The newest text stacks on top, so it is the first one found.
    auto* fresh = firstOf<wbd_graphics_text_item>(scene, kText);
    EXPECT_NE(fresh, existing);
    EXPECT_EQ(fresh->font(), newFont);
    EXPECT_EQ(fresh->defaultTextColor(), QColor(Qt::magenta));
    EXPECT_EQ(fresh->pos(), QPointF(600, 500));
    EXPECT_TRUE(fresh->hasFocus());

    // Left empty: gone with the focus.
    scene.setSelectTool();
    // A turn of the event loop before counting, so that a removal queued by the loss of focus has
    // also been carried out.
    QCoreApplication::processEvents();
    EXPECT_EQ(countOf(scene, kText), 1);

    // A press in select mode leaves no text editable.
    existing->setTextInteractionFlags(Qt::TextEditorInteraction);
    press(&scene, QPointF(700, 50));
    release(&scene, QPointF(700, 50));
    EXPECT_EQ(existing->textInteractionFlags(), Qt::NoTextInteraction);

    // Delete while editing takes the whole item, not a character.
    existing->setSelected(true);
    // Selected, editable and focused at once: the editor would take Delete as a key of its own,
    // but the selection comes first and the item is removed.
    existing->setTextInteractionFlags(Qt::TextEditorInteraction);
    existing->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&scene, &del);
    EXPECT_EQ(countOf(scene, kText), 0);

    // A key with nothing selected goes nowhere, not to the focused text.
    auto* focused = text(scene, "abc", QPointF(100, 100), "{abc}");
    focused->setTextInteractionFlags(Qt::TextEditorInteraction);
    focused->setFocus();
    // A printable key, which the focused editor would insert. The text staying "abc" shows that
    // the scene kept it back.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(&scene, &a);
    EXPECT_EQ(focused->toPlainText(), "abc");
}

TEST_F(AnnotationScene, ShapesLinesAndMaximisedPictures) {
    scene.setShapeTool(Scene::Line, 2, Qt::red);
    drag(&scene, QPointF(50, 50), QPointF(10, 20));
    auto* line = scene.lineItem();
    ASSERT_NE(line, nullptr);
    // The item sits at the smaller x and y of the two ends, (10, 20). The line inside it keeps its
    // direction, so the press point becomes (40, 30) and the release point (0, 0).
    EXPECT_EQ(line->pos(), QPointF(10, 20));
    EXPECT_EQ(line->line(), QLineF(QPointF(40, 30), QPointF(0, 0)));
    // A drawn line keeps the default stacking value and is not lifted above the other items.
    EXPECT_EQ(line->zValue(), 0);

    // A double click with the shape tool does nothing.
    auto* words = text(scene, "w", QPointF(400, 400), "{w}");
    // Built by hand with its position and buttons, since the scene reads both from the event. The
    // position lies 3 pixels inside the text.
    QGraphicsSceneMouseEvent dbl(QEvent::GraphicsSceneMouseDoubleClick);
    dbl.setScenePos(words->mapToScene(QPointF(3, 3)));
    dbl.setButton(Qt::LeftButton);
    dbl.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &dbl);
    EXPECT_EQ(words->textInteractionFlags(), Qt::NoTextInteraction);

    // A rectangle dragged up and left sits at the pointer's corner.
    scene.setShapeTool(Scene::Rect, 2, Qt::red);
    drag(&scene, QPointF(300, 300), QPointF(200, 250));
    ASSERT_NE(scene.shapeItem(), nullptr);
    // Dragging from (300, 300) to (200, 250) gives the smaller corner as position and a positive
    // size of 100 x 50.
    EXPECT_EQ(scene.shapeItem()->scenePos(), QPointF(200, 250));
    EXPECT_EQ(scene.shapeItem()->boundingRect(), QRectF(0, 0, 100, 50));

    auto* big = picture(scene, picturePath("max.png"), "{max}");
    big->maximize();
    big->setSelected(true);
    // A maximised picture refuses the selection, yet the scene still lists it among the selected
    // positions, so code that reads those positions goes on seeing it.
    EXPECT_FALSE(big->isSelected());
    EXPECT_TRUE(scene.selectionPositions().contains("{max}"));

    // A picture's own delete goes through the scene, which announces it.
    QSignalSpy removed(&scene, &Scene::itemRemove);
    big->onDeleteItem();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(countOf(scene, kPicture), 0);
    // Carries out pending deleteLater calls here, while the scene still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AnnotationScene, StackingOfAddedAndRestoredItems) {
    auto* a = shape<wbd_graphics_rect_item>(scene, QRectF(0, 0, 10, 10), QPointF(0, 0), "{a}");
    auto* b = shape<wbd_graphics_ellipse_item>(scene, QRectF(0, 0, 10, 10), QPointF(20, 0), "{b}");
    auto* c = text(scene, "c", QPointF(40, 0), "{c}");
    // The first item in an empty scene gets 0.1, not 0. Near comparisons are needed because
    // repeated steps of 0.1 do not add up exactly in binary.
    EXPECT_NEAR(a->zValue(), 0.1, 1e-9);
    EXPECT_NEAR(b->zValue(), 0.2, 1e-9);
    EXPECT_NEAR(c->zValue(), 0.3, 1e-9);
    scene.setShapeTool(Scene::Line, 2, Qt::red);
    drag(&scene, QPointF(100, 100), QPointF(150, 150));
    // Drawn last but left at 0, so the line lies below the other three and is saved after them.
    EXPECT_EQ(scene.lineItem()->zValue(), 0);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << scene;
    }
    Scene restored;
    restored.setSceneSize(QSizeF(800, 600));
    QDataStream in(bytes);
    in >> restored;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    // Saved topmost first, so restored in the reverse order: the line, saved
    // last, on top.
    QStringList order;
    for (QGraphicsItem* item : restored.items(Qt::DescendingOrder)) order << Scene::itemIdOf(item);
    // The scene is written as {c}, {b}, {a}, line. Each restored item goes on top of those before
    // it, so reading from the top gives the line, {a}, {b}, {c}.
    EXPECT_EQ(order, (QStringList{scene.lineItem()->itemId(), "{a}", "{b}", "{c}"}));
}

// A new item stands 0.1 above the first item in descending stacking order,
// whichever was added last: above one brought to the front, and above the
// child item that stacks over its parent (the child's own value).
TEST_F(AnnotationScene, StackingAboveTheTopmostItem) {
    auto* a = shape<wbd_graphics_rect_item>(scene, QRectF(0, 0, 10, 10), QPointF(0, 0), "{a}");
    shape<wbd_graphics_ellipse_item>(scene, QRectF(0, 0, 10, 10), QPointF(20, 0), "{b}");
    // Brought to the front by hand, above {b} at 0.2. The next item has to follow this 5 and not
    // the value of the last one added.
    a->setZValue(5);
    auto* c = text(scene, "c", QPointF(40, 0), "{c}");
    EXPECT_NEAR(c->zValue(), 5.1, 1e-9);
    // A child's value ranks it among its siblings, but the child is drawn over its parent and so
    // heads the scene's order. Its own 0.5 is then taken as the base.
    auto* child = new QGraphicsRectItem(0, 0, 4, 4, c);
    child->setZValue(0.5);
    ASSERT_EQ(scene.items(Qt::DescendingOrder).first(), child);
    auto* d = stroke(scene, {0, 50}, {30, 50}, "{d}");
    // 0.5 + 0.1. The parent text stands at 5.1, so {d} ends up below it although it was added
    // later.
    EXPECT_NEAR(d->zValue(), 0.6, 1e-9);

    // An item flagged to stack behind its parent sorts below the others
    // whatever its value, even without a parent.
    Scene other;
    auto* behind = stroke(other, {0, 0}, {10, 0}, "{behind}");
    behind->setFlag(QGraphicsItem::ItemStacksBehindParent);
    // A large value on purpose: a rule that took the highest number in the scene would give the
    // next item 9.1.
    behind->setZValue(9);
    auto* front = stroke(other, {0, 20}, {10, 20}, "{front}");
    ASSERT_EQ(other.items(Qt::DescendingOrder).first(), front);
    // The flagged item does not lead the order, so its 9 is ignored and the new item gets 0.1, as
    // in an empty scene.
    EXPECT_NEAR(front->zValue(), 0.1, 1e-9);
}

// Saving writes the count and one record per saved kind; restoring drops
// what the records do not hold up and stops at damage.
TEST_F(AnnotationScene, SavingAndRestoring) {
    const auto save = [](const Scene& s) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << s;
        return bytes;
    };
    // Reads into a new scene of the usual size. It comes back as a pointer because scenes cannot
    // be copied. The stream status is handed out for the damaged inputs and may be left out.
    const auto restore = [](const QByteArray& bytes, QDataStream::Status* status = nullptr) {
        auto s = std::make_unique<Scene>();
        s->setSceneSize(QSizeF(800, 600));
        QDataStream in(bytes);
        in >> *s;
        if (status) *status = in.status();
        return s;
    };

    {
        Scene s;
        s.setSceneSize(QSizeF(800, 600));
        shape<wbd_graphics_rect_item>(s, QRectF(0, 0, 10, 10), QPointF(0, 0), "{r1}");
        shape<wbd_graphics_rect_item>(s, QRectF(0, 0, 20, 10), QPointF(50, 0), "{r2}");
        // An arrow is not among the saved kinds: it adds neither to the count nor to the records.
        shape<wbd_graphics_arrow_item>(s, QRectF(0, 0, 20, 10), QPointF(90, 0), "{arrow}");
        const QByteArray bytes = save(s);
        QDataStream in(bytes);
        // The stream opens with the number of items and then the first record's type, both as
        // 32-bit numbers, so these two can be read without knowing the rest of a record.
        qint32 count = 0, type = 0;
        in >> count >> type;
        EXPECT_EQ(count, 2);
        EXPECT_EQ(type, kRect);
        EXPECT_EQ(restore(bytes)->items().size(), 2);
    }
    {
        // Texts and strokes without an id, a picture whose file is gone.
        Scene s;
        s.setSceneSize(QSizeF(800, 600));
        text(s, "kept", QPointF(10, 10), "{kept}");
        // An item without an id does not come back, neither this text nor the stroke below it.
        text(s, "no id", QPointF(10, 40), QString());
        stroke(s, {10, 100}, {50, 120}, QString());
        stroke(s, {10, 200}, {50, 220}, "{stroke}");
        const QString gone = picturePath("gone.png");
        picture(s, gone, "{gone}");
        picture(s, picturePath("here.png"), "{here}");
        const QByteArray bytes = save(s);
        // Removed after saving, so the stream still has the picture's record. Restoring has to
        // read past it to reach the strokes and texts that follow.
        QFile::remove(gone);
        auto back = restore(bytes);
        QStringList ids;
        for (QGraphicsItem* item : back->items(Qt::AscendingOrder)) ids << Scene::itemIdOf(item);
        // Bottom first this is the order in which they were added, turned around: the topmost
        // picture was saved first and therefore restored lowest.
        EXPECT_EQ(ids, (QStringList{"{here}", "{stroke}", "{kept}"}));
    }
    {
        // Cut inside the second record: the first stays.
        Scene s;
        s.setSceneSize(QSizeF(800, 600));
        shape<wbd_graphics_rect_item>(s, QRectF(0, 0, 10, 10), QPointF(0, 0), "{first}");
        shape<wbd_graphics_rect_item>(s, QRectF(0, 0, 10, 10), QPointF(0, 0), "{second}");
        const QByteArray bytes = save(s);
        QDataStream::Status status = QDataStream::Ok;
        // The missing 6 bytes belong to the record written last. The topmost item is written
        // first, so that is {first}, and {second} survives whole.
        auto back = restore(bytes.left(bytes.size() - 6), &status);
        EXPECT_NE(status, QDataStream::Ok);
        ASSERT_EQ(back->items().size(), 1);
        EXPECT_EQ(Scene::itemIdOf(back->items().first()), "{second}");
    }
    // Neither count matches the stream, which holds one type number and no item after it. Both
    // must end with an empty scene and an error status.
    for (const qint32 count : {qint32(-1), std::numeric_limits<qint32>::max()}) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << count << qint32(kRect);
        QDataStream::Status status = QDataStream::Ok;
        EXPECT_TRUE(restore(bytes, &status)->items().isEmpty()) << count;
        EXPECT_NE(status, QDataStream::Ok);
    }
}

namespace {

// A sending scene of 1000 x 500 and a receiving one of 500 x 250; the
// receiver takes every action the sender emits.
class DrawActions : public ::testing::Test {
protected:
    // The receiver is half the sender's size in both directions, so each coordinate from the
    // sender should arrive halved.
    void SetUp() override {
        sender.setSceneSize(QSizeF(1000, 500));
        sender.setId(QStringLiteral("S1"));
        receiver.setSceneSize(QSizeF(500, 250));
        connect();
    }
    // Both scenes live in one thread, so the connection is direct: when a send call returns, the
    // receiver has already dealt with the action.
    void connect() {
        QObject::connect(&sender, &Scene::newPaintAction, &receiver, &Scene::receiveDrawAction);
    }
    // The keys that most actions share. Width and height are the sender's scene size, from which a
    // receiver works out its scale. Page 20 is what a sender writes when no page was set.
    QVariantMap head(int type) const {
        return {{"type", type}, {"id", "S1"}, {"page", 20}, {"width", 1000.0}, {"height", 500.0}};
    }
    Scene sender;
    Scene receiver;
};

QVariantMap point(double x, double y) { return {{"x", x}, {"y", y}}; }

}  // namespace

// Each writer's map, key by key.
TEST_F(DrawActions, EachWritersMap) {
    QSignalSpy sent(&sender, &Scene::newPaintAction);
    // Reads the newest action from the spy, so it has to be called after the send it checks.
    const auto last = [&sent] { return sent.last().at(0).toMap(); };
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(12);

    sender.setPenTool(Scene::Highlighter, 3, QColor(0x12, 0x34, 0x56));
    press(&sender, QPointF(10, 20));
    move(&sender, QPointF(30, 40));
    release(&sender, QPointF(30, 40));
    const QString strokeId = sender.strokeItem()->itemId();
    // The release keeps the collected points. They go out with this call, which also empties the
    // list.
    sender.sendStrokeAction();
    QVariantMap want = head(0);
    // The colour goes out as a name without alpha, so a highlighter's transparency does not travel
    // with the stroke.
    want.insert("typedata", QVariantMap{{"color", "#123456"}, {"width", 3}});
    // The id is attached to the first point alone and serves for the whole stroke.
    want.insert("data", QVariantList{QVariantMap{{"x", 10.0}, {"y", 20.0}, {"itemid", strokeId}},
                                     point(30, 40)});
    EXPECT_EQ(last(), want);
    EXPECT_TRUE(sender.actionData().isEmpty());

    sender.sendEraseAction(QPointF(5, 6));
    want = head(1);
    want.insert("data", QVariantList{point(5, 6)});
    EXPECT_EQ(last(), want);
    EXPECT_TRUE(sender.actionData().isEmpty());

    sender.sendClearAction();
    // Clearing and deleting involve no coordinates, so their maps leave out the scene size.
    EXPECT_EQ(last(), (QVariantMap{{"type", 2}, {"id", "S1"}, {"page", 20}}));

    const QVariantList ids{QVariantMap{{"itemid", "{x}"}}};
    sender.sendDeleteAction(ids);
    EXPECT_EQ(last(), (QVariantMap{{"type", 7}, {"id", "S1"}, {"page", 20}, {"data", ids}}));

    auto* words = text(sender, "note", QPointF(40, 60), "{t}");
    words->setFont(font);
    words->setDefaultTextColor(Qt::red);
    // Here the colour and font travel as values of their own types, unlike a stroke's colour name,
    // and the position is given twice, as x and y and as a point.
    const QVariantMap textElement{{"x", 40.0},          {"y", 60.0},          {"pos", QPointF(40, 60)},
                                  {"text", "note"},     {"color", QColor(Qt::red)},
                                  {"font", font},       {"itemid", "{t}"}};
    // Mode 0 gives type 3, mode 1 gives type 4, and mode 2 writes the same element with no type
    // key.
    for (int mode : {0, 1, 2}) {
        sender.sendTextAction(words, mode);
        want = head(mode == 0 ? 3 : 4);
        if (mode == 2) want.remove("type");
        want.insert("data", QVariantList{textElement});
        EXPECT_EQ(last(), want) << mode;
    }

    sender.setShapeTool(Scene::Line, 4, QColor(Qt::green));
    drag(&sender, QPointF(50, 50), QPointF(10, 20));
    sender.sendShapeAction();
    const auto* line = sender.lineItem();
    want = head(10);
    // The width and height are the item's bounding rectangle, so they are read from the item
    // instead of being taken as 40 and 30. The two ends are relative to x and y.
    want.insert("data", QVariantList{QVariantMap{{"x", 10.0},
                                                 {"y", 20.0},
                                                 {"pos", QPointF(10, 20)},
                                                 {"width", line->boundingRect().width()},
                                                 {"height", line->boundingRect().height()},
                                                 {"color", QColor(Qt::green)},
                                                 {"penWidth", 4},
                                                 {"itemid", line->itemId()},
                                                 {"x1", 40.0},
                                                 {"y1", 30.0},
                                                 {"x2", 0.0},
                                                 {"y2", 0.0}}});
    EXPECT_EQ(last(), want);
    for (const auto kind : {Scene::Rect, Scene::Ellipse}) {
        sender.setShapeTool(kind, 2, QColor(Qt::blue));
        drag(&sender, QPointF(100, 100), QPointF(160, 140));
        sender.sendShapeAction();
        // Type 11 for a rectangle and 12 for an ellipse; apart from that the maps have the same
        // keys.
        want = head(kind == Scene::Rect ? 11 : 12);
        want.insert("data", QVariantList{QVariantMap{{"x", 100.0},
                                                     {"y", 100.0},
                                                     {"pos", QPointF(100, 100)},
                                                     {"width", 60.0},
                                                     {"height", 40.0},
                                                     {"color", QColor(Qt::blue)},
                                                     {"penWidth", 2},
                                                     {"itemid", sender.shapeItem()->itemId()}}});
        EXPECT_EQ(last(), want) << kind;
    }
    sender.setShapeTool(Scene::Arrow, 2, QColor(Qt::blue));
    sender.sendShapeAction();
    // With the arrow tool chosen and nothing drawn, the action has type -1 and an empty id.
    EXPECT_EQ(last().value("type").toInt(), -1);
    EXPECT_EQ(last().value("data").toList().first().toMap().value("itemid").toString(), "");

    sender.setSelectTool();
    // A move describes what is selected, so the text has to be selected before the call.
    words->setSelected(true);
    sender.sendMoveAction();
    want = head(6);
    want.insert("data", QVariantList{QVariantMap{
                            {"x", 40.0}, {"y", 60.0}, {"pos", QPointF(40, 60)}, {"itemid", "{t}"}}});
    EXPECT_EQ(last(), want);

    // The id and geometry are written as passed: the sender has no item called {r}.
    sender.sendResizeAction("{r}", QPointF(1, 2), QRectF(0, 0, 30, 40));
    want = head(8);
    want.insert("data", QVariantList{QVariantMap{{"x", 1.0},
                                                 {"y", 2.0},
                                                 {"pos", QPointF(1, 2)},
                                                 {"width", 30.0},
                                                 {"height", 40.0},
                                                 {"itemid", "{r}"}}});
    EXPECT_EQ(last(), want);

    sender.sendSliderAction(0.5);
    want = head(9);
    // The data list is present but empty; the value travels under a key of its own.
    want.insert("data", QVariantList());
    want.insert("slider", 0.5);
    EXPECT_EQ(last(), want);
}

// What a receiver half the sender's size makes of each action.
TEST_F(DrawActions, AReceiverScalesAndApplies) {
    // Counts over the whole case, so a later check of an unchanged 1 shows that the actions in
    // between did not emit itemAdd.
    QSignalSpy added(&receiver, &Scene::itemAdd);
    QSignalSpy slider(&receiver, &Scene::sliderChanged);

    // A stroke: (200, 100) lands at (100, 50), opaque.
    sender.setPenTool(Scene::Highlighter, 3, QColor(200, 0, 0));
    press(&sender, QPointF(200, 100));
    move(&sender, QPointF(400, 300));
    release(&sender, QPointF(400, 300));
    sender.sendStrokeAction();
    auto* got = receiver.strokeItem();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->itemId(), sender.strokeItem()->itemId());
    // The scale is 500 / 1000 across and 250 / 500 down, so x 200 becomes 100 and y 100 becomes
    // 50.
    EXPECT_EQ(got->path().elementAt(0).x, 100);
    EXPECT_EQ(got->path().elementAt(0).y, 50);
    EXPECT_EQ(got->pen().color(), QColor(200, 0, 0));

    // A rectangle: added (itemAdd), then resized 300 x 100 -> 150 x 50.
    sender.setShapeTool(Scene::Rect, 2, Qt::blue);
    drag(&sender, QPointF(100, 100), QPointF(300, 200));
    sender.sendShapeAction();
    // The stroke before it went in without this signal: the single count belongs to the rectangle.
    EXPECT_EQ(added.count(), 1);
    auto* rect = firstOf<wbd_graphics_rect_item>(receiver, kRect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->pos(), QPointF(50, 50));
    // Sizes are scaled like positions: the drag covered 200 x 100.
    EXPECT_EQ(rect->boundingRect().size(), QSizeF(100, 50));
    // A line and a text are added without itemAdd; the text cannot be dragged.
    sender.setShapeTool(Scene::Line, 2, Qt::blue);
    drag(&sender, QPointF(10, 10), QPointF(30, 30));
    sender.sendShapeAction();
    auto* words = text(sender, "hi", QPointF(40, 60), "{t}");
    sender.sendTextAction(words, 0);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(countOf(receiver, kLine), 1);
    auto* received = firstOf<wbd_graphics_text_item>(receiver, kText);
    ASSERT_NE(received, nullptr);
    EXPECT_FALSE(received->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(received->pos(), QPointF(20, 30));
    // Type 3 again for the same id updates it; type 4 moves it: (40, 60) -> (20, 30).
    words->setPlainText("hello");
    words->setPos(80, 100);
    sender.sendTextAction(words, 0);
    // The id decides: a known one updates its text, so the receiver does not collect copies.
    EXPECT_EQ(countOf(receiver, kText), 1);
    EXPECT_EQ(received->toPlainText(), "hello");
    words->setPos(40, 60);
    sender.sendTextAction(words, 1);
    EXPECT_EQ(received->pos(), QPointF(20, 30));

    // One resize for a picture and the rectangle.
    auto* pic = picture(receiver, picturePath("resize.png"), "{pic}");
    // The first element gives the new position and size, and the second names another item that
    // receives the same: 300 x 100 becomes 150 x 50 and (20, 40) becomes (10, 20).
    QVariantMap resize = head(8);
    resize.insert("data", QVariantList{QVariantMap{{"x", 20.0}, {"y", 40.0}, {"width", 300.0},
                                                   {"height", 100.0}, {"itemid", "{pic}"}},
                                       QVariantMap{{"itemid", rect->itemId()}}});
    EXPECT_TRUE(receiver.applyDrawAction(resize));
    EXPECT_EQ(rect->boundingRect().size(), QSizeF(150, 50));
    EXPECT_EQ(rect->pos(), QPointF(10, 20));
    EXPECT_EQ(pic->boundingRect().size(), QSizeF(150, 50));
    EXPECT_EQ(pic->pos(), QPointF(10, 20));

    // A move of two elements moves two.
    QVariantMap moveTwo = head(6);
    // Unlike a resize, each element of a move carries its own position: (100, 100) becomes (50,
    // 50) and (200, 50) becomes (100, 25).
    moveTwo.insert("data", QVariantList{QVariantMap{{"x", 100.0}, {"y", 100.0}, {"itemid", "{t}"}},
                                        QVariantMap{{"x", 200.0}, {"y", 50.0}, {"itemid", "{pic}"}}});
    EXPECT_TRUE(receiver.applyDrawAction(moveTwo));
    EXPECT_EQ(received->pos(), QPointF(50, 50));
    EXPECT_EQ(pic->pos(), QPointF(100, 25));

    // Types 5 and 13 change nothing; a slider is announced.
    const int count = receiver.items().size();
    // The return value is false for these types, although their maps are otherwise complete.
    for (int type : {5, 13}) EXPECT_FALSE(receiver.applyDrawAction(head(type))) << type;
    EXPECT_EQ(receiver.items().size(), count);
    sender.sendSliderAction(0.25);
    ASSERT_EQ(slider.count(), 1);
    // The slider value is passed on as sent: the scale between the scenes does not touch it.
    EXPECT_EQ(slider[0][0].toDouble(), 0.25);

    // Delete, then clear.
    QVariantMap gone{{"type", 7}, {"data", QVariantList{QVariantMap{{"itemid", "{pic}"}}}}};
    EXPECT_TRUE(receiver.applyDrawAction(gone));
    EXPECT_EQ(countOf(receiver, kPicture), 0);
    sender.sendClearAction();
    EXPECT_TRUE(receiver.items().isEmpty());
    // Clearing deletes the stroke item, so the scene must let go of its pointer to it as well.
    EXPECT_EQ(receiver.strokeItem(), nullptr);

    // A stroke of one point leaves an empty item.
    QVariantMap one = head(0);
    one.insert("typedata", QVariantMap{{"color", "#ff0000"}, {"width", 2}});
    one.insert("data", QVariantList{QVariantMap{{"x", 5.0}, {"y", 5.0}, {"itemid", "{one}"}}});
    EXPECT_TRUE(receiver.applyDrawAction(one));
    ASSERT_NE(receiver.strokeItem(), nullptr);
    // The action counts as applied and the item exists, but one point makes no curve and the path
    // stays empty.
    EXPECT_TRUE(receiver.strokeItem()->path().isEmpty());
}

// Actions that arrive while the own stroke is drawn wait for the release
// and then apply in their order.
TEST_F(DrawActions, ActionsDuringAStrokeWaitForTheRelease) {
    receiver.setPenTool(Scene::Pen, 2, Qt::black);
    press(&receiver, QPointF(10, 10));
    move(&receiver, QPointF(20, 20));
    // Kept to show later that the waiting actions did not replace the stroke in progress.
    auto* own = receiver.strokeItem();
    QVariantMap rect = head(11);
    rect.insert("data", QVariantList{QVariantMap{{"x", 100.0}, {"y", 100.0}, {"width", 40.0},
                                                 {"height", 40.0}, {"itemid", "{r}"}}});
    // Names the rectangle that the action before it creates, so it can succeed only if the two are
    // applied in the order they came.
    QVariantMap moveIt = head(6);
    moveIt.insert("data", QVariantList{QVariantMap{{"x", 400.0}, {"y", 200.0}, {"itemid", "{r}"}}});
    receiver.receiveDrawAction(rect);
    receiver.receiveDrawAction(moveIt);
    // Receiving an action queues it during a stroke, whereas applyDrawAction, which other cases
    // call directly, carries it out and returns the result.
    EXPECT_EQ(receiver.pendingActions().size(), 2);
    EXPECT_EQ(countOf(receiver, kRect), 0);
    release(&receiver, QPointF(20, 20));
    EXPECT_TRUE(receiver.pendingActions().isEmpty());
    auto* r = firstOf<wbd_graphics_rect_item>(receiver, kRect);
    ASSERT_NE(r, nullptr);
    // (400, 200) halved. The rectangle alone would have landed at (50, 50), so this value proves
    // that the move ran, and ran second.
    EXPECT_EQ(r->pos(), QPointF(200, 100));
    EXPECT_EQ(receiver.strokeItem(), own);
    EXPECT_FALSE(own->path().isEmpty());
}

// The collected points hold the last gesture only.
TEST_F(DrawActions, TheCollectedPointsHoldTheLastGesture) {
    sender.setPenTool(Scene::Pen, 2, Qt::black);
    // A hundred strokes without a single send, so points that were not dropped at each press would
    // pile up to 300.
    for (int i = 0; i < 100; ++i) {
        press(&sender, QPointF(10, i));
        move(&sender, QPointF(20, i));
        move(&sender, QPointF(30, i));
        release(&sender, QPointF(30, i));
    }
    // A press and two moves; the release repeats the last point and adds nothing.
    ASSERT_EQ(sender.actionData().size(), 3);
    EXPECT_EQ(sender.actionData().first().toMap().value("y").toDouble(), 99);
    sender.setEraserTool();
    // Far from the strokes at x 10 to 30, so nothing is erased. The old points are dropped and the
    // eraser leaves none of its own.
    press(&sender, QPointF(500, 400));
    release(&sender, QPointF(500, 400));
    EXPECT_TRUE(sender.actionData().isEmpty());
    QSignalSpy sent(&sender, &Scene::newPaintAction);
    sender.sendEraseAction(QPointF(500, 400));
    // The point comes from the call's argument, not from the collected list.
    EXPECT_EQ(sent[0][0].toMap().value("data").toList(), (QVariantList{point(500, 400)}));
}

// Bad actions: each is dropped whole with one line naming its type, and
// the scene is left as it was.
TEST_F(DrawActions, BadActionsAreDroppedWhole) {
    // Two real items, so the rows that name {r} or {t} have something they could change by
    // mistake.
    shape<wbd_graphics_rect_item>(receiver, QRectF(0, 0, 10, 10), QPointF(5, 5), "{r}");
    text(receiver, "t", QPointF(20, 20), "{t}");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto with = [this](int type, const QVariant& data) {
        QVariantMap m = head(type);
        m.insert("data", data);
        return m;
    };
    // A valid element, so the rows built on it fail for the one thing they alter.
    const QVariantMap rectElement{{"x", 1.0}, {"y", 1.0}, {"width", 5.0}, {"height", 5.0}, {"itemid", "{n}"}};
    struct Row {
        const char* name;
        QVariantMap action;
        const char* logged;
    };
    QVariantMap noType = with(11, QVariantList{rectElement});
    noType.remove("type");
    QVariantMap textType = noType;
    // A number written as text does not count as a type and is not converted.
    textType.insert("type", "11");
    QVariantMap zeroWidth = with(11, QVariantList{rectElement});
    zeroWidth.insert("width", 0);
    QVariantMap noHeight = with(0, QVariantList{point(1, 1)});
    noHeight.remove("height");
    QVariantMap hugeScale = with(11, QVariantList{rectElement});
    // 500 / 1e-320 overflows to infinity, so a width above zero is no guarantee of a usable scale:
    // the quotient has to be checked too.
    hugeScale.insert("width", 1e-320);
    QVariantMap wrongTypeData = with(0, QVariantList{point(1, 1)});
    wrongTypeData.insert("typedata", "red");
    // Several rows put a good element ahead of the bad one: {r} exists, {nobody} does not. The
    // whole action has to be checked before the first element is applied, or {r} would already be
    // moved or deleted when the error turns up.
    const std::vector<Row> rows = {
        {"no type", noType, "draw action: no type"},
        {"type as text", textType, "draw action: no type"},
        {"width 0", zeroWidth, "type 11 dropped"},
        {"no height", noHeight, "type 0 dropped"},
        {"scale beyond range", hugeScale, "type 11 dropped"},
        {"data no list", with(6, "x"), "type 6 dropped"},
        {"element no map", with(0, QVariantList{1, 2}), "type 0 dropped"},
        {"coordinate text", with(0, QVariantList{QVariantMap{{"x", "1"}, {"y", 2}}}), "type 0 dropped"},
        {"coordinate NaN", with(1, QVariantList{point(nan, 1)}), "type 1 dropped"},
        {"coordinate infinite", with(11, QVariantList{QVariantMap{{"x", inf}, {"y", 1.0}}}),
         "type 11 dropped"},
        {"later point NaN", with(0, QVariantList{point(1, 1), point(2, nan)}), "type 0 dropped"},
        {"typedata no map", wrongTypeData, "type 0 dropped"},
        {"colour unknown", with(10, QVariantList{QVariantMap{{"color", "not a colour"}}}),
         "type 10 dropped"},
        {"font a number", with(3, QVariantList{QVariantMap{{"font", 3}, {"itemid", "{t}"}}}),
         "type 3 dropped"},
        {"itemid a number", with(7, QVariantList{QVariantMap{{"itemid", 7}}}), "type 7 dropped"},
        {"move of an unknown id", with(6, QVariantList{QVariantMap{{"itemid", "{r}"}},
                                                       QVariantMap{{"itemid", "{nobody}"}}}),
         "type 6 dropped"},
        {"delete of an unknown id", with(7, QVariantList{QVariantMap{{"itemid", "{r}"}},
                                                         QVariantMap{{"itemid", "{nobody}"}}}),
         "type 7 dropped"},
        {"resize of an unknown id",
         with(8, QVariantList{QVariantMap{{"width", 5.0}, {"height", 5.0}, {"itemid", "{nobody}"}}}),
         "type 8 dropped"},
        {"text update of an unknown id", with(4, QVariantList{QVariantMap{{"itemid", "{nobody}"}}}),
         "type 4 dropped"},
        {"pen width negative", with(11, QVariantList{QVariantMap{{"penWidth", -3}}}), "type 11 dropped"},
        {"slider text", [&] {
             QVariantMap m = head(9);
             m.insert("slider", "half");
             return m;
         }(), "type 9 dropped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Ids and positions in stacking order, so an added, lost, moved or restacked item shows up
        // in the comparison.
        QList<QPair<QString, QPointF>> before;
        for (QGraphicsItem* item : receiver.items()) before.append({Scene::itemIdOf(item), item->pos()});
        // A new capture for each row, so the count of one cannot include lines from earlier rows.
        KtVoTest::LogCapture log;
        EXPECT_FALSE(receiver.applyDrawAction(row.action));
        EXPECT_EQ(log.count(QLatin1String(row.logged)), 1) << log.text().toStdString();
        QList<QPair<QString, QPointF>> after;
        for (QGraphicsItem* item : receiver.items()) after.append({Scene::itemIdOf(item), item->pos()});
        EXPECT_EQ(after, before);
    }
}

namespace {

// A picture whose pixels all differ, so a block's mean differs from each.
QImage gradient(int w, int h) {
    // One step right changes red by 7 and one step down changes green by 5, so a block of a single
    // colour cannot occur by chance.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

// Whether the 16 x 16 block from `at` (clipped to the picture) is one colour.
bool flatBlock(const QImage& image, const QPoint& at, int side = 16) {
    // The corner's colour is the measure, so `at` must lie inside the picture. The far edges are
    // clipped, which allows blocks cut off at the right or bottom.
    const QRgb c = image.pixel(at);
    for (int x = at.x(); x < std::min(at.x() + side, image.width()); ++x)
        for (int y = at.y(); y < std::min(at.y() + side, image.height()); ++y)
            if (image.pixel(x, y) != c) return false;
    return true;
}

}  // namespace

TEST(ScrawlViewTools, EachCodeCallsTheScene) {
    struct Row {
        int code;
        int tool;
        int kind;   // -1: no shape
        bool mosaic;
    };
    // Code 5 is the odd one: it chooses no scene tool and turns the mosaic on, which the view
    // handles itself.
    const std::vector<Row> rows = {
        {0, Scene::Select, -1, false},      {2, Scene::Shape, Scene::Rect, false},
        {3, Scene::Shape, Scene::Ellipse, false}, {4, Scene::Shape, Scene::Arrow, false},
        {5, Scene::None, -1, true},          {6, Scene::Text, -1, false},
    };
    for (const Row& row : rows) {
        ScrawlView view;
        view.setTool(row.code);
        EXPECT_EQ(view.scene()->tool(), row.tool) << row.code;
        if (row.kind >= 0) EXPECT_EQ(view.scene()->shapeKind(), row.kind) << row.code;
        EXPECT_EQ(view.isMosaicOn(), row.mosaic) << row.code;
        if (row.code == 6) {
            EXPECT_EQ(view.scene()->textFont().pixelSize(), 14);
            EXPECT_EQ(view.scene()->textFont().family(), QStringLiteral("微软雅黑"));
            EXPECT_EQ(view.scene()->textColor(), QColor("#CD3131"));
        }
    }
    for (int code : {-1, 1, 7, 11, 12}) {
        ScrawlView view;
        // The mosaic is switched on first, so the loop can show that these codes neither turn it
        // off nor choose a scene tool.
        view.setTool(5);
        view.setTool(code);
        EXPECT_EQ(view.scene()->tool(), Scene::None) << code;
        EXPECT_TRUE(view.isMosaicOn()) << code;
    }
    ScrawlView view;
    EXPECT_EQ(view.objectName(), "ScrawlView");
    EXPECT_EQ(view.graphicsView()->objectName(), "graphicsView");
}

TEST(ScrawlViewTools, TheFirstPictureStaysUntilCleared) {
    ScrawlView view;
    view.setImage(gradient(120, 80));
    view.setImage(gradient(50, 50));
    // The second picture was ignored: both the view and the scene keep the first one's size.
    EXPECT_EQ(view.size(), QSize(120, 80));
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(0, 0, 120, 80));
    // Gives clear() an item to remove besides the picture.
    view.scene()->setShapeTool(Scene::Rect, 2, Qt::red);
    drag(view.scene(), QPointF(10, 10), QPointF(40, 40));
    view.clear();
    EXPECT_TRUE(view.image().isNull());
    EXPECT_TRUE(view.scene()->items().isEmpty());
    // The same call that had no effect above is accepted now that the picture is gone.
    view.setImage(gradient(50, 50));
    EXPECT_EQ(view.size(), QSize(50, 50));
}

TEST(ScrawlViewTools, TheMosaicPaintsFlatBlocksWhilePressed) {
    ScrawlView view;
    const QImage original = gradient(200, 120);
    view.setImage(original);
    view.setTool(5);
    // Moving without a button paints nothing.
    hover(view.scene(), QPointF(100, 60));
    EXPECT_EQ(view.image(), original);
    // A pressed drag: blocks from 8 px up and left of the pointer.
    press(view.scene(), QPointF(100, 60));
    move(view.scene(), QPointF(100, 60));
    // The block is 16 wide and starts at (100 - 8, 60 - 8) = (92, 52), so it ends at x 107.
    // Columns 91 and 108 are its untouched neighbours.
    EXPECT_TRUE(flatBlock(view.image(), {92, 52}));
    EXPECT_NE(view.image().pixel(92, 52), original.pixel(92, 52));
    EXPECT_EQ(view.image().pixel(91, 52), original.pixel(91, 52));
    EXPECT_EQ(view.image().pixel(108, 52), original.pixel(108, 52));
    // Near the left and top edges the block starts at the pointer.
    move(view.scene(), QPointF(3, 5));
    // 3 - 8 and 5 - 8 would be negative, so the block begins at (3, 5) itself, and column 2 keeps
    // its colours.
    EXPECT_TRUE(flatBlock(view.image(), {3, 5}));
    EXPECT_EQ(view.image().pixel(2, 5), original.pixel(2, 5));
    // At the right edge the block is cut off.
    move(view.scene(), QPointF(199, 100));
    // 199 - 8 = 191, which leaves 9 of the 16 columns inside the 200 wide picture.
    EXPECT_TRUE(flatBlock(view.image(), {191, 92}));
    release(view.scene(), QPointF(199, 100));
    // Another tool stops it.
    const QImage painted = view.image();
    view.setTool(3);
    // The same kind of drag with the ellipse tool adds an item to the scene and leaves the
    // picture's pixels alone.
    press(view.scene(), QPointF(150, 30));
    move(view.scene(), QPointF(160, 40));
    release(view.scene(), QPointF(160, 40));
    EXPECT_EQ(view.image(), painted);
    // The background shows the mosaic.
    view.setTool(5);
    // Takes away the ellipse just drawn, so the grab shows the background and nothing over it.
    view.scene()->deleteAllItems();
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // (95, 55) lies in the first block, which spans (92, 52) to (107, 67). The grab was converted
    // to the picture's format so that the pixel values can be compared.
    EXPECT_EQ(shown.pixel(95, 55), painted.pixel(95, 55));
}

TEST(ScrawlViewTools, TheMosaicBlockStaysInThePicture) {
    const QImage original = gradient(40, 30);
    struct Row {
        QPoint origin;
        QRect painted;  // what changes; empty for nothing
    };
    // The first four origins lie just outside: -1 on either axis, and 40 or 30, one past the last
    // column or row. From (30, 20) only 10 x 10 pixels remain inside.
    const std::vector<Row> rows = {
        {{-1, 5}, {}},
        {{5, -1}, {}},
        {{40, 5}, {}},
        {{5, 30}, {}},
        {{0, 0}, {0, 0, 16, 16}},
        {{30, 20}, {30, 20, 10, 10}},
    };
    for (const Row& row : rows) {
        QImage image = original;
        ScrawlView::paintMosaic(image, row.origin, QRect(0, 0, 40, 30));
        if (row.painted.isEmpty()) {
            EXPECT_EQ(image, original);
            continue;
        }
        // The expected colour is worked out separately from the untouched picture, as the mean of
        // each channel.
        qint64 r = 0, g = 0, b = 0;
        for (int x = row.painted.left(); x <= row.painted.right(); ++x)
            for (int y = row.painted.top(); y <= row.painted.bottom(); ++y) {
                r += qRed(original.pixel(x, y));
                g += qGreen(original.pixel(x, y));
                b += qBlue(original.pixel(x, y));
            }
        // The clipped pixel count, 100 for the cut block and not 256, so pixels outside the
        // picture do not darken the mean. The division drops the fraction.
        const qint64 n = qint64(row.painted.width()) * row.painted.height();
        // The whole picture is compared, so a pixel painted outside the block fails as well as a
        // wrong colour inside it.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 30; ++y) {
                const QRgb want = row.painted.contains(x, y) ? qRgb(int(r / n), int(g / n), int(b / n))
                                                             : original.pixel(x, y);
                ASSERT_EQ(image.pixel(x, y), want) << x << "," << y;
            }
    }
}

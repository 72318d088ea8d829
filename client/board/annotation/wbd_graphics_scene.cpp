/*
 * Turns pointer and key input into annotation items and writes them to or reads them from a
 * stream. A tool setter picks m_tool; a press then starts a stroke, a shape, an erase or a text
 * editor, moves extend the item that m_strokeItem, m_shapeItem or m_lineItem points to, and the
 * release smooths a stroke and sets m_state back to Idle. Those pointers do not own their items,
 * so forgetItem must run before an item is removed during use. Restored items enter through
 * addTopItem, the same way as new text and shapes.
 */
#include "wbd_graphics_scene.h"

#include "annotationrecords.h"
#include "smoothcurve.h"
#include "wbd_graphics_arrow_item.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QIODevice>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QUuid>

namespace {

// The colour comes by value, so the caller's keeps its alpha. 100 of 255 lets about 61 percent of
// what lies beneath show through.
QPen highlighterPen(QColor colour, int width) {
    colour.setAlpha(100);
    return wbd_graphics_scene::drawPen(colour, width);
}

QString newItemId() { return QUuid::createUuid().toString(); }

// The kinds whose places the selection bookkeeping keeps.
bool isPlacedKind(int type) {
    // Arrows are not in this list, so their places do not enter m_selectionPositions.
    return type == wbd_graphics_text_item::Type || type == wbd_graphics_pen_item::Type ||
           type == wbd_graphics_line_item::Type || type == wbd_graphics_rect_item::Type ||
           type == wbd_graphics_ellipse_item::Type || type == wbd_graphics_pixmap_item::Type;
}

void clearTextSelection(wbd_graphics_text_item* item) {
    QTextCursor cursor = item->textCursor();
    cursor.clearSelection();
    // textCursor() hands out a copy; without setting it back the selection would stay visible.
    item->setTextCursor(cursor);
}

}  // namespace

QPen wbd_graphics_scene::drawPen(const QColor& colour, int width) {
    return QPen(QBrush(colour, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

wbd_graphics_scene::wbd_graphics_scene(QObject* parent) : QGraphicsScene(parent) {
    connect(this, &QGraphicsScene::selectionChanged, this, &wbd_graphics_scene::onSelectionChanged);
}

wbd_graphics_scene::~wbd_graphics_scene() {
    // Ours first, topmost first, while the scene is still whole; children go
    // with their parents.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &wbd_graphics_scene::onSelectionChanged);
    // Children normally stack above their parent, so in this order a child is looked at and
    // skipped before the parent frees it. With the slot disconnected, deleting selected items does
    // not run onSelectionChanged halfway through.
    const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
    for (QGraphicsItem* item : all)
        if (!item->parentItem()) delete item;
}

// The item classes share no base that has itemId, so type() selects the cast; a type number must
// therefore match its class. Null and other types give an empty string.
QString wbd_graphics_scene::itemIdOf(const QGraphicsItem* item) {
    if (!item) return QString();
    switch (item->type()) {
    case wbd_graphics_text_item::Type:
        return static_cast<const wbd_graphics_text_item*>(item)->itemId();
    case wbd_graphics_pixmap_item::Type:
        return static_cast<const wbd_graphics_pixmap_item*>(item)->itemId();
    case wbd_graphics_pen_item::Type:
        return static_cast<const wbd_graphics_pen_item*>(item)->itemId();
    case wbd_graphics_line_item::Type:
        return static_cast<const wbd_graphics_line_item*>(item)->itemId();
    case wbd_graphics_rect_item::Type:
    case wbd_graphics_ellipse_item::Type:
    case wbd_graphics_arrow_item::Type:
        return static_cast<const wbd_graphics_shape_item*>(item)->itemId();
    default: return QString();
    }
}

// ---- Tools -----------------------------------------------------------------

void wbd_graphics_scene::setItemsHover(bool accept, const QCursor* cursor) {
    for (QGraphicsItem* item : items()) {
        // Pen strokes keep their hover setting and cursor, whichever tool is chosen.
        if (item->type() == wbd_graphics_pen_item::Type) continue;
        item->setAcceptHoverEvents(accept);
        // Null means leave the items' cursors as they are.
        if (cursor) item->setCursor(*cursor);
    }
}

void wbd_graphics_scene::clearTextFocus() {
    // items() returns a copy, and onEditorLostFocus frees an empty editor through deleteLater, so
    // the pointers stay valid if a text item leaves the scene during this loop.
    for (QGraphicsItem* item : items())
        if (item->type() == wbd_graphics_text_item::Type) item->clearFocus();
}

void wbd_graphics_scene::clearTool() { m_tool = None; }

void wbd_graphics_scene::setSelectTool() {
    m_tool = Select;
    setItemsHover(true, &m_cursor);
    clearTextFocus();
}

// The tool number decides in beginStroke between the opaque pen and the translucent highlighter.
// Width and colour apply from the next press; strokes already drawn keep theirs.
void wbd_graphics_scene::setPenTool(int tool, int width, const QColor& colour) {
    m_tool = tool;
    m_penWidth = width;
    m_penColor = colour;
    const QCursor pen(QPixmap(QStringLiteral(":/screenshot/img_pen.png")));
    setItemsHover(false, &pen);
    clearTextFocus();
}

void wbd_graphics_scene::setEraserTool() {
    m_tool = Eraser;
    setItemsHover(false, nullptr);
    clearTextFocus();
}

void wbd_graphics_scene::setShapeTool(int kind, int width, const QColor& colour) {
    m_tool = Shape;
    m_shapeKind = kind;
    m_shapeWidth = width;
    m_shapeColor = colour;
    clearTextFocus();
}

void wbd_graphics_scene::setTextTool(const QFont& font, const QColor& colour) {
    m_tool = Text;
    const QList<QGraphicsItem*> selected = selectedItems();
    // One selected text takes the new font and colour at once. With several selected, none is
    // restyled and the values serve just the next text.
    if (selected.size() == 1 && selected.first()->type() == wbd_graphics_text_item::Type) {
        auto* text = static_cast<wbd_graphics_text_item*>(selected.first());
        text->setFont(font);
        text->setDefaultTextColor(colour);
    }
    const QCursor cursor(QPixmap(QStringLiteral(":/screenshot/img_text.png")));
    setItemsHover(false, &cursor);
    m_textFont = font;
    m_textColor = colour;
}

// Kind 1 with size 24 gives a 24 by 24 disc, kind 2 with size 24 a translucent bar 10 wide and 24
// high. Other kinds and sizes below 1 give a null pixmap.
QPixmap wbd_graphics_scene::toolCursorPixmap(int kind, int size, const QColor& colour) {
    if ((kind != 1 && kind != 2) || size <= 0) return QPixmap();
    QImage image(kind == 1 ? size : 10, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (kind == 1) {
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(0, 0, size, size));
    } else {
        QColor faint = colour;
        faint.setAlpha(100);
        painter.fillRect(image.rect(), faint);
    }
    // The painter must let go of the image before it is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

// ---- Items -----------------------------------------------------------------

void wbd_graphics_scene::stackOnTop(QGraphicsItem* item) {
    // Sorting every item by stacking order costs more than the rest of an
    // eraser press: without child items (or items stacked behind a parent)
    // the topmost one is the one with the highest value, found in the
    // unsorted list (Qt's "do not sort" order; the result does not depend on
    // the order the items come in).
    const QList<QGraphicsItem*> all = items(Qt::SortOrder(-1));
    bool nested = false;
    qreal top = 0;
    for (int i = 0; i < all.size() && !nested; ++i) {
        const QGraphicsItem* other = all.at(i);
        // A child's value ranks it among its siblings, not in the whole scene, so one nested item
        // makes the plain maximum meaningless and the sorted list is needed.
        nested = other->parentItem() || (other->flags() & QGraphicsItem::ItemStacksBehindParent);
        if (i == 0 || other->zValue() > top) top = other->zValue();
    }
    if (nested) {
        const QList<QGraphicsItem*> sorted = items(Qt::DescendingOrder);
        // first() needs a list that is not empty: call this after addItem, as addTopItem and
        // beginStroke do.
        top = sorted.first()->zValue();
    }
    // With the highest value at 0.3 the item gets 0.4. It counts itself too, so an item already on
    // top still rises by 0.1.
    item->setZValue(top + 0.1);
}

void wbd_graphics_scene::addTopItem(QGraphicsItem* item) {
    if (!item) return;
    addItem(item);
    stackOnTop(item);
    // Sent after stacking, so a receiver sees the final stacking value.
    emit itemAdd(item);
    // Pictures, rectangles and ellipses report the end of a handle resize. Arrows are left out
    // because beginShape turns their resizing off.
    if (item->type() == wbd_graphics_pixmap_item::Type) {
        connect(static_cast<wbd_graphics_pixmap_item*>(item), SIGNAL(changeSize(QString, QRectF)),
                this, SLOT(onChangePixSize(QString, QRectF)));
    } else if (item->type() == wbd_graphics_rect_item::Type ||
               item->type() == wbd_graphics_ellipse_item::Type) {
        connect(static_cast<wbd_graphics_shape_item*>(item), SIGNAL(changeSize(QString, QRectF)),
                this, SLOT(onChangeShapeSize(QString, QRectF)));
    }
}

// Compares addresses without touching the item. Once a pointer is null, extendStroke and dragShape
// skip it, so a gesture may outlive its item.
void wbd_graphics_scene::forgetItem(const QGraphicsItem* item) {
    if (item == m_strokeItem) m_strokeItem = nullptr;
    if (item == m_shapeItem) m_shapeItem = nullptr;
    if (item == m_lineItem) m_lineItem = nullptr;
}

// Frees the item without itemRemove; a caller that wants the removal announced uses deleteItem.
void wbd_graphics_scene::destroyItem(QGraphicsItem* item) {
    forgetItem(item);
    removeItem(item);
    delete item;
}

void wbd_graphics_scene::deleteItem(QGraphicsItem* item) {
    if (!item || item->scene() != this) return;
    // Sent while the item is alive and still in the scene, so receivers can read its id and place.
    emit itemRemove(item);
    destroyItem(item);
}

// The caller owns the item afterwards. An item's own onDeleteItem uses this and then frees itself
// with deleteLater.
void wbd_graphics_scene::takeItem(QGraphicsItem* item) {
    if (!item || item->scene() != this) return;
    emit itemRemove(item);
    forgetItem(item);
    removeItem(item);
}

void wbd_graphics_scene::deleteSelectedItems() {
    // Goes the way of a real Delete key, so keyPressEvent holds the one deletion rule. sendEvent
    // returns after the event is handled, so an event on the stack is enough.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), false, 1);
    QCoreApplication::sendEvent(this, &press);
}

void wbd_graphics_scene::deleteAllItems() {
    // Top-level items are destroyed and take their children along; as in the destructor, the order
    // lets a child be skipped while it still exists.
    const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
    for (QGraphicsItem* item : all)
        if (!item->parentItem()) destroyItem(item);
}

void wbd_graphics_scene::setSceneSize(const QSizeF& size) {
    // Comes before the loop because items clamp their positions to the scene rectangle.
    setSceneRect(0, 0, size.width(), size.height());
    for (QGraphicsItem* item : items()) {
        if (item->type() == wbd_graphics_pixmap_item::Type)
            static_cast<wbd_graphics_pixmap_item*>(item)->setAreaSize(size);
        else if (item->type() == wbd_graphics_text_item::Type)
            item->setPos(0, 0);
    }
}

int wbd_graphics_scene::savedItemCount() const {
    int count = 0;
    for (const QGraphicsItem* item : items()) {
        // These kinds must match the cases of operator<<: the count is written ahead of the
        // records, and the reader relies on it. Arrows are neither counted nor written.
        switch (item->type()) {
        case wbd_graphics_text_item::Type:
        case wbd_graphics_pixmap_item::Type:
        case wbd_graphics_pen_item::Type:
        case wbd_graphics_line_item::Type:
        case wbd_graphics_rect_item::Type:
        case wbd_graphics_ellipse_item::Type: ++count; break;
        default: break;
        }
    }
    return count;
}

void wbd_graphics_scene::watchTextItem(wbd_graphics_text_item* item) {
    connect(item, SIGNAL(lostFocus(wbd_graphics_text_item*)), this,
            SLOT(onEditorLostFocus(wbd_graphics_text_item*)));
}

// ---- Pointer input -----------------------------------------------------------

void wbd_graphics_scene::recordStrokeStart(const QPointF& p, const QString& id) {
    // The first entry of a gesture carries the item id; the later points hold just x and y.
    m_actionData.append(QVariantMap{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()},
                                    {QStringLiteral("itemid"), id}});
}

void wbd_graphics_scene::recordStrokePoint(const QPointF& p) {
    // Kept twice: m_actionData holds the points as records, m_strokePoints feeds the smoothing at
    // release.
    m_actionData.append(QVariantMap{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}});
    m_strokePoints.append(p);
}

void wbd_graphics_scene::appendActionData(const QVariantMap& m) { m_actionData.append(m); }

void wbd_graphics_scene::beginStroke(const QPointF& p) {
    m_path = QPainterPath(p);
    m_path.lineTo(p);
    m_strokeItem = new wbd_graphics_pen_item;
    m_strokeItem->setItemId(newItemId());
    m_strokeItem->setPen(m_tool == Highlighter ? highlighterPen(m_penColor, m_penWidth)
                                               : drawPen(m_penColor, m_penWidth));
    m_strokeItem->setPath(m_path);
    addItem(m_strokeItem);
    // Stacked like other new items, but not through addTopItem, so no itemAdd goes out when a
    // stroke starts.
    stackOnTop(m_strokeItem);
    // The gesture's points only: the writers send what one stroke drew.
    m_actionData.clear();
    recordStrokeStart(p, m_strokeItem->itemId());
}

void wbd_graphics_scene::extendStroke(const QPointF& p) {
    // The path grows even when the item has been removed in mid-stroke.
    m_path.lineTo(p);
    if (m_strokeItem) m_strokeItem->setPath(m_path);
}

void wbd_graphics_scene::beginShape(const QPointF& p) {
    const QPen pen = drawPen(m_shapeColor, m_shapeWidth);
    // Handled apart because the line item derives from Qt's line item, not from the shape base.
    if (m_shapeKind == Line) {
        m_lineItem = new wbd_graphics_line_item;
        m_lineItem->setItemId(newItemId());
        m_lineItem->setPen(pen);
        m_lineItem->setLine(QLineF(m_lineItem->mapFromScene(p), m_lineItem->mapFromScene(p)));
        addItem(m_lineItem);
        return;
    }
    wbd_graphics_shape_item* shape = nullptr;
    if (m_shapeKind == Rect) shape = new wbd_graphics_rect_item;
    else if (m_shapeKind == Ellipse) shape = new wbd_graphics_ellipse_item;
    else if (m_shapeKind == Arrow) shape = new wbd_graphics_arrow_item;
    else return;
    m_shapeItem = shape;
    if (m_shapeKind == Arrow) shape->setResizable(false);
    shape->setItemId(newItemId());
    shape->setPen(pen);
    // Starts at the press point with an empty rectangle; dragShape gives it its extent.
    shape->setPos(p);
    shape->setRect(QRectF(0, 0, 0, 0));
    addTopItem(shape);
}

void wbd_graphics_scene::dragShape(const QPointF& c) {
    // The press point: mouseMoveEvent does not update m_lastPoint while shaping, so it stays the
    // fixed end of the drag.
    const QPointF s = m_lastPoint;
    if (m_shapeKind == Line) {
        if (m_lineItem) {
            // A press at (100, 80) dragged to (60, 120) puts the item at (60, 80), and the line
            // then runs from (40, 0) to (0, 40) in item coordinates.
            m_lineItem->setPos(qMin(s.x(), c.x()), qMin(s.y(), c.y()));
            m_lineItem->setLine(QLineF(m_lineItem->mapFromScene(s), m_lineItem->mapFromScene(c)));
        }
    } else if (m_shapeItem) {
        // The position moves left or up to the pointer but not back again. That does no harm to
        // the span, because both points are mapped afresh from the scene.
        QPointF pos = m_shapeItem->scenePos();
        if (s.x() > c.x()) pos.setX(c.x());
        if (s.y() > c.y()) pos.setY(c.y());
        m_shapeItem->setPos(pos);
        // Must follow setPos: mapFromScene depends on the item's position, including one that was
        // clamped.
        m_shapeItem->setPoints(m_shapeItem->mapFromScene(s), m_shapeItem->mapFromScene(c));
    }
    // An empty rectangle asks for a repaint of the whole scene.
    update(QRectF());
}

void wbd_graphics_scene::createTextItem(QGraphicsSceneMouseEvent* event) {
    auto* item = new wbd_graphics_text_item;
    item->setItemId(newItemId());
    watchTextItem(item);
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    item->setPos(event->scenePos());
    item->setFont(m_textFont);
    item->setDefaultTextColor(m_textColor);
    addTopItem(item);
    // Passed on after the item is in the scene, so Qt finds the new editor under the pointer and
    // gives it the focus.
    QGraphicsScene::mousePressEvent(event);
}

void wbd_graphics_scene::eraseAt(const QPointF& p) {
    // The index picks by bounding rectangle; only pen strokes are then tested
    // by shape (the same items as a shape query, without the path test of
    // every picture and stroke the square's rectangle reaches).
    const QRectF square(p.x(), p.y(), kEraserSide, kEraserSide);
    // The square has its top-left corner at the press point, not its centre.
    const QList<QGraphicsItem*> under =
        items(square, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    QPainterPath squarePath;
    squarePath.addRect(square);
    for (QGraphicsItem* item : under) {
        if (item->type() != wbd_graphics_pen_item::Type) continue;
        // The path is mapped into the stroke's coordinates because collidesWithPath expects item
        // coordinates.
        if (!item->collidesWithPath(item->mapFromScene(squarePath), Qt::IntersectsItemShape)) continue;
        destroyItem(item);
        // One call removes at most one stroke, the topmost one hit. The loop must stop here too,
        // as the item is gone.
        return;
    }
}

void wbd_graphics_scene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    const QPointF p = event->scenePos();
    switch (m_tool) {
    case Select:
        QGraphicsScene::mousePressEvent(event);
        // Runs after Qt has handled the press, so choosing something with the select tool also
        // ends text editing.
        for (QGraphicsItem* item : items())
            if (item->type() == wbd_graphics_text_item::Type)
                onClearTextFoucus(static_cast<wbd_graphics_text_item*>(item));
        break;
    case Pen:
    case Highlighter:
        m_state = Stroking;
        m_lastPoint = p;
        // The first point is stored here, since recordStrokeStart fills just m_actionData; without
        // it the smoothed curve would miss its start.
        m_strokePoints.append(p);
        beginStroke(p);
        break;
    case Eraser:
        m_state = Erasing;
        m_actionData.clear();
        eraseAt(p);
        break;
    case Text: {
        const QList<QGraphicsItem*> under =
            items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
        // The topmost item decides: a text hidden below a picture is not edited, and a new one is
        // created over it.
        if (!under.isEmpty() && under.first()->type() == wbd_graphics_text_item::Type) {
            auto* text = static_cast<wbd_graphics_text_item*>(under.first());
            QGraphicsScene::mousePressEvent(event);
            // Reports the font and colour of the text that was hit, so they can be shown for it.
            emit selectedFont(text->font(), text->defaultTextColor());
        } else {
            createTextItem(event);
        }
        break;
    }
    case Shape:
        m_state = Shaping;
        m_lastPoint = p;
        beginShape(p);
        break;
    default: break;
    }
}

// The base class sees moves just with the select and text tools, so items are not dragged or
// hovered while something is drawn.
void wbd_graphics_scene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    const QPointF p = event->scenePos();
    if ((m_tool == Pen || m_tool == Highlighter) && m_state == Stroking) {
        recordStrokePoint(p);
        extendStroke(p);
        m_lastPoint = p;
    } else if (m_tool == Shape && m_state == Shaping) {
        // m_lastPoint is left alone here, unlike for strokes, as it anchors the shape.
        dragShape(p);
    } else if (m_tool == Select || m_tool == Text) {
        QGraphicsScene::mouseMoveEvent(event);
    }
}

void wbd_graphics_scene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // A drag has set its final places by now, so the map takes them over before the gesture is
    // closed.
    updateSelectionPositions();
    if ((m_tool == Pen || m_tool == Highlighter) && m_state == Stroking) {
        // The curve through the collected points replaces the raw polyline shown while drawing.
        if (m_strokeItem) m_strokeItem->setPath(smoothCurvePath(m_strokePoints));
        m_strokePoints.clear();
    }
    // Set before applyHeldActions, which thus runs with the gesture already over.
    m_state = Idle;
    applyHeldActions();
    QGraphicsScene::mouseReleaseEvent(event);
}

void wbd_graphics_scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    // Drawing tools do not pass it on, so quick presses with the pen do not maximise the picture
    // beneath.
    if (m_tool == Select || m_tool == Text) QGraphicsScene::mouseDoubleClickEvent(event);
}

// Accepted wherever the pointer is; the base class would ignore the move where no item takes
// drops.
void wbd_graphics_scene::dragMoveEvent(QGraphicsSceneDragDropEvent* event) { event->accept(); }

void wbd_graphics_scene::keyPressEvent(QKeyEvent* event) {
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    if (event->key() == Qt::Key_Delete) {
        // Walks the list taken above, because destroying an item changes the live selection. No
        // itemRemove is sent on this path.
        for (QGraphicsItem* item : selected)
            if (item->scene() == this) destroyItem(item);
    }
    QGraphicsScene::keyPressEvent(event);
}

// ---- Selection and text editing ------------------------------------------------

void wbd_graphics_scene::onSelectionChanged() {
    // The setSelected calls below raise selectionChanged again; without this guard the nested call
    // would clear the map that was just filled.
    if (m_deselecting) return;
    m_selectionPositions.clear();
    QList<QGraphicsItem*> maximised;
    for (QGraphicsItem* item : selectedItems()) {
        const int type = item->type();
        if (!isPlacedKind(type)) continue;
        if (type == wbd_graphics_pixmap_item::Type &&
            static_cast<wbd_graphics_pixmap_item*>(item)->isMaximized())
            maximised.append(item);
        // This place is the baseline that updateSelectionPositions compares with.
        m_selectionPositions.insert(itemIdOf(item), item->scenePos());
    }
    // A maximised picture is not to be picked; it keeps its place in the map.
    m_deselecting = true;
    for (QGraphicsItem* item : maximised) item->setSelected(false);
    m_deselecting = false;
}

// An item that went from (10, 10) to (30, 10) makes the first call return true. The stored place
// is replaced, so a second call without a move returns false. Items not in the map are skipped.
bool wbd_graphics_scene::updateSelectionPositions() {
    bool changed = false;
    for (QGraphicsItem* item : selectedItems()) {
        if (!isPlacedKind(item->type())) continue;
        const QString id = itemIdOf(item);
        auto found = m_selectionPositions.find(id);
        if (found == m_selectionPositions.end() || found.value() == item->scenePos()) continue;
        found.value() = item->scenePos();
        changed = true;
    }
    return changed;
}

void wbd_graphics_scene::onEditorLostFocus(wbd_graphics_text_item* item) {
    if (!item) return;
    clearTextSelection(item);
    qDebug().noquote() << "onEditorLostFocus" << item->toPlainText();
    // An editor left empty is dropped from the scene; one that holds text stays, and one that has
    // already left the scene is not removed twice.
    if (!item->toPlainText().isEmpty() || item->scene() != this) return;
    // Out of the scene now; freed once its own focus handling has returned.
    forgetItem(item);
    removeItem(item);
    item->deleteLater();
}

void wbd_graphics_scene::onClearTextFoucus(wbd_graphics_text_item* item) {
    if (!item) return;
    clearTextSelection(item);
    // Takes the caret and key input away from the text until interaction is switched on again.
    item->setTextInteractionFlags(Qt::NoTextInteraction);
}

void wbd_graphics_scene::onChangePixSize(QString, QRectF) {
    // The resize writer's inputs: the id, this rectangle and the place.
    if (auto* item = qobject_cast<wbd_graphics_pixmap_item*>(sender())) (void)item->scenePos();
}

void wbd_graphics_scene::onChangeShapeSize(QString, QRectF) {
    if (auto* item = qobject_cast<wbd_graphics_shape_item*>(sender())) (void)item->scenePos();
}

void wbd_graphics_scene::onDownPictureFinished(QString path, QString url, QString error) {
    qDebug().noquote() << "balckBoard down:" << path << url << error;
}

// ---- Saving and restoring --------------------------------------------------------

QDataStream& operator<<(QDataStream& s, const wbd_graphics_scene& scene) {
    // The count goes first so that the reader knows how many records follow.
    s << qint32(scene.savedItemCount());
    for (const QGraphicsItem* item : scene.items(Qt::DescendingOrder)) {
        const qint32 type = item->type();
        switch (type) {
        case wbd_graphics_text_item::Type:
            // The type stands ahead of the record, because the reader must create the right class
            // before it can read the rest.
            s << type << *static_cast<const wbd_graphics_text_item*>(item);
            break;
        case wbd_graphics_pixmap_item::Type:
            s << type << *static_cast<const wbd_graphics_pixmap_item*>(item);
            break;
        case wbd_graphics_pen_item::Type:
            s << type << *static_cast<const wbd_graphics_pen_item*>(item);
            break;
        case wbd_graphics_line_item::Type:
            s << type << *static_cast<const wbd_graphics_line_item*>(item);
            break;
        case wbd_graphics_rect_item::Type:
        // Both kinds share one record layout, so the type in front is what tells them apart on
        // reading.
        case wbd_graphics_ellipse_item::Type:
            s << type << *static_cast<const wbd_graphics_shape_item*>(item);
            break;
        // Kinds passed over here are also left out of savedItemCount, which keeps count and
        // records in step.
        default: break;
        }
    }
    return s;
}

namespace {

// Reads one record into a fresh item; null (and the item freed) when it fails.
template <typename Item>
Item* readRecord(QDataStream& s, Item* item, const QRectF& sceneRect) {
    // The item is not in a scene yet and cannot ask for its rectangle, so it gets it as item data
    // before the record is read.
    item->setData(AnnotationRecords::kSceneRectKey, sceneRect);
    s >> *item;
    if (s.status() == QDataStream::Ok) return item;
    // The item was not added to the scene, so it is freed here; the stream keeps its error status
    // for the caller's loop.
    delete item;
    return nullptr;
}

}  // namespace

QDataStream& operator>>(QDataStream& s, wbd_graphics_scene& scene) {
    qint32 count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok) return s;
    // Every record starts with its 4-byte type: a count the bytes left cannot
    // hold is damage, not a scene.
    const qint64 left = s.device() ? s.device()->bytesAvailable() : 0;
    // A count of 10 needs at least 40 bytes. The product is taken in 64 bits, since a count of
    // 1000000000 times 4 would overflow 32.
    if (count < 0 || qint64(count) * 4 > left) {
        qWarning().noquote() << "annotation scene: the item count" << count << "does not fit the"
                             << left << "bytes left; nothing restored";
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    const QRectF rect = scene.sceneRect();
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        s >> type;
        if (s.status() != QDataStream::Ok) break;
        switch (type) {
        case wbd_graphics_text_item::Type: {
            auto* item = new wbd_graphics_text_item;
            scene.watchTextItem(item);
            item = readRecord(s, item, rect);
            if (!item) break;
            // A record without an id is dropped, but it has been read in full, so the loop goes on
            // with the next one.
            if (item->itemId().isEmpty()) delete item;
            else scene.addTopItem(item);
            break;
        }
        case wbd_graphics_pixmap_item::Type: {
            auto* item = readRecord(s, new wbd_graphics_pixmap_item(rect.width(), rect.height()), rect);
            if (!item) break;
            scene.addTopItem(item);
            // Tested after the record is read, so a missing picture file costs this one item and
            // the stream still stands at the next record.
            if (!QFile::exists(item->imagePath())) scene.destroyItem(item);
            break;
        }
        case wbd_graphics_pen_item::Type: {
            auto* item = readRecord(s, new wbd_graphics_pen_item, rect);
            if (!item) break;
            if (item->itemId().isEmpty()) delete item;
            else scene.addTopItem(item);
            break;
        }
        case wbd_graphics_line_item::Type:
            if (auto* item = readRecord(s, new wbd_graphics_line_item, rect)) scene.addTopItem(item);
            break;
        case wbd_graphics_rect_item::Type:
            if (auto* item = readRecord(s, new wbd_graphics_rect_item, rect)) scene.addTopItem(item);
            break;
        case wbd_graphics_ellipse_item::Type:
            if (auto* item = readRecord(s, new wbd_graphics_ellipse_item, rect)) scene.addTopItem(item);
            break;
        default: break;
        }
        // The breaks inside the cases leave just the switch; this one ends the loop after a failed
        // record. Items restored before it stay in the scene, and the caller sees the failure in
        // the stream's status.
        if (s.status() != QDataStream::Ok) break;
    }
    return s;
}

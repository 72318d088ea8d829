/*
 * Turns mouse, key and hover input into changes of a picture item's rectangle, position and
 * stacking value. The size arithmetic is left to AnnotationGeometry: the methods here hand it the
 * stored area, picture and minimum sizes and apply the answer through setRect or resizeRect and
 * setPos. A press chooses between moving and resizing, the moves act on that choice, and the
 * release ends a resize with changeSize. A position set while the item is in a scene passes
 * through itemChange, which clamps it by the rectangle's current size, so the order of sizing and
 * placing matters.
 */
#include "wbd_graphics_abstract_item.h"

#include "wbd_graphics_scene.h"

#include "annotationgeometry.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

namespace AG = AnnotationGeometry;

wbd_graphics_abstract_item::wbd_graphics_abstract_item(qreal areaWidth, qreal areaHeight,
                                                       QObject* parent)
    : QObject(parent), m_areaWidth(AG::wholePixels(areaWidth)), m_areaHeight(AG::wholePixels(areaHeight)) {
    setAcceptHoverEvents(true);
    setCacheMode(ItemCoordinateCache);
    // Without this flag Qt does not send ItemPositionChange, and the clamp in itemChange would not
    // run.
    setFlag(ItemSendsGeometryChanges);
}

wbd_graphics_abstract_item::~wbd_graphics_abstract_item() = default;

QRectF wbd_graphics_abstract_item::boundingRect() const { return m_rect; }

void wbd_graphics_abstract_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                       QWidget*) {
    // An item with no picture yet still gets its selection frame.
    if (!m_picture.isNull())
        painter->drawPixmap(QRect(AG::wholePixels(m_rect.x()), AG::wholePixels(m_rect.y()), AG::wholePixels(m_rect.width()),
                                  AG::wholePixels(m_rect.height())),
                            m_picture);
    if (option->state & QStyle::State_Selected) {
        QPen frame(AG::contrastColour(option->palette.windowText().color()), 1, Qt::DashLine);
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_rect);
    }
}

void wbd_graphics_abstract_item::setRect(const QRectF& rect) {
    // Must come before m_rect changes: the scene's index still knows the item by its old bounds
    // and would otherwise leave stale entries.
    prepareGeometryChange();
    m_rect = rect;
}

void wbd_graphics_abstract_item::resizeRect(const QSizeF& size) {
    prepareGeometryChange();
    m_rect.setSize(size);
}

// Stores the area without refitting; the rectangle and position stay until a later fit, snap or
// maximise reads these numbers.
void wbd_graphics_abstract_item::setAreaSize(const QSizeF& size) {
    m_areaWidth = AG::wholePixels(size.width());
    m_areaHeight = AG::wholePixels(size.height());
}

void wbd_graphics_abstract_item::setPictureSize(const QSizeF& natural, const QSizeF& minimum) {
    m_pictureWidth = AG::wholePixels(natural.width());
    m_pictureHeight = AG::wholePixels(natural.height());
    m_minimumWidth = AG::wholePixels(minimum.width());
    m_minimumHeight = AG::wholePixels(minimum.height());
    const AG::Fit fit =
        AG::fitPicture(QSize(m_pictureWidth, m_pictureHeight),
                       QSize(m_minimumWidth, m_minimumHeight), m_areaWidth, m_areaHeight);
    // The rectangle comes first, because the clamp behind setPos measures by its size.
    setRect(QRectF(QPointF(0, 0), QSizeF(fit.size)));
    setPos(fit.pos);
}

void wbd_graphics_abstract_item::fitPictureSize(const QSizeF& natural) {
    m_pictureWidth = AG::wholePixels(natural.width());
    m_pictureHeight = AG::wholePixels(natural.height());
    // With an area 800 wide, a rectangle starting at 0 and the item at x = 300, 500 pixels are
    // left to the right.
    const int roomRight = AG::wholePixels(m_areaWidth - m_rect.x() - pos().x());
    const int roomBelow = AG::wholePixels(m_areaHeight - m_rect.y() - pos().y());
    resizeRect(QSizeF(AG::fitToRoom(QSize(m_pictureWidth, m_pictureHeight), roomRight, roomBelow)));
}

void wbd_graphics_abstract_item::maximize() {
    // The next double click restores what is saved here, so call this on an item that is not
    // maximised yet.
    m_savedPos = pos();
    m_savedWidth = AG::wholePixels(m_rect.width());
    m_savedHeight = AG::wholePixels(m_rect.height());
    // A rectangle whose top-left is (10, 5) needs the position (-10, -5) to put that corner on the
    // origin.
    setPos(-m_rect.topLeft());
    resizeRect(QSizeF(m_areaWidth, m_areaHeight));
    m_maximized = true;
    if (scene()) scene()->update();
    setSelected(false);
}

bool wbd_graphics_abstract_item::hitHandle(const QPointF& p) { return m_handles.hit(m_rect, p); }

void wbd_graphics_abstract_item::snapToArea() {
    setPos(AG::snapPosition(pos(), m_rect, m_areaWidth, m_areaHeight));
}

void wbd_graphics_abstract_item::keepInArea(bool toOrigin) {
    const QRectF area(0, 0, m_areaWidth, m_areaHeight);
    const QRectF placed = m_rect.translated(pos());
    // The corner tests come on top of intersects, which is false for an empty rectangle and for
    // one that merely touches the area's edge.
    if (area.contains(placed.topLeft()) || area.contains(placed.topRight()) ||
        area.contains(placed.bottomLeft()) || area.contains(placed.bottomRight()) ||
        area.intersects(placed))
        return;
    setPos(toOrigin ? -m_rect.topLeft() : m_pressPos);
}

namespace {

QList<qreal> stackingFromTop(QGraphicsItem* item) {
    QList<qreal> values;
    // Outside a scene the list holds the item's own value, so the stacking functions do not get an
    // empty list.
    if (!item->scene()) return {item->zValue()};
    for (QGraphicsItem* other : item->scene()->items(Qt::DescendingOrder))
        values << other->zValue();
    return values;
}

}  // namespace

void wbd_graphics_abstract_item::onBringToFront() {
    setZValue(AG::frontStackingValue(stackingFromTop(this)));
}

void wbd_graphics_abstract_item::onBringToBack() {
    setZValue(AG::backStackingValue(stackingFromTop(this)));
}

void wbd_graphics_abstract_item::onDeleteItem() {
    // The annotation scene announces the removal. Freed later than now: the
    // caller may be this item's own menu or signal.
    if (auto* annotation = qobject_cast<wbd_graphics_scene*>(scene())) annotation->takeItem(this);
    else if (scene()) scene()->removeItem(this);
    deleteLater();
}

// Dropping the flags also makes Qt deselect the item and take its focus, so the arrow keys no
// longer reach it; m_locked makes the press and the double click stop here.
void wbd_graphics_abstract_item::onLock() {
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    m_locked = true;
}

void wbd_graphics_abstract_item::onUnlock() {
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsFocusable, true);
    m_locked = false;
}

void wbd_graphics_abstract_item::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    // Accepted so that the event does not travel on to what lies below.
    event->accept();
}

void wbd_graphics_abstract_item::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    // During a resize the pointer may leave the handle, so the cursor is left as it was.
    if (!m_resizing) setCursor(AG::hoverCursor(m_handles, m_rect, event->pos(), isSelected()));
    QGraphicsItem::hoverMoveEvent(event);
}

void wbd_graphics_abstract_item::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // moveBy ends in itemChange, so a nudge beyond the scene's edge is clamped like a drag.
    case Qt::Key_Left: moveBy(-1, 0); break;
    case Qt::Key_Up: moveBy(0, -1); break;
    case Qt::Key_Right: moveBy(1, 0); break;
    case Qt::Key_Down: moveBy(0, 1); break;
    default: event->ignore(); return;
    }
    event->accept();
}

void wbd_graphics_abstract_item::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && hitHandle(event->pos())) m_resizing = true;
    // The place keepInArea(false) goes back to when the item has left the area.
    m_pressPos = pos();
    QGraphicsItem::mousePressEvent(event);
}

void wbd_graphics_abstract_item::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    // A drag ends the maximised state, so the next double click saves the new geometry instead of
    // restoring the old one.
    m_maximized = false;
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        snapToArea();
        return;
    }
    const AG::ResizeStep step = AG::pictureResizeStep(AG::resizeInput(
        m_handles.current(), m_rect, pos(), event->pos(), event->scenePos(),
        QSize(m_pictureWidth, m_pictureHeight), QSize(m_minimumWidth, m_minimumHeight)));
    // A picture that did not decode has no aspect to keep: no resize.
    if (step.refused) return;
    resizeRect(step.size);
    // Set after the size, since the clamp uses the new rectangle.
    if (step.moves) setPos(step.pos);
}

void wbd_graphics_abstract_item::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_resizing) {
        m_resizing = false;
        // The rectangle is in item coordinates; a receiver that needs the place must ask the item
        // for it.
        emit changeSize(m_itemId, boundingRect());
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

void wbd_graphics_abstract_item::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    if (m_maximized) {
        // The size first: the scene's clamp measures the position by it.
        resizeRect(QSizeF(m_savedWidth, m_savedHeight));
        setPos(m_savedPos);
        m_maximized = false;
    } else {
        m_savedPos = pos();
        m_savedWidth = AG::wholePixels(m_rect.width());
        m_savedHeight = AG::wholePixels(m_rect.height());
        setPos(-m_rect.topLeft());
        QGraphicsView* view = nullptr;
        if (m_fitToView && scene() && !scene()->views().isEmpty()) view = scene()->views().first();
        if (view) {
            // With the vertical bar at 300 the item asks for y = 300, so it follows what is
            // scrolled into view.
            setPos(0, view->verticalScrollBar()->value());
            resizeRect(QSizeF(view->width(), view->height()));
        } else {
            resizeRect(QSizeF(m_areaWidth, m_areaHeight));
        }
        m_maximized = true;
    }
    if (scene()) scene()->update();
    setSelected(false);
}

QVariant wbd_graphics_abstract_item::itemChange(GraphicsItemChange change, const QVariant& value) {
    // The value returned here replaces the proposed position. Outside a scene there is no
    // rectangle to clamp to, so the position passes unchanged.
    if (change == ItemPositionChange && scene())
        return AG::keepInside(value.toPointF(), scene()->sceneRect(), m_rect.size());
    return QGraphicsItem::itemChange(change, value);
}

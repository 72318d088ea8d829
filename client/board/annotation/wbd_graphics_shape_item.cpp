/*
 * Draws and edits one annotation shape in a QGraphicsScene: a local rectangle that can be
 * selected, dragged and resized by its handles. A left press on a handle starts a resize, moves
 * ask AnnotationGeometry for the next size and place, and the release reports the result through
 * changeSize. Without a resize under way the mouse events fall through to the base class, which
 * drags the item. Every change of the rectangle goes through replaceRect.
 */
#include "wbd_graphics_shape_item.h"

#include "annotationgeometry.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace AG = AnnotationGeometry;

wbd_graphics_shape_item::wbd_graphics_shape_item(QObject* parent) : QObject(parent) {
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
    // Without this flag Qt sends no ItemPositionChange, and itemChange could not hold the item
    // inside the scene.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

void wbd_graphics_shape_item::setPoints(QPointF start, QPointF end) {
    // Only the distances count, so the drawing direction does not matter: (30,40) to (10,100)
    // gives 20 x 60 at the local origin. The item's position is left to the caller.
    setRect(QRectF(0, 0, std::abs(start.x() - end.x()), std::abs(start.y() - end.y())));
}

void wbd_graphics_shape_item::setRect(QRectF rect) {
    replaceRect(rect);
    // The reference proportions are taken here and not in replaceRect, so a resize does not alter
    // what it is measured against.
    m_referenceWidth = AG::wholePixels(rect.width());
    m_referenceHeight = AG::wholePixels(rect.height());
}

void wbd_graphics_shape_item::replaceRect(const QRectF& rect) {
    // Must run before m_rect changes, because the scene still needs the old boundingRect().
    prepareGeometryChange();
    m_rect = rect;
}

QRectF wbd_graphics_shape_item::boundingRect() const { return m_rect; }

QPainterPath wbd_graphics_shape_item::shape() const {
    QPainterPath path;
    path.addRect(AG::shapeHitRect(m_rect, AG::penPixels(pen().widthF())));
    return path;
}

void wbd_graphics_shape_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                    QWidget*) {
    paintSelectionFrame(painter, option);
}

void wbd_graphics_shape_item::paintSelectionFrame(QPainter* painter,
                                                  const QStyleOptionGraphicsItem* option) {
    if (!(option->state & QStyle::State_Selected)) return;
    painter->setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

bool wbd_graphics_shape_item::hitHandle(const QPointF& p) { return m_handles.hit(m_rect, p); }

bool wbd_graphics_shape_item::checkMinimumSize(int previousWidth, int previousHeight) {
    // Tests the rectangle already set: with the minimum at 10, a new 8 x 30 after 12 x 45 goes
    // back to 12 x 45. Exactly 10 passes.
    if (m_rect.width() < m_minimumWidth || m_rect.height() < m_minimumHeight) {
        replaceRect(QRectF(m_rect.topLeft(), QSizeF(previousWidth, previousHeight)));
        return false;
    }
    return true;
}

void wbd_graphics_shape_item::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    if (m_resizable && !m_resizing)
        setCursor(AG::hoverCursor(m_handles, m_rect, event->pos(), isSelected()));
    QGraphicsPathItem::hoverMoveEvent(event);
}

void wbd_graphics_shape_item::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton && hitHandle(event->pos())) m_resizing = true;
    QGraphicsPathItem::mousePressEvent(event);
}

void wbd_graphics_shape_item::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!(m_resizable && m_resizing)) {
        QGraphicsPathItem::mouseMoveEvent(event);
        return;
    }
    if (scene() && !scene()->sceneRect().contains(event->scenePos())) return;
    const AG::ResizeStep step = AG::shapeResizeStep(AG::resizeInput(
        m_handles.current(), m_rect, pos(), event->pos(), event->scenePos(),
        QSize(m_referenceWidth, m_referenceHeight), QSize(m_minimumWidth, m_minimumHeight)));
    // A shape made by a click has no proportions to keep: no resize.
    if (step.refused) return;
    // The old size is kept before the replacement, since checkMinimumSize needs it to undo; a size
    // undone must not move the item either.
    const int w0 = AG::wholePixels(m_rect.width()), h0 = AG::wholePixels(m_rect.height());
    replaceRect(QRectF(m_rect.topLeft(), step.size));
    if (checkMinimumSize(w0, h0) && step.moves) setPos(step.pos);
}

void wbd_graphics_shape_item::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_resizing) {
        m_resizing = false;
        emit changeSize(m_itemId, boundingRect());
    }
    QGraphicsPathItem::mouseReleaseEvent(event);
}

QVariant wbd_graphics_shape_item::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionChange && scene())
        return AG::keepInside(value.toPointF(), scene()->sceneRect(), boundingRect().size());
    return QGraphicsPathItem::itemChange(change, value);
}

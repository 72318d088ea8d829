/*
 * Extends Qt's line item with a wider hit area, a dashed selection frame and a position clamped to
 * the scene.
 */
#include "wbd_graphics_line_item.h"

#include "annotationgeometry.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace AG = AnnotationGeometry;

wbd_graphics_line_item::wbd_graphics_line_item(QGraphicsItem* parent) : QGraphicsLineItem(parent) {
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
    setFlag(ItemSendsGeometryChanges);
}

QPainterPath wbd_graphics_line_item::shape() const {
    QPainterPath path;
    // A rectangle computed from the end points and the pen width replaces Qt's narrow outline of
    // the line, which is hard to hit with the pointer.
    path.addRect(AG::lineHitRect(line().p1(), line().p2(), pen().widthF()));
    return path;
}

void wbd_graphics_line_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                   QWidget* widget) {
    if (option->state & QStyle::State_Selected) {
        // The line's own painting follows, so the frame's pen and brush are undone first.
        painter->save();
        painter->setPen(
            QPen(AG::contrastColour(option->palette.windowText().color()), 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
        painter->restore();
    }
    QGraphicsLineItem::paint(painter, option, widget);
}

QVariant wbd_graphics_line_item::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Reached because the constructor sets ItemSendsGeometryChanges; the returned point replaces
    // the proposed one.
    if (change == ItemPositionChange && scene())
        return AG::keepInside(value.toPointF(), scene()->sceneRect(), boundingRect().size());
    return QGraphicsLineItem::itemChange(change, value);
}

/*
 * Makes a free-hand path movable, selectable and easy to hit, and paints it with a dashed frame
 * while selected.
 */
#include "wbd_graphics_pen_item.h"

#include "annotationgeometry.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace AG = AnnotationGeometry;

wbd_graphics_pen_item::wbd_graphics_pen_item(QGraphicsItem* parent) : QGraphicsPathItem(parent) {
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
}

QPainterPath wbd_graphics_pen_item::shape() const {
    QPainterPath hit;
    // The whole bounding rectangle counts as hit, so a click inside a loop picks the stroke too.
    hit.addRect(AG::strokeHitRect(path().boundingRect(), pen().widthF()));
    return hit;
}

void wbd_graphics_pen_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                  QWidget*) {
    if (option->state & QStyle::State_Selected) {
        painter->setPen(
            QPen(AG::contrastColour(option->palette.windowText().color()), 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
    // Set again because the frame above may have left its dashed pen in the painter.
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
}

/*
 * Draws an ellipse outline that touches the sides of the item's rectangle, then has the shared
 * shape code add the selection frame.
 */
#include "wbd_graphics_ellipse_item.h"

#include <QPainter>

wbd_graphics_ellipse_item::wbd_graphics_ellipse_item(QObject* parent)
    : wbd_graphics_shape_item(parent) {}

void wbd_graphics_ellipse_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                      QWidget*) {
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(boundingRect());
    paintSelectionFrame(painter, option);
}

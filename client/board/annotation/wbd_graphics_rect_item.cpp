/*
 * Draws the item's rectangle as an unfilled outline, then has the shared shape code add the
 * selection frame.
 */
#include "wbd_graphics_rect_item.h"

#include <QPainter>

wbd_graphics_rect_item::wbd_graphics_rect_item(QObject* parent)
    : wbd_graphics_shape_item(parent) {}

void wbd_graphics_rect_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                   QWidget*) {
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
    paintSelectionFrame(painter, option);
}

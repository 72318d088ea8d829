/*
 * Builds an arrow from two end points as two polygons, a head and a tail, and paints both filled.
 * setPoints computes them once and derives the item's bounds from their union; paint then just
 * draws what is stored.
 */
#include "wbd_graphics_arrow_item.h"

#include "annotationgeometry.h"

#include <QPainter>
#include <QPainterPath>

wbd_graphics_arrow_item::wbd_graphics_arrow_item(QObject* parent)
    : wbd_graphics_shape_item(parent) {}

void wbd_graphics_arrow_item::setPoints(QPointF start, QPointF end) {
    m_start = start;
    m_end = end;
    const AnnotationGeometry::Arrow a = AnnotationGeometry::arrowGeometry(start, end);
    // Both polygons are triangles with their tip on an end point, so the arrow reaches exactly
    // from start to end.
    m_head = QPolygonF({end, a.headA, a.headB});
    m_tail = QPolygonF({start, a.tailC, a.tailD});
    QPainterPath path;
    path.addPolygon(m_head);
    path.addPolygon(m_tail);
    // The reference size stays; the new rectangle is announced all the same,
    // or the scene's index would keep the arrow's old bounds.
    replaceRect(path.boundingRect());
}

void wbd_graphics_arrow_item::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                    QWidget*) {
    // Restored below so that the selection frame does not inherit the solid brush.
    painter->save();
    painter->setPen(pen());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(QBrush(pen().color(), Qt::SolidPattern));
    painter->drawPolygon(m_head, Qt::OddEvenFill);
    painter->drawPolygon(m_tail, Qt::OddEvenFill);
    painter->restore();
    paintSelectionFrame(painter, option);
}

#pragma once

#include "wbd_graphics_shape_item.h"

#include <QPointF>
#include <QPolygonF>

// An arrow of the annotation scene: a 15-pixel head at the end point and a
// thin shaft from the start point, filled in the pen's colour. The scene
// makes arrows with handle resizing off; they move but keep their size.
class wbd_graphics_arrow_item : public wbd_graphics_shape_item {
    Q_OBJECT

public:
    enum { Type = UserType + 14 };

    explicit wbd_graphics_arrow_item(QObject* parent = nullptr);

    int type() const override { return Type; }
    void setPoints(QPointF start, QPointF end) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    QPolygonF head() const { return m_head; }
    QPolygonF tail() const { return m_tail; }

private:
    QPointF m_start;
    QPointF m_end;
    QPolygonF m_head;
    QPolygonF m_tail;
};

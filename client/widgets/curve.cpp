/*
 * Collects the points of a stroke and draws them as one line; start, middle and end points go to
 * the same list, so the order of calls alone decides its shape.
 */
#include "curve.h"

#include <QPainter>
#include <QPolygonF>

AbstractShape::AbstractShape(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
}

AbstractShape::~AbstractShape() = default;

Curve::Curve(QWidget* parent) : AbstractShape(parent) {}

Curve::~Curve() = default;

void Curve::setStartPoint(const QPoint& point) {
    m_points.append(point);
}

void Curve::setEndPoint(const QPoint& point) {
    m_points.append(point);
}

void Curve::addPoint(const QPoint& point) {
    m_points.append(point);
}

void Curve::paint(QPainter* painter) {
    QPolygonF line;
    line.reserve(m_points.size());
    for (const QPoint& p : qAsConst(m_points)) line << QPointF(p);
    // Colour and width come from the pen the caller has set.
    painter->drawPolyline(line);
}

#pragma once

#include "abstractshape.h"

#include <QVector>

// A free-hand stroke: every point it is given, drawn as one open polyline.
class Curve : public AbstractShape {
    Q_OBJECT

public:
    explicit Curve(QWidget* parent = nullptr);
    ~Curve() override;

    void setStartPoint(const QPoint& point) override;
    void setEndPoint(const QPoint& point) override;
    void addPoint(const QPoint& point) override;
    void paint(QPainter* painter) override;

    const QVector<QPoint>& points() const { return m_points; }

private:
    QVector<QPoint> m_points;
};

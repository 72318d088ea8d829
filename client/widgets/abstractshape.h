#pragma once

#include <QPoint>
#include <QWidget>

class QPainter;

// One stroke on the drawing board. Never shown; owned by the board.
class AbstractShape : public QWidget {
    Q_OBJECT

public:
    explicit AbstractShape(QWidget* parent = nullptr);
    ~AbstractShape() override;

    virtual void setStartPoint(const QPoint& point) = 0;
    virtual void setEndPoint(const QPoint& point) = 0;
    virtual void addPoint(const QPoint& point) = 0;
    // Draws with the painter's current pen.
    virtual void paint(QPainter* painter) = 0;
};

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The capture overlay's selection in widget coordinates and its grab-pixel
// view. Pure: the pixel ratio is an argument, so tests can use any.
class ScreenShotRect {
public:
    // Region codes of hitTest (also the overlay's drag modes 0 to 7).
    enum Region {
        RightEdge = 0, LeftEdge = 1, BottomEdge = 2, TopEdge = 3,
        BottomRight = 4, TopRight = 5, BottomLeft = 6, TopLeft = 7,
        Outside = 10,
    };
    // Where the magnifier goes beside the cursor, and where the tool bar.
    enum ToolBarPlace { BarBelow = 2, BarAbove = 3, BarInside = 8 };

    // largest: the largest widget coordinates; grab: the grab's size in pixels.
    ScreenShotRect(const QPoint& largest, const QPoint& cursor, const QSize& grab, double ratio);

    void setStart(const QPoint& point) { m_start = point; }
    void setEnd(const QPoint& point);
    void moveBy(const QPoint& delta);
    void setCursorPos(const QPoint& point);

    QPoint start() const { return m_start; }
    QPoint end() const { return m_end; }
    QPoint cursorPixel() const { return m_cursor; }
    QRect rect() const { return m_rect; }
    QPoint topLeft() const { return m_topLeft; }
    QPoint topMiddle() const { return m_topMiddle; }
    QPoint topRight() const { return m_topRight; }
    QPoint leftMiddle() const { return m_leftMiddle; }
    QPoint rightMiddle() const { return m_rightMiddle; }
    QPoint bottomLeft() const { return m_bottomLeft; }
    QPoint bottomMiddle() const { return m_bottomMiddle; }
    QPoint bottomRight() const { return m_bottomRight; }
    QPoint largest() const { return m_largest; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double ratio() const { return m_ratio; }

    QRect pixelRect() const;
    bool isInside(const QPoint& point) const;
    bool isOnEdge(const QPoint& point) const;
    int hitTest(const QPoint& point) const;
    int magnifierPlace() const;
    bool sizeLabelAbove() const { return m_topRight.y() > 30; }
    int toolBarPlace() const;

private:
    QPoint pixel(const QPoint& point) const;

    QPoint m_start;
    QPoint m_end;
    QPoint m_cursor;
    QRect m_rect;
    QPoint m_topLeft, m_topMiddle, m_topRight, m_leftMiddle, m_rightMiddle, m_bottomLeft,
        m_bottomMiddle, m_bottomRight;
    QPoint m_largest;
    int m_width = 0;
    int m_height = 0;
    QPoint m_largestPixel;
    double m_ratio = 1.0;
};

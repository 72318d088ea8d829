#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

// A frameless bubble with a rounded body and a small triangular arrow on one
// side, optionally with a drop shadow; it can close itself when its window is
// deactivated. Subclasses put their content in mainWidget(). Main thread only.
class CArrowWidget : public QWidget {
    Q_OBJECT

public:
    enum ArrowPosition {
        TOP_CENTER = 0,
        BOTTOM_CENTER = 1,  // also every value above 4
        TOP_RIGHT = 2,
        BOTTOM_LEFT = 3,
        RIGHT_MIDDLE = 4
    };

    // `shadowSize` is the room left around the body and the shadow's blur
    // radius; 0 means no shadow.
    explicit CArrowWidget(qint16 shadowSize = 0, int arrowPosition = BOTTOM_CENTER,
                          QWidget* parent = nullptr, bool closeOnDeactivate = false,
                          bool transparentForMouse = false);
    ~CArrowWidget() override;

    // The global point the arrow's tip touches (bottom positions); repaints.
    void setArrowPoint(const QPoint& globalPoint);

    QWidget* mainWidget() const { return m_mainWidget; }
    int arrowPosition() const { return m_arrowPosition; }
    qint16 shadowSize() const { return m_shadowSize; }
    QPoint arrowPoint() const { return m_arrowPoint; }
    QColor fillColor() const { return m_fillColor; }
    bool closeOnDeactivate() const { return m_closeOnDeactivate; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    qint16 m_arrowWidth = 10;
    qint16 m_arrowHeight = 7;
    qint16 m_radius = 4;
    QColor m_fillColor{60, 62, 70, 255};
    bool m_closeOnDeactivate = false;
    qint16 m_shadowSize = 0;
    int m_arrowPosition = BOTTOM_CENTER;
    QPoint m_arrowPoint;  // null until set
    QWidget* m_mainWidget = nullptr;
};

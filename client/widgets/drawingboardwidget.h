#pragma once

#include <QFrame>
#include <QList>

class AbstractShape;

// A plain frame on which the user draws free-hand red strokes with the left
// mouse button or a pen; the device check uses it to try the pen.
class CDrawingBoardWidget : public QFrame {
    Q_OBJECT

public:
    explicit CDrawingBoardWidget(QWidget* parent = nullptr);
    ~CDrawingBoardWidget() override;

    void clearBoard();

    const QList<AbstractShape*>& shapes() const { return m_shapes; }
    bool isDrawing() const { return m_isDrawing; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void dropShapes();

    QList<AbstractShape*> m_shapes;
    AbstractShape* m_currentShape = nullptr;
    int m_shapeType = 0;
    bool m_isDrawing = false;
};

/*
 * Records strokes made with the left button as shape objects and redraws them all from a list at
 * each paint. A press adds a stroke and makes it current, moves extend it and the release ends it.
 * The list owns the shapes; the current pointer only refers to one of them.
 */
#include "drawingboardwidget.h"

#include "curve.h"

#include <QMouseEvent>
#include <QPainter>

CDrawingBoardWidget::CDrawingBoardWidget(QWidget* parent) : QFrame(parent) {}

CDrawingBoardWidget::~CDrawingBoardWidget() {
    dropShapes();
}

void CDrawingBoardWidget::dropShapes() {
    // The current stroke is one of the list; it must not be freed twice.
    for (AbstractShape* shape : qAsConst(m_shapes)) shape->deleteLater();
    m_shapes.clear();
    // If the board is cleared in mid-stroke, the null pointer makes further moves do nothing
    // instead of reaching a shape due for deletion.
    m_currentShape = nullptr;
}

void CDrawingBoardWidget::clearBoard() {
    dropShapes();
    update();
}

void CDrawingBoardWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_currentShape = new Curve;  // the only kind (m_shapeType 0)
    m_isDrawing = true;
    m_currentShape->setStartPoint(event->pos());
    m_shapes.append(m_currentShape);
}

void CDrawingBoardWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_currentShape || !m_isDrawing || !(event->buttons() & Qt::LeftButton)) return;
    m_currentShape->addPoint(event->pos());
    update();
}

void CDrawingBoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_currentShape) return;
    m_currentShape->setEndPoint(event->pos());
    // The finished stroke stays current, so this flag is what stops later moves from extending it.
    m_isDrawing = false;
}

void CDrawingBoardWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    for (AbstractShape* shape : qAsConst(m_shapes)) shape->paint(&painter);
}

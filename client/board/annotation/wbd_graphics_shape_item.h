#pragma once

#include "annotationgeometry.h"

#include <QGraphicsPathItem>
#include <QObject>
#include <QRectF>
#include <QString>

// Base of the drawn shapes (rectangle, ellipse, arrow): the shape's rectangle,
// a hit area grown by the pen, a black dashed selection frame and handle
// resizing that keeps the proportions the shape was drawn with.
class wbd_graphics_shape_item : public QObject, public QGraphicsPathItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    explicit wbd_graphics_shape_item(QObject* parent = nullptr);

    virtual void setPoints(QPointF start, QPointF end);
    virtual void setRect(QRectF rect);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    void setResizable(bool resizable) { m_resizable = resizable; }
    bool isResizable() const { return m_resizable; }
    bool hitHandle(const QPointF& p);
    bool checkMinimumSize(int previousWidth, int previousHeight);
    QString itemId() const { return m_itemId; }
    void setItemId(const QString& id) { m_itemId = id; }
    QSize referenceSize() const { return QSize(m_referenceWidth, m_referenceHeight); }
    bool isResizing() const { return m_resizing; }

signals:
    void changeSize(QString id, QRectF rect);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    // The black dashed frame around boundingRect() of a selected shape.
    void paintSelectionFrame(QPainter* painter, const QStyleOptionGraphicsItem* option);
    // The rectangle alone, announcing the change; the reference stays.
    void replaceRect(const QRectF& rect);

private:
    QRectF m_rect;
    QString m_itemId;
    bool m_resizable = true;
    bool m_resizing = false;
    AnnotationGeometry::HandleFlags m_handles;
    int m_referenceWidth = 0;
    int m_referenceHeight = 0;
    int m_minimumWidth = 10;
    int m_minimumHeight = 10;
};

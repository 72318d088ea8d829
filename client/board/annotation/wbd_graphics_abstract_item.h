#pragma once

#include "annotationgeometry.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Base of the picture-like annotation items: the item rectangle, eight resize
// handles that keep the picture's aspect, snapping to the drawing area, the
// selection frame, maximising by double click and the arrow-key nudge. The end
// of a handle resize is announced with changeSize.
class wbd_graphics_abstract_item : public QObject, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum { Type = UserType + 1 };

    wbd_graphics_abstract_item(qreal areaWidth, qreal areaHeight, QObject* parent = nullptr);
    ~wbd_graphics_abstract_item() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;
    int type() const override { return Type; }

    void setRect(const QRectF& rect);
    void setAreaSize(const QSizeF& size);
    void setPictureSize(const QSizeF& natural, const QSizeF& minimum);
    void fitPictureSize(const QSizeF& natural);
    bool isLocked() const { return m_locked; }
    bool isMaximized() const { return m_maximized; }
    void setFitToView(bool fit) { m_fitToView = fit; }
    void maximize();
    QString itemId() const { return m_itemId; }
    void setItemId(const QString& id) { m_itemId = id; }
    bool hitHandle(const QPointF& p);
    void snapToArea();
    void keepInArea(bool toOrigin);

    // Read back for the records and the tests.
    QPixmap picture() const { return m_picture; }
    QSize pictureSize() const { return QSize(m_pictureWidth, m_pictureHeight); }
    QSize minimumSize() const { return QSize(m_minimumWidth, m_minimumHeight); }
    QSize areaSize() const { return QSize(m_areaWidth, m_areaHeight); }
    bool isResizing() const { return m_resizing; }

signals:
    void changeSize(QString id, QRectF rect);

public slots:
    void onBringToBack();
    void onBringToFront();
    void onDeleteItem();
    void onLock();
    void onUnlock();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    // The picture and its natural size, for the picture item.
    void setPicture(const QPixmap& picture) { m_picture = picture; }
    // Replaces the rectangle's size, announcing the geometry change.
    void resizeRect(const QSizeF& size);

private:
    bool m_resizing = false;
    QPixmap m_picture;
    AnnotationGeometry::HandleFlags m_handles;
    QRectF m_rect;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_areaWidth = 0;
    int m_areaHeight = 0;
    int m_minimumWidth = 160;
    int m_minimumHeight = 110;
    bool m_maximized = false;
    QPointF m_savedPos;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    bool m_locked = false;
    QPointF m_pressPos;
    bool m_fitToView = true;
    QString m_itemId;
};

#pragma once

#include <QGraphicsLineItem>
#include <QString>

// A straight line of the annotation scene. The scene places the item at the
// top-left of the two end points, so the line lies inside its hit area.
class wbd_graphics_line_item : public QGraphicsLineItem {
public:
    enum { Type = UserType + 11 };

    explicit wbd_graphics_line_item(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    QString itemId() const { return m_itemId; }
    void setItemId(const QString& id) { m_itemId = id; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QString m_itemId;
};

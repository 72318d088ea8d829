#pragma once

#include <QGraphicsPathItem>
#include <QString>

// A free-hand stroke of the annotation scene; the scene gives it its pen and
// path (the smoothed spline once the stroke ends).
class wbd_graphics_pen_item : public QGraphicsPathItem {
public:
    enum { Type = UserType + 9 };

    explicit wbd_graphics_pen_item(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    QString itemId() const { return m_itemId; }
    void setItemId(const QString& id) { m_itemId = id; }

private:
    QString m_itemId = QLatin1String("");
};

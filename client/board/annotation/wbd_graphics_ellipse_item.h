#pragma once

#include "wbd_graphics_shape_item.h"

// An ellipse outline of the annotation scene, in its rectangle.
class wbd_graphics_ellipse_item : public wbd_graphics_shape_item {
    Q_OBJECT

public:
    enum { Type = UserType + 13 };

    explicit wbd_graphics_ellipse_item(QObject* parent = nullptr);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;
};

/*
 * Gives the shared shape base a type number and a paint of its own, so the scene can tell
 * rectangles by type().
 */
#pragma once

#include "wbd_graphics_shape_item.h"

// A rectangle outline of the annotation scene.
class wbd_graphics_rect_item : public wbd_graphics_shape_item {
    Q_OBJECT

public:
    enum { Type = UserType + 12 };

    explicit wbd_graphics_rect_item(QObject* parent = nullptr);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;
};

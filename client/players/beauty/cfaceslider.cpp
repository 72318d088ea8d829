/*
 * Takes a left press outside the handle away from QSlider and sets the value from the pointer's x,
 * while a press on the handle still starts the normal drag.
 */
#include "cfaceslider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

CfaceSlider::CfaceSlider(QWidget* parent) : QSlider(parent) {
    setMouseTracking(true);
}

CfaceSlider::~CfaceSlider() = default;

void CfaceSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && width() > 0) {
        // Multiplying before dividing keeps the integer result exact enough: at width 200, x 50
        // gives 0 + 50 * 100 / 200 = 25. The width check above prevents a division by zero.
        const int v = minimum() + event->pos().x() * (maximum() - minimum()) / width();
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->pos())) {
            if (v != sliderPosition()) setValue(v);
            event->accept();
            return;
        }
    }
    QSlider::mousePressEvent(event);
}

void CfaceSlider::mouseReleaseEvent(QMouseEvent* event) {
    // The base class ends the drag first, so listeners of the signal find the final value.
    QSlider::mouseReleaseEvent(event);
    emit sigFaceMouseReleased();
}

/*
 * Extends a slider so that hovering reports the value under the mouse and a left click beside the
 * handle jumps there. Presses on the handle or with other buttons keep QSlider's behaviour.
 */
#include "slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

Slider::Slider(QWidget* parent) : QSlider(parent) {
    setOrientation(Qt::Horizontal);
    // Without tracking, move events arrive only while a button is down, and onHover would stay
    // silent on plain hovering.
    setMouseTracking(true);
}

void Slider::enterEvent(QEvent* event) {
    emit onEnter();
    QSlider::enterEvent(event);
}

void Slider::leaveEvent(QEvent* event) {
    emit onLeave();
    QSlider::leaveEvent(event);
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const int len = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this) - 1;
    // With a handle length of 11, len is 10; at width 110 and range 0 to 100, x = 55 gives
    // position 50 of 100 and so the value 50. Positions outside the span give the minimum or
    // maximum.
    const int value = QStyle::sliderValueFromPosition(minimum(), maximum(), event->x() - len / 2,
                                                      width() - len, false);
    emit onHover(event->x(), value);
    QSlider::mouseMoveEvent(event);
}

void Slider::mousePressEvent(QMouseEvent* event) {
    qDebug("pressed (%d, %d)", event->pos().x(), event->pos().y());
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    if (handle.contains(event->pos())) {
        QSlider::mousePressEvent(event);
        return;
    }
    qDebug("accept");
    event->accept();
    // Half the handle's size is taken off so that its centre, not its edge, lands under the mouse.
    const QPoint centre = handle.center() - handle.topLeft();
    const int pos = orientation() == Qt::Horizontal ? event->pos().x() - centre.x()
                                                    : event->pos().y() - centre.y();
    const int value = pixelPosToRangeValue(pos);
    setSliderPosition(value);
    triggerAction(SliderMove);
    setRepeatAction(SliderNoAction, 500, 50);
    // QSlider's press handler is not called on this path, so the signals are sent by hand, the
    // move first.
    emit sliderMoved(value);
    emit sliderPressed();
}

int Slider::pixelPosToRangeValue(int pos) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    int low;
    int high;
    if (orientation() == Qt::Horizontal) {
        low = groove.x();
        // right() is x + width - 1, hence the + 1: a groove at 0 of width 110 and a handle of
        // width 10 give 100, the handle's last left edge.
        high = groove.right() - handle.width() + 1;
    } else {
        low = groove.y();
        high = groove.bottom() - handle.height() + 1;
    }
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos - low, high - low,
                                           opt.upsideDown);
}

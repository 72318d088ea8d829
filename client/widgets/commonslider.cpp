/*
 * A left press beside the handle makes the slider jump to the pressed place, where QSlider would
 * by default move by a page step. Presses on the handle are left to QSlider, so dragging works as
 * usual.
 */
#include "commonslider.h"

#include "kitgeometry.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

CCommonSlider::CCommonSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral(
        "CCommonSlider{max-width:250px;min-height:20px;max-height:20px;border:none;}"
        "CCommonSlider::groove:horizontal{border:none;background:rgba(246,246,246,1);"
        "height:2px;margin:0px;}"
        "CCommonSlider::sub-page:horizontal{background:rgba(111, 178, 255, 1);}"
        "CCommonSlider::add-page:horizontal{background:rgba(246, 246, 246, 1);}"
        "CCommonSlider::handle:horizontal{background:rgba(111, 178, 255, 1);width:8px;"
        "height:8px;margin-top:-3px;margin-bottom:-3px;border-radius:4px;border:none;}"));
    // The slider filters its own events, so the press is seen before QSlider's mouse handling.
    installEventFilter(this);
}

CCommonSlider::~CCommonSlider() = default;

QRect CCommonSlider::handleRect() const {
    QStyleOptionSlider option;
    // Fills in the current range, position and size, so the style returns the handle's place as it
    // is now.
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

bool CCommonSlider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && !handleRect().contains(press->pos())) {
            const int v = KitGeometry::commonSliderValue(minimum(), maximum(), press->pos().x(),
                                                         width());
            // A press that would change nothing is not consumed and goes on to QSlider.
            if (v != sliderPosition()) {
                setValue(v);
                event->accept();
                // Consumed here: the press starts no drag, and the change is reported by
                // setValue() alone.
                return true;
            }
        }
    }
    return QSlider::eventFilter(watched, event);
}

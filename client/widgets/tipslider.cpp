#include "tipslider.h"

#include "kitgeometry.h"
#include "tipswidget.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

KitTipSlider::KitTipSlider(QWidget* parent) : QSlider(parent) { setMouseTracking(true); }

KitTipSlider::~KitTipSlider() = default;

QRect KitTipSlider::handleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void KitTipSlider::mousePressEvent(QMouseEvent* event) {
    const bool onHandle = handleRect().contains(event->pos());
    if (event->button() == Qt::LeftButton && !onHandle) {
        const qint64 v = KitGeometry::mediaSliderValue(minimum(), maximum(), event->pos(), size(),
                                                       orientation() == Qt::Vertical);
        if (v / scale() != sliderPosition() / scale()) {
            setValue(int(v));
            notifyPressed();
        }
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
    notifyPressed();
    if (onHandle) m_pressed = true;
}

void KitTipSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    hideTip();
    m_pressed = false;
    notifyReleased();
}

void KitTipSlider::mouseMoveEvent(QMouseEvent* event) {
    QSlider::mouseMoveEvent(event);
    if (!m_pressed && !handleRect().contains(event->pos())) {
        hideTip();
        return;
    }
    showTip();
}

void KitTipSlider::leaveEvent(QEvent* event) {
    QSlider::leaveEvent(event);
    hideTip();
}

void KitTipSlider::showTip() {
    if (!m_tipWidget) {
        m_tipWidget = new CTipsWidget(this, false, QStringLiteral("#000000"),
                                      QStringLiteral("#FFFFFF"), 4, false);
        m_tipWidget->setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    }
    m_tipWidget->setText(tipText());
    m_tipWidget->show();
    const QRect handle = handleRect();
    const QPoint top = mapToGlobal(QPoint(handle.left() + handle.width() / 2, handle.top()));
    m_tipWidget->move(top - QPoint(m_tipWidget->width() / 2, m_tipWidget->height()));
}

void KitTipSlider::hideTip() {
    if (m_tipWidget) m_tipWidget->hide();
}

#pragma once

#include <QPointer>
#include <QSlider>

#include "tipswidget.h"

// The press and bubble handling shared by the seek and the volume slider: a
// click outside the handle jumps there without a drag, and while the mouse is
// over the handle or drags it a dark bubble above the handle shows the
// position. Main thread only.
class KitTipSlider : public QSlider {
    Q_OBJECT

public:
    explicit KitTipSlider(QWidget* parent = nullptr);
    ~KitTipSlider() override;

    // The user holds the handle; players skip position updates meanwhile.
    bool isPressed() const { return m_pressed; }
    QRect handleRect() const;
    CTipsWidget* tipWidget() const { return m_tipWidget; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Slider units per unit of the position a click compares.
    virtual qint64 scale() const { return 1; }
    virtual QString tipText() const = 0;
    virtual void notifyPressed() {}
    virtual void notifyReleased() {}

    void showTip();
    void hideTip();

private:
    QPointer<CTipsWidget> m_tipWidget;
    bool m_pressed = false;
};

#pragma once

// A horizontal slider that jumps to a clicked groove position and reports the
// value under the hovering mouse, pressed or not.
#include <QSlider>

class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

signals:
    void onEnter();
    void onLeave();
    void onHover(int pos, int value);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int pixelPosToRangeValue(int pos) const;
};

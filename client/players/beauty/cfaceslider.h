#pragma once

#include <QSlider>

// The slider of a beauty parameter row: a click on the groove jumps there, and
// every release is reported so the value reaches the library only then.
class CfaceSlider : public QSlider {
    Q_OBJECT

public:
    explicit CfaceSlider(QWidget* parent = nullptr);
    ~CfaceSlider() override;

signals:
    void sigFaceMouseReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

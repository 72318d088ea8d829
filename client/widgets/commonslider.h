#pragma once

#include <QSlider>

// A thin horizontal slider in the client's blue and grey that jumps to the
// clicked position.
class CCommonSlider : public QSlider {
    Q_OBJECT

public:
    explicit CCommonSlider(QWidget* parent = nullptr);
    ~CCommonSlider() override;

    // The handle's rectangle in the slider's coordinates.
    QRect handleRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

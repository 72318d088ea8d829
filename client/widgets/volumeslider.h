#pragma once

#include "tipslider.h"

// The volume slider of the media players: the bubble shows the plain value;
// it emits nothing of its own.
class CVolumeSlider : public KitTipSlider {
    Q_OBJECT

public:
    explicit CVolumeSlider(QWidget* parent = nullptr);
    ~CVolumeSlider() override;

protected:
    QString tipText() const override { return QString::number(sliderPosition()); }
};

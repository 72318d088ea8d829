#pragma once

#include "tipslider.h"

// The seek bar of the media players: the bubble shows the play position as a
// time, and presses and releases are reported so the player stops moving the
// handle meanwhile.
class CMediaSlider : public KitTipSlider {
    Q_OBJECT

public:
    explicit CMediaSlider(QWidget* parent = nullptr);
    ~CMediaSlider() override;

    // Slider units per millisecond of play position.
    static qint64 valueScale() { return 1; }

signals:
    void sigMousePressed();
    void sigMouseReleased();

protected:
    qint64 scale() const override { return valueScale(); }
    QString tipText() const override;
    void notifyPressed() override { emit sigMousePressed(); }
    void notifyReleased() override { emit sigMouseReleased(); }
};

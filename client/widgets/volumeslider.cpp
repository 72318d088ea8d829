/*
 * Passes construction on to KitTipSlider; the class itself only overrides tipText().
 */
#include "volumeslider.h"

CVolumeSlider::CVolumeSlider(QWidget* parent) : KitTipSlider(parent) {}

CVolumeSlider::~CVolumeSlider() = default;

/*
 * Gives the slider's tip the handle's position, rounded to seconds, as a play time.
 */
#include "mediaslider.h"

#include "playtime.h"

CMediaSlider::CMediaSlider(QWidget* parent) : KitTipSlider(parent) {}

CMediaSlider::~CMediaSlider() = default;

QString CMediaSlider::tipText() const {
    return formatPlayTime(int(roundMsToSeconds(sliderPosition()) / valueScale()));
}

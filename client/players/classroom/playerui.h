#pragma once

#include "voclientglobal.h"

#include <QChar>
#include <QPushButton>
#include <QString>

class CMediaSlider;
class CVolumeSlider;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QWidget;

// Pieces the player windows build alike: their glyph buttons, the control
// bar and the error page.
namespace PlayerUi {

const int kGlyphPixels = 14;

// A flat, focus-less glyph button of the icon font.
template <typename Button = QPushButton>
Button* iconButton(const QString& name, QChar glyph, QWidget* parent) {
    auto* button = new Button(parent);
    button->setText(glyph);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(VoClientGlobal::iconFont(kGlyphPixels));
    return button;
}

struct ControlBar {
    QPushButton* playButton = nullptr;
    CMediaSlider* videoSlider = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* muteButton = nullptr;
    CVolumeSlider* volumeSlider = nullptr;
};

// Play, seek slider, time, mute and volume in `layout`, children of `page`;
// `timeText` is the label's first text.
ControlBar buildControlBar(QWidget* page, QHBoxLayout* layout, const QString& timeText);

// The error page ("replay_widget") added to `stack`, with its texts already
// translated by the window; returns its replay button.
QPushButton* buildReplayPage(QStackedWidget* stack, const QString& errorText,
                             const QString& replayText);

}  // namespace PlayerUi

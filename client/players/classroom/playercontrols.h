#pragma once

#include "cbasemediaplayer.h"
#include "mediaslider.h"
#include "volumeslider.h"

#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <Qt>

#include <cstdint>
#include <initializer_list>

class CElidedLabel;
class QHBoxLayout;
class QLabel;
class QWidget;

// What the player windows do alike with their back end and controls.
namespace PlayerUi {

struct TitleBar {
    CElidedLabel* nameLabel = nullptr;
    QPushButton* maxButton = nullptr;
    QPushButton* closeButton = nullptr;
};

// Name, full-size and close in `layout`, children of `window`; `nameText` is
// the name label's first text.
TitleBar buildTitleBar(QWidget* window, QHBoxLayout* layout, const QString& nameText);

// Opens `path` from `startPos` ms, paused or playing.
template <typename Window>
void openOnBackEnd(Window* window, const QString& path, int64_t startPos, bool paused) {
    emit window->sigStopMediaPlayer();
    emit window->sigOpenMediaPlayer(path, startPos);
    if (paused)
        emit window->sigPauseMediaPlayer();
    else
        emit window->sigPlayMediaPlayer();
}

// The window's commands reach the back end directly (they run on the GUI
// thread whatever thread the back end lives on).
template <typename Window>
void connectCommands(Window* window, CBaseMediaPlayer* player) {
    QObject::connect(window, &Window::sigReleaseMediaPlayer, player,
                     &CBaseMediaPlayer::onReleaseMediaPlayer, Qt::DirectConnection);
    QObject::connect(window, &Window::sigOpenMediaPlayer, player,
                     &CBaseMediaPlayer::onOpenMediaPlayer, Qt::DirectConnection);
    QObject::connect(window, &Window::sigPlayMediaPlayer, player,
                     &CBaseMediaPlayer::onPlayMediaPlayer, Qt::DirectConnection);
    QObject::connect(window, &Window::sigStopMediaPlayer, player,
                     &CBaseMediaPlayer::onStopMediaPlayer, Qt::DirectConnection);
    QObject::connect(window, &Window::sigPauseMediaPlayer, player,
                     &CBaseMediaPlayer::onPauseMediaPlayer, Qt::DirectConnection);
    QObject::connect(window, &Window::sigSeekMediaPlayer, player,
                     &CBaseMediaPlayer::onSeekMediaPlayer, Qt::DirectConnection);
}

// The back end's reports come back queued.
template <typename Window>
void connectReports(Window* window, CBaseMediaPlayer* player) {
    registerMediaPlayerMetaTypes();
    QObject::connect(player, &CBaseMediaPlayer::sigOpenCompleted, window, &Window::onOpenCompleted,
                     Qt::QueuedConnection);
    QObject::connect(player, &CBaseMediaPlayer::sigPlayFailed, window, &Window::onPlayFailed,
                     Qt::QueuedConnection);
    QObject::connect(player, &CBaseMediaPlayer::sigUpdatePlayStatus, window,
                     &Window::onUpdatePlayStatus, Qt::QueuedConnection);
    QObject::connect(player, &CBaseMediaPlayer::sigUpdatePlayPosition, window,
                     &Window::onUpdatePlayPosition, Qt::QueuedConnection);
}

// The buttons and sliders a player window reacts to alike.
struct Controls {
    QPushButton* maxButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* muteButton = nullptr;
    CMediaSlider* videoSlider = nullptr;
    CVolumeSlider* volumeSlider = nullptr;
    QPushButton* replayButton = nullptr;
};

// Clicks and slider moves to the window's slots of the same names; the
// press and release of the progress slider are the window's own.
template <typename Window>
void connectControls(Window* window, const Controls& c) {
    QObject::connect(c.maxButton, &QPushButton::clicked, window, &Window::onBtMaxClicked);
    QObject::connect(c.closeButton, &QPushButton::clicked, window, &Window::onBtCloseClicked);
    QObject::connect(c.playButton, &QPushButton::clicked, window, &Window::onBtPlayClicked);
    QObject::connect(c.muteButton, &QPushButton::clicked, window, &Window::onBtMuteClicked);
    QObject::connect(c.videoSlider, &QSlider::valueChanged, window, &Window::onChangeVideoProgess);
    QObject::connect(c.volumeSlider, &QSlider::valueChanged, window, &Window::onChangeVolume);
    QObject::connect(c.replayButton, &QPushButton::clicked, window, &Window::onBtReplayVideo);
}

// Where a window at `pos` goes: the whole limit rectangle at full size,
// otherwise its own size moved inside the limit (when there is one).
QRect windowRect(const QPoint& pos, bool fullSize, const QRect& limitRect, const QSize& playerSize);
// Sets `window` to `globalRect`, in its parent's coordinates when it is a child.
void setGlobalGeometry(QWidget* window, const QRect& globalRect);
// A place given in percent of the limit rectangle.
QRect relativeRect(const QRect& limitRect, double left, double top, double width, double height);

// The slider value as milliseconds (0 without a slider or scale).
int64_t sliderMs(const CMediaSlider* slider, int sliderValue);
// Moves an unpressed slider to `position` ms, keeping `sliderValue` with it.
void followPosition(CMediaSlider* slider, int64_t position, int& sliderValue);
// "mm:ss/mm:ss", the position capped at the duration.
void showPlayTime(QLabel* label, int64_t position, int64_t duration);

// Shows the back end's volume and mute state; with `mutedAtZero` a volume of 0
// also shows the muted glyph.
void showVolume(CBaseMediaPlayer* player, CVolumeSlider* slider, QPushButton* muteButton,
                bool mutedAtZero);
// Sets the volume; 0 mutes, anything else unmutes.
void applyVolume(CBaseMediaPlayer* player, int value);
// Flips the mute state; false when it could not be read or set.
bool toggleMute(CBaseMediaPlayer* player);

void hideAll(std::initializer_list<QWidget*> widgets);
// Draws the style sheet's background of a plain QWidget subclass.
void paintStyledBackground(QWidget* widget);

}  // namespace PlayerUi

/*
 * Builds the title bar, control bar and error page through the PlayerUi helpers and keeps them in
 * step with the back end that the virtual player() returns. Position reports drive the slider and
 * time label; volume actions go to the back end first and the controls are then redrawn from it. A
 * subclass must create m_stackWidget before buildControls(), and must run both build methods
 * before any reaction that touches the widgets.
 */
#include "cplayerwindowbase.h"
#include "playerglyphs.h"

#include "elidedlabel.h"
#include "mediaslider.h"
#include "playercontrols.h"
#include "playerui.h"
#include "volumeslider.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

CPlayerWindowBase::CPlayerWindowBase(const QSize& playerSize, bool mutedAtZero, QWidget* parent)
    : QWidget(parent), m_playerSize(playerSize), m_mutedAtZero(mutedAtZero) {}

void CPlayerWindowBase::buildTitle(QHBoxLayout* layout, const QString& nameText) {
    const PlayerUi::TitleBar title = PlayerUi::buildTitleBar(this, layout, nameText);
    m_nameLabel = title.nameLabel;
    m_maxButton = title.maxButton;
    m_closeButton = title.closeButton;
}

void CPlayerWindowBase::buildControls(QWidget* playPage, QVBoxLayout* playLayout,
                                      QHBoxLayout* controlLayout, const QString& timeText,
                                      const QString& errorText, const QString& replayText) {
    const PlayerUi::ControlBar bar = PlayerUi::buildControlBar(playPage, controlLayout, timeText);
    m_playButton = bar.playButton;
    m_videoSlider = bar.videoSlider;
    m_timeLabel = bar.timeLabel;
    m_muteButton = bar.muteButton;
    m_volumeSlider = bar.volumeSlider;
    playLayout->addLayout(controlLayout);
    // The play page must be added before the error page, since onBtReplayVideo() returns to it by
    // index 0.
    m_stackWidget->addWidget(playPage);
    m_replayButton = PlayerUi::buildReplayPage(m_stackWidget, errorText, replayText);
}

void CPlayerWindowBase::setTitle(const QString& title) {
    const QSignalBlocker block(m_nameLabel);
    m_nameLabel->setText(title);
}

bool CPlayerWindowBase::isPlaying() {
    CBaseMediaPlayer* p = player();
    return p && p->isPlaying();
}

// Without a back end this returns false and leaves `position` untouched, so callers set a starting
// value first.
bool CPlayerWindowBase::getPosition(int64_t& position) {
    CBaseMediaPlayer* p = player();
    return p && p->getPosition(position);
}

bool CPlayerWindowBase::getDuration(int64_t& duration) {
    CBaseMediaPlayer* p = player();
    return p && p->getDuration(duration);
}

int64_t CPlayerWindowBase::currentPositionMs() const {
    return PlayerUi::sliderMs(m_videoSlider, m_sliderValue);
}

void CPlayerWindowBase::onUpdatePlayStatus(bool bPlay) {
    m_playButton->setText(bPlay ? PlayerGlyphs::kGlyphPlay : PlayerGlyphs::kGlyphPause);
}

// Only the stored value and the label change here; no seek is sent.
void CPlayerWindowBase::onChangeVideoProgess(int value) {
    m_sliderValue = value;
    updateTimeLabel(currentPositionMs());
}

void CPlayerWindowBase::onUpdatePlayPosition(int64_t position) {
    PlayerUi::followPosition(m_videoSlider, position, m_sliderValue);
    updateTimeLabel(position);
}

void CPlayerWindowBase::updateTimeLabel(int64_t position) {
    int64_t duration = 0;
    getDuration(duration);
    PlayerUi::showPlayTime(m_timeLabel, position, duration);
}

void CPlayerWindowBase::onOpenCompleted() {
    int64_t duration = 0;
    getDuration(duration);
    // The range can be set only once the back end knows the duration; if it gives none, the
    // maximum becomes 0. Passing the unchanged slider value on then redraws the label with the new
    // total.
    m_videoSlider->setMaximum(int(duration * CMediaSlider::valueScale()));
    onChangeVideoProgess(m_sliderValue);
}

// Leaves the error page and opens the stored m_url again from 0, unpaused, through the subclass's
// openMedia().
void CPlayerWindowBase::onBtReplayVideo() {
    m_stackWidget->setCurrentIndex(0);
    openMedia(m_url, 0, false);
}

void CPlayerWindowBase::updateVolumeUI() {
    PlayerUi::showVolume(player(), m_volumeSlider, m_muteButton, m_mutedAtZero);
}

void CPlayerWindowBase::onBtMuteClicked() {
    if (PlayerUi::toggleMute(player())) updateVolumeUI();
}

// The controls are redrawn from the back end after the change, so the mute glyph follows the
// slider as well.
void CPlayerWindowBase::onChangeVolume(int value) {
    PlayerUi::applyVolume(player(), value);
    updateVolumeUI();
}

void CPlayerWindowBase::paintEvent(QPaintEvent* event) {
    // Qt does not draw a style sheet background for a plain QWidget subclass by itself, so it is
    // painted here.
    PlayerUi::paintStyledBackground(this);
    QWidget::paintEvent(event);
}

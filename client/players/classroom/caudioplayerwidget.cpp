/*
 * Runs a small audio window whose back end lives on a thread of its own, plus a volume popup above
 * the mute button. initSdkPlayer or initRtcPlayer has to run before openMedia, since they create
 * the back end, move it to the thread and connect it. Open, play, pause, stop and seek leave as
 * signals, while volume, mute and state queries are direct calls on the back end. The slider holds
 * the media position multiplied by CMediaSlider::valueScale(), so values are converted on the way
 * in and out. A paused open in RTC mode is held back until the play click, and slider moves made
 * meanwhile change its start position.
 */
#include "caudioplayerwidget.h"
#include "playerglyphs.h"

#include "cmediaplayerrtc.h"
#include "cmediaplayersdk.h"
#include "cmediathread.h"
#include "elidedlabel.h"
#include "mediaslider.h"
#include "mutebutton.h"
#include "playercontrols.h"
#include "playerpagemessages.h"
#include "playerui.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "volumeslider.h"

#include <QBitmap>
#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using namespace PlayerGlyphs;
const int kRtcStartVolume = 40;

// The 4px corner radius matches the mask cut in resizeEvent; change both together. The class
// rule's background shows only because paintEvent draws it.
const char kAudioStyleSheet[] = R"(
CAudioPlayerWidget { min-width: 440px; max-width: 440px; min-height: 96px; max-height: 96px;
    background-color: rgba(0, 0, 0, 0.8); border: none; border-radius: 4px; }
CAudioPlayerWidget QLabel#audio_name_label { background: transparent; color: white;
    font-family: "Microsoft YaHei"; font-weight: 400; font-size: 14px; line-height: 20px;
    min-height: 20px; max-height: 20px; }
CAudioPlayerWidget QLabel#time_label { background: transparent; color: white;
    font-family: "Microsoft YaHei"; font-weight: 400; font-size: 12px; line-height: 16px;
    min-height: 20px; max-height: 20px; }
CAudioPlayerWidget QPushButton#close_button, CAudioPlayerWidget QPushButton#play_button,
CAudioPlayerWidget QPushButton#mute_button {
    min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; font-size: 18px;
    color: white; border: none; background: transparent; }
CAudioPlayerWidget QPushButton#close_button:hover, CAudioPlayerWidget QPushButton#close_button:pressed,
CAudioPlayerWidget QPushButton#play_button:hover, CAudioPlayerWidget QPushButton#play_button:pressed,
CAudioPlayerWidget QPushButton#mute_button:hover, CAudioPlayerWidget QPushButton#mute_button:pressed {
    color: rgba(239, 76, 79, 1); }
CAudioPlayerWidget QSlider#audio_slider { min-height: 16px; max-height: 16px; }
CAudioPlayerWidget QSlider::groove:horizontal { height: 4px; margin: 0 6px;
    background: rgba(0, 0, 0, 50); }
CAudioPlayerWidget QSlider::sub-page:horizontal { background: rgba(239, 76, 79, 1); margin: 6px 6px; }
CAudioPlayerWidget QSlider::add-page:horizontal { background: rgba(80, 80, 80, 1); margin: 6px 6px; }
CAudioPlayerWidget QSlider#audio_slider::handle:horizontal {
    width: 16px; height: 16px; margin: -6px; border-radius: 8px;
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                                stop:0 white, stop:0.4 white, stop:0.5 rgba(239, 76, 79, 0.6),
                                stop:0.8 rgba(239, 76, 79, 0.6)); }
)";

// The widths add up with the popup's layout margins: 8 + 16 + 8 fills the 32px.
const char kVolumeStyleSheet[] = R"(
CAudioVolumeTool { min-width: 32px; max-width: 32px; min-height: 100px; max-height: 100px;
    background-color: rgba(52, 52, 52, 1); border-radius: 4px; }
CAudioVolumeTool QSlider#audio_volume { min-width: 16px; max-width: 16px; min-height: 88px;
    max-height: 88px; }
CAudioVolumeTool QSlider::groove:vertical { width: 4px; margin: 6px 0;
    background: rgba(0, 0, 0, 50); }
CAudioVolumeTool QSlider::add-page:vertical { background: rgba(239, 76, 79, 1); }
CAudioVolumeTool QSlider::sub-page:vertical { background: rgba(80, 80, 80, 1); }
CAudioVolumeTool QSlider::handle:vertical { width: 10px; height: 10px; margin: -3px;
    border-radius: 5px; background: rgba(239, 76, 79, 1); }
)";

}  // namespace

// ---- CAudioVolumeTool ----------------------------------------------------------------

CAudioVolumeTool::CAudioVolumeTool(QWidget* parent) : QWidget(parent) {
    // As a window of its own the popup can extend beyond the audio window, where a plain child
    // widget would be clipped.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    m_slider = new CVolumeSlider(this);
    m_slider->setObjectName(QStringLiteral("audio_volume"));
    m_slider->setOrientation(Qt::Vertical);
    m_slider->setRange(0, 100);
    m_slider->setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(0);
    layout->addWidget(m_slider);
    setStyleSheet(QString::fromLatin1(kVolumeStyleSheet));
    // Forwards each value change as the popup's own signal; setVolume is the silent way in.
    connect(m_slider, &QSlider::valueChanged, this, &CAudioVolumeTool::sigAudioVolumeChange);
}

void CAudioVolumeTool::setVolume(int volume) {
    // Without the block, showing the current volume would run back into onAudioVolumeChange, which
    // also sets the mute state from the value.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(volume);
}

void CAudioVolumeTool::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    close();
}

void CAudioVolumeTool::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Checks the real cursor position, so a leave event that arrives with the cursor still inside
    // does not close the popup.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) close();
}

// ---- CAudioPlayerWidget --------------------------------------------------------------

CAudioPlayerWidget::CAudioPlayerWidget(QWidget* parent) : QWidget(parent) {
    if (CKtVoCore::instance()->isUseCefSelfRendering()) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        // This branch makes a top-level window, which needs the attribute for the style sheet's
        // 0.8 alpha to let the desktop show through.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    initUI();
    setStyleSheet(QString::fromLatin1(kAudioStyleSheet));
    connect(m_closeButton, &QPushButton::clicked, this, &CAudioPlayerWidget::onBtCloseClicked);
    connect(m_playButton, &QPushButton::clicked, this, &CAudioPlayerWidget::onBtPlayClicked);
    connect(m_muteButton, &QPushButton::clicked, this, &CAudioPlayerWidget::onBtMuteClicked);
    connect(m_muteButton, &CMuteButton::sigMouseEnter, this,
            &CAudioPlayerWidget::onBtMuteMouseEnter);
    connect(m_muteButton, &CMuteButton::sigMouseLeave, this,
            &CAudioPlayerWidget::onBtMuteMouseLeave);
    // Value changes only record and display the position; the press and release signals below
    // decide whether to seek.
    connect(m_slider, &QSlider::valueChanged, this, &CAudioPlayerWidget::onChangeAudioProgess);
    connect(m_slider, &CMediaSlider::sigMousePressed, this,
            &CAudioPlayerWidget::onUpdateAudioProgessPress);
    connect(m_slider, &CMediaSlider::sigMouseReleased, this,
            &CAudioPlayerWidget::onUpdateAudioProgessRelease);
}

CAudioPlayerWidget::~CAudioPlayerWidget() {
    sendCloseEvent(m_mediaId);
    if (m_player) {
        // Cut both ways first: the back end dies on its own thread while this
        // window's connections would still be walked here.
        disconnect(m_player, nullptr, this, nullptr);
        disconnect(this, nullptr, m_player, nullptr);
        // Deletion is left to the back end's own thread, as deleting it here could pull it away
        // from a slot running there. Its destroyed signal then reaches onThreadQuit.
        m_player->deleteLater();
        m_player = nullptr;
    }
    // Ends itself when the back end is gone.
    m_thread = nullptr;
}

void CAudioPlayerWidget::initUI() {
    VoClientGlobal::loadIconFont();
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("audio_name_label"));
    m_nameLabel->setText(tr("this is video name"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_closeButton =
        PlayerUi::iconButton<QPushButton>(QStringLiteral("close_button"), kGlyphClose, this);
    m_playButton =
        PlayerUi::iconButton<QPushButton>(QStringLiteral("play_button"), kGlyphPlay, this);
    m_slider = new CMediaSlider(this);
    m_slider->setObjectName(QStringLiteral("audio_slider"));
    m_slider->setOrientation(Qt::Horizontal);
    // Only the lower bound is known now; the maximum follows once a duration arrives.
    m_slider->setMinimum(0);
    m_slider->setCursor(Qt::PointingHandCursor);
    m_timeLabel = new QLabel(QStringLiteral("00:00/05:00"), this);
    m_timeLabel->setObjectName(QStringLiteral("time_label"));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the slider from changing length as the time text changes.
    m_timeLabel->setFixedWidth(75);
    m_muteButton =
        PlayerUi::iconButton<CMuteButton>(QStringLiteral("mute_button"), kGlyphSound, this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* title = new QHBoxLayout;
    // The left margin balances the close button: 21 margin + 20 button + 10 spacing = 51, which
    // centres the name in the window.
    title->setContentsMargins(51, 16, 21, 16);
    title->setSpacing(10);
    title->addWidget(m_nameLabel);
    title->addWidget(m_closeButton);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(21, 2, 21, 20);
    controls->setSpacing(0);
    controls->addWidget(m_playButton);
    controls->addSpacing(14);
    controls->addWidget(m_slider);
    controls->addSpacing(14);
    controls->addWidget(m_timeLabel);
    controls->addSpacing(20);
    controls->addWidget(m_muteButton);
    outer->addLayout(title);
    outer->addLayout(controls);
}

// Takes ownership of player. An existing back end is kept and the offered one deleted; the init
// methods pass null in that case, which delete ignores. With no back end yet, player must not be
// null.
void CAudioPlayerWidget::startPlayer(CBaseMediaPlayer* player, int type) {
    if (!m_thread) m_thread = new CMediaThread;
    if (!m_player)
        m_player = player;
    else
        delete player;
    m_playerType = type;
    // Qt refuses to move an object that has a parent, so the back end has to be created without
    // one.
    m_player->moveToThread(m_thread);
    // Tells the thread to quit once the back end is destroyed. That can happen after this window
    // is gone, which is why the thread gets no parent.
    connect(m_player, &QObject::destroyed, m_thread, &CMediaThread::onThreadQuit,
            Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
    connectPlayer();
}

void CAudioPlayerWidget::initSdkPlayer() {
    startPlayer(m_player ? nullptr : new CMediaPlayerSdk, 0);
}

void CAudioPlayerWidget::initRtcPlayer() {
    startPlayer(m_player ? nullptr : new CMediaPlayerRtc, 1);
    // Has to follow startPlayer, since onAudioVolumeChange returns at once without a back end. It
    // also clears the mute state, because the value is not 0.
    onAudioVolumeChange(kRtcStartVolume);
}

// The duration makes a round trip between threads: sigGetDuration queues onGetDuration on the back
// end, and its sigDuration queues onDuration here. The queued links make each slot run on its
// receiver's thread.
void CAudioPlayerWidget::connectPlayer() {
    if (!m_player) return;
    PlayerUi::connectReports(this, m_player);
    connect(m_player, &CBaseMediaPlayer::sigReplayMediaPlayer, this,
            &CAudioPlayerWidget::onReplayMediaPlayer, Qt::QueuedConnection);
    connect(m_player, &CBaseMediaPlayer::sigDuration, this, &CAudioPlayerWidget::onDuration,
            Qt::QueuedConnection);
    connect(this, &CAudioPlayerWidget::sigGetDuration, m_player, &CBaseMediaPlayer::onGetDuration,
            Qt::QueuedConnection);
    PlayerUi::connectCommands(this, m_player);
}

bool CAudioPlayerWidget::sliderUsable() const {
    // Callers divide by the scale, so a scale of 0 must stop them first.
    return m_slider && CMediaSlider::valueScale() != 0;
}

void CAudioPlayerWidget::openMedia(const QString& path, qint64 startPos, bool paused) {
    // Outlives this call: onOpenCompleted reads it to choose between play and pause.
    m_paused = paused;
    m_path = path;
    m_startPos = startPos;
    if (m_playerType == 1 && paused) {
        // Mixing starts only on the play click; until then only the duration is known.
        m_opened = false;
        // With m_opened false this only sends a request, so m_duration may still be 0 in the next
        // lines. onDuration sets the slider's maximum again when the answer comes.
        refreshDuration();
        if (sliderUsable()) m_slider->setMaximum(int(m_duration * CMediaSlider::valueScale()));
        onChangeAudioProgess(m_progressValue);
        return;
    }
    m_opened = true;
    emit sigOpenMediaPlayer(path, startPos);
}

void CAudioPlayerWidget::setMediaName(const QString& name) {
    const QSignalBlocker block(m_nameLabel);
    m_nameLabel->setText(name);
}

// Uses two routes. A deferred RTC open asks by path, and only while no duration is known; the
// answer arrives later in onDuration. Otherwise the back end is asked directly, and a failed or
// zero answer leaves the last known duration in place.
void CAudioPlayerWidget::refreshDuration() {
    if (rtcDeferred()) {
        if (m_duration == 0) emit sigGetDuration(m_path);
        return;
    }
    if (!m_player) return;
    int64_t duration = 0;
    if (m_player->getDuration(duration) && duration != 0) m_duration = duration;
}

void CAudioPlayerWidget::onDuration(int64_t duration) {
    // Zero counts as unknown and does not overwrite a duration found earlier.
    if (duration != 0) m_duration = duration;
    if (!sliderUsable()) return;
    m_slider->setMaximum(int(m_duration * CMediaSlider::valueScale()));
    onChangeAudioProgess(m_progressValue);
}

// The slider's range is set before playback is requested, so that position reports are not clipped
// to an old maximum.
void CAudioPlayerWidget::onOpenCompleted() {
    refreshDuration();
    if (sliderUsable()) m_slider->setMaximum(int(m_duration * CMediaSlider::valueScale()));
    onChangeAudioProgess(m_progressValue);
    if (m_paused)
        emit sigPauseMediaPlayer();
    else
        emit sigPlayMediaPlayer();
}

void CAudioPlayerWidget::onPlayFailed() {}

void CAudioPlayerWidget::onBtPlayClicked() {
    if (rtcDeferred()) {
        // Set before the emit: from here on rtcDeferred() is false, so later clicks toggle
        // playback and slider moves stop rewriting m_startPos.
        m_opened = true;
        emit sigOpenMediaPlayer(m_path, m_startPos);
        m_startPos = 0;
        // Makes onOpenCompleted start playing instead of pausing.
        m_paused = false;
        return;
    }
    if (!m_player) return;
    if (m_player->isCompleted()) {
        onUpdatePlayPosition(0);
        // Needed besides the line above, which moves the slider with its signals blocked and so
        // leaves m_progressValue at the old place.
        onChangeAudioProgess(0);
        emit sigStopMediaPlayer();
        openMedia(m_path, 0, false);
    } else if (m_player->isPlaying()) {
        emit sigPauseMediaPlayer();
    } else {
        emit sigPlayMediaPlayer();
    }
}

void CAudioPlayerWidget::onChangeAudioProgess(int value) {
    // Recorded even when the slider is unusable. The divisions below drop the remainder: with a
    // scale of 1000, 12500 becomes 12.
    m_progressValue = value;
    if (!sliderUsable()) return;
    const qint64 scale = CMediaSlider::valueScale();
    // While the open is deferred there is nothing to seek in, so the chosen point becomes the
    // place where the play click will start.
    if (rtcDeferred()) m_startPos = value / scale;
    updateTimeLabel(value / scale);
}

void CAudioPlayerWidget::onUpdateAudioProgessPress() {
    onUpdateAudioProgess(true);
}

void CAudioPlayerWidget::onUpdateAudioProgessRelease() {
    onUpdateAudioProgess(false);
}

void CAudioPlayerWidget::onUpdateAudioProgess(bool isPressed) {
    qDebug() << "onUpdateAudioProgess" << m_progressValue / 1000;
    if (!sliderUsable()) return;
    const qint64 scale = CMediaSlider::valueScale();
    if (m_player && m_player->isCompleted()) {
        // After the end, a press does nothing yet; the release stops the back end and opens the
        // media again at the chosen point.
        if (isPressed) return;
        emit sigStopMediaPlayer();
        openMedia(m_path, m_progressValue / scale, false);
        return;
    }
    int64_t position = 0;
    if (m_player) m_player->getPosition(position);
    // Compares whole positions, so small slider differences cause no seek: with a scale of 1000,
    // 12500 against position 12 is equal. Without a back end, position stays 0.
    if (position != m_progressValue / scale) emit sigSeekMediaPlayer(m_progressValue / scale);
}

void CAudioPlayerWidget::onUpdatePlayPosition(int64_t position) {
    // A pressed slider belongs to the user, so reports do not move it. The block keeps playback
    // progress from being taken for user input in onChangeAudioProgess.
    if (m_slider && !m_slider->isPressed()) {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(position * CMediaSlider::valueScale()));
    }
    updateTimeLabel(position);
}

void CAudioPlayerWidget::updateTimeLabel(qint64 position) {
    PlayerUi::showPlayTime(m_timeLabel, position, m_duration);
}

void CAudioPlayerWidget::onUpdatePlayStatus(bool bPlay) {
    m_playButton->setText(bPlay ? kGlyphPlay : kGlyphPause);
}

void CAudioPlayerWidget::onReplayMediaPlayer() {
    qint64 position = 0;
    if (sliderUsable()) position = m_slider->value() / CMediaSlider::valueScale();
    // Position and play state are read before the stop request, which would change them. The media
    // then reopens where it was, playing or paused as before; no back end counts as paused.
    const bool paused = !m_player || !m_player->isPlaying();
    emit sigStopMediaPlayer();
    openMedia(m_path, position, paused);
}

void CAudioPlayerWidget::getVolumeAndMute(int& volume, bool& mute) {
    // Leaves both arguments untouched, so the caller's starting values serve as defaults.
    if (!m_player) return;
    m_player->getVolume(volume);
    m_player->getMute(mute);
}

void CAudioPlayerWidget::refreshMuteButton() {
    int volume = 100;
    bool mute = false;
    getVolumeAndMute(volume, mute);
    m_muteButton->setText(mute ? kGlyphMuted : kGlyphSound);
}

void CAudioPlayerWidget::onAudioVolumeChange(int value) {
    if (!m_player) return;
    m_player->setVolume(value);
    // Volume 0 mutes and any other value unmutes, so dragging the slider up from 0 also brings the
    // sound back.
    m_player->setMute(value == 0);
    refreshMuteButton();
}

void CAudioPlayerWidget::onBtMuteClicked() {
    if (!m_player) return;
    bool mute = false;
    if (m_player->getMute(mute) && m_player->setMute(!mute)) refreshMuteButton();
    // Reads the state again instead of trusting the toggle. Cleared first, so a failed read counts
    // as sound on and shows the popup.
    mute = false;
    m_player->getMute(mute);
    if (mute)
        hideVolumeTool();
    else
        showVolumeTool();
}

void CAudioPlayerWidget::onBtMuteMouseEnter() {
    showVolumeTool();
}

void CAudioPlayerWidget::onBtMuteMouseLeave() {
    // Moving from the button onto the popup must not close it; from then on the popup's own
    // leaveEvent takes over.
    if (m_volumeTool && m_volumeTool->frameGeometry().contains(QCursor::pos())) return;
    hideVolumeTool();
}

void CAudioPlayerWidget::showVolumeTool() {
    if (!m_volumeTool) {
        m_volumeTool = new CAudioVolumeTool(this);
        connect(m_volumeTool, &CAudioVolumeTool::sigAudioVolumeChange, this,
                &CAudioPlayerWidget::onAudioVolumeChange);
    }
    if (!m_muteButton) return;
    const QPoint anchor = m_muteButton->mapToGlobal(QPoint(m_muteButton->width() / 2, 0));
    // Shown before it is placed, because showing applies the style sheet's 32 by 100 size, which
    // the next lines read. With the anchor at (400, 500) the popup's corner lands at (384, 400),
    // centred and ending at the button's top.
    m_volumeTool->show();
    m_volumeTool->setGeometry(anchor.x() - m_volumeTool->width() / 2,
                              anchor.y() - m_volumeTool->height(), m_volumeTool->width(),
                              m_volumeTool->height());
    if (m_player) {
        int volume = 100;
        if (!m_player->getVolume(volume)) volume = 100;
        m_volumeTool->setVolume(volume);
    }
}

void CAudioPlayerWidget::hideVolumeTool() {
    if (!m_volumeTool) return;
    m_volumeTool->close();
    // close() only schedules deletion, so the pointer is cleared at once; otherwise a quick
    // showVolumeTool would reuse the dying popup.
    m_volumeTool = nullptr;
}

void CAudioPlayerWidget::onBtCloseClicked() {
    // Both requests go out while the connections still exist; the destructor that follows close()
    // cuts them.
    emit sigStopMediaPlayer();
    emit sigReleaseMediaPlayer();
    close();
}

void CAudioPlayerWidget::sendCloseEvent(const QString& mediaId) {
    PlayerPageMessages::sendCloseEvent(mediaId);
}

void CAudioPlayerWidget::paintEvent(QPaintEvent* event) {
    // A QWidget subclass does not draw its style sheet background by itself.
    PlayerUi::paintStyledBackground(this);
    QWidget::paintEvent(event);
}

void CAudioPlayerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask is tied to the pixel size, so each resize builds a new one. Pixels left at color0,
    // outside the rounded corners, are neither drawn nor clickable.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(mask.rect(), 4.0, 4.0, Qt::AbsoluteSize);
    setMask(mask);
}

/*
 * Plays audio through Agora's audio mixing, reached by way of CKtAgoraControl, and owns no player
 * itself. Commands are carried out on the bridge's thread while the caller waits, but their
 * success is not reported back. What really happened arrives as mixing state reports, which drive
 * the window's signals and the position timer. Volume, mute, duration and an early seek are
 * remembered here, because the bridge can give 0 or may not be ready to take them.
 */
#include "cmediaplayerrtc.h"

#include "cktagoracontrol.h"

#include <QThread>

#include <type_traits>

using KtGlobal::MediaAction;
using KtGlobal::MediaType;

namespace {

const int kPositionIntervalMs = 1000;
// The states onAudioMixingStateChanged acts on; it ignores other values.
const int kMixingPlaying = 710;
const int kMixingPaused = 711;
const int kMixingStopped = 713;
const int kMixingFailed = 714;

// The bridge is driven from its own (the GUI) thread only. The mixing
// reports and the position timer run on the media thread; from there a call
// waits for the GUI thread to make it. The GUI thread never waits for a media
// thread while its back end still runs, so this cannot lock up.
template <typename Call>
auto onBridgeThread(Call call) -> decltype(call(CKtAgoraControl::instance())) {
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    using Result = decltype(call(bridge));
    // A blocking queued call to the thread one is already on would wait for itself forever, so
    // that case is called directly.
    if (QThread::currentThread() == bridge->thread()) return call(bridge);
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(
            bridge, [&] { call(bridge); }, Qt::BlockingQueuedConnection);
    } else {
        // Capturing by reference works because this frame stays blocked until the call has run. If
        // the call cannot be delivered, the value-initialised result is returned.
        Result result{};
        QMetaObject::invokeMethod(
            bridge, [&] { result = call(bridge); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

void mixing(MediaAction action, const QString& text = QString(), int value = 0) {
    onBridgeThread([&](CKtAgoraControl* bridge) { bridge->onMediaControl(action, text, value); });
}

int mixingVolume() {
    return onBridgeThread(
        [](CKtAgoraControl* bridge) { return bridge->getDeviceVolume(MediaType::AUDIO_MIXING); });
}

}  // namespace

CMediaPlayerRtc::CMediaPlayerRtc(QObject* parent)
    : CBaseMediaPlayer(parent), m_positionTimer(this) {
    // The timer is a child of this object, so it moves along when the player is moved to its media
    // thread and fires there.
    m_positionTimer.setInterval(kPositionIntervalMs);
    m_positionTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_positionTimer, &QTimer::timeout, this, &CMediaPlayerRtc::onMediaPosChange);
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    connect(bridge, &CKtAgoraControl::sigAudioMixingStateChanged, this,
            &CMediaPlayerRtc::onAudioMixingStateChanged);
    connect(bridge, &CKtAgoraControl::sigJoinChannelToMediaPlayer, this,
            &CMediaPlayerRtc::onJoinChannelToMediaPlayer);
}

CMediaPlayerRtc::~CMediaPlayerRtc() = default;

bool CMediaPlayerRtc::open(const QString& path, int64_t startPos) {
    // Makes the next playing report count as an opening; left set, sigOpenCompleted would not be
    // sent for the new file.
    m_openReported = false;
    mixing(MediaAction::MIXING_START, path, int(startPos));
    // Follows the command, not the bridge's report, so isPlaying() tells what was last asked for.
    m_playing = true;
    return true;
}

bool CMediaPlayerRtc::play() {
    mixing(MediaAction::MIXING_RESUME);
    m_playing = true;
    return true;
}

bool CMediaPlayerRtc::pause() {
    mixing(MediaAction::MIXING_PAUSE);
    m_playing = false;
    return true;
}

bool CMediaPlayerRtc::stop() {
    mixing(MediaAction::MIXING_STOP);
    m_playing = false;
    return true;
}

bool CMediaPlayerRtc::seek(int64_t pos) {
    // False means the seek is remembered, not refused. There is one place for it, so a later early
    // seek replaces the one before.
    if (m_mixingStarted) {
        mixing(MediaAction::MIXING_SEEK, QString(), int(pos));
        return true;
    }
    // Issued at the first playing report.
    m_pendingSeek = pos;
    return false;
}

bool CMediaPlayerRtc::setMute(bool mute) {
    // Muting is volume 0 on the bridge. m_volume is left alone so that unmuting can bring it back.
    m_muted = mute;
    mixing(MediaAction::MIXING_VOLUME, QString(), mute ? 0 : m_volume.load());
    return true;
}

bool CMediaPlayerRtc::getMute(bool& mute) {
    // The bridge knows only a volume, so one set to 0 also reads as muted.
    mute = mixingVolume() == 0;
    m_muted = mute;
    return true;
}

bool CMediaPlayerRtc::setVolume(int volume) {
    mixing(MediaAction::MIXING_VOLUME, QString(), volume);
    m_volume = volume;
    return true;
}

bool CMediaPlayerRtc::getVolume(int& volume) {
    const int v = mixingVolume();
    // 0 may just mean muted, so the remembered volume is given instead: at 60 and muted, the
    // caller still gets 60.
    if (v != 0) {
        volume = v;
        m_volume = v;
    } else {
        volume = m_volume;
    }
    return true;
}

bool CMediaPlayerRtc::getPosition(int64_t& position) {
    position = int64_t(onBridgeThread([](CKtAgoraControl* bridge) {
        return bridge->getCurrentPosition(MediaType::AUDIO_MIXING);
    }));
    return true;
}

bool CMediaPlayerRtc::getDuration(const QString& path, int64_t& duration) {
    int64_t d = onBridgeThread([&](CKtAgoraControl* bridge) {
        return bridge->getDuration(MediaType::AUDIO_MIXING, path);
    });
    // 0 is taken as "not known", and the last nonzero duration stands in for it. The cache also
    // serves the end test when mixing stops.
    if (d != 0)
        m_durationCache = d;
    else
        d = m_durationCache;
    duration = d;
    return true;
}

bool CMediaPlayerRtc::getDuration(int64_t& duration) {
    int64_t d = onBridgeThread(
        [](CKtAgoraControl* bridge) { return bridge->getDuration(MediaType::AUDIO_MIXING); });
    if (d != 0)
        m_durationCache = d;
    else
        d = m_durationCache;
    duration = d;
    return true;
}

bool CMediaPlayerRtc::isPlaying() {
    return m_playing;
}

bool CMediaPlayerRtc::isCompleted() {
    int64_t position = 0;
    int64_t duration = 0;
    // Before a duration is known both values can be 0, which also counts as completed.
    return getPosition(position) && getDuration(duration) && position >= duration;
}

bool CMediaPlayerRtc::setViewOption(int) {
    return true;
}

bool CMediaPlayerRtc::setRenderOption(int) {
    return true;
}

void CMediaPlayerRtc::onReleaseMediaPlayer() {}

void CMediaPlayerRtc::onOpenMediaPlayer(QString path, int64_t startPos) {
    open(path, startPos);
}

void CMediaPlayerRtc::onPlayMediaPlayer() {
    play();
}

void CMediaPlayerRtc::onStopMediaPlayer() {
    stop();
}

void CMediaPlayerRtc::onPauseMediaPlayer() {
    pause();
}

void CMediaPlayerRtc::onSeekMediaPlayer(int64_t pos) {
    seek(pos);
    // The window's slider shows the wanted place at once, also for a remembered seek.
    emit sigUpdatePlayPosition(pos);
}

void CMediaPlayerRtc::onGetDuration(QString path) {
    int64_t duration = 0;
    getDuration(path, duration);
    // Sent even when the duration is 0, so the window gets an answer to each request.
    emit sigDuration(duration);
}

void CMediaPlayerRtc::onAudioMixingStateChanged(int state) {
    switch (state) {
        case kMixingPlaying: {
            if (!m_openReported) {
                // Volume first, then mute: setVolume sends the real level, which would undo a mute
                // set before it.
                setVolume(m_volume);
                setMute(m_muted);
                int64_t duration = 0;
                // Called for its side effect of filling the duration cache.
                getDuration(duration);
                emit sigOpenCompleted();
                emit sigUpdatePlayStatus(true);
                m_openReported = true;
            } else {
                emit sigUpdatePlayStatus(false);
            }
            // Must be set before the remembered seek is issued, or seek() would only store it
            // again; onMediaPosChange also returns early without it.
            m_mixingStarted = true;
            // Takes the seek and resets it in one step; -1 means that none is waiting.
            const int64_t pending = m_pendingSeek.exchange(-1);
            if (pending != -1) seek(pending);
            onMediaPosChange();
            m_positionTimer.start();
            break;
        }
        case kMixingPaused:
        case kMixingFailed:
            emit sigUpdatePlayStatus(true);
            m_positionTimer.stop();
            // One last reading, so the slider shows where playback halted.
            onMediaPosChange();
            break;
        case kMixingStopped:
            // A stop counts as the end of the file when the last position is within 2 ms of the
            // duration. With a duration of 60000, a last position of 59999 moves the slider to
            // 60000, while 30000 leaves it where it is.
            if (m_durationCache - m_lastPosition <= 2) {
                m_lastPosition = 0;
                emit sigUpdatePlayPosition(m_durationCache);
            }
            emit sigUpdatePlayStatus(true);
            m_positionTimer.stop();
            break;
        default:
            break;
    }
}

void CMediaPlayerRtc::onLeaveChannelToMediaPlayer() {
    stop();
}

void CMediaPlayerRtc::onJoinChannelToMediaPlayer() {
    // Nothing is restarted here; the window is asked to do it.
    emit sigReplayMediaPlayer();
}

void CMediaPlayerRtc::onMediaPosChange() {
    if (!m_mixingStarted) return;
    int64_t position = 0;
    getPosition(position);
    // A position of 0 is treated as no reading, so neither the slider nor m_lastPosition jumps
    // back.
    if (position == 0) return;
    m_lastPosition = position;
    emit sigUpdatePlayPosition(position);
}

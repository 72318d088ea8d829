#include "cmediaplayersdk.h"

#include "session/ktvocore.h"
#include "sysinfo.h"

#include <QDebug>
#include <QTimer>

using namespace KtMediaPlayer;

namespace {

// -1 not yet known, else 0 or 1.
std::atomic<int> g_virtualMachine{-1};

const int kSettleMs = 100;

}  // namespace

CMediaPlayerSdk::CMediaPlayerSdk() : CBaseMediaPlayer(nullptr) {
    initMediaPlayer();
    connect(this, &CBaseMediaPlayer::sigOpenCompleted, this, &CMediaPlayerSdk::onOpenCompleted,
            Qt::QueuedConnection);
}

CMediaPlayerSdk::~CMediaPlayerSdk() {
    release();
}

void CMediaPlayerSdk::initMediaPlayer() {
    qDebug() << "CMediaPlayerSdk::initMediaPlayer 0";
    if (!m_player) {
        qDebug() << "CMediaPlayerSdk::initMediaPlayer 1";
        m_player = createAgoraMediaPlayer();
        qDebug() << "CMediaPlayerSdk::initMediaPlayer 2";
    }
    if (IMediaPlayer* player = m_player) {
        qDebug() << "CMediaPlayerSdk::initMediaPlayer 3";
        player->initialize(PlayerContext());
        qDebug() << "CMediaPlayerSdk::initMediaPlayer 4";
        player->registerPlayerObserver(this);
        qDebug() << "CMediaPlayerSdk::initMediaPlayer 5";
    }
    qDebug() << "CMediaPlayerSdk::initMediaPlayer 6";
}

bool CMediaPlayerSdk::isVirtualMachineName(const QString& productName) {
    static const char* const kMarkers[] = {"Virtual", "KVM", "VMware", "HVM", "RHEV", "VMLite"};
    for (const char* marker : kMarkers) {
        if (productName.contains(QLatin1String(marker), Qt::CaseSensitive)) return true;
    }
    return false;
}

bool CMediaPlayerSdk::isVirtualMachine() {
    int known = g_virtualMachine.load();
    if (known < 0) {
        known = isVirtualMachineName(KtVoPlatform::SysInfo::productName()) ? 1 : 0;
        g_virtualMachine = known;
    }
    return known == 1;
}

void CMediaPlayerSdk::resetVirtualMachineCheck() {
    g_virtualMachine = -1;
}

bool CMediaPlayerSdk::sdkPlaying() {
    IMediaPlayer* player = m_player;
    return player && player->getState() == PLAYER_STATE_PLAYING;
}

bool CMediaPlayerSdk::open(const QString& path, int64_t startPos) {
    IMediaPlayer* player = m_player;
    if (!player) return false;
    if (isVirtualMachine() ||
        CKtVoCore::instance()->m_appConfig.serverConfig.getAgoraPlayerUseSoftwareDecoding()) {
        qDebug() << "video_decoder_type#1";
        player->setPlayerOption(kOptionVideoDecoderType, 1);
    }
    player->setPlayerOption(kOptionEnableReadTimeout, 1);
    qDebug() << "CMediaPlayerSdk::open 0";
    bool result = false;
    if (player->open(path.toUtf8().constData(), startPos) == PLAYER_OK) {
        qDebug() << "CMediaPlayerSdk::open 1";
        m_playing = false;
        m_seekReady = false;
        m_pendingSeek = -1;
        m_opened = false;
        m_pendingPlayRequest = -1;
        result = true;
    } else {
        qDebug() << "CMediaPlayerSdk::open 2";
        m_playing = sdkPlaying();
    }
    qDebug() << "CMediaPlayerSdk::open 3";
    return result;
}

bool CMediaPlayerSdk::play() {
    IMediaPlayer* player = m_player;
    if (!player) return false;
    if (!m_opened) {
        m_pendingPlayRequest = 1;
        return false;
    }
    if (player->play() != PLAYER_OK) {
        m_playing = sdkPlaying();
        qDebug() << "==========CMediaPlayerSdk::play() fail";
        return false;
    }
    emit sigUpdatePlayStatus(false);
    m_playing = true;
    qDebug() << "==========CMediaPlayerSdk::play() success";
    return true;
}

bool CMediaPlayerSdk::pause() {
    IMediaPlayer* player = m_player;
    if (!player) return false;
    if (!m_opened) {
        m_pendingPlayRequest = 0;
        return false;
    }
    if (player->pause() != PLAYER_OK) {
        m_playing = sdkPlaying();
        qDebug() << "==========CMediaPlayerSdk::pause() fail";
        return false;
    }
    emit sigUpdatePlayStatus(true);
    m_playing = false;
    qDebug() << "==========CMediaPlayerSdk::pause() success";
    return true;
}

bool CMediaPlayerSdk::stop() {
    IMediaPlayer* player = m_player;
    if (!player) return false;
    if (player->stop() != PLAYER_OK) {
        m_playing = sdkPlaying();
        qDebug() << "==========CMediaPlayerSdk::stop() fail";
        return false;
    }
    m_playing = false;
    qDebug() << "==========CMediaPlayerSdk::stop() success";
    return true;
}

bool CMediaPlayerSdk::seek(int64_t pos) {
    if (pos < 0) pos = 0;
    IMediaPlayer* player = m_player;
    if (!player) return false;
    // One seek in flight: a later one waits, replacing any older waiting one.
    bool ready = true;
    if (!m_seekReady.compare_exchange_strong(ready, false)) {
        m_pendingSeek = pos;
        return false;
    }
    if (player->seek(pos) != PLAYER_OK) {
        qDebug().noquote() << "\n=====CMediaPlayerSdk::seek::fail";
        m_seekReady = true;
        return false;
    }
    qDebug().noquote() << "\n=====CMediaPlayerSdk::seek:" << pos;
    return true;
}

void CMediaPlayerSdk::applyPendingSeek() {
    m_seekReady = true;
    const int64_t pending = m_pendingSeek.exchange(-1);
    if (pending != -1) seek(pending);
}

void CMediaPlayerSdk::onOpenCompleted() {
    qDebug() << "=========CMediaPlayerSdk::onOpenCompleted()";
    QTimer::singleShot(kSettleMs, this, &CMediaPlayerSdk::onOpenSettled);
}

void CMediaPlayerSdk::onOpenSettled() {
    m_opened = true;
    m_seekReady = true;
    if (m_pendingPlayRequest == 1)
        play();
    else
        applyPendingSeek();
}

void CMediaPlayerSdk::onPlayerStateChanged(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_REASON) {
    switch (int(state)) {
        case PLAYER_STATE_OPENING:
            emit sigUpdatePlayStatus(true);
            break;
        case PLAYER_STATE_OPEN_COMPLETED: {
            int64_t duration = 0;
            getDuration(duration);
            setVolume(m_volume);
            setMute(m_muted);
            emit sigOpenCompleted();
            emit sigUpdatePlayStatus(true);
            break;
        }
        case PLAYER_STATE_PLAYING:
        case PLAYER_STATE_PAUSED:
            applyPendingSeek();
            break;
        case PLAYER_STATE_PLAYBACK_COMPLETED: {
            const int64_t duration = m_durationCache;
            // The last position report can fall just short of the end.
            if (duration - m_lastPosition <= 2) {
                m_lastPosition = 0;
                emit sigUpdatePlayPosition(duration);
            }
            emit sigUpdatePlayStatus(true);
            emit sigPlayCompleted();
            break;
        }
        case PLAYER_STATE_FAILED:
            emit sigUpdatePlayStatus(true);
            emit sigPlayFailed();
            break;
        default:
            break;
    }
}

void CMediaPlayerSdk::onPositionChanged(int64_t position) {
    // Reports of the old place while a seek runs would pull the slider back.
    if (!m_seekReady) return;
    m_lastPosition = position;
    emit sigUpdatePlayPosition(position);
}

void CMediaPlayerSdk::onPlayerEvent(MEDIA_PLAYER_EVENT event) {
    switch (int(event)) {
        case PLAYER_EVENT_SEEK_COMPLETE:
            applyPendingSeek();
            break;
        case PLAYER_EVENT_SEEK_ERROR:
            qDebug().noquote() << "\n=====CMediaPlayerSdk::seek::PLAYER_EVENT_SEEK_ERROR";
            applyPendingSeek();
            break;
        default:
            break;
    }
}

void CMediaPlayerSdk::onMetaData(int, const void*, int) {}
void CMediaPlayerSdk::onBufferUpdated(int64_t, int) {}
void CMediaPlayerSdk::onPlayerInfo(int, int) {}
void CMediaPlayerSdk::onPreloadCompleted() {}

bool CMediaPlayerSdk::setMute(bool mute) {
    if (IMediaPlayer* player = m_player) {
        m_muted = mute;
        player->mute(mute);
    }
    return true;
}

bool CMediaPlayerSdk::getMute(bool& mute) {
    if (IMediaPlayer* player = m_player) {
        bool value = false;
        if (player->getMute(value) == PLAYER_OK) {
            m_muted = value;
            mute = value;
        } else {
            mute = m_muted;
        }
    }
    return true;
}

bool CMediaPlayerSdk::setVolume(int volume) {
    if (IMediaPlayer* player = m_player) {
        m_volume = volume;
        player->adjustPlayoutVolume(volume);
    }
    return true;
}

bool CMediaPlayerSdk::getVolume(int& volume) {
    if (IMediaPlayer* player = m_player) {
        int value = 0;
        if (player->getPlayoutVolume(value) == PLAYER_OK) {
            m_volume = value;
            volume = value;
        } else {
            volume = m_volume;
        }
    }
    return true;
}

bool CMediaPlayerSdk::getPosition(int64_t& position) {
    IMediaPlayer* player = m_player;
    return player && player->getPlayPosition(position) == PLAYER_OK;
}

bool CMediaPlayerSdk::getDuration(int64_t& duration) {
    if (IMediaPlayer* player = m_player) {
        int64_t value = 0;
        if (player->getDuration(value) == PLAYER_OK) {
            m_durationCache = value;
            duration = value;
        } else {
            duration = m_durationCache;
        }
    }
    return true;
}

bool CMediaPlayerSdk::isPlaying() {
    return m_playing;
}

bool CMediaPlayerSdk::isCompleted() {
    IMediaPlayer* player = m_player;
    if (!player) return false;
    if (player->getState() == PLAYER_STATE_PLAYBACK_COMPLETED) return true;
    int64_t position = 0;
    int64_t duration = 0;
    return player->getPlayPosition(position) == PLAYER_OK &&
           player->getDuration(duration) == PLAYER_OK && position >= duration;
}

bool CMediaPlayerSdk::setViewOption(int option) {
    IMediaPlayer* player = m_player;
    return player && player->setView(option) == PLAYER_OK;
}

bool CMediaPlayerSdk::setRenderOption(int option) {
    IMediaPlayer* player = m_player;
    return player && player->setRenderMode(option) == PLAYER_OK;
}

bool CMediaPlayerSdk::registerVideoFrameObserver(
    agora::media::base::IVideoFrameObserver* observer) {
    IMediaPlayer* player = m_player;
    if (!player || player->registerVideoFrameObserver(observer) != PLAYER_OK) return false;
    m_frameObserver = observer;
    return true;
}

bool CMediaPlayerSdk::unregisterVideoFrameObserver(
    agora::media::base::IVideoFrameObserver* observer) {
    IMediaPlayer* player = m_player;
    if (!player || player->unregisterVideoFrameObserver(observer) != PLAYER_OK) return false;
    m_frameObserver = nullptr;
    return true;
}

int CMediaPlayerSdk::getPlayerState() {
    IMediaPlayer* player = m_player;
    return player ? int(player->getState()) : 0;
}

void CMediaPlayerSdk::release() {
    IMediaPlayer* player = m_player;
    if (!player) return;
    stop();
    if (auto* observer = m_frameObserver.exchange(nullptr))
        player->unregisterVideoFrameObserver(observer);
    player->unregisterPlayerObserver(this);
    m_player = nullptr;
    player->release(true);
}

void CMediaPlayerSdk::onReleaseMediaPlayer() {
    release();
}

void CMediaPlayerSdk::onOpenMediaPlayer(QString path, int64_t startPos) {
    open(path, startPos);
}

void CMediaPlayerSdk::onPlayMediaPlayer() {
    play();
}

void CMediaPlayerSdk::onStopMediaPlayer() {
    stop();
}

void CMediaPlayerSdk::onPauseMediaPlayer() {
    pause();
}

void CMediaPlayerSdk::onSeekMediaPlayer(int64_t pos) {
    seek(pos);
}

/*
 * Gives media back ends neutral defaults for calls they may leave out, returning false or 0 or
 * doing nothing, and registers int64_t with Qt in the constructor, before the object can send one
 * through a queued signal.
 */
#include "cbasemediaplayer.h"

#include <QMetaType>

CBaseMediaPlayer::CBaseMediaPlayer(QObject* parent) : QObject(parent) {
    registerMediaPlayerMetaTypes();
}

CBaseMediaPlayer::~CBaseMediaPlayer() = default;

bool CBaseMediaPlayer::getDuration(const QString&, int64_t&) {
    return false;
}

bool CBaseMediaPlayer::registerVideoFrameObserver(agora::media::base::IVideoFrameObserver*) {
    return false;
}

bool CBaseMediaPlayer::unregisterVideoFrameObserver(agora::media::base::IVideoFrameObserver*) {
    return false;
}

int CBaseMediaPlayer::getPlayerState() {
    return 0;
}

void CBaseMediaPlayer::onGetDuration(QString) {}

void registerMediaPlayerMetaTypes() {
    // The signals name the type "int64_t"; queued delivery needs that exact name.
    qRegisterMetaType<int64_t>("int64_t");
}

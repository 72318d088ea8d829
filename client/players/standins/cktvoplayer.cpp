/*
 * Logs each player request under one class name; only play() changes the object, and no signal is
 * emitted.
 */
#include "cktvoplayer.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CKtVoPlayer";
}

CKtVoPlayer::CKtVoPlayer(int backEnd, const QString& userId, QWidget* parent)
    : QWidget(parent), m_backEnd(backEnd), m_userId(userId) {}

// A second play() replaces the URL, and state() stays 1. startMs is logged but not kept.
void CKtVoPlayer::play(const QString& url, qint64 startMs) {
    StandinCalls::stub(kClass, "play", url, startMs);
    m_url = url;
    m_state = 1;
}

// Leaves state() and url() as play() set them.
void CKtVoPlayer::stop() {
    StandinCalls::stub(kClass, "stop");
}

void CKtVoPlayer::seek(qint64 ms) {
    StandinCalls::stub(kClass, "seek", ms);
}

void CKtVoPlayer::setMute(bool mute) {
    StandinCalls::stub(kClass, "setMute", mute);
}

void CKtVoPlayer::setPlayerVisible(bool visible) {
    StandinCalls::stub(kClass, "setPlayerVisible", visible);
}

void CKtVoPlayer::updateView() {
    StandinCalls::stub(kClass, "updateView");
}

void CKtVoPlayer::resizePlayer(int w, int h) {
    StandinCalls::stub(kClass, "resizePlayer", w, h);
}

void CKtVoPlayer::setPlayerGeometry(int x, int y, int w, int h) {
    StandinCalls::stub(kClass, "setPlayerGeometry", x, y, w, h);
}

/*
 * Turns the teacher's player actions into CSocketControl requests. Each sync method first asks
 * canSync(), then most of them update m_info, which supplies the media id and the latest progress
 * and geometry for the request. A timer adds a progress report every 3 s. Closing goes through the
 * media manager as a scheduled close, which a later open cancels.
 */
#include "csyncvideoplayercontrol.h"

#include "cmediaplayermanager.h"
#include "core/csocketcontrol.h"
#include "cvideoplayerwidget.h"
#include "playtime.h"
#include "session/ktvocore.h"

#include <QDebug>

namespace {
const int kProgressIntervalMs = 3000;
}

CSyncVideoPlayerControl::CSyncVideoPlayerControl(const MediaInfo* info, CVideoPlayerWidget* window)
    : m_window(window) {
    // Kept as a copy, so the caller's record need not outlive this object; a null one leaves the
    // defaults.
    if (info) m_info = *info;
    // The role is checked once, here, but the lesson state at every tick through canSync(). A
    // window opened before the lesson therefore starts reporting once the lesson runs.
    if (CKtVoCore::instance()->isSelfTeacher()) {
        connect(&m_progressTimer, &QTimer::timeout, this,
                &CSyncVideoPlayerControl::onSyncVideoProgess);
        m_progressTimer.start(kProgressIntervalMs);
    }
}

CSyncVideoPlayerControl::~CSyncVideoPlayerControl() {
    m_progressTimer.stop();
}

bool CSyncVideoPlayerControl::canSync() {
    CKtVoCore* core = CKtVoCore::instance();
    return core->isSelfTeacher() && core->m_courseInfo.progress == QLatin1String("IN_LESSON");
}

// Sets seconds and milliseconds from the same reading, so a request never mixes two positions.
void CSyncVideoPlayerControl::storePosition(int positionMs) {
    m_info.mediaProgress = roundMsToSeconds(positionMs);
    m_info.mediaProgressMillis = positionMs;
}

void CSyncVideoPlayerControl::syncOpenMedia(int positionMs, double left, double top, double width,
                                            double height, bool fullScreen, bool paused) {
    if (!canSync()) return;
    storePosition(positionMs);
    m_info.left = left;
    m_info.top = top;
    m_info.width = width;
    m_info.height = height;
    m_info.fullScreen = fullScreen;
    m_info.paused = paused;
    qInfo() << "syncOpenMedia"
            << "left" << left << "top" << top << "width" << width << "height" << height
            << "fullScreen" << fullScreen << "pause" << paused;
    CSocketControl::instance()->openMedia(m_info);
    // An earlier syncClose() may have left a close scheduled; without this it could still take
    // effect after the new open.
    CMediaPlayerManager::instance()->cancelPendingClose();
}

void CSyncVideoPlayerControl::syncPlayState(bool resume, int positionMs) {
    if (!canSync()) return;
    storePosition(positionMs);
    const int seconds = int(m_info.mediaProgress);
    if (resume)
        CSocketControl::instance()->resumeMedia(m_info.mediaId, seconds, positionMs);
    else
        CSocketControl::instance()->pauseMedia(m_info.mediaId, seconds, positionMs, true);
}

// The end is sent as a pause too, but with a last argument of false where the teacher's own pause
// passes true.
void CSyncVideoPlayerControl::syncPlayEnd(int positionMs) {
    if (!canSync()) return;
    storePosition(positionMs);
    CSocketControl::instance()->pauseMedia(m_info.mediaId, int(m_info.mediaProgress), positionMs,
                                           false);
}

void CSyncVideoPlayerControl::syncClose() {
    if (!canSync()) return;
    CMediaPlayerManager::instance()->scheduleCloseMedia(m_info.mediaId);
}

// Only the geometry is refreshed; the progress in m_info stays that of the last stored position.
void CSyncVideoPlayerControl::syncPosition(double left, double top, double width, double height,
                                           bool fullScreen) {
    if (!canSync()) return;
    m_info.left = left;
    m_info.top = top;
    m_info.width = width;
    m_info.height = height;
    m_info.fullScreen = fullScreen;
    CSocketControl::instance()->adjustMediaPosition(m_info);
}

void CSyncVideoPlayerControl::syncProgress(int positionMs, bool broadcast, bool forceExec) {
    if (!canSync()) return;
    storePosition(positionMs);
    CSocketControl::instance()->refreshMediaProgress(m_info.mediaId, int(m_info.mediaProgress),
                                                     positionMs, broadcast, forceExec);
}

void CSyncVideoPlayerControl::onSyncVideoProgess() {
    // The window is held by a plain pointer and not owned, so it must stay alive as long as the
    // timer can fire.
    if (m_window) syncProgress(int(m_window->currentPositionMs()), false, false);
}

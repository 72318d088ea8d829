// The AI-lesson video inside the tile: the recorded user the server tells us
// to play, at a URL and from a progress, on a player of the AI player layer.
#include "ccameradisplaywidget.h"
#include "ccameradisplaywidget_p.h"

#include "cimagewidget.h"
#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "core/csocketcontrol.h"
#include "remotemediaurl.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QMap>
#include <QTimer>

namespace {

// Smallest gap between two progress requests, counted from the last one sent: an error 4000 ms
// after a request waits another 6000 ms.
const int kProgressAskSpacingMs = 10000;

using CameraTile::core;

// Shared by the ai_get_url and ai_switch_url events so that both carry the same keys. The progress
// travels as text with a type prefix: 42 becomes "json_int|42".
QMap<QString, QString> playParams(const AiVideoInstruction& info) {
    return {{QStringLiteral("play_progress"),
             QStringLiteral("json_int|%1").arg(info.liveProgress)},
            {QStringLiteral("play_address"), info.liveVideoUrl},
            {QStringLiteral("user_id"), info.userId}};
}

}  // namespace

// Leaves m_aiPlayer null outside AI lessons, when the server config keeps the player closed, or
// when the manager returns none. That is why the other methods test the pointer before using it.
void CCameraDisplayWidget::setUpAiPlayer() {
    if (!core()->isAiLesson()) return;
    if (!core()->m_appConfig.serverConfig.openAiPlayerWin) {
        CTrackReporter::instance()->track(QStringLiteral("ai_play_agora_cloud_player"),
                                          QStringLiteral("0090"));
        return;
    }
    // Any configured type other than 1 falls back to 0, so a value of 7 still asks for a type 0
    // player.
    const int type = core()->m_appConfig.serverConfig.AiPlayerType == 1 ? 1 : 0;
    m_aiPlayer = CKtVoPlayerManager::instance()->createPlayer(type, m_userInfo.userId, this);
    if (!m_aiPlayer) return;
    m_aiPlayer->setPlayerGeometry(0, 0, width(), height());
    // Stays hidden until the first play, a switch or showOrHidePlayer(true) shows it.
    m_aiPlayer->setPlayerVisible(false);
    // The handlers read m_aiPlayer when they run, not when they are connected, so they must be
    // disconnected before the pointer is cleared.
    connect(m_aiPlayer, &CKtVoPlayer::sigVoPlayerShowFirstFrame, this, [this] {
        qInfo() << "player" << m_aiPlayer << "triggered" << m_userInfo.roleName
                << m_userInfo.userId << "with sigVoPlayerShowFirstFrame";
        scheduleFirstImageNotice();
    });
    connect(m_aiPlayer, &CKtVoPlayer::sigVoPlayerStarted, this, [this] {
        qInfo() << "player" << m_aiPlayer << "triggered" << m_userInfo.roleName
                << m_userInfo.userId << "with sigVoPlayerStarted";
        CTrackReporter::instance()->track(QStringLiteral("ai_play_success"),
                                          QStringLiteral("0090"));
    });
    connect(m_aiPlayer, &CKtVoPlayer::sigVoPlayerError, this,
            &CCameraDisplayWidget::onAiPlayerError);
}

// The manager deletes the player through its queue; the tile never does.
// Handed back whenever one exists: the lesson's flags may have changed since
// it was made, and a player kept by the manager would outlive its view.
void CCameraDisplayWidget::releaseAiPlayer() {
    if (!m_aiPlayer) return;
    // Must come before the pointer is cleared: deletion is queued, so the player may live on for a
    // while, and its signals must no longer reach this tile.
    disconnect(m_aiPlayer, nullptr, this, nullptr);
    CKtVoPlayerManager::instance()->deletePlayer(m_aiPlayer);
    m_aiPlayer = nullptr;
}

// Has three outcomes after the checks: state 0 starts the URL, a different URL replaces the one
// playing, and the same URL only gets the seek.
void CCameraDisplayWidget::handleAiVideoPlay(const AiVideoInstruction& info) {
    if (!m_aiPlayer) return;
    const QString& url = info.liveVideoUrl;
    qDebug() << "CCameraDisplayWidget::handleAiVideoPlay,info(uid/url): " << info.userId << url;
    if (url.isEmpty()) {
        qWarning() << "CCameraDisplayWidget::handleAiVideoPlay url is empty,roleName:"
                   << info.roleName << ",userType:" << info.role << ",uid:" << info.userId
                   << ",INVALID play url!";
        return;
    }
    if (!isRemoteMediaUrl(url)) {
        qWarning() << "CCameraDisplayWidget::handleAiVideoPlay not an http(s) url, uid:"
                   << info.userId << ",INVALID play url!";
        return;
    }
    // The stop flag outranks the instruction, here as in syncAiVideo and switchAiVideo. The URL
    // checks come first, so a bad URL is logged even after a stop.
    if (m_aiVideoStopped) return;
    bool firstStart = false;
    if (m_aiPlayer->state() == 0) {
        m_aiPlayer->play(url, 0);
        m_aiVideoUrl = url;
        firstStart = true;
    } else if (!m_aiPlayer->url().isEmpty() && m_aiPlayer->url() != url) {
        qDebug() << "in CCameraDisplayWidget::handleAiVideoPlay, player url change, and play new "
                    "url. playerState:"
                 << m_aiPlayer->state() << ",old url:" << m_aiPlayer->url() << ",new url:" << url;
        m_aiPlayer->play(url, 0);
        m_aiVideoUrl = url;
    }
    // Runs for a fresh start, a changed URL and an unchanged one; in the last case it is the only
    // thing done to playback.
    m_aiPlayer->seek(info.liveProgress);
    // Only a start from state 0 shows the player. A repeated instruction or a new URL leaves the
    // visibility set by showOrHidePlayer as it was.
    if (firstStart) {
        m_aiPlayer->setPlayerVisible(true);
        m_aiPlayer->updateView();
    }
    CTrackReporter::instance()->trackWithParams(QStringLiteral("ai_get_url"), playParams(info),
                                                QStringLiteral("0090"));
}

// Only corrects the position. The URL must be non-empty but is neither loaded nor compared with
// the one playing.
void CCameraDisplayWidget::syncAiVideo(const AiVideoInstruction& info) {
    if (!m_aiPlayer) return;
    if (info.liveVideoUrl.isEmpty()) {
        qWarning() << "AiVideo" << info.roleName << info.userId << "INVALID sync url!";
        return;
    }
    if (m_aiVideoStopped) return;
    m_aiPlayer->seek(info.liveProgress);
}

// Unlike handleAiVideoPlay it ignores the player's state and current URL: each accepted
// instruction calls play again and shows the player.
void CCameraDisplayWidget::switchAiVideo(const AiVideoInstruction& info) {
    if (!m_aiPlayer) return;
    const QString& url = info.liveVideoUrl;
    if (url.isEmpty()) {
        qWarning() << "AiVideo" << info.roleName << info.userId << "INVALID switch url!";
        return;
    }
    if (!isRemoteMediaUrl(url)) {
        qWarning() << "AiVideo" << info.roleName << info.userId
                   << "not an http(s) url, INVALID switch url!";
        return;
    }
    if (m_aiVideoStopped) return;
    m_aiPlayer->play(url, 0);
    if (info.liveProgress != 0) m_aiPlayer->seek(info.liveProgress);
    m_aiPlayer->setPlayerVisible(true);
    m_aiPlayer->updateView();
    // Logged before m_aiVideoUrl is overwritten, so "from" still names the previous URL.
    qInfo() << "AiVideo" << info.roleName << info.userId << "switch to" << url << "from"
            << m_aiVideoUrl;
    m_aiVideoUrl = url;
    CTrackReporter::instance()->trackWithParams(QStringLiteral("ai_switch_url"), playParams(info),
                                                QStringLiteral("0090"));
}

void CCameraDisplayWidget::stopAiVideo() {
    qInfo() << "AiVideo" << m_userInfo.roleName << m_userInfo.userId << "Manual Stop.";
    // Set before the null check, so a stop that arrives while there is no player also blocks later
    // play, sync and switch instructions.
    m_aiVideoStopped = true;
    if (!m_aiPlayer) return;
    qInfo() << "AiVideo" << m_userInfo.roleName << m_userInfo.userId << "stop playing"
            << m_aiVideoUrl;
    m_aiPlayer->stop();
    m_aiPlayer->setPlayerVisible(false);
}

// Changes visibility only: the player is not stopped here, and the frame view and the AI player
// are switched together.
void CCameraDisplayWidget::showOrHidePlayer(bool show) {
    qDebug() << "showOrHidePlayer:" << show;
    if (m_frameView) m_frameView->setVisible(show);
    if (m_aiPlayer) m_aiPlayer->setPlayerVisible(show);
}

void CCameraDisplayWidget::setAiVideoMute(bool mute) {
    if (m_aiPlayer) m_aiPlayer->setMute(mute);
}

// Stops the player but keeps it, and leaves m_aiVideoStopped alone, so a later play or switch
// instruction can still start it.
void CCameraDisplayWidget::onAiPlayerError(const QString& error) {
    qInfo() << "player error:" << error;
    if (m_aiPlayer) m_aiPlayer->stop();
    askAiProgress();
    CTrackReporter::instance()->trackWithParams(
        QStringLiteral("ai_play_error"),
        {{QStringLiteral("user_id"), m_userInfo.userId}, {QStringLiteral("cause"), error}},
        QStringLiteral("0090"));
}

// A URL that always fails would otherwise loop against the server.
void CCameraDisplayWidget::askAiProgress() {
    // An invalid clock means nothing was asked yet, so the first error asks at once.
    if (!m_aiProgressAsked.isValid() || m_aiProgressAsked.elapsed() >= kProgressAskSpacingMs) {
        onAiProgressRetry();
        return;
    }
    if (!m_aiProgressRetry) {
        m_aiProgressRetry = new QTimer(this);
        m_aiProgressRetry->setSingleShot(true);
        connect(m_aiProgressRetry, &QTimer::timeout, this,
                &CCameraDisplayWidget::onAiProgressRetry);
    }
    // Errors during the wait neither add a request nor push it back. With a request at 0 ms and
    // errors at 3000 and 5000 ms, the first error starts a 7000 ms timer, the second changes
    // nothing, and one request goes out at about 10000 ms.
    if (!m_aiProgressRetry->isActive())
        m_aiProgressRetry->start(int(kProgressAskSpacingMs - m_aiProgressAsked.elapsed()));
}

// Reached directly from askAiProgress or through the timer. Stopping the timer drops a wait still
// pending, and restarting the clock makes the next spacing count from this request.
void CCameraDisplayWidget::onAiProgressRetry() {
    if (m_aiProgressRetry) m_aiProgressRetry->stop();
    m_aiProgressAsked.start();
    CSocketControl::instance()->imitationLiveMediaProgress(QList<QString>(), QString());
}

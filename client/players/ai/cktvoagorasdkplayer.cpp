/*
 * Wraps a CVideoPlayerWidget as a player whose state can be read from another thread. Commands
 * reach the widget as direct calls or by emitting its signals. Back end reports, and also play and
 * stop, copy the widget's raw state into a shared cell, and getState maps only what that cell
 * holds. The seek tolerance is a single value for the whole process, set again by each player
 * constructed.
 */
#include "cktvoagorasdkplayer.h"

#include "cbasemediaplayer.h"
#include "cvideoplayerwidget.h"
#include "session/ktvocore.h"

#include <QDebug>

#include <cstdlib>

namespace {

// Holds 5 until the first player is constructed.
int& sharedThreshold() {
    static int seconds = 5;
    return seconds;
}

}  // namespace

CKtVoAgoraSdkPlayer::CKtVoAgoraSdkPlayer(QString uid, QWidget* parent) : m_uid(std::move(uid)) {
    m_view = new CVideoPlayerWidget(parent);
    m_view->initPlayer();
    // The tile owns the view's life; a close must not delete it.
    m_view->setAttribute(Qt::WA_DeleteOnClose, false);
    m_view->hideControls();
    m_view->setShowErrorPage(false);

    // The worker reads the state from the cell only; every report of the
    // media back end refreshes it here on the GUI thread.
    if (CBaseMediaPlayer* backEnd = m_view->player()) {
        connect(backEnd, &CBaseMediaPlayer::sigOpenCompleted, this, [this] { refreshState(); });
        connect(backEnd, &CBaseMediaPlayer::sigPlayFailed, this, [this] { refreshState(); });
        connect(backEnd, &CBaseMediaPlayer::sigUpdatePlayStatus, this, [this] { refreshState(); });
        connect(backEnd, &CBaseMediaPlayer::sigUpdatePlayPosition, this,
                [this] { refreshState(); });
        connect(backEnd, &CBaseMediaPlayer::sigPlayCompleted, this, [this] { refreshState(); });
    }
    // The view is deleted later than this player, and the connection below has no context object
    // to cut it. The lambda therefore captures neither this nor a strong reference, and does
    // nothing once the cell is gone.
    std::weak_ptr<StateCell> cell = m_cell;
    connect(m_view, &QObject::destroyed, [cell] {
        if (auto alive = cell.lock()) alive->sdkState = 0;
    });
    refreshState();

    const int window = CKtVoCore::instance()->m_appConfig.serverConfig.getSeekTimeWin();
    // A configured window of 8 makes the tolerance 8 seconds for players that already exist too; 0
    // or a negative value gives 5.
    sharedThreshold() = window > 0 ? window : 5;
    qInfo() << "CKtVoAgoraSdkPlayer Construct " << m_uid << sharedThreshold();
}

CKtVoAgoraSdkPlayer::~CKtVoAgoraSdkPlayer() {
    qInfo() << "CKtVoAgoraSdkPlayer deconstruct " << m_uid;
    // Another holder of the cell may outlive the player, and from here on it reads 0, which maps
    // to Idle.
    m_cell->sdkState = 0;
    if (m_view) {
        // Deferred, so that a view still inside one of its own handlers is not destroyed under it.
        m_view->deleteLater();
        m_view = nullptr;
    }
}

int CKtVoAgoraSdkPlayer::seekThreshold() {
    return sharedThreshold();
}

// Codes not listed, such as 0 and 51, come out as Idle; a new raw code needs a case here to be
// seen as anything else.
int CKtVoAgoraSdkPlayer::mapSdkState(int sdkState) {
    switch (sdkState) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 50:
        case 52:
        case 53:
            return Opening;
        case 54:
        case 55:
        case 100:
            return Stopped;
        default:
            return Idle;
    }
}

void CKtVoAgoraSdkPlayer::refreshState() {
    m_cell->sdkState = m_view ? m_view->getPlayerState() : 0;
}

void CKtVoAgoraSdkPlayer::play(QString url) {
    if (!m_view) return;
    m_view->openMedia(url, 0, false);
    // Taken at once, so the cell does not wait for the first back end report.
    refreshState();
}

// The cell is not refreshed here; it follows with the back end's next report.
void CKtVoAgoraSdkPlayer::pause() {
    if (m_view) emit m_view->sigPauseMediaPlayer();
}

void CKtVoAgoraSdkPlayer::stop() {
    if (!m_view) return;
    emit m_view->sigStopMediaPlayer();
    refreshState();
}

// Drops jumps that are too short or end too near the finish. With a tolerance of 5, a position of
// 10000 and a duration of 60000, a seek to 15900 is 5 whole seconds away and is dropped, 16000 is
// 6 away and goes through, and 55000 is refused because 55000 + 5000 reaches the duration.
void CKtVoAgoraSdkPlayer::seek(qint64 ms) {
    if (!m_view) return;
    if (m_duration == 0) {
        int64_t duration = 0;
        if (m_view->getDuration(duration) && duration > 0) m_duration = duration;
    }
    int64_t position = 0;
    // A position that cannot be read counts as 0, so the distance is then measured from the start.
    if (!m_view->getPosition(position)) position = 0;
    const qint64 distance = std::llabs(ms - position) / 1000;
    const int threshold = sharedThreshold();
    if (distance <= threshold) return;
    // Also refuses everything while the duration is still unknown.
    if (ms + qint64(threshold) * 1000 >= m_duration) return;
    qInfo() << "into CKtVoAgoraSdkPlayer::seek" << ms << threshold << m_duration << position
            << ",need seek:" << true;
    emit m_view->sigSeekMediaPlayer(ms);
}

void CKtVoAgoraSdkPlayer::setMute(bool mute) {
    if (m_view) m_view->setMute(mute);
}

int CKtVoAgoraSdkPlayer::getState() {
    return mapSdkState(m_cell->sdkState.load());
}

void CKtVoAgoraSdkPlayer::setPlayerVisible(bool visible) {
    if (m_view) m_view->setVisible(visible);
}

void CKtVoAgoraSdkPlayer::updateView() {}

void CKtVoAgoraSdkPlayer::resizePlayer(int w, int h) {
    if (m_view) m_view->resize(w, h);
}

// As in QWidget, x and y count from the view's parent, or from the screen when it has none.
void CKtVoAgoraSdkPlayer::setPlayerGeometry(int x, int y, int w, int h) {
    if (m_view) m_view->setGeometry(x, y, w, h);
}

/*
 * Turns playback calls into records for the player manager and passes layout calls directly to the
 * back end. The constructor picks the back end and relays its signals, and play(), pause(),
 * stop(), seek() and setMute() all go through queue(). The requested state changes at once on the
 * GUI thread, while the back end acts only when the worker finds it ready, so the two can differ
 * for a while.
 */
#include "cktvoplayer.h"

#include "cktvoagorasdkplayer.h"
#include "cktvoinnerplayer.h"
#include "cktvoplayermanager.h"
#include "cktvoqtavplayer.h"
#include "trackreporter.h"

#include <QDebug>
#include <QMetaEnum>

namespace {

// Function-local, so it exists on first use whatever the order of static initialisation.
CKtVoPlayer::BackEndFactory& backEndFactory() {
    static CKtVoPlayer::BackEndFactory factory;
    return factory;
}

}  // namespace

void CKtVoPlayer::setBackEndFactory(BackEndFactory factory) {
    backEndFactory() = std::move(factory);
}

CKtVoPlayer::CKtVoPlayer(int playerId, int type, QString uid, QWidget* parent)
    : QWidget(nullptr), m_playerType(type), m_playerId(playerId), m_uid(std::move(uid)) {
    // A set factory decides for any type, even one the built-in choice would refuse.
    if (backEndFactory()) {
        m_innerPlayer = backEndFactory()(type, m_uid, parent);
    } else if (type == 0) {
        m_innerPlayer = new CKtVoQtAVPlayer(m_uid, parent);
    } else if (type == 1) {
        m_innerPlayer = new CKtVoAgoraSdkPlayer(m_uid, parent);
    } else {
        // Without a back end the object stays usable: commands return early and nothing is queued.
        qWarning("player type(%d) is NOT supported", type);
    }
    if (m_innerPlayer) {
        connect(m_innerPlayer, &CKtVoInnerPlayer::sigVoInnerPlayerShowFirstFrame, this,
                [this] { emit sigVoPlayerShowFirstFrame(); });
        connect(m_innerPlayer, &CKtVoInnerPlayer::sigVoInnerPlayerStarted, this,
                [this] { emit sigVoPlayerStarted(); });
        connect(m_innerPlayer, &CKtVoInnerPlayer::sigVoInnerPlayerError, this,
                [this](QString error) { emit sigVoPlayerError(error); });
    }
    qInfo() << "CKtVoPlayer Construct playerId:" << m_playerId << ", uid:" << m_uid;
}

CKtVoPlayer::~CKtVoPlayer() {
    // The back end has no parent widget to delete it; the guarded pointer is null if it has
    // already gone, and deleting null does nothing.
    delete m_innerPlayer.data();
    qInfo() << "CKtVoPlayer Deconstruct playerId:" << m_playerId << ", uid:" << m_uid;
}

CKtVoInnerPlayer* CKtVoPlayer::innerPlayer() const {
    return m_innerPlayer.data();
}

QString CKtVoPlayer::actionName(VoPlayerAction action) {
    const char* key = QMetaEnum::fromType<VoPlayerAction>().valueToKey(action);
    return key ? QString::fromLatin1(key) : QString::number(int(action));
}

void CKtVoPlayer::queue(VoPlayerAction action, qint64 time, bool mute, const QString& url) {
    VoPlayerActionData data;
    data.playerId = m_playerId;
    // A raw pointer, so execPlayer() compares it with the player's current back end before using
    // it.
    data.player = m_innerPlayer;
    data.action = action;
    data.url = url;
    data.time = time;
    data.mute = mute;
    CKtVoPlayerManager::instance()->notifyPlayerAction(data);
}

void CKtVoPlayer::play(const QString& url, qint64 time) {
    if (!m_innerPlayer || url.isEmpty()) return;
    m_requestedState = 2;
    bool changed = false;
    // The comparison feeds only the log and the report; the same Play is queued either way.
    if (!m_url.isEmpty() && m_url != url) {
        qInfo() << "in CKtVoPlayer::play, url changed and stop player and play new url";
        changed = true;
    }
    m_url = url;
    queue(Play, time, false, url);
    CTrackReporter::instance()->trackWithParams(
        m_playerType != 0 ? QStringLiteral("player_agora_open")
                          : QStringLiteral("player_qtav_open"),
        {{QStringLiteral("url"), url},
         {QStringLiteral("time"), QStringLiteral("json_int|%1").arg(time)},
         {QStringLiteral("is_url_change"), QStringLiteral("json_int|%1").arg(changed ? 1 : 0)}},
        QStringLiteral("0090"));
    // With 5000 the queue becomes Play, Seek 5000, unless the play was already released.
    if (time != 0) queue(Seek, time);
}

void CKtVoPlayer::pause() {
    if (!m_innerPlayer) return;
    m_requestedState = 3;
    queue(Pause);
}

void CKtVoPlayer::stop() {
    if (!m_innerPlayer) return;
    m_requestedState = 1;
    queue(Stop);
}

void CKtVoPlayer::seek(qint64 ms) {
    // Zero counts as no position, as in play().
    if (!m_innerPlayer || ms == 0) return;
    queue(Seek, ms);
}

void CKtVoPlayer::setMute(bool mute) {
    if (!m_innerPlayer) return;
    queue(Mute, 0, mute);
}

void CKtVoPlayer::setPlayerVisible(bool visible) {
    if (m_innerPlayer) m_innerPlayer->setPlayerVisible(visible);
}

void CKtVoPlayer::updateView() {
    if (m_innerPlayer) m_innerPlayer->updateView();
}

void CKtVoPlayer::resizePlayer(int w, int h) {
    if (m_innerPlayer) m_innerPlayer->resizePlayer(w, h);
}

void CKtVoPlayer::setPlayerGeometry(int x, int y, int w, int h) {
    if (m_innerPlayer) m_innerPlayer->setPlayerGeometry(x, y, w, h);
}

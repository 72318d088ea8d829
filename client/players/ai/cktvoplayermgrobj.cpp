/*
 * Holds waiting commands per player and decides when one may run. The GUI thread adds and drops
 * records while the worker thread passes over the queues, so both take the same mutex. A pass
 * looks at the first record of a queue, asks the back end for its state and either emits the
 * record or leaves it for a later pass. Emitting only hands the command back; nothing here carries
 * it out. consumePlayerActions() repeats the passes until stopExec().
 */
#include "cktvoplayermgrobj.h"

#include "cktvoinnerplayer.h"

#include <QDebug>
#include <QThread>

namespace {

constexpr int kPassIntervalMs = 50;

QDebug operator<<(QDebug debug, CKtVoPlayer::VoPlayerAction action) {
    return debug << CKtVoPlayer::actionName(action);
}

}  // namespace

CKtVoPlayerMgrObj::CKtVoPlayerMgrObj() : QObject(nullptr) {}

CKtVoPlayerMgrObj::~CKtVoPlayerMgrObj() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queues.clear();
}

// A queue holds at most two records, a play and the seek after it. A waiting pause followed by a
// stop leaves only the stop.
void CKtVoPlayerMgrObj::producePlayerAction(VoPlayerActionData& data) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_queues.find(data.playerId);
    if (it == m_queues.end()) {
        m_queues.insert(data.playerId, QVector<VoPlayerActionData>{data});
        return;
    }
    QVector<VoPlayerActionData>& queue = it.value();
    if (!queue.isEmpty() && queue.last().action == CKtVoPlayer::Play &&
        data.action == CKtVoPlayer::Seek) {
        // The play stays, followed by the newest seek.
        while (queue.size() >= 2) queue.removeLast();
        queue.append(data);
        return;
    }
    // Only the newest command survives.
    queue.clear();
    queue.append(data);
}

void CKtVoPlayerMgrObj::consumePlayerActions() {
    qInfo() << "PMgrObj consumePlayerActions running within thread" << QThread::currentThreadId();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stop asked before the loop began still ends it.
        m_running = !m_stopRequested;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The pass comes before the check, so a loop told to stop still makes one last pass.
            passLocked();
            if (!m_running) break;
        }
        // Slept without the lock, so the GUI thread can queue commands meanwhile.
        QThread::msleep(kPassIntervalMs);
    }
}

void CKtVoPlayerMgrObj::runPass() {
    std::lock_guard<std::mutex> lock(m_mutex);
    passLocked();
}

// The caller holds the mutex, which isn't recursive. At most one record per player leaves in a
// pass.
void CKtVoPlayerMgrObj::passLocked() {
    for (auto it = m_queues.begin(); it != m_queues.end();) {
        if (it.value().isEmpty()) {
            ++it;
            continue;
        }
        const VoPlayerActionData data = it.value().first();
        qDebug() << "into CKtVoPlayerMgrObj::consumePlayerActions, playerId:" << data.playerId
                 << "action" << data.action << ",time:" << data.time << ",mute:" << data.mute;
        if (data.action == CKtVoPlayer::Remove) {
            // Taken out before the signal, and no back end is asked, so a removal works in any
            // state.
            m_queues.erase(it);
            emit QremovedSignal(data.playerId);
            return;  // the players after it wait for the next pass
        }
        bool released = false;
        switch (data.action) {
            case CKtVoPlayer::Play:
                released = handlePlay(data);
                break;
            case CKtVoPlayer::Pause:
                released = handlePause(data);
                break;
            case CKtVoPlayer::Stop:
                released = handleStop(data);
                break;
            case CKtVoPlayer::Seek:
                released = handleSeek(data);
                break;
            case CKtVoPlayer::Mute:
                released = handleMute(data);
                break;
            default:
                break;
        }
        // A held command stays first and is tried again next pass, which keeps a seek behind its
        // play.
        if (released) it.value().removeFirst();
        ++it;
    }
}

bool CKtVoPlayerMgrObj::release(const VoPlayerActionData& data, int lowest, int state) {
    // State 1 lets a play through, whose lowest is 1, but holds a seek, whose lowest is 2; 0 or 6
    // holds both.
    if (state < lowest || state > CKtVoInnerPlayer::Stopped) return false;
    emit QexecSignal(data);
    return true;
}

bool CKtVoPlayerMgrObj::handlePlay(const VoPlayerActionData& data) {
    // A record without a back end is never released; it stays until replaced or dropped.
    return data.player && release(data, CKtVoInnerPlayer::Idle, data.player->getState());
}

bool CKtVoPlayerMgrObj::handlePause(const VoPlayerActionData& data) {
    return data.player && release(data, CKtVoInnerPlayer::Idle, data.player->getState());
}

bool CKtVoPlayerMgrObj::handleStop(const VoPlayerActionData& data) {
    return data.player && release(data, CKtVoInnerPlayer::Idle, data.player->getState());
}

bool CKtVoPlayerMgrObj::handleSeek(const VoPlayerActionData& data) {
    if (!data.player) return false;
    const int state = data.player->getState();
    qDebug() << "into CKtVoPlayerMgrObj::handleSeek,state:" << state;
    // A seek needs a medium at least being opened: after a play from idle it waits until the state
    // reaches 2.
    return release(data, CKtVoInnerPlayer::Opening, state);
}

bool CKtVoPlayerMgrObj::handleMute(const VoPlayerActionData& data) {
    return data.player && release(data, CKtVoInnerPlayer::Idle, data.player->getState());
}

void CKtVoPlayerMgrObj::stopExec() {
    qInfo() << "PMgrObj stopExec";
    std::lock_guard<std::mutex> lock(m_mutex);
    // Kept apart from m_running, which consumePlayerActions() sets when it starts.
    m_stopRequested = true;
    m_running = false;
}

void CKtVoPlayerMgrObj::dropQueues(const QList<int>& playerIds) {
    // Waits for a running pass to finish; afterwards the worker holds none of these records,
    // though signals already emitted are still on their way.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int id : playerIds) m_queues.remove(id);
}

QMap<int, QVector<VoPlayerActionData>> CKtVoPlayerMgrObj::queues() const {
    // Copied element by element: a shared vector would be changed in place by
    // the next pass once its reader let go, without the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    QMap<int, QVector<VoPlayerActionData>> copy;
    for (auto it = m_queues.cbegin(); it != m_queues.cend(); ++it) {
        QVector<VoPlayerActionData> records;
        records.reserve(it.value().size());
        for (const VoPlayerActionData& d : it.value()) records.append(d);
        copy.insert(it.key(), records);
    }
    return copy;
}

bool CKtVoPlayerMgrObj::isRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

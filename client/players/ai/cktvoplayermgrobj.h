#pragma once

#include "cktvoplayer.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QVector>

#include <mutex>

// The player manager's worker: one short command queue per player, passes
// every 50 ms on its own thread, releasing a command to the GUI thread only
// when the back end's state allows it. It reads back ends through getState()
// alone, which answers from atomics.
class CKtVoPlayerMgrObj : public QObject {
    Q_OBJECT

public:
    CKtVoPlayerMgrObj();
    ~CKtVoPlayerMgrObj() override;

    // Ends the consumer loop at its next pass (also before it has started).
    void stopExec();
    // Forgets the queues of these players, so no record of theirs is tried or
    // released again; called before their back ends are deleted.
    void dropQueues(const QList<int>& playerIds);
    // One pass over the queues, as the consumer loop makes it.
    void runPass();

    QMap<int, QVector<VoPlayerActionData>> queues() const;
    bool isRunning() const;

    bool handlePlay(const VoPlayerActionData& data);
    bool handlePause(const VoPlayerActionData& data);
    bool handleStop(const VoPlayerActionData& data);
    bool handleSeek(const VoPlayerActionData& data);
    bool handleMute(const VoPlayerActionData& data);

signals:
    void QexecSignal(VoPlayerActionData data);
    void QremovedSignal(int playerId);

public slots:
    void producePlayerAction(VoPlayerActionData& data);
    void consumePlayerActions();

private:
    void passLocked();
    bool release(const VoPlayerActionData& data, int lowest, int state);

    bool m_running = false;
    bool m_stopRequested = false;
    // A standard mutex, not QMutex: the race checker sees its hand-overs.
    mutable std::mutex m_mutex;
    QMap<int, QVector<VoPlayerActionData>> m_queues;
};

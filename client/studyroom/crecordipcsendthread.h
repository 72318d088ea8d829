#pragma once

#include "ktvoobsmessage.h"
#include "recordlink.h"

#include <QQueue>
#include <QThread>

#include <atomic>

class QSharedMemory;
class QTimer;

// Writes the client's messages into the client block, one per pacing
// interval, highest priority first, with a heartbeat while nothing waits.
// Used as a worker moved to a plain thread of its own (its own run never
// starts): everything but setStop runs on that thread.
class CRecordIPCSendThread : public QThread {
    Q_OBJECT

public:
    CRecordIPCSendThread();
    ~CRecordIPCSendThread() override;

    void setStop(bool stop) { m_stop = stop; }

signals:
    // Declared for the link's shape; reports go out through CKtVoOBSControl.
    void sigMessage(KtVoOBSMessage message);

public slots:
    void onStart();
    void onReceiveSendMessage(KtVoOBSMessage message);
    void onSendMessage();
    void onSendTimerTimeout();

private:
    bool queuesEmpty() const;
    void reportFailed(const KtVoOBSMessage& message);
    // Paces the writes and keeps the queues draining.
    void sendAgainLater();

    std::atomic<bool> m_stop{false};
    const RecordLink::Timings m_timings;
    QSharedMemory* m_memory = nullptr;
    QTimer* m_heartbeat = nullptr;
    QQueue<KtVoOBSMessage> m_queues[3];
    // The last message written.
    KtVoOBSMessage m_current;
};

#pragma once

#include "ktvoobsmessage.h"
#include "recordlink.h"

#include <QSharedMemory>
#include <QThread>

#include <atomic>

// Takes the recorder's messages out of its block, one look every poll
// interval, on a loop of its own (no event loop). Owned by the GUI thread,
// which starts it and sets its stop flag; it is deleted once it has ended.
class CRecordIPCReadThread : public QThread {
    Q_OBJECT

public:
    CRecordIPCReadThread();
    ~CRecordIPCReadThread() override;

    // Also starts the count of empty looks again.
    void setStop(bool stop);
    // Messages made before this second are a crashed recorder's leftovers:
    // dropped. Set before the thread starts.
    void setStartSecs(qint64 secs) { m_startSecs = secs; }

signals:
    void sigMessage(KtVoOBSMessage message);

protected:
    void run() override;

private:
    void pollOnce();
    bool readMessage(qint32 length, KtVoOBSMessage* message);

    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_emptyPolls{0};
    qint64 m_startSecs = 0;
    const RecordLink::Timings m_timings;
    QSharedMemory m_memory;
    // What was last logged about the block, so a lasting fault is logged once.
    qint32 m_loggedLength = 0;
    QString m_loggedAttachFailure;
};

/*
 * Writes the client's messages into the client block one at a time, on a worker thread's event
 * loop. Messages wait in three queues by priority, and a length word above 0 means the last one
 * has not been taken yet. m_current remembers what was last written, because that decides whether
 * an unread message may be overwritten. onStart() has to run first: without the block, messages
 * only collect in the queues.
 */
#include "crecordipcsendthread.h"

#include "cktvoobscontrol.h"

#include <QDebug>
#include <QMetaObject>
#include <QSharedMemory>
#include <QTimer>

CRecordIPCSendThread::CRecordIPCSendThread() : m_timings(RecordLink::timings()) {
    // Priority 2 marks a message that needs no waiting for, so the first real message isn't held
    // up by one that was never written.
    m_current.priority = 2;
}

CRecordIPCSendThread::~CRecordIPCSendThread() {
    // The stop flag is the GUI thread's last touch before its thread ends us;
    // reading it orders that before the delete for a race checker too (the
    // thread's end goes through Qt's own locks, which it cannot see).
    m_stop.load(std::memory_order_acquire);
    delete m_memory;
    RecordLink::linkThreadEnding();
}

void CRecordIPCSendThread::onStart() {
    if (!m_memory) {
        m_memory = new QSharedMemory(RecordLink::blockKey(RecordLink::kClientBlockKey));
        QString error;
        if (!RecordLink::createOrAttach(*m_memory, RecordLink::kClientBlockSize, &error)) {
            qWarning().noquote() << "RecordIPCSendThread create shared memory failed!" << error;
            KtVoOBSMessage failed;
            failed.type = KtVoOBSMessage::Type_IpcCreateFailed;
            failed.text1 = error;
            emit CKtVoOBSControl::instance()->sigMessage(failed);
            delete m_memory;
            m_memory = nullptr;
            return;
        }
    }
    // Whatever an earlier link left in the block is wiped before the first write, under the lock
    // the other side takes too.
    m_memory->lock();
    RecordLink::clearAll(*m_memory);
    m_memory->unlock();
    if (!m_heartbeat) {
        // Made in this slot and not in the constructor, which runs on the GUI thread: a QTimer has
        // to be started on the thread it lives on.
        m_heartbeat = new QTimer(this);
        m_heartbeat->setInterval(m_timings.heartbeatMs);
        connect(m_heartbeat, &QTimer::timeout, this, &CRecordIPCSendThread::onSendTimerTimeout);
    }
    m_heartbeat->start();
    onSendMessage();
}

void CRecordIPCSendThread::onReceiveSendMessage(KtVoOBSMessage message) {
    // Any value other than 0 and 1 goes to the last queue, so 5 and -1 both count as 2.
    const int queue = message.priority == 0 ? 0 : message.priority == 1 ? 1 : 2;
    m_queues[queue].enqueue(message);
    onSendMessage();
}

void CRecordIPCSendThread::onSendTimerTimeout() {
    // Messages already waiting show the recorder that the client is alive, so a heartbeat is added
    // only when there are none.
    if (!queuesEmpty()) return;
    KtVoOBSMessage heartbeat;
    heartbeat.priority = 2;
    onReceiveSendMessage(heartbeat);
}

void CRecordIPCSendThread::onSendMessage() {
    if (!m_memory || m_stop || queuesEmpty()) return;
    m_memory->lock();
    const bool unread = RecordLink::lengthWord(*m_memory) > 0;
    // Urgent messages, 0 and 1, are given time to be read; one of priority 2 is overwritten at
    // once. If the limit were 5 s, a message made at 100 would still be waited for at 104 and
    // reported as failed at 105.
    if (unread && (m_current.priority == 0 || m_current.priority == 1)) {
        if (RecordLink::nowSecs() - m_current.createdSecs < m_timings.unreadLimitSecs) {
            // Released before the pause, or the recorder could not take the message being waited
            // for.
            m_memory->unlock();
            sendAgainLater();
            return;
        }
        reportFailed(m_current);
        // Reported once; the next message may overwrite it.
        m_current.priority = 2;
    }
    KtVoOBSMessage next;
    bool taken = false;
    // Goes from queue 0 to queue 2 and takes one message per call, so a lower queue is served only
    // while those before it are empty.
    for (QQueue<KtVoOBSMessage>& queue : m_queues) {
        if (queue.isEmpty()) continue;
        next = queue.dequeue();
        taken = true;
        break;
    }
    if (!taken) {
        m_memory->unlock();
        return;
    }
    const QByteArray bytes = next.toBytes();
    if (RecordLink::fits(*m_memory, bytes.size())) {
        RecordLink::writeMessage(*m_memory, bytes);
        m_current = next;
    } else {
        // Not written: the message still in the block stays the one to watch,
        // and this one is reported only here.
        qWarning() << "RecordIPCSendThread send buffer size > SharedMemorySize:" << m_memory->size()
                   << "message type" << next.type << "of" << bytes.size() << "bytes";
        reportFailed(next);
    }
    m_memory->unlock();
    sendAgainLater();
}

bool CRecordIPCSendThread::queuesEmpty() const {
    return m_queues[0].isEmpty() && m_queues[1].isEmpty() && m_queues[2].isEmpty();
}

// Turns the message into a failed response to itself, with its own type moved to requestType so
// that listeners can tell which request was lost. The signal is emitted on the worker's thread.
void CRecordIPCSendThread::reportFailed(const KtVoOBSMessage& message) {
    KtVoOBSMessage report = message;
    report.success = false;
    report.type = KtVoOBSMessage::Type_Response;
    report.requestType = message.type;
    report.priority = 2;
    emit CKtVoOBSControl::instance()->sigMessage(report);
}

// The sleep holds up only the worker's thread. The next call is queued, not made directly, so that
// new messages and a quit get their turn and the stack doesn't grow; the chain ends when
// onSendMessage() finds the queues empty.
void CRecordIPCSendThread::sendAgainLater() {
    QThread::msleep(ulong(m_timings.paceMs));
    QMetaObject::invokeMethod(this, &CRecordIPCSendThread::onSendMessage, Qt::QueuedConnection);
}

#include "crecordipcreadthread.h"

#include <QDebug>

CRecordIPCReadThread::CRecordIPCReadThread()
    : m_timings(RecordLink::timings()),
      m_memory(RecordLink::blockKey(RecordLink::kRecorderBlockKey)) {}

CRecordIPCReadThread::~CRecordIPCReadThread() {
    // Not from this thread: the owner deletes it once its loop has ended.
    wait();
    RecordLink::afterLinkThreadsEnded();
}

void CRecordIPCReadThread::setStop(bool stop) {
    m_stop = stop;
    m_emptyPolls = 0;
}

void CRecordIPCReadThread::run() {
    while (!m_stop) {
        pollOnce();
        QThread::msleep(ulong(m_timings.pollMs));
    }
    if (m_memory.isAttached()) m_memory.detach();
    RecordLink::linkThreadEnding();
}

void CRecordIPCReadThread::pollOnce() {
    ++m_emptyPolls;
    KtVoOBSMessage message;
    bool received = false;
    if (m_memory.isAttached()) {
        m_memory.lock();
        const qint32 length = RecordLink::lengthWord(m_memory);
        if (length > 0 && qint64(length) <= m_memory.size() - RecordLink::kLengthWordSize) {
            received = readMessage(length, &message);
        } else if (length != 0 && length != m_loggedLength) {
            // Left in place: the recorder may still be writing it.
            qWarning() << "RecordIPCReadThread length word out of range:" << length << "block size"
                       << m_memory.size();
            m_loggedLength = length;
        }
        m_memory.unlock();
        if (received) emit sigMessage(message);
    } else {
        QString why;
        const RecordLink::Attach result = RecordLink::attach(m_memory, &why);
        // Missing: the recorder has not made its block yet. A refused block
        // (another account's) is looked at again each poll, logged once.
        if (result == RecordLink::Attach::Missing || result == RecordLink::Attach::Attached) {
            m_loggedAttachFailure.clear();
        } else if (why != m_loggedAttachFailure) {
            if (result == RecordLink::Attach::Failed)
                qWarning().noquote() << "RecordIPCReadThread attach failed:" << m_memory.error()
                                     << why;
            else
                qWarning().noquote() << "RecordIPCReadThread attach failed:" << why;
            m_loggedAttachFailure = why;
        }
    }
    if (m_emptyPolls == m_timings.emptyPollLimit) {
        KtVoOBSMessage silent;
        silent.type = KtVoOBSMessage::Type_NoMessage;
        emit sigMessage(silent);
    }
}

// Under the block's lock; the message is consumed whatever it holds. True
// when it is one to pass on.
bool CRecordIPCReadThread::readMessage(qint32 length, KtVoOBSMessage* message) {
    const QByteArray bytes = RecordLink::readBytes(m_memory, RecordLink::kLengthWordSize, length);
    RecordLink::setLengthWord(m_memory, 0);
    m_loggedLength = 0;
    QString error;
    if (!KtVoOBSMessage::fromBytes(bytes, message, &error)) {
        m_emptyPolls = 0;
        qWarning() << "RecordIPCReadThread unreadable message of" << length << "bytes:" << error;
        return false;
    }
    if (message->createdSecs < m_startSecs) {
        // A block left by an earlier recorder (a crash) can hold an old ready or failure.
        qWarning() << "RecordIPCReadThread dropped a message from before the start: type"
                   << message->type << "made at" << message->createdSecs << "start" << m_startSecs;
        return false;
    }
    m_emptyPolls = 0;
    if (message->type < 0 || message->type > KtVoOBSMessage::kLastType) {
        qWarning() << "RecordIPCReadThread unknown message type:" << message->type;
        return false;
    }
    return message->type != KtVoOBSMessage::Type_Heartbeat;
}

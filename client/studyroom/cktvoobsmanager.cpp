/*
 * Starts the recorder as a detached process and runs the two threads that exchange messages with
 * it through shared memory blocks. A start ends older copies, clears the recorder's block,
 * launches the program and then starts the threads. Outgoing messages reach the worker on its own
 * thread by signal; incoming ones arrive from the read thread and leave through CKtVoOBSControl.
 * m_started blocks a second start while a link is up. Threads told to stop are kept in
 * m_endingThreads until they have deleted themselves or finishThreads() has waited for them.
 */
#include "cktvoobsmanager.h"

#include "cktvoobscontrol.h"
#include "crecordipcreadthread.h"
#include "crecordipcsendthread.h"
#include "internal/programdir.h"
#include "obsprocessfunctions.h"
#include "process.h"
#include "recordlink.h"

#include <QDebug>
#include <QFileInfo>
#include <QSharedMemory>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace Process = KtVoPlatform::Process;

CKtVoOBSManager::CKtVoOBSManager() = default;

CKtVoOBSManager::~CKtVoOBSManager() {
    finishThreads();
}

// On either failure m_started stays false and the link number stays as it was, so a later call
// tries again from the beginning.
void CKtVoOBSManager::startRecordProcess() {
    qInfo() << "start record exe;init:" << m_started;
    if (m_started) return;
    killRecordProcess();

    const QString path = programPathInProgramDir(QString::fromLatin1(kRecorderProgramName));
    if (!QFileInfo::exists(path)) {
        qWarning() << "record exe not exists:" << path;
        reportStartFailed(QStringLiteral("record exe not exists"));
        return;
    }
    // Must come after the kill and before the launch: once the new recorder runs, clearing could
    // wipe its first message.
    clearLeftoverRecorderBlock();
    // Taken before the launch, because the read thread drops messages stamped earlier than this.
    // With a start at 1000, one made at 999 is dropped and one made at 1000 is kept.
    const qint64 startSecs = RecordLink::nowSecs();
    qint64 pid = 0;
    if (!Process::startDetached(path, {}, KtVoCore::Internal::programDir(), &pid)) {
        qWarning() << "record exe start failed" << path;
        reportStartFailed(QStringLiteral("record exe start failed"));
        return;
    }
    m_recorderPid = pid;
    qInfo() << "start record exe:" << path << "pid" << pid;
    startLinkThreads(startSecs);
    ++m_linkNumber;
    m_started = true;
}

// Makes whatever objects are null; quitRecordProcess() sets all three pointers to null, so a start
// after a quit gets new threads and never reuses one that is still ending.
void CKtVoOBSManager::startLinkThreads(qint64 startSecs) {
    if (!m_readThread) {
        m_readThread = new CRecordIPCReadThread;
        connect(m_readThread, &CRecordIPCReadThread::sigMessage, this,
                &CKtVoOBSManager::onReceivedMessage);
        connect(m_readThread, &QThread::finished, m_readThread, &QObject::deleteLater);
    }
    // Both setters must run before start(): run() reads the start time and the stop flag from its
    // first pass on.
    m_readThread->setStartSecs(startSecs);
    m_readThread->setStop(false);
    m_readThread->start(QThread::InheritPriority);

    if (!m_workerThread) m_workerThread = new QThread;
    if (!m_worker) {
        m_worker = new CRecordIPCSendThread;
        connect(m_workerThread, &QThread::started, m_worker, &CRecordIPCSendThread::onStart);
        // The worker lives on m_workerThread, and Qt carries out its deferred delete as that
        // thread finishes, so its destructor runs there and not on the GUI thread.
        connect(m_workerThread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_workerThread, &QThread::finished, m_workerThread, &QObject::deleteLater);
        connect(this, &CKtVoOBSManager::sigSendMessageToThread, m_worker,
                &CRecordIPCSendThread::onReceiveSendMessage);
        // From here on the signals connected above reach the worker as queued calls on its own
        // thread. The move needs a worker without a parent.
        m_worker->moveToThread(m_workerThread);
    }
    m_worker->setStop(false);
    m_workerThread->start(QThread::InheritPriority);
}

// Takes down only the link, without waiting: it neither tells the recorder to quit nor ends its
// process.
void CKtVoOBSManager::quitRecordProcess() {
    qInfo() << "quit record exe;init:" << m_started;
    // Entries whose threads have already deleted themselves are dropped here, so the list doesn't
    // grow over repeated starts and quits.
    m_endingThreads.erase(std::remove_if(m_endingThreads.begin(), m_endingThreads.end(),
                                         [](const QPointer<QThread>& t) { return t.isNull(); }),
                          m_endingThreads.end());
    if (m_readThread) {
        m_readThread->setStop(true);
        m_endingThreads.append(m_readThread);
        m_readThread = nullptr;
    }
    if (m_worker) {
        m_worker->setStop(true);
        // Nothing more for it; its end then leaves this object alone.
        disconnect(this, &CKtVoOBSManager::sigSendMessageToThread, m_worker, nullptr);
    }
    if (m_workerThread) {
        // quit() takes effect once the slot in progress returns; the stop flag set above keeps
        // onSendMessage() from writing anything more until then.
        m_workerThread->quit();
        m_endingThreads.append(m_workerThread);
    }
    m_workerThread = nullptr;
    m_worker = nullptr;
    m_started = false;
}

// Returns false when either the search by program or the look at the last started pid left a
// process it could not end.
bool CKtVoOBSManager::killRecordProcess() {
    bool ended = killExeProcesses(QString::fromLatin1(kRecorderProgramName));
    // The one started last, should the program folder have moved meanwhile;
    // only while that id still runs a recorder program of ours.
    if (m_recorderPid > 0) {
        const QString name = Process::programFileName(QString::fromLatin1(kRecorderProgramName));
        for (const Process::Entry& entry : Process::list()) {
            if (entry.pid != m_recorderPid || entry.uid != Process::currentUid() ||
                entry.name != name || entry.pid == Process::currentPid())
                continue;
            if (!Process::terminate(entry)) ended = false;
        }
        // Forgotten even when terminate() failed; later calls then go by the program search alone.
        m_recorderPid = 0;
    }
    return ended;
}

// Without a worker, so before the first start or after a quit, the message is dropped silently.
void CKtVoOBSManager::sendMessage(const KtVoOBSMessage& message) {
    if (m_worker) emit sigSendMessageToThread(message);
}

// Runs on the GUI thread, queued from the read thread. Only the silence notice can be held back;
// other types pass on even while the link ends.
void CKtVoOBSManager::onReceivedMessage(KtVoOBSMessage message) {
    // A recorder told to quit goes quiet and leaves: its silence is no fault.
    if (message.type == KtVoOBSMessage::Type_NoMessage && CKtVoOBSControl::instance()->isLinkEnding()) {
        qInfo() << "recorder silent while its link ends: not passed on";
        return;
    }
    emit CKtVoOBSControl::instance()->sigMessage(message);
}

void CKtVoOBSManager::simpleSendQuitOBSEvent() {
    auto* memory = new QSharedMemory(RecordLink::blockKey(RecordLink::kClientBlockKey));
    bool written = false;
    QString why;
    if (RecordLink::createOrAttach(*memory, RecordLink::kClientBlockSize, &why)) {
        memory->lock();
        KtVoOBSMessage quit;
        quit.priority = 0;
        quit.type = KtVoOBSMessage::Type_Quit;
        const QByteArray bytes = quit.toBytes();
        if (RecordLink::fits(*memory, bytes.size())) {
            // The length word isn't looked at first, so a message the recorder has not yet read
            // gives way to the quit.
            RecordLink::writeMessage(*memory, bytes);
            written = true;
        }
        memory->unlock();
    } else {
        qWarning().noquote() << "simpleSendQuitOBSEvent(): no client block:" << why;
    }
    // Held a little longer: a segment nobody else holds goes with its last holder.
    memory->deleteLater();
    qInfo() << "simpleSendQuitOBSEvent():" << written;
}

// Uses the same signal as the recorder's own messages, so listeners learn of a failed start in the
// same place.
void CKtVoOBSManager::reportStartFailed(const QString& text) {
    KtVoOBSMessage failed;
    failed.type = KtVoOBSMessage::Type_StartFailed;
    failed.text1 = text;
    emit CKtVoOBSControl::instance()->sigMessage(failed);
}

void CKtVoOBSManager::clearLeftoverRecorderBlock() {
    QSharedMemory leftover(RecordLink::blockKey(RecordLink::kRecorderBlockKey));
    QString why;
    const RecordLink::Attach attached = RecordLink::attach(leftover, &why);
    if (attached != RecordLink::Attach::Attached) {
        // A missing block is the ordinary case, with nothing to clear, and is not logged.
        if (attached != RecordLink::Attach::Missing)
            qWarning().noquote() << "start record exe: recorder block not cleared:" << why;
        return;
    }
    leftover.lock();
    if (RecordLink::lengthWord(leftover) != 0)
        qInfo() << "start record exe: cleared a message left in the recorder block";
    RecordLink::clearAll(leftover);
    leftover.unlock();
}

void CKtVoOBSManager::finishThreads() {
    if (m_started) quitRecordProcess();
    for (const QPointer<QThread>& thread : qAsConst(m_endingThreads)) {
        if (!thread) continue;
        // Blocks until the thread's run() has returned; deleting a QThread that still runs would
        // abort the program.
        thread->wait();
        // Deleted directly, since the deleteLater() tied to finished needs an event loop. The
        // QPointer test above skips threads already gone.
        delete thread.data();
    }
    m_endingThreads.clear();
    RecordLink::afterLinkThreadsEnded();
}

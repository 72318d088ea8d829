#pragma once

// Helpers of the recorder link's tests (header only; the start-up tests use
// them too): a temporary folder of the test's own for Qt's shared-memory keys,
// the built stand-in recorder in the test's program folder, a peer that owns
// one block with raw bytes, a collector of the link's messages, and the
// fixture of the cases that drive the stand-in.

#include "cktvoobscontrol.h"
#include "cktvoobsmanager.h"
#include "ktvotest.h"
#include "linkblock.h"
#include "recordermessage.h"
#include "recordlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace RecorderTest {

// Qt's keys are files in the temporary folder: a folder per test keeps
// parallel tests (and their recorders, which inherit it) apart. Qt turns a
// key file into the block's key with ftok(), which keeps only the low 16
// bits of its inode and the low byte of its device: on the disk, which hands
// a freed inode to the next file made, a new key file often gets the key of
// a block that another test still holds or that a killed process left
// behind. The folder is made on the memory file system where there is one:
// its inodes only count up, and its device is not the disk's.
class ScopedTempDir {
public:
    ScopedTempDir() : m_memoryFolder(memoryFolder()) {
        use(m_memoryFolder ? m_memoryFolder->path() : KtVoTest::tempRoot() + QStringLiteral("/tmp"));
    }
    explicit ScopedTempDir(const QString& path) { use(path); }
    ~ScopedTempDir() {
        // A block let go of later (the direct quit's) goes while its key
        // files are there: without them Qt cannot take the block's lock to
        // let go of it, and the block would outlive the process.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

private:
    static std::unique_ptr<QTemporaryDir> memoryFolder() {
        auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/ktvo-keys-XXXXXX"));
        return folder->isValid() ? std::move(folder) : nullptr;
    }
    void use(const QString& path) {
        QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }

    std::unique_ptr<QTemporaryDir> m_memoryFolder;  // removed after TMPDIR is back
    bool m_had = qEnvironmentVariableIsSet("TMPDIR");
    QByteArray m_old = qgetenv("TMPDIR");
};

inline QString recorderInProgramDir() {
    return KtVoTest::programDir() + QStringLiteral("/KtVoRecord");
}

// Copies the built stand-in into the test's program folder; its path.
inline QString installRecorder() {
    const QString built = KtVoTest::binaryDir() + QStringLiteral("/bin/KtVoRecord");
    const QString path = recorderInProgramDir();
    QFile::remove(path);
    if (!QFile::copy(built, path)) return QString();
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Everything the stand-ins of this program folder have logged.
inline QString recorderLog() {
    const QDir dir(KtVoTest::programDir() + QStringLiteral("/log/obs_logs"));
    QString text;
    for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
}

inline int recorderLogCount(const QString& part) {
    return recorderLog().count(part);
}

// A test script for the stand-in; its path.
inline QString writeScript(const QString& text, const QString& name = QStringLiteral("script")) {
    const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + name + QStringLiteral(".txt");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
    return path;
}

// Starts the stand-in on its own (not through the client), with a script.
inline bool startRecorderDirectly(QProcess* process, const QString& script = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (script.isEmpty())
        env.remove(QStringLiteral("KTVO_RECORD_TEST_SCRIPT"));
    else
        env.insert(QStringLiteral("KTVO_RECORD_TEST_SCRIPT"), writeScript(script, "direct"));
    process->setProcessEnvironment(env);
    process->setProgram(recorderInProgramDir());
    process->setWorkingDirectory(KtVoTest::programDir());
    process->start();
    return process->waitForStarted(KtVoTest::scaledMs(10000));
}

// Owns or attaches one block of the link and reads and writes it as raw
// bytes, as the far side would.
class Peer {
public:
    explicit Peer(const char* name) : m_memory(RecordLink::blockKey(name)) {}
    bool create(int size) { return m_memory.create(size, QSharedMemory::ReadWrite); }
    // As the far side looks: Qt's own attach to a block not there yet makes
    // its lock and takes it away again, from under the side making it.
    bool attach() {
        QString why;
        return m_memory.isAttached() ||
               KtVoLinkBlock::open(m_memory, 0, &why) == KtVoLinkBlock::Opened::Yes;
    }
    void detach() {
        if (m_memory.isAttached()) m_memory.detach();
    }
    int size() const { return m_memory.size(); }
    QString errorString() const { return m_memory.errorString(); }

    // The block's lock, held by the test as the far side would hold it.
    bool lock() { return m_memory.lock(); }
    void unlock() { m_memory.unlock(); }
    // The length word, read under a lock the caller holds.
    qint32 lengthLocked() const { return RecordLink::lengthWord(m_memory); }

    qint32 length() {
        m_memory.lock();
        const qint32 length = RecordLink::lengthWord(m_memory);
        m_memory.unlock();
        return length;
    }
    void setLength(qint32 length) {
        m_memory.lock();
        RecordLink::setLengthWord(m_memory, length);
        m_memory.unlock();
    }
    QByteArray all() {
        m_memory.lock();
        const QByteArray bytes = RecordLink::readBytes(m_memory, 0, m_memory.size());
        m_memory.unlock();
        return bytes;
    }
    void fill(char byte) {
        m_memory.lock();
        RecordLink::fillAll(m_memory, byte);
        m_memory.unlock();
    }
    // Puts a message's bytes in with its length word (as the far writer does).
    void put(const QByteArray& bytes) {
        m_memory.lock();
        RecordLink::writeMessage(m_memory, bytes);
        m_memory.unlock();
    }
    void put(const KtVoRecorder::Message& message) { put(KtVoRecorder::encode(message)); }
    // The message in the block, decoded by the recorder's codec, without
    // taking it; false when the block is empty or it does not decode.
    bool peek(KtVoRecorder::Message* message) { return read(message, false); }
    // Takes the message out, as the far reader does.
    bool take(KtVoRecorder::Message* message) { return read(message, true); }

private:
    bool read(KtVoRecorder::Message* message, bool consume) {
        m_memory.lock();
        const qint32 length = RecordLink::lengthWord(m_memory);
        bool ok = false;
        if (length > 0 && length <= m_memory.size() - RecordLink::kLengthWordSize) {
            const QByteArray bytes =
                RecordLink::readBytes(m_memory, RecordLink::kLengthWordSize, length);
            ok = KtVoRecorder::decode(bytes, message, nullptr);
            if (consume) RecordLink::setLengthWord(m_memory, 0);
        }
        m_memory.unlock();
        return ok;
    }

    QSharedMemory m_memory;
};

// What reached the GUI thread through CKtVoOBSControl::sigMessage (or a
// reading thread's signal), and whether it arrived there.
class Collector : public QObject {
public:
    Collector() {
        QObject::connect(CKtVoOBSControl::instance(), &CKtVoOBSControl::sigMessage, this,
                         [this](const KtVoOBSMessage& m) { add(m); });
    }
    template <typename Sender, typename Signal>
    void listen(Sender* sender, Signal signal) {
        QObject::connect(
            sender, signal, this, [this](const KtVoOBSMessage& m) { add(m); },
            Qt::QueuedConnection);
    }

    QVector<KtVoOBSMessage> all;
    bool allOnGuiThread = true;

    QVector<KtVoOBSMessage> ofType(int type) const {
        QVector<KtVoOBSMessage> found;
        for (const KtVoOBSMessage& m : all)
            if (m.type == type) found.append(m);
        return found;
    }
    int count(int type) const { return ofType(type).size(); }
    bool waitFor(int type, int times = 1, int ceilingMs = 10000) {
        return KtVoTest::waitFor([&] { return count(type) >= times; }, ceilingMs);
    }

private:
    void add(const KtVoOBSMessage& m) {
        if (QThread::currentThread() != qApp->thread()) allOnGuiThread = false;
        all.append(m);
    }
};

// A clock the tests move by hand.
inline std::atomic<qint64>& fakeNow() {
    static std::atomic<qint64> now{1700000000};
    return now;
}
inline qint64 fakeClock() {
    return fakeNow().load();
}

// Threads of this process, to see that the link leaves none behind.
inline int threadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}
// The count to come back to. A race checker starts a helper thread of its own
// with the first thread a program starts: one is started and ended first.
inline int baselineThreadCount() {
    std::thread([] {}).join();
    return threadCount();
}

inline const QString kRecorderExe = QStringLiteral("KtVoRecord.exe");

// A case with the stand-in recorder driven through the client's control:
// its own temporary folder for the keys, quicker client-side pacing, and
// nothing of the recorder or the link left behind.
class ProcessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp = std::make_unique<RecorderTest::ScopedTempDir>();
        m_threads = RecorderTest::baselineThreadCount();
        // The stand-in takes one message a turn (200 ms); the client side looks
        // and writes faster so the tests stay short. The quit delay stays: the
        // quit must be written and taken before the link ends.
        RecordLink::Timings t;
        t.pollMs = 50;
        t.paceMs = 50;
        RecordLink::setTimingsForTests(t);
    }
    void TearDown() override {
        control()->manager()->finishThreads();
        qunsetenv("KTVO_RECORD_TEST_SCRIPT");
        // Nothing of ours outlives the case.
        CKtVoOBSControl::instance()->manager()->killRecordProcess();
        KtVoTest::waitFor([] { return !control()->isProcessRunning(kRecorderExe); }, 5000);
        // A block whose last holder was ended goes with the next one to let it go.
        for (const char* key : {RecordLink::kRecorderBlockKey, RecordLink::kClientBlockKey}) {
            Peer sweep(key);
            if (sweep.attach()) sweep.detach();
        }
        RecordLink::setTimingsForTests(RecordLink::Timings());
        m_tmp.reset();
    }
    static CKtVoOBSControl* control() { return CKtVoOBSControl::instance(); }
    static void setTimings(void (*change)(RecordLink::Timings*)) {
        RecordLink::Timings t = RecordLink::timings();
        change(&t);
        RecordLink::setTimingsForTests(t);
    }
    static void useScript(const QString& text) {
        qputenv("KTVO_RECORD_TEST_SCRIPT", RecorderTest::writeScript(text).toUtf8());
    }
    // Starts the recorder through the client and waits for its ready.
    bool startAndWaitReady() {
        control()->startRecorder();
        return m_messages.waitFor(KtVoOBSMessage::Type_Ready);
    }
    // Quits through the client: the link ends after the quit delay and the
    // stand-in leaves (or is ended, when it was told never to read).
    bool quitAndWaitGone(bool endIt = false) {
        control()->quitRecorder();
        if (!KtVoTest::waitFor([] { return !control()->manager()->isStarted(); }, 5000))
            return false;
        if (endIt) control()->manager()->killRecordProcess();
        return KtVoTest::waitFor(
            [this] {
                return !control()->isProcessRunning(kRecorderExe) &&
                       RecorderTest::threadCount() <= m_threads;
            },
            10000);
    }
    static bool ended(QProcess* process) {
        return process->state() == QProcess::NotRunning ||
               process->waitForFinished(KtVoTest::scaledMs(5000));
    }
    QVector<int> responseTypes() const {
        QVector<int> types;
        for (const KtVoOBSMessage& m : m_messages.ofType(KtVoOBSMessage::Type_Response))
            types.append(m.requestType);
        return types;
    }

    std::unique_ptr<RecorderTest::ScopedTempDir> m_tmp;
    int m_threads = 0;
    Collector m_messages;
};


}  // namespace RecorderTest

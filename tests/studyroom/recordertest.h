#pragma once

// Helpers of the recorder link's tests (header only; the start-up tests use
// them too): a temporary folder of the test's own for Qt's shared-memory keys,
// the built stand-in recorder in the test's program folder, a peer that owns
// one block with raw bytes, and a collector of the link's messages.

#include "cktvoobscontrol.h"
#include "ktvotest.h"
#include "recordermessage.h"
#include "recordlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QThread>
#include <QVector>

#include <atomic>
#include <thread>

namespace RecorderTest {

// Qt's keys are files in the temporary folder: a folder per test keeps
// parallel tests (and their recorders, which inherit it) apart.
class ScopedTempDir {
public:
    explicit ScopedTempDir(const QString& path = KtVoTest::tempRoot() + QStringLiteral("/tmp"))
        : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR")) {
        QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~ScopedTempDir() {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

private:
    bool m_had;
    QByteArray m_old;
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
    explicit Peer(const char* key) : m_memory(QString::fromLatin1(key)) {}
    bool create(int size) { return m_memory.create(size, QSharedMemory::ReadWrite); }
    bool attach() { return m_memory.isAttached() || m_memory.attach(QSharedMemory::ReadWrite); }
    void detach() {
        if (m_memory.isAttached()) m_memory.detach();
    }
    int size() const { return m_memory.size(); }
    QString errorString() const { return m_memory.errorString(); }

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

}  // namespace RecorderTest

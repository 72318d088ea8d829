// The recorder link's two threads against an in-process peer that owns the
// other side of a block with raw bytes (the stand-in recorder's codec), with
// short intervals and, where time matters, a clock moved by hand.
#include "cktvoobsmanager.h"
#include "crecordipcreadthread.h"
#include "crecordipcsendthread.h"
#include "logcapture.h"
#include "recordertest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

using RecorderTest::Collector;
using RecorderTest::Peer;

namespace {

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp = std::make_unique<RecorderTest::ScopedTempDir>();
        CKtVoOBSControl::instance();
        // Short looks and writes; no silence report and no heartbeat unless a
        // test asks for them.
        RecordLink::Timings t;
        t.pollMs = 5;
        t.paceMs = 10;
        t.emptyPollLimit = 1000000;
        t.heartbeatMs = 600000;
        setTimings(t);
    }
    void TearDown() override {
        stopReader();
        stopWorker();
        RecordLink::setTimingsForTests(RecordLink::Timings());
        RecordLink::setSecondsClockForTests(nullptr);
        m_tmp.reset();
    }
    static void setTimings(const RecordLink::Timings& t) { RecordLink::setTimingsForTests(t); }
    static void setEmptyPollLimit(qint64 limit) {
        RecordLink::Timings t = RecordLink::timings();
        t.emptyPollLimit = limit;
        setTimings(t);
    }

    // A reading thread wired as the manager wires it, to `m_collector`.
    void startReader(qint64 startSecs = 0) {
        m_reader = std::make_unique<CRecordIPCReadThread>();
        m_collector.listen(m_reader.get(), &CRecordIPCReadThread::sigMessage);
        m_reader->setStartSecs(startSecs);
        m_reader->setStop(false);
        m_reader->start();
    }
    void stopReader() {
        if (!m_reader) return;
        m_reader->setStop(true);
        m_reader->wait();
        m_reader.reset();
    }

    // A sending worker on a thread of its own, as the manager makes them.
    void startWorker() {
        m_workerThread = std::make_unique<QThread>();
        m_worker = new CRecordIPCSendThread;
        QObject::connect(m_workerThread.get(), &QThread::started, m_worker,
                         &CRecordIPCSendThread::onStart);
        QObject::connect(m_workerThread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
        m_worker->moveToThread(m_workerThread.get());
        m_workerThread->start();
    }
    // Queued to the worker's thread, as the manager's signal does.
    void send(const KtVoOBSMessage& m) {
        QMetaObject::invokeMethod(m_worker, "onReceiveSendMessage", Qt::QueuedConnection,
                                  Q_ARG(KtVoOBSMessage, m));
    }
    void stopWorker() {
        if (!m_workerThread) return;
        m_worker->setStop(true);
        m_workerThread->quit();
        m_workerThread->wait();
        m_workerThread.reset();
        m_worker = nullptr;
    }

    static KtVoOBSMessage request(int type, int priority, const QString& text = QString()) {
        KtVoOBSMessage m;
        m.type = type;
        m.priority = priority;
        m.text1 = text;
        return m;
    }
    static KtVoRecorder::Message fromRecorder(int type, qint64 createdSecs) {
        KtVoRecorder::Message m;
        m.type = type;
        m.seq = 77;
        m.createdSecs = createdSecs;
        return m;
    }
    // The next message the peer takes out of the client block.
    static bool takeNext(Peer* peer, KtVoRecorder::Message* m, int ceilingMs = 5000) {
        return KtVoTest::waitFor([&] { return peer->take(m); }, ceilingMs);
    }

    std::unique_ptr<RecorderTest::ScopedTempDir> m_tmp;
    Collector m_collector;
    std::unique_ptr<CRecordIPCReadThread> m_reader;
    std::unique_ptr<QThread> m_workerThread;
    CRecordIPCSendThread* m_worker = nullptr;
};

using RecordReadLink = LinkFixture;
using RecordSendLink = LinkFixture;

}  // namespace

TEST_F(RecordReadLink, TakesEachMessageAndPassesOnWhatTheWindowsRead) {
    Peer peer(RecordLink::kRecorderBlockKey);
    ASSERT_TRUE(peer.create(512)) << peer.errorString().toStdString();
    const qint64 start = 1700000000;
    startReader(start);

    KtVoRecorder::Message ready = fromRecorder(KtVoOBSMessage::Type_Ready, start);
    ready.success = true;
    ready.priority = 2;
    ready.requestType = 6;
    ready.value1 = 0xFFFFFFFF;
    ready.value2 = -5;
    ready.value3 = 9;
    ready.text1 = QStringLiteral("就绪");
    ready.text2 = QLatin1String("");
    const QByteArray bad = KtVoRecorder::encode(fromRecorder(4, start)).left(40);
    struct Row {
        const char* what;
        QByteArray bytes;
        const char* log;  // null: none
        bool passedOn;
    } rows[] = {
        {"a ready with every field", KtVoRecorder::encode(ready), nullptr, true},
        {"a heartbeat", KtVoRecorder::encode(fromRecorder(0, start)), nullptr, false},
        {"cut short", bad, "RecordIPCReadThread unreadable message of 40 bytes", false},
        {"an unknown type", KtVoRecorder::encode(fromRecorder(99, start)),
         "RecordIPCReadThread unknown message type: 99", false},
        {"a ready of a recorder before this start",
         KtVoRecorder::encode(fromRecorder(4, start - 1)),
         "RecordIPCReadThread dropped a message from before the start", false},
        {"a failure of this start's second", KtVoRecorder::encode(fromRecorder(21, start)), nullptr,
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtVoTest::LogCapture log;
        const int before = m_collector.all.size();
        peer.put(r.bytes);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.length() == 0; }, 5000)) << "consumed";
        if (r.passedOn) {
            ASSERT_TRUE(KtVoTest::waitFor([&] { return m_collector.all.size() > before; }, 5000));
        } else {
            KtVoTest::runEventsFor(30);
        }
        EXPECT_EQ(m_collector.all.size(), before + (r.passedOn ? 1 : 0));
        if (r.log) {
            EXPECT_EQ(log.count(QString::fromLatin1(r.log)), 1) << log.text().toStdString();
        }
    }
    const KtVoOBSMessage got = m_collector.all.value(0);
    EXPECT_EQ(got.type, 4);
    EXPECT_TRUE(got.success);
    EXPECT_EQ(got.priority, 2);
    EXPECT_EQ(got.requestType, 6);
    EXPECT_EQ(got.seq, 77u);
    EXPECT_EQ(got.createdSecs, start);
    EXPECT_EQ(got.value1, 0xFFFFFFFFu);
    EXPECT_EQ(got.value2, -5);
    EXPECT_EQ(got.value3, 9);
    EXPECT_EQ(got.text1, QStringLiteral("就绪"));
    EXPECT_FALSE(got.text2.isNull());
    EXPECT_EQ(m_collector.all.value(1).type, 21);
    EXPECT_TRUE(m_collector.allOnGuiThread);
}

TEST_F(RecordReadLink, OneNoMessagePerSilence) {
    setEmptyPollLimit(20);
    // The recorder's block does not exist yet: silent retries.
    KtVoTest::LogCapture log;
    startReader();
    ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_NoMessage));
    KtVoTest::runEventsFor(400);  // many limits' worth of further looks
    EXPECT_EQ(m_collector.count(KtVoOBSMessage::Type_NoMessage), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("attach failed")));

    // A heartbeat (taken, not passed on) starts the count again.
    Peer peer(RecordLink::kRecorderBlockKey);
    ASSERT_TRUE(peer.create(256));
    peer.put(fromRecorder(KtVoOBSMessage::Type_Heartbeat, 0));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.length() == 0; }, 5000));
    ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_NoMessage, 2));
    KtVoTest::runEventsFor(200);
    EXPECT_EQ(m_collector.count(KtVoOBSMessage::Type_NoMessage), 2);
    EXPECT_EQ(m_collector.all.size(), 2) << "the heartbeat itself is not passed on";
}

TEST_F(RecordReadLink, LengthWordsOutOfRangeAreLeftInPlace) {
    setEmptyPollLimit(20);
    Peer peer(RecordLink::kRecorderBlockKey);
    ASSERT_TRUE(peer.create(256));
    peer.fill('\x5a');
    peer.put(fromRecorder(KtVoOBSMessage::Type_Heartbeat, 0));
    startReader();
    const struct Row {
        const char* what;
        qint32 length;
        const char* log;
    } rows[] = {
        {"empty", 0, nullptr},
        {"negative", -1, "RecordIPCReadThread length word out of range: -1 block size 256"},
        {"one past the room", 256 - 3, "RecordIPCReadThread length word out of range: 253"},
        {"beyond the block", 256 + 1, "RecordIPCReadThread length word out of range: 257"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A heartbeat first, so each row gets its own silence.
        peer.put(fromRecorder(KtVoOBSMessage::Type_Heartbeat, 0));
        ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.length() == 0; }, 5000));
        const int silences = m_collector.count(KtVoOBSMessage::Type_NoMessage);
        KtVoTest::LogCapture log;
        peer.setLength(r.length);
        const QByteArray block = peer.all();
        // A whole silence of looks at it.
        ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_NoMessage, silences + 1));
        EXPECT_EQ(peer.all(), block) << "block unchanged";
        EXPECT_EQ(m_collector.all.size(), m_collector.count(KtVoOBSMessage::Type_NoMessage))
            << "nothing but the silence";
        if (r.log) {
            EXPECT_EQ(log.count(QString::fromLatin1(r.log)), 1) << log.text().toStdString();
        } else {
            EXPECT_FALSE(log.contains(QStringLiteral("out of range")));
        }
    }
}

namespace {

// The lock of a block as its key file names it now; -1 when there is none.
int lockIdOf(const char* name) {
    QString file = QSharedMemory(RecordLink::blockKey(name)).nativeKey();
    file.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
    const key_t key = ftok(QFile::encodeName(file).constData(), 'Q');
    return key == key_t(-1) ? -1 : semget(key, 0, 0);
}

}  // namespace

// The reader looks for the recorder's block while the recorder starts and
// makes it: a look before the block is there makes no lock, so none is taken
// away from under the recorder at the next look.
TEST_F(RecordReadLink, ALookBeforeTheBlockIsMadeLeavesTheMakersLockAlone) {
    QSharedMemory reader(RecordLink::blockKey(RecordLink::kRecorderBlockKey));
    QString why;
    ASSERT_EQ(RecordLink::attach(reader, &why), RecordLink::Attach::Missing) << why.toStdString();
    EXPECT_EQ(lockIdOf(RecordLink::kRecorderBlockKey), -1);

    QSharedMemory recorder(RecordLink::blockKey(RecordLink::kRecorderBlockKey));
    ASSERT_TRUE(RecordLink::createOrAttach(recorder, 512, &why)) << why.toStdString();
    const int lock = lockIdOf(RecordLink::kRecorderBlockKey);
    ASSERT_NE(lock, -1);
    ASSERT_EQ(RecordLink::attach(reader, &why), RecordLink::Attach::Attached) << why.toStdString();
    EXPECT_EQ(lockIdOf(RecordLink::kRecorderBlockKey), lock) << "the block's lock was made again";

    // One lock: what the recorder writes under it, the reader reads under it.
    recorder.lock();
    RecordLink::writeMessage(recorder, QByteArrayLiteral("ready"));
    recorder.unlock();
    reader.lock();
    EXPECT_EQ(RecordLink::readBytes(reader, RecordLink::kLengthWordSize, RecordLink::lengthWord(reader)),
              QByteArrayLiteral("ready"));
    reader.unlock();
}

TEST_F(RecordSendLink, MakesAndEmptiesTheClientBlockAndBeatsWhileIdle) {
    RecordLink::Timings t = RecordLink::timings();
    t.heartbeatMs = 20;
    setTimings(t);
    startWorker();
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.attach(); }, 5000));
    EXPECT_EQ(peer.size(), RecordLink::kClientBlockSize);
    KtVoRecorder::Message m;
    ASSERT_TRUE(takeNext(&peer, &m));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_Heartbeat);
    EXPECT_EQ(m.priority, 2);

    // A block left with bytes by an earlier run is emptied at the start.
    stopWorker();
    peer.put(QByteArray(100, '\x11'));
    startWorker();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.all().count('\x11') == 0; }, 5000));
}

TEST_F(RecordSendLink, HighestPriorityFirstAndFifoWithin) {
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(peer.create(RecordLink::kClientBlockSize));
    startWorker();
    send(request(KtVoOBSMessage::Type_StartRecord, 1, QStringLiteral("a")));
    KtVoRecorder::Message held;
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.peek(&held); }, 5000));
    ASSERT_EQ(held.type, KtVoOBSMessage::Type_StartRecord);
    // Queued while the first is still unread.
    send(request(KtVoOBSMessage::Type_StopRecord, 2));
    send(request(KtVoOBSMessage::Type_PauseRecord, 1));
    send(request(KtVoOBSMessage::Type_ResumeRecord, 2));
    send(request(KtVoOBSMessage::Type_OpenMic, 1));
    send(request(KtVoOBSMessage::Type_Quit, 0));
    KtVoTest::runEventsFor(100);
    ASSERT_TRUE(peer.peek(&held));
    EXPECT_EQ(held.type, KtVoOBSMessage::Type_StartRecord) << "unread: nothing overwrites it";

    QVector<int> order;
    KtVoRecorder::Message m;
    for (int i = 0; i < 6 && takeNext(&peer, &m); ++i) order.append(m.type);
    EXPECT_EQ(order, (QVector<int>{9, 5, 11, 15, 10, 12}));
}

TEST_F(RecordSendLink, AnUnreadRequestHoldsTheSendingUntilItsLimit) {
    RecorderTest::fakeNow() = 1700000000;
    RecordLink::setSecondsClockForTests(&RecorderTest::fakeClock);
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(peer.create(RecordLink::kClientBlockSize));
    startWorker();
    send(request(KtVoOBSMessage::Type_Init, 1));
    send(request(KtVoOBSMessage::Type_SetPreview, 1));
    KtVoRecorder::Message held;
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.peek(&held); }, 5000));
    ASSERT_EQ(held.type, KtVoOBSMessage::Type_Init);

    RecorderTest::fakeNow() += 8;
    KtVoTest::runEventsFor(150);
    ASSERT_TRUE(peer.peek(&held));
    EXPECT_EQ(held.type, KtVoOBSMessage::Type_Init) << "8 s unread: still held";
    EXPECT_EQ(m_collector.all.size(), 0);

    RecorderTest::fakeNow() += 1;
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return peer.peek(&held) && held.type == KtVoOBSMessage::Type_SetPreview; }, 5000));
    ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_Response));
    KtVoTest::runEventsFor(100);
    ASSERT_EQ(m_collector.all.size(), 1) << "reported once";
    const KtVoOBSMessage report = m_collector.all.first();
    EXPECT_FALSE(report.success);
    EXPECT_EQ(report.requestType, KtVoOBSMessage::Type_Init);
    EXPECT_EQ(report.priority, 2);
    EXPECT_TRUE(m_collector.allOnGuiThread);
}

// The far side made the block and holds its lock as the worker starts: the
// worker shares that lock (it does not make the block over again) and writes
// once the lock is let go.
TEST_F(RecordSendLink, AStartOnTheFarSidesBlockWaitsForItsLock) {
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(peer.create(RecordLink::kClientBlockSize));
    ASSERT_TRUE(peer.lock());
    startWorker();
    send(request(KtVoOBSMessage::Type_Init, 1));
    KtVoTest::runEventsFor(300);
    const qint32 whileHeld = peer.lengthLocked();
    peer.unlock();
    EXPECT_EQ(whileHeld, 0) << "written while the far side held the lock";
    KtVoRecorder::Message m;
    ASSERT_TRUE(takeNext(&peer, &m));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_Init);
    // The two sides still share one lock afterwards.
    ASSERT_TRUE(peer.lock());
    send(request(KtVoOBSMessage::Type_SetPreview, 1));
    KtVoTest::runEventsFor(100);
    const qint32 again = peer.lengthLocked();
    peer.unlock();
    EXPECT_EQ(again, 0) << "written while the far side held the lock";
    ASSERT_TRUE(takeNext(&peer, &m));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_SetPreview);
    EXPECT_EQ(m_collector.all.size(), 0);
}

TEST_F(RecordSendLink, TooLargeIsReportedAndAnExactFitIsWritten) {
    // 4 + 37 + (4 + 2 * 126) + 4 bytes.
    const int size = 301;
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(peer.create(size));
    startWorker();
    KtVoTest::LogCapture log;
    send(request(KtVoOBSMessage::Type_StartRecord, 1, QString(127, QLatin1Char('x'))));
    ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_Response));
    EXPECT_EQ(
        log.count(QStringLiteral("RecordIPCSendThread send buffer size > SharedMemorySize: 301")),
        1);
    const KtVoOBSMessage report = m_collector.all.first();
    EXPECT_FALSE(report.success);
    EXPECT_EQ(report.requestType, KtVoOBSMessage::Type_StartRecord);
    EXPECT_EQ(peer.length(), 0) << "not written";

    send(request(KtVoOBSMessage::Type_StartPush, 1, QString(126, QLatin1Char('y'))));
    KtVoRecorder::Message m;
    ASSERT_TRUE(takeNext(&peer, &m));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_StartPush);
    EXPECT_EQ(m.text1, QString(126, QLatin1Char('y')));
    KtVoTest::runEventsFor(50);
    EXPECT_EQ(m_collector.all.size(), 1);
}

TEST_F(RecordSendLink, PriorityFiveWaitsLastKeepsItsValueAndIsOverwrittenUnread) {
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(peer.create(RecordLink::kClientBlockSize));
    startWorker();
    send(request(KtVoOBSMessage::Type_Init, 1));
    KtVoRecorder::Message m;
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.peek(&m); }, 5000));
    send(request(KtVoOBSMessage::Type_SetPreview, 5));
    send(request(KtVoOBSMessage::Type_StartRecord, 1));
    KtVoTest::runEventsFor(50);
    ASSERT_TRUE(takeNext(&peer, &m));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_Init);
    ASSERT_TRUE(takeNext(&peer, &m));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_StartRecord);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return peer.peek(&m); }, 5000));
    EXPECT_EQ(m.type, KtVoOBSMessage::Type_SetPreview);
    EXPECT_EQ(m.priority, 5);

    // Left unread, it is overwritten without a wait and without a report.
    send(request(KtVoOBSMessage::Type_OpenMic, 1));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return peer.peek(&m) && m.type == KtVoOBSMessage::Type_OpenMic; }, 5000));
    EXPECT_EQ(m_collector.all.size(), 0);
}

TEST_F(RecordSendLink, HeartbeatsOnlyWhileEveryQueueIsEmpty) {
    RecordLink::Timings t = RecordLink::timings();
    t.heartbeatMs = 20;
    // Far beyond the clock's jump to 2000 below: at 1000 s the unread request
    // would be over its limit and the sender could overwrite it before it is
    // taken.
    t.unreadLimitSecs = 100000;
    setTimings(t);
    RecorderTest::fakeNow() = 1000;
    RecordLink::setSecondsClockForTests(&RecorderTest::fakeClock);
    Peer peer(RecordLink::kClientBlockKey);
    ASSERT_TRUE(peer.create(RecordLink::kClientBlockSize));
    startWorker();
    send(request(KtVoOBSMessage::Type_Init, 1));
    KtVoRecorder::Message m;
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return peer.peek(&m) && m.type == KtVoOBSMessage::Type_Init; }, 5000));
    send(request(KtVoOBSMessage::Type_StopRecord, 2));
    send(request(KtVoOBSMessage::Type_PauseRecord, 2));
    KtVoTest::runEventsFor(300);  // many heartbeat periods with messages waiting

    // Heartbeats made from now on carry the new time.
    RecorderTest::fakeNow() = 2000;
    QVector<int> types;
    QVector<qint64> heartbeatTimes;
    for (int i = 0; i < 6 && takeNext(&peer, &m); ++i) {
        types.append(m.type);
        if (m.type == KtVoOBSMessage::Type_Heartbeat) heartbeatTimes.append(m.createdSecs);
    }
    EXPECT_EQ(types.mid(0, 3), (QVector<int>{6, 10, 11}));
    EXPECT_EQ(heartbeatTimes, (QVector<qint64>{2000, 2000, 2000}))
        << "no heartbeat was queued behind waiting messages";
}

TEST_F(RecordSendLink, NoClientBlockGivesOneReportAndNothingIsWritten) {
    // A temporary folder in which nobody, not even root, can make a key file.
    m_tmp.reset();
    m_tmp = std::make_unique<RecorderTest::ScopedTempDir>(QStringLiteral("/proc"));
    KtVoTest::LogCapture log;
    startWorker();
    ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_IpcCreateFailed));
    send(request(KtVoOBSMessage::Type_Init, 1));
    KtVoTest::runEventsFor(100);
    ASSERT_EQ(m_collector.all.size(), 1);
    const KtVoOBSMessage failed = m_collector.all.first();
    EXPECT_FALSE(failed.text1.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("RecordIPCSendThread create shared memory failed!")), 1);
    EXPECT_TRUE(log.contains(failed.text1));
}

TEST_F(RecordSendLink, DirectQuitOverwritesAnUnreadMessage) {
    struct Row {
        const char* what;
        bool blockThere;
    } rows[] = {{"an unread message in the block", true}, {"no block yet", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Peer peer(RecordLink::kClientBlockKey);
        if (r.blockThere) {
            ASSERT_TRUE(peer.create(RecordLink::kClientBlockSize));
            KtVoRecorder::Message init;
            init.type = KtVoOBSMessage::Type_Init;
            init.text2 = QStringLiteral("fps=25");
            peer.put(init);
        }
        KtVoTest::LogCapture log;
        CKtVoOBSControl::instance()->simpleSendQuitOBSEvent();
        EXPECT_EQ(log.count(QStringLiteral("simpleSendQuitOBSEvent(): true")), 1);
        // The block is held until the event loop runs.
        ASSERT_TRUE(peer.attach());
        KtVoRecorder::Message m;
        ASSERT_TRUE(peer.peek(&m));
        EXPECT_EQ(m.type, KtVoOBSMessage::Type_Quit);
        EXPECT_EQ(m.priority, 0);
        EXPECT_TRUE(m.text2.isNull());
        peer.detach();
        KtVoTest::runEventsFor(10);
    }
}

namespace {

union SemaphoreArgument {
    int val;
    semid_ds* buf;
    unsigned short* array;
};

constexpr uid_t kNobody = 65534;
constexpr char kMarker = '\x5a';

// A block as another account would make it before us, under our block's Qt
// keys: the key files first, then its segment (filled with a marker, and a
// ready message in it for a reader to take) and its lock, each made by
// `uid` with `mode`, from a child that takes the uid.
class ForeignBlock {
public:
    struct Part {
        uid_t uid;
        int mode;
    };
    ForeignBlock(const char* name, int size, Part segment, Part lock) {
        const QString segmentFile = QSharedMemory(RecordLink::blockKey(name)).nativeKey();
        QString lockFile = segmentFile;
        lockFile.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
        m_segmentKey = keyOf(segmentFile, segment.uid);
        m_lockKey = keyOf(lockFile, lock.uid);
        KtVoRecorder::Message ready;
        ready.type = KtVoOBSMessage::Type_Ready;
        ready.createdSecs = QDateTime::currentSecsSinceEpoch() + 3600;
        m_message = KtVoRecorder::encode(ready);
        if (m_segmentKey == -1 || m_lockKey == -1) return;
        dropLeftovers();
        const pid_t child = fork();
        if (child == 0) {
            // Only system calls from here: the parent has threads.
            if (!make(size, segment, lock)) _exit(1);
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return;
        m_segment = shmget(m_segmentKey, 0, 0);
        m_lock = semget(m_lockKey, 0, 0);
    }
    ~ForeignBlock() {
        if (m_segment != -1) shmctl(m_segment, IPC_RMID, nullptr);
        if (m_lock != -1) semctl(m_lock, 0, IPC_RMID);
    }
    ForeignBlock(const ForeignBlock&) = delete;
    ForeignBlock& operator=(const ForeignBlock&) = delete;

    bool made() const { return m_segment != -1 && m_lock != -1; }
    // The segment still holds what its maker put there.
    bool untouched() const {
        void* at = shmat(m_segment, nullptr, SHM_RDONLY);
        if (at == reinterpret_cast<void*>(-1)) return false;
        const char* bytes = static_cast<const char*>(at);
        qint32 length = 0;
        std::memcpy(&length, bytes, sizeof length);
        const bool same = length == m_message.size() &&
                          QByteArray(bytes + 4, m_message.size()) == m_message &&
                          bytes[4 + m_message.size()] == kMarker;
        shmdt(at);
        return same;
    }

private:
    static key_t keyOf(const QString& file, uid_t owner) {
        const QByteArray path = QFile::encodeName(file);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd == -1) return -1;
        // The key file is the maker's too, as it would be in a shared folder.
        if (owner != geteuid() && fchown(fd, owner, owner) != 0) {
            ::close(fd);
            return -1;
        }
        ::close(fd);
        return ftok(path.constData(), 'Q');
    }
    static bool gone(pid_t pid) { return pid <= 0 || (kill(pid, 0) == -1 && errno == ESRCH); }
    // The key files are new, but their keys (a part of the inode) can be those
    // of blocks that processes killed in earlier runs left behind: such a
    // block, held by no one and made and last used by processes that are
    // gone, goes first.
    void dropLeftovers() const {
        const int segment = shmget(m_segmentKey, 0, 0);
        shmid_ds state {};
        if (segment != -1 && shmctl(segment, IPC_STAT, &state) == 0 && state.shm_nattch == 0 &&
            gone(state.shm_cpid) && gone(state.shm_lpid))
            shmctl(segment, IPC_RMID, nullptr);
        const int lock = semget(m_lockKey, 0, 0);
        if (lock != -1) {
            const int last = semctl(lock, 0, GETPID);
            if (last > 0 && gone(last)) semctl(lock, 0, IPC_RMID);
        }
    }
    bool make(int size, Part segment, Part lock) {
        const auto become = [](uid_t uid) {
            if (uid == geteuid()) return true;
            return setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0;
        };
        // Root makes the part of the other uid last: a child cannot come back.
        const bool segmentFirst = segment.uid == geteuid();
        for (int step = 0; step < 2; ++step) {
            const bool doSegment = (step == 0) == segmentFirst;
            const Part part = doSegment ? segment : lock;
            if (!become(part.uid)) return false;
            if (doSegment) {
                const int id = shmget(m_segmentKey, size_t(size), IPC_CREAT | IPC_EXCL | part.mode);
                if (id == -1) return false;
                void* at = shmat(id, nullptr, 0);
                if (at == reinterpret_cast<void*>(-1)) return false;
                char* bytes = static_cast<char*>(at);
                std::memset(bytes, kMarker, size_t(size));
                const qint32 length = m_message.size();
                std::memcpy(bytes, &length, sizeof length);
                std::memcpy(bytes + 4, m_message.constData(), size_t(length));
                shmdt(at);
            } else {
                const int id = semget(m_lockKey, 1, IPC_CREAT | IPC_EXCL | part.mode);
                if (id == -1) return false;
                SemaphoreArgument one;
                one.val = 1;
                if (semctl(id, 0, SETVAL, one) != 0) return false;
            }
        }
        return true;
    }

    key_t m_segmentKey = -1;
    key_t m_lockKey = -1;
    int m_segment = -1;
    int m_lock = -1;
    QByteArray m_message;
};

struct ForeignRow {
    const char* what;
    ForeignBlock::Part segment;
    ForeignBlock::Part lock;
};

// Another account's blocks need root to make here; a wrong mode of our own
// is refused in the same way.
QVector<ForeignRow> foreignRows() {
    const uid_t me = geteuid();
    QVector<ForeignRow> rows = {
        {"our own segment and lock, open to every account", {me, 0666}, {me, 0666}},
        {"our own segment open to every account", {me, 0666}, {me, 0600}},
        {"our own lock open to every account", {me, 0600}, {me, 0666}},
    };
    if (me == 0) {
        rows.append({"another account's segment and lock, open to all", {kNobody, 0666},
                     {kNobody, 0666}});
        rows.append({"another account's segment and lock, open to it alone", {kNobody, 0600},
                     {kNobody, 0600}});
        rows.append({"our segment under another account's lock", {me, 0600}, {kNobody, 0666}});
    }
    return rows;
}

using RecordForeignBlock = LinkFixture;

}  // namespace

TEST_F(RecordForeignBlock, IsRefusedByTheClientsReaderAndSenderAndByTheRecorder) {
    if (geteuid() != 0) std::printf("not root: the rows of another account's blocks are left out\n");
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    for (const ForeignRow& r : foreignRows()) {
        SCOPED_TRACE(r.what);
        {
            // The client's sender: nothing written, one failure with the reason.
            ForeignBlock block(RecordLink::kClientBlockKey, RecordLink::kClientBlockSize,
                               r.segment, r.lock);
            ASSERT_TRUE(block.made());
            KtVoTest::LogCapture log;
            const int before = m_collector.all.size();
            startWorker();
            ASSERT_TRUE(m_collector.waitFor(KtVoOBSMessage::Type_IpcCreateFailed));
            send(request(KtVoOBSMessage::Type_Init, 1));
            KtVoTest::runEventsFor(50);
            stopWorker();
            EXPECT_EQ(m_collector.all.size(), before + 1);
            EXPECT_TRUE(m_collector.all.last().text1.contains(QStringLiteral("refused")))
                << m_collector.all.last().text1.toStdString();
            EXPECT_TRUE(block.untouched());
            // The quit written straight into the block is refused too.
            CKtVoOBSControl::instance()->simpleSendQuitOBSEvent();
            EXPECT_EQ(log.count(QStringLiteral("simpleSendQuitOBSEvent(): false")), 1);
            KtVoTest::runEventsFor(10);
            EXPECT_TRUE(block.untouched());
        }
        {
            // The client's reader: the ready in it is never taken, logged once.
            ForeignBlock block(RecordLink::kRecorderBlockKey, 512, r.segment, r.lock);
            ASSERT_TRUE(block.made());
            KtVoTest::LogCapture log;
            const int before = m_collector.all.size();
            startReader();
            KtVoTest::runEventsFor(100);  // many looks
            stopReader();
            EXPECT_EQ(m_collector.all.size(), before);
            EXPECT_EQ(log.count(QStringLiteral("RecordIPCReadThread attach failed: block")), 1)
                << log.text().toStdString();
            EXPECT_TRUE(block.untouched());
        }
        for (const char* name : {RecordLink::kRecorderBlockKey, RecordLink::kClientBlockKey}) {
            // The recorder leaves at once, whichever of its two blocks it is.
            SCOPED_TRACE(name);
            ForeignBlock block(name, RecordLink::kClientBlockSize, r.segment, r.lock);
            ASSERT_TRUE(block.made());
            QProcess recorder;
            ASSERT_TRUE(RecorderTest::startRecorderDirectly(&recorder));
            ASSERT_TRUE(recorder.waitForFinished(KtVoTest::scaledMs(10000)));
            EXPECT_EQ(recorder.exitCode(), 1);
            EXPECT_TRUE(block.untouched());
        }
        const QString log = RecorderTest::recorderLog();
        EXPECT_EQ(log.count(QStringLiteral("recorder block could not be made: block")), 1);
        EXPECT_EQ(log.count(QStringLiteral("client block could not be made: block")), 1);
        EXPECT_EQ(log.count(QStringLiteral("blocks up")), 0);
        QDir(KtVoTest::programDir() + QStringLiteral("/log/obs_logs")).removeRecursively();
    }
}

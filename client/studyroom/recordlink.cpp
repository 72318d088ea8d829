#include "recordlink.h"

#include "linkblock.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedMemory>

#include <atomic>
#include <cstring>

#if defined(__SANITIZE_THREAD__)
#define KTVO_LINK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KTVO_LINK_TSAN 1
#endif
#endif

#if defined(KTVO_LINK_TSAN)
extern "C" {
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}
#endif

namespace RecordLink {

const char kRecorderBlockKey[] = "KtVoRecordIPCOBS";
const char kClientBlockKey[] = "KtVoRecordIPCClient";

namespace {

QMutex g_timingsMutex;
Timings g_timings;
std::atomic<SecondsClock> g_clock{nullptr};
std::atomic<int> g_endedThreads{0};

// A block is memory shared with another process under the block's system
// semaphore, mapped and unmapped with shmat/shmdt: a race checker follows
// neither (a new block at an old one's address would inherit its history), so
// block accesses are left out of its view.
class BlockAccess {
public:
#if defined(KTVO_LINK_TSAN)
    BlockAccess() {
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
    ~BlockAccess() {
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    }
#endif
};

}  // namespace

Timings timings() {
    QMutexLocker lock(&g_timingsMutex);
    return g_timings;
}

void setTimingsForTests(const Timings& timings) {
    QMutexLocker lock(&g_timingsMutex);
    g_timings = timings;
}

qint64 nowSecs() {
    if (SecondsClock clock = g_clock.load()) return clock();
    return QDateTime::currentSecsSinceEpoch();
}

void setSecondsClockForTests(SecondsClock clock) {
    g_clock.store(clock);
}

void linkThreadEnding() {
    g_endedThreads.fetch_add(1, std::memory_order_acq_rel);
}

void afterLinkThreadsEnded() {
    g_endedThreads.load(std::memory_order_acquire);
}

qint32 lengthWord(const QSharedMemory& memory) {
    if (memory.size() < kLengthWordSize || !memory.constData()) return 0;
    qint32 length = 0;
    [[maybe_unused]] const BlockAccess access;
    std::memcpy(&length, memory.constData(), sizeof length);
    return length;
}

void setLengthWord(QSharedMemory& memory, qint32 length) {
    if (memory.size() < kLengthWordSize || !memory.data()) return;
    [[maybe_unused]] const BlockAccess access;
    std::memcpy(memory.data(), &length, sizeof length);
}

QByteArray readBytes(const QSharedMemory& memory, int offset, int length) {
    if (offset < 0 || length < 0 || !memory.constData() || qint64(offset) + length > memory.size())
        return QByteArray();
    QByteArray bytes(length, Qt::Uninitialized);
    [[maybe_unused]] const BlockAccess access;
    std::memcpy(bytes.data(), static_cast<const char*>(memory.constData()) + offset,
                size_t(length));
    return bytes;
}

bool fits(const QSharedMemory& memory, int bytes) {
    return bytes >= 0 && qint64(bytes) + kLengthWordSize <= memory.size();
}

void writeMessage(QSharedMemory& memory, const QByteArray& bytes) {
    setLengthWord(memory, bytes.size());
    [[maybe_unused]] const BlockAccess access;
    std::memcpy(static_cast<char*>(memory.data()) + kLengthWordSize, bytes.constData(),
                size_t(bytes.size()));
}

void fillAll(QSharedMemory& memory, char byte) {
    [[maybe_unused]] const BlockAccess access;
    if (memory.data()) std::memset(memory.data(), byte, size_t(memory.size()));
}

void clearAll(QSharedMemory& memory) {
    fillAll(memory, 0);
}

QString blockKey(const char* name) {
    return KtVoLinkBlock::userKey(name);
}

bool createOrAttach(QSharedMemory& memory, int size, QString* why) {
    // A block that is there is attached, never made again: making it takes
    // its lock over, and the lock goes away under the far side, whose next
    // lock then removes the key file that this attach is reading (a lock
    // error now and then, and a write while the far side holds the lock).
    return KtVoLinkBlock::open(memory, size, why) == KtVoLinkBlock::Opened::Yes;
}

Attach attach(QSharedMemory& memory, QString* why) {
    switch (KtVoLinkBlock::open(memory, 0, why)) {
        case KtVoLinkBlock::Opened::Yes:
            return Attach::Attached;
        case KtVoLinkBlock::Opened::Missing:
            return Attach::Missing;
        case KtVoLinkBlock::Opened::Refused:
            return Attach::Refused;
        case KtVoLinkBlock::Opened::Failed:
            break;
    }
    return Attach::Failed;
}

}  // namespace RecordLink

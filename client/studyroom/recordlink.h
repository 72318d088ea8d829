#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QSharedMemory;

// What the two ends of the recorder link share: the block keys, the block
// layout (a native 32-bit length word, then the message) and the link's
// intervals and clock, which tests shorten or move.
namespace RecordLink {

// The blocks' names. Recorder to client, made by the recorder.
extern const char kRecorderBlockKey[];
// Client to recorder, made by whichever side comes first.
extern const char kClientBlockKey[];
// The Qt key of a block for this user (the recorder, started by us, keys its
// blocks the same way).
QString blockKey(const char* name);
constexpr int kClientBlockSize = 2048;
constexpr int kLengthWordSize = 4;

struct Timings {
    int pollMs = 200;             // the reading thread's pause between looks
    int paceMs = 200;             // the sender's pause after each write
    int heartbeatMs = 1000;       // a heartbeat while nothing else waits
    qint64 emptyPollLimit = 100;  // looks without a message before "no message"
    qint64 unreadLimitSecs = 9;   // how long an unread request holds the sending
    int quitDelayMs = 1000;       // quit message first, the threads end this much later
};

// Read when a link thread or a quit is made.
Timings timings();
// Tests only; Timings() brings the defaults back.
void setTimingsForTests(const Timings& timings);

using SecondsClock = qint64 (*)();
// Seconds since the epoch (UTC): the clock of message times and of the
// unread limit.
qint64 nowSecs();
// Tests only; null brings the system clock back.
void setSecondsClockForTests(SecondsClock clock);

// A link thread's last act, and what its owner does once it has waited for
// the thread: the thread's end reaches the owner through Qt's own locks, which
// a race checker cannot see; these make that order visible to it too.
void linkThreadEnding();
void afterLinkThreadsEnded();

// Block access; the caller holds the segment's lock and the segment is attached.
// The length word, or 0 when the segment cannot even hold one.
qint32 lengthWord(const QSharedMemory& memory);
void setLengthWord(QSharedMemory& memory, qint32 length);
// Whether a message of `bytes` fits with its length word.
bool fits(const QSharedMemory& memory, int bytes);
// `length` bytes from `offset`; empty when they are not all inside the segment.
QByteArray readBytes(const QSharedMemory& memory, int offset, int length);
// Writes the length word and the message; the caller checked fits().
void writeMessage(QSharedMemory& memory, const QByteArray& bytes);
// Sets every byte of the segment; clearAll zeroes it.
void fillAll(QSharedMemory& memory, char byte);
void clearAll(QSharedMemory& memory);

// Attaches the segment when it exists, or creates it with `size` bytes;
// false when neither worked or the block is not this user's own (`why`
// says which).
bool createOrAttach(QSharedMemory& memory, int size, QString* why);

enum class Attach { Attached, Missing, Refused, Failed };
// Attaches the segment when it exists and is this user's own; otherwise
// `why` says what stood in the way (Failed: Qt's error text).
Attach attach(QSharedMemory& memory, QString* why);

}  // namespace RecordLink

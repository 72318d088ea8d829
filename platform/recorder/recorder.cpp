/*
 * Connects the client to the capture through two shared-memory blocks, each holding one message at
 * a time: a length word, then the bytes. Each timer turn takes at most one message from the
 * client's block, acts on it, then writes at most one queued message into the recorder's block if
 * its length word is 0. Requests are answered by a Response; failures and volume travel as
 * messages of their own. A recording is a MediaWriter that is opened here, lent to Capture while
 * it runs and taken back to be finished. Capture failures arrive through the event loop, which
 * keeps the queue on one thread.
 */
#include "recorder.h"

#include "linkblock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>

#include <unistd.h>
#include <cstring>

namespace KtVoRecorder {

namespace {

constexpr char kRecorderBlockKey[] = "KtVoRecordIPCOBS";
constexpr char kClientBlockKey[] = "KtVoRecordIPCClient";
constexpr int kRecorderBlockSize = 64 * 1024;
constexpr int kClientBlockSize = 2048;
// Bytes in front of each message: a client block of 2048 leaves room for 2044.
constexpr int kLengthWord = 4;
// One message each way per turn, so at most about five a second; volume at its own interval takes
// up to two of them.
constexpr int kTurnMs = 200;
constexpr int kVolumeMs = 500;
// More than this waiting for the client means it stopped reading; the oldest go.
constexpr int kMaxQueued = 256;
// A push address that takes longer than this to answer counts as failed.
constexpr int kPushTimeoutMs = 5000;

// Expects the caller to hold the block's lock. A block too small for the word reads as 0, which
// means empty.
qint32 lengthOf(const QSharedMemory& block) {
    qint32 length = 0;
    if (block.size() >= kLengthWord) std::memcpy(&length, block.constData(), sizeof length);
    return length;
}

void setLength(QSharedMemory& block, qint32 length) {
    if (block.size() >= kLengthWord) std::memcpy(block.data(), &length, sizeof length);
}

// The types that get a Response. A new request needs a case here and one in handle: without the
// first it is logged as not handled, without the second it is answered "ok" with nothing done.
bool isRequest(qint32 type) {
    switch (type) {
        case Init:
        case SetPreview:
        case StartRecord:
        case StopRecord:
        case PauseRecord:
        case ResumeRecord:
        case StartPush:
        case OpenMic:
        case SetMicDevice:
            return true;
        default:
            return false;
    }
}

QString textOrNull(const QString& text) {
    return text.isNull() ? QStringLiteral("null") : text;
}

}  // namespace

Recorder::Recorder(const Script& script)
    : m_script(script),
      m_recorderBlock(KtVoLinkBlock::userKey(kRecorderBlockKey)),
      m_clientBlock(KtVoLinkBlock::userKey(kClientBlockKey)) {
    m_tick.setInterval(kTurnMs);
    QObject::connect(&m_tick, &QTimer::timeout, &m_context, [this] { tick(); });
    m_volume.setInterval(kVolumeMs);
    QObject::connect(&m_volume, &QTimer::timeout, &m_context, [this] { queueVolume(); });
    m_capture = std::make_unique<Capture>([this](qint32 type, const QString& why) {
        // Capture calls back on its own thread. The queued call carries copies of both values over
        // to the thread of m_context, where m_out may be touched without a lock.
        QMetaObject::invokeMethod(
            &m_context, [this, type, why] { onCaptureFailure(type, why); }, Qt::QueuedConnection);
    });
}

Recorder::~Recorder() {
    // Goes before everything else, as its callback uses this object and m_context.
    m_capture.reset();
    if (m_recorderBlock.isAttached()) m_recorderBlock.detach();
    if (m_clientBlock.isAttached()) m_clientBlock.detach();
}

bool Recorder::start() {
    // A block that is there is attached, never made again: making it would
    // take over its lock under a client already polling it. One that is not
    // this user's own is never used: its maker would read the push address
    // and write our requests.
    QString why;
    // A block left by a recorder that crashed is taken over and emptied.
    if (KtVoLinkBlock::open(m_recorderBlock, kRecorderBlockSize, &why) !=
        KtVoLinkBlock::Opened::Yes) {
        qWarning().noquote() << "recorder block could not be made:" << why;
        return false;
    }
    // A length left over from an earlier run would look like an unread message and hold up
    // writeNext.
    m_recorderBlock.lock();
    std::memset(m_recorderBlock.data(), 0, size_t(m_recorderBlock.size()));
    // With a scripted bad length writeNext writes nothing, so the word stays as it is set here.
    if (m_script.hasBadLength) setLength(m_recorderBlock, m_script.badLength);
    m_recorderBlock.unlock();

    if (KtVoLinkBlock::open(m_clientBlock, kClientBlockSize, &why) != KtVoLinkBlock::Opened::Yes) {
        qWarning().noquote() << "client block could not be made:" << why;
        return false;
    }
    qInfo() << "blocks up: recorder" << m_recorderBlock.size() << "bytes, client"
            << m_clientBlock.size() << "bytes";

    // Queued first, so the client sees Ready before the scripted messages.
    queue(make(Ready));
    for (const auto& send : qAsConst(m_script.sends)) {
        Message m = make(send.first);
        m.value1 = send.second;
        queue(m);
    }
    // A negative time means no scripted end.
    if (m_script.exitAfterMs >= 0)
        QTimer::singleShot(m_script.exitAfterMs, &m_context, [this] {
            abort(m_script.exitAfterCode,
                  QStringLiteral("script: end after %1 ms").arg(m_script.exitAfterMs));
        });
    // The idle time counts from here, so the recorder also leaves when no client ever writes.
    m_sinceClient.start();
    m_tick.start();
    return true;
}

void Recorder::tick() {
    if (m_finished) return;
    if (!m_script.unread) takeClientMessage();
    // A Quit just handled has detached both blocks, and writeNext must not touch them after that.
    if (m_finished) return;
    writeNext();
    if (m_sinceClient.elapsed() > m_script.idleMs) {
        qInfo() << "no client message for" << m_script.idleMs << "ms; leaving";
        finish(0);
    }
}

void Recorder::takeClientMessage() {
    m_clientBlock.lock();
    const qint32 length = lengthOf(m_clientBlock);
    QByteArray bytes;
    if (length > 0 && qint64(length) <= m_clientBlock.size() - kLengthWord) {
        bytes =
            QByteArray(static_cast<const char*>(m_clientBlock.constData()) + kLengthWord, length);
        // Hands the block back to the client. The bytes are copied already, so decoding and
        // handling run without the lock.
        setLength(m_clientBlock, 0);
        m_loggedLength = 0;
    } else if (length != 0 && length != m_loggedLength) {
        // The word is left as it is, so the same bad value turns up again each turn;
        // m_loggedLength keeps it to one log line.
        qWarning() << "client block length word out of range:" << length << "block size"
                   << m_clientBlock.size();
        m_loggedLength = length;
    }
    m_clientBlock.unlock();
    if (bytes.isEmpty()) return;

    // Restarts the idle time for anything taken, even when it cannot be decoded.
    m_sinceClient.start();
    Message message;
    QString error;
    if (!decode(bytes, &message, &error)) {
        qWarning() << "unreadable message of" << bytes.size() << "bytes:" << error;
        return;
    }
    handle(message);
}

void Recorder::writeNext() {
    if (m_script.silent || m_script.hasBadLength || m_out.isEmpty()) return;
    m_recorderBlock.lock();
    // Anything but 0 means the client has not read the last message yet; the next one stays queued
    // until a later turn.
    if (lengthOf(m_recorderBlock) == 0) {
        const QByteArray bytes = encode(m_out.dequeue());
        if (qint64(bytes.size()) + kLengthWord <= m_recorderBlock.size()) {
            std::memcpy(static_cast<char*>(m_recorderBlock.data()) + kLengthWord, bytes.constData(),
                        size_t(bytes.size()));
            setLength(m_recorderBlock, bytes.size());
        } else {
            // The message has left the queue already and is dropped; kept at the head it would
            // block all those behind it.
            qWarning() << "message of" << bytes.size() << "bytes does not fit the block";
        }
    }
    m_recorderBlock.unlock();
}

void Recorder::handle(const Message& m) {
    if (m.type < 0 || m.type > kLastType) {
        qWarning() << "unknown message type" << m.type;
        return;
    }
    if (m.type != Heartbeat) qInfo() << "received type" << m.type << "seq" << m.seq;
    // abort does not return, so a scripted end comes before any answer, and it works for Heartbeat
    // and Quit too.
    if (m_script.exitOnType.contains(m.type))
        abort(m_script.exitOnType.value(m.type),
              QStringLiteral("script: end on type %1").arg(m.type));
    // Its work is done by now: taking it has restarted the idle time.
    if (m.type == Heartbeat) return;
    if (m.type == Quit) {
        qInfo() << "quit asked; leaving";
        finish(0);
        return;
    }
    if (!isRequest(m.type)) {
        qInfo() << "message type" << m.type << "not handled";
        return;
    }
    // A scripted refusal leaves the request undone and answers with the general failure text.
    if (m_script.failing.contains(m.type)) {
        qInfo() << "script: type" << m.type << "refused";
        answer(m, false, QString());
        return;
    }
    bool ok = true;
    QString why;
    switch (m.type) {
        case Init:
            applyInit(m);
            break;
        case SetPreview:
            qInfo() << "preview: window" << m.value1 << "size" << m.value2 << "x" << m.value3;
            // Sizes count only with a window: window 0 with 0 x 0 passes, while 5000 x 100 for
            // another window is refused.
            if (m.value1 != 0 && (m.value2 < 1 || m.value3 < 1 || m.value2 > 4096 || m.value3 > 4096)) {
                ok = false;
                why = QStringLiteral("preview size %1 x %2").arg(m.value2).arg(m.value3);
                break;
            }
            m_capture->setPreview(m.value1, m.value2, m.value3);
            break;
        case StartRecord:
            qInfo() << "start record:" << m.text1;
            ok = startRecording(m.text1, QString(), &why);
            break;
        case StartPush:
            // The query of a push address carries its signature: never logged.
            qInfo().noquote() << "start push to" << MediaWriter::loggable(m.text1) << "file"
                              << m.text2;
            ok = startRecording(m.text2, m.text1, &why);
            break;
        case StopRecord:
            ok = stopRecording(&why);
            break;
        case PauseRecord:
            qInfo() << "pause record";
            m_capture->pause();
            break;
        case ResumeRecord:
            qInfo() << "resume record";
            m_capture->resume();
            break;
        case OpenMic:
            // Volume messages begin with this request and go on until finish stops the timer.
            m_volume.start();
            break;
        case SetMicDevice:
            qInfo().noquote() << "mic device:" << textOrNull(m.text1);
            m_capture->setMicrophone(m.text1.toStdString());
            break;
        default:
            break;
    }
    if (!ok) qWarning().noquote() << "type" << m.type << "failed:" << why;
    answer(m, ok, why);
}

// The second and third values are only logged. "fps=25" records at 25; "fps=90" and "fps=25;x"
// keep the default with a warning, and a text without the prefix keeps it silently.
void Recorder::applyInit(const Message& m) {
    qInfo().noquote() << QStringLiteral("init: window %1 compatibility %2 denoise %3 options %4")
                             .arg(m.value1)
                             .arg(m.value2)
                             .arg(m.value3)
                             .arg(textOrNull(m.text2));
    int fps = Capture::kDefaultFps;
    if (m.text2.startsWith(QLatin1String("fps="))) {
        bool number = false;
        const int asked = m.text2.mid(4).toInt(&number);
        if (number && asked >= 1 && asked <= 60)
            fps = asked;
        else
            qWarning().noquote() << "init: frame rate" << m.text2 << "unusable; recording at" << fps;
    }
    m_capture->setSource(m.value1, fps);
}

// The recording starts even when its push does not: the push failure is a
// message of its own.
bool Recorder::startRecording(const QString& path, const QString& pushUrl, QString* why) {
    // Refused through the answer alone: no RecordFailed is queued, since the running recording is
    // not affected.
    if (m_capture->recording()) {
        *why = QStringLiteral("a recording into %1 runs already").arg(m_recordPath);
        return false;
    }
    // Only a whole path: a relative one would land beside this program.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) ||
        QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QLatin1String(".."))) {
        *why = QStringLiteral("record path \"%1\" is not a plain absolute path").arg(path);
        // Queued before handle answers, so the client gets the RecordFailed message ahead of the
        // Response.
        queue(failure(RecordFailed, *why));
        return false;
    }
    auto writer = std::make_unique<MediaWriter>();
    if (!writer->openFile(path, why)) {
        queue(failure(RecordFailed, *why));
        return false;
    }
    // Null means no push was asked for. An empty address is still tried and fails on its scheme.
    if (!pushUrl.isNull()) {
        QString pushWhy;
        // Runs on the event loop's thread, so no turn takes place until the connection stands or
        // gives up. After a failure the writer goes on with the file alone.
        if (!writer->openPush(pushUrl, kPushTimeoutMs, &pushWhy)) {
            qWarning().noquote() << "push failed:" << pushWhy;
            queue(failure(PushFailed, pushWhy));
        }
    }
    m_recordPath = path;
    // Ownership passes to Capture until stopRecording detaches the writer again.
    m_capture->attach(std::move(writer));
    qInfo() << "recording into" << path;
    return true;
}

bool Recorder::stopRecording(QString* why) {
    // A MediaWriter is for one thread at a time, so it is finished only after Capture has given it
    // back.
    std::unique_ptr<MediaWriter> writer = m_capture->detach();
    if (!writer) {
        qInfo() << "stop record: nothing records";
        // Stopping with nothing running counts as success, so a repeated StopRecord is harmless.
        return true;
    }
    const bool whole = writer->finish(why);
    if (whole)
        qInfo() << "recording finished:" << m_recordPath;
    else
        queue(failure(RecordFailed, *why));
    QString pushWhy;
    // Collects a push failure that has not been reported yet, before the writer is destroyed. It
    // does not change the result, which speaks for the file only.
    if (writer->takePushFailure(&pushWhy)) queue(failure(PushFailed, pushWhy));
    m_recordPath.clear();
    return whole;
}

// From the capture thread, through the event loop.
void Recorder::onCaptureFailure(qint32 type, const QString& why) {
    // Calls queued by the capture thread can still arrive after finish.
    if (m_finished) return;
    qWarning().noquote() << (type == PushFailed ? "push failed:" : "record failed:") << why;
    queue(failure(type, why));
}

void Recorder::answer(const Message& request, bool ok, const QString& why) {
    Message response = make(Response);
    response.requestType = request.type;
    response.success = ok;
    response.text1 = ok ? QStringLiteral("ok")
                        : (why.isEmpty() ? QStringLiteral("request failed") : why);
    // The response is numbered before the wait, so a delayed one can reach the client after
    // messages with higher numbers.
    const int delay = m_script.delaysMs.value(request.type, 0);
    if (delay <= 0) {
        queue(response);
        return;
    }
    QTimer::singleShot(delay, &m_context, [this, response] { queue(response); });
}

void Recorder::queue(const Message& message) {
    if (m_out.size() >= kMaxQueued) {
        qWarning() << "client not reading; dropped a message of type" << m_out.head().type;
        // The newest message is kept at the cost of the oldest, whatever its type; that can be a
        // Response.
        m_out.dequeue();
    }
    m_out.enqueue(message);
}

// The microphone's peak since the last report.
void Recorder::queueVolume() {
    m_level = m_capture->takeMicLevel();
    // A volume still waiting is overwritten in place, so a slow client gets the latest level and
    // the queue does not fill with old ones. It keeps its number and time.
    for (Message& waiting : m_out) {
        if (waiting.type != MicVolume) continue;
        waiting.value1 = quint32(m_level);
        return;
    }
    Message volume = make(MicVolume);
    volume.value1 = quint32(m_level);
    queue(volume);
}

Message Recorder::failure(qint32 type, const QString& why) {
    Message m = make(type);
    m.text1 = why;
    return m;
}

// The number is taken when a message is made, not when it is sent, so dropped messages leave gaps.
Message Recorder::make(qint32 type) {
    Message m;
    m.type = type;
    m.seq = ++m_seq;
    m.createdSecs = QDateTime::currentSecsSinceEpoch();
    return m;
}

void Recorder::finish(int code) {
    // A recording under way is finished first: its file stays whole.
    QString why;
    if (m_capture->recording() && !stopRecording(&why))
        qWarning().noquote() << "recording at the end:" << why;
    m_finished = true;
    // Without turns nothing more is written; messages still in the queue are not sent.
    m_tick.stop();
    m_volume.stop();
    if (m_recorderBlock.isAttached()) m_recorderBlock.detach();
    if (m_clientBlock.isAttached()) m_clientBlock.detach();
    // Only asks the event loop to end and returns, so callers have to return as well.
    QCoreApplication::exit(code);
}

// Ends the process on the spot, as a crash would: no destructors run, and a recording under way
// gets no trailer.
void Recorder::abort(int code, const QString& why) {
    qWarning().noquote() << why << "(exit code" << code << ")";
    ::_exit(code);
}

}  // namespace KtVoRecorder

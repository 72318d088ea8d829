#include "recorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

#include <unistd.h>
#include <cstring>

namespace KtVoRecorder {

namespace {

constexpr char kRecorderBlockKey[] = "KtVoRecordIPCOBS";
constexpr char kClientBlockKey[] = "KtVoRecordIPCClient";
constexpr int kRecorderBlockSize = 64 * 1024;
constexpr int kClientBlockSize = 2048;
constexpr int kLengthWord = 4;
constexpr int kTurnMs = 200;
constexpr int kVolumeMs = 500;
// More than this waiting for the client means it stopped reading; the oldest go.
constexpr int kMaxQueued = 256;

qint32 lengthOf(const QSharedMemory& block) {
    qint32 length = 0;
    if (block.size() >= kLengthWord) std::memcpy(&length, block.constData(), sizeof length);
    return length;
}

void setLength(QSharedMemory& block, qint32 length) {
    if (block.size() >= kLengthWord) std::memcpy(block.data(), &length, sizeof length);
}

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
      m_recorderBlock(QString::fromLatin1(kRecorderBlockKey)),
      m_clientBlock(QString::fromLatin1(kClientBlockKey)) {
    m_tick.setInterval(kTurnMs);
    QObject::connect(&m_tick, &QTimer::timeout, &m_context, [this] { tick(); });
    m_volume.setInterval(kVolumeMs);
    QObject::connect(&m_volume, &QTimer::timeout, &m_context, [this] { queueVolume(); });
}

Recorder::~Recorder() {
    if (m_recorderBlock.isAttached()) m_recorderBlock.detach();
    if (m_clientBlock.isAttached()) m_clientBlock.detach();
}

bool Recorder::start() {
    // A block left by a recorder that crashed is taken over and emptied.
    if (!m_recorderBlock.create(kRecorderBlockSize, QSharedMemory::ReadWrite) &&
        !(m_recorderBlock.error() == QSharedMemory::AlreadyExists &&
          m_recorderBlock.attach(QSharedMemory::ReadWrite))) {
        qWarning() << "recorder block could not be made:" << m_recorderBlock.errorString();
        return false;
    }
    m_recorderBlock.lock();
    std::memset(m_recorderBlock.data(), 0, size_t(m_recorderBlock.size()));
    if (m_script.hasBadLength) setLength(m_recorderBlock, m_script.badLength);
    m_recorderBlock.unlock();

    if (!m_clientBlock.attach(QSharedMemory::ReadWrite) &&
        !m_clientBlock.create(kClientBlockSize, QSharedMemory::ReadWrite) &&
        !(m_clientBlock.error() == QSharedMemory::AlreadyExists &&
          m_clientBlock.attach(QSharedMemory::ReadWrite))) {
        qWarning() << "client block could not be made:" << m_clientBlock.errorString();
        return false;
    }
    qInfo() << "blocks up: recorder" << m_recorderBlock.size() << "bytes, client"
            << m_clientBlock.size() << "bytes";

    queue(make(Ready));
    for (const auto& send : qAsConst(m_script.sends)) {
        Message m = make(send.first);
        m.value1 = send.second;
        queue(m);
    }
    if (m_script.exitAfterMs >= 0)
        QTimer::singleShot(m_script.exitAfterMs, &m_context, [this] {
            abort(m_script.exitAfterCode,
                  QStringLiteral("script: end after %1 ms").arg(m_script.exitAfterMs));
        });
    m_sinceClient.start();
    m_tick.start();
    return true;
}

void Recorder::tick() {
    if (m_finished) return;
    if (!m_script.unread) takeClientMessage();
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
        setLength(m_clientBlock, 0);
        m_loggedLength = 0;
    } else if (length != 0 && length != m_loggedLength) {
        qWarning() << "client block length word out of range:" << length << "block size"
                   << m_clientBlock.size();
        m_loggedLength = length;
    }
    m_clientBlock.unlock();
    if (bytes.isEmpty()) return;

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
    if (lengthOf(m_recorderBlock) == 0) {
        const QByteArray bytes = encode(m_out.dequeue());
        if (qint64(bytes.size()) + kLengthWord <= m_recorderBlock.size()) {
            std::memcpy(static_cast<char*>(m_recorderBlock.data()) + kLengthWord, bytes.constData(),
                        size_t(bytes.size()));
            setLength(m_recorderBlock, bytes.size());
        } else {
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
    if (m_script.exitOnType.contains(m.type))
        abort(m_script.exitOnType.value(m.type),
              QStringLiteral("script: end on type %1").arg(m.type));
    switch (m.type) {
        case Heartbeat:
            return;
        case Quit:
            qInfo() << "quit asked; leaving";
            finish(0);
            return;
        case Init:
            qInfo().noquote() << QStringLiteral(
                                     "init: window %1 compatibility %2 denoise %3 options %4")
                                     .arg(m.value1)
                                     .arg(m.value2)
                                     .arg(m.value3)
                                     .arg(textOrNull(m.text2));
            break;
        case SetPreview:
            qInfo() << "preview: window" << m.value1 << "size" << m.value2 << "x" << m.value3;
            break;
        case StartRecord:
            qInfo() << "start record:" << m.text1;
            break;
        case StartPush:
            // A push address can carry its key: only its length is logged.
            qInfo() << "start push to an address of" << m.text1.size() << "characters, file"
                    << m.text2;
            break;
        case OpenMic:
            m_volume.start();
            break;
        default:
            break;
    }
    if (isRequest(m.type))
        answer(m);
    else
        qInfo() << "message type" << m.type << "not handled";
}

void Recorder::answer(const Message& request) {
    Message response = make(Response);
    response.requestType = request.type;
    response.success = !m_script.failing.contains(request.type);
    response.text1 = response.success ? QStringLiteral("ok") : QStringLiteral("request failed");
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
        m_out.dequeue();
    }
    m_out.enqueue(message);
}

// A made-up level that rises and falls, so a meter has something to show.
void Recorder::queueVolume() {
    m_level = (m_level + 37) % 256;
    for (Message& waiting : m_out) {
        if (waiting.type != MicVolume) continue;
        waiting.value1 = quint32(m_level);
        return;
    }
    Message volume = make(MicVolume);
    volume.value1 = quint32(m_level);
    queue(volume);
}

Message Recorder::make(qint32 type) {
    Message m;
    m.type = type;
    m.seq = ++m_seq;
    m.createdSecs = QDateTime::currentSecsSinceEpoch();
    return m;
}

void Recorder::finish(int code) {
    m_finished = true;
    m_tick.stop();
    m_volume.stop();
    if (m_recorderBlock.isAttached()) m_recorderBlock.detach();
    if (m_clientBlock.isAttached()) m_clientBlock.detach();
    QCoreApplication::exit(code);
}

void Recorder::abort(int code, const QString& why) {
    qWarning().noquote() << why << "(exit code" << code << ")";
    ::_exit(code);
}

}  // namespace KtVoRecorder

#include "ktvoobsmessage.h"

#include "recordlink.h"

#include <QDataStream>

#include <atomic>

namespace {

// Shared by the GUI thread and both link threads.
std::atomic<quint32> g_lastSeq{0};

}  // namespace

KtVoOBSMessage::KtVoOBSMessage()
    : seq(g_lastSeq.fetch_add(1) + 1), createdSecs(RecordLink::nowSecs()) {}

QDataStream& operator<<(QDataStream& stream, const KtVoOBSMessage& m) {
    stream << m.success << m.priority << m.type << m.requestType << m.seq << m.createdSecs
           << m.value1 << m.value2 << m.value3 << m.text1 << m.text2;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, KtVoOBSMessage& m) {
    stream >> m.success >> m.priority >> m.type >> m.requestType >> m.seq >> m.createdSecs >>
        m.value1 >> m.value2 >> m.value3 >> m.text1 >> m.text2;
    return stream;
}

QByteArray KtVoOBSMessage::toBytes() const {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << *this;
    return bytes;
}

bool KtVoOBSMessage::fromBytes(const QByteArray& bytes, KtVoOBSMessage* message, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < kFixedSize)
        return fail(QStringLiteral("%1 bytes, shorter than the fixed part").arg(bytes.size()));
    // The stream reads any non-zero byte as true; the form has only 0 and 1.
    if (quint8(bytes.at(0)) > 1)
        return fail(QStringLiteral("success byte %1").arg(quint8(bytes.at(0))));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_15);
    KtVoOBSMessage read(*message);
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return fail(QStringLiteral("a text runs past the end or has an odd byte count"));
    if (!stream.atEnd())
        return fail(QStringLiteral("%1 bytes left after the message")
                        .arg(bytes.size() - stream.device()->pos()));
    *message = read;
    return true;
}

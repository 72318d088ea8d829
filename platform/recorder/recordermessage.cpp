/*
 * Turns a Message into bytes and back. encode appends the fixed fields in one set order and then
 * the two texts; decode reads them through a Reader in the same order, so a change to one needs
 * the matching change in the other. The caller's Message is assigned only once the whole input has
 * been accepted.
 */
#include "recordermessage.h"

#include <QtEndian>

namespace KtVoRecorder {

namespace {

constexpr quint32 kNullText = 0xFFFFFFFFu;
// The nine fields before the texts: 1 byte for success, 8 for createdSecs and 4 for each of the
// other seven, 1 + 8 + 28 = 37.
constexpr int kFixedBytes = 37;

template <typename T>
void put(QByteArray* out, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out->append(bytes, int(sizeof(T)));
}

void putText(QByteArray* out, const QString& text) {
    if (text.isNull()) {
        put<quint32>(out, kNullText);
        return;
    }
    // Counts bytes, not characters: "ab" gives 4, then 00 61 00 62. An empty text writes a 0 here
    // and no units.
    put<quint32>(out, quint32(text.size()) * 2);
    for (QChar c : text) put<quint16>(out, c.unicode());
}

// Reads from a byte range, never past its end.
class Reader {
public:
    // Keeps a reference, so the byte array must outlive the reader.
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    template <typename T>
    bool take(T* value) {
        if (m_bytes.size() - m_at < int(sizeof(T))) return false;
        *value = qFromBigEndian<T>(m_bytes.constData() + m_at);
        m_at += int(sizeof(T));
        return true;
    }

    bool takeText(QString* text, QString* error) {
        quint32 count = 0;
        if (!take(&count)) return fail(error, QStringLiteral("no room for a text's byte count"));
        // Has to come before the parity test: the null marker is an odd number and would be
        // refused there.
        if (count == kNullText) {
            *text = QString();
            return true;
        }
        if (count % 2) return fail(error, QStringLiteral("odd text byte count %1").arg(count));
        // Tested before the string is allocated, so a false count cannot ask for a huge buffer and
        // the takes in the loop cannot run short.
        if (count > quint32(m_bytes.size() - m_at))
            return fail(error, QStringLiteral("text of %1 bytes runs past the end").arg(count));
        QString read(int(count / 2), Qt::Uninitialized);
        for (int i = 0; i < read.size(); ++i) {
            quint16 unit = 0;
            take(&unit);
            read[i] = QChar(unit);
        }
        // Empty, not null, when the count is 0.
        *text = count ? read : QString(QLatin1String(""));
        return true;
    }

    int left() const { return m_bytes.size() - m_at; }

    static bool fail(QString* error, const QString& why) {
        if (error) *error = why;
        return false;
    }

private:
    const QByteArray& m_bytes;
    int m_at = 0;
};

}  // namespace

QByteArray encode(const Message& m) {
    QByteArray out;
    out.reserve(kFixedBytes + 8 + 2 * (m.text1.size() + m.text2.size()));
    put<quint8>(&out, m.success ? 1 : 0);
    put<qint32>(&out, m.priority);
    put<qint32>(&out, m.type);
    put<qint32>(&out, m.requestType);
    put<quint32>(&out, m.seq);
    put<qint64>(&out, m.createdSecs);
    put<quint32>(&out, m.value1);
    put<qint32>(&out, m.value2);
    put<qint32>(&out, m.value3);
    putText(&out, m.text1);
    putText(&out, m.text2);
    return out;
}

bool decode(const QByteArray& bytes, Message* message, QString* error) {
    // With 37 bytes present, none of the fixed takes below can fail, which is why their results
    // are ignored.
    if (bytes.size() < kFixedBytes)
        return Reader::fail(
            error, QStringLiteral("%1 bytes, shorter than the fixed part").arg(bytes.size()));
    Reader in(bytes);
    Message m;
    quint8 success = 0;
    in.take(&success);
    if (success > 1) return Reader::fail(error, QStringLiteral("success byte %1").arg(success));
    m.success = success == 1;
    in.take(&m.priority);
    in.take(&m.type);
    in.take(&m.requestType);
    in.take(&m.seq);
    in.take(&m.createdSecs);
    in.take(&m.value1);
    in.take(&m.value2);
    in.take(&m.value3);
    if (!in.takeText(&m.text1, error) || !in.takeText(&m.text2, error)) return false;
    if (in.left())
        return Reader::fail(error,
                            QStringLiteral("%1 bytes left after the message").arg(in.left()));
    *message = m;
    return true;
}

}  // namespace KtVoRecorder

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

class QIODevice;

namespace AnnotationRecords {
namespace Internal {

// Measures the next value of a stream, without consuming it, before Qt's own
// reader runs. Qt's readers of pens, fonts and paths trust the counts in the
// data and reserve room for as many elements as a count says; the probe walks
// the value's layout over the bytes still in the device and answers false
// when a count or a length cannot fit in them, or when the value could not
// be read back sound (a texture brush, an unknown style, a broken path).
class StreamProbe {
public:
    explicit StreamProbe(QDataStream& stream);

    bool string();
    bool colour();
    bool font();
    bool pen();
    bool path();

    // Why the last probe said no.
    QString reason() const { return m_reason; }

private:
    // Starts a probe at the stream's position; false for a stream too old.
    bool begin(bool needsVersion4);
    bool fail(const QString& reason);
    bool need(qint64 bytes);
    quint8 u8();
    quint16 u16();
    quint32 u32();
    double real();
    bool skip(qint64 bytes);
    bool colourField();
    bool brush();
    bool reals(int count, bool finite);
    bool text();
    bool stringList();

    QIODevice* m_device = nullptr;
    int m_version = 0;
    bool m_bigEndian = true;
    int m_realSize = 8;
    qint64 m_available = 0;
    QByteArray m_bytes;
    qint64 m_at = 0;
    QString m_reason;
};

}  // namespace Internal
}  // namespace AnnotationRecords

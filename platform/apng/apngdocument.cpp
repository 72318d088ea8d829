/*
 * Splits a PNG or animated PNG held in memory into frames without inflating any pixels. parse()
 * clears the document, walks the chunks once, checking each before its data is used, and collects
 * the header, the shared chunks and each frame's compressed data; a broken rule ends in fail(),
 * which empties the document again. framePng() later rebuilds one frame from these parts as an
 * ordinary PNG, so it depends on a successful parse(). The two static checks look at the first
 * bytes of a file and touch no document state.
 */
#include "apngdocument.h"

#include <QLoggingCategory>

#include <zlib.h>

namespace {

const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
// The largest chunk length PNG allows, 2^31 - 1; parse() holds the play count to the same bound.
const quint32 kMaxChunkLength = 0x7fffffffu;

// Reads through unsigned char, since a signed char such as 0x89 would spread its sign over the
// higher bytes. The caller guarantees four readable bytes.
quint32 be32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

quint16 be16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16((u[0] << 8) | u[1]);
}

void putBe32(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The checksum covers the type and the data but not the length field, so the pointer must stand on
// the type.
quint32 chunkCrc(const char* typeAndData, qsizetype length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a 32-bit length; chunks are below 2^31 bytes.
    return quint32(crc32(crc, reinterpret_cast<const Bytef*>(typeAndData), uInt(length)));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    putBe32(out, quint32(data.size()));
    // An offset, not a pointer: the appends below may move the buffer.
    const int start = out.size();
    out.append(type, 4).append(data);
    putBe32(out, chunkCrc(out.constData() + start, 4 + data.size()));
}

bool isChunkType(const char* t, const char* name) {
    return qstrncmp(t, name, 4) == 0;
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

Q_LOGGING_CATEGORY(lcApng, "ktvo.apng")

bool KtVoApngDocument::hasPngSignature(const QByteArray& head) {
    return head.size() >= 8 && memcmp(head.constData(), kSignature, 8) == 0;
}

bool KtVoApngDocument::announcesAnimation(const QByteArray& head) {
    if (!hasPngSignature(head)) return false;
    qint64 pos = 8;
    // Eight bytes, length and type, are enough to judge a chunk; its data may lie beyond the head.
    while (head.size() - pos >= 8) {
        const char* type = head.constData() + pos + 4;
        if (isChunkType(type, "acTL")) return true;
        const quint32 length = be32(head.constData() + pos);
        if (isChunkType(type, "IDAT") || isChunkType(type, "IEND") || length > kMaxChunkLength)
            return false;
        // 64-bit, because a length near 2^31 plus 12 would overflow an int. An IHDR of 13 bytes
        // moves pos from 8 to 33.
        pos += 12 + qint64(length);
    }
    return false;
}

// Returns false so that parse() can refuse and clean up in one statement; only the error text
// survives.
bool KtVoApngDocument::fail(const QString& why) {
    m_error = why;
    m_canvas = QSize();
    m_animated = false;
    m_numPlays = 0;
    m_ihdr.clear();
    m_headerChunks.clear();
    m_frames.clear();
    qCWarning(lcApng).noquote() << "apng: file refused:" << why;
    return false;
}

bool KtVoApngDocument::parse(const QByteArray& bytes, const KtVoApngLimits& limits) {
    m_error.clear();
    m_canvas = QSize();
    m_animated = false;
    m_numPlays = 0;
    m_ihdr.clear();
    m_headerChunks.clear();
    m_frames.clear();

    if (bytes.size() > limits.maxFileBytes)
        return fail(
            QStringLiteral("%1 bytes, more than %2").arg(bytes.size()).arg(limits.maxFileBytes));
    if (!hasPngSignature(bytes)) return fail(QStringLiteral("no PNG signature"));

    const char* base = bytes.constData();
    const qint64 size = bytes.size();
    qint64 pos = 8;
    bool first = true;
    bool ended = false;
    bool seenIdat = false;
    bool idatRunOver = false;  // image data chunks must follow each other
    quint32 numFrames = 0;
    // One counter runs through fcTL and fdAT together, from 0, so a lost or swapped chunk of
    // either kind shows.
    quint32 nextSequence = 0;
    bool currentFromIdat = false;  // the open frame takes its data from IDAT
    // Image data that belongs to no animation frame: the whole picture of a plain PNG, or a
    // default image ahead of the first fcTL, which is left out of the frames.
    QVector<QByteArray> defaultData;
    QByteArray lastType;
    qint64 totalPixels = 0;

    while (!ended) {
        // Length, type and CRC take 12 bytes even in an empty chunk. A file that stops without
        // IEND also ends here.
        if (size - pos < 12) return fail(QStringLiteral("truncated at byte %1").arg(pos));
        const quint32 length = be32(base + pos);
        const char* type = base + pos + 4;
        if (length > kMaxChunkLength)
            return fail(QStringLiteral("chunk length %1 at byte %2").arg(length).arg(pos));
        // The check above keeps the right side from going negative. Passing this one puts the data
        // and the CRC inside the buffer, so both can be read below.
        if (qint64(length) > size - pos - 12)
            return fail(
                QStringLiteral("truncated chunk of %1 bytes at byte %2").arg(length).arg(pos));
        for (int i = 0; i < 4; ++i)
            if (!isLetter(type[i]))
                return fail(QStringLiteral("bad chunk type at byte %1").arg(pos));
        const QString typeName = QString::fromLatin1(type, 4);
        const char* data = type + 4;
        if (be32(data + length) != chunkCrc(type, 4 + qsizetype(length)))
            return fail(QStringLiteral("CRC mismatch in %1 at byte %2").arg(typeName).arg(pos));
        const qint64 chunkStart = pos;
        pos += 12 + qint64(length);

        // One comparison holds two rules: the first chunk must be IHDR, and no later one may be.
        if (first != isChunkType(type, "IHDR"))
            return fail(first ? QStringLiteral("first chunk is %1, not IHDR").arg(typeName)
                              : QStringLiteral("second IHDR"));
        // In IDAT, tEXt, IDAT the tEXt sets the flag and the second IDAT is refused.
        if (seenIdat && lastType == "IDAT" && !isChunkType(type, "IDAT")) idatRunOver = true;
        lastType = QByteArray(type, 4);

        if (isChunkType(type, "IHDR")) {
            first = false;
            if (length != 13) return fail(QStringLiteral("IHDR of %1 bytes").arg(length));
            const quint32 w = be32(data), h = be32(data + 4);
            // Sides are compared unsigned before any cast to int, so 0xffffffff counts as huge and
            // not as -1.
            if (w == 0 || h == 0 || w > quint32(limits.maxSide) || h > quint32(limits.maxSide) ||
                qint64(w) * qint64(h) > limits.maxCanvasPixels)
                return fail(QStringLiteral("canvas %1x%2 out of bounds").arg(w).arg(h));
            if (data[10] != 0 || data[11] != 0 || quint8(data[12]) > 1)
                return fail(QStringLiteral("unknown compression, filter or interlace method"));
            m_canvas = QSize(int(w), int(h));
            m_ihdr = QByteArray(data, 13);
        } else if (isChunkType(type, "acTL")) {
            if (m_animated) return fail(QStringLiteral("second acTL"));
            if (seenIdat) return fail(QStringLiteral("acTL after the image data"));
            if (length != 8) return fail(QStringLiteral("acTL of %1 bytes").arg(length));
            numFrames = be32(data);
            m_numPlays = be32(data + 4);
            if (numFrames == 0 || numFrames > quint32(limits.maxFrames))
                return fail(QStringLiteral("%1 frames announced, limit %2")
                                .arg(numFrames)
                                .arg(limits.maxFrames));
            // Keeps the count within int, which the handler's loopCount() needs for its cast.
            if (m_numPlays > kMaxChunkLength)
                return fail(QStringLiteral("play count %1").arg(m_numPlays));
            m_animated = true;
        } else if (isChunkType(type, "fcTL")) {
            if (!m_animated) return fail(QStringLiteral("fcTL without acTL"));
            if (length != 26) return fail(QStringLiteral("fcTL of %1 bytes").arg(length));
            if (be32(data) != nextSequence)
                return fail(QStringLiteral("sequence %1 where %2 was due")
                                .arg(be32(data))
                                .arg(nextSequence));
            ++nextSequence;
            // A new frame may open only when the one before has data; the last frame has no
            // successor and is checked after the loop.
            if (!m_frames.isEmpty() && m_frames.constLast().data.isEmpty())
                return fail(QStringLiteral("frame %1 has no image data").arg(m_frames.size() - 1));
            if (quint32(m_frames.size()) >= numFrames)
                return fail(QStringLiteral("more frames than the %1 announced").arg(numFrames));
            const quint32 w = be32(data + 4), h = be32(data + 8), x = be32(data + 12),
                          y = be32(data + 16);
            // Summed in 64 bits: x = 0xffffffff with w = 2 would wrap to 1 in 32 bits and pass.
            if (w == 0 || h == 0 || qint64(x) + w > m_canvas.width() ||
                qint64(y) + h > m_canvas.height())
                return fail(QStringLiteral("frame %1x%2 at %3,%4 outside the %5x%6 canvas")
                                .arg(w)
                                .arg(h)
                                .arg(x)
                                .arg(y)
                                .arg(m_canvas.width())
                                .arg(m_canvas.height()));
            if (m_frames.isEmpty() &&
                (x != 0 || y != 0 || int(w) != m_canvas.width() || int(h) != m_canvas.height()))
                return fail(QStringLiteral("first frame does not cover the canvas"));
            KtVoApngFrame frame;
            frame.rect = QRect(int(x), int(y), int(w), int(h));
            const quint16 num = be16(data + 20);
            quint16 den = be16(data + 22);
            if (den == 0) den = 100;  // a zero denominator means hundredths of a second
            // Rounds to the nearest millisecond: 1/60 s gives (1000 + 30) / 60 = 17. The largest
            // numerator, 65535, still fits in 32 bits.
            frame.delayMs = int((quint32(num) * 1000u + den / 2) / den);
            frame.disposeOp = quint8(data[24]);
            frame.blendOp = quint8(data[25]);
            if (frame.disposeOp > DisposePrevious || frame.blendOp > BlendOver)
                return fail(QStringLiteral("dispose op %1 or blend op %2 unknown")
                                .arg(frame.disposeOp)
                                .arg(frame.blendOp));
            // Nothing precedes the first frame to go back to: it clears instead.
            if (m_frames.isEmpty() && frame.disposeOp == DisposePrevious)
                frame.disposeOp = DisposeBackground;
            totalPixels += qint64(w) * qint64(h);
            if (totalPixels > limits.maxTotalFramePixels)
                return fail(QStringLiteral("frames hold more than %1 pixels")
                                .arg(limits.maxTotalFramePixels));
            // An fcTL ahead of the image data claims the IDAT chunks for its frame; a later one
            // takes fdAT.
            currentFromIdat = !seenIdat;
            m_frames.append(frame);
        } else if (isChunkType(type, "IDAT")) {
            if (idatRunOver) return fail(QStringLiteral("IDAT chunks not consecutive"));
            seenIdat = true;
            // An empty IDAT counts as seen but adds nothing, so a frame made of empty ones is
            // still refused as having no data.
            if (length == 0) continue;
            if (m_animated && !m_frames.isEmpty() && currentFromIdat)
                m_frames.last().data.append(QByteArray(data, int(length)));
            else
                defaultData.append(QByteArray(data, int(length)));
        } else if (isChunkType(type, "fdAT")) {
            if (!m_animated) return fail(QStringLiteral("fdAT without acTL"));
            // Four bytes of sequence number and at least one of image data.
            if (length < 5) return fail(QStringLiteral("fdAT of %1 bytes").arg(length));
            if (be32(data) != nextSequence)
                return fail(QStringLiteral("sequence %1 where %2 was due")
                                .arg(be32(data))
                                .arg(nextSequence));
            ++nextSequence;
            if (!seenIdat || m_frames.isEmpty() || currentFromIdat)
                return fail(QStringLiteral("fdAT outside a frame"));
            m_frames.last().data.append(QByteArray(data + 4, int(length - 4)));
        } else if (isChunkType(type, "IEND")) {
            // Ends the walk; bytes after this chunk are not looked at.
            ended = true;
        } else if (!seenIdat) {
            // Kept whole, with length and CRC, so framePng() can copy it unchanged. Other chunks
            // after the first IDAT are checked and then dropped.
            m_headerChunks.append(QByteArray(base + chunkStart, int(12 + length)));
        }
    }

    if (!seenIdat) return fail(QStringLiteral("no image data"));
    if (!m_animated) {
        if (defaultData.isEmpty()) return fail(QStringLiteral("empty image data"));
        KtVoApngFrame frame;
        frame.rect = QRect(QPoint(0, 0), m_canvas);
        frame.data = defaultData;
        m_frames.append(frame);
        return true;
    }
    // Only too few can show here, as the loop refuses a surplus; numFrames is at least 1, so the
    // last frame below exists.
    if (quint32(m_frames.size()) != numFrames)
        return fail(QStringLiteral("%1 frames where %2 were announced")
                        .arg(m_frames.size())
                        .arg(numFrames));
    if (m_frames.constLast().data.isEmpty())
        return fail(QStringLiteral("frame %1 has no image data").arg(m_frames.size() - 1));
    return true;
}

QByteArray KtVoApngDocument::framePng(int index) const {
    if (index < 0 || index >= m_frames.size()) return QByteArray();
    const KtVoApngFrame& f = m_frames.at(index);
    QByteArray out(kSignature, 8);
    QByteArray ihdr = m_ihdr;
    // The first eight bytes of IHDR are width and height, high byte first: 300 becomes 0, 0, 1,
    // 44. Bit depth, colour type and the rest stay the file's own.
    ihdr[0] = char(f.rect.width() >> 24);
    ihdr[1] = char(f.rect.width() >> 16);
    ihdr[2] = char(f.rect.width() >> 8);
    ihdr[3] = char(f.rect.width());
    ihdr[4] = char(f.rect.height() >> 24);
    ihdr[5] = char(f.rect.height() >> 16);
    ihdr[6] = char(f.rect.height() >> 8);
    ihdr[7] = char(f.rect.height());
    appendChunk(out, "IHDR", ihdr);
    // These go ahead of the image data because a palette must come before the first IDAT.
    for (const QByteArray& chunk : m_headerChunks) out.append(chunk);
    // PNG reads consecutive IDAT chunks as one compressed stream, so the pieces need no joining.
    for (const QByteArray& d : f.data) appendChunk(out, "IDAT", d);
    appendChunk(out, "IEND", QByteArray());
    return out;
}

/*
 * Builds animated PNG files by encoding each picture with Qt's ordinary PNG writer, taking the
 * result apart into chunks and wrapping the compressed image data again in animation chunks. The
 * path runs from animation() through stillPng() and split() to join(), which adds the signature,
 * lengths and checksums. Chunks in memory carry no length or CRC of their own, so a payload can be
 * patched or resized freely before join() writes it.
 */
#include "apngbuilder.h"

#include <QBuffer>
#include <QImageWriter>

#include <zlib.h>

namespace ApngBuild {

QByteArray be32(quint32 v) {
    QByteArray out(4, '\0');
    setBe32(out, 0, v);
    return out;
}

void setBe32(QByteArray& data, int at, quint32 v) {
    data[at] = char(v >> 24);
    data[at + 1] = char(v >> 16);
    data[at + 2] = char(v >> 8);
    data[at + 3] = char(v);
}

quint32 getBe32(const QByteArray& data, int at) {
    const auto* u = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// Starts behind the 8-byte signature and steps over length, type, payload and CRC. The stored CRC
// is dropped unchecked. A first chunk with 13 payload bytes moves pos from 8 to 33.
QVector<Chunk> split(const QByteArray& png) {
    QVector<Chunk> out;
    int pos = 8;
    while (pos + 12 <= png.size()) {
        const int length = int(getBe32(png, pos));
        out.append({png.mid(pos + 4, 4), png.mid(pos + 8, length)});
        pos += 12 + length;
    }
    return out;
}

QByteArray join(const QVector<Chunk>& chunks) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& c : chunks) {
        out += be32(quint32(c.data.size()));
        const QByteArray body = c.type + c.data;
        out += body;
        // The CRC covers type and payload but not the length field, hence the joined body.
        out += be32(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    }
    return out;
}

QByteArray stillPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image.convertToFormat(QImage::Format_ARGB32));
    return bytes;
}

QByteArray animation(const QSize& canvas, const QVector<Frame>& frames, quint32 numPlays,
                     const QImage& hiddenDefault) {
    QVector<Chunk> out;
    const QVector<Chunk> first = split(stillPng(frames.first().picture));
    // Reusing the writer's header keeps bit depth and colour type in step with the pixel data;
    // just the size becomes the canvas size. At least one frame is required.
    Chunk ihdr = first.first();
    setBe32(ihdr.data, 0, quint32(canvas.width()));
    setBe32(ihdr.data, 4, quint32(canvas.height()));
    out.append(ihdr);
    out.append({"acTL", be32(quint32(frames.size())) + be32(numPlays)});
    // One counter numbers fcTL and fdAT chunks together, while IDAT takes no number. Two frames
    // with one data chunk each give fcTL 0, IDAT, fcTL 1, fdAT 2.
    quint32 seq = 0;
    auto idatsOf = [](const QImage& picture) {
        QVector<QByteArray> data;
        for (const Chunk& c : split(stillPng(picture)))
            if (c.type == "IDAT") data.append(c.data);
        return data;
    };
    if (!hiddenDefault.isNull())
        for (const QByteArray& d : idatsOf(hiddenDefault)) out.append({"IDAT", d});
    for (int i = 0; i < frames.size(); ++i) {
        const Frame& f = frames.at(i);
        QByteArray fc = be32(seq++) + be32(quint32(f.picture.width())) +
                        be32(quint32(f.picture.height())) + be32(quint32(f.at.x())) +
                        be32(quint32(f.at.y()));
        fc.append(char(f.delayNum >> 8))
            .append(char(f.delayNum))
            .append(char(f.delayDen >> 8))
            .append(char(f.delayDen));
        fc.append(char(f.dispose)).append(char(f.blend));
        out.append({"fcTL", fc});
        for (const QByteArray& d : idatsOf(f.picture)) {
            if (i == 0 && hiddenDefault.isNull())
                out.append({"IDAT", d});
            else
                out.append({"fdAT", be32(seq++) + d});
        }
    }
    out.append({"IEND", QByteArray()});
    return join(out);
}

}  // namespace ApngBuild

// Feeds any bytes to the APNG reader as a file: parse, then every frame
// decoded and composed. Tight limits keep each run quick; the checks that
// matter are the sanitizers' and that a frame never leaves its canvas.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>

#include "apnghandler.h"

#include <zlib.h>

namespace {

// Random bytes almost never carry a right CRC: on odd-length inputs every
// chunk's CRC is written afresh, so the mutations reach the checks behind it.
void repairCrcs(QByteArray& b) {
    int pos = 8;
    while (pos + 12 <= b.size()) {
        const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + pos);
        const quint32 length =
            (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | u[3];
        if (length > quint32(b.size() - pos - 12)) return;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(b.constData() + pos + 4), uInt(4 + length));
        const int at = pos + 8 + int(length);
        b[at] = char(crc >> 24);
        b[at + 1] = char(crc >> 16);
        b[at + 2] = char(crc >> 8);
        b[at + 3] = char(crc);
        pos = at + 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("ktvo.apng.warning=false"));
        return true;
    }();
    (void)quiet;
    KtVoApngLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxSide = 512;
    limits.maxCanvasPixels = 512 * 64;
    limits.maxFrames = 64;
    limits.maxTotalFramePixels = 1 << 18;

    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (size % 2 == 1) repairCrcs(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    KtVoApngHandler handler(limits);
    handler.setDevice(&buffer);
    const int count = handler.imageCount();
    if (count < 0 || count > limits.maxFrames) __builtin_trap();
    const QSize canvas = handler.option(QImageIOHandler::Size).toSize();
    for (int i = 0; i < count + 1 && handler.canRead(); ++i) {
        QImage frame;
        if (!handler.read(&frame)) break;
        if (frame.size() != canvas) __builtin_trap();
    }
    if (count > 1) handler.jumpToImage(count / 2);
    return 0;
}

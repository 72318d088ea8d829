/*
 * Packs bytes with zlib's streaming deflate. One loop feeds the same input buffer as often as
 * asked, so a huge body of zeros costs 1 MiB of input and one 64 KiB output chunk beside the
 * packed result.
 */
#include "packedbody.h"

#include <zlib.h>

namespace KtVoTest {

namespace {

int windowBits(Packing packing) {
    switch (packing) {
        case Packing::Gzip:
            // zlib reads 16 added to the window bits as a gzip wrapper; a negative value, as
            // returned below, means no header or checksum.
            return 15 + 16;
        case Packing::Zlib:
            return 15;
        case Packing::RawDeflate:
            break;
    }
    return -15;
}

// Deflates `pieces` copies of `piece` into one stream.
QByteArray deflated(const QByteArray& piece, qint64 pieces, Packing packing) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits(packing), 9,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (qint64 i = 0; i < pieces; ++i) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        z.avail_in = static_cast<uInt>(piece.size());
        const int flush = i + 1 == pieces ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(chunk.data());
            z.avail_out = static_cast<uInt>(chunk.size());
            rc = deflate(&z, flush);
            // A full chunk may mean more output is waiting, so the loop goes round again; the last
            // piece also runs on to Z_STREAM_END, which writes the trailer.
            out.append(chunk.constData(), chunk.size() - int(z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

}  // namespace

QByteArray packed(const QByteArray& data, Packing packing) {
    return deflated(data, 1, packing);
}

QByteArray packedZeros(qint64 size) {
    const qint64 piece = 1024 * 1024;
    // The division counts whole pieces: 3 MiB gives three, and a rest below 1 MiB adds nothing.
    QByteArray out = deflated(QByteArray(int(piece), '\0'), size / piece, Packing::Gzip);
    return out;
}

}  // namespace KtVoTest

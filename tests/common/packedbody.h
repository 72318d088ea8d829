#pragma once

#include <QByteArray>

namespace KtVoTest {

// HTTP bodies packed as a server sends them with a Content-Encoding.
enum class Packing { Gzip, Zlib, RawDeflate };

QByteArray packed(const QByteArray& data, Packing packing = Packing::Gzip);
// `size` zero bytes packed as gzip, about a thousandth of their size: the
// body of a reply that unpacks to far more than it takes to send.
QByteArray packedZeros(qint64 size);

}  // namespace KtVoTest

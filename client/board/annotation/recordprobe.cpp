/*
 * Walks over a colour, string, font, pen or path in Qt's stream format and tells whether it is
 * whole and its checked fields are in range, without consuming it: the bytes are peeked, so the
 * device stays where it was. The public checks start with begin(), which rewinds the probe and
 * measures what the device has left. From there need() makes bytes present, the readers u8() to
 * real() take them, and fail() keeps the reason for a refusal. Which fields are expected, and how
 * wide they are, follows the version, byte order and precision the stream had when the probe was
 * made.
 */
#include "recordprobe.h"

#include <QIODevice>
#include <QPainterPath>

#include <cmath>
#include <cstring>

namespace AnnotationRecords {
namespace Internal {

namespace {

// Qt's brush styles end at the texture; 15 to 17 are the gradients.
constexpr int kLastBrushStyle = 24;
constexpr int kTextureStyle = 24;
// 1 + 5 x 2 bytes, as the five words are 16 bits wide.
constexpr int kColorBytes = 11;  // spec, then alpha, red, green, blue and a pad word

}  // namespace

StreamProbe::StreamProbe(QDataStream& stream)
    : m_device(stream.device()),
      m_version(stream.version()),
      m_bigEndian(stream.byteOrder() == QDataStream::BigEndian) {
    // Streams older than Qt 4.6 write doubles in full whatever the precision says, so both
    // conditions are needed for 4-byte numbers.
    if (m_version >= QDataStream::Qt_4_6 &&
        stream.floatingPointPrecision() == QDataStream::SinglePrecision)
        m_realSize = 4;
}

// Returns false so that a check can record its reason and leave in one statement.
bool StreamProbe::fail(const QString& reason) {
    m_reason = reason;
    return false;
}

// Makes the next bytes readable, or returns false without a reason, which is left to the caller.
// The buffer is peeked again from the device's position, so m_at stays valid as it grows. It at
// least doubles to keep repeated peeks few: with 1000 bytes available it goes 256, 512, 1000.
bool StreamProbe::need(qint64 bytes) {
    if (bytes < 0 || m_at + bytes > m_available) return false;
    if (m_at + bytes > m_bytes.size()) {
        const qint64 want = std::min(m_available, std::max<qint64>(
                                                      {m_at + bytes, 2 * m_bytes.size(), 256}));
        m_bytes = m_device->peek(want);
    }
    // peek() may return less than asked for, so the size is checked again.
    return m_at + bytes <= m_bytes.size();
}

// No bounds check here or in the wider readers: need() must have covered the bytes first.
quint8 StreamProbe::u8() { return quint8(m_bytes.at(int(m_at++))); }

quint16 StreamProbe::u16() {
    // Separate declarations fix the order of the two reads, which operands of | would not. Bytes
    // 12 34 give 0x1234 in big endian, 0x3412 in little.
    const quint16 a = u8(), b = u8();
    return m_bigEndian ? quint16(a << 8 | b) : quint16(b << 8 | a);
}

quint32 StreamProbe::u32() {
    const quint32 a = u16(), b = u16();
    return m_bigEndian ? (a << 16 | b) : (b << 16 | a);
}

double StreamProbe::real() {
    if (m_realSize == 4) {
        const quint32 bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    const quint64 a = u32(), b = u32();
    const quint64 bits = m_bigEndian ? (a << 32 | b) : (b << 32 | a);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool StreamProbe::skip(qint64 bytes) {
    if (!need(bytes)) return false;
    m_at += bytes;
    return true;
}

bool StreamProbe::reals(int count, bool finite) {
    if (!need(qint64(count) * m_realSize)) return fail(QStringLiteral("cut short"));
    // real() stands first in the condition because it also moves the position; with finite false
    // the numbers are still stepped over.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(real()) && finite) return fail(QStringLiteral("a number is not finite"));
    return true;
}

bool StreamProbe::colourField() {
    if (!need(kColorBytes)) return fail(QStringLiteral("cut short in a colour"));
    const qint8 spec = qint8(u8());
    if (spec < 0 || spec > 5) return fail(QStringLiteral("colour kind %1").arg(int(spec)));
    // need() has already covered the whole field, so the ten bytes after the kind are passed
    // without another check.
    m_at += kColorBytes - 1;
    return true;
}

// Continues at the current position without begin(), since a brush is met inside a pen.
bool StreamProbe::brush() {
    if (!need(1)) return fail(QStringLiteral("cut short in a brush"));
    const int style = u8();
    // A texture carries a picture that may claim any size; no stroke of ours has one.
    if (style == kTextureStyle) return fail(QStringLiteral("texture brush"));
    if (style > kLastBrushStyle) return fail(QStringLiteral("brush style %1").arg(style));
    if (!colourField()) return false;
    if (style >= Qt::LinearGradientPattern && style <= Qt::ConicalGradientPattern) {
        if (!need(4)) return fail(QStringLiteral("cut short in a gradient"));
        const qint32 type = qint32(u32());
        // The kind indexes points[] below, so it must be 0 to 2 whatever the brush style said.
        if (type < 0 || type > 2) return fail(QStringLiteral("gradient kind %1").arg(type));
        // Spread and coordinate mode, 4 bytes each; the interpolation mode joins them from Qt 4.5.
        if (m_version >= QDataStream::Qt_4_3 && !skip(8))
            return fail(QStringLiteral("cut short in a gradient"));
        if (m_version >= QDataStream::Qt_4_5 && !skip(4))
            return fail(QStringLiteral("cut short in a gradient"));
        if (!need(4)) return fail(QStringLiteral("cut short in a gradient"));
        const quint32 stops = u32();
        const qint64 stopBytes = m_realSize + kColorBytes;
        // Dividing avoids an overflow that multiplying a huge count could cause. With doubles a
        // stop takes 8 + 11 = 19 bytes, so 100 bytes left allow at most 5.
        if (stops > quint64(m_available - m_at) / stopBytes)
            return fail(QStringLiteral("%1 gradient stops cannot fit").arg(stops));
        for (quint32 i = 0; i < stops; ++i)
            if (!reals(1, true) || !colourField()) return false;
        static const int points[] = {4, 5, 3};  // linear, radial, conical
        if (!reals(points[type], true)) return false;
    }
    if (m_version >= QDataStream::Qt_4_3 && !reals(9, true)) return false;  // the transform
    return true;
}

bool StreamProbe::text() {
    if (!need(4)) return fail(QStringLiteral("cut short in a text"));
    const quint32 bytes = u32();
    // Must come before the odd-length test, which this marker would fail. Other lengths count
    // bytes of 16-bit characters and are therefore even.
    if (bytes == 0xffffffffu) return true;  // a null text
    if (bytes & 1) return fail(QStringLiteral("text of odd length %1").arg(bytes));
    return skip(bytes) || fail(QStringLiteral("text of %1 bytes cannot fit").arg(bytes));
}

bool StreamProbe::stringList() {
    if (!need(4)) return fail(QStringLiteral("cut short in a list"));
    const quint32 count = u32();
    // Even a null or empty text takes its 4 length bytes, so 40 bytes left hold at most 10.
    if (count > quint64(m_available - m_at) / 4)
        return fail(QStringLiteral("%1 texts cannot fit").arg(count));
    for (quint32 i = 0; i < count; ++i)
        if (!text()) return false;
    return true;
}

// Resets the position and drops the old buffer, since the device may have moved since the last
// check. Without a device nothing is available and the first need() fails.
bool StreamProbe::begin(bool needsVersion4) {
    m_at = 0;
    m_bytes.clear();
    m_available = m_device ? m_device->bytesAvailable() : 0;
    if (needsVersion4 && m_version < QDataStream::Qt_4_0)
        return fail(QStringLiteral("stream version too old"));
    return true;
}

bool StreamProbe::colour() { return begin(true) && colourField(); }

bool StreamProbe::string() { return begin(false) && text(); }

bool StreamProbe::font() {
    if (!begin(true)) return false;
    // The family, then the style name.
    if (!text()) return false;
    if (m_version >= QDataStream::Qt_5_4 && !text()) return false;
    if (!need(m_realSize + 4)) return fail(QStringLiteral("cut short in a font"));
    const double pointSize = real();
    const qint32 pixelSize = qint32(u32());
    if (!std::isfinite(pointSize)) return fail(QStringLiteral("font size is not finite"));
    // One usable size is enough, as Qt writes -1 for the one not set: 12 pt with -1 px passes, -1
    // with -1 does not.
    if (!(pointSize > 0) && pixelSize <= 0)
        return fail(QStringLiteral("font size %1 pt, %2 px").arg(pointSize).arg(pixelSize));
    // Sums the fixed-width fields after the sizes, which are skipped unread. From Qt 5.6 on that
    // is 6 + 2 + 1 + 8 + 1 + 1 = 19 bytes, for Qt 4.5 it is 5 + 2 + 1 + 8 = 16.
    qint64 fixed = 1 + (m_version >= QDataStream::Qt_5_4 ? 2 : 1) + 3;
    if (m_version >= QDataStream::Qt_4_3) fixed += 2;
    if (m_version >= QDataStream::Qt_4_4) fixed += 1;
    if (m_version >= QDataStream::Qt_4_5) fixed += 8;
    if (m_version >= QDataStream::Qt_5_4) fixed += 1;
    if (m_version >= QDataStream::Qt_5_6) fixed += 1;
    if (!skip(fixed)) return fail(QStringLiteral("cut short in a font"));
    if (m_version >= QDataStream::Qt_5_13 && !stringList()) return false;
    return true;
}

bool StreamProbe::pen() {
    if (!begin(true)) return false;
    quint16 style = 0;
    if (m_version < QDataStream::Qt_4_3) {
        if (!need(1)) return fail(QStringLiteral("cut short in a pen"));
        style = u8();
    } else {
        if (!need(3)) return fail(QStringLiteral("cut short in a pen"));
        style = u16();
        u8();  // cosmetic
    }
    // One number packs three choices. 0x96 is a custom dash (6), square cap (0x10) and round join
    // (0x80); a cap part with both bits set, 0x30, names no cap.
    const int line = style & Qt::MPenStyle;
    const int cap = style & Qt::MPenCapStyle;
    const int join = style & Qt::MPenJoinStyle;
    if (line > Qt::CustomDashLine || cap == Qt::MPenCapStyle ||
        (join != Qt::MiterJoin && join != Qt::BevelJoin && join != Qt::RoundJoin &&
         join != Qt::SvgMiterJoin))
        return fail(QStringLiteral("pen style %1").arg(style, 0, 16));
    if (!need(m_realSize)) return fail(QStringLiteral("cut short in a pen"));
    const double width = real();
    // Width 0 is allowed: Qt draws it as a hairline.
    if (!std::isfinite(width) || width < 0) return fail(QStringLiteral("pen width %1").arg(width));
    if (!brush() || !reals(1, true)) return false;  // the brush, the miter limit
    if (!need(4)) return fail(QStringLiteral("cut short in a pen"));
    const quint32 dashes = u32();
    // Bounds the count before the loop runs: with doubles, 40 bytes left allow 5 dashes.
    if (dashes > quint64(m_available - m_at) / m_realSize)
        return fail(QStringLiteral("%1 dashes cannot fit").arg(dashes));
    if (!reals(int(dashes), true)) return false;
    if (m_version >= 9 && !reals(1, true)) return false;  // the dash offset
    if (m_version >= QDataStream::Qt_5_0 && !skip(1)) return fail(QStringLiteral("cut short in a pen"));
    return true;
}

bool StreamProbe::path() {
    if (!begin(false)) return false;
    if (!need(4)) return fail(QStringLiteral("cut short in a path"));
    const qint32 count = qint32(u32());
    // An empty path is its count alone, with no start index or fill rule after it.
    if (count == 0) return true;
    if (count < 0) return fail(QStringLiteral("path of %1 elements").arg(count));
    // Each element is its kind and two coordinates; the start index and the
    // fill rule follow them.
    const qint64 element = 4 + 2 * m_realSize;
    // The 8 bytes kept back are the start index and fill rule. With doubles an element takes 20
    // bytes, so 108 left allow (108 - 8) / 20 = 5.
    if (qint64(count) > (m_available - m_at - 8) / element)
        return fail(QStringLiteral("%1 path elements cannot fit in %2 bytes")
                        .arg(count)
                        .arg(m_available - m_at));
    // Covers all that is left of the path, so the reads below need no checks of their own.
    if (!need(count * element + 8)) return fail(QStringLiteral("cut short in a path"));
    int curveData = 0;  // control points still owed to the last curve
    for (qint32 i = 0; i < count; ++i) {
        const qint32 kind = qint32(u32());
        const double x = real(), y = real();
        if (!std::isfinite(x) || !std::isfinite(y))
            return fail(QStringLiteral("path point %1 is not finite").arg(i));
        // Inside a curve a data element must follow, the first element must be a move, and
        // elsewhere a data element is refused.
        const bool ok = curveData > 0 ? kind == QPainterPath::CurveToDataElement
                        : i == 0      ? kind == QPainterPath::MoveToElement
                                      : kind >= QPainterPath::MoveToElement &&
                                       kind <= QPainterPath::CurveToElement;
        if (!ok) return fail(QStringLiteral("path element %1 of kind %2").arg(i).arg(kind));
        // Kinds 0, 2, 3, 3, 1 leave 0, 2, 1, 0, 0 owed; stopping after the first 3 leaves 1, which
        // the check after the loop refuses.
        curveData = kind == QPainterPath::CurveToElement ? 2 : std::max(0, curveData - 1);
    }
    if (curveData > 0) return fail(QStringLiteral("path ends inside a curve"));
    const qint32 start = qint32(u32());
    const qint32 fill = qint32(u32());
    // The start is an index into the elements, so with 5 of them it may be 0 to 4.
    if (start < 0 || start >= count) return fail(QStringLiteral("path start %1").arg(start));
    if (fill != Qt::OddEvenFill && fill != Qt::WindingFill)
        return fail(QStringLiteral("path fill rule %1").arg(fill));
    return true;
}

}  // namespace Internal
}  // namespace AnnotationRecords

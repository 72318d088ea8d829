/*
 * Draws test frames that carry a number, reads that number back, and turns frames into images or
 * packed copies. A frame has a strip of black and white cells at the top, one per bit, above eight
 * colour bars. The drawing and reading code share the same helpers for strip height and cell
 * width, so a change to that geometry affects both sides alike. The copy for sent frames reads the
 * number first, then packs the planes and computes a checksum over them.
 */
#include "rtcsdk_pattern.h"

#include <QTransform>

#include <algorithm>
#include <cstring>

namespace KtRtcInternal {

namespace {

using Frame = agora::media::IVideoFrameObserver;

struct Yuv {
    uint8_t y, u, v;
};

// Limited-range BT.601 colour bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr Yuv kBars[8] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                          {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
// Counters wrap at 2^24 in the picture: 16,777,216 is drawn like 0. Since no drawn value uses more
// bits, UINT32_MAX is free to mean that no pattern was found.
constexpr int kBits = 24;

uint8_t clamp8(int v) {
    return static_cast<uint8_t>(std::min(255, std::max(0, v)));
}

// Fixed-point conversion with factors scaled by 256; adding 128 before the shift rounds. For
// white, (235 - 16) * 298 + 128 is 65390, and shifted by 8 that gives 255. Saturated colours can
// leave the range, hence the clamping.
QRgb toRgb(int y, int u, int v) {
    const int c = (y - 16) * 298, d = u - 128, e = v - 128;
    return qRgb(clamp8((c + 409 * e + 128) >> 8), clamp8((c - 100 * d - 208 * e + 128) >> 8),
                clamp8((c + 516 * d + 128) >> 8));
}

// An even height from 2 to 8: 480 rows give 8, 18 rows give 4. It must stay even because a chroma
// row covers two luma rows and would otherwise mix strip and bars.
int stripHeight(int height) {
    return std::max(2, std::min(8, (height / 4) & ~1));
}
// A frame narrower than 24 pixels has one cell per pixel and carries just the lowest bits, so a
// width of 16 holds 16 of them. It also keeps the cell width from becoming 0.
int cellCount(int width) {
    return std::min(kBits, width);
}
int barAt(int x, int width) {
    return std::min(7, x * 8 / std::max(1, width));
}
// The highest bit is leftmost. At width 640 there are 24 cells of 26 pixels, and the 16 pixels
// left over are outside any cell and drawn black. Counter 5 lights cells 21 and 23. The width must
// be at least 1, as it decides the divisor.
bool bitAt(int x, int width, uint32_t counter, bool* inCell) {
    const int cells = cellCount(width), cellWidth = width / cells;
    const int cell = x / cellWidth;
    *inCell = cell < cells;
    return *inCell && ((counter >> (cells - 1 - cell)) & 1u);
}

}  // namespace

// Draws into one buffer, m_pixels, and points the frame's planes into it, so the pointers hold
// only while that buffer is neither freed nor reallocated. The padding widens the rows of YUV
// frames only; RGBA rows are packed.
PatternFrame::PatternFrame(int type, int width, int height, int padding, uint32_t counter) {
    frame.width = width;
    frame.height = height;
    const int strip = stripHeight(height);
    if (type == Frame::FRAME_TYPE_RGBA) {
        frame.type = Frame::FRAME_TYPE_RGBA;
        frame.yStride = width * 4;
        m_pixels.assign(static_cast<size_t>(frame.yStride) * height, 0);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = m_pixels.data() + static_cast<size_t>(y) * frame.yStride;
            for (int x = 0; x < width; ++x) {
                QRgb c;
                if (y < strip) {
                    bool inCell;
                    c = bitAt(x, width, counter, &inCell) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                } else {
                    const Yuv& b = kBars[barAt(x, width)];
                    c = toRgb(b.y, b.u, b.v);
                }
                row[4 * x] = static_cast<uint8_t>(qRed(c));
                row[4 * x + 1] = static_cast<uint8_t>(qGreen(c));
                row[4 * x + 2] = static_cast<uint8_t>(qBlue(c));
                row[4 * x + 3] = 255;
            }
        }
        frame.yBuffer = m_pixels.data();
        return;
    }
    frame.type = Frame::FRAME_TYPE_YUV420;
    // Rounded up, so an odd last column or row still has chroma: width 5 gives 3.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    frame.yStride = width + padding;
    frame.uStride = frame.vStride = cw + padding;
    const size_t ySize = static_cast<size_t>(frame.yStride) * height;
    const size_t cSize = static_cast<size_t>(frame.uStride) * ch;
    // Y, U and V lie one after another. At 640 by 480 without padding that is 307200 + 2 * 76800 =
    // 460800 bytes; padding bytes stay 0.
    m_pixels.assign(ySize + 2 * cSize, 0);
    uint8_t* yp = m_pixels.data();
    uint8_t* up = yp + ySize;
    uint8_t* vp = up + cSize;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t& px = yp[static_cast<size_t>(y) * frame.yStride + x];
            if (y < strip) {
                bool inCell;
                px = bitAt(x, width, counter, &inCell) ? 235 : 16;
            } else {
                px = kBars[barAt(x, width)].y;
            }
        }
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            // Row y of the chroma plane covers luma rows 2y and 2y + 1. Inside the strip it is
            // neutral, which keeps the cells pure black and white.
            const bool inStrip = 2 * y < strip;
            const Yuv& b = kBars[barAt(2 * x, width)];
            up[static_cast<size_t>(y) * frame.uStride + x] = inStrip ? 128 : b.u;
            vp[static_cast<size_t>(y) * frame.vStride + x] = inStrip ? 128 : b.v;
        }
    frame.yBuffer = yp;
    frame.uBuffer = up;
    frame.vBuffer = vp;
}

// Returns the number drawn in the strip, or UINT32_MAX when the frame is too small or shows no
// pattern. Four rows are the least that leave bars below a strip of two.
uint32_t readPattern(const VideoFrame& f) {
    if (f.width < 1 || f.height < 4 || !f.yBuffer) return UINT32_MAX;
    const bool rgba = f.type == Frame::FRAME_TYPE_RGBA;
    const auto* base = static_cast<const uint8_t*>(f.yBuffer);
    const auto level = [&](int x, int y) {
        // For RGBA this is the red byte, which suffices because cells and the white bar have equal
        // red, green and blue.
        return static_cast<int>(base[static_cast<size_t>(y) * f.yStride + (rgba ? 4 * x : x)]);
    };
    // The white bar must be there below the strip.
    const int strip = stripHeight(f.height);
    // A quarter into the first bar, halfway down the bars: x 20, y 244 at 640 by 480. A mirrored
    // frame has the black bar there and is refused.
    const int white = level(std::max(0, f.width / 32), (strip + f.height) / 2);
    if (white < 200) return UINT32_MAX;
    const int cells = cellCount(f.width), cellWidth = f.width / cells;
    uint32_t value = 0;
    // Sampled at the cell's centre, away from edges that scaling or encoding may blur; 128 lies
    // about midway between the two levels.
    for (int i = 0; i < cells; ++i)
        value = (value << 1) | (level(i * cellWidth + cellWidth / 2, strip / 2) > 128 ? 1u : 0u);
    return value;
}

QImage frameImage(const VideoFrame& f, bool mirror) {
    if (f.width < 1 || f.height < 1 || !f.yBuffer) return QImage();
    QImage image(f.width, f.height, QImage::Format_RGB32);
    if (f.type == Frame::FRAME_TYPE_RGBA) {
        for (int y = 0; y < f.height; ++y) {
            const auto* src =
                static_cast<const uint8_t*>(f.yBuffer) + static_cast<size_t>(y) * f.yStride;
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < f.width; ++x)
                dst[x] = qRgb(src[4 * x], src[4 * x + 1], src[4 * x + 2]);
        }
    } else {
        // The luma check above is not enough for YUV, as the loop below reads all three planes.
        if (!f.uBuffer || !f.vBuffer) return QImage();
        for (int y = 0; y < f.height; ++y) {
            const auto* yr =
                static_cast<const uint8_t*>(f.yBuffer) + static_cast<size_t>(y) * f.yStride;
            // Halved indices let each chroma sample serve a block of two by two pixels.
            const auto* ur =
                static_cast<const uint8_t*>(f.uBuffer) + static_cast<size_t>(y / 2) * f.uStride;
            const auto* vr =
                static_cast<const uint8_t*>(f.vBuffer) + static_cast<size_t>(y / 2) * f.vStride;
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < f.width; ++x) dst[x] = toRgb(yr[x], ur[x / 2], vr[x / 2]);
        }
    }
    // Mirrored before rotating, so left and right are those of the stored frame; after a quarter
    // turn the same flip would exchange top and bottom instead.
    if (mirror) image = image.mirrored(true, false);
    // Other angles leave the image as it is. With 90 or 270 the result's width and height are
    // swapped.
    if (f.rotation == 90 || f.rotation == 180 || f.rotation == 270)
        image = image.transformed(QTransform().rotate(f.rotation));
    return image;
}

KtRtcTest::SentFrame sentCopy(const VideoFrame& f, bool mirror) {
    KtRtcTest::SentFrame s;
    s.type = f.type;
    s.width = f.width;
    s.height = f.height;
    s.rotation = f.rotation;
    // Read from the source frame and not from the copy, so the number is still found when the
    // copied pixels are mirrored.
    s.pattern = readPattern(f);
    // Appends the visible pixels row by row without stride padding, so frames with the same
    // picture but different strides give the same data. A null plane adds nothing.
    const auto copyPlane = [&](const void* plane, int stride, int bytesPerPixel, int w, int h) {
        if (!plane) return;
        const auto* base = static_cast<const uint8_t*>(plane);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = base + static_cast<size_t>(y) * stride;
            if (!mirror) {
                s.data.insert(s.data.end(), row, row + static_cast<size_t>(w) * bytesPerPixel);
                continue;
            }
            // Walks backwards by whole pixels, not bytes, so the four bytes of an RGBA pixel keep
            // their order.
            for (int x = w - 1; x >= 0; --x)
                s.data.insert(s.data.end(), row + static_cast<size_t>(x) * bytesPerPixel,
                              row + static_cast<size_t>(x + 1) * bytesPerPixel);
        }
    };
    if (f.type == Frame::FRAME_TYPE_RGBA) {
        copyPlane(f.yBuffer, f.yStride, 4, f.width, f.height);
    } else {
        const int cw = (f.width + 1) / 2, ch = (f.height + 1) / 2;
        copyPlane(f.yBuffer, f.yStride, 1, f.width, f.height);
        copyPlane(f.uBuffer, f.uStride, 1, cw, ch);
        copyPlane(f.vBuffer, f.vStride, 1, cw, ch);
    }
    // The hash depends on the order of the bytes and wraps at 64 bits. It covers the packed data
    // alone: size, type and rotation must be compared separately.
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : s.data) {
        h ^= b;
        h *= 1099511628211ull;
    }
    s.checksum = h;
    return s;
}

}  // namespace KtRtcInternal

/*
 * Applies the beauty and sticker effects in place to tightly packed 8-bit frames, with an RGBA and
 * an I420 variant of each. The beautify functions blur first, one channel or plane at a time, and
 * then move samples a share of the way towards a fixed target. The overlays mix a picture in by
 * its alpha, turning its colours into YUV for I420. No state is kept between calls, and each
 * buffer must hold the full frame.
 */
#include "beautysdk_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace KtBeautySdk {
namespace Filters {

namespace {

inline uchar clampByte(double v) {
    return static_cast<uchar>(std::clamp(std::lround(v), 0L, 255L));
}

inline double unit(double v) { return std::clamp(v, 0.0, 1.0); }

// Moves a value towards `target` by `share` (0..1) of the distance.
inline uchar towards(uchar v, double target, double share) {
    return clampByte(v + (target - v) * share);
}

// One pass of a box filter along a line of n samples `step` bytes apart,
// edges repeated.
void boxLine(uchar* line, int n, int step, int radius, std::vector<int>& scratch) {
    scratch.resize(static_cast<size_t>(n));
    // The sums read from this copy because the line itself is overwritten as the window moves
    // along it.
    for (int i = 0; i < n; ++i) scratch[static_cast<size_t>(i)] = line[i * step];
    const int window = 2 * radius + 1;
    int sum = 0;
    // The first window is centred on sample 0 and repeats the edge: radius 1 over 10, 40, 70 sums
    // 10 + 10 + 40 = 60 and gives (60 + 1) / 3 = 20.
    for (int k = -radius; k <= radius; ++k) sum += scratch[static_cast<size_t>(std::clamp(k, 0, n - 1))];
    for (int i = 0; i < n; ++i) {
        line[i * step] = static_cast<uchar>((sum + window / 2) / window);
        // Sliding swaps one sample out and one in, so the cost does not grow with the radius. In
        // the same example 10 leaves and 70 enters, the sum becomes 120 and the second result is
        // 40.
        const int out = std::clamp(i - radius, 0, n - 1);
        const int in = std::clamp(i + radius + 1, 0, n - 1);
        sum += scratch[static_cast<size_t>(in)] - scratch[static_cast<size_t>(out)];
    }
}

// Box blur of one channel: samples `pixelStep` bytes apart, rows `rowStride` apart.
void boxBlur(uchar* base, int width, int height, int pixelStep, int rowStride, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return;
    std::vector<int> scratch;
    for (int y = 0; y < height; ++y) boxLine(base + y * rowStride, width, pixelStep, radius, scratch);
    for (int x = 0; x < width; ++x) boxLine(base + x * pixelStep, height, rowStride, radius, scratch);
}

// Clamped to 0..16, then rounded: 2.5 gives 3 and 40 gives 16. Below 0.5 the radius is 0 and
// boxBlur returns at once.
int blurRadius(const Beauty& b) { return static_cast<int>(std::lround(std::clamp(b.blur, 0.0, 16.0))); }

// Full-range BT.601, as the stand-in's I420 frames are read.
struct Yuv {
    double y, u, v;
};
Yuv toYuv(double r, double g, double b) {
    return {0.299 * r + 0.587 * g + 0.114 * b, 128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b,
            128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b};
}

// Alpha 0 keeps dst and 255 gives src; dst 100, src 200, alpha 51 give (10200 + 20400) / 255 =
// 120.
inline uchar blend(uchar dst, double src, int alpha) {
    return clampByte((src * alpha + dst * (255 - alpha)) / 255.0);
}

}  // namespace

void beautifyRgba(uchar* rgba, int width, int height, const Beauty& beauty) {
    if (!beauty.on) return;
    const int radius = blurRadius(beauty);
    for (int c = 0; c < 3; ++c) boxBlur(rgba + c, width, height, 4, width * 4, radius);
    // Full level goes only half way to white: 100 becomes 100 + 155 * 0.5, rounded to 178.
    const double lift = unit(beauty.color) * 0.5;
    const double warm = unit(beauty.red);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i) {
        uchar* p = rgba + i * 4;
        for (int c = 0; c < 3; ++c) p[c] = towards(p[c], 255.0, lift);
        p[0] = towards(p[0], 255.0, warm * 0.25);
        p[2] = towards(p[2], 0.0, warm * 0.1);
    }
}

void beautifyI420(uchar* i420, int width, int height, const Beauty& beauty) {
    if (!beauty.on) return;
    // Halves round down, so a 5x3 frame has 15 luma bytes and chroma planes of 2x1.
    const int cw = width / 2;
    const int ch = height / 2;
    uchar* yPlane = i420;
    uchar* uPlane = yPlane + static_cast<size_t>(width) * height;
    uchar* vPlane = uPlane + static_cast<size_t>(cw) * ch;
    const int radius = blurRadius(beauty);
    boxBlur(yPlane, width, height, 1, width, radius);
    // Chroma planes have half the resolution, so half the radius covers the same picture area;
    // radius 1 leaves them unblurred.
    boxBlur(uPlane, cw, ch, 1, cw, radius / 2);
    boxBlur(vPlane, cw, ch, 1, cw, radius / 2);
    const double lift = unit(beauty.color) * 0.5;
    const size_t lumas = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < lumas; ++i) yPlane[i] = towards(yPlane[i], 255.0, lift);
    const double warm = unit(beauty.red);
    const size_t chromas = static_cast<size_t>(cw) * ch;
    for (size_t i = 0; i < chromas; ++i) {
        // V rises with red and U with blue, so raising one and lowering the other warms the
        // picture.
        vPlane[i] = towards(vPlane[i], 255.0, warm * 0.25);
        uPlane[i] = towards(uPlane[i], 0.0, warm * 0.1);
    }
}

void overlayRgba(uchar* rgba, int width, int height, const QImage& picture) {
    const int w = std::min(width, picture.width());
    const int h = std::min(height, picture.height());
    for (int y = 0; y < h; ++y) {
        const uchar* src = picture.constScanLine(y);
        uchar* dst = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < w; ++x) {
            const int a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = blend(dst[x * 4 + c], src[x * 4 + c], a);
        }
    }
}

void overlayI420(uchar* i420, int width, int height, const QImage& picture) {
    const int cw = width / 2;
    const int ch = height / 2;
    uchar* yPlane = i420;
    uchar* uPlane = yPlane + static_cast<size_t>(width) * height;
    uchar* vPlane = uPlane + static_cast<size_t>(cw) * ch;
    const int w = std::min(width, picture.width());
    const int h = std::min(height, picture.height());
    for (int y = 0; y < h; ++y) {
        const uchar* src = picture.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uchar* s = src + x * 4;
            const int a = s[3];
            const Yuv yuv = toYuv(s[0], s[1], s[2]);
            uchar& luma = yPlane[static_cast<size_t>(y) * width + x];
            luma = blend(luma, yuv.y, a);
            // Each chroma sample takes its colour from the top-left pixel of its 2x2 block. With
            // width 5 the last column has no sample: x = 4 gives 2, which is not below cw = 2.
            if (x % 2 || y % 2 || x / 2 >= cw || y / 2 >= ch) continue;
            const size_t c = static_cast<size_t>(y / 2) * cw + x / 2;
            uPlane[c] = blend(uPlane[c], yuv.u, a);
            vPlane[c] = blend(vPlane[c], yuv.v, a);
        }
    }
}

}  // namespace Filters
}  // namespace KtBeautySdk

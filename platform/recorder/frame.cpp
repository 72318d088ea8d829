/*
 * Fills frames with an animated test pattern and resizes frames by picking the nearest source
 * pixel. Both write into the caller's Frame, four bytes a pixel; the pattern resizes it first,
 * while scaling relies on the size already set.
 */
#include "frame.h"

#include <algorithm>
#include <cstring>

namespace KtVoRecorder {

void paintTestPattern(Frame* frame, int width, int height, int64_t ms) {
    frame->resize(width, height);
    static const uint8_t bars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0},
                                       {0, 255, 0},     {255, 0, 255}, {0, 0, 255},
                                       {255, 0, 0},     {0, 0, 0}};  // B, G, R
    // At least 1, since it is a divisor below. A width of 640 gives bars of 80 pixels, and 1000 ms
    // slides them by 64.
    const int barWidth = std::max(1, width / 8);
    // A tenth of the width a second.
    const int shift = int((ms * width / 10000) % std::max(1, width));
    const int side = std::max(2, height / 4);
    // The + 1 lets the square touch the right edge: at 640 by 360 its side is 90 and squareX runs
    // from 0 to 550.
    const int squareX = int((ms * width / 3000) % std::max(1, width - side + 1));
    const int squareY = (height - side) / 2;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = frame->pixels.data() + size_t(y) * size_t(frame->stride());
        const bool squareRow = y >= squareY && y < squareY + side;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + x * 4;
            if (squareRow && x >= squareX && x < squareX + side) {
                p[0] = p[1] = p[2] = 128;
            } else {
                // The remainder wraps the slid columns, and any left over when the width is no
                // multiple of 8, back to the first bars.
                const uint8_t* c = bars[((x + shift) / barWidth) % 8];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
            }
            p[3] = 255;
        }
    }
}

void scaleFrame(const Frame& from, Frame* to) {
    if (from.empty() || to->empty()) return;
    for (int y = 0; y < to->height; ++y) {
        // Multiplied in 64 bits before dividing, to avoid overflow. The result stays below
        // from.height: from 360 rows to 180, row 179 reads row 358.
        const int sy = int(int64_t(y) * from.height / to->height);
        const uint8_t* src = from.pixels.data() + size_t(sy) * size_t(from.stride());
        uint8_t* dst = to->pixels.data() + size_t(y) * size_t(to->stride());
        for (int x = 0; x < to->width; ++x) {
            const int sx = int(int64_t(x) * from.width / to->width);
            std::memcpy(dst + x * 4, src + sx * 4, 4);
        }
    }
}

}  // namespace KtVoRecorder

#pragma once

#include <cstdint>
#include <vector>

namespace KtVoRecorder {

// One captured picture: 32-bit pixels, blue, green, red and a byte that is
// not read, rows without padding.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    int stride() const { return width * 4; }
    bool empty() const { return width < 1 || height < 1; }
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(size_t(w) * size_t(h) * 4);
    }
};

// The picture recorded when no window can be read: bars that slide with the
// time and a square that crosses the picture, so consecutive frames differ.
void paintTestPattern(Frame* frame, int width, int height, int64_t ms);

// Nearest-neighbour copy of `from` at the size of `to` (already sized).
void scaleFrame(const Frame& from, Frame* to);

}  // namespace KtVoRecorder

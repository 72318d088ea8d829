#pragma once

// Pixel work of the beauty SDK stand-in. Buffers are tightly packed: RGBA rows
// of 4 * width bytes; I420 as a width x height Y plane followed by U and V
// planes of (width / 2) x (height / 2) each.

#include <QImage>

namespace KtBeautySdk {
namespace Filters {

struct Beauty {
    bool on = true;      // "is_beauty_on" not 0
    double color = 0.0;  // "color_level": brightens
    double red = 0.0;    // "red_level": warms
    double blur = 0.0;   // "blur_level": box blur radius in pixels
};

void beautifyRgba(uchar* rgba, int width, int height, const Beauty& beauty);
void beautifyI420(uchar* i420, int width, int height, const Beauty& beauty);

// Lays the picture (Format_RGBA8888) over the frame's top-left corner,
// blended by its alpha and clipped to the frame.
void overlayRgba(uchar* rgba, int width, int height, const QImage& picture);
void overlayI420(uchar* i420, int width, int height, const QImage& picture);

}  // namespace Filters
}  // namespace KtBeautySdk

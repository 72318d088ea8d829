#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct SwsContext;

namespace KtMedia {

// Runs a scaler into a destination whose rows may be packed end to end.
// swscale's vector code finishes a row in whole blocks: on a row whose bytes
// are not a multiple of the block it writes up to a block past the row's end,
// which in a packed picture lands in the next plane or past the buffer. Such
// pictures are scaled into an aligned scratch picture and copied out; rows
// that are whole blocks already are written in place.
class PackedScaler {
public:
    PackedScaler() = default;
    ~PackedScaler();
    PackedScaler(const PackedScaler&) = delete;
    PackedScaler& operator=(const PackedScaler&) = delete;

    // Scales srcHeight source rows with `context` into dst (format `format`,
    // width x height). The rows the scaler wrote, or -1 when the scratch
    // picture cannot be allocated.
    int scale(SwsContext* context, const uint8_t* const src[4], const int srcStride[4],
              int srcHeight, AVPixelFormat format, int width, int height, uint8_t* const dst[4],
              const int dstStride[4]);

private:
    void release();

    uint8_t* m_data[4] = {};
    int m_linesize[4] = {};
    int m_width = 0;
    int m_height = 0;
    AVPixelFormat m_format = AV_PIX_FMT_NONE;
};

}  // namespace KtMedia

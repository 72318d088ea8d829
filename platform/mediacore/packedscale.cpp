/*
 * Scales a picture with swscale without letting its wide block writes run past the caller's rows.
 * When each plane's row is a whole number of blocks and fits its stride, scale() writes straight
 * to the destination. Otherwise it scales into an aligned picture of its own and copies the
 * visible part across. That picture is kept between calls and replaced when the size or format
 * changes.
 */
#include "packedscale.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace KtMedia {

namespace {

// The widest block swscale writes (AVX-512: 64 bytes).
constexpr int kBlock = 64;

// Every plane's rows hold whole blocks, so the scaler stays inside them.
bool rowsAreWholeBlocks(AVPixelFormat format, int width, const int dstStride[4]) {
    int bytes[4] = {};
    if (av_image_fill_linesizes(bytes, format, width) < 0) return false;
    for (int i = 0; i < 4; ++i) {
        if (bytes[i] == 0) break;
        // At 4 bytes per pixel, a width of 1920 gives 7680 bytes, 120 blocks, and passes; 1000
        // gives 4000, which is 62.5 blocks, and fails.
        if (bytes[i] % kBlock != 0 || dstStride[i] < bytes[i]) return false;
    }
    return true;
}

}  // namespace

PackedScaler::~PackedScaler() {
    release();
}

void PackedScaler::release() {
    // av_image_alloc puts all planes in one allocation, so freeing the first pointer frees them
    // all.
    av_freep(&m_data[0]);
    for (int i = 0; i < 4; ++i) {
        m_data[i] = nullptr;
        m_linesize[i] = 0;
    }
    m_width = m_height = 0;
    m_format = AV_PIX_FMT_NONE;
}

int PackedScaler::scale(SwsContext* context, const uint8_t* const src[4], const int srcStride[4],
                        int srcHeight, AVPixelFormat format, int width, int height,
                        uint8_t* const dst[4], const int dstStride[4]) {
    if (rowsAreWholeBlocks(format, width, dstStride))
        return sws_scale(context, src, srcStride, 0, srcHeight, dst, dstStride);
    if (!m_data[0] || m_width != width || m_height != height || m_format != format) {
        release();
        if (av_image_alloc(m_data, m_linesize, width, height, format, kBlock) < 0) {
            release();
            return -1;
        }
        m_width = width;
        m_height = height;
        m_format = format;
    }
    const int rows = sws_scale(context, src, srcStride, 0, srcHeight, m_data, m_linesize);
    // When nothing was scaled, the destination stays untouched and the caller gets swscale's
    // result.
    if (rows > 0) {
        const uint8_t* from[4] = {m_data[0], m_data[1], m_data[2], m_data[3]};
        uint8_t* to[4] = {dst[0], dst[1], dst[2], dst[3]};
        int toStride[4] = {dstStride[0], dstStride[1], dstStride[2], dstStride[3]};
        av_image_copy(to, toStride, from, m_linesize, format, width, height);
    }
    return rows;
}

}  // namespace KtMedia

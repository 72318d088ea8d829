/*
 * Turns RGBA pixels into I420 planes and I420 planes into RGBA images, keeping the scaler context
 * and destination buffer between calls. Each conversion first drops a record that no longer fits,
 * builds a new one if needed, tries the FrameKernels loops and falls back to the packed scaler.
 * Both directions share the single record of an object, so alternating them on one converter
 * rebuilds it each time. The conversions take no lock themselves; tryLock and unlock are there for
 * callers that share a converter.
 */
#include "pvyuv2image.h"

#include "framekernels.h"
#include "packedscale.h"

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace {

// Rows without padding: an RGBA row is exactly width * 4 bytes, which the single memcpy in
// convertYuvData depends on.
constexpr int kAlign = 1;

// An I420 destination has a chroma plane, an RGBA one has none: that tells a
// context's direction without another field in the record.
bool convertsToYuv(const ConvertInfo& info) {
    return info.dstLinesize[1] != 0;
}

}  // namespace

// Zero strides have a meaning: convertYuvData reads a linesize[0] of 0 as tightly packed planes.
ConvertData::ConvertData() : data{}, linesize{}, width(0), height(0) {}

ConvertInfo::ConvertInfo() {
    init();
}

ConvertInfo::~ConvertInfo() {
    ClearData();
}

// Only resets the fields and frees nothing. On a filled record it would leak the buffer and the
// context, so ClearData releases them first.
void ConvertInfo::init() {
    for (int i = 0; i < 4; ++i) {
        dstData[i] = nullptr;
        dstLinesize[i] = 0;
        srcLinesize[i] = 0;
    }
    dstWidth = 0;
    dstHeight = 0;
    dstBufferSize = 0;
    srcWidth = 0;
    srcHeight = 0;
    srcBufferSize = 0;
    swsContext = nullptr;
}

// Freeing dstData[0] releases all planes, since av_image_alloc places them in one block. The
// closing init() clears the pointers, which makes a second call harmless.
void ConvertInfo::ClearData() {
    if (dstData[0]) av_freep(&dstData[0]);
    if (swsContext) sws_freeContext(swsContext);
    init();
}

PvYuv2Image::PvYuv2Image() : m_scaler(std::make_unique<KtMedia::PackedScaler>()) {}

// The record's own destructor frees its buffer and context; deleting null is allowed when nothing
// was ever converted.
PvYuv2Image::~PvYuv2Image() {
    delete m_pConvertInfo;
}

// Deleting the record also frees its destination buffer, so plane pointers handed out by an
// earlier convertRgbaData become invalid here.
void PvYuv2Image::dropStaleContext(int srcWidth, int srcHeight, bool toYuv) {
    if (!m_pConvertInfo) return;
    // A context of the other direction would write a buffer of the wrong
    // size, so it is rebuilt like one of another size.
    if (m_pConvertInfo->srcWidth != srcWidth || m_pConvertInfo->srcHeight != srcHeight ||
        (m_pConvertInfo->swsContext && convertsToYuv(*m_pConvertInfo) != toYuv)) {
        delete m_pConvertInfo;
        m_pConvertInfo = nullptr;
    }
}

// On success out points into this converter's buffer instead of owning a copy. The planes stay
// valid until the next conversion overwrites or replaces them, or the converter is destroyed. On
// failure out is left unchanged.
bool PvYuv2Image::convertRgbaData(uint8_t* rgba, int width, int height, ConvertData& out) {
    if (!rgba || width < 1 || height < 1) return false;
    dropStaleContext(width, height, true);
    if (!m_pConvertInfo) {
        ConvertInfo* info = new ConvertInfo;
        info->srcWidth = width;
        info->srcHeight = height;
        info->dstWidth = width;
        info->dstHeight = height;
        // For a width of 640 the source stride is 2560 bytes; the destination strides come out as
        // 640, 320 and 320.
        av_image_fill_linesizes(info->srcLinesize, AV_PIX_FMT_RGBA, width);
        info->srcBufferSize = av_image_get_buffer_size(AV_PIX_FMT_RGBA, width, height, kAlign);
        info->dstBufferSize = av_image_alloc(info->dstData, info->dstLinesize, width, height,
                                             AV_PIX_FMT_YUV420P, kAlign);
        if (info->dstBufferSize >= 0)
            info->swsContext =
                sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                               SWS_POINT, nullptr, nullptr, nullptr);
        m_pConvertInfo = info;
    }
    ConvertInfo& info = *m_pConvertInfo;
    // Null when the buffer or the context could not be made above.
    if (!info.swsContext) return false;
    // The own loops give the scaler's very bytes in a fraction of its time;
    // where they do not serve, the scaler converts.
    uint8_t* const planes[3] = {info.dstData[0], info.dstData[1], info.dstData[2]};
    if (!info.dstData[0] || !FrameKernels::rgbaToI420(rgba, info.srcLinesize[0], info.srcWidth,
                                                      info.srcHeight, planes, info.dstLinesize)) {
        const uint8_t* const src[4] = {rgba, nullptr, nullptr, nullptr};
        // The context was created for exactly these sizes and formats, so the values passed along
        // come from the same record.
        const int rows =
            m_scaler->scale(info.swsContext, src, info.srcLinesize, info.srcHeight, AV_PIX_FMT_YUV420P,
                            info.dstWidth, info.dstHeight, info.dstData, info.dstLinesize);
        if (rows < 1) return false;
    }
    if (!info.dstData[0]) return false;
    out.width = info.dstWidth;
    out.height = info.dstHeight;
    // Copies pointers and strides, not pixels. The fourth entry stays null and 0 for I420.
    for (int i = 0; i < 4; ++i) {
        out.data[i] = info.dstData[i];
        out.linesize[i] = info.dstLinesize[i];
    }
    return true;
}

// A width or height below 1 asks for the source size. The resulting image owns its pixels on both
// paths, so it may outlive the source planes and this converter.
bool PvYuv2Image::convertYuvData(const ConvertData& in, QImage& image, int width, int height) {
    if (!in.data[0] || in.width < 1 || in.height < 1) return false;
    if (width < 1 || height < 1) {
        width = in.width;
        height = in.height;
    }
    dropStaleContext(in.width, in.height, false);
    if (!m_pConvertInfo) {
        ConvertInfo* info = new ConvertInfo;
        info->srcWidth = in.width;
        info->srcHeight = in.height;
        info->dstWidth = width;
        info->dstHeight = height;
        av_image_fill_linesizes(info->srcLinesize, AV_PIX_FMT_YUV420P, in.width);
        info->srcBufferSize =
            av_image_get_buffer_size(AV_PIX_FMT_YUV420P, in.width, in.height, kAlign);
        info->dstBufferSize = av_image_alloc(info->dstData, info->dstLinesize, width, height,
                                             AV_PIX_FMT_RGBA, kAlign);
        if (info->dstBufferSize >= 0)
            info->swsContext =
                sws_getContext(in.width, in.height, AV_PIX_FMT_YUV420P, width, height,
                               AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
        m_pConvertInfo = info;
    }
    ConvertInfo& info = *m_pConvertInfo;
    if (!info.swsContext) return false;
    // Callers with padded rows pass their own strides. Otherwise the tight ones from the record
    // apply, for example 640, 320, 320 for a width of 640.
    const int* strides = in.linesize[0] != 0 ? in.linesize : info.srcLinesize;
    // At the source size the own loops write the image itself: the scaler's
    // very bytes, without its time or the copy.
    if (info.dstWidth == info.srcWidth && info.dstHeight == info.srcHeight && info.dstData[0] &&
        in.data[1] && in.data[2]) {
        // Written into a local image, so the caller's one is untouched if the loops refuse. bits()
        // is null when the pixels could not be allocated, and the scaler path then takes over.
        QImage direct(info.dstWidth, info.dstHeight, QImage::Format_RGBA8888);
        const uint8_t* const planes[3] = {in.data[0], in.data[1], in.data[2]};
        if (direct.bits() && FrameKernels::i420ToRgba(planes, strides, info.srcWidth, info.srcHeight,
                                                      direct.bits(), int(direct.bytesPerLine()))) {
            image = std::move(direct);
            return true;
        }
    }
    const uint8_t* const src[4] = {in.data[0], in.data[1], in.data[2], in.data[3]};
    const int rows = m_scaler->scale(info.swsContext, src, strides, info.srcHeight, AV_PIX_FMT_RGBA,
                                     info.dstWidth, info.dstHeight, info.dstData, info.dstLinesize);
    if (rows < 1) return false;
    if (!info.dstData[0]) return false;
    // Created only after scaling succeeded. An RGBA8888 row is a multiple of 4 bytes, so QImage
    // adds no padding and the rows can be copied as one block.
    image = QImage(info.dstWidth, info.dstHeight, QImage::Format_RGBA8888);
    if (!image.bits()) return false;
    // Alignment 1 keeps the rows of both pictures contiguous.
    std::memcpy(image.bits(), info.dstData[0],
                static_cast<size_t>(info.dstWidth) * info.dstHeight * 4);
    return true;
}

// Takes the three planes packed one after another. For 640 by 360, U starts at 230400 and V at
// 230400 * 5 / 4 = 288000. A null frame or a size below 1 leaves data[0] null, which the other
// overload rejects.
bool PvYuv2Image::convertYuvData(uint8_t* frame, int width, int height, QImage& image) {
    ConvertData in;
    if (frame && width > 0 && height > 0) {
        const int luma = width * height;
        in.data[0] = frame;
        in.data[1] = frame + luma;
        in.data[2] = frame + (luma * 5) / 4;
    }
    in.width = width;
    in.height = height;
    return convertYuvData(in, image, 0, 0);
}

// Returns at once, with false if the converter is in use. The holder should keep the lock through
// the conversion and for as long as it reads planes from convertRgbaData, because the next
// conversion reuses that buffer.
bool PvYuv2Image::tryLock() {
    return m_mutex.tryLock();
}

// Call only after a tryLock that returned true.
void PvYuv2Image::unlock() {
    m_mutex.unlock();
}

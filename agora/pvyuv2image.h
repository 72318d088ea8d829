#pragma once

#include "ktvoagora_global.h"

#include <QImage>
#include <QMutex>

#include <cstdint>
#include <memory>

struct SwsContext;
namespace KtMedia {
class PackedScaler;
}

// One video frame as planes: Y, U, V (the fourth null) for I420, or one RGBA
// plane. A first stride of 0 means the strides follow from the width.
struct KTVOAGORA_EXPORT ConvertData {
    ConvertData();
    ConvertData(const ConvertData& other) = default;
    ConvertData(ConvertData&& other) = default;
    ConvertData& operator=(const ConvertData& other) = default;
    ConvertData& operator=(ConvertData&& other) = default;

    uint8_t* data[4];
    int linesize[4];
    int width;
    int height;
};

// A conversion context for one source size: the scaler and the destination
// buffer it writes into, both owned.
struct KTVOAGORA_EXPORT ConvertInfo {
    ConvertInfo();
    ~ConvertInfo();
    // Frees the destination buffer and the scaler and zeroes every field.
    void ClearData();

    uint8_t* dstData[4];
    int dstWidth;
    int dstHeight;
    int dstLinesize[4];
    int dstBufferSize;
    int srcWidth;
    int srcHeight;
    int srcLinesize[4];
    int srcBufferSize;
    SwsContext* swsContext;

private:
    ConvertInfo(const ConvertInfo&) = delete;
    ConvertInfo& operator=(const ConvertInfo&) = delete;
    void init();
};

// Converts between packed RGBA and I420 with point sampling, keeping its
// context from frame to frame of one size. The conversions take no lock:
// a converter shared between threads is used between a successful tryLock
// and unlock, and a caller that finds it busy drops or retries the frame.
class KTVOAGORA_EXPORT PvYuv2Image {
public:
    PvYuv2Image();
    virtual ~PvYuv2Image();

    // RGBA to I420 at the same size; `out` points into this converter's
    // buffer, valid until a conversion of another size or its destruction.
    bool convertRgbaData(uint8_t* rgba, int width, int height, ConvertData& out);
    // I420 to an RGBA image that owns its pixels. An output size below 1
    // takes the source size; a context keeps the output size it was built for.
    bool convertYuvData(const ConvertData& in, QImage& image, int width, int height);
    // One contiguous I420 frame: Y, then U, then V.
    bool convertYuvData(uint8_t* frame, int width, int height, QImage& image);

    bool tryLock();
    void unlock();

private:
    PvYuv2Image(const PvYuv2Image&) = delete;
    PvYuv2Image& operator=(const PvYuv2Image&) = delete;
    friend struct PvYuv2ImageTestAccess;

    // Drops the context unless it was built for this source size and direction.
    void dropStaleContext(int srcWidth, int srcHeight, bool toYuv);

    ConvertInfo* m_pConvertInfo = nullptr;
    // The packed destinations are written through it (swscale's vector code
    // runs past the end of rows that are not whole blocks).
    std::unique_ptr<KtMedia::PackedScaler> m_scaler;
    QMutex m_mutex;
};

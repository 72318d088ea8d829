// Scaling into packed pictures: swscale's vector code runs past the end of a
// row that is not a whole block, so a packed picture of an odd size must come
// out whole with nothing written after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mediacore.h"
#include "packedscale.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 256;

// A picture with its rows end to end and guard bytes after it.
struct PackedPicture {
    PackedPicture(AVPixelFormat format, int width, int height) : format(format), width(width) {
        size = size_t(av_image_fill_arrays(data, linesize, nullptr, format, width, height, 1));
        bytes.assign(size + kGuardBytes, kGuard);
        av_image_fill_arrays(data, linesize, bytes.data(), format, width, height, 1);
        planeRows[0] = height;
        planeRows[1] = planeRows[2] = format == AV_PIX_FMT_YUV420P ? (height + 1) / 2 : 0;
    }
    bool guardIntact() const {
        return std::all_of(bytes.begin() + long(size), bytes.end(),
                           [](uint8_t b) { return b == kGuard; });
    }
    // Every byte of a plane alike, pixel by pixel (RGBA: each channel alike).
    bool planeFlat(int plane) const {
        const int step = format == AV_PIX_FMT_RGBA ? 4 : 1;
        int rowBytes[4] = {};
        av_image_fill_linesizes(rowBytes, format, width);
        for (int y = 0; y < planeRows[plane]; ++y)
            for (int x = 0; x < rowBytes[plane]; ++x)
                if (data[plane][y * linesize[plane] + x] != data[plane][x % step]) return false;
        return true;
    }

    AVPixelFormat format;
    int width;
    size_t size = 0;
    std::vector<uint8_t> bytes;
    uint8_t* data[4] = {};
    int linesize[4] = {};
    int planeRows[3] = {};
};

// A flat source picture: Y 150, U 60, V 200, or RGBA 200, 60, 30, 255. The
// bytes after it have the last plane's value: the scaler reads a pixel past
// an odd row for its chroma.
PackedPicture flatSource(AVPixelFormat format, int width, int height) {
    PackedPicture p(format, width, height);
    if (format == AV_PIX_FMT_YUV420P) {
        std::fill(p.bytes.begin(), p.bytes.begin() + long(p.data[1] - p.data[0]), uint8_t(150));
        std::fill(p.bytes.begin() + long(p.data[1] - p.data[0]),
                  p.bytes.begin() + long(p.data[2] - p.data[0]), uint8_t(60));
        std::fill(p.bytes.begin() + long(p.data[2] - p.data[0]), p.bytes.end(), uint8_t(200));
    } else {
        for (size_t i = 0; i + 3 < p.bytes.size(); i += 4) {
            p.bytes[i] = 200;
            p.bytes[i + 1] = 60;
            p.bytes[i + 2] = 30;
            p.bytes[i + 3] = 255;
        }
    }
    return p;
}

struct Size {
    int width;
    int height;
};

// Odd widths end rows inside a block; 64 and 128 are whole blocks already.
const Size kSizes[] = {{1, 1},  {1, 4},  {3, 3},  {6, 4},   {7, 5},   {17, 13},
                       {33, 9}, {61, 7}, {64, 4}, {96, 6},  {128, 2}, {161, 3}};

TEST(PackedScale, OddSizesComeOutWholeWithNothingWrittenAfter) {
    const struct {
        AVPixelFormat from;
        AVPixelFormat to;
    } directions[] = {{AV_PIX_FMT_RGBA, AV_PIX_FMT_YUV420P}, {AV_PIX_FMT_YUV420P, AV_PIX_FMT_RGBA}};
    for (const auto& d : directions) {
        for (const Size& s : kSizes) {
            SCOPED_TRACE(testing::Message() << av_get_pix_fmt_name(d.from) << " -> "
                                            << av_get_pix_fmt_name(d.to) << " " << s.width << "x"
                                            << s.height);
            const PackedPicture source = flatSource(d.from, s.width, s.height);
            PackedPicture out(d.to, s.width, s.height);
            SwsContext* sws = sws_getContext(s.width, s.height, d.from, s.width, s.height, d.to,
                                             SWS_POINT, nullptr, nullptr, nullptr);
            ASSERT_NE(sws, nullptr);
            KtMedia::PackedScaler scaler;
            // Twice: the second run reuses the scratch picture of the first.
            for (int run = 0; run < 2; ++run)
                EXPECT_EQ(scaler.scale(sws, source.data, source.linesize, s.height, d.to,
                                       s.width, s.height, out.data, out.linesize),
                          s.height);
            sws_freeContext(sws);
            EXPECT_TRUE(out.guardIntact());
            for (int plane = 0; plane < (d.to == AV_PIX_FMT_RGBA ? 1 : 3); ++plane)
                EXPECT_TRUE(out.planeFlat(plane)) << "plane " << plane;
        }
    }
}

// The players paint through this into a QImage, whose rows are packed.
TEST(PackedScale, RgbaConverterKeepsInsideAPackedImage) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        const PackedPicture source = flatSource(AV_PIX_FMT_YUV420P, s.width, s.height);
        KtMedia::VideoFrame frame;
        frame.width = s.width;
        frame.height = s.height;
        for (int i = 0; i < 3; ++i) {
            frame.data[i] = source.data[i];
            frame.stride[i] = source.linesize[i];
        }
        PackedPicture out(AV_PIX_FMT_RGBA, s.width, s.height);
        KtMedia::RgbaConverter converter;
        ASSERT_TRUE(converter.convert(frame, out.data[0], out.linesize[0]));
        EXPECT_TRUE(out.guardIntact());
        EXPECT_TRUE(out.planeFlat(0));
    }
}

}  // namespace

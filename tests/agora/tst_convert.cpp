// The frame converter on its own: contexts kept and rebuilt, bad input, the
// block layout of one contiguous I420 frame, the try-lock and a round trip.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <thread>
#include <vector>

#include "frametest.h"
#include "pvyuv2image.h"

struct PvYuv2ImageTestAccess {
    static const ConvertInfo* info(const PvYuv2Image& c) { return c.m_pConvertInfo; }
};

namespace {

enum class Op { Rgba, Yuv };

struct Call {
    Op op;
    int width;
    int height;
    bool null = false;
    int outWidth = 0;  // requested output size of a Yuv call
    int outHeight = 0;
};

struct Row {
    const char* name;
    Call first;
    Call second;
    bool ok;
    bool sameContext;  // same record and same destination buffer
    int width;         // output size of the second call when it succeeded
    int height;
};

struct Planes {
    std::vector<uint8_t> bytes;
    ConvertData data;
};

Planes i420(int width, int height) {
    Planes p;
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    p.bytes.assign(static_cast<size_t>(width) * height + 2 * cw * ch + 16, 100);
    p.data.data[0] = p.bytes.data();
    p.data.data[1] = p.data.data[0] + width * height;
    p.data.data[2] = p.data.data[1] + cw * ch;
    p.data.width = width;
    p.data.height = height;
    return p;
}

bool run(PvYuv2Image& c, const Call& call, int& width, int& height) {
    if (call.op == Op::Rgba) {
        std::vector<uint8_t> rgba(
            static_cast<size_t>(std::max(1, call.width)) * std::max(1, call.height) * 4, 50);
        ConvertData out;
        const bool ok =
            c.convertRgbaData(call.null ? nullptr : rgba.data(), call.width, call.height, out);
        width = out.width;
        height = out.height;
        return ok;
    }
    Planes p = i420(std::max(1, call.width), std::max(1, call.height));
    p.data.width = call.width;
    p.data.height = call.height;
    if (call.null) p.data.data[0] = nullptr;
    QImage image;
    const bool ok = c.convertYuvData(p.data, image, call.outWidth, call.outHeight);
    width = image.width();
    height = image.height();
    if (ok) {
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    }
    return ok;
}

}  // namespace

TEST(FrameConverter, ContextsAndBadInput) {
    const Row rows[] = {
        {"rgba null pointer", {Op::Rgba, 8, 6}, {Op::Rgba, 8, 6, true}, false, true},
        {"rgba width 0", {Op::Rgba, 8, 6}, {Op::Rgba, 0, 6}, false, true},
        {"rgba height -1", {Op::Rgba, 8, 6}, {Op::Rgba, 8, -1}, false, true},
        {"yuv null plane", {Op::Yuv, 8, 6}, {Op::Yuv, 8, 6, true}, false, true},
        {"yuv width 0", {Op::Yuv, 8, 6}, {Op::Yuv, 0, 6}, false, true},
        {"yuv height 0", {Op::Yuv, 8, 6}, {Op::Yuv, 8, 0}, false, true},
        {"rgba same size reuses", {Op::Rgba, 8, 6}, {Op::Rgba, 8, 6}, true, true, 8, 6},
        {"rgba other size replaces", {Op::Rgba, 8, 6}, {Op::Rgba, 16, 6}, true, false, 16, 6},
        {"yuv same size reuses", {Op::Yuv, 8, 6}, {Op::Yuv, 8, 6}, true, true, 8, 6},
        {"yuv other size replaces", {Op::Yuv, 8, 6}, {Op::Yuv, 8, 10}, true, false, 8, 10},
        {"yuv 0x0 gives the source size", {Op::Yuv, 4, 4}, {Op::Yuv, 20, 12}, true, false, 20, 12},
        {"yuv asks for a size",
         {Op::Yuv, 4, 4},
         {Op::Yuv, 20, 12, false, 10, 6},
         true,
         false,
         10,
         6},
        {"another output size keeps the old one",
         {Op::Yuv, 20, 12, false, 10, 6},
         {Op::Yuv, 20, 12, false, 40, 24},
         true,
         true,
         10,
         6},
        // One converter used both ways at one size must not write an RGBA
        // picture into an I420 buffer, or the other way round.
        {"rgba after yuv of the same size", {Op::Yuv, 8, 6}, {Op::Rgba, 8, 6}, true, false, 8, 6},
        {"yuv after rgba of the same size", {Op::Rgba, 8, 6}, {Op::Yuv, 8, 6}, true, false, 8, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PvYuv2Image c;
        int w = 0, h = 0;
        ASSERT_TRUE(run(c, row.first, w, h));
        const ConvertInfo* before = PvYuv2ImageTestAccess::info(c);
        ASSERT_NE(before, nullptr);
        const uint8_t* buffer = before->dstData[0];
        EXPECT_EQ(run(c, row.second, w, h), row.ok);
        const ConvertInfo* after = PvYuv2ImageTestAccess::info(c);
        ASSERT_NE(after, nullptr);
        // A freed record may come back at the same address: the buffer tells too.
        if (row.sameContext) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(after->dstData[0], buffer);
        } else {
            // An I420 destination has chroma strides, an RGBA one has none.
            EXPECT_EQ(after->dstLinesize[1] != 0, row.second.op == Op::Rgba);
            EXPECT_EQ(after->srcWidth, row.second.width);
            EXPECT_EQ(after->srcHeight, row.second.height);
        }
        if (row.ok) {
            EXPECT_EQ(w, row.width);
            EXPECT_EQ(h, row.height);
        }
    }
}

TEST(FrameConverter, RgbaToI420FillsTheDescription) {
    PvYuv2Image c;
    std::vector<uint8_t> rgba(6 * 4 * 4, 200);
    ConvertData out;
    ASSERT_TRUE(c.convertRgbaData(rgba.data(), 6, 4, out));
    EXPECT_EQ(out.width, 6);
    EXPECT_EQ(out.height, 4);
    EXPECT_EQ(out.linesize[0], 6);
    EXPECT_EQ(out.linesize[1], 3);
    EXPECT_EQ(out.linesize[2], 3);
    EXPECT_EQ(out.data[1], out.data[0] + 24);
    EXPECT_EQ(out.data[2], out.data[1] + 6);
    EXPECT_EQ(out.data[3], nullptr);
}

TEST(FrameConverter, ABlockFrameHasItsChromaAfterTheLuma) {
    // 4 x 2: Y at 0..7, U at 8..9, V at 10..11.
    std::vector<uint8_t> block = {60, 70, 80, 90, 100, 110, 120, 130, 40, 200, 220, 30};
    PvYuv2Image a, b, swapped;
    QImage fromBlock, fromPlanes, fromSwapped;
    ASSERT_TRUE(a.convertYuvData(block.data(), 4, 2, fromBlock));
    ConvertData planes;
    planes.data[0] = block.data();
    planes.data[1] = block.data() + 8;
    planes.data[2] = block.data() + 10;
    planes.linesize[0] = 4;
    planes.linesize[1] = 2;
    planes.linesize[2] = 2;
    planes.width = 4;
    planes.height = 2;
    ASSERT_TRUE(b.convertYuvData(planes, fromPlanes, 0, 0));
    std::swap(planes.data[1], planes.data[2]);
    ASSERT_TRUE(swapped.convertYuvData(planes, fromSwapped, 0, 0));
    EXPECT_EQ(fromBlock.size(), QSize(4, 2));
    EXPECT_EQ(fromBlock, fromPlanes);
    EXPECT_NE(fromBlock, fromSwapped);
    QImage none;
    EXPECT_FALSE(a.convertYuvData(nullptr, 4, 2, none));
    EXPECT_FALSE(a.convertYuvData(block.data(), -4, -2, none));
}

TEST(FrameConverter, TryLockNeverWaits) {
    PvYuv2Image c;
    ASSERT_TRUE(c.tryLock());
    bool other = true;
    std::thread t([&] { other = c.tryLock(); });
    t.join();
    EXPECT_FALSE(other);
    c.unlock();
    std::thread u([&] {
        other = c.tryLock();
        if (other) c.unlock();
    });
    u.join();
    EXPECT_TRUE(other);
}

TEST(FrameConverter, ColourBarsSurviveARoundTrip) {
    const QImage bars = AgoraTest::colourBars(64, 32);
    PvYuv2Image toYuv, toRgba;
    ConvertData yuv;
    QImage back;
    ASSERT_TRUE(toYuv.convertRgbaData(const_cast<uint8_t*>(bars.constBits()), 64, 32, yuv));
    ASSERT_TRUE(toRgba.convertYuvData(yuv, back, 0, 0));
    ASSERT_EQ(back.size(), bars.size());
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = bars.pixel(x, y), b = back.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            ASSERT_EQ(qAlpha(b), 255);
        }
    EXPECT_LE(worst, 12);
}

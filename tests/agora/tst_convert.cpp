// The frame converter on its own: contexts kept and rebuilt, bad input, the
// block layout of one contiguous I420 frame, the try-lock, a round trip, and
// the very bytes of FFmpeg's point scaler on generated frames.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "framekernels.h"
#include "frametest.h"
#include "pvyuv2image.h"

// Checks PvYuv2Image in both directions, RGBA to I420 and back, by its results and by the record
// it keeps between calls. The access struct reads that private record, which lets the context
// table tell a reused context from a rebuilt one. The later tests generate frames from a fixed
// seed and compare the output row by row with what libswscale gives for the same input. The last
// one calls the FrameKernels loops directly, with and without vectors, to show that both agree
// with each other and with the scaler.
struct PvYuv2ImageTestAccess {
    static const ConvertInfo* info(const PvYuv2Image& c) { return c.m_pConvertInfo; }
};

namespace {

enum class Op { Rgba, Yuv };

// One conversion to run. `null` passes a null RGBA pointer or a null luma plane, and an output
// size of 0x0 asks for the source size.
struct Call {
    Op op;
    int width;
    int height;
    bool null = false;
    int outWidth = 0;  // requested output size of a Yuv call
    int outHeight = 0;
};

// The first call has to succeed, as it creates the context. The second is the one under test, and
// `ok` tells whether it should succeed. Failing rows leave the output size at 0 because it is not
// checked.
struct Row {
    const char* name;
    Call first;
    Call second;
    bool ok;
    bool sameContext;  // same record and same destination buffer
    int width;         // output size of the second call when it succeeded
    int height;
};

// `data` points into `bytes`. Moving the struct keeps these pointers good, since a moved vector
// hands over its buffer, but a copy would still point into the original.
struct Planes {
    std::vector<uint8_t> bytes;
    ConvertData data;
};

Planes i420(int width, int height) {
    Planes p;
    // Chroma sizes round up, so that an odd last column or row has its sample: width 5 needs 3.
    // For 8 x 6 the planes take 48, 12 and 12 bytes, and 16 spare bytes follow them.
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
        // The buffer is sized for at least 1 x 1 while the converter gets the raw size. A width of
        // 0 is thus refused for the size itself and not for an empty buffer's pointer.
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
    // Puts the requested size back over the clamped one that i420() stored, so that bad sizes do
    // reach the converter.
    p.data.width = call.width;
    p.data.height = call.height;
    // Only the luma pointer goes; the chroma planes stay valid, so one missing plane has to be
    // enough for a refusal.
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
        // A new converter for each row, so no context is carried from one row to the next.
        PvYuv2Image c;
        int w = 0, h = 0;
        ASSERT_TRUE(run(c, row.first, w, h));
        const ConvertInfo* before = PvYuv2ImageTestAccess::info(c);
        ASSERT_NE(before, nullptr);
        // Only the address is kept, for comparison. After a rebuild the buffer may be gone, so it
        // must not be read through this pointer.
        const uint8_t* buffer = before->dstData[0];
        EXPECT_EQ(run(c, row.second, w, h), row.ok);
        const ConvertInfo* after = PvYuv2ImageTestAccess::info(c);
        // A refused second call must leave the first context in place. The six bad-input rows
        // expect the very same record and buffer.
        ASSERT_NE(after, nullptr);
        // A freed record may come back at the same address: the buffer tells too.
        if (row.sameContext) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(after->dstData[0], buffer);
        } else {
            // An I420 destination has chroma strides, an RGBA one has none.
            EXPECT_EQ(after->dstLinesize[1] != 0, row.second.op == Op::Rgba);
            // The record describes the source, not the output: the row that turns 20 x 12 into 10
            // x 6 expects 20 and 12 here.
            EXPECT_EQ(after->srcWidth, row.second.width);
            EXPECT_EQ(after->srcHeight, row.second.height);
        }
        if (row.ok) {
            // In the row that asks for 40 x 24 after 10 x 6, the source size is unchanged, so the
            // context is kept and the picture still comes out as 10 x 6.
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
    // The planes are packed one after another: 6 * 4 = 24 bytes of luma, then 3 * 2 = 6 bytes of
    // U, then V.
    EXPECT_EQ(out.data[1], out.data[0] + 24);
    EXPECT_EQ(out.data[2], out.data[1] + 6);
    EXPECT_EQ(out.data[3], nullptr);
}

TEST(FrameConverter, ABlockFrameHasItsChromaAfterTheLuma) {
    // 4 x 2: Y at 0..7, U at 8..9, V at 10..11.
    std::vector<uint8_t> block = {60, 70, 80, 90, 100, 110, 120, 130, 40, 200, 220, 30};
    // A converter for each picture, so that none of the three results can depend on another's
    // context.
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
    // Only the pointers change places; both strides are 2, so they still fit. The U bytes 40 and
    // 200 differ from the V bytes 220 and 30, so a mix-up of the planes has to show in the
    // picture.
    std::swap(planes.data[1], planes.data[2]);
    ASSERT_TRUE(swapped.convertYuvData(planes, fromSwapped, 0, 0));
    EXPECT_EQ(fromBlock.size(), QSize(4, 2));
    EXPECT_EQ(fromBlock, fromPlanes);
    EXPECT_NE(fromBlock, fromSwapped);
    QImage none;
    // The converter already holds a fitting context for 4 x 2, and the null pointer has to be
    // refused all the same.
    EXPECT_FALSE(a.convertYuvData(nullptr, 4, 2, none));
    // Both sizes are negative on purpose: their product is +8, so a check of the product alone
    // would let them through.
    EXPECT_FALSE(a.convertYuvData(block.data(), -4, -2, none));
}

TEST(FrameConverter, TryLockNeverWaits) {
    PvYuv2Image c;
    ASSERT_TRUE(c.tryLock());
    bool other = true;
    // The second attempt comes from another thread, because what a repeated try by the owner does
    // depends on the kind of mutex. `other` starts as true, so the thread has to change it for the
    // test to pass.
    std::thread t([&] { other = c.tryLock(); });
    // The lock is still held here. If tryLock() waited, this join would never return.
    t.join();
    EXPECT_FALSE(other);
    c.unlock();
    std::thread u([&] {
        other = c.tryLock();
        // The thread that took the lock gives it back itself, before it ends and before the
        // converter is destroyed.
        if (other) c.unlock();
    });
    u.join();
    EXPECT_TRUE(other);
}

TEST(FrameConverter, ColourBarsSurviveARoundTrip) {
    const QImage bars = AgoraTest::colourBars(64, 32);
    // `yuv` describes memory that belongs to `toYuv`, so that converter has to stay alive and
    // unused until the way back is done. A second converter for the return leaves the buffer
    // alone.
    PvYuv2Image toYuv, toRgba;
    ConvertData yuv;
    QImage back;
    // The cast is there only because the parameter is not const. The call passes no stride, so the
    // picture's rows have to lie packed at 64 * 4 bytes.
    ASSERT_TRUE(toYuv.convertRgbaData(const_cast<uint8_t*>(bars.constBits()), 64, 32, yuv));
    ASSERT_TRUE(toRgba.convertYuvData(yuv, back, 0, 0));
    ASSERT_EQ(back.size(), bars.size());
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = bars.pixel(x, y), b = back.pixel(x, y);
            // Keeps the largest difference of any colour channel over the whole picture, so one
            // bad pixel is enough to fail and cannot vanish in an average.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            ASSERT_EQ(qAlpha(b), 255);
        }
    // Both conversions round, so equality cannot be asked for; no channel may be off by more than
    // 12 of 255.
    EXPECT_LE(worst, 12);
}

// ---- The same bytes as the scaler --------------------------------------------

namespace {

// The scaler's own output for a picture, through rows with room to spare
// (its vector code writes past a row's end).
struct Reference {
    uint8_t* data[4] = {};
    int linesize[4] = {};
    // Strides are rounded up to 64 bytes and two spare rows are added: 66 RGBA pixels take 264
    // bytes in a row of 320. Comparisons therefore have to step by `linesize` and not by the
    // width.
    Reference(int w, int h, AVPixelFormat format) { av_image_alloc(data, linesize, w, h + 2, format, 64); }
    // All planes lie in one allocation that starts at data[0], so freeing that one pointer frees
    // them all. The object owns the block and must not be copied.
    ~Reference() { av_freep(&data[0]); }
};

enum class Pattern { Noise, Ramps, Extremes };

uint8_t sample(Pattern pattern, uint32_t& seed, size_t i, int x, int y) {
    // The seed advances for every pattern, though only Noise uses it. The arithmetic wraps at 32
    // bits, and the top byte is taken because the low bits of such a generator repeat quickly.
    seed = seed * 1664525u + 1013904223u;
    switch (pattern) {
    case Pattern::Noise: return static_cast<uint8_t>(seed >> 24);
    // Values wrap at 256: x = 100 with y = 0 and i % 4 = 0 gives 300, stored as 44. In an RGBA
    // frame i % 4 is the channel, so neighbouring channels lie 40 apart.
    case Pattern::Ramps: return static_cast<uint8_t>(x * 3 + y * 5 + int(i % 4) * 40);
    // Only 0 and 255 occur, which drives the conversions to their limits. The first RGBA pixel
    // comes out as 0, 255, 0, 0.
    default: return (x + y + int(i % 3)) % 2 ? 255 : 0;
    }
}

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> y, u, v;
    int yStride = 0, cStride = 0;
    Frame(int w, int h, Pattern pattern, int pad) : width(w), height(h) {
        // The seed depends on the size alone, so a failing frame comes out the same on each run.
        uint32_t seed = uint32_t(w * 131 + h);
        rgba.resize(size_t(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = sample(pattern, seed, i, int(i / 4) % w, int(i / 4) / w);
        // `pad` bytes follow each row and are filled with samples like the pixels, so a converter
        // that ignored the stride would give wrong bytes. A 7 x 5 frame with pad 3 has strides 10
        // and 4 + 3 = 7.
        yStride = w + pad;
        cStride = (w + 1) / 2 + pad;
        const int ch = (h + 1) / 2;
        y.resize(size_t(yStride) * h);
        u.resize(size_t(cStride) * ch);
        v.resize(size_t(cStride) * ch);
        for (size_t i = 0; i < y.size(); ++i) y[i] = sample(pattern, seed, i, int(i % yStride), int(i / yStride));
        // U and V have the same size and share the loop. The different offsets to i and x keep the
        // two planes apart in Ramps and Extremes, so swapped planes would be noticed.
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = sample(pattern, seed, i + 1, int(i % cStride), int(i / cStride));
            v[i] = sample(pattern, seed, i + 2, int(i % cStride) + 1, int(i / cStride));
        }
    }
    // The result points into this frame's vectors and is good only as long as the frame lives.
    ConvertData planes() {
        ConvertData d;
        d.data[0] = y.data();
        d.data[1] = u.data();
        d.data[2] = v.data();
        d.linesize[0] = yStride;
        d.linesize[1] = cStride;
        d.linesize[2] = cStride;
        d.width = width;
        d.height = height;
        return d;
    }
};

// Rows of `bytes` that differ between two pictures, as "row r of plane p".
std::string firstDifference(const char* plane, const uint8_t* a, int aStride, const uint8_t* b, int bStride,
                            int bytes, int rows) {
    // Only `bytes` of each row are compared, so the pictures may have different strides and the
    // padding does not count. An empty result means that they are equal.
    for (int r = 0; r < rows; ++r)
        if (std::memcmp(a + size_t(r) * aStride, b + size_t(r) * bStride, size_t(bytes)) != 0)
            return std::string(plane) + " row " + std::to_string(r);
    return std::string();
}

}  // namespace

TEST(FrameConverter, GivesTheScalersBytes) {
    // Sizes the own loops take (even; vector bodies with and without tails)
    // and sizes the scaler keeps (odd, or I420 rows off the multiples of 8);
    // packed and padded planes.
    struct Size {
        int w, h, pad;
    };
    const Size sizes[] = {{640, 360, 0}, {2, 2, 0},  {8, 2, 0},   {34, 6, 0},  {66, 4, 0}, {96, 4, 16},
                          {130, 10, 8},  {18, 4, 0}, {33, 17, 0}, {7, 5, 3},   {1280, 8, 0}};
    // Eleven sizes with three patterns each make 33 frames, and each is converted both ways.
    for (const Size& s : sizes)
        for (Pattern pattern : {Pattern::Noise, Pattern::Ramps, Pattern::Extremes}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " pad " << s.pad << " pattern " << int(pattern));
            Frame f(s.w, s.h, pattern, s.pad);
            // RGBA to I420.
            Reference yuv(s.w, s.h, AV_PIX_FMT_YUV420P);
            // Source and destination have the same size, so the scaler changes only the pixel
            // format. The converter is held to the result of the same SWS_POINT flag.
            SwsContext* toYuv = sws_getContext(s.w, s.h, AV_PIX_FMT_RGBA, s.w, s.h, AV_PIX_FMT_YUV420P,
                                               SWS_POINT, nullptr, nullptr, nullptr);
            const uint8_t* src[4] = {f.rgba.data(), nullptr, nullptr, nullptr};
            const int srcStride[4] = {s.w * 4, 0, 0, 0};
            // sws_scale returns the number of rows written; anything but the full height would
            // leave the reference incomplete.
            ASSERT_EQ(sws_scale(toYuv, src, srcStride, 0, s.h, yuv.data, yuv.linesize), s.h);
            sws_freeContext(toYuv);
            PvYuv2Image c;
            ConvertData out;
            ASSERT_TRUE(c.convertRgbaData(f.rgba.data(), s.w, s.h, out));
            // Rounded up as in the frame: 33 x 17 has chroma planes of 17 x 9.
            const int cw = (s.w + 1) / 2, ch = (s.h + 1) / 2;
            std::string diff = firstDifference("Y", out.data[0], out.linesize[0], yuv.data[0], yuv.linesize[0], s.w, s.h);
            // Planes are looked at in turn until one differs, so the message names the first bad
            // row, such as "U row 3".
            if (diff.empty())
                diff = firstDifference("U", out.data[1], out.linesize[1], yuv.data[1], yuv.linesize[1], cw, ch);
            if (diff.empty())
                diff = firstDifference("V", out.data[2], out.linesize[2], yuv.data[2], yuv.linesize[2], cw, ch);
            EXPECT_EQ(diff, "") << "RGBA to I420";
            // I420 to RGBA.
            Reference rgba(s.w, s.h, AV_PIX_FMT_RGBA);
            SwsContext* toRgba = sws_getContext(s.w, s.h, AV_PIX_FMT_YUV420P, s.w, s.h, AV_PIX_FMT_RGBA,
                                                SWS_POINT, nullptr, nullptr, nullptr);
            // Carries the frame's padded strides, which both the scaler and the converter get, so
            // the padding is tested in this direction.
            const ConvertData in = f.planes();
            const uint8_t* planes[4] = {in.data[0], in.data[1], in.data[2], nullptr};
            ASSERT_EQ(sws_scale(toRgba, planes, in.linesize, 0, s.h, rgba.data, rgba.linesize), s.h);
            sws_freeContext(toRgba);
            QImage image;
            // The same converter now works the other way and replaces its context. `out` pointed
            // into the old one, so the comparisons above have to come first.
            ASSERT_TRUE(c.convertYuvData(in, image, 0, 0));
            ASSERT_EQ(image.size(), QSize(s.w, s.h));
            // The two strides can differ: at width 7 the image has 28 bytes a row and the
            // reference 64.
            EXPECT_EQ(firstDifference("RGBA", image.constBits(), int(image.bytesPerLine()), rgba.data[0],
                                      rgba.linesize[0], s.w * 4, s.h),
                      "")
                << "I420 to RGBA";
        }
}

TEST(FrameConverter, OwnLoopsWithAndWithoutVectorsAgree) {
    // The plain form is the arithmetic the vector code follows: both give the
    // scaler's bytes at sizes it takes, whatever this machine runs.
    for (int w : {2, 16, 40, 64, 98, 256, 72}) {
        SCOPED_TRACE(w);
        Frame f(w, 6, Pattern::Noise, 0);
        // All widths here are even, so halving is exact; with 6 rows each chroma plane has 3.
        const int cw = w / 2;
        // Room for exactly one packed I420 frame: at width 98 that is 588 + 147 + 147 = 882 bytes.
        // With no gaps between the planes, whole vectors can be compared below.
        std::vector<uint8_t> plain(size_t(w) * 6 * 3 / 2), vector(plain.size());
        uint8_t* p[3] = {plain.data(), plain.data() + w * 6, plain.data() + w * 6 + cw * 3};
        uint8_t* q[3] = {vector.data(), vector.data() + w * 6, vector.data() + w * 6 + cw * 3};
        const int strides[3] = {w, cw, cw};
        // The last argument chooses the form: false runs the plain loop, true the vector one. Both
        // get the same input and strides, each with its own destination.
        FrameKernels::rgbaToI420Unchecked(f.rgba.data(), w * 4, w, 6, p, strides, false);
        FrameKernels::rgbaToI420Unchecked(f.rgba.data(), w * 4, w, 6, q, strides, true);
        EXPECT_EQ(plain, vector) << "RGBA to I420";
        Reference yuv(w, 6, AV_PIX_FMT_YUV420P);
        SwsContext* toYuv = sws_getContext(w, 6, AV_PIX_FMT_RGBA, w, 6, AV_PIX_FMT_YUV420P, SWS_POINT,
                                           nullptr, nullptr, nullptr);
        const uint8_t* src[4] = {f.rgba.data(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {w * 4, 0, 0, 0};
        sws_scale(toYuv, src, srcStride, 0, 6, yuv.data, yuv.linesize);
        sws_freeContext(toYuv);
        // Only the plain result is held against the scaler, as the vector one has just been
        // compared with it.
        EXPECT_EQ(firstDifference("Y", p[0], w, yuv.data[0], yuv.linesize[0], w, 6), "");
        EXPECT_EQ(firstDifference("U", p[1], cw, yuv.data[1], yuv.linesize[1], cw, 3), "");
        EXPECT_EQ(firstDifference("V", p[2], cw, yuv.data[2], yuv.linesize[2], cw, 3), "");

        const ConvertData in = f.planes();
        const uint8_t* planes[3] = {in.data[0], in.data[1], in.data[2]};
        const int inStrides[3] = {in.linesize[0], in.linesize[1], in.linesize[2]};
        std::vector<uint8_t> a(size_t(w) * 6 * 4), b(a.size());
        FrameKernels::i420ToRgbaUnchecked(planes, inStrides, w, 6, a.data(), w * 4, false);
        FrameKernels::i420ToRgbaUnchecked(planes, inStrides, w, 6, b.data(), w * 4, true);
        EXPECT_EQ(a, b) << "I420 to RGBA";
        // Widths 2 and 98 stop here, each leaving 2 over a multiple of 8. Their plain and vector
        // results have already been compared, so only the check against the scaler is left out.
        if (w % 8 != 0) continue;  // the scaler's own rows off the multiples of 8 differ
        Reference rgba(w, 6, AV_PIX_FMT_RGBA);
        SwsContext* toRgba = sws_getContext(w, 6, AV_PIX_FMT_YUV420P, w, 6, AV_PIX_FMT_RGBA, SWS_POINT,
                                            nullptr, nullptr, nullptr);
        const uint8_t* in4[4] = {in.data[0], in.data[1], in.data[2], nullptr};
        sws_scale(toRgba, in4, in.linesize, 0, 6, rgba.data, rgba.linesize);
        sws_freeContext(toRgba);
        EXPECT_EQ(firstDifference("RGBA", a.data(), w * 4, rgba.data[0], rgba.linesize[0], w * 4, 6), "");
    }
#if defined(__x86_64__)
    // On a machine with AVX2 the converter runs these loops, not the scaler.
    if (__builtin_cpu_supports("avx2")) EXPECT_TRUE(FrameKernels::enabled());
#endif
}

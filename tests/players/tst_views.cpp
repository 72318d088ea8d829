// The two video views fed frames directly: letter box, the raster view's
// target, the GL view's plane copies, the first-picture notice and the dump.
#include "cvideoplayerview.h"
#include "cvideoplayerviewgl.h"
#include "letterbox.h"
#include "mediatest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <thread>
#include <vector>

using agora::media::base::VideoFrame;
using MediaTest::waitFor;

namespace {

// A 4:2:0 frame with its own planes; strides may be padded.
struct TestFrame {
    // Padding is added to every stride, the chroma ones included: 64 x 36 with padding 8 gives
    // strides of 72, 40 and 40, so planes of 2592, 720 and 720 bytes.
    TestFrame(int width, int height, int padding = 0, int format = 1) {
        frame.type = agora::media::base::VIDEO_PIXEL_FORMAT(format);
        frame.width = width;
        frame.height = height;
        frame.yStride = width + padding;
        frame.uStride = width / 2 + padding;
        frame.vStride = width / 2 + padding;
        y.resize(size_t(frame.yStride) * height);
        u.resize(size_t(frame.uStride) * (height / 2));
        v.resize(size_t(frame.vStride) * (height / 2));
        // Each plane gets its own byte pattern, wrapping at 256, so swapped planes or shifted rows
        // show up in a comparison.
        for (size_t i = 0; i < y.size(); ++i) y[i] = uint8_t(i * 7);
        for (size_t i = 0; i < u.size(); ++i) u[i] = uint8_t(i * 3 + 1);
        for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(i * 5 + 2);
        // The frame points into this object's own vectors. A copy of a TestFrame would still point
        // at the original's planes, so pass it by reference.
        frame.yBuffer = y.data();
        frame.uBuffer = u.data();
        frame.vBuffer = v.data();
    }
    // The expected content of a dump: all Y rows, then U, then V, each without its padding. 64 x
    // 36 gives 2304 + 576 + 576 = 3456 bytes.
    QByteArray packed() const {
        QByteArray out;
        for (int r = 0; r < frame.height; ++r)
            out.append(reinterpret_cast<const char*>(y.data()) + r * frame.yStride, frame.width);
        for (const auto* plane : {&u, &v}) {
            const int stride = plane == &u ? frame.uStride : frame.vStride;
            for (int r = 0; r < frame.height / 2; ++r)
                out.append(reinterpret_cast<const char*>(plane->data()) + r * stride,
                           frame.width / 2);
        }
        return out;
    }
    VideoFrame frame;
    std::vector<uint8_t> y, u, v;
};

// Frames come from the SDK's threads, never the GUI thread.
void deliverOffThread(agora::media::base::IVideoFrameObserver* view, const VideoFrame& frame) {
    // join() returns after onFrame() has finished, so whatever that call sets can be checked at
    // once; work it queues for the GUI thread still needs waitFor.
    std::thread([&] { view->onFrame(&frame); }).join();
}

}  // namespace

TEST(VideoViewLetterBox, EqualBarsOnTheLongerSide) {
    struct Row {
        QSize widget;
        QSizeF frame;
        QRect expected;
    };
    // The frame is scaled by the smaller of the two side ratios and the rest is halved: 640 x 360
    // in 800 x 360 keeps its size and leaves 160, so x = 80. The half is cut to an integer, which
    // is why a margin of 1 gives 0.
    const Row rows[] = {
        {{640, 360}, {1280, 720}, {0, 0, 640, 360}},  // same aspect
        {{800, 360}, {640, 360}, {80, 0, 640, 360}},  // wider: bars left and right
        {{640, 480}, {640, 360}, {0, 60, 640, 360}},  // taller: bars top and bottom
        {{641, 360}, {640, 360}, {0, 0, 640, 360}},   // a 1 px margin: no bar left
        {{320, 240}, {320, 240}, {0, 0, 320, 240}},
        {{101, 50}, {100, 100}, {25, 0, 50, 50}},  // odd margin: x = 51 / 2
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            QString("%1x%2").arg(row.widget.width()).arg(row.widget.height()).toStdString());
        EXPECT_EQ(letterBoxRect(QSizeF(row.widget), row.frame), row.expected);
    }
}

TEST(VideoViewRaster, TargetIsNullUntilTheFirstFrameThenFollowsResizes) {
    CVideoPlayerView view;
    view.resize(800, 360);
    view.show();
    EXPECT_TRUE(view.targetRect().isNull());
    int notices = 0;
    QObject::connect(&view, &CVideoPlayerView::sigHasUpdateFrameImage, [&] { ++notices; });
    // The padding makes the stride 72, so a view that took the stride for the width would give a
    // wrong image size below.
    TestFrame frame(64, 36, 8);
    deliverOffThread(&view, frame.frame);
    // 64 x 36 is 16:9, so a height of 360 allows a width of 640 and leaves 80 on each side. The
    // target is set during the frame call, while the image may come later.
    EXPECT_EQ(view.targetRect(), QRect(80, 0, 640, 360));
    ASSERT_TRUE(waitFor([&] { return !view.image().isNull(); }));
    EXPECT_EQ(view.image().size(), QSize(64, 36));
    EXPECT_EQ(view.image().format(), QImage::Format_RGBA8888);
    view.resize(640, 480);
    // No new frame is needed: the view keeps the last frame's size and fits it again, now with 60
    // above and below.
    EXPECT_EQ(view.targetRect(), QRect(0, 60, 640, 360));
    // Once per arm.
    deliverOffThread(&view, frame.frame);
    // A fixed wait, so that a second notice would have been delivered before the count is checked.
    waitFor([&] { return false; }, 100);
    EXPECT_EQ(notices, 1);
    // A new view starts out armed, which is why the first notice came without this call.
    view.setFirstFramePending(true);
    deliverOffThread(&view, frame.frame);
    ASSERT_TRUE(waitFor([&] { return notices == 2; }));
    // A frame without a size is ignored.
    TestFrame empty(0, 0);
    deliverOffThread(&view, empty.frame);
    EXPECT_EQ(view.targetRect(), QRect(0, 60, 640, 360));
}

TEST(VideoViewGL, CopiesAreMadeAnewOnSizeOrStrideChangeOnly) {
    CVideoPlayerViewGL view;
    struct Row {
        int width, height, padding;
        int allocations;  // total after the row
    };
    // One geometry change replaces all three planes, so the total goes up in steps of three: 3, 6,
    // 9.
    const Row rows[] = {
        {64, 36, 0, 3},   {64, 36, 0, 3},  // same geometry: buffers kept
        {128, 72, 0, 6},                   // size change
        {128, 72, 16, 9},                  // stride change at the same size
        {128, 72, 16, 9},
    };
    for (const Row& row : rows) {
        // Gives each geometry its own number in the trace: width 128 with padding 16 reads 128016.
        SCOPED_TRACE(row.width * 1000 + row.padding);
        TestFrame frame(row.width, row.height, row.padding);
        deliverOffThread(&view, frame.frame);
        // Read without waiting, since the planes are copied before onFrame() returns.
        const CVideoPlayerViewGL::Copies c = view.copies();
        EXPECT_EQ(c.allocations, row.allocations);
        EXPECT_EQ(c.width, row.width);
        // The copy keeps the padded stride, 128 + 16 = 144, so the comparisons below cover the
        // padding bytes as well.
        EXPECT_EQ(c.yStride, row.width + row.padding);
        ASSERT_TRUE(c.y && c.u && c.v);
        EXPECT_EQ(0, memcmp(c.y, frame.y.data(), frame.y.size()));
        EXPECT_EQ(0, memcmp(c.v, frame.v.data(), frame.v.size()));
    }
    // Code 16 is taken like I420.
    TestFrame alt(32, 18, 0, 16);
    deliverOffThread(&view, alt.frame);
    // The code is kept as it came and not turned into 1, the code of the other frames.
    EXPECT_EQ(view.copies().format, 16);
    EXPECT_EQ(view.copies().width, 32);
}

TEST(VideoViewGL, TheFirstFrameNoticeFiresOncePerArmForAnyFormat) {
    CVideoPlayerViewGL view;
    int notices = 0;
    QObject::connect(&view, &CVideoPlayerViewGL::sigHasUpdateFrameImage, [&] { ++notices; });
    // Format 7 is one the view does not copy; the notice still has to fire, as it depends on a
    // frame arriving and not on its format.
    TestFrame unknown(64, 36, 0, 7);
    deliverOffThread(&view, unknown.frame);
    ASSERT_TRUE(waitFor([&] { return notices == 1; }));
    // Nothing of that frame was taken.
    EXPECT_EQ(view.copies().width, 0);
    EXPECT_EQ(view.copies().allocations, 0);
    TestFrame frame(64, 36);
    deliverOffThread(&view, frame.frame);
    waitFor([&] { return false; }, 100);
    // The frame with the unknown format used up the arm, so the first usable frame stays silent.
    EXPECT_EQ(notices, 1);
    view.setFirstFramePending(true);
    deliverOffThread(&view, frame.frame);
    ASSERT_TRUE(waitFor([&] { return notices == 2; }));
}

TEST(VideoViewDump, OneFileOfPackedPlanesOnlyWithTheMarker) {
    const QString folder = CVideoPlayerView::dumpFolder();
    // Removes what an earlier run may have left; an old marker would switch the dump on in the
    // first part.
    QDir(folder).removeRecursively();
    TestFrame frame(64, 36, 12);
    {
        CVideoPlayerView view;
        EXPECT_FALSE(view.dumpNextFrame());
        deliverOffThread(&view, frame.frame);
        // Without the marker the view must not even create the folder.
        EXPECT_FALSE(QDir(folder).exists());
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile marker(folder + "/saveyuvdata");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    // The marker is left empty: its presence alone turns the dump on.
    marker.close();
    {
        CVideoPlayerView view;
        EXPECT_TRUE(view.dumpNextFrame());
        deliverOffThread(&view, frame.frame);
        // A different size would give a different file name, so a second dump would show in the
        // listing and not hide behind the first.
        TestFrame second(32, 18);
        deliverOffThread(&view, second.frame);
    }
    const QStringList files = QDir(folder).entryList({"yuvData_*"}, QDir::Files);
    EXPECT_EQ(files, QStringList{"yuvData_64_36.yuv"});
    QFile dumped(folder + "/yuvData_64_36.yuv");
    ASSERT_TRUE(dumped.open(QIODevice::ReadOnly));
    // The frame's Y rows are 76 bytes apart but 64 wide, so the dump has to drop 12 bytes from
    // each.
    EXPECT_EQ(dumped.readAll(), frame.packed());
    // Takes the marker away too, so that views made later do not dump.
    QDir(folder).removeRecursively();
}

// A stride shorter than its plane's width would make the row reads run past
// the planes; both views drop such a frame.
TEST(VideoViewStrides, FramesWithShortStridesAreIgnored) {
    struct Row {
        const char* name;
        int yCut, uCut, vCut;
    };
    // One plane at a time is a single byte short, 63 for 64 or 31 for 32, so each stride has to be
    // checked on its own.
    const Row rows[] = {{"y", 1, 0, 0}, {"u", 0, 1, 0}, {"v", 0, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestFrame frame(64, 36);
        frame.frame.yStride -= row.yCut;
        frame.frame.uStride -= row.uCut;
        frame.frame.vStride -= row.vCut;
        CVideoPlayerView raster;
        raster.resize(320, 180);
        raster.show();
        deliverOffThread(&raster, frame.frame);
        CVideoPlayerViewGL gl;
        deliverOffThread(&gl, frame.frame);
        // The raster image is made after the frame call, so give a wrongly accepted frame time to
        // appear before checking that there is none.
        waitFor([&] { return false; }, 50);
        EXPECT_TRUE(raster.targetRect().isNull());
        EXPECT_TRUE(raster.image().isNull());
        EXPECT_EQ(gl.copies().allocations, 0);
        EXPECT_EQ(gl.copies().width, 0);
    }
}

// Both video views on a real X display, screen-grabbed: colour bars made by
// the ffmpeg CLI, letter-boxed in a wider widget; the GL picture matches the
// raster one within a tolerance. The shots are kept under the build tree.
#include "caivideoplayerwidget.h"
#include "cvideoplayerview.h"
#include "cvideoplayerviewgl.h"
#include "mediatest.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <thread>

using MediaTest::waitFor;

namespace {

const int kFrameWidth = 320;
const int kFrameHeight = 240;
const QSize kViewSize(480, 240);  // bars of 80 px left and right

// One yuv420p picture of ffmpeg's colour bars.
QByteArray colourBars() {
    const QString file = KtVoTest::tempRoot() + "/bars.yuv";
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        "ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   QString("testsrc=size=%1x%2:rate=1").arg(kFrameWidth).arg(kFrameHeight),
                   "-frames:v", "1", "-pix_fmt", "yuv420p", "-f", "rawvideo", file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return MediaTest::readFile(file.toStdString());
}

agora::media::base::VideoFrame frameOf(QByteArray& planes) {
    agora::media::base::VideoFrame frame;
    frame.width = kFrameWidth;
    frame.height = kFrameHeight;
    frame.yStride = kFrameWidth;
    frame.uStride = frame.vStride = kFrameWidth / 2;
    auto* data = reinterpret_cast<uint8_t*>(planes.data());
    frame.yBuffer = data;
    frame.uBuffer = data + kFrameWidth * kFrameHeight;
    frame.vBuffer = frame.uBuffer + kFrameWidth * kFrameHeight / 4;
    return frame;
}

QImage screenshot(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The shot of one view showing the bars; null when it never painted them.
QImage shotOf(QWidget* view, agora::media::base::IVideoFrameObserver* observer,
              const agora::media::base::VideoFrame& frame) {
    view->setGeometry(60, 60, kViewSize.width(), kViewSize.height());
    view->show();
    if (!waitFor([&] { return view->windowHandle() && view->windowHandle()->isExposed(); }))
        return QImage();
    std::thread([&] { observer->onFrame(&frame); }).join();
    QImage shot;
    // Painted once the picture's middle is no longer black.
    waitFor([&] {
        shot = screenshot(view);
        return !near(shot.pixel(kViewSize.width() / 2, kViewSize.height() / 2), qRgb(0, 0, 0), 8);
    });
    return shot;
}

void keep(const QImage& shot, const QString& name) {
    const QString dir = KtVoTest::binaryDir() + "/test-output/players";
    QDir().mkpath(dir);
    shot.save(dir + "/" + name);
}

}  // namespace

TEST(VideoViewsXvfb, BothViewsShowTheBarsLetterBoxedAndAlike) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The system GL library keeps one-time allocations the leak checker
    // reports, and its JIT deadlocks with the checker's slow unwinding.
    env.insert("ASAN_OPTIONS",
               qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0:fast_unwind_on_malloc=1");
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        "VideoViewsXvfb.DISABLED_ChildPaintsBothViews", "xvfb", env, MediaTest::scaled(120000));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST(VideoViewsXvfb, DISABLED_ChildPaintsBothViews) {
    if (KtVoTest::childRole() != "xvfb") GTEST_SKIP() << "runs as the child";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QByteArray planes = colourBars();
    ASSERT_EQ(planes.size(), kFrameWidth * kFrameHeight * 3 / 2);
    const agora::media::base::VideoFrame frame = frameOf(planes);

    CVideoPlayerView raster(nullptr);
    raster.setWindowFlags(Qt::FramelessWindowHint);
    const QImage rasterShot = shotOf(&raster, &raster, frame);
    ASSERT_FALSE(rasterShot.isNull());
    keep(rasterShot, "raster.png");
    raster.hide();

    CVideoPlayerViewGL gl(nullptr);
    gl.setWindowFlags(Qt::FramelessWindowHint);
    const QImage glShot = shotOf(&gl, &gl, frame);
    ASSERT_FALSE(glShot.isNull());
    keep(glShot, "gl.png");

    for (const QImage* shot : {&rasterShot, &glShot}) {
        SCOPED_TRACE(shot == &rasterShot ? "raster" : "gl");
        // Black bars left and right of the 320 px picture.
        for (int y : {10, 120, 230}) {
            EXPECT_TRUE(near(shot->pixel(20, y), qRgb(0, 0, 0), 8));
            EXPECT_TRUE(near(shot->pixel(kViewSize.width() - 20, y), qRgb(0, 0, 0), 8));
        }
        EXPECT_FALSE(near(shot->pixel(140, 120), qRgb(0, 0, 0), 8));  // the cyan bar
    }
    // The same picture from both paths, sampled away from edges. The shader's
    // formula takes Y as full range, so its colours are a little paler.
    const int kTolerance = 56;
    int differing = 0, samples = 0;
    for (int y = 20; y < kViewSize.height() - 20; y += 17) {
        for (int x = 100; x < kViewSize.width() - 100; x += 13) {
            ++samples;
            if (!near(rasterShot.pixel(x, y), glShot.pixel(x, y), kTolerance)) ++differing;
        }
    }
    // The test pattern's fine edges and its counter may differ on a few samples.
    EXPECT_LE(differing, samples / 10) << differing << " of " << samples;
}

// The AI replay window: the stand-in paints the decoded picture into the
// view's native window itself (view option and render option 3).
TEST(AiVideoXvfb, TheStandInsPictureShowsInTheView) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KTVO_AUDIO_SINK", "null");
    env.insert("ASAN_OPTIONS",
               qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0:fast_unwind_on_malloc=1");
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        "AiVideoXvfb.DISABLED_ChildShowsThePicture", "xvfb", env, MediaTest::scaled(120000));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST(AiVideoXvfb, DISABLED_ChildShowsThePicture) {
    if (KtVoTest::childRole() != "xvfb") GTEST_SKIP() << "runs as the child";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_FALSE(MediaTest::media().mp4.empty());
    auto* window = new CAiVideoPlayerWidget;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowFlags(Qt::FramelessWindowHint);
    window->setGeometry(40, 40, 742, 500);
    window->show();
    ASSERT_TRUE(
        waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    window->initPlayer();
    window->openMedia(QString::fromStdString(MediaTest::media().mp4), 0, true);
    QWidget* view = window->view();
    QImage shot;
    // testsrc's bars: the middle of the picture turns from black to colour.
    const bool painted = waitFor([&] {
        shot = screenshot(view);
        return !shot.isNull() &&
               !near(shot.pixel(view->width() / 2, view->height() / 2), qRgb(0, 0, 0), 8);
    });
    if (!shot.isNull()) keep(shot, "aivideo.png");
    EXPECT_TRUE(painted);
    delete window;
}

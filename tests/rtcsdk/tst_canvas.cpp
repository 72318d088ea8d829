// Video painted into native windows found with QWidget::find on the GUI thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ktvotest.h"
#include "rtctest.h"

using namespace RtcTest;
using namespace agora::rtc;

namespace {

// Checks that video reaches native windows by looking at the pixels. A view is handed to the
// engine as a window id, and a child widget named rtcCanvasSurface then appears in that window on
// the GUI thread, which is also the thread of the test. Waiting therefore has to run Qt's event
// loop, which this function does between two looks at the condition; a plain sleep would hold up
// the very work it waits for. Grabbed pictures are compared with the eight colour bars of the test
// pattern. The last two tests belong together: one starts a child process on the xcb platform, the
// other is the body that runs in it.
bool waitWithEvents(const std::function<bool()>& done, int ceilingMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > scaled(ceilingMs)) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Null when the window has no surface, so the same call serves to wait for a surface to appear and
// to go away.
QWidget* surfaceOf(QWidget* window) {
    return window->findChild<QWidget*>("rtcCanvasSurface");
}

// The colour bars of the pattern, sampled across the middle row of a picture
// that shows the whole frame: white, yellow, cyan, green, magenta, red, blue, black.
void expectBars(const QImage& picture, int x0, int width, int y) {
    const QRgb expected[8] = {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 255, 255),
                              qRgb(0, 255, 0),     qRgb(255, 0, 255), qRgb(255, 0, 0),
                              qRgb(0, 0, 255),     qRgb(0, 0, 0)};
    for (int bar = 0; bar < 8; ++bar) {
        // Reads the middle of each bar, away from edges that scaling may blend: over a width of
        // 160 the bars are 20 pixels wide, bar 0 is read at x0 + 10 and bar 7 at x0 + 150.
        const QRgb got = picture.pixel(x0 + width * (2 * bar + 1) / 16, y);
        const QRgb want = expected[bar];
        // The expected channels are 0 or 255, so a tolerance of 40 allows for rounding in colour
        // conversion and still tells the bars apart.
        EXPECT_NEAR(qRed(got), qRed(want), 40) << "bar " << bar;
        EXPECT_NEAR(qGreen(got), qGreen(want), 40) << "bar " << bar;
        EXPECT_NEAR(qBlue(got), qBlue(want), 40) << "bar " << bar;
    }
}

class EngineCanvas : public EngineTest {
protected:
    // Leaves the engine with local video on but no view set. A failed ASSERT in here returns from
    // this helper only; the calling test goes on.
    void preview(int width, int height) {
        initialize();
        engine->enableVideo();
        VideoEncoderConfiguration c;
        c.dimensions = {width, height};
        c.frameRate = 30;
        engine->setVideoEncoderConfiguration(c);
        ASSERT_EQ(RtcEngineParameters(engine).enableLocalVideo(true), 0);
    }
};

TEST_F(EngineCanvas, LocalAndRemoteViewsArePaintedIntoTheirWindows) {
    QWidget local, remote;
    local.resize(160, 120);
    remote.resize(200, 100);
    // The user's 96x64 picture has the ratio 1.5 and its window the ratio 2, so hidden mode has to
    // crop rows while the bars keep the full width.
    KtRtcTest::addRemoteUser({31, false, true, 96, 64, 30});
    // The frame has the size of the local window, so fit mode leaves no margins and the bars start
    // at x = 0.
    preview(160, 120);
    // winId() gives the widget a native window if it has none yet. The widgets are never shown;
    // grab() renders them all the same.
    ASSERT_EQ(engine->setupLocalVideo(
                  VideoCanvas(reinterpret_cast<view_t>(local.winId()), RENDER_MODE_FIT, 0)),
              0);
    ASSERT_EQ(engine->setupRemoteVideo(
                  VideoCanvas(reinterpret_cast<view_t>(remote.winId()), RENDER_MODE_HIDDEN, 31)),
              0);
    joinAndWait();

    ASSERT_TRUE(waitWithEvents([&] { return surfaceOf(&local) && surfaceOf(&remote); }));
    EXPECT_EQ(surfaceOf(&local)->thread(), QApplication::instance()->thread());
    EXPECT_EQ(surfaceOf(&local)->size(), local.size());
    // A surface can exist before its first frame is painted. The point (5, 60) lies in the white
    // bar, which spans x 0 to 19, so white there means that a frame has arrived.
    ASSERT_TRUE(
        waitWithEvents([&] { return local.grab().toImage().pixel(5, 60) == qRgb(255, 255, 255); }));
    expectBars(local.grab().toImage(), 0, 160, 60);
    // Hidden mode fills the window: 96x64 scaled to 200x133, cropped to 100 rows.
    expectBars(remote.grab().toImage(), 0, 200, 50);

    // The window follows its resize; no view ends the painting.
    local.resize(320, 240);
    ASSERT_TRUE(waitWithEvents([&] { return surfaceOf(&local)->size() == QSize(320, 240); }));
    ASSERT_EQ(engine->setupLocalVideo(VideoCanvas(nullptr, RENDER_MODE_FIT, 0)), 0);
    ASSERT_TRUE(waitWithEvents([&] { return !surfaceOf(&local); }));
}

TEST_F(EngineCanvas, AWindowThatGoesAwayIsNoLongerPainted) {
    // On the heap because the test deletes it while the engine still holds its window id.
    auto* window = new QWidget;
    window->resize(64, 48);
    preview(64, 48);
    AVideoDeviceManager devices(engine);
    ASSERT_EQ(devices->startDeviceTest(reinterpret_cast<view_t>(window->winId())), 0);
    ASSERT_TRUE(waitWithEvents([&] { return surfaceOf(window) != nullptr; }));
    delete window;
    // Counted after the window is gone: the five further frames must come with no window to paint
    // on, and the wait also runs events still queued for it.
    const size_t frames = video.frames(true).size();
    ASSERT_TRUE(waitWithEvents([&] { return video.frames(true).size() >= frames + 5; }));
    EXPECT_EQ(devices->stopDeviceTest(), 0);
}

TEST_F(EngineCanvas, ReleaseTakesTheSurfacesAway) {
    QWidget window;
    window.resize(64, 48);
    preview(64, 48);
    engine->setupLocalVideo(
        VideoCanvas(reinterpret_cast<view_t>(window.winId()), RENDER_MODE_HIDDEN, 0));
    ASSERT_TRUE(waitWithEvents([&] { return surfaceOf(&window) != nullptr; }));
    // The window outlives the engine here, so its surface can only go through the release.
    releaseEngine(true);
    ASSERT_TRUE(waitWithEvents([&] { return surfaceOf(&window) == nullptr; }));
}

// A real X server: the screen shows the pattern. Runs in a child with the xcb
// platform; skipped without a DISPLAY.
TEST(EngineCanvasXvfb, ScreenshotShowsThePattern) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: no X server to paint on";
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_XCB_GL_INTEGRATION", "none");  // plain X drawing; GL is not needed here
    // The DISABLED_ prefix keeps the child's body out of ordinary runs; here it is asked for by
    // its full name and given the role it checks for.
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        "EngineCanvasXvfb.DISABLED_ChildPaintsTheScreen", "xvfb", env, scaled(60000));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    // Exit code 0 alone would not do, since a run whose only test was skipped ends with 0 too.
    // This text shows that one test really passed.
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST(EngineCanvasXvfb, DISABLED_ChildPaintsTheScreen) {
    if (KtVoTest::childRole() != "xvfb")
        GTEST_SKIP() << "runs as the child of ScreenshotShowsThePattern";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    KtRtcTest::reset();
    RecordingHandler handler;
    IRtcEngine* engine = createAgoraRtcEngine();
    RtcEngineContext context;
    context.eventHandler = &handler;
    context.appId = "xvfb";
    ASSERT_EQ(engine->initialize(context), 0);
    engine->enableVideo();
    VideoEncoderConfiguration c;
    c.dimensions = {320, 240};
    c.frameRate = 15;
    engine->setVideoEncoderConfiguration(c);
    RtcEngineParameters(engine).enableLocalVideo(true);

    // Without a frame the picture begins at the window's own corner, with no title bar to allow
    // for.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(40, 40, 320, 240);
    window.show();
    // Until the window is exposed the X server need not show its content, and a screenshot could
    // hold something else.
    ASSERT_TRUE(
        waitWithEvents([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    engine->setupLocalVideo(
        VideoCanvas(reinterpret_cast<view_t>(window.winId()), RENDER_MODE_FIT, 0));
    ASSERT_TRUE(waitWithEvents([&] { return surfaceOf(&window) != nullptr; }));

    // What the X server shows, not what the widget would paint.
    const auto screenshot = [&] {
        const QPoint at = window.mapToGlobal(QPoint(0, 0));
        return window.screen()->grabWindow(0, at.x(), at.y(), 320, 240).toImage();
    };
    // The bars are 40 pixels wide here, so x = 10 is inside the white one. The ceiling is twice
    // the usual 5 seconds.
    ASSERT_TRUE(
        waitWithEvents([&] { return screenshot().pixel(10, 120) == qRgb(255, 255, 255); }, 10000));
    const QImage shot = screenshot();
    expectBars(shot, 0, 320, 120);
    // The handler and the window are locals, so the engine is released and its threads are waited
    // for before both go out of scope.
    engine->release(true);
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(5000)));
}

}  // namespace

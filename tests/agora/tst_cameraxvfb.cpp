// The camera test on a real X server: the window the device check hands over
// shows the camera's picture (a screenshot is kept under the build tree).
// Runs in a child on the xcb platform; skipped without a DISPLAY.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>

#include "agoratest.h"
#include "ktvotest.h"

using namespace AgoraTest;

namespace {

class CameraTestXvfb : public BridgeTest {};

// A camera whose pictures come from an FFmpeg input (lavfi's testsrc2 with its
// left half painted green), through the same capture path as a V4L2 camera.
const char* const kInputCameraIni = R"([video]
cam-lavfi = Test Source
[input]
cam-lavfi = lavfi testsrc2=size=320x240:rate=15,drawbox=x=0:y=0:w=160:h=240:color=0x20C040:t=fill
[playback]
spk = Speakers
[recording]
mic = Microphone
)";

QString writeIni(const char* text) {
    const QString path = KtVoTest::tempRoot() + "/input-camera.ini";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(text);
    return path;
}

bool near(QRgb got, QRgb want, int tolerance = 40) {
    return qAbs(qRed(got) - qRed(want)) < tolerance && qAbs(qGreen(got) - qGreen(want)) < tolerance &&
           qAbs(qBlue(got) - qBlue(want)) < tolerance;
}

// Runs `childCase` in a child on the xcb platform and checks that it passed.
void runChild(const char* childCase, QProcessEnvironment env) {
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    const KtVoTest::ChildResult child = KtVoTest::runChild(childCase, "xvfb", env, scaled(60000));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

// In the child: the camera test's window shows what `shows` looks for, and
// only once the test runs; its screenshot is kept as `png`.
void showCameraTest(const std::function<bool(const QImage&)>& shows, const QString& png) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(BridgeTest::facade()->initAgoraSDK(QString::fromLatin1(BridgeTest::kAppId), true));
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(40, 40, 320, 240);
    window.setStyleSheet("background: #404040");
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    const auto screenshot = [&] {
        const QPoint at = window.mapToGlobal(QPoint(0, 0));
        return window.screen()->grabWindow(0, at.x(), at.y(), 320, 240).toImage();
    };
    EXPECT_FALSE(shows(screenshot()));
    BridgeTest::facade()->startCameraDetect(reinterpret_cast<void*>(window.winId()));
    ASSERT_TRUE(waitFor([&] { return shows(screenshot()); }, 10000));
    const QString folder = KtVoTest::binaryDir() + "/test-output/agora";
    QDir().mkpath(folder);
    screenshot().save(folder + "/" + png);
    BridgeTest::facade()->stopCameraDetect();
    EXPECT_FALSE(KtRtcTest::state().cameraTest);
}

TEST_F(CameraTestXvfb, TheTestWindowShowsTheCamera) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: no X server to paint on";
    runChild("CameraTestXvfb.DISABLED_ChildPaintsTheTestWindow", QProcessEnvironment());
}

TEST_F(CameraTestXvfb, DISABLED_ChildPaintsTheTestWindow) {
    if (KtVoTest::childRole() != "xvfb")
        GTEST_SKIP() << "runs as the child of TheTestWindowShowsTheCamera";
    // The stand-in's camera shows colour bars: white first, blue second to last.
    showCameraTest(
        [](const QImage& shot) {
            return near(shot.pixel(10, 120), qRgb(255, 255, 255)) &&
                   near(shot.pixel(320 * 13 / 16, 120), qRgb(0, 0, 255));
        },
        "camera-test.png");
}

TEST_F(CameraTestXvfb, TheTestWindowShowsAnInputCamerasPictures) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: no X server to paint on";
    QProcessEnvironment env;
    env.insert("KTVO_RTC_DEVICE_FILE", writeIni(kInputCameraIni));
    runChild("CameraTestXvfb.DISABLED_ChildPaintsTheInputCamera", env);
}

TEST_F(CameraTestXvfb, DISABLED_ChildPaintsTheInputCamera) {
    if (KtVoTest::childRole() != "xvfb")
        GTEST_SKIP() << "runs as the child of TheTestWindowShowsAnInputCamerasPictures";
    ASSERT_EQ(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Video).current, "cam-lavfi");
    // The input's green half on the left; on the right testsrc2's own picture.
    const QRgb green = qRgb(0x20, 0xC0, 0x40);
    showCameraTest(
        [green](const QImage& shot) {
            return near(shot.pixel(40, 120), green) && near(shot.pixel(120, 60), green) &&
                   !near(shot.pixel(280, 120), green);
        },
        "camera-test-input.png");
}

}  // namespace

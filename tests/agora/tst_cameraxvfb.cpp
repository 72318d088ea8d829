// The camera test on a real X server: the window the device check hands over
// shows the camera's picture (a screenshot is kept under the build tree).
// Runs in a child on the xcb platform; skipped without a DISPLAY.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "agoratest.h"
#include "ktvotest.h"

using namespace AgoraTest;

namespace {

class CameraTestXvfb : public BridgeTest {};

TEST_F(CameraTestXvfb, TheTestWindowShowsTheCamera) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: no X server to paint on";
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        "CameraTestXvfb.DISABLED_ChildPaintsTheTestWindow", "xvfb", env, scaled(60000));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST_F(CameraTestXvfb, DISABLED_ChildPaintsTheTestWindow) {
    if (KtVoTest::childRole() != "xvfb")
        GTEST_SKIP() << "runs as the child of TheTestWindowShowsTheCamera";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(40, 40, 320, 240);
    window.setStyleSheet("background: #404040");
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    const auto screenshot = [&] {
        const QPoint at = window.mapToGlobal(QPoint(0, 0));
        return window.screen()->grabWindow(0, at.x(), at.y(), 320, 240).toImage();
    };
    const auto near = [](QRgb got, QRgb want) {
        return qAbs(qRed(got) - qRed(want)) < 40 && qAbs(qGreen(got) - qGreen(want)) < 40 &&
               qAbs(qBlue(got) - qBlue(want)) < 40;
    };
    // The stand-in's camera shows colour bars: white first, blue second to last.
    const auto showsBars = [&] {
        const QImage shot = screenshot();
        return near(shot.pixel(10, 120), qRgb(255, 255, 255)) &&
               near(shot.pixel(320 * 13 / 16, 120), qRgb(0, 0, 255));
    };
    EXPECT_FALSE(showsBars());

    facade()->startCameraDetect(reinterpret_cast<void*>(window.winId()));
    ASSERT_TRUE(waitFor(showsBars, 10000));
    const QString folder = KtVoTest::binaryDir() + "/test-output/agora";
    QDir().mkpath(folder);
    screenshot().save(folder + "/camera-test.png");

    facade()->stopCameraDetect();
    EXPECT_FALSE(KtRtcTest::state().cameraTest);
}

}  // namespace

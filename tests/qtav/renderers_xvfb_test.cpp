// Both renderers on a real X display with OpenGL: the same paused picture
// through the raster and the OpenGL widget, and through the OpenGL widget
// with the settings' default user shader (mirrored, negated). Suites named
// *Xvfb* run their body in a child on DISPLAY and skip without one.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <dlfcn.h>

#include <iostream>

#include "avplayer.h"
#include "config.h"
#include "ktvotest.h"
#include "mediatest.h"
#include "qtav_shaders.h"
#include "qtav_videorenderer.h"
#include "qtavtest.h"

using MediaTest::media;
using MediaTest::waitFor;

namespace {

const char kRole[] = "qtav-xcb";

// In the parent: runs this test again in a child on the X display and checks
// it; false. In the child: true, and the body runs.
bool onXDisplay() {
    if (KtVoTest::childRole() == QLatin1String(kRole)) {
        // Mesa unloads its driver with the last context, and the leak
        // checker can then no longer name the driver's one-time allocations
        // that the suppressions cover: keep the driver loaded.
        const QStringList libs{
            "libGLX_mesa.so.0", qEnvironmentVariable("LIBGL_DRIVERS_PATH") + "/swrast_dri.so",
            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"};
        for (const QString& lib : libs)
            dlopen(lib.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QString::fromUtf8(info->test_suite_name()) + "." + QString::fromUtf8(info->name());
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Mesa's GLX driver keeps one-time allocations for the process's life.
    const QString mesa = "suppressions=" + KtVoTest::sourceDir() + "/tests/qtav/lsan_gl.supp";
    const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
    env.insert("LSAN_OPTIONS", lsan.isEmpty() ? mesa : lsan + ":" + mesa);
    // llvmpipe's shader compiler registers its unwind tables under the
    // unwinder's lock, where the sanitizer's full malloc stacks deadlock;
    // softpipe compiles nothing.
    env.insert("GALLIUM_DRIVER", "softpipe");
    const KtVoTest::ChildResult r =
        KtVoTest::runChild(filter, kRole, env, MediaTest::scaled(120000));
    const std::string output = (r.out + "\n" + r.err).toStdString();
    std::cout << r.out.toStdString();
    EXPECT_TRUE(r.finished) << output;
    EXPECT_FALSE(r.crashed) << output;
    EXPECT_EQ(r.exitCode, 0) << output;
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << output;
    return false;
}

#define QTAV_ON_X_DISPLAY()                                                          \
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY is set"; \
    if (!onXDisplay()) return

// The picture at 1 s of the bars, paused, as the widget's renderer shows it.
// The widget is shown only for the still picture: painting every frame of
// the playback on a busy machine's software GL gains nothing here.
QImage pausedPicture(AvPlayer& p) {
    const int ceiling = 30000;
    p.resize(320, 240);
    QSignalSpy started(&p, &AvPlayer::sigAvPlayerStarted);
    p.play(QString::fromStdString(media().mp4));
    EXPECT_TRUE(waitFor([&] { return started.count() == 1; }, ceiling));
    p.OnPaused();
    EXPECT_TRUE(waitFor([&] { return p.isPaused(); }, ceiling));
    QSignalSpy sought(p.engine(), &QtAV::AVPlayer::seekFinished);
    const int64_t frames = p.renderer()->receivedFrames();
    p.seek(1000);
    EXPECT_TRUE(waitFor(
        [&] { return sought.count() == 1 && p.renderer()->receivedFrames() > frames; }, ceiling));
    p.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&p, ceiling));
    waitFor([] { return false; }, 300);  // the queued paint
    return p.renderer()->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int channelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QRgb negated(QRgb c) {
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

class RenderersXvfb : public ::testing::Test {
protected:
    void SetUp() override { QtAVTest::resetSettings(); }
    void TearDown() override { QtAVTest::resetSettings(); }
};

// Points inside the bars, away from their edges.
const QPoint kPoints[] = {{60, 40}, {140, 40}, {220, 40}, {160, 195}};

}  // namespace

TEST_F(RenderersXvfb, BothRenderersShowTheSamePicture) {
    QTAV_ON_X_DISPLAY();
    AvPlayer raster(nullptr, 0);
    ASSERT_TRUE(waitFor([&] { return raster.renderer() != nullptr; }));
    const QImage a = pausedPicture(raster);

    AvPlayer gl(nullptr, 0);
    ASSERT_TRUE(waitFor([&] { return gl.engine() != nullptr; }));
    QtAV::VideoRenderer* renderer = QtAV::VideoRenderer::create(QtAV::VideoRendererId_OpenGLWidget);
    ASSERT_TRUE(renderer->isAvailable());
    ASSERT_TRUE(gl.setRenderer(renderer));
    const QImage b = pausedPicture(gl);

    ASSERT_EQ(a.size(), QSize(320, 240));
    ASSERT_EQ(b.size(), QSize(320, 240));
    EXPECT_NE(a.pixel(kPoints[0]), a.pixel(kPoints[1])) << "a picture, not a blank";
    a.save(KtVoTest::tempRoot() + "/raster.png");
    b.save(KtVoTest::tempRoot() + "/opengl.png");
    for (const QPoint& pt : kPoints) {
        EXPECT_LE(channelGap(a.pixel(pt), b.pixel(pt)), 24)
            << pt.x() << "," << pt.y() << " " << std::hex << a.pixel(pt) << " " << b.pixel(pt);
    }
}

TEST_F(RenderersXvfb, TheDefaultUserShaderMirrorsAndNegates) {
    QTAV_ON_X_DISPLAY();
    AvPlayer raster(nullptr, 0);
    ASSERT_TRUE(waitFor([&] { return raster.renderer() != nullptr; }));
    const QImage plain = pausedPicture(raster);

    AvPlayer gl(nullptr, 0);
    ASSERT_TRUE(waitFor([&] { return gl.engine() != nullptr; }));
    ASSERT_TRUE(gl.setRenderer(QtAV::VideoRenderer::create(QtAV::VideoRendererId_OpenGLWidget)));
    Config::instance().setUserShaderEnabled(true);
    gl.onUserShaderChanged();
    auto* shader = dynamic_cast<QtAV::DynamicShaderObject*>(gl.renderer()->opengl()->userShader());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->sample(), Config::instance().fragSample());
    EXPECT_EQ(shader->postProcess(), Config::instance().fragPostProcess());
    const QImage effect = pausedPicture(gl);
    effect.save(KtVoTest::tempRoot() + "/shader.png");
    for (const QPoint& pt : {kPoints[1], kPoints[3]}) {
        const QRgb mirrored = plain.pixel(319 - pt.x(), pt.y());
        EXPECT_LE(channelGap(effect.pixel(pt), negated(mirrored)), 24)
            << pt.x() << "," << pt.y() << " " << std::hex << effect.pixel(pt) << " "
            << negated(mirrored);
    }

    // Through the intermediate frame buffer the picture stays the same.
    Config::instance().setIntermediateFBO(true);
    gl.onUserShaderChanged();
    EXPECT_EQ(gl.renderer()->filters().size(), 1);
    gl.renderer()->widget()->update();
    waitFor([] { return false; }, 300);
    const QImage viaFbo =
        gl.renderer()->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint& pt : kPoints)
        EXPECT_LE(channelGap(viaFbo.pixel(pt), effect.pixel(pt)), 8) << pt.x() << "," << pt.y();

    // Off again: the plain picture.
    Config::instance().setUserShaderEnabled(false);
    gl.onUserShaderChanged();
    EXPECT_EQ(gl.renderer()->opengl()->userShader(), nullptr);
}

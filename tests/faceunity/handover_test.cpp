// Handing frames to the render thread and back.
#include "faceunity_testutil.h"
#include "faceunityinternal.h"

#include "logcapture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <thread>

using FaceUnityTest::Display;
using FaceUnityTest::I420Frame;
using FaceUnityTest::RgbaFrame;
using FaceUnityTest::Workspace;

namespace {

// Well under the one-second wait: the producer did not wait for a pass.
constexpr qint64 kAtOnceMs = 500;

qint64 timedRgba(RgbaFrame& f) {
    QElapsedTimer t;
    t.start();
    FaceUnity::RenderRGBAData(f.pixels.data(), f.width, f.height);
    return t.elapsed();
}

qint64 timedI420(I420Frame& f) {
    QElapsedTimer t;
    t.start();
    FaceUnity::RenderYUV420Data(f.frame);
    return t.elapsed();
}

// Headless: no OpenGL context can be made, so the render thread never gets
// ready and every frame passes through it unchanged.

TEST(FaceUnityHandOver, BeforeCreateAndAfterReleaseFramesReturnAtOnce) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.writeFixedBundles();
    for (const char* when : {"before Create", "after Release"}) {
        SCOPED_TRACE(when);
        RgbaFrame rgba(64, 48);
        FaceUnityTest::fillPattern(rgba.pixels, 1);
        const RgbaFrame rgbaBefore = rgba;
        I420Frame yuv(64, 48, 64, 32, 32);
        FaceUnityTest::fillPattern(yuv.y, 2);
        const I420Frame yuvBefore = yuv;
        EXPECT_LT(timedRgba(rgba), kAtOnceMs);
        EXPECT_LT(timedI420(yuv), kAtOnceMs);
        EXPECT_EQ(rgba.pixels, rgbaBefore.pixels);
        EXPECT_TRUE(yuv == yuvBefore);
        if (QString(when) == "before Create") {
            FaceUnity::Create();
            FaceUnity::Release();
        }
    }
    // The library does not restart within a process.
    FaceUnity::Create();
    RgbaFrame again(8, 8);
    EXPECT_LT(timedRgba(again), kAtOnceMs);
    FaceUnity::Release();
    EXPECT_TRUE(KtBeautySdk::journal().isEmpty());
}

TEST(FaceUnityHandOver, APassLeavesFramesByteIdentical) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.writeFixedBundles();
    KtVoTest::LogCapture log;
    FaceUnity::Create();
    for (int round = 0; round < 3; ++round) {
        RgbaFrame rgba(320, 240);
        FaceUnityTest::fillPattern(rgba.pixels, round);
        const RgbaFrame before = rgba;
        const qint64 ms = timedRgba(rgba);
        EXPECT_EQ(rgba.pixels, before.pixels);
        // After the first frame the thread is in its loop: a pass, not a time-out.
        if (round > 0) {
            EXPECT_LT(ms, 950);
        }
    }
    FaceUnity::Release();
    EXPECT_FALSE(log.contains("initOpenGL hw="));
    EXPECT_TRUE(KtBeautySdk::journal().isEmpty()) << "no SDK call without a context";
}

struct FrameStep {
    bool rgba;
    int width, height, yStride, uStride, vStride;
};

TEST(FaceUnityHandOver, KindAndSizeChangesStayInsideEveryFrame) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    FaceUnity::Create();
    const FrameStep steps[] = {
        {true, 64, 48, 0, 0, 0},    {true, 64, 48, 0, 0, 0},     {false, 64, 48, 64, 32, 32},
        {false, 64, 48, 80, 48, 48}, {true, 32, 24, 0, 0, 0},     {false, 33, 25, 33, 17, 17},
        {true, 640, 480, 0, 0, 0},  {false, 640, 480, 640, 320, 320}, {false, 16, 16, 16, 8, 8},
        {true, 1, 1, 0, 0, 0},      {true, 640, 480, 0, 0, 0},
    };
    int seed = 0;
    for (const FrameStep& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.rgba ? "RGBA " : "I420 ") << s.width << "x" << s.height);
        if (s.rgba) {
            RgbaFrame f(s.width, s.height);
            FaceUnityTest::fillPattern(f.pixels, ++seed);
            const RgbaFrame before = f;
            FaceUnity::RenderRGBAData(f.pixels.data(), f.width, f.height);
            EXPECT_EQ(f.pixels, before.pixels);
        } else {
            I420Frame f(s.width, s.height, s.yStride, s.uStride, s.vStride);
            FaceUnityTest::fillPattern(f.y, ++seed);
            FaceUnityTest::fillPattern(f.u, ++seed);
            FaceUnityTest::fillPattern(f.v, ++seed);
            const I420Frame before = f;
            FaceUnity::RenderYUV420Data(f.frame);
            EXPECT_TRUE(f == before);
        }
    }
    FaceUnity::Release();
}

TEST(FaceUnityHandOver, MalformedFramesAreLeftAlone) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    FaceUnity::Create();
    std::vector<uchar> bytes(64, 7);
    FaceUnity::RenderRGBAData(nullptr, 4, 4);
    FaceUnity::RenderRGBAData(bytes.data(), 0, 4);
    FaceUnity::RenderRGBAData(bytes.data(), 4, -1);
    FaceUnity::RenderRGBAData(bytes.data(), 1 << 16, 1 << 16);  // past the largest slot
    struct Bad {
        const char* what;
        std::function<void(agora::media::IVideoFrameObserver::VideoFrame&)> spoil;
    };
    const Bad bad[] = {
        {"no U plane", [](auto& f) { f.uBuffer = nullptr; }},
        {"zero stride", [](auto& f) { f.vStride = 0; }},
        {"negative stride", [](auto& f) { f.yStride = -16; }},
        {"no height", [](auto& f) { f.height = 0; }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        I420Frame f(16, 16, 16, 8, 8);
        const I420Frame before = f;
        b.spoil(f.frame);
        FaceUnity::RenderYUV420Data(f.frame);
        EXPECT_TRUE(f == before);
    }
    EXPECT_EQ(std::vector<uchar>(64, 7), bytes);
    FaceUnity::Release();
}

TEST(FaceUnityHandOver, SecondCreateStartsNothing) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    FaceUnityTest::installSpyPlugin();
    FaceUnity::Create();
    QThread* thread = FaceUnity::Internal::renderThreadForTests();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->isRunning());
    const QStringList first = FaceUnityTest::takeSpyCalls();
    EXPECT_EQ(first.count("create"), 1) << first.join(", ").toStdString();
    FaceUnity::Create();
    EXPECT_EQ(FaceUnity::Internal::renderThreadForTests(), thread);
    EXPECT_TRUE(FaceUnityTest::takeSpyCalls().isEmpty());
    FaceUnity::Release();
    EXPECT_EQ(FaceUnity::Internal::renderThreadForTests(), nullptr);
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"destroy"}));
}

// Under a real display the context comes up; the stand-in's knobs slow it.

TEST(FaceUnityHandOverXvfb, SlowSetUpGivesTheFrameBackUnchangedAfterTheWait) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    KtBeautySdk::setSetupDelayMs(1500);
    FaceUnity::Create();
    ASSERT_TRUE(FaceUnityTest::waitFor([] { return FaceUnityTest::callCount("fuSetup") > 0; }));
    RgbaFrame f(64, 48);
    const RgbaFrame before = f;
    const qint64 ms = timedRgba(f);
    // Back before set-up ended, after the whole wait (5 % early allowed).
    EXPECT_EQ(FaceUnityTest::callCount("fuGetVersion"), 0) << "set-up finished first after " << ms << " ms";
    EXPECT_GE(ms, 950);
    EXPECT_EQ(f.pixels, before.pixels);

    ASSERT_TRUE(FaceUnityTest::waitUntilReady());
    RgbaFrame later(64, 48);
    timedRgba(later);
    EXPECT_GT(later.mean(1), before.mean(1)) << "frames after set-up are processed";
    FaceUnity::Release();
}

TEST(FaceUnityHandOverXvfb, SlowRenderReturnsAfterItProcessed) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    ASSERT_TRUE(FaceUnityTest::createReady());
    KtBeautySdk::setRenderDelayMs(1200);
    RgbaFrame f(64, 48);
    const RgbaFrame before = f;
    const qint64 ms = timedRgba(f);
    EXPECT_GE(ms, 1140);
    EXPECT_GT(f.mean(1), before.mean(1)) << "the late render still comes back";
    KtBeautySdk::setRenderDelayMs(0);
    FaceUnity::Release();
}

TEST(FaceUnityHandOverXvfb, ReleaseWhileAProducerWaits) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    ASSERT_TRUE(FaceUnityTest::createReady());
    QPointer<QThread> thread = FaceUnity::Internal::renderThreadForTests();
    ASSERT_TRUE(thread);
    std::atomic<bool> destroyed{false};
    QObject::connect(thread, &QObject::destroyed, [&] { destroyed = true; });

    KtBeautySdk::setRenderDelayMs(1200);
    RgbaFrame f(64, 48);
    const RgbaFrame before = f;
    std::atomic<bool> back{false};
    std::thread producer([&] {
        FaceUnity::RenderRGBAData(f.pixels.data(), f.width, f.height);
        back = true;
    });
    ASSERT_TRUE(FaceUnityTest::waitFor([] { return FaceUnityTest::callCount("fuRenderItemsEx2") > 0; }));
    EXPECT_FALSE(back.load());
    FaceUnity::Release();
    producer.join();
    EXPECT_TRUE(back.load());
    EXPECT_TRUE(destroyed.load());
    EXPECT_TRUE(thread.isNull());
    EXPECT_EQ(FaceUnity::Internal::renderThreadForTests(), nullptr);
    // Whether the slot was freed before the producer took its frame back is
    // a race with the thread's end: the frame is either processed or as it was,
    // never torn.
    EXPECT_TRUE(f.pixels == before.pixels || f.mean(1) > before.mean(1));
    for (size_t i = 4; i < f.pixels.size(); ++i) ASSERT_EQ(f.pixels[i], f.pixels[i % 4]) << "torn at " << i;

    QStringList tail;
    const auto journal = KtBeautySdk::journal();
    for (int i = std::max(0, journal.size() - 4); i < journal.size(); ++i) tail << journal[i].call;
    EXPECT_EQ(tail, QStringList({"fuDestroyLibData", "fuDestroyAllItems", "fuReleaseAIModel", "fuOnDeviceLost"}));
    EXPECT_EQ(FaceUnityTest::calls("fuReleaseAIModel").value(0).args, QStringList({"1024"}));

    RgbaFrame after(64, 48);
    const RgbaFrame afterBefore = after;
    EXPECT_LT(timedRgba(after), kAtOnceMs);
    EXPECT_EQ(after.pixels, afterBefore.pixels);
}

}  // namespace

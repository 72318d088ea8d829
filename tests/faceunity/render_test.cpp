// Frames through the stand-in SDK under a real display.
#include "faceunity_testutil.h"
#include "faceunityinternal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

using FaceUnityTest::Display;
using FaceUnityTest::I420Frame;
using FaceUnityTest::RgbaFrame;
using FaceUnityTest::Workspace;

namespace {

// Sends small frames through the render functions under an X11 display, then checks the pixels and
// the journal of SDK calls. Bundles, stickers and saved parameters are written before Create(),
// because the start on the render thread reads them. Rendering works in place, so a test that
// needs the earlier pixels copies the frame first. Where the set-up cannot finish, frames must
// come back as they went in. The plane mean divides by the plane's size and so needs a plane that
// is not empty.
double meanOf(const std::vector<uchar>& plane) {
    double sum = 0;
    for (uchar b : plane) sum += b;
    return sum / static_cast<double>(plane.size());
}

TEST(FaceUnityRenderXvfb, BothRenderFunctionsBrightenAndTheStickerShows) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    w.addSticker("star", FaceUnityTest::solidPicture(8, 8, QColor(255, 0, 0)));
    ASSERT_TRUE(FaceUnityTest::createReady());

    RgbaFrame rgba(64, 48, 100);
    FaceUnity::RenderRGBAData(rgba.pixels.data(), rgba.width, rgba.height);
    // The frame starts at 100, so a mean above 110 needs a real rise and not just rounding.
    EXPECT_GT(rgba.mean(1), 110.0) << "color_level 0.5 brightens";
    EXPECT_GT(rgba.mean(0), rgba.mean(1)) << "red_level 0.5 warms";
    EXPECT_EQ(rgba.mean(3), 255.0) << "alpha kept";

    // Luma rows are 64 bytes and both chroma rows 32, since I420 halves the chroma width.
    I420Frame yuv(64, 48, 64, 32, 32, 100);
    FaceUnity::RenderYUV420Data(yuv.frame);
    EXPECT_GT(meanOf(yuv.y), 110.0);
    // 128 is neutral chroma; a V mean above it is the shift to red that the RGBA frame showed as
    // red above green.
    EXPECT_GT(meanOf(yuv.v), 128.0);

    FaceUnity::SetSticker("star");
    RgbaFrame stickered(64, 48, 100);
    FaceUnity::RenderRGBAData(stickered.pixels.data(), stickered.width, stickered.height);
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel in rows without padding: (8, 8) in a frame 64 wide starts at (8 * 64
        // + 8) * 4 = 2080.
        const uchar* p = stickered.pixels.data() + (y * stickered.width + x) * 4;
        return QColor(p[0], p[1], p[2]);
    };
    EXPECT_EQ(pixel(0, 0), QColor(255, 0, 0));
    // The 8x8 picture lies unscaled in the top left corner, so (7, 7) is its last pixel and (8, 8)
    // is already outside.
    EXPECT_EQ(pixel(7, 7), QColor(255, 0, 0));
    EXPECT_NE(pixel(8, 8), QColor(255, 0, 0));
    // The input is one flat grey, so the first pixel of the earlier frame without a sticker can
    // stand for any beautified pixel.
    EXPECT_EQ(pixel(8, 8), QColor(rgba.pixels[0], rgba.pixels[1], rgba.pixels[2])) << "beauty elsewhere";

    I420Frame yuvSticker(64, 48, 64, 32, 32, 200);
    FaceUnity::RenderYUV420Data(yuvSticker.frame);
    // Pure red has a luma of 0.299 * 255, about 76. The frame starts at 200, so brightening could
    // not lead there.
    EXPECT_NEAR(yuvSticker.y[0], 76, 2) << "the red picture's luma";
    EXPECT_GT(yuvSticker.v[0], 200);

    // Both have to be off for an unchanged frame: beauty and sticker each alter pixels on their
    // own.
    FaceUnity::SetBeautyParam("is_beauty_on", 0.0);
    FaceUnity::SetSticker("");
    RgbaFrame off(64, 48, 100);
    const RgbaFrame offBefore = off;
    FaceUnity::RenderRGBAData(off.pixels.data(), off.width, off.height);
    EXPECT_EQ(off.pixels, offBefore.pixels) << "beauty off and no sticker";
    FaceUnity::Release();
}

TEST(FaceUnityRenderXvfb, EverySdkCallRanOnTheRenderThreadWithAContext) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    w.addSticker("star", FaceUnityTest::solidPicture(4, 4, Qt::red));
    w.writeParamsFile(R"({"curStickerName":"star"})");
    // Capturing starts before Create() so that the lines logged during the start are in it.
    FaceUnityTest::ThreadLog log;
    FaceUnity::Create();
    // Fetched while the render thread exists; after Release() the pointer is compared but not
    // followed.
    QThread* thread = FaceUnity::Internal::renderThreadForTests();
    ASSERT_TRUE(FaceUnityTest::waitUntilReady());
    RgbaFrame rgba(32, 16);
    FaceUnity::RenderRGBAData(rgba.pixels.data(), rgba.width, rgba.height);
    FaceUnity::SetBeautyParam("color_level", 0.2);
    I420Frame yuv(32, 16, 32, 16, 16);
    FaceUnity::RenderYUV420Data(yuv.frame);
    // Released before the journal is read, so the calls made while shutting down are checked for
    // thread and context as well.
    FaceUnity::Release();

    const auto journal = KtBeautySdk::journal();
    ASSERT_FALSE(journal.isEmpty());
    for (const auto& e : journal) {
        EXPECT_EQ(e.thread, thread) << e.call.toStdString();
        EXPECT_TRUE(e.contextCurrent) << e.call.toStdString();
    }

    QStringList setUp;
    for (const auto& e : journal) {
        // Parameter writes are left out because their number follows the beauty rows; they are
        // checked by name further down.
        if (e.call == "fuItemSetParamd" || e.call == "fuItemSetParams") continue;
        if (e.call == "fuRenderItemsEx2") break;
        setUp << e.call + "(" + e.args.join(',') + ")";
    }
    // An assertion, since the lines below index the list up to 7.
    ASSERT_EQ(setUp.size(), 8) << setUp.join(' ').toStdString();
    EXPECT_EQ(setUp[0], "fuOpenFileLog(logs/faceunity.log,1048576000,1)");
    EXPECT_EQ(setUp[1], "fuSetLogLevel(4)");
    EXPECT_EQ(setUp[2], "fuSetup()");
    EXPECT_EQ(setUp[3], "fuGetVersion()");
    EXPECT_TRUE(setUp[4].startsWith("fuLoadAIModelFromPackage(") && setUp[4].endsWith(",1024)"));
    EXPECT_TRUE(setUp[5].startsWith("fuCreateItemFromPackage("));
    EXPECT_TRUE(setUp[6].startsWith("fuCreateItemFromPackage(")) << "the saved sticker";
    EXPECT_EQ(setUp[7], "fuSetMaxFaces(1)");

    // The start copy of the rows, in key order, before the saved sticker.
    QStringList names;
    for (const auto& e : journal) {
        // Stopping here keeps the later "color_level" change out, so the names are those of the
        // start copy alone.
        if (e.call == "fuSetMaxFaces") break;
        if (e.call == "fuItemSetParamd" || e.call == "fuItemSetParams") names << e.args[1];
    }
    QStringList sorted = FaceUnity::getFaceUnityParams()->beautyParams.keys();
    EXPECT_EQ(names, sorted);

    const auto renders = FaceUnityTest::calls("fuRenderItemsEx2");
    ASSERT_EQ(renders.size(), 2);
    // In the order of the two render calls above: the RGBA frame with 4, then the planar frame
    // with 13.
    const QStringList formats{"4", "13"};
    for (int i = 0; i < renders.size(); ++i) {
        const QStringList& a = renders[i].args;
        EXPECT_EQ(a[0], formats[i]);
        EXPECT_EQ(a[2], formats[i]);
        EXPECT_EQ(a[1], a[3]) << "in place";
        EXPECT_EQ(a[4], "32");
        EXPECT_EQ(a[5], "16");
        EXPECT_EQ(a[6], QString::number(i)) << "frame id";
        // The beauty item was created first and the sticker second, and they are handed over in
        // that order.
        EXPECT_EQ(a[7], "[1,2]");
        EXPECT_EQ(a[9], "496");
        EXPECT_EQ(a[10], "null");
    }
    EXPECT_TRUE(log.contains("initOpenGL tid:"));
    EXPECT_TRUE(log.contains("initOpenGL hw="));
    EXPECT_TRUE(log.contains("load face beautification data:"));
    EXPECT_TRUE(QFile::exists(w.path("logs/faceunity.log")));
}

// A context that never gets ready passes frames through untouched.
struct NotReadyCase {
    // Also the suffix of the generated test's name, so it must be unique and hold nothing but
    // letters, digits and underscores.
    const char* name;
    // Runs after the complete bundles are written and before Create(), so it can take away or
    // spoil a single thing.
    std::function<void(const Workspace&)> prepare;
    const char* logged;  // null: nothing particular
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const NotReadyCase& c, std::ostream* os) { *os << c.name; }

const NotReadyCase kNotReady[] = {
    {"NoFaceModel",
     [](const Workspace& w) { QFile::remove(w.path("resources/faceunity/assets/ai_face_processor_pc.bundle")); },
     "Error:fail load face processor model:"},
    {"NoBeautification",
     [](const Workspace& w) { QFile::remove(w.path("resources/faceunity/assets/face_beautification.bundle")); },
     "load face beautification data failed:"},
    {"EmptyBeautification",
     [](const Workspace& w) { w.writeFile("resources/faceunity/assets/face_beautification.bundle", QByteArray()); },
     "load face beautification data failed:"},
    {"ItemCreationFails", [](const Workspace&) { KtBeautySdk::setFailItemCreation(true); }, nullptr},
};

class FaceUnityNotReadyXvfb : public ::testing::TestWithParam<NotReadyCase> {};

TEST_P(FaceUnityNotReadyXvfb, FramesComeBackUnchanged) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    GetParam().prepare(w);
    FaceUnityTest::ThreadLog log;
    FaceUnity::Create();
    // Waiting for readiness would never succeed here. The version call follows fuSetup, so it
    // shows that the SDK's set-up has been reached.
    ASSERT_TRUE(FaceUnityTest::waitFor([] { return FaceUnityTest::callCount("fuGetVersion") > 0; }));
    FaceUnity::SetBeautyParam("color_level", 1.0);
    for (int i = 0; i < 2; ++i) {
        RgbaFrame f(32, 16);
        FaceUnityTest::fillPattern(f.pixels, i);
        const RgbaFrame before = f;
        FaceUnity::RenderRGBAData(f.pixels.data(), f.width, f.height);
        EXPECT_EQ(f.pixels, before.pixels);
    }
    // Covers the rows copied at the start as well as the "color_level" set above.
    EXPECT_EQ(FaceUnityTest::callCount("fuItemSetParamd"), 0) << "no beauty item to set";
    if (GetParam().logged) {
        EXPECT_TRUE(log.contains(GetParam().logged)) << log.text().toStdString();
    }
    FaceUnity::Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceUnityNotReadyXvfb, ::testing::ValuesIn(kNotReady),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

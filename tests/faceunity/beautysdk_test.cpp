// The beauty SDK stand-in on its own: what each item and parameter does.
#include "faceunity_testutil.h"

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

using FaceUnityTest::Display;

namespace {

// A context current on the test's thread, as the render thread has one.
class CurrentContext {
public:
    CurrentContext() {
        m_surface.create();
        if (m_context.create()) m_current = m_context.makeCurrent(&m_surface);
    }
    ~CurrentContext() {
        if (m_current) m_context.doneCurrent();
    }
    bool ok() const { return m_current; }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    bool m_current = false;
};

int createItem(KtBeautySdk::BundleKind kind, const QByteArray& payload = QByteArray()) {
    QByteArray bytes = KtBeautySdk::makeBundle(kind, payload);
    return fuCreateItemFromPackage(bytes.data(), bytes.size());
}

// A grey frame with a bright square, so blurring shows.
std::vector<uchar> testRgba(int w, int h) {
    std::vector<uchar> f(static_cast<size_t>(w) * h * 4, 100);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uchar* p = f.data() + (y * w + x) * 4;
            if (x >= w / 4 && x < w / 2 && y >= h / 4 && y < h / 2) p[0] = p[1] = p[2] = 220;
            p[3] = 255;
        }
    return f;
}

double channelMean(const std::vector<uchar>& f, int c) {
    double s = 0;
    for (size_t i = static_cast<size_t>(c); i < f.size(); i += 4) s += f[i];
    return s / (static_cast<double>(f.size()) / 4);
}

// The steepest step between horizontal neighbours of channel 1.
int sharpestEdge(const std::vector<uchar>& f, int w) {
    int s = 0;
    for (size_t i = 4; i < f.size(); i += 4)
        if ((i / 4) % static_cast<size_t>(w)) s = std::max(s, std::abs(int(f[i + 1]) - int(f[i - 3])));
    return s;
}

TEST(BeautySdkXvfb, BeautyParametersShapeTheFrame) {
    FACEUNITY_CHILD(Display::X11);
    CurrentContext gl;
    ASSERT_TRUE(gl.ok());
    ASSERT_EQ(fuSetup(), 1);
    constexpr int W = 32, H = 24;
    const std::vector<uchar> source = testRgba(W, H);

    struct Case {
        const char* what;
        QList<QPair<const char*, double>> params;
        std::function<void(const std::vector<uchar>&)> check;
    };
    const Case cases[] = {
        {"no parameters", {}, [&](const auto& f) { EXPECT_EQ(f, source); }},
        {"color_level brightens", {{"color_level", 1.0}},
         [&](const auto& f) {
             EXPECT_GT(channelMean(f, 1), channelMean(source, 1) + 40);
             EXPECT_EQ(channelMean(f, 3), 255.0);
         }},
        {"red_level warms", {{"red_level", 1.0}},
         [&](const auto& f) {
             EXPECT_GT(channelMean(f, 0), channelMean(source, 0));
             EXPECT_LT(channelMean(f, 2), channelMean(source, 2));
             EXPECT_EQ(channelMean(f, 1), channelMean(source, 1));
         }},
        {"blur_level smooths", {{"blur_level", 3.0}},
         [&](const auto& f) {
             EXPECT_LT(sharpestEdge(f, W), sharpestEdge(source, W) / 3);
             EXPECT_NEAR(channelMean(f, 1), channelMean(source, 1), 2.0);
         }},
        {"is_beauty_on 0 turns it off", {{"color_level", 1.0}, {"blur_level", 4.0}, {"is_beauty_on", 0.0}},
         [&](const auto& f) { EXPECT_EQ(f, source); }},
        {"any other name is taken", {{"eye_enlarging", 0.7}, {"face_shape", 4.0}},
         [&](const auto& f) { EXPECT_EQ(f, source); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int item = createItem(KtBeautySdk::BundleKind::Beautification);
        ASSERT_GT(item, 0);
        for (const auto& p : c.params) EXPECT_EQ(fuItemSetParamd(item, p.first, p.second), 1);
        std::vector<uchar> frame = source;
        EXPECT_EQ(fuRenderItemsEx2(4, frame.data(), 4, frame.data(), W, H, 0, &item, 1, 0x1F0, nullptr), 1);
        c.check(frame);
        fuDestroyItem(item);
    }
}

TEST(BeautySdkXvfb, I420FramesAndRefusals) {
    FACEUNITY_CHILD(Display::X11);
    CurrentContext gl;
    ASSERT_TRUE(gl.ok());
    ASSERT_EQ(fuSetup(), 1);
    constexpr int W = 16, H = 8;
    int beauty = createItem(KtBeautySdk::BundleKind::Beautification);
    fuItemSetParamd(beauty, "color_level", 1.0);
    fuItemSetParamd(beauty, "red_level", 1.0);
    std::vector<uchar> i420(W * H + 2 * (W / 2) * (H / 2), 128);
    std::fill(i420.begin(), i420.begin() + W * H, 100);
    EXPECT_EQ(fuRenderItemsEx2(13, i420.data(), 13, i420.data(), W, H, 0, &beauty, 1, 0x1F0, nullptr), 1);
    EXPECT_GT(i420[0], 150) << "brighter";
    EXPECT_GT(i420[W * H + (W / 2) * (H / 2)], 128) << "V up: warmer";
    EXPECT_LT(i420[W * H], 128) << "U down";

    // A sticker's picture over the top-left corner; an unknown handle is skipped.
    const QByteArray png = FaceUnityTest::pngBytes(FaceUnityTest::solidPicture(2, 2, QColor(0, 0, 255)));
    int items[] = {createItem(KtBeautySdk::BundleKind::Sticker, png), 999};
    std::vector<uchar> rgba(W * H * 4, 100);
    EXPECT_EQ(fuRenderItemsEx2(4, rgba.data(), 4, rgba.data(), W, H, 1, items, 2, 0x1F0, nullptr), 1);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2 * 4], 100) << "outside the picture";

    // Different buffers: rendered from input into output, the input left alone.
    std::vector<uchar> in(W * H * 4, 100), out(W * H * 4, 0);
    EXPECT_EQ(fuRenderItemsEx2(4, out.data(), 4, in.data(), W, H, 2, &beauty, 1, 0x1F0, nullptr), 1);
    EXPECT_EQ(in, std::vector<uchar>(W * H * 4, 100));
    EXPECT_GT(out[1], 100);

    struct Refusal {
        const char* what;
        int outFormat, inFormat, width;
    };
    for (const Refusal& r : {Refusal{"unknown format", 5, 5, W}, Refusal{"mixed formats", 4, 13, W},
                             Refusal{"no width", 4, 4, 0}}) {
        SCOPED_TRACE(r.what);
        std::vector<uchar> f(W * H * 4, 100);
        EXPECT_EQ(fuRenderItemsEx2(r.outFormat, f.data(), r.inFormat, f.data(), r.width, H, 3, &beauty, 1, 0, nullptr), 0);
        EXPECT_EQ(f, std::vector<uchar>(W * H * 4, 100));
    }

    EXPECT_EQ(createItem(KtBeautySdk::BundleKind::Sticker, "not a png"), -1);
    EXPECT_EQ(createItem(KtBeautySdk::BundleKind::FaceModel), -1) << "a model is not an item";
    QByteArray junk("plain bytes");
    EXPECT_EQ(fuCreateItemFromPackage(junk.data(), junk.size()), -1);
    KtBeautySdk::setFailItemCreation(true);
    EXPECT_EQ(createItem(KtBeautySdk::BundleKind::Beautification), -1);
    KtBeautySdk::setFailItemCreation(false);
    QByteArray model = KtBeautySdk::makeBundle(KtBeautySdk::BundleKind::FaceModel);
    EXPECT_EQ(fuLoadAIModelFromPackage(model.data(), model.size(), 1024), 1);
    EXPECT_EQ(fuLoadAIModelFromPackage(model.data(), model.size(), 7), 0);
}

TEST(BeautySdk, WithoutAContextNothingIsSetUp) {
    FACEUNITY_CHILD(Display::None);
    EXPECT_EQ(fuSetup(), 0);
    EXPECT_EQ(createItem(KtBeautySdk::BundleKind::Beautification), -1);
    std::vector<uchar> f(16, 9);
    int item = 1;
    EXPECT_EQ(fuRenderItemsEx2(4, f.data(), 4, f.data(), 2, 2, 0, &item, 1, 0, nullptr), 0);
    EXPECT_EQ(f, std::vector<uchar>(16, 9));
    const auto journal = KtBeautySdk::journal();
    ASSERT_EQ(journal.size(), 3);
    for (const auto& e : journal) EXPECT_FALSE(e.contextCurrent) << e.call.toStdString();
}

}  // namespace

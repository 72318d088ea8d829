// The virtual background end to end: the real segmentation plug-in and engine
// with generated models, in a program folder laid out as the client ships it,
// driven through the beauty library.
#include "faceunity_testutil.h"
#include "segprogram.h"
#include "segtestutil.h"

#include "internal/programdir.h"
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using FaceUnityTest::Display;
using FaceUnityTest::Workspace;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Past this distance from the person's edge the mask is fully 0 or 255.
constexpr int kEdgeMargin = 16;

// In the parent: lays out the program folder and runs the test in a copy of
// this binary there. The library looks for the plug-in in the core's program
// folder, the plug-in for the engine and models beside the running program;
// in the client, and so here, both are this folder.
bool inProgramFolder(Display display) {
    QString program;
    if (KtVoTest::childRole().isEmpty()) {
        program = SegTest::installProgram(KtVoTest::programDir(), KTHUMANSEGPLUGIN_FILE, KTHUMANSEG_FILE);
        if (program.isEmpty()) {
            ADD_FAILURE() << "program folder not laid out";
            return false;
        }
    }
    return FaceUnityTest::inFreshProcess(display, program);
}

// A background folder whose PNG is seeded noise; returns the picture as the
// engine puts it behind a frame.
cv::Mat addPicture(const Workspace& w, const QString& name, unsigned seed) {
    const cv::Mat picture = SegTest::noiseImage(400, 300, seed);
    std::vector<uchar> png;
    cv::imencode(".png", picture, png);
    w.writeFile(QStringLiteral("resources/faceunity/assets/background/%1/%1.png").arg(name),
                QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size())));
    cv::Mat behind;
    cv::resize(picture, behind, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_LINEAR);
    return behind;
}

std::vector<uchar> rgbaOf(const cv::Mat& bgr) {
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    return std::vector<uchar>(rgba.datastart, rgba.dataend);
}

// Largest channel difference of `out` from the composite of the camera's
// person over `behind` (edges left out); 256 when `out` is not an opaque
// camera-sized RGBA image at all.
double compositeError(const QImage& out, const cv::Mat& camera, const cv::Mat& behind) {
    if (out.format() != QImage::Format_RGBA8888 || out.width() != camera.cols || out.height() != camera.rows)
        return 256;
    const cv::Mat rgba(out.height(), out.width(), CV_8UC4, const_cast<uchar*>(out.constBits()),
                       static_cast<size_t>(out.bytesPerLine()));
    cv::Mat alpha;
    cv::extractChannel(rgba, alpha, 3);
    if (cv::countNonZero(alpha != 255) > 0) return 256;
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    const cv::Rect person = SegTest::standardPerson();
    return std::max(
        cv::norm(bgr, camera, cv::NORM_INF, SegTest::regionMask(bgr.size(), person, kEdgeMargin, true)),
        cv::norm(bgr, behind, cv::NORM_INF, SegTest::regionMask(bgr.size(), person, kEdgeMargin, false)));
}

QStringList engineLog(const Workspace& w) { return SegTest::logMessages(w.path("KT_Human_Seg.log")); }

// Patterns of the engine's lines for a mode change from `from` to `to`;
// `model` is the pattern of the model switched to.
QStringList modeLines(int from, int to, const QString& model = QString()) {
    const QString p = QRegularExpression::escape("OpenCVUnityPlugin::setAlgrithmModule");
    QStringList lines{p + QStringLiteral(",m_modeType:%1,modeType:%2").arg(from).arg(to)};
    if (from != to)
        lines << p + ",will switch mode" << p + ",switch model:processor:" + model << p + " end";
    return lines;
}

void expectModeLines(const QStringList& lines, const QStringList& patterns) {
    const QStringList modeOnly = lines.filter(QRegularExpression("^OpenCVUnityPlugin::setAlgrithmModule"));
    ASSERT_EQ(modeOnly.size(), patterns.size()) << modeOnly.join('\n').toStdString();
    for (int i = 0; i < patterns.size(); ++i)
        EXPECT_TRUE(QRegularExpression('^' + patterns[i] + '$').match(modeOnly[i]).hasMatch())
            << modeOnly[i].toStdString() << " !~ " << patterns[i].toStdString();
}

QImage sentinel() {
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    return image;
}

struct Step {
    const char* what;
    std::function<void()> act;
    const cv::Mat* behind;  // the picture behind the person; null: no composite
    bool selfDeveloped;     // isSelfDevelopedVirtualBackground afterwards
    QStringList modeLines;  // patterns of the engine's mode lines the step writes
};

TEST(FaceUnityVirtualBackground, PluginComposesAndModeChangesReachTheEngine) {
    FACEUNITY_CHILD_OF(Display::None, inProgramFolder(Display::None));
    ASSERT_EQ(KtVoCore::Internal::programDir(), QCoreApplication::applicationDirPath());
    Workspace w;
    const cv::Mat garden = addPicture(w, "garden", 1);
    const cv::Mat beach = addPicture(w, "beach", 2);
    w.writeParamsFile(R"({"curBackgroundName":"garden","backgroundMode":0})");
    const cv::Mat camera = SegTest::personFrame(kWidth, kHeight, SegTest::standardPerson());

    using namespace FaceUnity;
    const QString micro = "CPU,model:micro";
    const QString normal = "(GPU|CPU),model:(small|little)";  // the hardware's choice
    const Step steps[] = {
        {"Create hands the saved mode and picture over", [] { Create(); }, &garden, true, modeLines(0, 0)},
        {"another picture", [] { SetBackground("beach"); }, &beach, true, {}},
        {"low performance", [] { changeVirtualBackgroundMode(LOW_PERFORMANCE); }, &beach, true,
         modeLines(0, 1, micro)},
        {"low performance again", [] { changeVirtualBackgroundMode(LOW_PERFORMANCE); }, &beach, true,
         modeLines(1, 1)},
        {"normal", [] { changeVirtualBackgroundMode(NORMAL); }, &beach, true, modeLines(1, 0, normal)},
        {"no picture", [] { SetBackground(""); }, nullptr, true, {}},
        {"a picture again", [] { SetBackground("garden"); }, &garden, true, {}},
        {"an unknown picture", [] { SetBackground("nowhere"); }, nullptr, true, {}},
        {"the SDK's own background", [] { changeVirtualBackgroundMode(static_cast<BackgroundMode>(2)); },
         nullptr, false, {}},
        {"a picture in the SDK's mode", [] { SetBackground("garden"); }, nullptr, false, {}},
        {"back to the plug-in", [] { changeVirtualBackgroundMode(NORMAL); }, &garden, true, modeLines(0, 0)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int logged = engineLog(w).size();
        step.act();
        expectModeLines(engineLog(w).mid(logged), step.modeLines);
        EXPECT_EQ(isSelfDevelopedVirtualBackground(), step.selfDeveloped);
        // Two frames: nothing of one may leak into the next.
        for (int frame = 0; frame < 2; ++frame) {
            std::vector<uchar> rgba = rgbaOf(camera);
            QImage out = sentinel();
            const bool composed = RenderVirtualBackgroundRGBAData(out, rgba.data(), kWidth, kHeight);
            ASSERT_EQ(composed, step.behind != nullptr) << "frame " << frame;
            if (composed)
                EXPECT_EQ(compositeError(out, camera, *step.behind), 0) << "frame " << frame;
            else
                EXPECT_EQ(out, sentinel()) << "frame " << frame;
            EXPECT_EQ(rgba, rgbaOf(camera)) << "the camera frame is read only";
        }
    }
    EXPECT_EQ(engineLog(w).filter("load begin").size(), 1) << "one engine, loaded once";

    Release();
    EXPECT_EQ(engineLog(w).last(), "HumanSegPlugin::release suncess");
    std::vector<uchar> rgba = rgbaOf(camera);
    QImage out = sentinel();
    EXPECT_FALSE(RenderVirtualBackgroundRGBAData(out, rgba.data(), kWidth, kHeight));
    EXPECT_EQ(out, sentinel());
}

// Every R, G and B byte of `after` is at least that of `before`, some above it,
// alpha unchanged: the beauty item brightened the frame.
bool brightened(const std::vector<uchar>& before, const std::vector<uchar>& after) {
    bool rose = false;
    for (size_t i = 0; i < before.size(); ++i) {
        if (i % 4 == 3 ? after[i] != before[i] : after[i] < before[i]) return false;
        rose = rose || after[i] > before[i];
    }
    return rose;
}

// The media bridge's order on its capture thread: composite, copy back, then
// beautify; meanwhile the panel switches the mode on the main thread.
TEST(FaceUnityVirtualBackgroundXvfb, CaptureThreadComposesThenBeautifiesWhileTheModeChanges) {
    FACEUNITY_CHILD_OF(Display::X11, inProgramFolder(Display::X11));
    Workspace w;
    w.writeFixedBundles();
    const cv::Mat garden = addPicture(w, "garden", 1);
    w.writeParamsFile(R"({"curBackgroundName":"garden","backgroundMode":0})");
    // Only "color_level" left on, so beauty moves every channel up.
    FaceUnity::SetBeautyParam("red_level", 0.0);
    ASSERT_TRUE(FaceUnityTest::createReady());

    const cv::Mat camera = SegTest::personFrame(kWidth, kHeight, SegTest::standardPerson());
    const std::vector<uchar> cameraRgba = rgbaOf(camera);
    std::atomic<bool> stop{false};
    std::atomic<int> composed{0}, passedOn{0}, wrongComposite{0}, notBeautified{0};
    std::thread capture([&] {
        std::vector<uchar> frame;
        while (!stop.load()) {
            frame = cameraRgba;
            QImage out;
            if (FaceUnity::RenderVirtualBackgroundRGBAData(out, frame.data(), kWidth, kHeight)) {
                if (compositeError(out, camera, garden) != 0) ++wrongComposite;
                std::memcpy(frame.data(), out.constBits(), frame.size());
                ++composed;
            } else {
                ++passedOn;  // a frame during a model switch
            }
            const std::vector<uchar> before = frame;
            FaceUnity::RenderRGBAData(frame.data(), kWidth, kHeight);
            if (!brightened(before, frame)) ++notBeautified;
        }
    });
    const auto composeMore = [&](int frames) {
        const int target = composed.load() + frames;
        return FaceUnityTest::waitFor([&] { return composed.load() >= target; }, 30000);
    };
    bool flowing = composeMore(3);
    for (int round = 0; flowing && round < 4; ++round) {
        FaceUnity::changeVirtualBackgroundMode(round % 2 == 0 ? FaceUnity::LOW_PERFORMANCE : FaceUnity::NORMAL);
        flowing = composeMore(3);
    }
    stop.store(true);
    capture.join();
    EXPECT_TRUE(flowing) << composed.load() << " composed, " << passedOn.load() << " passed on";
    EXPECT_EQ(wrongComposite.load(), 0);
    EXPECT_EQ(notBeautified.load(), 0);

    const QStringList log = engineLog(w);
    EXPECT_EQ(log.count("OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:micro"), 2);
    EXPECT_EQ(log.count("OpenCVUnityPlugin::setAlgrithmModule end"), 4);
    const auto renders = FaceUnityTest::calls("fuRenderItemsEx2");
    ASSERT_FALSE(renders.isEmpty());
    for (const auto& call : renders) {
        EXPECT_EQ(call.thread, renders.first().thread);
        EXPECT_TRUE(call.contextCurrent);
        EXPECT_EQ(call.args.value(0), "4") << "RGBA";
    }
    FaceUnity::Release();
}

}  // namespace

// The capture path with the real beauty library, segmentation plug-in and
// engine (generated models), in a program folder laid out as the client
// ships it: the frame that goes to the encoder keeps the person and carries
// the chosen picture everywhere else.
#if defined(KTHUMANSEG_FILE)
#include "frametest.h"

#include "faceunity_testutil.h"
#include "segprogram.h"
// Both test kits print QString values; the bridge's own printer is kept.
#define PrintTo SegTestPrintTo
#include "segtestutil.h"
#undef PrintTo

#include "internal/programdir.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

using namespace AgoraTest;
using FaceUnityTest::Display;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Past this distance from the person's edge the mask is fully 0 or 255.
constexpr int kEdgeMargin = 16;

bool inProgramFolder() {
    QString program;
    if (KtVoTest::childRole().isEmpty()) {
        program =
            SegTest::installProgram(KtVoTest::programDir(), KTHUMANSEGPLUGIN_FILE, KTHUMANSEG_FILE);
        if (program.isEmpty()) {
            ADD_FAILURE() << "program folder not laid out";
            return false;
        }
    }
    return FaceUnityTest::inFreshProcess(Display::None, program);
}

// The I420 planes of a B,G,R picture, as the bridge's converter makes them.
I420Buffer i420Of(const cv::Mat& bgr) {
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    PvYuv2Image converter;
    ConvertData d;
    I420Buffer b(bgr.cols, bgr.rows);
    if (!converter.convertRgbaData(rgba.data, bgr.cols, bgr.rows, d)) return b;
    std::memcpy(b.y.data(), d.data[0], b.y.size());
    std::memcpy(b.u.data(), d.data[1], b.u.size());
    std::memcpy(b.v.data(), d.data[2], b.v.size());
    return b;
}

class FrameObserversBackground : public BridgeTest {
protected:
    void TearDown() override {
        BridgeTest::TearDown();
        AgoraFrameTestAccess::resetObserver();
    }
};

}  // namespace

TEST_F(FrameObserversBackground, TheSentFrameKeepsThePersonAndReplacesTheRest) {
    FACEUNITY_CHILD_OF(Display::None, inProgramFolder());
    FaceUnityTest::Workspace w;
    const cv::Mat picture = SegTest::noiseImage(400, 300, 7);
    std::vector<uchar> png;
    cv::imencode(".png", picture, png);
    w.writeFile(
        QStringLiteral("resources/faceunity/assets/background/garden/garden.png"),
        QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size())));
    cv::Mat behind;
    cv::resize(picture, behind, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_LINEAR);
    w.writeParamsFile(R"({"curBackgroundName":"garden","backgroundMode":0})");

    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.openBeautyWin = true;
    core->m_appConfig.beautyEnabled = true;
    core->m_appConfig.serverConfig.openBackgroudWin = true;
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    ASSERT_TRUE(AgoraFrameTestAccess::processFrames());
    ASSERT_TRUE(core->m_appConfig.virtualBackgroundEnabled);
    ASSERT_TRUE(FaceUnity::isSelfDevelopedVirtualBackground());

    CVideoFrameObserver& video = AgoraFrameTestAccess::video();
    video.setSelfUid(555);
    AgoraFrameTestAccess::setMirrors(true, true);
    // The person stands in the middle, so the mirror leaves it in place.
    const cv::Rect person = SegTest::standardPerson();
    const cv::Mat camera = SegTest::personFrame(kWidth, kHeight, person);
    I420Buffer frame = i420Of(camera);
    ASSERT_TRUE(video.onCaptureVideoFrame(frame.frame));

    // What the frame should carry: the camera inside the person, the picture
    // outside, both through the same conversion.
    cv::Mat expected = behind.clone();
    camera(person).copyTo(expected(person));
    const I420Buffer want = i420Of(expected);
    const cv::Mat got(kHeight, kWidth, CV_8UC1, frame.y.data());
    const cv::Mat ref(kHeight, kWidth, CV_8UC1, const_cast<uchar*>(want.y.data()));
    const cv::Size size(kWidth, kHeight);
    EXPECT_LE(
        cv::norm(got, ref, cv::NORM_INF, SegTest::regionMask(size, person, kEdgeMargin, true)), 2);
    EXPECT_LE(
        cv::norm(got, ref, cv::NORM_INF, SegTest::regionMask(size, person, kEdgeMargin, false)), 2);
    EXPECT_TRUE(recorded.waitForText(QStringLiteral("image(555,320x240)")));
    EXPECT_FALSE(AgoraFrameTestAccess::encoderMirror());
    FaceUnity::Release();
}

#endif  // KTHUMANSEG_FILE

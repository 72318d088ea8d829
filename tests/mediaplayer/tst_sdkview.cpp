// The view option with render option 3: pictures painted into the window of
// the given native id, letter-boxed, on the GUI thread.
#include <QImage>
#include <QWidget>

#include "mediatest.h"

using namespace MediaTest;
using namespace KtMediaPlayer;
namespace TC = KtMediaPlayerTest;

namespace {

bool isBlack(QRgb c) {
    return qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) < 16;
}

// How many of a few points across the middle row are not black.
int colouredPoints(const QImage& image, int fromX, int toX) {
    int coloured = 0;
    for (int x = fromX; x < toX; x += (toX - fromX) / 8)
        if (!isBlack(image.pixel(x, image.height() / 2))) ++coloured;
    return coloured;
}

class SdkView : public ::testing::Test {
protected:
    void SetUp() override {
        media();
        TC::reset();
        window.resize(640, 240);
        window.show();
        viewId = int(window.winId());
        ASSERT_NE(viewId, 0);
        plain = window.grab().toImage();
        ASSERT_FALSE(isBlack(plain.pixel(5, 120)));
    }
    void TearDown() override {
        p.release();
        EXPECT_TRUE(TC::waitForThreads(scaled(5000)));
    }
    bool openFirstPicture() {
        if (p->open(media().mp4.c_str(), 0) != 0) return false;
        return p.frames.waitFor([](const Recorder& r) { return r.count("frame") >= 1; });
    }
    bool showsPlain(int settleMs = 100) {
        waitFor([] { return false; }, settleMs);
        return window.grab().toImage() == plain;
    }

    QWidget window;
    int viewId = 0;
    QImage plain;  // the window painting itself
    SdkPlayer p;
};

TEST_F(SdkView, PaintsLetterBoxedIntoTheWindow) {
    EXPECT_EQ(p->setView(viewId), 0);
    EXPECT_EQ(p->setRenderMode(kRenderIntoView), 0);
    ASSERT_TRUE(openFirstPicture());
    // 320 x 240 in 640 x 240: black bars of 160 left and right.
    QImage shot;
    ASSERT_TRUE(waitFor([&] {
        shot = window.grab().toImage();
        return colouredPoints(shot, 170, 470) >= 6;
    })) << "no picture in the window";
    EXPECT_EQ(colouredPoints(shot, 2, 150), 0);
    EXPECT_EQ(colouredPoints(shot, 490, 638), 0);
    // Playing keeps painting; switching the render option off hands the window back.
    ASSERT_EQ(p->play(), 0);
    ASSERT_TRUE(p.observer.waitForValue("state", PLAYER_STATE_PLAYING));
    EXPECT_EQ(p->setRenderMode(0), 0);
    EXPECT_TRUE(showsPlain());
}

TEST_F(SdkView, OtherRenderOptionsPaintNothing) {
    EXPECT_EQ(p->setView(viewId), 0);
    EXPECT_EQ(p->setRenderMode(1), 0);
    ASSERT_TRUE(openFirstPicture());
    EXPECT_TRUE(showsPlain(200));
}

TEST_F(SdkView, AnUnknownWindowIsSkipped) {
    EXPECT_EQ(p->setView(viewId + 1000), 0);
    EXPECT_EQ(p->setRenderMode(kRenderIntoView), 0);
    ASSERT_TRUE(openFirstPicture());
    EXPECT_TRUE(showsPlain(200));
}

TEST_F(SdkView, ReleaseHandsTheWindowBack) {
    EXPECT_EQ(p->setView(viewId), 0);
    EXPECT_EQ(p->setRenderMode(kRenderIntoView), 0);
    ASSERT_TRUE(openFirstPicture());
    ASSERT_TRUE(waitFor([&] { return colouredPoints(window.grab().toImage(), 170, 470) >= 6; }));
    p.release();
    EXPECT_TRUE(showsPlain());
}

}  // namespace

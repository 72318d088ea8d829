// The pre-class device check window on a real X display: a running
// microphone check with its ring and lit bars, and both summaries. Sampled
// colours; screenshots in test-output.
#include "windowtest.h"

#include "ktvotest.h"
#include "widgettest.h"

#include <QLabel>
#include <QMovie>
#include <QTest>

namespace {

using namespace DeviceCheckTest;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;
using T = DetectionType;
using R = DetectionResult;

const QColor kRed(0xEF, 0x4C, 0x4F);
const QColor kGreen(0x44, 0xD2, 0x7D);

class DeviceCheckWindowXvfb : public WindowFixture {
protected:
    void SetUp() override {
        if (KtVoTest::childRole() == QLatin1String("xcb")) WindowFixture::SetUp();
    }
    void TearDown() override {
        if (KtVoTest::childRole() == QLatin1String("xcb")) WindowFixture::TearDown();
    }
    QImage shot() {
        drainEvents();
        QTest::qWait(80);
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A child's place in the window's own coordinates.
    QRect areaOf(QWidget* w) const {
        return QRect(w->mapTo(window.data(), QPoint(0, 0)), w->size());
    }
};

TEST_F(DeviceCheckWindowXvfb, MicrophoneCheckAndBothSummaries) {
    KTVO_ON_X_DISPLAY();
    open(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    finishMeasured(R::WELL);
    ASSERT_EQ(WindowAccess::current(*window), T::MIC);
    // The echo channel reports a loud microphone.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 255; });
    const QList<QLabel*> bars = WindowAccess::bars(*window);
    ASSERT_TRUE(waitFor([&] {
        return bars.at(0)->styleSheet().contains("#EF4C4F") &&
               WindowAccess::movieLabel(*window)->movie()->currentFrameNumber() > 8;
    }));
    const QImage mic = shot();
    keepScreenshot(mic, QStringLiteral("devicecheck_mic"));
    // Lit bars from the left, the last one grey.
    EXPECT_GT(pixelsNear(mic, areaOf(bars.at(0)), kRed, 30), 40);
    EXPECT_GT(pixelsNear(mic, areaOf(bars.at(10)), kRed, 30), 40);
    EXPECT_EQ(pixelsNear(mic, areaOf(bars.at(20)), kRed, 30), 0);
    // The ring around the device picture, the highlighted button, the title.
    EXPECT_GT(pixelsNear(mic, areaOf(WindowAccess::movieLabel(*window)), kRed, 40), 500);
    EXPECT_GT(pixelsNear(mic, areaOf(WindowAccess::button(*window, T::MIC)), kRed, 30), 2000);
    EXPECT_GT(pixelsNear(mic, areaOf(WindowAccess::title(*window)), QColor(0x33, 0x33, 0x33), 40),
              50);

    // All well for a teacher.
    runToSummary({});
    ASSERT_TRUE(WindowAccess::allResult(*window));
    const QImage ok = shot();
    keepScreenshot(ok, QStringLiteral("devicecheck_summary_ok"));
    QWidget* summary = WindowAccess::allResult(*window);
    EXPECT_GT(pixelsNear(ok, areaOf(summary->findChild<QLabel*>("allResultTitle")), kGreen, 40),
              100);
    EXPECT_GT(pixelsNear(ok, areaOf(summary->findChild<QLabel*>("allResultPicture")), kGreen, 40),
              500);
    EXPECT_GT(pixelsNear(ok, areaOf(WindowAccess::enter(*window)), kRed, 30), 1500);

    // A student whose microphone is not seen and whose network is slow.
    closeWindow();
    setRole(Role::Student);
    open(true);
    runToSummary({{T::MIC, R::PROBLEM}, {T::NETWORK, R::BAD_NETWORK}});
    ASSERT_TRUE(WindowAccess::allResult(*window));
    const QImage failed = shot();
    keepScreenshot(failed, QStringLiteral("devicecheck_summary_failed"));
    summary = WindowAccess::allResult(*window);
    EXPECT_GT(pixelsNear(failed, areaOf(summary->findChild<QLabel*>("allResultPicture")), kRed, 40),
              500);
    EXPECT_EQ(pixelsNear(failed, areaOf(summary->findChild<QLabel*>("allResultTitle")), kGreen, 40),
              0);
    // The network line's picture is the slow one, in orange.
    EXPECT_GT(pixelsNear(failed, QRect(100 + 200, 75 + 105, 16, 16), QColor(0xFF, 0xA9, 0x40), 40),
              20);
}

}  // namespace

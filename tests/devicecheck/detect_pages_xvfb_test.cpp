// The device detect dialog's microphone, network and speaker pages on a
// real X display, in Chinese: the microphone's bars lit by the stand-in's
// loud microphone, the network graded, the speaker's test sound playing.
// Sampled colours; screenshot in test-output.
#include "chineseonx.h"
#include "detectpagestest.h"
#include "shellutils.h"

#include "ktvotest.h"
#include "widgettest.h"

#include <QMovie>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace DeviceCheckTest;
using KtGlobal::MediaType;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

const QColor kLitBlue(111, 178, 255);
const QColor kOkGreen(0x24, 0xCD, 0x40);
const QColor kDelayRed(239, 76, 79);
const QColor kTipBlue(231, 242, 255);

class DetectPagesXvfb : public ChineseOnX<PagesFixture> {};

TEST_F(DetectPagesXvfb, MicrophoneNetworkAndSpeaker) {
    KTVO_ON_X_DISPLAY();
    installTestSound();
    // As the dialog's left column holds them.
    QWidget host;
    host.setStyleSheet(QStringLiteral("QWidget#host{background:#FFFFFF;}"));
    host.setObjectName(QStringLiteral("host"));
    host.setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(20, 30, 30, 30);
    auto* network = new FormNetworkDetect(&host);
    auto* mic = new FormMicrophoneDetect;
    auto* speaker = new FormSpeakerDetect;
    column->addWidget(network);
    column->addSpacing(20);
    column->addWidget(mic);
    column->addSpacing(50);
    column->addWidget(speaker);
    column->addStretch();
    host.resize(420, 580);
    // The whole input volume, so the loud microphone lights every bar.
    CKtAgoraControl::instance()->setDeviceVolume(MediaType::MIC, 100);
    mic->setDeviceList(devicesOf(MediaType::MIC));
    speaker->setDeviceList(devicesOf(MediaType::SPEAKER));
    emit mic->sigUpdateMicVolume(CKtAgoraControl::instance()->getDeviceVolume(MediaType::MIC));
    emit speaker->sigUpdateSpeakerVolume(CKtAgoraControl::instance()->getSystemVolume());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // The microphone answers loudly.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.localAudioLevel = 255; });
    mic->startDetect(false);
    CVolumeWidget* bars = PageAccess::bars(*mic);
    ASSERT_TRUE(waitFor([&] { return litBars(bars) == 23; }));
    // The network graded from chosen answers.
    holdProbes();
    setNowMs(kStampMs);
    network->startDetect();
    for (int i = 0; i < 11; ++i) {
        setNowMs(currentEpochMsecs() + 2 * (20 + i));
        answerProbe(PageAccess::series(*network), probeRequest("1700000000"));
    }
    // The speaker playing.
    CCommonTip* tip = speaker->findChild<CCommonTip*>("speaker_detect_tip");
    QTest::mouseClick(tip, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return tip->movie()->currentFrameNumber() > 2; }));
    const QImage picture = DetectPagesXvfb::shot(&host);
    keepScreenshot(picture, QStringLiteral("devicedetect_pages"));

    EXPECT_EQ(PageAccess::title(*mic)->text(), "麦克风");
    EXPECT_EQ(PageAccess::title(*network)->text(), "网络状态非常好");
    EXPECT_EQ(PageAccess::delay(*network)->text(), "25.5ms");
    EXPECT_EQ(tip->text(), "点击测试扬声器");
    // Every bar lit blue; the two pictures green; the delay red; the tip light blue.
    EXPECT_GT(pixelsNear(picture, areaOf(&host, bars->bars().first()), kLitBlue, 30), 40);
    EXPECT_GT(pixelsNear(picture, areaOf(&host, bars->bars().last()), kLitBlue, 30), 40);
    EXPECT_GT(pixelsNear(picture, areaOf(&host, PageAccess::loading(*mic)), kOkGreen, 50), 20);
    EXPECT_GT(pixelsNear(picture, areaOf(&host, PageAccess::loading(*network)), kOkGreen, 50), 20);
    EXPECT_GT(pixelsNear(picture, areaOf(&host, PageAccess::delay(*network)), kDelayRed, 60), 10);
    EXPECT_GT(pixelsNear(picture, areaOf(&host, tip), kTipBlue, 10), 1500);
    mic->stopDetect();
    speaker->stopDetect();
}

}  // namespace

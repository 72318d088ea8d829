// The device detect dialog's speaker page: the click-to-test tip and the
// test sound, a stop from the dialog, the playback volume and the list.
#include "detectpagestest.h"

#include <QMovie>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using namespace DeviceCheckTest;
using KtGlobal::MediaType;

class DetectSpeaker : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        page = std::make_unique<FormSpeakerDetect>();
        // Owned by the page and valid only as long as it is; found by its object name.
        tip = page->findChild<CCommonTip*>("speaker_detect_tip");
        ASSERT_TRUE(tip);
    }
    // The page goes first, while the bridge it works with is still up; the base then stops the
    // bridge's device tests.
    void TearDown() override {
        page.reset();
        PagesFixture::TearDown();
    }
    // The journal cut down to the test sound's start and stop, in call order, so other bridge
    // calls don't disturb the comparisons.
    static QStringList testCalls() {
        return calls({"startPlaybackDeviceTest", "stopPlaybackDeviceTest"});
    }
    std::unique_ptr<FormSpeakerDetect> page;
    CCommonTip* tip = nullptr;
};

TEST_F(DetectSpeaker, TheTipStartsAndStopsTheTestSound) {
    const QString sound = installTestSound();
    ASSERT_TRUE(QFileInfo(sound).isAbsolute());
    EXPECT_EQ(tip->size(), QSize(145, 30));
    EXPECT_EQ(tip->text(), "click to test");
    EXPECT_EQ(tip->iconPath(), ":/res/images/device_detect/voice.png");
    EXPECT_EQ(tip->movie()->fileName(), ":/res/images/device_detect/voice.gif");
    PageSignals sig(page.get());
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_TRUE(tip->isActive());
    EXPECT_EQ(tip->movie()->state(), QMovie::Running);
    EXPECT_TRUE(KtRtcTest::state().playbackTest);
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_FALSE(tip->isActive());
    EXPECT_NE(tip->movie()->state(), QMovie::Running);
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
    EXPECT_EQ(testCalls(), (QStringList{"startPlaybackDeviceTest(" + sound + ")",
                                        "stopPlaybackDeviceTest()"}));
    // The start click emits nothing that is recorded; the one text comes from the second click.
    EXPECT_EQ(sig.texts, QStringList{"stop"});
}

TEST_F(DetectSpeaker, ADialogStopPutsTheTipBackBeforeTheBridgeStops) {
    const QString sound = installTestSound();
    QTest::mouseClick(tip, Qt::LeftButton);
    ASSERT_TRUE(tip->isActive());
    // Seen at the stop signal, after the tip's own reset.
    bool tipActiveAtStop = true;
    // Like the flag above, it starts at a value the checks below refuse, so a stop signal that
    // never comes fails the test too.
    int bridgeStopsAtStop = -1;
    QObject::connect(page.get(), &FormSpeakerDetect::sigStopDetect, page.get(), [&] {
        tipActiveAtStop = tip->isActive();
        // Counted inside the signal: 0 here and a stop in the journal afterwards prove the order,
        // tip first and bridge second.
        bridgeStopsAtStop = calls({"stopPlaybackDeviceTest"}).size();
    });
    page->stopDetect();
    EXPECT_FALSE(tipActiveAtStop);
    EXPECT_EQ(bridgeStopsAtStop, 0);
    EXPECT_FALSE(tip->isActive());
    EXPECT_NE(tip->movie()->state(), QMovie::Running);
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
    // The next click starts again.
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_TRUE(tip->isActive());
    EXPECT_EQ(testCalls(),
              (QStringList{"startPlaybackDeviceTest(" + sound + ")", "stopPlaybackDeviceTest()",
                           "startPlaybackDeviceTest(" + sound + ")"}));
}

// No test sound is installed here. The missing file is logged, yet the start call still goes to
// the bridge once.
TEST_F(DetectSpeaker, AMissingTestSoundIsLogged) {
    LogCapture log;
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_TRUE(log.contains("FormSpeakerDetect: no test sound at")) << log.text().toStdString();
    EXPECT_EQ(calls({"startPlaybackDeviceTest"}).size(), 1);
}

TEST_F(DetectSpeaker, TheVolumeAndTheList) {
    CSpeakerSlider* slider = page->findChild<CSpeakerSlider*>("speaker_slider");
    ASSERT_TRUE(slider);
    // Its own style sheet holds it to 20 px high.
    EXPECT_EQ(slider->width(), 320);
    slider->slider()->setValue(30);
    slider->slider()->setValue(31);
    EXPECT_EQ(calls({"setPlaybackDeviceVolume"}).size(), 2);
    EXPECT_EQ(CKtAgoraControl::instance()->getSystemVolume(), 31);
    // A volume reported to the page moves the slider but must not be written back, so the count of
    // set calls stays at 2.
    emit page->sigUpdateSpeakerVolume(64);
    EXPECT_EQ(slider->slider()->value(), 64);
    EXPECT_EQ(calls({"setPlaybackDeviceVolume"}).size(), 2);

    CCommonComboBox* combo = PageAccess::combo(*page);
    EXPECT_EQ(combo->size(), QSize(320, 40));
    QSignalSpy changed(page.get(), &FormSpeakerDetect::deviceChanged);
    // "Spk-B" selects spk-b at index 1, so the current device is matched without regard to case;
    // an id that is not in the list falls back to index 0.
    const struct {
        const char* current;
        int chosen;
    } rows[] = {{"spk-a", 0}, {"Spk-B", 1}, {"gone", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.current);
        KtRtcTest::setCurrentDevice(KtRtcTest::DeviceKind::Playback, row.current);
        page->setDeviceList(devicesOf(MediaType::SPEAKER));
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemData(1).toString(), "spk-b");
        EXPECT_EQ(combo->currentIndex(), row.chosen);
    }
    // The refills move the index from 0 to 1 and back, yet none of that counts as a pick.
    EXPECT_EQ(changed.count(), 0);

    // A pick while the sound plays is handed on and restarts nothing.
    installTestSound();
    QTest::mouseClick(tip, Qt::LeftButton);
    PageSignals sig(page.get());
    // Cleared after the click, so its start call is gone from the record. The last row left index
    // 0 chosen, so setting 1 below is a real change.
    KtRtcTest::clearJournal();
    combo->setCurrentIndex(1);
    EXPECT_EQ(sig.texts, QStringList{"device(4,spk-b)"});
    EXPECT_TRUE(testCalls().isEmpty());
    EXPECT_TRUE(tip->isActive());
}

}  // namespace

// The device detect dialog: its two layouts, the start (engine, lists with
// volumes, the three checks), the verdicts' tracking events, device changes
// from the engine's thread, the one bubble, redetect and done.
#include "detectpagestest.h"

#include "widgettest.h"
#include "trackreporter.h"
#include "windowtest.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using namespace DeviceCheckTest;
using KtGlobal::MediaType;
using D = DetectPagesTestAccess;

class DetectDialog : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        if (HasFatalFailure()) return;
        installTestSound();
        // Probes stay out: the network's verdict is the tests' to give.
        ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(probePath()),
                                    KtVoTest::HttpReply(200).hold(), -1));
        // Queued only, never sent.
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();
        takeTrackEvents();
        host = std::make_unique<QWidget>();
        host->setGeometry(40, 40, 1000, 700);
        host->show();
    }
    void TearDown() override {
        if (dialog) dialog->findChild<QPushButton*>("detected_button")->click();
        delete dialog;
        drainEvents();
        WidgetTest::flushEvents();
        host.reset();
        manager().quit(true);
        KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.initializeResult = 0; });
        PagesFixture::TearDown();
    }
    void open(bool inClass = false) {
        dialog = new FormDeviceDetect(inClass, host.get());
        sig = std::make_unique<PageSignals>(dialog.data());
        dialog->show();
    }
    static QStringList listed(const CCommonComboBox* combo) {
        QStringList ids;
        for (int i = 0; i < combo->count(); ++i) ids << combo->itemData(i).toString();
        return ids;
    }
    static int sliderValue(QWidget* page, const char* name) {
        return page->findChild<CSpeakerSlider*>(name)->slider()->value();
    }
    static QStringList tracked() { return eventIds(takeTrackEvents()); }

    std::unique_ptr<QWidget> host;
    QPointer<FormDeviceDetect> dialog;
    std::unique_ptr<PageSignals> sig;
};

TEST_F(DetectDialog, ATeacherGetsTheTabletPageAStudentDoesNot) {
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        SCOPED_TRACE(static_cast<int>(role));
        setRole(role);
        open();
        EXPECT_EQ(dialog->size(), QSize(832, 580));
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
        // On its own mask over the host.
        EXPECT_EQ(dialog->parentWidget()->parentWidget(), host.get());
        const bool student = role == Role::Student;
        EXPECT_EQ(D::tablet(*dialog) != nullptr, !student);
        // Left column: network, microphone, speaker; the camera on the right.
        const int left = D::network(*dialog)->x();
        EXPECT_EQ(D::microphone(*dialog)->x(), left);
        EXPECT_EQ(D::speaker(*dialog)->x(), left);
        EXPECT_LT(D::network(*dialog)->y(), D::microphone(*dialog)->y());
        EXPECT_LT(D::microphone(*dialog)->y(), D::speaker(*dialog)->y());
        EXPECT_GT(D::camera(*dialog)->x(), left + 300);
        if (!student) {
            EXPECT_EQ(D::tablet(*dialog)->x(), D::camera(*dialog)->x());
            EXPECT_GT(D::tablet(*dialog)->y(), D::camera(*dialog)->y());
        }
        EXPECT_EQ(D::redetectButton(*dialog)->text(), "Redetect");
        EXPECT_EQ(D::detectedButton(*dialog)->text(), "Detected");
        EXPECT_EQ(D::closeButton(*dialog)->text(), QString(QChar(0xE653)));
        // Redetect works with or without the tablet page.
        QTest::mouseClick(D::redetectButton(*dialog), Qt::LeftButton);
        EXPECT_EQ(sig->only("start(network)").size(), 1);
        delete dialog;
        drainEvents();
    }
}

TEST_F(DetectDialog, TheStartFillsTheListsThenStartsThreeChecks) {
    // Not sending video: the camera test runs even in a lesson.
    manager().setBroadCastRole(false);
    open(true);
    KtRtcTest::clearJournal();
    const QString appIdBefore = AgoraManagerTestAccess::appId();
    dialog->startDetect();
    // The engine there stays in use.
    EXPECT_EQ(AgoraManagerTestAccess::appId(), appIdBefore);
    EXPECT_TRUE(calls({"initialize"}).isEmpty());
    EXPECT_EQ(listed(PageAccess::combo(*D::camera(*dialog))), (QStringList{"cam-a", "cam-b"}));
    EXPECT_EQ(listed(PageAccess::combo(*D::microphone(*dialog))),
              (QStringList{"mic-a", "mic-b"}));
    EXPECT_EQ(listed(PageAccess::combo(*D::speaker(*dialog))), (QStringList{"spk-a", "spk-b"}));
    EXPECT_EQ(sliderValue(D::microphone(*dialog), "volume_slider"),
              CKtAgoraControl::instance()->getDeviceVolume(MediaType::MIC));
    EXPECT_EQ(sliderValue(D::speaker(*dialog), "speaker_slider"),
              CKtAgoraControl::instance()->getSystemVolume());
    EXPECT_EQ(sig->texts, (QStringList{"start(network)", "start(microphone,true)",
                                       "start(camera,true)"}));
    EXPECT_TRUE(KtRtcTest::state().recordingTest);
    EXPECT_TRUE(KtRtcTest::state().cameraTest);
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
    EXPECT_TRUE(WidgetTest::waitUntil([this] { return probeRequests() == 1; }));
    EXPECT_EQ(D::flags(*dialog), 0x40u);
}

TEST_F(DetectDialog, WithoutAnEngineTheChecksStartOnEmptyLists) {
    manager().quit(true);
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.initializeResult = 1; });
    open();
    dialog->startDetect();
    EXPECT_EQ(PageAccess::combo(*D::camera(*dialog))->count(), 0);
    EXPECT_EQ(PageAccess::combo(*D::microphone(*dialog))->count(), 0);
    EXPECT_EQ(PageAccess::combo(*D::speaker(*dialog))->count(), 0);
    EXPECT_EQ(sig->texts, (QStringList{"start(network)", "start(microphone,false)",
                                       "start(camera,false)"}));
    // No camera verdict without a list.
    EXPECT_EQ(D::flags(*dialog), 0u);
}

TEST_F(DetectDialog, VerdictsReportSuccessEachTimeAndFailureOnce) {
    struct Row {
        const char* name;
        QList<int> flags;  // 0: a click on "Redetect"
        QStringList events;
    } rows[] = {
        {"all fine, then more", {0x01, 0x10, 0x40, 0x01, 0x10}, {"dtpsucs", "dtpsucs", "dtpsucs"}},
        {"bad network first", {0x02, 0x01, 0x10, 0x40}, {"dtpfail", "dtpsucs"}},
        {"failures once", {0x80, 0x20, 0x02}, {"dtpfail"}},
        {"missing camera beside the fine ones", {0x01, 0x10, 0x80}, {"dtpfail"}},
        // The redetect's camera list brings 0x40; the earlier bits survive it.
        {"flags survive a redetect", {0x01, 0x10, 0}, {"dtpsucs"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open();
        takeTrackEvents();
        for (int flag : row.flags) {
            if (flag == 0)
                QTest::mouseClick(D::redetectButton(*dialog), Qt::LeftButton);
            else
                dialog->onDetectReulst(flag);
        }
        const QList<TrackEvent> events = takeTrackEvents();
        EXPECT_EQ(eventIds(events), row.events);
        for (const TrackEvent& e : events) EXPECT_EQ(e.detail().event_large_type, "0090");
        delete dialog;
        drainEvents();
    }
}

TEST_F(DetectDialog, DeviceChangesFromTheEngineThreadRefreshOnTheMainThread) {
    open();
    dialog->startDetect();
    FormSpeakerDetect* speaker = D::speaker(*dialog);
    CCommonTip* tip = speaker->findChild<CCommonTip*>("speaker_detect_tip");
    QTest::mouseClick(tip, Qt::LeftButton);
    ASSERT_TRUE(KtRtcTest::state().playbackTest);
    takeTrackEvents();

    // A microphone plugged in: its list and volume, and the test again.
    sig->texts.clear();
    KtRtcTest::setDeviceVolume(KtRtcTest::DeviceKind::Recording, 51);
    KtRtcTest::addDevice(KtRtcTest::DeviceKind::Recording, {"mic-c", "USB Microphone"});
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !sig->texts.isEmpty(); }));
    EXPECT_EQ(listed(PageAccess::combo(*D::microphone(*dialog))),
              (QStringList{"mic-a", "mic-b", "mic-c"}));
    EXPECT_EQ(sliderValue(D::microphone(*dialog), "volume_slider"), 20);
    EXPECT_EQ(sig->texts, QStringList{"start(microphone,false)"});
    EXPECT_TRUE(tip->isActive());

    // A speaker plugged in: its list and volume; the running test ends.
    KtRtcTest::addDevice(KtRtcTest::DeviceKind::Playback, {"spk-c", "USB Speaker"});
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return PageAccess::combo(*speaker)->count() == 3; }));
    EXPECT_FALSE(tip->isActive());
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
    EXPECT_EQ(sliderValue(speaker, "speaker_slider"),
              CKtAgoraControl::instance()->getSystemVolume());

    // The cameras unplugged one by one: a verdict each time, the last one empty.
    KtRtcTest::removeDevice(KtRtcTest::DeviceKind::Video, "cam-a");
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return PageAccess::combo(*D::camera(*dialog))->count() == 1; }));
    KtRtcTest::removeDevice(KtRtcTest::DeviceKind::Video, "cam-b");
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return PageAccess::combo(*D::camera(*dialog))->count() == 0; }));
    EXPECT_TRUE(D::flags(*dialog) & 0x80u);
    EXPECT_EQ(tracked(), QStringList{"dtpfail"});
    // Microphones all gone: an empty list, and the test once more.
    sig->texts.clear();
    for (const char* id : {"mic-a", "mic-b", "mic-c"})
        KtRtcTest::removeDevice(KtRtcTest::DeviceKind::Recording, id);
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return PageAccess::combo(*D::microphone(*dialog))->count() == 0; }));
    EXPECT_FALSE(sig->texts.isEmpty());
}

TEST_F(DetectDialog, TheOneBubbleFollowsThePageThatAsks) {
    open();
    struct Row {
        ToastType type;
        const char* text;  // start of the bubble's text
        QWidget* (*page)(const FormDeviceDetect&);
        QRect offset;  // from the page's position; a height of -1: below the page's bottom
        int arrow, offsetX;
        Qt::Alignment alignment;
    } rows[] = {
        {ToastType::NetworkTip, "Please refer",
         [](const FormDeviceDetect& d) -> QWidget* { return D::network(d); },
         QRect(40, 20, 300, 200), 1, 120, Qt::AlignLeft},
        {ToastType::MicrophoneTip, "There is a problem with the microphone,please",
         [](const FormDeviceDetect& d) -> QWidget* { return D::microphone(d); },
         QRect(0, -158, 300, 160), 4, 120, Qt::AlignLeft},
        {ToastType::SpeakerTip, "There is a problem with the microphone. You",
         [](const FormDeviceDetect& d) -> QWidget* { return D::speaker(d); },
         QRect(20, -118, 200, 120), 4, 120, Qt::AlignLeft},
        {ToastType::MicrophoneNoData, "No data",
         [](const FormDeviceDetect& d) -> QWidget* { return D::microphone(d); },
         QRect(20, 68, 325, 65), 1, 295, Qt::AlignCenter},
        {ToastType::SpeakerNoData, "No data",
         [](const FormDeviceDetect& d) -> QWidget* { return D::speaker(d); },
         QRect(20, -25, 325, 60), 1, 295, Qt::AlignCenter},
        {ToastType::CameraNoData, "No data",
         [](const FormDeviceDetect& d) -> QWidget* { return D::camera(d); },
         QRect(-5, 70, 325, 65), 1, 295, Qt::AlignCenter},
    };
    CToastWidget* first = nullptr;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        dialog->onToastWidgetVisible(row.type, true);
        CToastWidget* toast = D::toast(*dialog);
        ASSERT_NE(toast, nullptr);
        if (!first) first = toast;
        EXPECT_EQ(toast, first);
        EXPECT_EQ(toast->parentWidget(), dialog.data());
        EXPECT_TRUE(toast->isVisible());
        EXPECT_TRUE(toast->textLabel()->text().startsWith(row.text))
            << toast->textLabel()->text().toStdString();
        const QWidget* page = row.page(*dialog);
        QPoint at = page->pos() + row.offset.topLeft();
        if (row.type == ToastType::SpeakerNoData) at.ry() += page->height();
        EXPECT_EQ(toast->geometry(), QRect(at, row.offset.size()));
        EXPECT_EQ(toast->arrowDirection(), row.arrow);
        EXPECT_EQ(toast->arrowOffsetX(), row.offsetX);
        EXPECT_EQ(toast->textLabel()->alignment() & (Qt::AlignLeft | Qt::AlignHCenter),
                  row.alignment & (Qt::AlignLeft | Qt::AlignHCenter));
    }
    // Lowered by any page, it closes whatever it shows; it stays for later.
    dialog->onToastWidgetVisible(ToastType::NetworkTip, false);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(D::toast(*dialog), first);
    dialog->onToastWidgetVisible(ToastType::SpeakerTip, true);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(DetectDialog, RedetectResetsTheTabletStopsInOrderThenStartsAgainOnce) {
    open();
    dialog->startDetect();
    FormTabletDetect* tablet = D::tablet(*dialog);
    ASSERT_NE(tablet, nullptr);
    QTest::mouseClick(PageAccess::button(*tablet), Qt::LeftButton);
    QTest::mouseClick(D::speaker(*dialog)->findChild<CCommonTip*>("speaker_detect_tip"),
                      Qt::LeftButton);
    ASSERT_TRUE(KtRtcTest::state().playbackTest);
    sig->texts.clear();
    KtRtcTest::clearJournal();
    bool tabletClearAtFirstStop = false;
    const auto seen =
        QObject::connect(D::speaker(*dialog), &FormSpeakerDetect::sigStopDetect, dialog, [&] {
            tabletClearAtFirstStop = !PageAccess::button(*tablet)->isChecked();
        });
    QPushButton* redetect = D::redetectButton(*dialog);
    QTest::mouseClick(redetect, Qt::LeftButton);
    QTest::mouseClick(redetect, Qt::LeftButton);  // within the second: no effect
    EXPECT_FALSE(redetect->isEnabled());
    QObject::disconnect(seen);
    EXPECT_TRUE(tabletClearAtFirstStop);
    // The speaker, the camera, the microphone, then the checks again (the
    // bridge itself may reopen the recording test when the sound ends).
    const QStringList order = calls({"stopPlaybackDeviceTest", "stopDeviceTest",
                                     "stopRecordingDeviceTest", "startDeviceTest"});
    EXPECT_EQ(order, (QStringList{"stopPlaybackDeviceTest()", "stopDeviceTest()",
                                  "stopRecordingDeviceTest()", calls({"startDeviceTest"}).value(0)}));
    EXPECT_EQ(calls({"startRecordingDeviceTest"}).size() >= 1, true);
    EXPECT_EQ(calls({"stopRecordingDeviceTest", "startRecordingDeviceTest"}).last(),
              "startRecordingDeviceTest(50)");
    EXPECT_EQ(sig->texts, (QStringList{"start(network)", "start(microphone,false)",
                                       "start(camera,false)"}));
    EXPECT_FALSE(KtRtcTest::state().playbackTest);
}

TEST_F(DetectDialog, CloseAndDetectedBothStopTheTestsAndAskOnceToBeClosed) {
    for (const char* button : {"close_button", "detected_button"}) {
        SCOPED_TRACE(button);
        open();
        dialog->startDetect();
        ASSERT_TRUE(KtRtcTest::state().cameraTest);
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        EXPECT_EQ(sig->only("close"), QStringList{"close"});
        EXPECT_FALSE(KtRtcTest::state().cameraTest);
        EXPECT_FALSE(KtRtcTest::state().recordingTest);
        drainEvents();
        // The opener deletes it: it is still there.
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        delete dialog;
        drainEvents();
    }
}

}  // namespace

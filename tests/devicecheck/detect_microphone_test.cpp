// The device detect dialog's microphone page: the test's result by the
// page's cases (the stand-in's own reports, indications fired on its
// callback thread, the time-out through its slot), the bars, the device list
// and the input volume; and the advice and "No data" bubbles of all three
// pages.
#include "detectpagestest.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace DeviceCheckTest;
using KtGlobal::MediaType;

class DetectMicrophone : public PagesFixture {
public:
    void SetUp() override {
        PagesFixture::SetUp();
        page = std::make_unique<FormMicrophoneDetect>();
    }
    void TearDown() override {
        page.reset();
        PagesFixture::TearDown();
    }
    void fill() { page->setDeviceList(devicesOf(MediaType::MIC)); }
    int lit() const { return litBars(PageAccess::bars(*page)); }
    void fireOwn(int volume) {
        ASSERT_TRUE(fireVolume(0, volume, true));
        drainEvents();
    }
    std::unique_ptr<FormMicrophoneDetect> page;
};

TEST_F(DetectMicrophone, ResultsByTheCasesOfTheTest) {
    using Step = std::function<void(DetectMicrophone&, FormMicrophoneDetect&)>;
    const Step timeOut = [](DetectMicrophone&, FormMicrophoneDetect& p) {
        PageAccess::timeOut(p);
    };
    struct Row {
        const char* what;
        bool silent;    // the stand-in's test reports no own level
        bool listed;    // the bridge's microphones handed to the page
        bool inClass;   // the first start's flag
        bool ownAudio;  // the own audio flag of the lesson
        Step act;       // after the first start
        QStringList results;
        const char* picture;
        int lit;       // bars at the end
        bool stopped;  // the bridge's test ended by the page
    };
    const Row rows[] = {
        {"the stand-in's own report of volume 0 passes", false, true, false, true,
         [](DetectMicrophone&, FormMicrophoneDetect& p) {
             ASSERT_TRUE(waitFor([&] { return !PageAccess::detecting(p); }));
         },
         {"result(0x10)"}, "ok", 0, false},
        {"another user's indication changes nothing", true, true, false, true,
         [](DetectMicrophone& f, FormMicrophoneDetect&) {
             ASSERT_TRUE(fireVolume(77, 255, false));
             drainEvents();
             EXPECT_EQ(f.lit(), 0);
         },
         {}, "loading", 0, false},
        {"time-out in class, own audio on", true, true, true, true, timeOut, {"result(0x10)"},
         "ok", 0, true},
        {"time-out in class, own audio off", true, true, true, false, timeOut, {"result(0x20)"},
         "error", 0, true},
        {"time-out out of class", true, true, false, true, timeOut, {"result(0x20)"}, "error", 0, true},
        {"time-out in class without a microphone", true, false, true, true, timeOut,
         {"result(0x20)"}, "error", 0, true},
        {"after a pass the time-out does nothing; the bars follow until the stop", true, true,
         false, false,
         [](DetectMicrophone& f, FormMicrophoneDetect& p) {
             f.fireOwn(255);
             EXPECT_EQ(f.lit(), 23);
             PageAccess::timeOut(p);
             f.fireOwn(128);
             EXPECT_EQ(f.lit(), 11);
             p.stopDetect();
             f.fireOwn(255);
         },
         {"result(0x10)"}, "ok", 11, true},
        {"a stop before the time-out", true, true, true, true,
         [](DetectMicrophone&, FormMicrophoneDetect& p) {
             p.stopDetect();
             PageAccess::timeOut(p);
             ASSERT_TRUE(fireVolume(0, 200, true));
             drainEvents();
             PageAccess::timeOut(p);
         },
         {}, "loading", 0, true},
        {"two starts, then one time-out; the first start's flag holds", true, true, true, true,
         [](DetectMicrophone&, FormMicrophoneDetect& p) {
             p.startDetect(false);
             EXPECT_TRUE(PageAccess::timeoutTimer(p)->isActive());
             PageAccess::timeOut(p);
             PageAccess::timeOut(p);
         },
         {"result(0x10)"}, "ok", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        page = std::make_unique<FormMicrophoneDetect>();
        silenceMicrophone(row.silent);
        CKtVoCore::instance()->m_courseInfo.deviceState.audio = row.ownAudio;
        if (row.listed) fill();
        PageSignals sig(page.get());
        KtRtcTest::clearJournal();
        page->startDetect(row.inClass);
        EXPECT_EQ(PageAccess::title(*page)->text(), "Microphone Detecting");
        EXPECT_FALSE(PageAccess::link(*page)->isVisibleTo(page.get()));
        EXPECT_EQ(shownState(PageAccess::loading(*page)), "loading");
        QTimer* timer = PageAccess::timeoutTimer(*page);
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 10000);
        row.act(*this, *page);
        drainEvents();
        EXPECT_EQ(sig.only("result"), row.results);
        EXPECT_EQ(shownState(PageAccess::loading(*page)), row.picture);
        EXPECT_EQ(lit(), row.lit);
        // A result puts the title and the link back.
        if (!row.results.isEmpty()) {
            EXPECT_EQ(PageAccess::title(*page)->text(), "Micro");
            EXPECT_TRUE(PageAccess::link(*page)->isVisibleTo(page.get()));
        }
        // The bridge's test runs once however often it is started, and only a
        // result by time-out, or a stop, ends it.
        EXPECT_EQ(calls({"startRecordingDeviceTest"}), QStringList{"startRecordingDeviceTest(50)"});
        EXPECT_EQ(KtRtcTest::state().recordingTest, !row.stopped);
        page->stopDetect();
        page.reset();
        drainEvents();
    }
}

TEST_F(DetectMicrophone, BarsLightByTwentyThirds) {
    silenceMicrophone(true);
    page->startDetect(false);
    EXPECT_EQ(PageAccess::bars(*page)->bars().size(), 23);
    EXPECT_EQ(PageAccess::bars(*page)->bars().first()->size(), QSize(6, 10));
    const struct {
        int volume;
        int lit;
    } rows[] = {{255, 23}, {128, 11}, {11, 0}, {12, 1}, {0, 0}};
    for (const auto& row : rows) {
        fireOwn(row.volume);
        EXPECT_EQ(lit(), row.lit) << row.volume;
    }
    // Outside the scale: held to it, logged.
    LogCapture log;
    fireOwn(300);
    EXPECT_EQ(lit(), 23);
    fireOwn(-40);
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(log.count("outside 0-255"), 2);
}

TEST_F(DetectMicrophone, TheListAndTheInputVolume) {
    QSignalSpy changed(page.get(), &FormMicrophoneDetect::deviceChanged);
    CCommonComboBox* combo = PageAccess::combo(*page);
    EXPECT_EQ(combo->size(), QSize(320, 40));
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    const auto ids = [combo] {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i) + "=" + combo->itemData(i).toString();
        return out;
    };
    struct Row {
        const char* current;  // the bridge's current microphone
        int chosen;
    } rows[] = {{"mic-a", 0}, {"MIC-B", 1}, {"gone", 0}, {"", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.current);
        KtRtcTest::setCurrentDevice(KtRtcTest::DeviceKind::Recording, row.current);
        fill();
        EXPECT_EQ(ids(), (QStringList{"Desk Microphone=mic-a", "Headset Microphone=mic-b"}));
        EXPECT_EQ(combo->currentIndex(), row.chosen);
    }
    EXPECT_EQ(changed.count(), 0);

    // A pick goes to the dialog; the same item again is no pick.
    PageSignals sig(page.get());
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(1);
    EXPECT_EQ(sig.texts, QStringList{"device(2,mic-b)"});
    // Entries that cannot be chosen are logged and left out; none is an empty list.
    LogCapture log;
    page->setDeviceList({{"", "No Id"}, {"mic-x", "  "}, {"mic-y", "Line In"}});
    EXPECT_EQ(ids(), QStringList{"Line In=mic-y"});
    EXPECT_EQ(log.count("not listed"), 2);
    page->setDeviceList({});
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(sig.texts.size(), 1);

    // The slider sets the device at each change; the dialog's volume sets the slider only.
    CSpeakerSlider* slider = page->findChild<CSpeakerSlider*>("volume_slider");
    ASSERT_TRUE(slider);
    KtRtcTest::clearJournal();
    slider->slider()->setValue(40);
    slider->slider()->setValue(41);
    EXPECT_EQ(calls({"setRecordingDeviceVolume"}),
              (QStringList{"setRecordingDeviceVolume(102)", "setRecordingDeviceVolume(105)"}));
    emit page->sigUpdateMicVolume(70);
    EXPECT_EQ(slider->slider()->value(), 70);
    EXPECT_EQ(calls({"setRecordingDeviceVolume"}).size(), 2);
}

TEST_F(DetectMicrophone, TwoStartsHandleAnIndicationOnce) {
    silenceMicrophone(true);
    QSignalSpy volumes(page.get(), &FormMicrophoneDetect::sigUpdateVolume);
    page->startDetect(false);
    page->startDetect(false);
    EXPECT_EQ(volumes.count(), 2);  // each start darkens the bars
    fireOwn(200);
    EXPECT_EQ(volumes.count(), 3);
    EXPECT_EQ(volumes.last().first().toInt(), 200);
}

// ---- Bubbles of the three pages ----------------------------------------------------------

class DetectPageBubbles : public PagesFixture {
protected:
    // The mouse over the link and away: both asks arrive from the event loop.
    static void hover(QWidget* link, PageSignals& sig, const QStringList& expected) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(link, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        EXPECT_TRUE(sig.texts.isEmpty());
        drainEvents();
        EXPECT_EQ(sig.texts, expected);
        sig.texts.clear();
    }
    // A click on the empty list, then the box's 3000 ms slot.
    static void clickEmpty(CCommonComboBox* combo, PageSignals& sig, const QStringList& expected) {
        ASSERT_EQ(combo->count(), 0);
        QTest::mouseClick(combo, Qt::LeftButton);
        EXPECT_EQ(sig.texts, expected.mid(0, 1));
        QTimer* withdraw = nullptr;
        for (QTimer* t : combo->findChildren<QTimer*>())
            if (t->interval() == 3000) withdraw = t;
        ASSERT_TRUE(withdraw);
        EXPECT_TRUE(withdraw->isActive());
        withdraw->stop();
        QMetaObject::invokeMethod(withdraw, "timeout");
        EXPECT_EQ(sig.texts, expected);
        sig.texts.clear();
    }
};

TEST_F(DetectPageBubbles, AdviceOnHoverAndNoDataOnAnEmptyList) {
    FormMicrophoneDetect mic;
    PageSignals micSig(&mic);
    hover(PageAccess::link(mic), micSig, {"toast(2,true)", "toast(2,false)"});
    mic.setDeviceList({});
    clickEmpty(PageAccess::combo(mic), micSig, {"toast(4,true)", "toast(4,false)"});

    FormNetworkDetect network;
    PageSignals networkSig(&network);
    hover(PageAccess::link(network), networkSig, {"toast(1,true)", "toast(1,false)"});

    FormSpeakerDetect speaker;
    PageSignals speakerSig(&speaker);
    hover(speaker.findChild<CCommonLabel*>("speaker_tip_label"), speakerSig,
          {"toast(3,true)", "toast(3,false)"});
    speaker.setDeviceList({});
    clickEmpty(PageAccess::combo(speaker), speakerSig, {"toast(5,true)", "toast(5,false)"});
}

}  // namespace

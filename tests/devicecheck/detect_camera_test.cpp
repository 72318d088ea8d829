// The device detect dialog's camera and pen-tablet pages: the camera list
// and its verdict, the preview's three ways to start (the companion's own
// camera, a broadcaster's channel frames, the native camera test), the
// switch after the last pick, and the tablet's button and board.
#include "detectpagestest.h"

#include "harmlessprocess.h"
#include "logcapture.h"

#include <QTest>

#include <memory>

namespace {

using namespace DeviceCheckTest;
using KtGlobal::MediaType;

// Cameras of the streaming companion carry "yy" in ids and names, in any case.
const char kCompanionCameras[] =
    "[recording]\nmic-a = Desk Microphone\n"
    "[playback]\nspk-a = Speakers\n"
    "[video]\n"
    "YYcam-2 = yy Camera 2\n"
    "cam-a = Front Camera\n"
    "cam-b = USB Camera\n"
    "yy-cam1 = YY Virtual Camera\n"
    "[current]\nvideo = cam-a\n";

// Gives each test a page and a recorder of its signals, on an engine started with the companion's
// camera list. The two belong together: a test that replaces the page must also make a new
// recorder.
class DetectCamera : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function, so it has to be
        // asked for here before going on with half a fixture.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(AgoraTest::useDevices(QString::fromLatin1(kCompanionCameras)));
        // A new engine, so that its camera manager knows these cameras.
        manager().quit(true);
        ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString(), false));
        page = std::make_unique<FormCameraDetect>();
        sig = std::make_unique<PageSignals>(page.get());
    }
    void TearDown() override {
        // The camera test and the broadcaster role belong to shared objects, not to the page, and
        // would carry over into the next test if they weren't reset.
        CKtAgoraControl::instance()->stopCameraDetect();
        manager().setBroadCastRole(false);
        // The recorder was made from the page's raw pointer, so it goes before the page does.
        sig.reset();
        page.reset();
        PagesFixture::TearDown();
    }
    static QString currentCamera() { return QString::fromStdString(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Video).current); }
    // Reads the ids stored as item data, not the names the user sees.
    QStringList listed() const {
        QStringList ids;
        const CCommonComboBox* combo = PageAccess::combo(*page);
        for (int i = 0; i < combo->count(); ++i) ids << combo->itemData(i).toString();
        return ids;
    }
    QString chosen() const { return PageAccess::combo(*page)->currentData().toString(); }

    std::unique_ptr<FormCameraDetect> page;
    std::unique_ptr<PageSignals> sig;
};

TEST_F(DetectCamera, TheListReportsWhetherACameraIsThereAndChoosesTheCurrentOne) {
    // The current camera is matched without regard to case, and the entry keeps the list's
    // spelling: "CAM-B" selects "cam-b". An id that matches nothing, such as "gone", falls back to
    // the first entry. Entries with an empty id or a blank name are dropped, so a list of nothing
    // else reports 0x80, just like an empty one.
    struct Row {
        const char* name;
        QMap<QString, QString> devices;
        const char* current;  // the bridge's current camera
        QStringList listed;
        const char* chosen;
        QStringList signalsSeen;
    } rows[] = {
        {"current in another case",
         {{"cam-a", "Front Camera"}, {"cam-b", "USB Camera"}}, "CAM-B", {"cam-a", "cam-b"},
         "cam-b", {"result(0x40)"}},
        {"unmatched id: the first", {{"cam-a", "Front Camera"}, {"cam-b", "USB Camera"}},
         "gone", {"cam-a", "cam-b"}, "cam-a", {"result(0x40)"}},
        {"one camera", {{"cam-b", "USB Camera"}}, "cam-b", {"cam-b"}, "cam-b",
         {"result(0x40)"}},
        {"empty", {}, "cam-a", {}, "", {"result(0x80)"}},
        {"only unusable entries", {{"", "No Id"}, {"cam-x", " "}}, "cam-x", {}, "",
         {"result(0x80)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtRtcTest::setCurrentDevice(KtRtcTest::DeviceKind::Video, row.current);
        // Cleared after the current camera is set, so that a setDevice call seen below could only
        // come from filling the list.
        KtRtcTest::clearJournal();
        sig->texts.clear();
        page->setDeviceList(row.devices);
        EXPECT_EQ(listed(), row.listed);
        EXPECT_EQ(chosen(), row.chosen);
        EXPECT_EQ(sig->texts, row.signalsSeen);
        // Filling never switches: nothing pending, nothing applied.
        EXPECT_EQ(PageAccess::switchTimer(*page), nullptr);
        EXPECT_TRUE(calls({"setDevice"}).isEmpty());
    }
}

TEST_F(DetectCamera, AnIdListedTwiceIsOneEntry) {
    ASSERT_TRUE(AgoraTest::useDevices(
        "[video]\ncam-a = Front Camera\ncam-a = Front Camera Again\ncam-b = USB Camera\n"));
    page->setDeviceList(devicesOf(MediaType::VIDEO));
    // The page must offer one entry per id. Which of the two names wins is left open here.
    EXPECT_EQ(listed(), (QStringList{"cam-a", "cam-b"}));
}

TEST_F(DetectCamera, AClickOnTheEmptyListAsksForTheCameraBubble) {
    page->setDeviceList({});
    page->show();
    CCommonComboBox* combo = PageAccess::combo(*page);
    QTest::mouseClick(combo, Qt::LeftButton);
    QTimer* withdraw = nullptr;
    // The timer that withdraws the bubble is recognised by its interval of 3000 ms and then fired
    // by hand, which spares the test a wait of three seconds.
    for (QTimer* t : combo->findChildren<QTimer*>())
        if (t->interval() == 3000) withdraw = t;
    ASSERT_NE(withdraw, nullptr);
    QMetaObject::invokeMethod(withdraw, "timeout");
    EXPECT_EQ(sig->only("toast"), (QStringList{"toast(6,true)", "toast(6,false)"}));
}

TEST_F(DetectCamera, TheStartFollowsTheCurrentCameraTheCompanionAndTheRole) {
    KtVoTest::HarmlessProcesses companion(KtVoTest::tempRoot() + "/companion", "yyanchor");
    ASSERT_TRUE(companion.ready());
    // The rows add up to three rules. A companion camera with no companion running makes both "yy"
    // cameras current in turn, so yy-cam1 stays. A running companion is ended if another camera is
    // current, unless a broadcaster is in class. That same combination, another camera and a
    // broadcaster in class, is also the only one here without the native camera test and its
    // window; a broadcaster outside class, or one with a companion camera, still gets both.
    struct Row {
        const char* name;
        const char* current;
        bool running, inClass, broadcaster;
        QStringList applied;  // camera ids the page made current, in order
        const char* currentAfter;
        bool companionEnds, cameraTest, videoWindow;
    } rows[] = {
        {"yy, not running", "YYcam-2", false, false, false, {"setDevice(YYcam-2)", "setDevice(yy-cam1)"},
         "yy-cam1", false, true, true},
        {"yy, running, broadcaster in class", "YYcam-2", true, true, true, {}, "YYcam-2", false,
         true, true},
        {"another, running", "cam-b", true, false, false, {}, "cam-b", true, true, true},
        {"another, running, in class, not broadcaster", "cam-b", true, true, false, {}, "cam-b",
         true, true, true},
        {"another, not running, broadcaster outside class", "cam-b", false, false, true, {},
         "cam-b", false, true, true},
        {"another, running, broadcaster in class", "cam-b", true, true, true, {}, "cam-b", false,
         false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new page, so nothing that a stopped page keeps or has given up reaches
        // the next row.
        page = std::make_unique<FormCameraDetect>();
        sig = std::make_unique<PageSignals>(page.get());
        // As a user's earlier choice: the bridge keeps the camera's name.
        CKtAgoraControl::instance()->setCurDeviceWithId(MediaType::VIDEO, row.current);
        page->setDeviceList(devicesOf(MediaType::VIDEO));
        page->show();
        manager().setBroadCastRole(row.broadcaster);
        QProcess* running = row.running ? companion.start() : nullptr;
        if (row.running) ASSERT_NE(running, nullptr);
        // Cleared after the earlier choice was applied, since that went through the bridge too.
        // What remains is the work of startDetect() alone.
        KtRtcTest::clearJournal();
        KtVoTest::LogCapture log;
        page->startDetect(row.inClass);
        // Other processes' dialogs may end any copy of that name: what this
        // page did is its log line.
        EXPECT_EQ(log.contains("FormCameraDetect: ending yyanchor"), row.companionEnds);
        EXPECT_EQ(calls({"setDevice"}), row.applied);
        EXPECT_EQ(currentCamera(), row.currentAfter);
        EXPECT_EQ(chosen(), row.currentAfter);
        if (running) {
            // Waits only where the page is expected to end the process. In the other rows it would
            // normally still be running.
            if (row.companionEnds) EXPECT_TRUE(KtVoTest::HarmlessProcesses::waitEnded(running));
            // Ended here in any case, because a later row may need the companion not to be
            // running.
            running->kill();
            running->waitForFinished(5000);
        }
        EXPECT_EQ(KtRtcTest::state().cameraTest, row.cameraTest);
        if (row.cameraTest) {
            // Rendered into the tool window over the preview.
            const QStringList started = calls({"startDeviceTest"});
            ASSERT_EQ(started.size(), 1);
            EXPECT_NE(started.first(), "startDeviceTest(0)");
        }
        drainEvents();
        EXPECT_EQ(PageAccess::videoWindow(*page) != nullptr, row.videoWindow);
        page->stopDetect();
        EXPECT_FALSE(KtRtcTest::state().cameraTest);
        manager().setBroadCastRole(false);
    }
}

TEST_F(DetectCamera, ABroadcasterSeesOnlyItsOwnFramesUntilTheStop) {
    page->setDeviceList(devicesOf(MediaType::VIDEO));
    page->show();
    manager().setBroadCastRole(true);
    page->startDetect(true);
    CImageWidget* area = PageAccess::capture(*page);
    // The foreign frame comes first, while the preview is still empty; after an own frame, a
    // wrongly accepted one would be harder to tell apart. firePicture() returning true shows that
    // the frame was delivered and that the page itself turned it down.
    ASSERT_TRUE(firePicture(777, QSize(320, 240)));
    drainEvents();
    EXPECT_TRUE(area->image().isNull());
    ASSERT_TRUE(firePicture(ownUserId().toUInt(), QSize(320, 240)));
    drainEvents();
    ASSERT_FALSE(area->image().isNull());
    // The frame is 320 wide, but what is kept has been scaled to the width of the preview.
    EXPECT_EQ(area->image().width(), area->width());
    // QImage gives new contents a new cache key, so an equal key further down proves that no later
    // frame replaced the picture, not even one scaled to the same size.
    const qint64 before = area->image().cacheKey();
    KtVoTest::LogCapture log;
    page->stopDetect();
    // The bridge hears of the stop, though no camera test runs.
    EXPECT_TRUE(log.contains("StopCameraTest()")) << log.text().toStdString();
    ASSERT_TRUE(firePicture(ownUserId().toUInt(), QSize(640, 480)));
    drainEvents();
    EXPECT_EQ(area->image().cacheKey(), before);
    // The render window is gone for good: a later native start uses the area.
    manager().setBroadCastRole(false);
    KtRtcTest::clearJournal();
    page->startDetect(false);
    EXPECT_EQ(calls({"startDeviceTest"}).size(), 1);
    EXPECT_EQ(PageAccess::videoWindow(*page), nullptr);
}

TEST_F(DetectCamera, PicksInQuickSuccessionSwitchOnceToTheLastAfterARefill) {
    KtVoTest::HarmlessProcesses companion(KtVoTest::tempRoot() + "/companion", "yyanchor");
    ASSERT_TRUE(companion.ready());
    page->setDeviceList(devicesOf(MediaType::VIDEO));
    QProcess* running = companion.start();
    ASSERT_NE(running, nullptr);
    CCommonComboBox* combo = PageAccess::combo(*page);
    sig->texts.clear();
    KtRtcTest::clearJournal();
    KtVoTest::LogCapture log;
    combo->setCurrentIndex(combo->findData("cam-b"));
    // Ended at the first pick.
    EXPECT_TRUE(KtVoTest::HarmlessProcesses::waitEnded(running, 10000));
    // The timer exists only while a switch is pending. It delays the switch itself; the companion
    // is ended at once, at the first pick.
    QTimer* timer = PageAccess::switchTimer(*page);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1200);
    EXPECT_TRUE(timer->isSingleShot());
    combo->setCurrentIndex(combo->findData("yy-cam1"));
    combo->setCurrentIndex(combo->findData("YYcam-2"));
    // A further pick uses the same timer and doesn't add a second one. The picks cam-b, yy-cam1
    // and YYcam-2 therefore lead to a single switch, to YYcam-2.
    EXPECT_EQ(PageAccess::switchTimer(*page), timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(log.count("FormCameraDetect: ending yyanchor before a camera switch"), 1);
    // A refill while pending keeps the last pick.
    page->setDeviceList(devicesOf(MediaType::VIDEO));
    // Filling the list normally selects the bridge's current camera, which is still cam-a here.
    // Without the pending id, the user's pick would be lost.
    EXPECT_EQ(PageAccess::pendingCamera(*page), "YYcam-2");
    EXPECT_TRUE(sig->only("device").isEmpty());
    // Runs the delayed step directly instead of waiting 1200 ms. It must send one signal and clear
    // both the timer and the pending id, so that the next pick starts afresh.
    PageAccess::switchNow(*page);
    EXPECT_EQ(sig->only("device"), QStringList{"device(1,YYcam-2)"});
    EXPECT_EQ(PageAccess::switchTimer(*page), nullptr);
    EXPECT_TRUE(PageAccess::pendingCamera(*page).isEmpty());
    // The page only asks: the dialog's queued connection switches.
    EXPECT_TRUE(calls({"setDevice"}).isEmpty());
}

TEST_F(DetectCamera, APageDestroyedWithASwitchPendingSendsNothing) {
    page->setDeviceList(devicesOf(MediaType::VIDEO));
    // In id order the list is YYcam-2, cam-a, cam-b, yy-cam1, so index 2 is cam-b. It has to
    // differ from the selected cam-a, as a combo box reports no change when the same index is set
    // again.
    PageAccess::combo(*page)->setCurrentIndex(2);
    ASSERT_NE(PageAccess::switchTimer(*page), nullptr);
    // Outlives the page, so a signal sent during its destruction, or by an event still in the
    // queue, would be caught as well.
    QStringList seen;
    QObject::connect(page.get(), &FormCameraDetect::deviceChanged,
                     [&](MediaType, const QString& id) { seen << id; });
    page.reset();
    drainEvents();
    EXPECT_TRUE(seen.isEmpty());
}

// Needs no cameras, so it uses the base fixture as it is, and the test makes its page itself.
class DetectTablet : public PagesFixture {};

TEST_F(DetectTablet, ASecondTapKeepsTheButtonCheckedAndResetClearsAll) {
    FormTabletDetect page;
    page.show();
    QPushButton* button = PageAccess::button(page);
    CDrawingBoardWidget* board = PageAccess::board(page);
    ASSERT_TRUE(button && board);
    EXPECT_EQ(button->size(), QSize(60, 60));
    EXPECT_EQ(board->size(), QSize(245, 56));
    // Neither used: reset still leaves both clear.
    page.reset();
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(board->shapes().isEmpty());
    // An ordinary checkable button would be unchecked again by the second tap, so that round is
    // the one that shows the difference.
    for (int tap = 1; tap <= 3; ++tap) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(button->isChecked()) << tap;
    }
    // The whole drag, from (10, 10) to (60, 30), lies within the board's 245 by 56 pixels, so it
    // leaves a shape for reset() to remove.
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(board, QPoint(60, 30));
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_FALSE(board->shapes().isEmpty());
    page.reset();
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(board->shapes().isEmpty());
    // And the next tap checks it again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
}

}  // namespace

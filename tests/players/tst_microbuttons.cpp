// The micro-lecture window's buttons: the page message each one sends through
// the study room's window, and the usage event it tracks.
#include "aulinstudyroomwindow.h"
#include "cmediaplayermanager.h"
#include "cmicrovideoplayerwidget.h"
#include "cstudyroommanager.h"
#include "ktstore.h"
#include "limitmoveposwidget.h"
#include "mediaplayersdk_testcontrol.h"
#include "pagesinkrecorder.h"
#include "playerstest.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>

using namespace MediaTest;
using PlayersTest::drain;
using PlayersTest::entry;

// A study room window, whose micro lecture page's message signal is the
// window base's.
using MicroPageWindow = CAulinStudyRoomWindow;

namespace {

// Copies the queued usage events out through takeAll's out parameter. The nodes carry row ids,
// which clearEvents() needs to remove them.
QList<TrackEventNode> takeEvents() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    return nodes;
}

// Removes exactly the rows just read, by id. An empty queue simply gives an empty id list.
void clearEvents() {
    QList<int> ids;
    for (const TrackEventNode& n : takeEvents()) ids << n.rowId;
    KtStore::instance().clearNodesByIds(ids, true);
}

class MicroButtons : public ::testing::Test {
protected:
    void SetUp() override {
        PlayersTest::resetAll();
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();  // queued only, never sent
        clearEvents();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
        // The core holds a bare pointer to a fixture member, so TearDown() must null it before the
        // fixture destroys m_page.
        core->m_mainWindow = &m_page;
    }
    // The order matters: close the window, let its queued calls and deferred deletes run, wait
    // until no player is left, then wait for the threads. Only after that are the core's pointer
    // and role cleared, since closing may still read them.
    void TearDown() override {
        CMediaPlayerManager::instance()->closeMicroVideo();
        drain();
        waitFor([] {
            drain();
            return KtMediaPlayerTest::livePlayers() == 0;
        });
        EXPECT_TRUE(KtMediaPlayerTest::waitForThreads(scaled(10000)));
        clearEvents();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_mainWindow = nullptr;
        core->m_loginInfo.selfUser.role.clear();
        PlayersTest::resetAll();
    }
    // Opens clip "1" as kind 2. The ids in the tests' video lists are matched against this "1" to
    // find what comes next.
    CMicroVideoPlayerWidget* open() {
        MediaInfo info;
        info.mediaId = QStringLiteral("1");
        info.mediaUrl = QString::fromStdString(media().mp4);
        info.spareNumber = 2;
        CMediaPlayerManager::instance()->openMicroVideo(info, QRect(0, 0, 800, 450),
                                                        QRect(0, 0, 1920, 1080), nullptr);
        return CMediaPlayerManager::instance()->microVideoPlayer();
    }
    // Before the window: its courseware page gets no browser.
    struct NoBrowser {
        NoBrowser() { WebPanelsTest::PageSinkRecorder::install(); }
        ~NoBrowser() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } m_noBrowser;
    // Members are built in declaration order and destroyed in reverse, so the recorder is in place
    // for this window's whole life. Swapping the two would break that.
    MicroPageWindow m_page;
};

TEST_F(MicroButtons, EachButtonTellsThePageAndTracks) {
    struct Row {
        const char* what;
        QList<StartStudyMicroUserVideo> list;
        bool exam;
        int action;
        const char* target;  // null: no page message
        const char* eventId;
    };
    // What is left in the list picks the action. With "1" playing and "2" not completed the button
    // offers "2" (action 0). With nothing next, an exam task gives action 1 and no exam task gives
    // action 2.
    const std::vector<Row> rows = {
        {"next section",
         {entry("1", false), entry("2", false)},
         false,
         0,
         nullptr,
         "pc_stu_zbj_zxms_bfxgwk"},
        {"go question", {entry("1", true)}, true, 1, "exam", "pc_stu_zbj_zxms_djst"},
        {"exit micro lesson", {entry("1", true)}, false, 2, "exit", "pc_stu_zbj_zxms_tcwk"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMicroVideoPlayerWidget* window = open();
        ASSERT_TRUE(window);
        window->setExistExamTask(row.exam);
        window->setVideoList(row.list);
        QSignalSpy messages(&m_page, &MicroPageWindow::sigSendMicroVideoJsMessageToWebView);
        // Opening the window may have queued events of its own, so the queue is emptied just
        // before the part under test.
        clearEvents();
        window->onPlayCompleted();
        // With no next video, completion waits for another list. Handing over the same one is
        // enough to end the wait and settle optionAction().
        if (window->pendingCompletion()) window->setVideoList(row.list);  // the fresh list
        ASSERT_EQ(window->optionAction(), row.action);
        window->optionButton()->click();
        drain();
        if (row.target) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.at(0).at(0).toString(), "exit_micro_lesson_player");
            EXPECT_EQ(messages.at(0).at(1).toString(),
                      QStringLiteral(R"({"target":"%1"})").arg(row.target));
        } else {
            EXPECT_EQ(messages.count(), 0);
        }
        QStringList tracked;
        for (const TrackEventNode& n : takeEvents()) tracked << n.event.eid();
        // Looks for the expected id among all queued events, because playback and completion may
        // track others besides the click.
        EXPECT_TRUE(tracked.contains(QString::fromLatin1(row.eventId)))
            << tracked.join(' ').toStdString();
        // Closed and drained here so that the next row starts with a new window and not one
        // already completed.
        CMediaPlayerManager::instance()->closeMicroVideo();
        drain();
    }
}

// The window's own close button reports a different target from the "exit" button of the
// completion panel, though both use the same signal.
TEST_F(MicroButtons, CloseTellsThePageMicroLesson) {
    CMicroVideoPlayerWidget* window = open();
    ASSERT_TRUE(window);
    QSignalSpy messages(&m_page, &MicroPageWindow::sigSendMicroVideoJsMessageToWebView);
    window->onBtCloseClicked();
    drain();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(1).toString(), R"({"target":"microLesson"})");
}

}  // namespace

#include "tst_microbuttons.moc"

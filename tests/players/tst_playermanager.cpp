// The media player manager, the teacher's video sync, the micro-lecture window
// and the AI replay video window, offscreen over the media player stand-in.
#include "aulinstudyroomwindow.h"
#include "pagesinkrecorder.h"
#include "caivideoplayerwidget.h"
#include "caudioplayerwidget.h"
#include "classroomwindowdouble.h"
#include "cmediaplayermanager.h"
#include "cmicrovideoplayerwidget.h"
#include "cstudyroommanager.h"
#include "csyncvideoplayercontrol.h"
#include "cvideoplayerwidget.h"
#include "limitmoveposwidget.h"
#include "mediaplayersdk_testcontrol.h"
#include "mediaslider.h"
#include "playerstest.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace MediaTest;
using PlayersTest::drain;
using PlayersTest::entry;
using PlayersTest::video;
namespace Control = KtMediaPlayerTest;

namespace {

// Queued calls and the windows' deferred deletes.
class Players : public ::testing::Test {
protected:
    // Starts each case as a teacher before the lesson. Tests that need syncing, a delayed close or
    // a student's view change the role or progress themselves, before the call that reads it.
    void SetUp() override {
        PlayersTest::resetAll();
        ASSERT_FALSE(media().mp4.empty());
        setRole(QStringLiteral("TEACHER"));
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
    }
    void TearDown() override {
        CMediaPlayerManager* m = CMediaPlayerManager::instance();
        m->closeClassPlayers();
        m->closeToolPlayers();
        m->closeMicroVideo();
        m->closeAiVideo();
        // Comes after the closes, so that a delayed close left over from the test, or scheduled by
        // them, cannot fire during the next case.
        m->cancelPendingClose();
        drain();
        // Windows go through deferred deletes, so the event queue has to be drained on every poll.
        // Without that the live player count might never reach 0.
        waitFor([] {
            drain();
            return Control::livePlayers() == 0;
        });
        EXPECT_TRUE(Control::waitForThreads(scaled(10000)));
        CKtVoCore* core = CKtVoCore::instance();
        core->m_mainWindow = nullptr;
        core->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
        core->m_courseInfo.courseMark = 0;
        core->m_courseInfo.grindingScenario = 0;
        core->m_loginInfo.selfUser.role.clear();
        // A reset keeps the basic-info text: a case's title goes by hand.
        CStudyRoomManager::instance()->reset();
        CStudyRoomManager::instance()->setStudyRoomBasicInfo(QString());
        PlayersTest::resetAll();
    }
    // Writes the role straight into the core's login info. It takes effect for later calls;
    // windows already open are not touched here.
    static void setRole(const QString& role) {
        CKtVoCore::instance()->m_loginInfo.selfUser.role = role;
    }
    CMediaPlayerManager* manager() const { return CMediaPlayerManager::instance(); }
};

// ---- Sizes, kinds and places -------------------------------------------------------------

TEST(PlayerManagerRules, DefaultSizesInAnArea) {
    struct Row {
        QRect area;
        QSize fallback;
        QSize want;
    };
    // The fallback size is used when it fits. 640x448 does not fit in 600x400, and the result is
    // 56% of each side: 336x224. 742 is wider than 700, and there the result is 63% of each side:
    // 441x504.
    const std::vector<Row> rows = {
        {QRect(0, 0, 1280, 720), QSize(640, 448), QSize(640, 448)},
        {QRect(0, 0, 600, 400), QSize(640, 448), QSize(336, 224)},
        {QRect(0, 0, 700, 800), QSize(742, 500), QSize(441, 504)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CMediaPlayerManager::defaultSizeIn(row.area, row.fallback), row.want)
            << row.area.width() << "x" << row.area.height();
    // Half of the spare room is added to the area's own origin: 10 + (100 - 40) / 2 = 40 and 20 +
    // (50 - 20) / 2 = 35.
    EXPECT_EQ(CMediaPlayerManager::centredIn(QRect(10, 20, 100, 50), QSize(40, 20)),
              QPoint(40, 35));
}

TEST(PlayerManagerRules, AudioOrVideo) {
    struct Row {
        int kind;
        const char* url;
        bool audio;
    };
    // Kind 0 is decided by the URL, and the match on ".mp4" is case-sensitive, so "a.MP4" counts
    // as audio. The other kinds ignore the URL: 2 is video even for an mp3, while 1 and 3 are
    // audio even for an mp4.
    const std::vector<Row> rows = {
        {0, "http://x/a.MP4", true},  {0, "http://x/a.mp4", false}, {0, "http://x/a.mp3", true},
        {2, "http://x/a.mp3", false}, {1, "http://x/a.mp4", true},  {3, "http://x/a.mp4", true},
    };
    for (const Row& row : rows) {
        MediaInfo info;
        info.spareNumber = row.kind;
        info.mediaUrl = QString::fromLatin1(row.url);
        EXPECT_EQ(CMediaPlayerManager::instance()->isAudioMedia(&info), row.audio)
            << row.kind << " " << row.url;
        EXPECT_EQ(mediaKind(info), row.kind);
    }
    // Null is accepted and answered as audio, so a caller that gets false knows it has a media
    // info to read.
    EXPECT_TRUE(CMediaPlayerManager::instance()->isAudioMedia(nullptr));
}

TEST_F(Players, StudentGetsABarePictureAndNoAudio) {
    setRole(QStringLiteral("STUDENT"));
    const QRect area(0, 0, 1280, 720);
    MediaInfo audio = video(QStringLiteral("5"));
    // Kind 1 makes this audio whatever its URL says, so the student's open must leave no audio
    // player behind.
    audio.spareNumber = 1;
    manager()->openMedia(audio, area, nullptr);
    EXPECT_FALSE(manager()->classAudioPlayer());
    manager()->openMedia(video(), area, nullptr);
    ASSERT_TRUE(manager()->classVideoPlayer());
    // The button still exists as a child and is merely hidden. findChild() would return null, and
    // this line would crash, if the button were removed or renamed.
    EXPECT_FALSE(
        manager()->classVideoPlayer()->findChild<QPushButton*>("play_button")->isVisible());
    EXPECT_EQ(manager()->classVideoPlayer()->size(), QSize(640, 448));
    // Students close nothing of the courseware.
    manager()->closeCoursewarePlayers();
    EXPECT_TRUE(manager()->classVideoPlayer());
}

TEST_F(Players, CommandGeometryAndCentredDefault) {
    setRole(QStringLiteral("STUDENT"));
    const QRect area(0, 0, 1280, 720);  // the 16:9 rectangle is the area itself
    MediaInfo placed = video();
    placed.left = 10;
    placed.top = 20;
    placed.width = 50;
    placed.height = 50;
    manager()->openMediaFromSignal(placed, area, nullptr, false);
    ASSERT_TRUE(manager()->classVideoPlayer());
    // The four values are percentages of the area: 10% of 1280 is 128, 20% of 720 is 144, and half
    // of each side gives 640x360.
    EXPECT_EQ(manager()->classVideoPlayer()->geometry(), QRect(128, 144, 640, 360));
    EXPECT_TRUE(manager()->videoOpenedRemotely());
    // A plain open of another video clears the remote mark which openMediaFromSignal() had set.
    manager()->openMedia(video(QStringLiteral("12")), area, nullptr);
    EXPECT_FALSE(manager()->videoOpenedRemotely());
    // No geometry and no window to take the place of: centred.
    manager()->closeVideoPlayer();
    manager()->openMedia(video(QStringLiteral("13")), area, nullptr);
    // The default 640x448 fits the area, which leaves (1280 - 640) / 2 = 320 and (720 - 448) / 2 =
    // 136.
    EXPECT_EQ(manager()->classVideoPlayer()->geometry(), QRect(320, 136, 640, 448));
}

TEST_F(Players, GeometryBeyondReasonIsIgnored) {
    setRole(QStringLiteral("STUDENT"));
    const QRect area(0, 0, 1280, 720);
    // One value out of range is enough to discard the whole geometry: the width of 50 is
    // reasonable, yet it is not applied either.
    MediaInfo wild = video();
    wild.left = 1e300;  // a peer's value no window can take
    wild.width = 50;
    manager()->openMediaFromSignal(wild, area, nullptr, false);
    ASSERT_TRUE(manager()->classVideoPlayer());
    // Centred at the default size instead.
    EXPECT_EQ(manager()->classVideoPlayer()->geometry(), QRect(320, 136, 640, 448));
    // A move has no default to fall back on. With the same bad values the window must stay exactly
    // where it was.
    const QRect before = manager()->classVideoPlayer()->geometry();
    manager()->moveVideo(wild);
    EXPECT_EQ(manager()->classVideoPlayer()->geometry(), before);
}

TEST_F(Players, TeachersAudioMixesOutsideRecRoomsAndPlaysLocallyInOne) {
    const QRect area(100, 50, 1280, 720);
    MediaInfo audio = video(QStringLiteral("61"));
    audio.spareNumber = 1;
    struct Row {
        const char* what;
        bool recRoom;
        int playerType;
    };
    // The second round opens the same audio without closing the first player, so the switch from
    // type 1 to type 0 must also work over an open window.
    for (const Row& row : std::vector<Row>{{"lesson", false, 1}, {"REC room", true, 0}}) {
        SCOPED_TRACE(row.what);
        // Both core fields are set together for the REC room and both are put back to 0 for the
        // lesson. TearDown() resets them as well.
        CKtVoCore::instance()->m_courseInfo.courseMark = row.recRoom ? 4 : 0;
        CKtVoCore::instance()->m_courseInfo.grindingScenario = row.recRoom ? 4 : 0;
        manager()->openMedia(audio, area, nullptr);
        ASSERT_TRUE(manager()->classAudioPlayer());
        EXPECT_EQ(manager()->classAudioPlayer()->playerType(), row.playerType);
        // No geometry: 10 px in from the area's left, 106 px above its last row.
        EXPECT_EQ(manager()->classAudioPlayer()->pos(), QPoint(110, 50 + 719 - 106));
    }
}

TEST_F(Players, AReplacingVideoKeepsPlaceAndFullSize) {
    const QRect area(0, 0, 1280, 720);
    manager()->openMedia(video(), area, nullptr);
    ASSERT_TRUE(manager()->classVideoPlayer());
    manager()->classVideoPlayer()->onBtMaxClicked();
    ASSERT_TRUE(manager()->classVideoPlayer()->isFullSize());
    // The new request asks for no particular size. It is the window being replaced that passes its
    // full-size state on.
    MediaInfo next = video(QStringLiteral("12"));
    manager()->openMediaFromSignal(next, area, nullptr, false);
    ASSERT_TRUE(manager()->classVideoPlayer());
    EXPECT_EQ(manager()->classVideoPlayer()->mediaId(), "12");
    EXPECT_TRUE(manager()->classVideoPlayer()->isFullSize());
    // The caller's own MediaInfo carries the full-size state after the call, so whoever uses it
    // next sees the state the window really has.
    EXPECT_TRUE(next.fullScreen);
}

TEST_F(Players, AutoOpenSparesARemotelyOpenedVideo) {
    const QRect area(0, 0, 1280, 720);
    MediaInfo remote = video(QStringLiteral("21"));
    manager()->openMediaFromSignal(remote, area, nullptr, false);
    // An automatic open gives way to a video opened by a signal: "22" is dropped and "21" stays.
    // Once the mark is gone, the same call goes through.
    manager()->autoOpenMedia(video(QStringLiteral("22")), area, nullptr);
    EXPECT_EQ(manager()->classVideoPlayer()->mediaId(), "21");
    // The teacher's courseware close spares it too.
    manager()->closeCoursewarePlayers();
    EXPECT_TRUE(manager()->classVideoPlayer());
    // Not part of the courseware: the mark goes, and the next auto open replaces it.
    manager()->updateRemoteOpenFlags();
    EXPECT_FALSE(manager()->videoOpenedRemotely());
    manager()->autoOpenMedia(video(QStringLiteral("22")), area, nullptr);
    EXPECT_EQ(manager()->classVideoPlayer()->mediaId(), "22");
}

TEST_F(Players, DelayedCloseIsCancelledByAnOpen) {
    // Set before the click, because the close handler schedules a delayed close during the lesson
    // alone.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    const QRect area(0, 0, 1280, 720);
    manager()->openMedia(video(QStringLiteral("31")), area, nullptr);
    manager()->classVideoPlayer()->onBtCloseClicked();
    drain();
    // The window itself goes at once. What is delayed is the handling of the closed media id,
    // which waits for 500 ms in pendingCloseMediaId().
    EXPECT_FALSE(manager()->classVideoPlayer());
    EXPECT_EQ(manager()->pendingCloseMediaId(), "31");
    EXPECT_TRUE(manager()->closeTimer().isActive());
    EXPECT_EQ(manager()->closeTimer().interval(), 500);
    // Reopened at once: the open request cancels the close.
    manager()->openMedia(video(QStringLiteral("32")), area, nullptr);
    // The id and the timer must be cleared together. If either survived, the close of "31" could
    // still be carried out after "32" has opened.
    EXPECT_TRUE(manager()->pendingCloseMediaId().isEmpty());
    EXPECT_FALSE(manager()->closeTimer().isActive());
    // Outside the lesson nothing is scheduled.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("AFTER_LESSON");
    // This closes "32", opened above while the lesson was on. The progress at the time of the
    // click counts, not the one at the time of the open.
    manager()->classVideoPlayer()->onBtCloseClicked();
    EXPECT_FALSE(manager()->closeTimer().isActive());
}

TEST_F(Players, AreaMovesDragTheWindows) {
    const QRect area(0, 0, 1280, 720);
    manager()->openMedia(video(), area, nullptr);
    const QPoint before = manager()->classVideoPlayer()->pos();
    manager()->onWebViewRectChanged(QRect(40, 30, 1280, 720));
    // The class video moves by the shift of the area's origin, here from (0, 0) to (40, 30). This
    // keeps its place relative to the courseware, even after the user has dragged it.
    EXPECT_EQ(manager()->classVideoPlayer()->pos(), before + QPoint(40, 30));
    // The micro-lecture player fills the area.
    setRole(QStringLiteral("STUDENT"));
    // The second rectangle is far larger than the first. The later check shows that the window
    // takes the changed area itself as its geometry.
    manager()->openMicroVideo(video(QStringLiteral("41")), QRect(0, 0, 800, 450),
                              QRect(0, 0, 1920, 1080), nullptr);
    ASSERT_TRUE(manager()->microVideoPlayer());
    manager()->onWebViewRectChanged(QRect(10, 10, 900, 500));
    EXPECT_EQ(manager()->microVideoPlayer()->geometry(), QRect(10, 10, 900, 500));
}

TEST_F(Players, ToolPlayersOpenPausedAndRecentre) {
    const QRect home(0, 0, 1280, 800);
    manager()->openHomeMedia(video(), QPoint(0, 0), home, nullptr);
    ASSERT_TRUE(manager()->toolVideoPlayer());
    EXPECT_EQ(manager()->toolVideoPlayer()->size(), QSize(742, 500));
    // Tool videos use a default of 742x500, centred in the home window: (1280 - 742) / 2 = 269 and
    // (800 - 500) / 2 = 150.
    EXPECT_EQ(manager()->toolVideoPlayer()->geometry().topLeft(), QPoint(269, 150));
    // Recentred by its frame's size.
    const QRect moved(100, 0, 1280, 800);
    manager()->onHomeWindowRectChanged(moved);
    // The expected point is computed from the frame's size at run time, since a window frame's
    // extent depends on the platform. A fixed number could fail on another one.
    EXPECT_EQ(manager()->toolVideoPlayer()->geometry().topLeft(),
              CMediaPlayerManager::centredIn(moved,
                                             manager()->toolVideoPlayer()->frameGeometry().size()));
    manager()->closeToolPlayers();
    drain();
    EXPECT_FALSE(manager()->toolVideoPlayer());
}

// ---- The teacher's sync ------------------------------------------------------------------

TEST_F(Players, SyncSecondsAndTheTeachersRule) {
    // Must be set before the control is built: its 3000 ms progress timer is expected to be
    // running right after construction.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    MediaInfo info = video();
    CSyncVideoPlayerControl control(&info, nullptr);
    EXPECT_TRUE(control.progressTimer().isActive());
    EXPECT_EQ(control.progressTimer().interval(), 3000);
    struct Row {
        int ms;
        qint64 seconds;
    };
    // Seconds are rounded to the nearest, 1499 ms to 1 and 1500 ms to 2, while the milliseconds
    // are kept as they are. The row with 0 comes last on purpose for the check below, which needs
    // a stored 0 to show that 5000 was not taken.
    for (const Row& row : std::vector<Row>{{1499, 1}, {1500, 2}, {0, 0}}) {
        control.syncProgress(row.ms, false, false);
        EXPECT_EQ(control.info().mediaProgress, row.seconds) << row.ms;
        EXPECT_EQ(control.info().mediaProgressMillis, row.ms);
    }
    // Outside the lesson, or for a student, nothing is stored or sent.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
    control.syncProgress(5000, false, false);
    EXPECT_EQ(control.info().mediaProgressMillis, 0);
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    setRole(QStringLiteral("STUDENT"));
    // The lesson is on again here, so the student's role alone must be what makes canSync()
    // refuse.
    EXPECT_FALSE(CSyncVideoPlayerControl::canSync());
    // The slot reads the window's position; without one it does nothing.
    control.onSyncVideoProgess();
}

TEST_F(Players, NullLimitRectSendsNoOpenOrAdjust) {
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    // Built directly and not through the manager, so no limit rect is ever given to it. Without
    // one there is no area to express the window's place in percentages of.
    auto* window = new CVideoPlayerWidget;
    MediaInfo info = video();
    auto* control = new CSyncVideoPlayerControl(&info, window);
    window->setSyncControl(control);
    window->syncOpenStateAt(2000, false);
    window->syncPosition();
    // syncOpenStateAt() was called with 2000, so a 0 here shows that it returned before storing
    // anything.
    EXPECT_EQ(control->info().mediaProgressMillis, 0);
    // Progress still goes.
    window->syncProgress(2000, true, true);
    EXPECT_EQ(control->info().mediaProgressMillis, 2000);
    delete window;
}

TEST_F(Players, RecordedOpenReplaysToTheSameShares) {
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    const QRect teacherArea(0, 0, 1280, 720);
    MediaInfo placed = video();
    placed.left = 10;
    placed.top = 20;
    placed.width = 50;
    placed.height = 50;
    manager()->openMediaFromSignal(placed, teacherArea, nullptr, false);
    // The teacher re-announces: the percentages the class receives.
    CVideoPlayerWidget* teacher = manager()->classVideoPlayer();
    ASSERT_TRUE(teacher);
    MediaInfo sent;
    {
        // Gives the window a fresh control, so that the values read below come from this
        // announcement and not from an earlier one.
        auto* control = new CSyncVideoPlayerControl(&placed, teacher);
        teacher->setSyncControl(control);
        teacher->syncOpenStateAt(0, true);
        // Taken as a copy, because the next open may replace the teacher's window and its control
        // with it.
        sent = control->info();
    }
    // The shares went from percent to pixels and back, so they are compared as floats with a small
    // tolerance and not for exact equality.
    EXPECT_FLOAT_EQ(float(sent.left), 10.f);
    EXPECT_FLOAT_EQ(float(sent.top), 20.f);
    EXPECT_FLOAT_EQ(float(sent.width), 50.f);
    EXPECT_FLOAT_EQ(float(sent.height), 50.f);
    // A student with another area covers the same shares of it.
    setRole(QStringLiteral("STUDENT"));
    const QRect studentArea(100, 50, 1920, 1080);
    manager()->openMediaFromSignal(sent, studentArea, nullptr, false);
    // The same shares of 1920x1080 are 10% = 192, 20% = 216 and half of each side = 960x540. The
    // area's own origin (100, 50) is then added.
    EXPECT_EQ(manager()->classVideoPlayer()->geometry(), QRect(100 + 192, 50 + 216, 960, 540));
}

// ---- Micro lectures ----------------------------------------------------------------------

class MicroPlayer : public Players {
protected:
    // The base SetUp() has to run first: it sets the teacher's role and PRE_LESSON, which would
    // otherwise overwrite the student's role and IN_LESSON set here.
    void SetUp() override {
        Players::SetUp();
        setRole(QStringLiteral("STUDENT"));
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        CStudyRoomManager::instance()->m_currentRoom.microLesson.update(77);
        manager()->openMicroVideo(video(QStringLiteral("1")), QRect(0, 0, 800, 450),
                                  QRect(0, 0, 800, 450), nullptr);
        // A fatal failure in SetUp() makes gtest skip the test body, so the tests may use window()
        // without checking it for null.
        ASSERT_TRUE(manager()->microVideoPlayer());
    }
    // Asks the manager on each call and keeps no pointer, so a replaced window is picked up.
    CMicroVideoPlayerWidget* window() const { return manager()->microVideoPlayer(); }
};

TEST_F(MicroPlayer, NextVideoTable) {
    struct Row {
        const char* what;
        const char* current;
        QList<StartStudyMicroUserVideo> list;
        const char* next;  // null: none
    };
    // The search goes forward from the current video, wraps round at the end and skips completed
    // entries. From "2" it passes the completed "3" and finds "1". The current video is never
    // offered, even when it is not completed itself, and a current id missing from the list gives
    // null.
    const std::vector<Row> rows = {
        {"first offers the second",
         "1",
         {entry("1", false), entry("2", false), entry("3", true)},
         "2"},
        {"second wraps to the first",
         "2",
         {entry("1", false), entry("2", false), entry("3", true)},
         "1"},
        {"all others completed",
         "2",
         {entry("1", true), entry("2", false), entry("3", true)},
         nullptr},
        {"one entry", "1", {entry("1", false)}, nullptr},
        {"not in the list", "9", {entry("1", false), entry("2", false)}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Changes the id alone and opens nothing, so one window can serve all rows.
        window()->setMediaId(QString::fromLatin1(row.current));
        window()->setVideoList(row.list);
        const StartStudyMicroUserVideo* next = window()->nextVideo();
        if (row.next) {
            ASSERT_TRUE(next);
            EXPECT_EQ(next->videoId, QString::fromLatin1(row.next));
        } else {
            EXPECT_FALSE(next);
        }
    }
}

TEST_F(MicroPlayer, CompletionPanelAndItsTexts) {
    // "1" is playing and "2" is not completed, so there is a next video and the panel shows at
    // once, with action 0 and a 5000 ms countdown.
    window()->setVideoList({entry("1", false), entry("2", false)});
    window()->onPlayCompleted();
    ASSERT_TRUE(window()->completedPanel()->isVisible());
    EXPECT_EQ(window()->optionAction(), 0);
    EXPECT_EQ(window()->optionTitleLabel()->text(), "next section:video 2");
    EXPECT_TRUE(window()->nextTimer()->isActive());
    EXPECT_EQ(window()->nextTimer()->interval(), 5000);
    // An open hides the panel and stops the countdown.
    window()->openMedia(QString::fromStdString(media().mp4), 0, false);
    EXPECT_FALSE(window()->completedPanel()->isVisible());
    EXPECT_FALSE(window()->nextTimer()->isActive());
    // Nothing next, an exam: completion waits for a fresh list.
    window()->setExistExamTask(true);
    CStudyRoomManager::instance()->setStudyRoomBasicInfo(QStringLiteral("Unit 3"));
    // The one entry is completed, which leaves no next video. onPlayCompleted() then records the
    // completion and shows nothing yet.
    window()->setVideoList({entry("1", true)});
    window()->onPlayCompleted();
    EXPECT_TRUE(window()->pendingCompletion());
    EXPECT_FALSE(window()->completedPanel()->isVisible());
    // The same content as before: it is the arrival of a list that ends the wait, not a change in
    // it. The exam flag set earlier then selects action 1.
    window()->setVideoList({entry("1", true)});
    EXPECT_FALSE(window()->pendingCompletion());
    EXPECT_TRUE(window()->completedPanel()->isVisible());
    EXPECT_EQ(window()->optionAction(), 1);
    // The study room's basic info appears in square brackets. TearDown() clears that text, since
    // it outlives a reset of the manager.
    EXPECT_EQ(window()->optionContentLabel()->text(), "[Unit 3]");
    EXPECT_EQ(window()->optionButton()->text(), "go question");
}

TEST_F(MicroPlayer, CounterFollowsPlaybackAndReportsAt59) {
    QTimer* counter = window()->countTimer();
    ASSERT_TRUE(counter);
    // The argument works as "paused": false starts the counter and true stops it, so paused time
    // is not counted as watched.
    window()->onUpdatePlayStatus(false);
    EXPECT_TRUE(counter->isActive());
    window()->onUpdatePlayStatus(true);
    EXPECT_FALSE(counter->isActive());
    // Calls the timer's slot directly in place of waiting 59 seconds. The counter was stopped just
    // above, so no tick of its own can add to the sum.
    for (int i = 0; i < 59; ++i) window()->onCountAccTime();
    EXPECT_EQ(window()->watchedSeconds(), 59);
    // The count stands at 59 until a successful report sets it back to 0. The next report then
    // covers newly watched time alone.
    manager()->reportMicroVideoProgress(true);
    EXPECT_EQ(window()->watchedSeconds(), 0);
}

TEST_F(MicroPlayer, RefusedReportsRetryThreeTimesAtMost) {
    // Rounds 0 to 2 each arm the 2000 ms retry. Rounds 3 and 4 find the limit of three reached and
    // leave the timer idle, so a server that keeps refusing is not asked forever.
    for (int round = 0; round < 5; ++round) {
        manager()->reportMicroVideoProgress(false);
        if (round < 3) {
            ASSERT_TRUE(window()->retryTimer()->isActive()) << round;
            EXPECT_EQ(window()->retryTimer()->interval(), 2000);
            // Stopped before the slot is called by hand, so that the timer cannot run the same
            // retry a second time.
            window()->retryTimer()->stop();
            window()->onRetryReport();  // the timer's slot, not its wait
        } else {
            EXPECT_FALSE(window()->retryTimer()->isActive()) << round;
        }
    }
    EXPECT_EQ(window()->retriesInRow(), 3);
    // A success starts a fresh run.
    manager()->reportMicroVideoProgress(true);
    EXPECT_EQ(window()->retriesInRow(), 0);
    // After the reset to 0 a single refusal arms the timer again, which it no longer did in rounds
    // 3 and 4.
    manager()->reportMicroVideoProgress(false);
    EXPECT_TRUE(window()->retryTimer()->isActive());
}

// ---- The AI replay video -----------------------------------------------------------------

TEST_F(Players, AiVideoPlacementAndUrlRule) {
    struct Row {
        QRect area;
        QPoint want;
    };
    // The size stays 742x500 whatever the area. In 1280x720 that centres at (269, 110). In a 700
    // wide area centring would give a negative x, (700 - 742) / 2 = -21, so x is held at 0.
    for (const Row& row : std::vector<Row>{{QRect(0, 0, 1280, 720), QPoint(269, 110)},
                                           {QRect(0, 0, 700, 720), QPoint(0, 110)}}) {
        manager()->openAiVideo(video(), row.area, nullptr);
        ASSERT_TRUE(manager()->aiVideoPlayer());
        EXPECT_EQ(manager()->aiVideoPlayer()->geometry().topLeft(), row.want);
        EXPECT_EQ(manager()->aiVideoPlayer()->size(), QSize(742, 500));
    }
    // The AI window needs a lower-case ".mp4". The player left open by the last row must be gone
    // too, so a refused URL does not leave the old video on screen.
    MediaInfo capital = video();
    capital.mediaUrl.replace(".mp4", ".MP4");
    manager()->openAiVideo(capital, QRect(0, 0, 1280, 720), nullptr);
    drain();
    EXPECT_FALSE(manager()->aiVideoPlayer());
}

TEST_F(Players, AiVideoCloseMessageOnlyUnderTheLiveWindow) {
    WebPanelsTest::PageSinkRecorder::install();
    // A local guard, so the recorder is removed even when an ASSERT leaves the test early. It is
    // declared before the windows and therefore outlives them.
    struct Uninstall {
        ~Uninstall() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } uninstall;
    struct Row {
        const char* what;
        bool live;
        int messages;
    };
    for (const Row& row : std::vector<Row>{{"live window", true, 1}, {"study room", false, 0}}) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CAulinBaseWindow> main;
        if (row.live)
            main = std::make_unique<CAulinMainWindow>();
        else
            main = std::make_unique<CAulinStudyRoomWindow>();  // page without a browser (below)
        // Set before the AI window is opened and closed, because the kind of main window decides
        // whether the page is told about the close.
        CKtVoCore::instance()->m_mainWindow = main.get();
        QSignalSpy spy(main.get(), &CAulinBaseWindow::sigSendJsMessageToWebView);
        manager()->openAiVideo(video(), QRect(0, 0, 1280, 720), nullptr);
        manager()->closeAiVideo();
        drain();
        ASSERT_EQ(spy.count(), row.messages);
        if (row.messages) {
            EXPECT_EQ(spy.at(0).at(0).toString(), "PLAYER_EVENT");
            EXPECT_EQ(spy.at(0).at(1).toString(), R"({"close":"true","mediaId":""})");
        }
        // The window is destroyed at the end of this round, so the core's pointer to it has to go
        // first.
        CKtVoCore::instance()->m_mainWindow = nullptr;
    }
}

TEST_F(Players, AiVideoBackWithoutAPositionStillLeaves) {
    CAiVideoPlayerWidget window;
    // A marker value: if the handler stored a position it could not read, the 1234 would be
    // overwritten.
    CKtVoCore::instance()->m_liveProgressBase = 1234;
    window.onBtBackClicked();  // no back end: the position cannot be read
    EXPECT_EQ(CKtVoCore::instance()->m_liveProgressBase, 1234);
    // Mute glyph follows the mute state alone.
    window.initPlayer();
    // Volume 0 is not the same as muted. The glyph stays 0xE721 here and changes to 0xE71D on the
    // click below.
    window.onChangeVolume(0);
    EXPECT_EQ(window.muteButton()->text(), QString(QChar(0xE721)));
    window.onBtMuteClicked();
    EXPECT_EQ(window.muteButton()->text(), QString(QChar(0xE71D)));
}

}  // namespace

namespace {

using PlayersTest::calls;

TEST_F(Players, AiVideoSliderAfterCompletionSeeksWithoutReopening) {
    CAiVideoPlayerWidget window;
    window.initPlayer();
    window.show();
    const std::string wav = media().wav;
    // Starts 2500 ms into the clip, so there is less left to play before completion.
    window.openMedia(QString::fromStdString(wav), 2500, false);
    ASSERT_TRUE(waitFor([&] { return window.player()->isCompleted(); }, scaled(15000)));
    // Drops the calls made by the first open, so that the journal holds just what the slider press
    // causes.
    KtMediaPlayerTest::clearJournal();
    // The value has to be set before the signal is emitted, since the handler takes the target
    // from the slider: 1000 becomes seek(1000).
    window.videoSlider()->setValue(1000);
    emit window.videoSlider()->sigMousePressed();
    EXPECT_EQ(window.playButton()->text(), QString(QChar(0xE71E)));  // the pause glyph
    EXPECT_TRUE(calls("open").empty());
    EXPECT_EQ(calls("seek"), std::vector<std::string>{"seek(1000)"});
}

TEST_F(Players, AudioWindowAfterCompletionRestarts) {
    CAudioPlayerWidget window;
    // The window lives on the stack. With delete-on-close left on, closing it would make Qt delete
    // an object it does not own on the heap.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.initSdkPlayer();
    window.show();
    const std::string wav = media().wav;
    window.openMedia(QString::fromStdString(wav), 2500, false);
    // Draining inside the poll lets the window handle its queued player calls while waiting. The
    // drain after the loop takes care of those posted along with the completion.
    ASSERT_TRUE(waitFor(
        [&] {
            drain();
            return window.player()->isCompleted();
        },
        scaled(15000)));
    drain();
    auto* slider = window.findChild<CMediaSlider*>("audio_slider");
    ASSERT_TRUE(slider);
    // Pressed after completion: only the slider and the time move.
    KtMediaPlayerTest::clearJournal();
    slider->setValue(1000);
    // Press and release are separate steps in this window. While the slider is held nothing
    // reaches the player, unlike the AI window, which seeks on the press.
    window.onUpdateAudioProgessPress();
    EXPECT_TRUE(calls("open").empty());
    EXPECT_TRUE(calls("seek").empty());
    // Released: plays again from there.
    window.onUpdateAudioProgessRelease();
    // A completed player is opened again at the slider's position, 1000 ms, and not merely sought.
    EXPECT_EQ(calls("open"), std::vector<std::string>{"open(" + wav + ",1000)"});
    // The play button is to be tested from the completed state again, so the replay has to run to
    // its end first.
    ASSERT_TRUE(waitFor(
        [&] {
            drain();
            return window.player()->isCompleted();
        },
        scaled(15000)));
    // The play button after completion starts from 0.
    KtMediaPlayerTest::clearJournal();
    window.onBtPlayClicked();
    // The clip was last opened at 1000, yet play after completion starts over at 0 and does not
    // reuse that position.
    EXPECT_EQ(calls("open"), std::vector<std::string>{"open(" + wav + ",0)"});
    // Stop is sent before release, while the window still exists, so the player is let go before
    // the window's destructor runs.
    emit window.sigStopMediaPlayer();
    emit window.sigReleaseMediaPlayer();
}

}  // namespace

// The requests the players send, read from the loopback Socket.IO server's
// record: the teacher's video sync (keys and values), the delayed close, and
// the micro-lecture reports.
#include "cmediaplayermanager.h"
#include "cmicrovideoplayerwidget.h"
#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "cstudyroommanager.h"
#include "csyncvideoplayercontrol.h"
#include "cvideoplayerwidget.h"
#include "limitmoveposwidget.h"
#include "mediaplayersdk_testcontrol.h"
#include "playerstest.h"
#include "session/ktvocore.h"
#include "sessionserver.h"
#include "sio_harness.h"
#include "sioevents.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace MediaTest;
using PlayersTest::video;

namespace {

// One event the client sent: its name and first argument.
struct Sent {
    QString name;
    // Null when the event array held nothing but its name.
    QJsonValue arg;
};

// Each test gets its own loopback server and starts as a teacher in a running lesson. Role and
// progress live in the CKtVoCore singleton, so TearDown has to put them back or they leak into the
// next test.
class PlayerRequests : public ::testing::Test {
protected:
    void SetUp() override {
        PlayersTest::resetAll();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        std::string error;
        // A failed ASSERT here skips the test body, but TearDown still runs, so the cleanup has to
        // cope with a session that did not open.
        ASSERT_TRUE(KtVoTest::openSession(m_server, KtVoSioTest::ServerOptions(), 4242, error))
            << error;
    }
    void TearDown() override {
        CMediaPlayerManager* m = CMediaPlayerManager::instance();
        m->closeClassPlayers();
        m->closeMicroVideo();
        // The close request goes out with a delay; one still pending here could otherwise reach a
        // later test's session.
        m->cancelPendingClose();
        // Closing a player does not end its back end at once, so the count is polled before the
        // threads are checked and the session is closed. The result is not asserted here.
        KtVoTest::waitFor([] { return KtMediaPlayerTest::livePlayers() == 0; }, 10000);
        EXPECT_TRUE(KtMediaPlayerTest::waitForThreads(scaled(10000)));
        KtVoTest::closeSession(m_server);
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
        core->m_loginInfo.selfUser.role.clear();
        CStudyRoomManager::instance()->reset();
        PlayersTest::resetAll();
    }
    // Events of the given names the server received since `from`.
    std::vector<Sent> sent(const QStringList& names, size_t from = 0,
                           const QString& id = QString()) const {
        std::vector<Sent> out;
        for (const KtVoTest::SioEvent& event : KtVoTest::sioEvents(m_server.records(), from)) {
            const QJsonArray array = event.array();
            if (array.isEmpty() || !names.contains(array.at(0).toString())) continue;
            const QJsonValue arg = array.size() > 1 ? array.at(1) : QJsonValue();
            const QJsonObject object = arg.toObject();
            // The id can sit in three places: a bare string (close_media), a numeric videoId or a
            // string mediaId. {"videoId":5} gives "5", so callers can filter every kind by string.
            const QString argId = arg.isString() ? arg.toString()
                                  : object.contains("videoId")
                                      ? QString::number(object.value("videoId").toInt())
                                      : object.value("mediaId").toString();
            // An empty id turns the filter off, so events that carry no id pass as well.
            if (!id.isEmpty() && argId != id) continue;
            out.push_back({array.at(0).toString(), arg});
        }
        return out;
    }
    // Waits until `n` events of those names arrived since `from`. With `id`,
    // only those of that media (requests an earlier suite made while no
    // session was open go out once one is).
    std::vector<Sent> waitSent(const QStringList& names, size_t n, size_t from = 0,
                               const QString& id = QString()) {
        // On timeout this returns whatever has arrived, possibly fewer than `n`, and one poll can
        // also pick up more than `n`. Callers therefore have to check the size themselves.
        std::vector<Sent> out;
        KtVoTest::waitFor(
            [&] {
                // Each poll reads the record again from `from`, so the list is replaced and
                // nothing is counted twice.
                out = sent(names, from, id);
                return out.size() >= n;
            },
            5000);
        return out;
    }
    // Taken before an action and passed on as `from`, this hides all that was recorded earlier.
    size_t mark() const { return m_server.recordCount(); }
    // QJsonObject lists its keys sorted, so the expected lists are alphabetical, whatever order
    // the client wrote them in.
    static QStringList keys(const QJsonValue& v) { return v.toObject().keys(); }

    mutable KtVoSioTest::NodeServer m_server;
};

// Used to check for silence: a media request that is not named here would not be noticed.
const QStringList kMediaEvents{"open_media",  "resume_media",           "pause_media",
                               "close_media", "refresh_media_progress", "adjust_media_position"};

// Compares the whole key set of each request, so an added key fails just like a missing one.
TEST_F(PlayerRequests, TeacherActionsAndTheirKeys) {
    const QRect area(0, 0, 1280, 720);
    CMediaPlayerManager::instance()->openMedia(video(QStringLiteral("31")), area, nullptr);
    auto opened = waitSent({"open_media"}, 1, 0, "31");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(keys(opened[0].arg),
              (QStringList{"fullScreen", "height", "left", "mediaId", "mediaName", "mediaProgress",
                           "mediaProgressMillis", "mediaUrl", "paused", "top", "width"}));
    EXPECT_EQ(opened[0].arg.toObject().value("mediaId").toString(), "31");
    CVideoPlayerWidget* window = CMediaPlayerManager::instance()->classVideoPlayer();
    ASSERT_TRUE(window);

    struct Row {
        const char* what;
        std::function<void()> act;
        QString event;
        QStringList keys;
    };
    // The rows run in order on one window, so each starts from the state the row before left
    // behind; the end of playback is reported while the window is in full size.
    const std::vector<Row> rows = {
        {"progress",
         [&] { window->syncProgress(1499, true, true); },
         "refresh_media_progress",
         {"broadcast", "forceExec", "mediaId", "mediaProgress", "mediaProgressMillis"}},
        {"full size",
         [&] { window->onBtMaxClicked(); },
         "adjust_media_position",
         {"fullScreen", "height", "left", "mediaId", "top", "width"}},
        {"end",
         [&] { window->onPlayCompleted(); },
         "pause_media",
         {"broadcast", "mediaId", "mediaProgress", "mediaProgressMillis"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The mark has to come before the action, since the request may be recorded before act()
        // returns.
        const size_t from = mark();
        row.act();
        const auto got = waitSent({row.event}, 1, from, "31");
        // The wait stops at the first match, so this also fails when two requests turn up in the
        // same poll.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(keys(got[0].arg), row.keys);
    }
    // 1499 ms travel as 1 s and 1499 ms.
    const auto progress = sent({"refresh_media_progress"}, 0, "31");
    ASSERT_FALSE(progress.empty());
    // 1499 gives 1 whether seconds are rounded or cut off; the exact position is in the
    // millisecond key.
    EXPECT_EQ(progress.front().arg.toObject().value("mediaProgress").toInt(), 1);
    EXPECT_EQ(progress.front().arg.toObject().value("mediaProgressMillis").toInt(), 1499);
}

TEST_F(PlayerRequests, CloseGoesOutOnceAfter500MsUnlessReopened) {
    const QRect area(0, 0, 1280, 720);
    CMediaPlayerManager* m = CMediaPlayerManager::instance();
    m->openMedia(video(QStringLiteral("41")), area, nullptr);
    ASSERT_EQ(waitSent({"open_media"}, 1, 0, "41").size(), 1u);
    // Closed and reopened at once: no close request.
    size_t from = mark();
    // Close and reopen follow each other without a wait between them, so the delay cannot run out
    // before the new open.
    m->classVideoPlayer()->onBtCloseClicked();
    m->openMedia(video(QStringLiteral("42")), area, nullptr);
    ASSERT_EQ(waitSent({"open_media"}, 1, from, "42").size(), 1u);
    // A condition that never holds turns waitFor into a fixed wait, which is needed to show that
    // something does not arrive.
    KtVoTest::waitFor([] { return false; }, 800);  // well past the close delay
    EXPECT_TRUE(sent({"close_media"}, from, "41").empty());
    // Closed and left: exactly one, with the id as a bare string.
    from = mark();
    m->classVideoPlayer()->onBtCloseClicked();
    const auto closed = waitSent({"close_media"}, 1, from, "42");
    ASSERT_EQ(closed.size(), 1u);
    // toString() gives an empty string for anything but a JSON string, so an object with the id
    // inside would fail here.
    EXPECT_EQ(closed[0].arg.toString(), "42");
    // Longer than the 500 ms delay, so a second close request would be in the record before the
    // count is taken again.
    KtVoTest::waitFor([] { return false; }, 700);
    EXPECT_EQ(sent({"close_media"}, from, "42").size(), 1u);
}

TEST_F(PlayerRequests, StudentsAndOutsideTheLessonSendNothing) {
    const QRect area(0, 0, 1280, 720);
    // The role stays TEACHER from SetUp; what keeps the requests back here is the lesson not being
    // in progress.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
    const size_t from = mark();
    CMediaPlayerManager::instance()->openMedia(video(QStringLiteral("51")), area, nullptr);
    CMediaPlayerManager::instance()->classVideoPlayer()->syncProgress(1000, true, true);
    CMediaPlayerManager::instance()->closeVideoPlayer();
    // Outlasts the 500 ms close delay, so a delayed close_media would show up too.
    KtVoTest::waitFor([] { return false; }, 800);
    EXPECT_TRUE(sent(kMediaEvents, from, "51").empty());
}

TEST_F(PlayerRequests, MicroLectureReportsAndRetries) {
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    // Written to the shared room manager, which TearDown resets.
    CStudyRoomManager::instance()->m_currentRoom.microLesson.update(77);
    const size_t from = mark();
    CMediaPlayerManager* m = CMediaPlayerManager::instance();
    m->openMicroVideo(video(QStringLiteral("5")), QRect(0, 0, 800, 450), QRect(0, 0, 1920, 1080),
                      nullptr);
    // The open reports, and the student asks for the list.
    EXPECT_GE(waitSent({"microlesson_get_basic_info"}, 1, from).size(), 1u);
    const auto report = waitSent({"microlesson_view_acc"}, 1, from, "5");
    ASSERT_EQ(report.size(), 1u);
    const QJsonObject acc = report[0].arg.toObject();
    // The id went in as the string "5" and travels as a number in this report.
    EXPECT_EQ(acc.value("videoId").toInt(), 5);
    EXPECT_TRUE(acc.value("inProgress").toBool());
    EXPECT_TRUE(acc.contains("curTime"));
    EXPECT_TRUE(acc.contains("curDuration"));
    // A refused answer: a retry from its timer's slot, three in a row at most.
    CMicroVideoPlayerWidget* window = m->microVideoPlayer();
    // Counted from the start of the record, like the two counts below, so the figures can be
    // compared directly.
    const size_t before = sent({"microlesson_view_acc"}, 0, "5").size();
    // Passing false stands for a refused answer. Four refusals are given for three retries: in the
    // last round the timer has to stay idle.
    for (int i = 0; i < 4; ++i) {
        m->reportMicroVideoProgress(false);
        if (window->retryTimer()->isActive()) {
            // The timer is stopped and its slot called by hand, which saves waiting for the
            // interval and keeps the same retry from running twice.
            window->retryTimer()->stop();
            window->onRetryReport();
        }
    }
    EXPECT_EQ(waitSent({"microlesson_view_acc"}, before + 3, 0, "5").size(), before + 3);
    // Leaves time for a fourth report to arrive, which the wait above would not have seen.
    KtVoTest::waitFor([] { return false; }, 300);
    EXPECT_EQ(sent({"microlesson_view_acc"}, 0, "5").size(), before + 3);
}

}  // namespace

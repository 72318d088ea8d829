// The AI-lesson video inside a tile, on the AI player layer's QtAV back end
// playing an ffmpeg-made file from the loopback HTTP service: when a tile
// has a player, play / sync / switch / stop, the player's notices, errors
// answered by one progress request on the scripted Socket.IO server, and the
// check that keeps non-http(s) URLs away from the player.
#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "cktvoqtavplayer.h"
#include "avplayer.h"
#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "mediatest.h"
#include "remotemediaurl.h"
#include "session/ktvocore.h"
#include "sessionserver.h"
#include "sio_harness.h"
#include "sioevents.h"
#include "tilestest.h"
#include "trackedevents.h"
#include "trackreporter.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using namespace TilesTest;

namespace {

// The commands the tile's player queued, as "Play", "Seek 1500", ...
QStringList actions(const KtVoTest::LogCapture& log) {
    // Picks the name and time out of the player's log line: action: "Seek" ,time: 1500 becomes
    // "Seek 1500". The whole log is read on every call, so later checks skip what they have seen
    // with mid(n).
    static const QRegularExpression re(
        QStringLiteral("notifyPlayerAction.*action:\\s*\"?(\\w+)\"?\\s*,time:\\s*(-?\\d+)"));
    QStringList out;
    for (const QString& line : log.lines()) {
        const QRegularExpressionMatch m = re.match(line);
        if (!m.hasMatch()) continue;
        const QString name = m.captured(1);
        out << (name == QLatin1String("Seek") ? name + ' ' + m.captured(2) : name);
    }
    return out;
}

AiVideoInstruction instruction(const QString& url, qint64 progress) {
    KtUserInfo u = user(QStringLiteral("ai1"), QStringLiteral("AI"));
    u.role = QStringLiteral("STUDENT");
    u.roleName = QStringLiteral("学生");
    return AiVideoInstruction(u, url, progress);
}

class TileAiVideo : public ::testing::Test {
protected:
    // Lesson kind and player switch must be set before a tile is built, since the tile has or
    // lacks its player from construction on.
    void SetUp() override {
        resetCore();
        setSelf(QStringLiteral("STUDENT"));
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.playType = 1;
        core->m_appConfig.serverConfig.openAiPlayerWin = true;
        core->m_appConfig.serverConfig.AiPlayerType = 0;
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();
        KtVoTest::takeTrackedIds();
        m_http = std::make_unique<KtVoTest::HttpService>();
        ASSERT_TRUE(m_http->start()) << m_http->errorString().toStdString();
        const QByteArray clip = MediaTest::readFile(MediaTest::media().faststart);
        ASSERT_FALSE(clip.isEmpty());
        // Both paths deliver the same bytes, so a switch between them is told by URL and not by
        // content.
        for (const char* path : {"/ai/a.mp4", "/ai/b.mp4"})
            m_http->addRule(KtVoTest::HttpMatch().path(QLatin1String(path)),
                            KtVoTest::HttpReply(200).body(clip).contentType("video/mp4"));
        m_http->addRule(KtVoTest::HttpMatch().path("/ai/missing.mp4"), KtVoTest::HttpReply(404));
    }
    // The order matters: the tile hands its player back, the manager lets go of it through the
    // event loop, and the manager is destroyed once its list is empty or 10 s have passed. The
    // HTTP service is still up meanwhile, as it is a member and dies after TearDown.
    void TearDown() override {
        m_tile.reset();
        KtVoTest::waitFor([] { return CKtVoPlayerManager::instance()->players().isEmpty(); },
                          10000);
        CKtVoPlayerManager::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drain();
        KtVoTest::takeTrackedIds();
        CKtVoCore* core = CKtVoCore::instance();
        // resetCore leaves these two alone, so the fixture undoes them itself; otherwise tiles of
        // later tests in the process would get a player.
        core->m_courseInfo.playType = 0;
        core->m_appConfig.serverConfig.openAiPlayerWin = false;
        resetCore();
    }
    CCameraDisplayWidget* tile() {
        m_tile = std::make_unique<CCameraDisplayWidget>(
            1, 0, user(QStringLiteral("ai1"), QStringLiteral("AI")), nullptr);
        m_tile->show();
        return m_tile.get();
    }
    // Needs a tile that has a player. Gives null when its inner player is not the QtAV one, so a
    // null here points to the chosen back end.
    AvPlayer* view() const {
        auto* back = dynamic_cast<CKtVoQtAVPlayer*>(m_tile->aiPlayer()->innerPlayer());
        return back ? back->view() : nullptr;
    }
    QString url(const char* path) const { return m_http->url(QLatin1String(path)); }

    std::unique_ptr<KtVoTest::HttpService> m_http;
    std::unique_ptr<CCameraDisplayWidget> m_tile;
};

}  // namespace

TEST_F(TileAiVideo, NoPlayerOutsideAiLessonsOrWithoutTheSwitch) {
    struct Row {
        int playType;
        bool window;
        QStringList tracked;
    };
    // Each row fails one condition: the first is no AI lesson although the switch is on, the
    // second is one with the switch off, which is also tracked.
    const Row rows[] = {{0, true, {}}, {1, false, {"ai_play_agora_cloud_player"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.playType);
        CKtVoCore::instance()->m_courseInfo.playType = row.playType;
        CKtVoCore::instance()->m_appConfig.serverConfig.openAiPlayerWin = row.window;
        CCameraDisplayWidget* t = tile();
        EXPECT_EQ(t->aiPlayer(), nullptr);
        EXPECT_EQ(KtVoTest::takeTrackedIds(), row.tracked);
        KtVoTest::LogCapture log;
        t->handleAiVideoPlay(instruction(url("/ai/a.mp4"), 1000));
        t->switchAiVideo(instruction(url("/ai/b.mp4"), 1000));
        t->syncAiVideo(instruction(url("/ai/b.mp4"), 1000));
        EXPECT_TRUE(actions(log).isEmpty());
        // Real-time frames keep showing.
        t->renderVideoFrame(QStringLiteral("ai1"), frame(64, 48, Qt::red));
        EXPECT_TRUE(t->isFirstImageShown());
    }
}

TEST_F(TileAiVideo, FirstPlayPlaysSeeksAndShowsSameUrlSeeksNewUrlReplays) {
    CCameraDisplayWidget* t = tile();
    ASSERT_TRUE(t->aiPlayer());
    EXPECT_FALSE(view()->isVisible());
    QSignalSpy first(t, &CCameraDisplayWidget::sigFirstImageDisplay);
    KtVoTest::LogCapture log;

    t->handleAiVideoPlay(instruction(url("/ai/a.mp4"), 1500));
    EXPECT_EQ(actions(log), (QStringList{"Play", "Seek 1500"}));
    EXPECT_EQ(t->aiPlayer()->url(), url("/ai/a.mp4"));
    EXPECT_TRUE(view()->isVisible());
    // The commands are logged at once, but the view takes over the file later through the event
    // loop, hence the wait.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return view()->file() == url("/ai/a.mp4"); }, 10000));

    // The real first frame leads to the first-image notice two seconds later.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return first.count() > 0; }, 20000));
    EXPECT_EQ(first.at(0).at(0).toInt(), 0);
    // This also empties the queue, so the count at the end covers just the two later instructions.
    EXPECT_TRUE(KtVoTest::takeTrackedIds().contains("ai_play_success"));

    t->handleAiVideoPlay(instruction(url("/ai/a.mp4"), 1800));
    // Skips Play and Seek 1500: a URL that is already loaded gets a Seek and no second Play.
    EXPECT_EQ(actions(log).mid(2), QStringList{"Seek 1800"});
    t->handleAiVideoPlay(instruction(url("/ai/b.mp4"), 900));
    EXPECT_EQ(actions(log).mid(3), (QStringList{"Play", "Seek 900"}));
    EXPECT_EQ(t->aiPlayer()->url(), url("/ai/b.mp4"));
    // Two ids, one for the repeated URL and one for the new one: the instruction is tracked even
    // where it ends in a mere seek.
    EXPECT_EQ(KtVoTest::takeTrackedIds().count("ai_get_url"), 2);
}

TEST_F(TileAiVideo, SwitchPlaysFromTheStartOrSeeksSyncOnlySeeks) {
    CCameraDisplayWidget* t = tile();
    KtVoTest::LogCapture log;
    t->switchAiVideo(instruction(url("/ai/a.mp4"), 0));
    // Progress 0 gives Play without a Seek, while 700 below gives both.
    EXPECT_EQ(actions(log), QStringList{"Play"});
    EXPECT_TRUE(view()->isVisible());
    t->switchAiVideo(instruction(url("/ai/b.mp4"), 700));
    EXPECT_EQ(actions(log).mid(1), (QStringList{"Play", "Seek 700"}));
    t->syncAiVideo(instruction(url("/ai/b.mp4"), 1200));
    EXPECT_EQ(actions(log).mid(3), QStringList{"Seek 1200"});
    EXPECT_EQ(KtVoTest::takeTrackedIds().count("ai_switch_url"), 2);
}

TEST_F(TileAiVideo, AfterAStopByHandInstructionsChangeNothing) {
    CCameraDisplayWidget* t = tile();
    t->handleAiVideoPlay(instruction(url("/ai/a.mp4"), 500));
    KtVoTest::LogCapture log;
    t->stopAiVideo();
    EXPECT_TRUE(t->isAiVideoStopped());
    EXPECT_EQ(actions(log), QStringList{"Stop"});
    EXPECT_FALSE(view()->isVisible());
    // While stopped by hand, play, sync and switch all leave the action list at the single Stop,
    // new URL or not; the flag holds until setAiVideoStopped(false) clears it.
    t->handleAiVideoPlay(instruction(url("/ai/b.mp4"), 500));
    t->syncAiVideo(instruction(url("/ai/b.mp4"), 600));
    t->switchAiVideo(instruction(url("/ai/b.mp4"), 700));
    EXPECT_EQ(actions(log), QStringList{"Stop"});
    // An empty URL is still reported.
    t->handleAiVideoPlay(instruction(QString(), 500));
    EXPECT_TRUE(log.contains("INVALID play url!"));
    // The window lets it play again.
    t->setAiVideoStopped(false);
    t->handleAiVideoPlay(instruction(url("/ai/b.mp4"), 800));
    EXPECT_EQ(actions(log).mid(1), (QStringList{"Play", "Seek 800"}));
}

TEST_F(TileAiVideo, OnlyHttpUrlsReachThePlayer) {
    CCameraDisplayWidget* t = tile();
    KtVoTest::LogCapture log;
    // One tile takes all the bad URLs in turn, through both entry points. The last has an accepted
    // scheme but no host, so the scheme alone is not enough.
    for (const char* bad : {"file:///etc/passwd", "/etc/passwd", "ftp://127.0.0.1/a.mp4",
                            "javascript:alert(1)", "http://"}) {
        SCOPED_TRACE(bad);
        t->handleAiVideoPlay(instruction(QString::fromLatin1(bad), 1000));
        t->switchAiVideo(instruction(QString::fromLatin1(bad), 1000));
        EXPECT_TRUE(actions(log).isEmpty());
        EXPECT_EQ(t->aiPlayer()->state(), 0);
    }
    EXPECT_TRUE(log.contains("INVALID play url!"));
    EXPECT_TRUE(log.contains("INVALID switch url!"));
}

TEST_F(TileAiVideo, RemoteMediaUrlTable) {
    struct Row {
        const char* url;
        bool remote;
    };
    // An upper-case scheme passes. A drive path, a missing host, and a space in front or inside
    // fail, so the text is neither trimmed nor repaired before the test.
    const Row rows[] = {
        {"http://127.0.0.1:8080/a.mp4", true},  {"https://cdn.example/v/a.mp4?x=1", true},
        {"HTTPS://CDN.EXAMPLE/A.MP4", true},    {"file:///tmp/a.mp4", false},
        {"/tmp/a.mp4", false},                  {"C:/video/a.mp4", false},
        {"rtmp://127.0.0.1/live", false},       {"http://", false},
        {"", false},                            {" http://127.0.0.1/a.mp4", false},
        {"http://127.0.0.1/a b.mp4", false},    {"data:video/mp4;base64,AAAA", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(isRemoteMediaUrl(QString::fromLatin1(row.url)), row.remote) << row.url;
}

TEST_F(TileAiVideo, FramesAreIgnoredWhileTheVideoPlaysInTheLesson) {
    for (const char* progress : {"IN_LESSON", "AFTER_LESSON"}) {
        SCOPED_TRACE(progress);
        // The tile is not told to play here: having a player during the lesson is enough for
        // real-time frames to be dropped, and after the lesson the same frame counts as the first
        // image.
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(progress);
        CCameraDisplayWidget* t = tile();
        t->renderVideoFrame(QStringLiteral("ai1"), frame(64, 48, Qt::red));
        EXPECT_EQ(t->isFirstImageShown(), progress != std::string("IN_LESSON"));
    }
}

TEST_F(TileAiVideo, TheTilesEndHandsThePlayerBack) {
    tile();
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    EXPECT_EQ(m->players().size(), 1);
    m_tile->handleAiVideoPlay(instruction(url("/ai/a.mp4"), 0));
    // Destroyed right after a play instruction, so the player may be handed back while still
    // loading; its removal from the list needs the event loop.
    m_tile.reset();
    EXPECT_TRUE(KtVoTest::waitFor([&] { return m->players().isEmpty(); }, 10000));
}

// Errors with the scripted server: one progress request at once, a second
// error within 10 s waits for the held-back request.
class TileAiVideoErrors : public TileAiVideo {
protected:
    void SetUp() override {
        TileAiVideo::SetUp();
        // A failed assertion in the base SetUp leaves that function alone, so it is checked before
        // a session is opened on a half-built fixture.
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(KtVoTest::openSession(m_server, KtVoSioTest::ServerOptions(), 4747, error))
            << error;
    }
    void TearDown() override {
        // The session closes while the tile still exists; resetCore does not touch the access
        // token, so it is cleared by hand.
        KtVoTest::closeSession(m_server);
        CKtVoCore::instance()->m_loginInfo.accessToken.clear();
        TileAiVideo::TearDown();
    }
    // Names of the events the server received of those names, waiting for n.
    QStringList sent(const QStringList& names, int n) {
        // Returns after n matching events or 10 s, whichever comes first, with what has arrived so
        // far. It proves arrival, not that nothing more follows.
        QStringList out;
        KtVoTest::waitFor(
            [&] {
                out.clear();
                for (const KtVoTest::SioEvent& event : KtVoTest::sioEvents(m_server.records(), 0)) {
                    const QJsonArray array = event.array();
                    if (!array.isEmpty() && names.contains(array.at(0).toString()))
                        out << array.at(0).toString();
                }
                return out.size() >= n;
            },
            10000);
        return out;
    }
    KtVoSioTest::NodeServer m_server;
};

TEST_F(TileAiVideoErrors, AnErrorStopsAndAsksOnceWithinTenSeconds) {
    CCameraDisplayWidget* t = tile();
    QSignalSpy errors(t->aiPlayer(), &CKtVoPlayer::sigVoPlayerError);
    KtVoTest::LogCapture log;
    // A real failure of the back end: the file is not there.
    t->handleAiVideoPlay(instruction(url("/ai/missing.mp4"), 0));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return errors.count() > 0; }, 20000));
    const QStringList names{"imitation_live_media_progress", "lecturer_status"};
    EXPECT_EQ(sent(names, 1), QStringList{"imitation_live_media_progress"});
    EXPECT_TRUE(actions(log).contains("Stop"));
    EXPECT_TRUE(log.contains("player error:"));
    EXPECT_TRUE(KtVoTest::takeTrackedIds().contains("ai_play_error"));

    // A second error right after: stopped and tracked, but no request yet.
    emit t->aiPlayer()->sigVoPlayerError(QStringLiteral("again"));
    EXPECT_TRUE(KtVoTest::takeTrackedIds().contains("ai_play_error"));
    // Events of one connection arrive in order: if the marker is the second name received, no
    // progress request was sent ahead of it. That spares a wait to show an absence.
    CSocketControl::instance()->lecturerStatus();  // a marker behind it
    EXPECT_EQ(sent(names, 2), (QStringList{"imitation_live_media_progress", "lecturer_status"}));
    // The held-back request goes when its time has come.
    t->onAiProgressRetry();
    // The retry slot is called directly instead of waiting out its 10 s, and the third name is the
    // request held back by the second error.
    EXPECT_EQ(sent(names, 3), (QStringList{"imitation_live_media_progress", "lecturer_status",
                                           "imitation_live_media_progress"}));
}

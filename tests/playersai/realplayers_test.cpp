// The manager over the real back ends: the tile's widget deleted while seeks
// wait, create/play/delete cycles, and the six windows of TestCase_3.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "avplayer.h"
#include "cktvoagorasdkplayer.h"
#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "cktvoplayermgrobj.h"
#include "cktvoqtavplayer.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "mediatest.h"
#include "playersaitest.h"

using MediaTest::media;
using PlayersAiTest::waitFor;

namespace {

QString file(const std::string& path) {
    return QString::fromStdString(path);
}

class AiRealPlayers : public ::testing::Test {
protected:
    void SetUp() override { PlayersAiTest::resetManager(); }
    void TearDown() override {
        PlayersAiTest::resetManager();
        waitFor([] { return true; });
    }
};

}  // namespace

// Runs for both back end types. Deleting the tile takes its child widgets along, while the player
// and back end objects stay and must go on answering calls.
TEST_F(AiRealPlayers, TileDeletedWhileSeeksWait) {
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    for (int type : {0, 1}) {
        auto* tile = new QWidget;
        tile->resize(320, 180);
        CKtVoPlayer* player = m->createPlayer(type, "tile", tile);
        // QtAV: a missing file never reports a position, so the seek waits.
        player->play(file(type == 0 ? media().missing : media().mp4), 2000);
        player->seek(2500);
        CKtVoInnerPlayer* back = player->innerPlayer();
        // Waits until the back end is ready for commands, so the tile is deleted from under a
        // working one.
        ASSERT_TRUE(waitFor([&] { return back->getState() >= 1; }));
        delete tile;
        // Without its widget the type 0 back end falls to state 0, which holds every command
        // except a removal; type 1 stays at 1.
        EXPECT_EQ(back->getState(), type == 0 ? 0 : 1) << type;
        // These calls come after the widget has gone. They may be queued or ignored, but must not
        // touch the deleted tile.
        player->seek(2600);
        player->setMute(true);
        player->stop();
        player->setPlayerVisible(true);
        player->setPlayerGeometry(0, 0, 10, 10);
        // A removal does not depend on the back end's state, so the player goes even at state 0.
        m->deletePlayer(player);
        ASSERT_TRUE(waitFor([&] { return m->players().isEmpty(); })) << type;
    }
}

// Creates and deletes players quickly over real back ends; every third one is type 1 and the rest
// are type 0.
TEST_F(AiRealPlayers, CreatePlayDeleteCycles) {
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    auto* tile = new QWidget;
    for (int i = 0; i < 30; ++i) {
        const int type = i % 3 == 2 ? 1 : 0;
        CKtVoPlayer* p = m->createPlayer(type, QString::number(i), tile);
        p->play(file(media().mp4), i % 2 ? 1500 : 0);
        // For odd i the play has already queued a Seek to 1500. If nothing was released in
        // between, this Seek finds two records and replaces both, leaving only 2200.
        p->seek(2200);
        if (i % 4 == 0) QCoreApplication::processEvents();
        m->deletePlayer(p);
        // The shared tile is replaced after every tenth player, when removals may still be
        // waiting, so some players can lose their parent widget before they are deleted
        // themselves.
        if (i % 10 == 9) {
            delete tile;
            tile = new QWidget;
        }
    }
    ASSERT_TRUE(waitFor([&] { return m->players().isEmpty(); }, 30000));
    delete tile;
}

TEST_F(AiRealPlayers, TestCaseThreeOpensSixWindows) {
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    m->setTestSamples(file(media().mp4), file(media().faststart));
    KtVoTest::LogCapture log;
    m->TestCase_3();
    EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_3 BEGIN " + QString(50, '-')), 1);
    EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_3 END " + QString(50, '-')), 1);
    EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_3 500"), 1);
    ASSERT_EQ(m->players().size(), 6);
    // The players' views are found among the top-level widgets, which also shows that they were
    // opened as windows of their own.
    QList<AvPlayer*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<AvPlayer*>(w)) views << v;
    ASSERT_EQ(views.size(), 6);
    for (AvPlayer* v : views) {
        EXPECT_EQ(v->size(), QSize(100, 100));
        EXPECT_TRUE(v->isVisible());
    }
    // Each plays the first sample once the worker lets the play through.
    ASSERT_TRUE(waitFor([&] {
        // The plays are released one by one by the worker, so the wait ends only when all six
        // views hold the first sample.
        for (AvPlayer* v : views)
            if (v->file() != file(media().mp4)) return false;
        return true;
    }));
    for (CKtVoPlayer* p : m->players()) EXPECT_EQ(p->getUrl(), file(media().mp4));
    m->clearPlayers();
}

TEST_F(AiRealPlayers, QtAvSeekWaitsForAPositionOrDuration) {
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    // Lives on the stack, so the player must be gone before the test returns; the wait at the end
    // sees to that.
    QWidget tile;
    CKtVoPlayer* player = m->createPlayer(0, "tile", &tile);
    // The view and its engine are reachable only through the concrete type, and the test needs
    // them to imitate a duration report.
    auto* back = dynamic_cast<CKtVoQtAVPlayer*>(player->innerPlayer());
    ASSERT_NE(back, nullptr);
    KtVoTest::LogCapture log;
    // A missing file: the play goes through, no position or duration follows.
    player->play(file(media().missing), 90000);
    // The view takes the file name when the Play runs, so from here on only the Seek to 90000 is
    // waiting.
    ASSERT_TRUE(waitFor([&] { return back->view()->file() == file(media().missing); }));
    ASSERT_TRUE(
        waitFor([&] { return log.count("into CKtVoPlayerMgrObj::handleSeek,state: 1") >= 2; }));
    // The worker has looked at the Seek at least twice in state 1 and held it each time.
    EXPECT_EQ(log.count("CKtVoQtAVPlayer::seek"), 0);
    // The engine reports a duration: the next pass lets the seek through.
    QMetaObject::invokeMethod(back->view()->engine(), "durationChanged", Qt::QueuedConnection,
                              Q_ARG(qint64, 600000));
    ASSERT_TRUE(
        waitFor([&] { return log.count("CKtVoQtAVPlayer::seek, seek info mtime: 90000") == 1; }));
    EXPECT_EQ(back->getState(), 2);
    m->deletePlayer(player);
    ASSERT_TRUE(waitFor([&] { return m->players().isEmpty(); }));
}

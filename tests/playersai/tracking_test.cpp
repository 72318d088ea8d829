// The events the players send, seen by a loopback tracker: the opening of a
// video with its URL change, and the seeks of the QtAV back end with their
// count. One case, so the process's reporter has one endpoint.
#include <gtest/gtest.h>

#include <QJsonObject>

#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "cktvoqtavplayer.h"
#include "ktvotest.h"
#include "mediatest.h"
#include "playersaitest.h"
#include "qtav_avplayer.h"
#include "session/ktvocore.h"

TEST(AiTracking, OpeningsAndSeeks) {
    PlayersAiTest::resetManager();
    CKtVoCore::instance()->m_appConfig.serverConfig.setSeekTimeWin(0);
    CKtVoCore::instance()->m_appConfig.serverConfig.setMaxSeekCountWin(0);
    PlayersAiTest::Tracker tracker;
    ASSERT_TRUE(tracker.ok());
    {
        PlayersAiTest::ScriptedBackEnds backEnds;
        CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
        CKtVoPlayer* qtav = m->createPlayer(0, "u0", nullptr);
        CKtVoPlayer* sdk = m->createPlayer(1, "u1", nullptr);
        EXPECT_EQ(qtav->getRequestedState(), 0);
        qtav->play("a.mp4", 0);
        qtav->play("a.mp4", 3000);
        EXPECT_EQ(qtav->getUrl(), "a.mp4");
        qtav->play("b.mp4", 0);
        EXPECT_EQ(qtav->getUrl(), "b.mp4");
        sdk->play("c.mp4", 0);
        qtav->pause();
        EXPECT_EQ(qtav->getRequestedState(), 3);
        qtav->stop();
        EXPECT_EQ(qtav->getRequestedState(), 1);
        m->clearPlayers();
    }
    {
        // Seeks carried by the QtAV back end at 60 s of 600 s.
        QWidget parent;
        CKtVoQtAVPlayer back("u7", &parent);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return back.view()->engine() != nullptr; }, 10000));
        const QString file = QString::fromStdString(MediaTest::media().missing);
        back.play(file);
        QMetaObject::invokeMethod(back.view()->engine(), "durationChanged", Qt::DirectConnection,
                                  Q_ARG(qint64, 600000));
        QMetaObject::invokeMethod(back.view()->engine(), "positionChanged", Qt::DirectConnection,
                                  Q_ARG(qint64, 60000));
        for (int i = 1; i <= 12; ++i) {
            back.seek(60000 + i * 10000);
            back.seek(62000);  // refused: not counted
        }
        EXPECT_EQ(back.seekCount(), 1);
    }

    const QList<QJsonObject> opens = tracker.events("player_qtav_open");
    ASSERT_EQ(opens.size(), 3);
    const int changes[] = {0, 0, 1};
    const int times[] = {0, 3000, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(opens[i].value("is_url_change").toInt(-1), changes[i]) << i;
        EXPECT_EQ(opens[i].value("time").toInt(-1), times[i]) << i;
        EXPECT_EQ(opens[i].value("event_large_type").toString(), "0090");
    }
    EXPECT_EQ(opens[2].value("url").toString(), "b.mp4");
    const QList<QJsonObject> agora = tracker.events("player_agora_open");
    ASSERT_EQ(agora.size(), 1);
    EXPECT_EQ(agora[0].value("url").toString(), "c.mp4");

    const QList<QJsonObject> seeks = tracker.events("ai_play_seek");
    ASSERT_EQ(seeks.size(), 12);
    EXPECT_EQ(seeks[0].value("play_progress").toInt(), 70000);
    EXPECT_EQ(seeks[0].value("user_id").toString(), "u7");
    EXPECT_EQ(seeks[0].value("play_address").toString(),
              QString::fromStdString(MediaTest::media().missing));
    const QList<QJsonObject> counts = tracker.events("ai_player_seekcount");
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0].value("seekCount").toInt(), 11);
    EXPECT_EQ(counts[0].value("user_id").toString(), "u7");
    PlayersAiTest::resetManager();
}

// Frames and levels of the RTC engine stand-in's remote users through the
// media bridge reach the tile of their user only. The test plays the
// classroom window's part: every picture and level is offered to every tile
// under the user id of its uid.
#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cktagoracontrol.h"
#include "ktvotest.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "tilestest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TilesTest;

class TileMedia : public ::testing::Test {
protected:
    void SetUp() override { resetCore(); }
    void TearDown() override {
        CKtAgoraControl::instance()->quit();
        EXPECT_TRUE(KtRtcTest::waitForEngineThreads(KtVoTest::scaledMs(10000)));
        drain();
        KtRtcTest::reset();
        resetCore();
    }
};

TEST_F(TileMedia, StandInUsersFramesAndLevelsReachOnlyTheirTiles) {
    setSelf(QStringLiteral("TEACHER"));
    struct Remote {
        uint uid;
        int width;
        int height;
        int level;
        int bars;
    };
    const std::vector<Remote> remotes = {{301, 320, 240, 255, 10}, {302, 640, 360, 0, 0}};
    for (const Remote& r : remotes) {
        KtRtcTest::RemoteUser u;
        u.uid = r.uid;
        u.width = r.width;
        u.height = r.height;
        u.fps = 30;
        u.audioLevel = r.level;
        KtRtcTest::addRemoteUser(u);
    }
    std::vector<std::unique_ptr<CCameraDisplayWidget>> tiles;
    QList<KtUserInfo> users;
    for (const Remote& r : remotes) {
        const KtUserInfo u = user(QString::number(r.uid), QStringLiteral("S%1").arg(r.uid));
        users << u;
        tiles.push_back(std::make_unique<CCameraDisplayWidget>(1, 0, u, nullptr));
    }
    // A tile nobody's frames are for.
    tiles.push_back(std::make_unique<CCameraDisplayWidget>(
        1, 1, user(QStringLiteral("399"), QStringLiteral("Nobody")), nullptr));

    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    QObject context;
    // The engine's threads stop before the slots' context and the tiles go:
    // a frame posted to a context being destroyed leaks its slot.
    struct StopEngine {
        ~StopEngine() {
            CKtAgoraControl::instance()->quit();
            EXPECT_TRUE(KtRtcTest::waitForEngineThreads(KtVoTest::scaledMs(10000)));
            drain();
        }
    } stopEngine;
    QObject::connect(bridge, &CKtAgoraControl::sigAgoraImageRender, &context,
                     [&](uint uid, const QImage& image) {
                         for (auto& t : tiles) t->renderVideoFrame(QString::number(uid), image);
                     });
    QObject::connect(bridge, &CKtAgoraControl::sigAudioVolumeIndication, &context,
                     [&](uint uid, int volume, bool self) {
                         if (self) return;
                         for (auto& t : tiles)
                             if (t->userId() == QString::number(uid)) t->setAudioVolume(volume);
                     });

    ASSERT_TRUE(bridge->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    RtcRoomInfo room;
    room.roomId = 4701;
    room.uid = 100;
    room.token = QStringLiteral("tok");
    room.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
    bridge->joinChannel(room);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return bridge->isInChannel(); }, 10000));
    bridge->subscribeControl(KtGlobal::SubscribeType::USER_LIST, users);

    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            return tiles[0]->isFirstImageShown() && tiles[1]->isFirstImageShown() &&
                   tiles[0]->volumeLevel() == 10;
        },
        10000));
    for (size_t i = 0; i < remotes.size(); ++i) {
        SCOPED_TRACE(remotes[i].uid);
        const int w = tiles[i]->width();
        EXPECT_EQ(tiles[i]->frameView()->image().size(),
                  QSize(w, remotes[i].height * w / remotes[i].width));
        EXPECT_EQ(litBars(*tiles[i]), remotes[i].bars);
    }
    EXPECT_FALSE(tiles[2]->isFirstImageShown());
    EXPECT_TRUE(tiles[2]->frameView()->image().isNull());
    EXPECT_EQ(litBars(*tiles[2]), 0);
}

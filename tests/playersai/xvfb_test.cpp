// Each back end plays a clip made by the ffmpeg CLI in a 320x180 tile on a
// real X display; the screen grab shows the picture. Shots are kept under
// the build tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "ktvotest.h"
#include "mediatest.h"
#include "playersaitest.h"

namespace {

QImage screenshot(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// How many of the test pattern's yellow, cyan and magenta bars show; a black
// tile or a loading cover shows none.
int colours(const QImage& image) {
    bool yellow = false, cyan = false, magenta = false;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            const bool r = qRed(p) > 180, g = qGreen(p) > 180, b = qBlue(p) > 180;
            const bool lr = qRed(p) < 80, lg = qGreen(p) < 80, lb = qBlue(p) < 80;
            yellow = yellow || (r && g && lb);
            cyan = cyan || (lr && g && b);
            magenta = magenta || (r && lg && b);
        }
    }
    return int(yellow) + int(cyan) + int(magenta);
}

}  // namespace

TEST(AiPlayersXvfb, BothBackEndsShowTheClip) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KTVO_AUDIO_SINK", "null");
    env.insert("ASAN_OPTIONS",
               qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0:fast_unwind_on_malloc=1");
    const KtVoTest::ChildResult child = KtVoTest::runChild("AiPlayersXvfb.DISABLED_ChildPlays",
                                                           "xvfb", env, MediaTest::scaled(120000));
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST(AiPlayersXvfb, DISABLED_ChildPlays) {
    if (KtVoTest::childRole() != "xvfb") GTEST_SKIP() << "runs as the child";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    PlayersAiTest::resetManager();
    const QString clip = QString::fromStdString(MediaTest::media().mp4);
    const QString shots = KtVoTest::binaryDir() + "/tests/playersai-shots";
    QDir().mkpath(shots);
    for (int type : {0, 1}) {
        QWidget tile;
        tile.setWindowFlags(Qt::FramelessWindowHint);
        tile.resize(320, 180);
        tile.setStyleSheet("background:#000000;");
        tile.show();
        ASSERT_TRUE(MediaTest::waitFor(
            [&] { return tile.windowHandle() && tile.windowHandle()->isExposed(); }));
        CKtVoPlayer* player = CKtVoPlayerManager::instance()->createPlayer(type, "xvfb", &tile);
        player->setPlayerGeometry(0, 0, 320, 180);
        player->setPlayerVisible(true);
        player->play(clip, 0);
        QImage shot;
        const bool painted = MediaTest::waitFor(
            [&] {
                shot = screenshot(&tile);
                return colours(shot) == 3;
            },
            20000);
        shot.save(QStringLiteral("%1/backend_%2.png").arg(shots).arg(type));
        EXPECT_TRUE(painted) << "type " << type << ": " << colours(shot) << " of 3 bars";
        CKtVoPlayerManager::instance()->clearPlayers();
    }
    PlayersAiTest::resetManager();
}

// The backup player: its back button and where it leads, the player it makes
// on the first play only, and its removal through the manager.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include "aulinbasewindow.h"
#include "cktvoaibackupplayer.h"
#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "cktvoplayermgrobj.h"
#include "cktvoqtavplayer.h"
#include "ktvotest.h"
#include "playersaitest.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

namespace {

// Stands in for the classroom main window: only the back button it needs.
class BackSlotWindow : public CAulinBaseWindow {
    Q_OBJECT
public:
    int clicks = 0;
    void lowerToolWindows() override {}
    QWidget* getToolParent() override { return this; }
public slots:
    void onBtBackClicked() override { ++clicks; }
};

// The tests write to the core singleton and the player manager, which outlive them, so both ends
// of each test put the same values back.
class AiBackupPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        PlayersAiTest::resetManager();
        CKtVoCore::instance()->m_mainWindow = nullptr;
        CKtVoCore::instance()->m_appConfig.serverConfig.setAiPlayerType(0);
        CKtVoCore::instance()->m_uiMessage.titleBarHeight = 40;
        CKtVoCore::instance()->m_loginInfo.selfUser.userId = QStringLiteral("self-9");
    }
    void TearDown() override {
        // Tests put a window from their own stack here, so it must not stay set.
        CKtVoCore::instance()->m_mainWindow = nullptr;
        CKtVoCore::instance()->m_appConfig.serverConfig.setAiPlayerType(0);
        CKtVoCore::instance()->m_uiMessage.titleBarHeight = 40;
        PlayersAiTest::resetManager();
    }
};

// Writes one player's queued commands as words, leaving out a time of 0: a play followed by a seek
// to 9000 reads "Play Seek9000". An unknown id gives an empty string.
QString shape(int playerId) {
    QStringList parts;
    for (const VoPlayerActionData& d :
         CKtVoPlayerManager::instance()->worker()->queues().value(playerId))
        parts << CKtVoPlayer::actionName(d.action) + (d.time ? QString::number(d.time) : "");
    return parts.join(' ');
}

}  // namespace

TEST_F(AiBackupPlayer, BackButtonReachesTheMainWindow) {
    struct Row {
        int titleBarHeight;
        int y;
    };
    // The button is 20 px high and centred in the title bar: (40 - 20) / 2 = 10 and (60 - 20) / 2
    // = 20.
    for (const Row row : {Row{40, 10}, Row{60, 20}}) {
        // Set before the backup player is built, because the button's place is checked right after
        // construction.
        CKtVoCore::instance()->m_uiMessage.titleBarHeight = qint16(row.titleBarHeight);
        BackSlotWindow window;
        // The window dies at the end of each pass, so this pointer has to be replaced or nulled
        // before the next click.
        CKtVoCore::instance()->m_mainWindow = &window;
        CKtVoAiBackupPlayer backup(nullptr);
        QPushButton* button = backup.backButton();
        EXPECT_EQ(button->text(), QString(QChar(0xE650)));
        EXPECT_EQ(button->geometry(), QRect(15, row.y, 20, 20));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(button->font().pixelSize(), 18);
        // The icon font has to be loaded before the metrics can tell whether it holds the button's
        // glyph.
        VoClientGlobal::loadIconFont();
        EXPECT_TRUE(QFontMetrics(VoClientGlobal::iconFont(18)).inFont(QChar(0xE650)));
        EXPECT_EQ(button->styleSheet(),
                  "QPushButton{border-style:solid;border-width:0px;background:rgba(0,0,0,0.1);"
                  "color:rgba(255,255,255,0.6);}");
        backup.resize(320, 180);
        backup.show();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window.clicks, 1);
    }
    // Without a main window the button does nothing.
    CKtVoCore::instance()->m_mainWindow = nullptr;
    CKtVoAiBackupPlayer lonely(nullptr);
    lonely.backButton()->click();
}

// The first play() creates the player and fixes its address. A later one changes neither address
// nor queue and only makes the player visible again, so its start position of 9000 leaves no seek
// behind.
TEST_F(AiBackupPlayer, OnlyTheFirstPlayCreates) {
    // Held back ends keep the commands queued to look at them.
    PlayersAiTest::ScriptedBackEnds backEnds(0);
    backEnds.journal->clear();
    auto* backup = new CKtVoAiBackupPlayer(nullptr);
    backup->resize(640, 360);
    EXPECT_EQ(backup->player(), nullptr);
    // Nulled so that the check after play() proves a back end was made by that call.
    backEnds.last = nullptr;
    backup->play("first.mp4", 0);
    CKtVoPlayer* player = backup->player();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(backEnds.last, nullptr);
    EXPECT_EQ(player->getUserId(), "self-9");
    EXPECT_EQ(shape(player->getPlayerId()), "Play");  // start 0: no seek
    // The back end gets the widget's full size before it is shown.
    EXPECT_EQ(backEnds.journal->commands(), QStringList({"geometry(0,0,640,360)", "visible(1)"}));
    backup->play("second.mp4", 9000);
    EXPECT_EQ(backup->player(), player);
    EXPECT_EQ(player->getUrl(), "first.mp4");
    EXPECT_EQ(shape(player->getPlayerId()), "Play");
    EXPECT_EQ(backEnds.journal->commands(),
              QStringList({"geometry(0,0,640,360)", "visible(1)", "visible(1)"}));
    EXPECT_EQ(CKtVoPlayerManager::instance()->players().size(), 1);

    // Its end removes the player through the queue.
    delete backup;
    // The player leaves the manager only when the queued removal has run, so the list is empty
    // some time after the delete.
    ASSERT_TRUE(KtVoTest::waitFor(
        [] { return CKtVoPlayerManager::instance()->players().isEmpty(); }, 10000));
    EXPECT_EQ(backEnds.journal->count("destroyed"), 1);

    // A start position queues the seek behind the play; none at or below 0.
    CKtVoAiBackupPlayer resumed(nullptr);
    resumed.play("first.mp4", 9000);
    EXPECT_EQ(shape(resumed.player()->getPlayerId()), "Play Seek9000");
    CKtVoAiBackupPlayer behind(nullptr);
    // A negative start is treated like 0: the clip plays from its beginning with no seek queued.
    behind.play("first.mp4", -5000);
    EXPECT_EQ(shape(behind.player()->getPlayerId()), "Play");
}

TEST_F(AiBackupPlayer, PlayerTypeFollowsTheServerSwitch) {
    PlayersAiTest::ScriptedBackEnds backEnds;
    // Only 1 selects player type 1; the others, 2 and the negative value included, give 0.
    const std::pair<int, int> rows[] = {{0, 0}, {1, 1}, {2, 0}, {-3, 0}};
    for (const auto& row : rows) {
        CKtVoCore::instance()->m_appConfig.serverConfig.setAiPlayerType(row.first);
        CKtVoAiBackupPlayer backup(nullptr);
        backup.play("a.mp4", 0);
        EXPECT_EQ(backup.player()->getPlayerType(), row.second) << row.first;
    }
}

// No scripted back ends are installed here, so the real one is created and its class can be
// checked.
TEST_F(AiBackupPlayer, TypeTwoGetsTheQtAvBackEnd) {
    CKtVoCore::instance()->m_appConfig.serverConfig.setAiPlayerType(2);
    CKtVoAiBackupPlayer backup(nullptr);
    backup.resize(320, 180);
    // The file need not exist, since only the back end's creation and the layout are looked at.
    backup.play("missing.mp4", 0);
    auto* back = dynamic_cast<CKtVoQtAVPlayer*>(backup.player()->innerPlayer());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->view()->parentWidget(), &backup);
    EXPECT_EQ(back->view()->geometry(), QRect(0, 0, 320, 180));
    // The view came later, yet the back button lies above it.
    const QPoint onButton = backup.backButton()->geometry().center();
    // childAt() returns the topmost child at a point. The view fills all 320x180 and so covers the
    // button's centre at (24, 19) too; getting the button back shows that it was raised above the
    // view.
    EXPECT_EQ(backup.childAt(onButton), backup.backButton());
}

#include "backup_test.moc"

// The covering message: every kind's look and buttons in one table, final
// kinds, connections across kinds, placement under the title bar, the kind
// by role, the players it closes, and the window's rule about the team rank
// board. Screenshots of every kind on the X server.
#include "classroomtest.h"
#include "clientresources.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "smoothimagelabel.h"
#include "toolcontrolwidget.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>

using namespace ClassroomTest;

namespace {

using Cover = CToolControlWidget<CCoveredMsgWidget>;

// Fixture with a bare host window and one cover on it, without the classroom window. The kinds,
// texts, signals and places can be checked here without any rule the real window adds.
class ClassroomCovers : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoClientResources::init();
        CKtVoCore* core = CKtVoCore::instance();
        core->init(false);
        core->m_loginInfo.role = QStringLiteral("TEACHER");
        // The role is set in both places. The look of the group room kind follows selfUser.role,
        // which is the one its test changes.
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        host = std::make_unique<QWidget>();
        // The table's sizes are built on these numbers: a full cover is 1366 x 728, so a change
        // here has to be made there too.
        host->resize(1366, 728);
        host->show();
        cover = new Cover(host.get());
    }
    void TearDown() override {
        // The host goes before the sweep over the top-level windows. It is then no longer in that
        // list, and its unique_ptr cannot delete it a second time.
        host.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<QWidget> host;
    // Tests delete it and put a new one in its place when they need a cover with no kind shown
    // yet.
    Cover* cover = nullptr;
};

// Names the signal a button is expected to emit, so the table can hold it as a value; None belongs
// to a button that is not shown.
enum Sig { None, Refresh, Quit, ReLogin };

}  // namespace

TEST_F(ClassroomCovers, EveryKindLooksAndWiresAsItsRow) {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // `under` is the height of a cover that leaves the title bar free. With the 40 px that the
    // placement tests below expect, it is 688.
    const int full = 728, under = 728 - ui.titleBarHeight;
    struct Row {
        int kind;
        QSize size;
        bool back;
        // Chooses which half of the row is checked: title, subtitle, picture and the two buttons
        // for the message panel, or text line and action row for the animation panel.
        bool message;  // message panel, else animation panel
        const char* title;
        const char* sub;
        bool left, right;
        const char* leftText;
        const char* rightText;
        Sig leftSig, rightSig;
        const char* line;  // text line of an animation kind (null: hidden)
        // True for kind 5 only: its quit button sits in the animation panel's own row, not among
        // the message panel's buttons.
        bool actionRow;
    } rows[] = {
        {1,
         {1366, full},
         true,
         true,
         "太早了，老师还没来",
         "先去预习下吧",
         false,
         true,
         "",
         "退出课堂",
         None,
         Quit,
         nullptr,
         false},
        {2,
         {1366, full},
         true,
         true,
         "登录过期",
         "请重新登录",
         false,
         true,
         "",
         "重新登录",
         None,
         ReLogin,
         nullptr,
         false},
        {3,
         {1366, full},
         true,
         true,
         "该课程已结束",
         "请选择其他课程",
         false,
         true,
         "",
         "退出课堂",
         None,
         Quit,
         nullptr,
         false},
        {4,
         {1366, full},
         true,
         true,
         "课程已结束",
         "",
         false,
         true,
         "",
         "退出课堂",
         None,
         Quit,
         nullptr,
         false},
        {5, {1366, full}, false, false, "", "", false, false, "", "", None, Quit, nullptr, true},
        {6,
         {1366, under},
         false,
         true,
         "当前网络不可用",
         "请检查网络设置",
         false,
         false,
         "",
         "",
         None,
         None,
         nullptr,
         false},
        {7,
         {ui.boardRight, under},
         false,
         true,
         "加载失败",
         "请刷新课堂或退出重进",
         true,
         true,
         "退出课堂",
         "刷新课堂",
         Quit,
         Refresh,
         nullptr,
         false},
        {8,
         {1366, under},
         false,
         false,
         "",
         "",
         false,
         false,
         "",
         "",
         None,
         None,
         "网络异常，正在重连...",
         false},
        {9,
         {1366, full},
         true,
         false,
         "",
         "",
         false,
         false,
         "",
         "",
         None,
         None,
         "正在进入课堂...",
         false},
        {10,
         {1366, full},
         false,
         false,
         "",
         "",
         false,
         false,
         "",
         "",
         None,
         None,
         "正在前往小组教室...",
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // A new cover for every row, since kinds 1 to 5 are final and would refuse the row after
        // them.
        delete cover;
        cover = new Cover(host.get());
        QSignalSpy refresh(cover, &CCoveredMsgWidget::sigRefreshClass);
        QSignalSpy quit(cover, &CCoveredMsgWidget::sigQuitClass);
        QSignalSpy relogin(cover, &CCoveredMsgWidget::sigReLogin);
        QSignalSpy back(cover, &CCoveredMsgWidget::sigBack);
        // An empty text asks for the kind's own default line, which is what the table lists.
        cover->showWidget(r.kind, QString());
        EXPECT_TRUE(cover->isVisible());
        EXPECT_EQ(cover->type(), r.kind);
        EXPECT_EQ(cover->size(), r.size);
        EXPECT_EQ(cover->backButton()->isVisible(), r.back);
        // The top follows from the height: a cover lower than the host starts below the title bar,
        // a full one at 0. Positions are in screen coordinates because the cover is placed as a
        // window.
        const QPoint expectedTop =
            host->mapToGlobal(QPoint(0, r.size.height() < full ? ui.titleBarHeight : 0));
        EXPECT_EQ(cover->pos(), expectedTop);
        // Turns the table's value into the number of times that signal came. The spies belong to
        // this row's cover, so each count starts at 0.
        auto count = [&](Sig s) {
            return s == Refresh   ? refresh.size()
                   : s == Quit    ? quit.size()
                   : s == ReLogin ? relogin.size()
                                  : 0;
        };
        if (r.message) {
            ASSERT_NE(cover->messagePanel(), nullptr);
            EXPECT_TRUE(cover->messagePanel()->isVisible());
            EXPECT_EQ(cover->titleLabel()->text(), QString::fromUtf8(r.title));
            EXPECT_EQ(cover->subTitleLabel()->text(), QString::fromUtf8(r.sub));
            EXPECT_EQ(cover->leftButton()->isVisible(), r.left);
            // The gap between the buttons goes with the left one; otherwise a lone right button
            // would be pushed off its place.
            EXPECT_EQ(cover->buttonSpacer()->isVisible(), r.left);
            EXPECT_EQ(cover->rightButton()->isVisible(), r.right);
            EXPECT_TRUE(
                cover->pictureLabel()->styleSheet().contains(QLatin1String("border-image")));
            if (r.left) {
                EXPECT_EQ(cover->leftButton()->text(), QString::fromUtf8(r.leftText));
                cover->leftButton()->click();
                EXPECT_EQ(count(r.leftSig), 1);
            }
            if (r.right) {
                EXPECT_EQ(cover->rightButton()->text(), QString::fromUtf8(r.rightText));
                cover->rightButton()->click();
                EXPECT_EQ(count(r.rightSig), 1);
            }
        } else {
            ASSERT_NE(cover->animationPanel(), nullptr);
            EXPECT_TRUE(cover->animationPanel()->isVisible());
            EXPECT_EQ(cover->buttonRow()->isVisible(), r.actionRow);
            EXPECT_EQ(cover->textLabel()->isVisible(), r.line != nullptr);
            if (r.line) EXPECT_EQ(cover->textLabel()->text(), QString::fromUtf8(r.line));
            if (r.actionRow) {
                EXPECT_EQ(cover->actionButton()->text(), QStringLiteral("退出课堂"));
                cover->actionButton()->click();
                EXPECT_EQ(quit.size(), 1);
            }
        }
        if (r.back) {
            // The back button has a signal of its own and is not part of the sum below.
            cover->backButton()->click();
            EXPECT_EQ(back.size(), 1);
        }
        // Nothing but the wired buttons emits.
        EXPECT_EQ(refresh.size() + quit.size() + relogin.size(),
                  (r.left ? 1 : 0) + (r.right || r.actionRow ? 1 : 0));
    }
}

TEST_F(ClassroomCovers, FinalKindsStayOthersGiveWay) {
    for (int final : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(final);
        delete cover;
        cover = new Cover(host.get());
        cover->showWidget(final, QString());
        // Besides the ordinary kinds, this tries 0, which hides other covers, and 3, which is
        // final itself: the first final kind shown wins even over another one.
        for (int later : {0, 6, 7, 8, 9, 10, 3}) {
            cover->showWidget(later, QString());
            EXPECT_EQ(cover->type(), final);
            EXPECT_TRUE(cover->isVisible());
        }
    }
    delete cover;
    cover = new Cover(host.get());
    cover->showWidget(8, QString());
    cover->showWidget(0, QString());
    EXPECT_FALSE(cover->isVisible());
    cover->showWidget(42, QString());  // unknown kind: background only, not final
    // The panel may not have been created at all, so it is tested for null before it is asked.
    EXPECT_FALSE(cover->messagePanel() && cover->messagePanel()->isVisible());
    // Shows that the unknown kind has not locked the cover the way a final one does.
    cover->showWidget(7, QString());
    EXPECT_EQ(cover->type(), 7);
}

TEST_F(ClassroomCovers, SevenEightSevenRefreshesOncePerClick) {
    QSignalSpy refresh(cover, &CCoveredMsgWidget::sigRefreshClass);
    QSignalSpy quit(cover, &CCoveredMsgWidget::sigQuitClass);
    cover->showWidget(7, QString());
    cover->showWidget(8, QString());
    // Back to the kind shown first. If each showWidget(7) connected the buttons without dropping
    // the earlier connections, one click would give two signals here.
    cover->showWidget(7, QString());
    cover->rightButton()->click();
    EXPECT_EQ(refresh.size(), 1);
    cover->leftButton()->click();
    EXPECT_EQ(quit.size(), 1);
    cover->showWidget(6, QString());  // no buttons wired in kind 6
    // click() works on a hidden button as long as it is enabled, so this reaches the button that
    // kind 6 does not show and proves that kind 7's connection is gone.
    cover->rightButton()->click();
    EXPECT_EQ(refresh.size(), 1);
}

TEST_F(ClassroomCovers, TextsOfTheAnimationKinds) {
    cover->showWidget(8, QStringLiteral("正在连接中..."));
    EXPECT_EQ(cover->textLabel()->text(), QStringLiteral("正在连接中..."));
    EXPECT_TRUE(
        cover->mainBgWidget()->styleSheet().contains(QLatin1String("rgba(255,255,255,0.01)")));
    // Kind 9 keeps its own line whatever text it is given, while kinds 8 and 10 use the text
    // passed in.
    cover->showWidget(9, QStringLiteral("ignored"));
    EXPECT_EQ(cover->textLabel()->text(), QStringLiteral("正在进入课堂..."));
    EXPECT_EQ(cover->movieLabel()->size(), QSize(316, 200));
    cover->showWidget(10, QStringLiteral("正在退出小组教室..."));
    EXPECT_EQ(cover->textLabel()->text(), QStringLiteral("正在退出小组教室..."));
}

TEST_F(ClassroomCovers, GroupRoomKindByRole) {
    struct Row {
        const char* role;
        QSize movie;
        const char* file;
        bool groupBackground;
    } rows[] = {
        {"STUDENT", {215, 175}, ":res/gif/entergroup.gif", true},
        {"TEACHER", {316, 200}, ":res/gif/enterclass.gif", false},
        {"TUTOR", {316, 200}, ":res/gif/enterclass.gif", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.role);
        // Set before the cover is made and shown; a cover already on the screen is not expected to
        // follow a change of role.
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QString::fromLatin1(r.role);
        delete cover;
        cover = new Cover(host.get());
        cover->showWidget(10, QString());
        EXPECT_EQ(cover->movieLabel()->size(), r.movie);
        EXPECT_EQ(cover->movie()->fileName(), QString::fromLatin1(r.file));
        // Only the student gets the group room background; teacher and tutor see the same picture
        // as when entering the class.
        EXPECT_EQ(cover->mainBgWidget()->styleSheet().contains(QLatin1String("bg_entergroup")),
                  r.groupBackground);
    }
}

// The players are watched through their log lines, so renaming either function's log text breaks
// this test. Kind 5 closes the micro video only, kinds 6 and 7 also release the video player, and
// 8, 9 and 1 touch neither.
TEST_F(ClassroomCovers, PlayersClosedByTheKinds) {
    struct Row {
        int kind;
        int released;
        int closed;
    } rows[] = {{5, 0, 1}, {6, 1, 1}, {7, 1, 1}, {8, 0, 0}, {9, 0, 0}, {1, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        delete cover;
        cover = new Cover(host.get());
        // Started after the old cover is deleted and the new one made, so it counts only what
        // showWidget does.
        KtVoTest::LogCapture log;
        cover->showWidget(r.kind, QString());
        EXPECT_EQ(log.count(QStringLiteral("CMediaPlayerManager::releaseVideoPlayer")), r.released);
        EXPECT_EQ(log.count(QStringLiteral("CMediaPlayerManager::closeMicroVideo")), r.closed);
    }
}

TEST_F(ClassroomCovers, FollowsTheWindowAndHidesWithIt) {
    cover->showWidget(6, QString());
    host->move(host->pos() + QPoint(30, 20));
    // Called by hand after the move, as the plain host widget does not tell the cover that it has
    // moved.
    cover->updatePosition();
    EXPECT_EQ(cover->pos(), host->mapToGlobal(QPoint(0, 40)));
    host->hide();
    // Asking for the cover while its window is hidden must not put it on the screen alone. It
    // appears with the host's next show(), without another call.
    cover->setVisible(true);
    EXPECT_FALSE(cover->isVisible());
    host->show();
    EXPECT_TRUE(cover->isVisible());
}

// The title bar stays uncovered only while the window is at least 5 px
// taller than the cover.
TEST_F(ClassroomCovers, TitleBarUncoveredFromFivePixelsOn) {
    cover->showWidget(6, QString());
    const struct {
        int taller;
        int top;
    } rows[] = {{4, 0}, {5, 40}, {6, 40}, {0, 0}, {-3, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.taller);
        // Only the host is resized, so the cover keeps the height kind 6 gave it. For a cover 688
        // px high, a host of 692 puts it at 0 and one of 693 at 40. The last rows cover an equal
        // and a shorter host.
        host->resize(host->width(), cover->height() + r.taller);
        cover->updatePosition();
        EXPECT_EQ(cover->pos(), host->mapToGlobal(QPoint(0, r.top)));
    }
}

// The window's own rule: covers but the end-of-lesson one wait while a team
// rank board is open.
class ClassroomWindowCovers : public ClassroomFixture {};

TEST_F(ClassroomWindowCovers, RankBoardHoldsAllButTheEndOfLesson) {
    makeWindow(Role::Teacher, Lesson::Small, /*network=*/false);
    window()->show();
    // Without a network the window opens under kind 6, which is not final, so it is the rank board
    // alone that can hold kind 7 back below.
    ASSERT_EQ(coverKind(), 6);
    // Stands in for an open rank board, so the rule can be tested without building one.
    window()->setRankBoardProbe([] { return true; });
    KtVoTest::LogCapture log;
    window()->showCoveredMsgWidget(7, QString());
    EXPECT_EQ(coverKind(), 6);
    EXPECT_TRUE(log.contains(QStringLiteral("showCoveredMsgWidget-ShowAfterClassRankWidget-")));
    window()->showCoveredMsgWidget(5, QString());
    EXPECT_EQ(coverKind(), 5);
}

TEST_F(ClassroomWindowCovers, ButtonsReachTheWindow) {
    makeWindow(Role::Teacher, Lesson::Small, /*network=*/false);
    window()->show();
    QSignalSpy relogin(window(), &CAulinMainWindow::sigReLogin);
    window()->showCoveredMsgWidget(7, QString());
    KtVoTest::LogCapture log;
    cover()->rightButton()->click();
    // The click has returned but the refresh has not run yet. It must be queued: it replaces the
    // cover whose button is still handling the click.
    EXPECT_FALSE(log.contains(QStringLiteral("onRefreshClass")));  // queued
    EXPECT_TRUE(
        KtVoTest::waitFor([&] { return log.count(QStringLiteral("onRefreshClass")) == 1; }, 5000));
    // The refresh covers the class with kind 8; the failed load comes back.
    EXPECT_EQ(coverKind(), 8);
    window()->showCoveredMsgWidget(7, QString());
    cover()->leftButton()->click();
    // Checked without waiting, so leaving the class is handled during the click, unlike the
    // refresh.
    EXPECT_EQ(log.count(QStringLiteral("onBackToClassOut")), 1);
    // Kind 2 is final, so it has to come last; after it no other kind could be shown in this
    // window.
    window()->showCoveredMsgWidget(2, QString());
    cover()->rightButton()->click();
    EXPECT_EQ(relogin.size(), 1);
    cover()->backButton()->click();
    // The cover's back button ends in the same handler as the quit button of kind 7, hence the
    // second entry.
    EXPECT_EQ(log.count(QStringLiteral("onBackToClassOut")), 2);
}

// Screenshots of every kind on the X server (kept under test-output).
class ClassroomCoversXvfb : public ::testing::Test {};

TEST_F(ClassroomCoversXvfb, EveryKind) {
    KTVO_ON_X_DISPLAY();
    KtVoClientResources::init();
    CKtVoCore* core = CKtVoCore::instance();
    core->init(false);
    core->initAppTheme();
    for (int kind = 1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        // Kind 10 is the one whose look depends on the role, and the student's is the variant that
        // differs, so that one is taken.
        core->m_loginInfo.selfUser.role =
            kind == 10 ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
        std::unique_ptr<QWidget> window(
            WidgetTest::showWindow(QRect(20, 20, 1366, 728), QStringLiteral("#808080")));
        auto* cover = new Cover(window.get());
        cover->showWidget(kind, QString());
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return cover->isVisible(); }));
        // Being visible does not mean being painted; pending events are handled before the picture
        // is taken.
        WidgetTest::flushEvents();
        const QImage shot = cover->grab().toImage();
        // The image is measured in device pixels: at a ratio of 2, a cover of 1366 x 728 gives
        // 2732 x 1456.
        EXPECT_EQ(shot.size(), cover->size() * cover->devicePixelRatioF());
        EXPECT_FALSE(shot.isNull());
        WidgetTest::keepScreenshot(shot, QStringLiteral("classroom_cover_kind_%1").arg(kind));
        // The window goes before the next kind is shown, so no earlier cover is left on the
        // display. `cover` must not be used after this.
        window.reset();
        WidgetTest::flushEvents();
    }
}

// Screenshots of the class rank list in a light and a dark theme and of the
// round ranking panel, on the shared X server.
#include "quiztest.h"

#include "canswerrankmanager.h"
#include "cclasssortlistwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

using namespace QuizTest;
using ClassroomTest::Lesson;
using ClassroomTest::Role;

namespace {
// Paints the class rank list once per theme and the round ranking panel once, counts pixels near
// expected colours and keeps each picture as a screenshot. someRanks fills the list; the panel's
// three groups are built in the test body. Order matters in the list part: the theme is switched
// before the list is made, and the page state is set after the ranks are accepted.
class RankXvfb : public QuizFixture {};

// User ids equal rank numbers, so own "12" copies the twelfth entry, with 300 - 11 * 7 = 223 coins
// and 20 - 11 = 9 praises, into myRankInfo. An id outside 1..n leaves myRankInfo at its defaults.
RankInfo someRanks(int n, const QString& own) {
    RankInfo info;
    for (int i = 0; i < n; ++i) {
        RankUserInfo u;
        u.rankNo = i + 1;
        u.userId = QString::number(i + 1);
        u.userName = QStringLiteral("学生%1").arg(i + 1);
        u.coinCount = 300 - i * 7;
        u.praisedCount = 20 - i;
        info.rankUsers.append(u);
        if (u.userId == own) info.myRankInfo = u;
    }
    info.rankUsersCount = n;
    return info;
}
}  // namespace

TEST_F(RankXvfb, RankListInTwoThemesAndTheRoundRanking) {
    KTVO_ON_X_DISPLAY();
    setSession(Role::Student, Lesson::Big);
    CKtVoCore* core = CKtVoCore::instance();
    struct Row {
        const char* name;
        KtGlobal::ThemeColor theme;
    } rows[] = {{"rank_list_light", KtGlobal::ThemeColor::BLUE},
                {"rank_list_dark", KtGlobal::ThemeColor::BLACK}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        core->changeAppTheme(row.theme, 0, true);
        auto* list = new CClassSortListWidget;
        list->resize(320, 640);
        list->show();
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return list->isVisible(); }));
        list->updateTheme();
        // The 2 names the tab the ranks are for. A fresh list has tab 2 current, and ranks for
        // another tab would be refused with false.
        ASSERT_TRUE(list->updateRankInfo(someRanks(30, "12"), 2));
        list->setRankPageState(2);
        WidgetTest::flushEvents();
        const QImage shot = WidgetTest::painted(list);
        // Read from the live theme after the switch, so the same pixel check serves both rows.
        const QColor background(core->m_appConfig.appTheme.color2);
        // The panel's background at the bottom left, under the pinned row's
        // band or beside the list.
        EXPECT_GT(WidgetTest::pixelsNear(shot, shot.rect(), background, 6), 20000);
        WidgetTest::keepScreenshot(shot, QString::fromLatin1(row.name));
        delete list;
    }

    auto* owner = new QWidget;
    owner->setGeometry(100, 80, 900, 600);
    QPalette palette = owner->palette();
    // A blue far from both colours counted below, so the owner's own background can't add to
    // either count.
    palette.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5));
    owner->setPalette(palette);
    owner->setAutoFillBackground(true);
    owner->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return owner->isVisible(); }));
    AnswerRankInfo info;
    const char* names[] = {"第一组", "第二组", "第三组"};
    for (int i = 0; i < 3; ++i) {
        GroupAnswerRankInfo g;
        g.rankNo = i + 1;
        g.groupName = QString::fromUtf8(names[i]);
        g.percent = 90 - i * 30;
        g.coinCount = 30 - i * 10;
        g.myGroup = i == 1;
        info.rankGroups.append(g);
    }
    CAnswerRankManager::instance()->showAnswerRank(info, QRect(owner->mapToGlobal(QPoint()),
                                                               owner->size()),
                                                   owner);
    QWidget* panel = CAnswerRankManager::instance()->panel();
    ASSERT_NE(panel, nullptr);
    WidgetTest::flushEvents();
    // The owner is painted, not the panel, so the counts also prove that the panel lies over the
    // owner at the expected place. The region below holds 260 * 276 = 71760 pixels, of which more
    // than 20000 must be near black.
    const QImage shot = WidgetTest::painted(owner);
    // The dark list area at the left, the violet first bar.
    EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(0, 150, 260, 276), QColor(0, 0, 0), 30), 20000);
    EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(0, 150, 260, 276), QColor(0x85, 0x67, 0xFF), 30),
              100);
    WidgetTest::keepScreenshot(shot, QStringLiteral("round_rank"));
    // The manager is a shared instance, so the panel is closed here rather than left open for
    // whatever runs next.
    CAnswerRankManager::instance()->closeAnswerRank();
    WidgetTest::flushEvents();
}

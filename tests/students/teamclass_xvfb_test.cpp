// Screenshots of the team lesson windows on the shared X server: the team
// choice with four cards, the system-assigned team, and both rank boards.
#include "teamclasstest.h"

#include "widgettest.h"

#include <QLabel>
#include <QPushButton>

namespace StudentsTest {

namespace {

// Each channel is compared by itself and the limit is inclusive: with the default of 30, a red of
// 245 matches anything from 215 upwards. Alpha plays no part.
bool near(const QColor& a, const QColor& b, int tolerance = 30) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// `w` must be a descendant of `top`, because mapTo() walks up the parents. The result is in
// logical pixels while the grabbed image holds device pixels, hence the factor: with a ratio of 2,
// point (3, 12) of a widget at (100, 50) is read at (206, 124).
QColor colourIn(const QImage& shot, QWidget* top, QWidget* w, const QPoint& at) {
    return QColor(shot.pixel(w->mapTo(top, at) * shot.devicePixelRatio()));
}

}  // namespace

using TeamClassXvfb = TeamClassFixture;

TEST_F(TeamClassXvfb, TeamChoiceAndSystemTeam) {
    KTVO_ON_X_DISPLAY();
    classroom(Role::Student);
    // status() copies the first group into the selected one, so team 1 is the student's own here
    // and its card is the one expected to have the coloured edge below.
    CTeamClassWidget* w = openChoice(status(true,
                                            {group(1, QStringLiteral("第一组"), {"s-1", "s-2:小明"}),
                                             group(2, QStringLiteral("第二组"), {"s-5:小红"}),
                                             group(3, QStringLiteral("第三组"), {}),
                                             group(4, QStringLiteral("第四组"), {"s-6:小刚", "s-7:小丽", "s-8:小强"})},
                                            3));
    ASSERT_TRUE(w);
    auto* joined = new QList<JoinAllocatedGroupInfo>;
    // All three students of team 4 confirm, which equals the capacity of 3 given above; the badge
    // checked on card 4 depends on that full team.
    for (const char* id : {"s-6", "s-7", "s-8"}) {
        JoinAllocatedGroupInfo j;
        j.user.userId = QLatin1String(id);
        j.user.groupSeq = 4;
        joined->append(j);
    }
    inject(SignalEventType::JOIN_USER_GROUP_CHUNK, QString(), 0, joined);
    flush();
    QImage shot = w->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("teamclass_choice"));
    ASSERT_TRUE(card(1) && card(2) && card(4));
    EXPECT_TRUE(near(colourIn(shot, w, card(1), QPoint(3, 12)), QColor(245, 166, 34)));
    EXPECT_FALSE(near(colourIn(shot, w, card(2), QPoint(3, 12)), QColor(245, 166, 34)));
    EXPECT_TRUE(card(4)->badge()->isVisible());
    QPushButton* enter = w->enterButtonWidget();
    EXPECT_TRUE(near(colourIn(shot, w, enter, enter->rect().center() + QPoint(30, 0)), QColor(239, 76, 79)));

    // The classroom window already exists, so this injects a second status into it instead of
    // building another one.
    CSystemTeamClassWidget* system =
        openSystem(status(false, {group(2, QStringLiteral("第二组"), {"s-5:小红", "s-1"})}, 4));
    ASSERT_TRUE(system);
    system->raise();
    flush();
    shot = system->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("teamclass_system"));
    EXPECT_TRUE(near(colourIn(shot, system, system->teamCard(), QPoint(3, 12)), QColor(245, 166, 34)));
}

TEST_F(TeamClassXvfb, RankBoards) {
    KTVO_ON_X_DISPLAY();
    classroom(Role::Student);
    const QString self = selfId(Role::Student);
    QList<userGroupInfo> members;
    members << member(self, QStringLiteral("演示学生"), 2, 10);
    // Coins run from 19 down to 14 for s-2 to s-7, so the student's own 10 are the fewest.
    for (int i = 1; i <= 6; ++i) members << member(QStringLiteral("s-%1").arg(i + 1), QStringLiteral("同学%1").arg(i), 0, 20 - i);
    inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0,
           rank({team(QStringLiteral("第一组"), 1, false, 30, 6), team(QStringLiteral("第二组"), 2, true, 24, 9),
                 team(QStringLiteral("第三组"), 3, false, 12, 2), team(QStringLiteral("第四组"), 4, false, 10000, 1)},
                members));
    CTeamRankManager* m = CTeamRankManager::instance();
    ASSERT_TRUE(m->pkGroupWindow() && m->userGroupWindow());
    // The confetti lies over the board and could cover the pixels that are sampled, so it is
    // hidden before the grab.
    for (CTeamRankWidget* w : {m->pkGroupWindow(), m->userGroupWindow()}) w->confettiLabel()->hide();
    flush();
    QImage shot = m->pkGroupWindow()->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("teamrank_pk_board"));
    CTeamItemWidget* own = m->pkGroupWindow()->teamRows().at(1);
    // White differs from this colour by 9 in green and 35 in blue, so a tolerance of 8 keeps the
    // two apart.
    EXPECT_TRUE(near(colourIn(shot, m->pkGroupWindow(), own->panel(), QPoint(300, 4)), QColor(0xFF, 0xF6, 0xDC), 8));
    m->pkGroupWindow()->board()->continueButton()->click();
    flush();
    ASSERT_TRUE(m->userGroupWindow());
    // Hidden again after the click, in case the change of boards has brought the label back.
    m->userGroupWindow()->confettiLabel()->hide();
    flush();
    shot = m->userGroupWindow()->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("teamrank_member_board"));
    CUserItemWidget* mine = m->userGroupWindow()->memberCards().at(0);
    EXPECT_TRUE(mine->isHighlighted());
    EXPECT_TRUE(near(colourIn(shot, m->userGroupWindow(), mine->panel(), QPoint(80, 4)), QColor(0xFF, 0xF6, 0xDC), 8));
}

}  // namespace StudentsTest

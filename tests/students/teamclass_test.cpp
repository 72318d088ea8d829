// The team lesson windows in a student's classroom on the scripted server:
// the team choice window over the team-class events, its clicks and
// countdowns, the system-assigned team window, the rank boards with the
// questionnaire at the loopback service, and bad input.
#include "teamclasstest.h"

#include "core/csocketcontrol.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace StudentsTest;

namespace {

// Base for the whole set of cases here. The aliases below give the same class further names, and
// since gtest takes the suite name from the macro argument, the cases are reported in separate
// groups while sharing these helpers.
class TeamChoice : public TeamClassFixture {
protected:
    // Four teams of three seats; the own user s-1 sits first in team 1,
    // whose fourth student is beyond the seat count.
    CTeamClassWidget* openFour(qint64 ms = 90500) {
        // Team 1 lists four students against a capacity of 3, so a correct window shows s-1 to s-3
        // and drops s-4. Team 3 is empty and teams 2 and 4 have free seats, which gives the events
        // below somewhere to move people.
        return openChoice(status(true,
                                 {group(1, QStringLiteral("一组"), {"s-1", "s-2", "s-3", "s-4"}),
                                  group(2, QStringLiteral("二组"), {"s-5"}),
                                  group(3, QStringLiteral("三组"), {}),
                                  group(4, QStringLiteral("四组"), {"s-6"})},
                                 3, ms));
    }
    // The request names the server saw since `mark`, closed by a marker.
    std::vector<std::string> sentSince(size_t mark) {
        flush();
        // Taken after the flush and right before the marker is sent, so an older hands-up request
        // cannot end the wait early.
        const size_t before = serverMark();
        CSocketControl::instance()->handsUpList(true);
        EXPECT_TRUE(waitServerEvent("hands_up_list", before));
        std::vector<std::string> out;
        for (const std::string& e : serverEvents(mark))
            if (e != "hands_up_list") out.push_back(e);
        return out;
    }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

using SystemTeam = TeamChoice;
using TeamRank = TeamChoice;
using TeamClassBadInput = TeamChoice;

// Returns a heap object because inject takes the payload as a pointer. Seats count from 1: seat 2
// of a team is index 1 in its member list. A `leave` of -1 names no team to leave.
ChooseAllocatedGroupInfo* choice(const QString& id, int leave, int to, int seat) {
    auto* c = new ChooseAllocatedGroupInfo;
    c->userId = id;
    c->name = QStringLiteral("学生") + id;
    c->leaveGroupSeq = leave;
    c->allocatedGroupSeq = to;
    c->allocatedGroupSeatIndex = seat;
    return c;
}

// The sequence is passed through unchecked, so a case can also send -1, which must leave the cards
// as they are.
CancelAllocatedGroupInfo* cancel(const QString& id, int seq) {
    auto* c = new CancelAllocatedGroupInfo;
    c->userId = id;
    c->cancelAllocatedGroupSeq = seq;
    return c;
}

// Returned by value, so it can go straight into a QList for the chunk events, while single events
// wrap it in `new`. The default seat of -1 gives no position and is used to confirm a student who
// already has a seat.
JoinAllocatedGroupInfo join(const QString& id, int seq, int seat = -1) {
    JoinAllocatedGroupInfo j;
    j.user.userId = id;
    j.user.name = QStringLiteral("学生") + id;
    j.user.groupSeq = seq;
    j.allocatedGroupSeatIndex = seat;
    return j;
}

// Renders the card and reads one pixel close to its left edge, where the own team's card is
// expected to be orange. Moving the tag in the layout means moving this point too.
QColor tagColour(QWidget* card) {
    return card->grab().toImage().pixelColor(3, 12);
}

}  // namespace

// Each event from the four teams of the allocation; the cards show the
// result, "*" marking a confirmed seat.
TEST_F(TeamChoice, EventsUpdateTheCards) {
    // Each team is written as its number, a colon and its seats parted by commas, a free seat
    // being empty. So "2:s-5,," is team 2 with one seat taken and two free.
    const QString start = QStringLiteral("1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6,,");
    struct Row {
        const char* name;
        std::function<void()> event;
        const char* after;
    };
    // The events are closures so that each payload is allocated when its row runs. In the first
    // row the payload names "x" and no team to leave, yet s-1 must move from team 1 to seat 2 of
    // team 2, because an acknowledgement is about the own user. When a student leaves, later
    // members move forward: without s-2, team 1 reads "s-1,s-3,". A join at seat 4 of 3 is
    // dropped, and lowering the capacity to 2 changes nothing on the cards.
    const Row rows[] = {
        {"own acknowledgement",
         [&] { inject(SignalEventType::CHOOSE_ALLOCATED_GROUP_ACK, QString(), 0, choice("x", -1, 2, 2)); },
         "1:s-2,s-3, 2:s-5,s-1, 3:,, 4:s-6,,"},
        {"classmate's choice",
         [&] { inject(SignalEventType::CHOOSE_ALLOCATED_GROUP, QString(), 0, choice("s-5", 2, 3, 1)); },
         "1:s-1,s-2,s-3 2:,, 3:s-5,, 4:s-6,,"},
        {"choices, chunk",
         [&] {
             // The helper returns heap objects but the list stores values. Each temporary
             // unique_ptr frees its source once the copy is in the list.
             auto* list = new QList<ChooseAllocatedGroupInfo>{*std::unique_ptr<ChooseAllocatedGroupInfo>(
                                                                  choice("s-5", 2, 3, 1)),
                                                              *std::unique_ptr<ChooseAllocatedGroupInfo>(
                                                                  choice("s-2", 1, 3, 2))};
             inject(SignalEventType::CHOOSE_ALLOCATED_GROUP_CHUNK, QString(), 0, list);
         },
         "1:s-1,s-3, 2:,, 3:s-5,s-2, 4:s-6,,"},
        {"cancel",
         [&] { inject(SignalEventType::CANCEL_ALLOCATED_GROUP, QString(), 0, cancel("s-2", 1)); },
         "1:s-1,s-3, 2:s-5,, 3:,, 4:s-6,,"},
        {"cancel, unseated",
         [&] { inject(SignalEventType::CANCEL_ALLOCATED_GROUP, QString(), 0, cancel("s-9", 1)); },
         "1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6,,"},
        {"cancel, team -1",
         [&] { inject(SignalEventType::CANCEL_ALLOCATED_GROUP, QString(), 0, cancel("s-1", -1)); },
         "1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6,,"},
        {"join, seated",
         [&] { inject(SignalEventType::JOIN_USER_GROUP, QString(), 0, new JoinAllocatedGroupInfo(join("s-5", 2))); },
         "1:s-1,s-2,s-3 2:s-5*,, 3:,, 4:s-6,,"},
        {"join, unseated in range",
         [&] { inject(SignalEventType::JOIN_USER_GROUP, QString(), 0, new JoinAllocatedGroupInfo(join("s-9", 3, 2))); },
         "1:s-1,s-2,s-3 2:s-5,, 3:,s-9*, 4:s-6,,"},
        {"join, out of range",
         [&] { inject(SignalEventType::JOIN_USER_GROUP, QString(), 0, new JoinAllocatedGroupInfo(join("s-9", 3, 4))); },
         "1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6,,"},
        {"capacity up",
         [&] { inject(SignalEventType::UPDATE_GROUP_CONFIG, QString(), 4); },
         "1:s-1,s-2,s-3, 2:s-5,,, 3:,,, 4:s-6,,,"},
        {"capacity down",
         [&] { inject(SignalEventType::UPDATE_GROUP_CONFIG, QString(), 2); },
         "1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6,,"},
        {"team added",
         [&] { inject(SignalEventType::ADD_ALLOCATED_GROUP, QString(), 0, new StudentGroup(group(5, "五组", {"s-7"}))); },
         "1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6,, 5:s-7,,"},
        {"team complete",
         [&] {
             // The join for s-6 has no seat and confirms the one it holds. The other two take
             // seats 2 and 3, which fills team 4 and makes it complete.
             auto* list = new QList<JoinAllocatedGroupInfo>{join("s-6", 4), join("s-8", 4, 2), join("s-9", 4, 3)};
             inject(SignalEventType::JOIN_USER_GROUP_CHUNK, QString(), 0, list);
         },
         "1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6*,s-8*,s-9*"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The choice is opened anew for each row, and the assertion on `start` proves that nothing
        // of the previous row's event is left over.
        CTeamClassWidget* w = openFour();
        ASSERT_TRUE(w);
        ASSERT_EQ(teams(), start);
        // Copied before the event, because the acknowledgement moves s-1 away from this position
        // to the second seat of team 2.
        const QString oldAvatar = w->teamList()->infoList().at(0).members.at(0).avatar;
        r.event();
        EXPECT_EQ(teams(), QString::fromUtf8(r.after));
        // The extra checks are tied to the row by its name. Renaming the row in the table without
        // changing this text would skip them silently.
        if (QString::fromUtf8(r.name) == QLatin1String("own acknowledgement")) {
            // The own seat keeps the picture it had.
            EXPECT_EQ(w->teamList()->infoList().at(1).members.at(1).avatar, oldAvatar);
            EXPECT_TRUE(card(2)->isMyTeam());
            EXPECT_FALSE(card(1)->isMyTeam());
        }
        // Also found by name, so it has to stay equal to the text in the table.
        if (QString::fromUtf8(r.name) == QLatin1String("team complete")) {
            ASSERT_TRUE(card(4));
            EXPECT_TRUE(card(4)->isComplete());
            EXPECT_TRUE(card(4)->veil()->isVisible());
            EXPECT_TRUE(card(4)->badge()->isVisible());
        }
    }
    // Seats as many as the count; the own card drawn in orange, the others not.
    CTeamClassWidget* w = openFour();
    flush();
    ASSERT_TRUE(card(1) && card(2));
    int views = 0;  // a pooled card keeps the views of a larger team hidden
    // Each bool adds 0 or 1. isVisibleTo asks whether the view would show if the card did, so the
    // count does not depend on the card itself being on screen.
    for (CTeamClassHeadItem* v : card(1)->seatViews()) views += v->isVisibleTo(card(1));
    EXPECT_EQ(views, 3);
    EXPECT_EQ(tagColour(card(1)), QColor(245, 166, 34));
    EXPECT_NE(tagColour(card(2)), QColor(245, 166, 34));
    EXPECT_TRUE(card(1)->seatViews().at(0)->nameText().contains(QStringLiteral("s-1")));
    EXPECT_TRUE(card(2)->seatViews().at(1)->isFree());
    EXPECT_FALSE(card(4)->veil()->isVisible());

    // A team added below the view keeps the list where it was.
    QList<StudentGroup> many;
    // Twelve teams make the list taller than its view, so there is room to scroll. The pointer `w`
    // is still used after the window is filled again, so the case relies on the same window being
    // reused.
    for (int i = 1; i <= 12; ++i) many << group(i, QStringLiteral("组%1").arg(i), {});
    openChoice(status(true, many, 3));
    QScrollBar* bar = w->teamList()->verticalScrollBar();
    // QScrollBar clamps a value to its maximum. Without this guard a short list would fail further
    // down, in a check that seems to be about the added team.
    ASSERT_GT(bar->maximum(), 150);
    bar->setValue(150);
    inject(SignalEventType::ADD_ALLOCATED_GROUP, QString(), 0, new StudentGroup(group(13, "十三组", {})));
    EXPECT_EQ(bar->value(), 150);
    EXPECT_EQ(w->teamList()->infoList().size(), 13);
}

TEST_F(TeamChoice, ClicksChooseAnotherTeamOnly) {
    openFour();
    // Fills the last two seats of team 4, so that a click on a complete team can be tried.
    inject(SignalEventType::JOIN_USER_GROUP_CHUNK, QString(), 0,
           new QList<JoinAllocatedGroupInfo>{join("s-6", 4), join("s-8", 4, 2), join("s-9", 4, 3)});
    flush();
    ASSERT_TRUE(card(1) && card(2) && card(4));
    // Both counters start after the setup, so what they hold later comes from the clicks alone.
    clearTracked();
    const size_t mark = serverMark();
    // Three clicks that must do nothing come before the one that must send. A single request
    // naming team 2 at the end therefore covers all four.
    QTest::mouseClick(card(1), Qt::LeftButton, {}, QPoint(100, 50));  // own team
    QTest::mouseClick(card(4), Qt::LeftButton, {}, QPoint(100, 50));  // complete
    QTest::mouseClick(card(2), Qt::RightButton, {}, QPoint(100, 50));
    QTest::mouseClick(card(2), Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_TRUE(waitServerEvent("choose_allocated_group", mark));
    // Waiting for the first request is not enough to rule out a second one. The marker sent by
    // this call gives a late duplicate the time to show up.
    const std::vector<std::string> sent = sentSince(mark);
    EXPECT_EQ(count(sent, "choose_allocated_group"), 1);
    const auto bodies = eventArgs("choose_allocated_group", mark);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("\"allocatedGroupSeq\":2"), std::string::npos) << bodies[0];
    EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_zxfz_djxzz")), 1);
    // Nothing moves until the acknowledgement; a refused one is the classroom's toast.
    EXPECT_TRUE(card(1)->isMyTeam());
    // Status 1 with a reason and no payload is a refusal. The text must be turned into a toast,
    // and the final line proves that s-1 is still in team 1.
    inject(SignalEventType::CHOOSE_ALLOCATED_GROUP_ACK,
           QStringLiteral("choose_allocated_group_member_exceed"), 1);
    EXPECT_TRUE(toasts().contains(QStringLiteral("选择目标小组人数已满"))) << toasts().join(' ').toStdString();
    EXPECT_EQ(teams(), QStringLiteral("1:s-1,s-2,s-3 2:s-5,, 3:,, 4:s-6*,s-8*,s-9*"));
}

TEST_F(TeamChoice, CountdownsEnterOnce) {
    // 90.5 s to the lesson: two minutes shown, ten seconds after 90 ticks,
    // the entry on the tenth tick after that.
    {
        // A QPointer, because the window is destroyed on entry and the case has to see it become
        // null.
        QPointer<CTeamClassWidget> w = openFour(90500);
        ASSERT_TRUE(w);
        // Minutes are rounded up: 90 seconds read as 2. After 89 ticks one second is left, which
        // still reads as 1 minute.
        EXPECT_EQ(w->minutesText(), QStringLiteral("2分钟"));
        EXPECT_EQ(w->badgePage(), 0);
        // The slots are called directly, so a minute and a half of countdown passes without
        // waiting for it.
        for (int i = 0; i < 89; ++i) w->onToClassTimeOut();
        EXPECT_EQ(w->minutesText(), QStringLiteral("1分钟"));
        EXPECT_EQ(w->badgePage(), 0);
        // This is tick 90, the one that uses up the waiting time and changes the badge from the
        // minutes page to the seconds page.
        w->onToClassTimeOut();
        EXPECT_EQ(w->badgePage(), 1);
        EXPECT_EQ(w->secondsText(), QStringLiteral("10s"));
        QSignalSpy entered(w.data(), &CTeamClassWidget::sigEnterClassRoom);
        clearTracked();
        const size_t mark = serverMark();
        // Nine ticks take the display from 10 to 1 without entering. Entry belongs to the tenth,
        // so the count is checked on both sides of it.
        for (int i = 0; i < 9; ++i) w->onCountDownTimeOut();
        EXPECT_EQ(w->secondsText(), QStringLiteral("1s"));
        EXPECT_EQ(entered.count(), 0);
        w->onCountDownTimeOut();
        EXPECT_EQ(entered.count(), 1);
        EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_zxfz_djsjsjrjs")), 1);
        EXPECT_TRUE(waitServerEvent("confirm_allocated_group", mark));
        // Entering does not destroy the window at once. It goes when pending events run, so the
        // null check has to follow the flush.
        flush();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(window()->teamClassWidget(), nullptr);
    }
    // The enter button during the countdown: once, and no automatic entry after.
    {
        // 3000 ms is three ticks of waiting, enough to reach the countdown page quickly.
        QPointer<CTeamClassWidget> w = openFour(3000);
        ASSERT_TRUE(w);
        for (int i = 0; i < 3; ++i) w->onToClassTimeOut();
        EXPECT_EQ(w->badgePage(), 1);
        QSignalSpy entered(w.data(), &CTeamClassWidget::sigEnterClassRoom);
        clearTracked();
        w->enterButtonWidget()->click();
        // Ten ticks would normally enter by themselves. After the click they must not enter again,
        // and calling the slot is still valid here because the window lives until the flush below.
        for (int i = 0; i < 10; ++i) w->onCountDownTimeOut();
        EXPECT_EQ(entered.count(), 1);
        // The button and the automatic entry are tracked under different names, so the two counts
        // together show which path was taken.
        EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_zxfz_djjrjs")), 1);
        EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_zxfz_djsjsjrjs")), 0);
        flush();
        EXPECT_TRUE(w.isNull());
    }
    // A lesson time already passed: "0分钟", and the first tick switches.
    {
        // The time to class is negative here. The minutes must stop at 0 instead of going below
        // it, and the countdown still runs its full ten seconds.
        CTeamClassWidget* w = openFour(-5000);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->minutesText(), QStringLiteral("0分钟"));
        w->onToClassTimeOut();
        EXPECT_EQ(w->badgePage(), 1);
        EXPECT_EQ(w->secondsText(), QStringLiteral("10s"));
        // The end of the manual choice confirms the team and leaves the window.
        const size_t mark = serverMark();
        inject(SignalEventType::CLOSE_MANUAL_CHOOSE_GROUP);
        EXPECT_TRUE(waitServerEvent("confirm_allocated_group", mark));
        flush();
        EXPECT_EQ(window()->teamClassWidget(), w);
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(SystemTeam, EntersOnTheTenthTickAndKeepsItsTeam) {
    // The system window gets a single team, again with four students for three seats, and s-4 is
    // dropped as in the choice window.
    QPointer<CSystemTeamClassWidget> w = openSystem(
        status(false, {group(2, QStringLiteral("二组"), {"s-1", "s-2", "s-3", "s-4"})}, 3));
    ASSERT_TRUE(w);
    EXPECT_EQ(seats(w->teamRecord()), QStringLiteral("2:s-1,s-2,s-3"));
    ASSERT_TRUE(w->teamCard());
    EXPECT_TRUE(w->teamCard()->isMyTeam());
    EXPECT_EQ(tagColour(w->teamCard()), QColor(245, 166, 34));

    // Another team's events leave the card as it was.
    inject(SignalEventType::JOIN_USER_GROUP, QString(), 0, new JoinAllocatedGroupInfo(join("s-2", 9)));
    inject(SignalEventType::CANCEL_ALLOCATED_GROUP, QString(), 0, cancel("s-2", 9));
    // This event does name team 2, at seat 3, which s-3 already holds. The system window must
    // still keep its members, since a classmate's choice is not meant to change it.
    inject(SignalEventType::CHOOSE_ALLOCATED_GROUP, QString(), 0, choice("s-9", -1, 2, 3));
    EXPECT_EQ(seats(w->teamRecord()), QStringLiteral("2:s-1,s-2,s-3"));
    // A cancel in this team moves the later members forward.
    inject(SignalEventType::CANCEL_ALLOCATED_GROUP, QString(), 0, cancel("s-1", 2));
    EXPECT_EQ(seats(w->teamRecord()), QStringLiteral("2:s-2,s-3,"));
    // No seat is given, so s-3 is confirmed where it sits. Raising the capacity to 4 then adds a
    // free seat at the end, hence "2:s-2,s-3*,,".
    inject(SignalEventType::JOIN_USER_GROUP, QString(), 0, new JoinAllocatedGroupInfo(join("s-3", 2)));
    inject(SignalEventType::UPDATE_GROUP_CONFIG, QString(), 4);
    EXPECT_EQ(seats(w->teamRecord()), QStringLiteral("2:s-2,s-3*,,"));

    // Its card ignores clicks.
    const size_t mark = serverMark();
    // The click is followed by the marker in sentSince, so the zero is read after the server had
    // its chance to see a request.
    QTest::mouseClick(w->teamCard(), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(count(sentSince(mark), "choose_allocated_group"), 0);

    QSignalSpy entered(w.data(), &CSystemTeamClassWidget::sigEnterClassRoom);
    clearTracked();
    const size_t before = serverMark();
    for (int i = 0; i < 9; ++i) w->onCountDownTimeOut();
    EXPECT_EQ(w->secondsText(), QStringLiteral("1s"));
    EXPECT_EQ(entered.count(), 0);
    // The tenth tick enters and the eleventh must do nothing. Both come before the flush, while
    // the window still exists.
    w->onCountDownTimeOut();
    w->onCountDownTimeOut();
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_bdfz_djsjsjrjs")), 1);
    EXPECT_TRUE(waitServerEvent("confirm_allocated_group", before));
    flush();
    EXPECT_TRUE(w.isNull());

    // A window that never got its team still enters on the tenth tick.
    auto* bare = new CSystemTeamClassWidget(window());
    QPointer<CSystemTeamClassWidget> guard = bare;
    QSignalSpy bareEntered(bare, &CSystemTeamClassWidget::sigEnterClassRoom);
    for (int i = 0; i < 10; ++i) bare->onCountDownTimeOut();
    EXPECT_EQ(bareEntered.count(), 1);
    flush();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(TeamRank, BoardsOneAfterTheOtherThenTheQuestionnaire) {
    makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
    window()->show();
    CTeamRankManager* m = CTeamRankManager::instance();
    // The boards find the own member by id, so the payload has to carry the id this classroom
    // logged in with.
    const QString self = selfId(Role::Student);

    // Three teams, own rank 2.
    clearTracked();
    // One acknowledgement prepares both boards. The team board shows first and the member board
    // exists but stays hidden until the first is continued.
    inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0,
           rank({team(QStringLiteral("一组"), 1, false), team(QStringLiteral("二组"), 2, true),
                 team(QStringLiteral("三组"), 3, false)},
                {member(self, QStringLiteral("我"), 2), member("s-2", QStringLiteral("小明"))}));
    ASSERT_TRUE(m->isShowing());
    // Held as QPointers, since each board is destroyed when the user moves on and the case checks
    // that it is gone.
    QPointer<CTeamRankWidget> pk = m->pkGroupWindow();
    QPointer<CTeamRankWidget> users = m->userGroupWindow();
    ASSERT_TRUE(pk && users);
    EXPECT_TRUE(pk->isVisible());
    EXPECT_FALSE(users->isVisible());
    EXPECT_EQ(pk->title(), QStringLiteral("小组PK战绩"));
    const QList<CTeamItemWidget*> rows = pk->teamRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows.at(0)->isHighlighted());
    EXPECT_TRUE(rows.at(1)->isHighlighted());
    EXPECT_EQ(pk->board()->rankText(), QStringLiteral("本组在本次课堂PK中获得NO.2，距离冠军仅一步之遥哦～"));
    EXPECT_TRUE(rows.at(0)->rankLabel()->text().isEmpty());  // a medal

    // Covers other than the end of the lesson wait while boards show.
    window()->showCoveredMsgWidget(CCoveredMsgWidget::COVERED_CLASS_OVER, QString());
    EXPECT_NE(coverKind(), CCoveredMsgWidget::COVERED_CLASS_OVER);

    // A second acknowledgement changes nothing.
    inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0,
           rank({team("x", 1, true), team("y", 2, false)}, {member(self, "x", 1)}));
    EXPECT_EQ(m->pkGroupWindow(), pk.data());
    EXPECT_EQ(m->userGroupWindow(), users.data());
    EXPECT_EQ(pk->teamRows().size(), 3);

    // Continuing destroys the team board and brings up the waiting member board. No questionnaire
    // may be requested yet, as that belongs to the end of the last board.
    pk->board()->continueButton()->click();
    flush();
    EXPECT_TRUE(pk.isNull());
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->isVisible());
    EXPECT_EQ(users->title(), QStringLiteral("本组战绩"));
    EXPECT_EQ(users->board()->rankText(), QStringLiteral("你在本组中，贡献值排名第2，还可以做的更好哦!"));
    EXPECT_EQ(questionnaires(), 0);
    users->board()->continueButton()->click();
    flush();
    EXPECT_TRUE(users.isNull());
    EXPECT_FALSE(m->isShowing());
    ASSERT_TRUE(http->waitForRequests(1));
    // The wait ends at the first request. Pumping events a little longer lets a wrong second one
    // arrive before the exact count is checked.
    pump(200);
    EXPECT_EQ(questionnaires(), 1);
    EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_jskczpkph_jx")), 1);
    EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_jskcbzpkzj_jx")), 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && qobject_cast<CTeamRankWidget*>(top));
}

TEST_F(TeamRank, CloseOneTeamAndNamesAndCounts) {
    makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
    window()->show();
    CTeamRankManager* m = CTeamRankManager::instance();
    const QString self = selfId(Role::Student);
    struct Row {
        const char* name;
        // A function, so that each payload is created just before it is handed to inject.
        std::function<rankData*()> payload;
        bool pkShown, usersShown;
        int questionnaires;  // right after the acknowledgement
    };
    // The team board needs at least two teams to compare. With one or none the member board comes
    // first, and with no member list either there is nothing to show, so the questionnaire is due
    // at once.
    const Row rows[] = {
        {"two teams", [&] { return rank({team("a", 1, true), team("b", 2, false)}, {member(self, "me", 1)}); },
         true, false, 0},
        {"one team", [&] { return rank({team("a", 1, true)}, {member(self, "me", 1)}); }, false, true, 0},
        {"no teams", [&] { return rank({}, {member(self, "me", 1)}); }, false, true, 0},
        {"one team, no member list",
         [&] {
             rankData* r = rank({team("a", 1, true)}, {});
             // The list made by the helper is deleted before the pointer is cleared, otherwise it
             // would leak.
             delete r->myUserGroupRanks;
             r->myUserGroupRanks = nullptr;
             return r;
         },
         false, false, 1},
    };
    // Requests are counted over the whole case: each is awaited where it is due.
    int due = 0;
    // First waits for the requests that are due, then gives a surplus one time to arrive before
    // comparing exactly. When nothing new is due the wait returns at once and just the pump is
    // left to catch an early request.
    auto settled = [&] {
        EXPECT_TRUE(WidgetTest::waitUntil([&] { return questionnaires() >= due; }));
        pump(100);
        EXPECT_EQ(questionnaires(), due);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0, r.payload());
        EXPECT_EQ(m->pkGroupWindow() && m->pkGroupWindow()->isVisible(), r.pkShown);
        EXPECT_EQ(m->userGroupWindow() && m->userGroupWindow()->isVisible(), r.usersShown);
        due += r.questionnaires;
        settled();
        if (r.pkShown) {
            // The close button skips the member board.
            m->pkGroupWindow()->closeButton()->click();
            flush();
            EXPECT_FALSE(m->isShowing());
        }
        // Reached with boards still open in the rows that start at the member board. Closing them
        // is what makes the questionnaire due.
        if (m->isShowing()) closeBoards();
        // The row without boards was already counted through its own field, so it must not be
        // added a second time here.
        if (r.pkShown || r.usersShown) ++due;
        settled();
    }

    // Names of 8 and 5 characters are cut; 10000 on is "1w+".
    inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0,
           rank({team(QStringLiteral("一二三四五六七八"), 1, false, 9999, 10000),
                 team(QStringLiteral("一二三四五六七"), 4, false, 10000, 0)},
                {member("s-2", QStringLiteral("一二三四五"), 0, 9999),
                 member("s-3", QStringLiteral("一二三四"), 0, 10000)}));
    ASSERT_TRUE(m->pkGroupWindow() && m->userGroupWindow());
    const QList<CTeamItemWidget*> rows2 = m->pkGroupWindow()->teamRows();
    ASSERT_EQ(rows2.size(), 2);
    // All 8 characters stay and the dots are added after them, while the name of 7 is shown bare.
    EXPECT_EQ(rows2.at(0)->nameText(), QStringLiteral("一二三四五六七八..."));
    EXPECT_EQ(rows2.at(1)->nameText(), QStringLiteral("一二三四五六七"));
    EXPECT_EQ(rows2.at(0)->coinText(), QStringLiteral("9999"));
    EXPECT_EQ(rows2.at(0)->praiseText(), QStringLiteral("1w+"));
    EXPECT_EQ(rows2.at(1)->coinText(), QStringLiteral("1w+"));
    // Rank 4 is written as a number, unlike first place, whose label is empty because a medal
    // stands there.
    EXPECT_EQ(rows2.at(1)->rankLabel()->text(), QStringLiteral("4"));
    EXPECT_TRUE(m->pkGroupWindow()->board()->rankText().isEmpty());
    const QList<CUserItemWidget*> cards = m->userGroupWindow()->memberCards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.at(0)->nameText(), QStringLiteral("一二三四五..."));
    EXPECT_EQ(cards.at(1)->nameText(), QStringLiteral("一二三四"));
    EXPECT_EQ(cards.at(0)->coinText(), QStringLiteral("9999"));
    EXPECT_EQ(cards.at(1)->coinText(), QStringLiteral("1w+"));
    // No own member: nothing highlighted, and "继续" tracks nothing.
    EXPECT_FALSE(cards.at(0)->isHighlighted() || cards.at(1)->isHighlighted());
    m->pkGroupWindow()->board()->continueButton()->click();
    flush();
    // Cleared after the team board has been continued, so the zero below is about the member
    // board's button alone.
    clearTracked();
    ASSERT_TRUE(m->userGroupWindow());
    EXPECT_TRUE(m->userGroupWindow()->board()->rankText().isEmpty());
    m->userGroupWindow()->board()->continueButton()->click();
    flush();
    EXPECT_EQ(trackedCount(QStringLiteral("stu_zbj_jskcbzpkzj_jx")), 0);
    EXPECT_FALSE(m->isShowing());
}

// Seven members fill rows of 3, 3 and 1; the last row scrolls into view.
TEST_F(TeamRank, SevenMembersScroll) {
    makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
    window()->show();
    QList<userGroupInfo> members;
    // The ids run from s-2 to s-8, which keeps the own user s-1 out of the list.
    for (int i = 1; i <= 7; ++i) members << member(QStringLiteral("s-%1").arg(i + 1), QStringLiteral("同学%1").arg(i));
    // Without teams the member board opens directly, so no team board has to be clicked away
    // first.
    inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0, rank({}, members));
    CTeamRankWidget* w = CTeamRankManager::instance()->userGroupWindow();
    ASSERT_TRUE(w && w->isVisible());
    flush();
    std::map<int, int> perRow;
    const QList<CUserItemWidget*> cards = w->memberCards();
    ASSERT_EQ(cards.size(), 7);
    // Positions are taken relative to the scrolled content, so they do not depend on the scroll
    // offset. Cards with the same y form a row, and the map keeps the rows sorted from top to
    // bottom.
    for (CUserItemWidget* c : cards) ++perRow[c->mapTo(w->memberScrollArea()->widget(), QPoint()).y()];
    ASSERT_EQ(perRow.size(), 3u);
    auto it = perRow.begin();
    EXPECT_EQ((it++)->second, 3);
    EXPECT_EQ((it++)->second, 3);
    EXPECT_EQ(it->second, 1);
    QScrollArea* area = w->memberScrollArea();
    // Proves that there is something to scroll, otherwise the last check would pass without any
    // scrolling.
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    area->ensureWidgetVisible(cards.last());
    // Mapped to the viewport this time, so the offset counts. The whole card has to lie inside,
    // not just its top edge.
    const QRect inView(cards.last()->mapTo(area->viewport(), QPoint()), cards.last()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(inView)) << inView.y();
}

// The one real-time case: the confetti goes after three seconds.
TEST_F(TeamRank, ConfettiHidesAfterThreeSeconds) {
    makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
    window()->show();
    // Two teams are needed here, as a single one would skip the team board that carries the
    // confetti.
    inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0,
           rank({team("a", 1, true), team("b", 2, false)}, {}));
    CTeamRankWidget* pk = CTeamRankManager::instance()->pkGroupWindow();
    ASSERT_TRUE(pk && pk->confettiLabel());
    EXPECT_TRUE(pk->confettiLabel()->isVisible());
    // 15 seconds is an upper limit for slow machines. The wait returns as soon as the label is
    // hidden.
    EXPECT_TRUE(WidgetTest::waitUntil([pk] { return !pk->confettiLabel()->isVisible(); }, 15000));
}

// Each row feeds one bad value, expects exactly one warning that contains the field's name, and
// then checks what the window made of the value.
TEST_F(TeamClassBadInput, OneWarningNamingTheField) {
    struct Row {
        const char* name;
        std::function<void()> input;
        const char* field;
        std::function<void()> check;
    };
    // Declared outside the table because the closures capture it by reference: the input of a row
    // sets it and the check of the same row reads it.
    CTeamClassWidget* w = nullptr;
    // A capacity of 0 or below gives a team without seats, written "1:", and 1000 is held to
    // kMaxSeats. A year is 365 * 24 * 60 = 525600 minutes. In milliseconds it is 31536000000, too
    // large for a 32-bit int, hence the LL suffix.
    const Row rows[] = {
        {"capacity 0", [&] { w = openChoice(status(true, {group(1, "一组", {"s-1"})}, 0)); },
         "groupStudentCapacity", [&] { EXPECT_EQ(teams(), QStringLiteral("1:")); }},
        {"capacity -1", [&] { w = openChoice(status(true, {group(1, "一组", {"s-1"})}, -1)); },
         "groupStudentCapacity", [&] { EXPECT_EQ(teams(), QStringLiteral("1:")); }},
        {"capacity 1000", [&] { w = openChoice(status(true, {group(1, "一组", {"s-1", "s-2"})}, 1000)); },
         "groupStudentCapacity",
         [&] {
             EXPECT_EQ(w->teamList()->infoList().at(0).members.size(), TeamClass::kMaxSeats);
             flush();
             ASSERT_TRUE(card(1));
             EXPECT_EQ(card(1)->seatViews().size(), TeamClass::kMaxSeats);
             // The pooled card shows a smaller team with the views it has.
             openChoice(status(true, {group(1, "一组", {"s-1"})}, 3));
             flush();
             int shown = 0;
             // The card now owns kMaxSeats views from the larger team. The surplus must be hidden,
             // so counting the visible ones gives 3.
             for (CTeamClassHeadItem* v : card(1)->seatViews()) shown += v->isVisibleTo(card(1));
             EXPECT_EQ(shown, 3);
         }},
        {"system window, capacity 1000",
         [&] { openSystem(status(false, {group(1, "一组", {"s-1"})}, 1000)); }, "groupStudentCapacity",
         [&] {
             EXPECT_EQ(window()->systemTeamClassWidget()->teamRecord().members.size(), TeamClass::kMaxSeats);
         }},
        {"no teams", [&] { w = openChoice(status(true, {}, 3)); }, "allocatedStudentGroups",
         [&] { EXPECT_EQ(teams(), QString()); }},
        {"a year ahead",
         [&] { w = openChoice(status(true, {group(1, "一组", {})}, 3, 365LL * 24 * 3600 * 1000)); },
         "standardStartTime", [&] { EXPECT_EQ(w->minutesText(), QStringLiteral("525600分钟")); }},
        {"rank lists missing",
         [&] {
             // Reset before the event, so that the single request expected in the check belongs to
             // this row.
             http->reset();
             auto* r = new rankData;
             inject(SignalEventType::PKGROUP_RANK_ACK, QString(), 0, r);
         },
         "rankGroups",
         [&] {
             EXPECT_FALSE(CTeamRankManager::instance()->isShowing());
             ASSERT_TRUE(http->waitForRequests(1));
             pump(100);
             EXPECT_EQ(questionnaires(), 1);
         }},
    };
    // The window is made after the table is written but before the loop. That order works because
    // the closures do not run until their row is reached.
    makeWindow(Role::Student, ClassroomTest::Lesson::Small, true, true);
    window()->show();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh capture per row, started before the input, keeps the warnings of one row out of
        // the count of the next.
        KtVoTest::LogCapture log;
        r.input();
        int named = 0;
        // Counts lines, so a line that names the field twice still adds 1. Both a missing warning
        // and a repeated one fail the comparison.
        for (const QString& line : log.warnings()) named += line.contains(QLatin1String(r.field));
        EXPECT_EQ(named, 1) << log.warnings().join('\n').toStdString();
        r.check();
    }
}

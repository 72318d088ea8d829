// The side tabs and their unread badge, what the chat page reports, the
// mute-all state, the end of the lesson, the praise counters, the work-order
// chat and the courseware buttons beside the board.
#include "testgrouproom.h"
#include "cbriefcoveredmsgwidget.h"
#include "cchatemotionpanel.h"
#include "cchatwidget.h"
#include "cclasssortlistwidget.h"
#include "ccoursenamelabel.h"
#include "ccoursepanel.h"
#include "ccoursewarebtn.h"
#include "ccoursewarewidget.h"
#include "chatmutestate.h"
#include "cpalettewidget.h"
#include "cstudentgrouproomwidget.h"
#include "cworkorderchatwidget.h"
#include "formworkorderchat.h"
#include "handlertest.h"

#include "chovertoolarrowwidget.h"
#include "ctipsbutton.h"
#include "logcapture.h"
#include "praiseflights.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace ClassroomTest;

namespace {

// Fixture for the side of the classroom window. Its helpers turn widget state into short strings,
// so a test compares a whole panel or button column in one check and a failure prints what was on
// show.
class SidePanels : public RoomHandlerFixture {
protected:
    // The one side panel on show: "chat", "info", "rank", "group" or "" when
    // not exactly one is visible.
    QString panelOnShow() const {
        // All four panels are tested and collected before deciding, so two panels on show at once
        // give an empty string and fail the comparison instead of passing on the first match.
        // isVisibleTo(window()) ignores whether the window itself is on screen, which lets the
        // offline windows be checked.
        QStringList shown;
        if (window()->chatWidget()->isVisibleTo(window())) shown << QStringLiteral("chat");
        if (window()->studentListWidget()->isVisibleTo(window())) shown << QStringLiteral("info");
        if (window()->classSortListWidget()->isVisibleTo(window())) shown << QStringLiteral("rank");
        if (window()->getStudentGroupRoomWidget()->isVisibleTo(window()))
            shown << QStringLiteral("group");
        return shown.size() == 1 ? shown.first() : QString();
    }

    // The name is derived from the id ("a" becomes "doc a"), which the button test relies on when
    // it compares captions. openedAt lands in currentTime, the value that decides which open
    // document is the latest.
    static CourseWareForTeacher document(const char* id, qint64 openedAt, bool open = true) {
        CourseWareForTeacher d;
        d.lesHash = QString::fromLatin1(id);
        d.name = QStringLiteral("doc ") + d.lesHash;
        d.current = open;
        d.currentTime = openedAt;
        return d;
    }

    // Ids of the buttons in map order, the active ones marked with '*'.
    QStringList buttonStates() const {
        QStringList out;
        // A QMap iterates in key order, so the result is sorted by id whatever order the buttons
        // were made in: documents added as c, a, b read back as "a", "b", "c*".
        const auto& buttons = window()->coursewareButtons();
        for (auto it = buttons.begin(); it != buttons.end(); ++it)
            out << it.key() + (it.value()->activeFlag() ? QStringLiteral("*") : QString());
        return out;
    }
};

}  // namespace

TEST_F(SidePanels, TabsShowOnePanelAndTrackPerRole) {
    struct Row {
        Role role;
        int tab;
        const char* panel;
        // The full list of ids in order. An empty list is a check too: that row's click must
        // report nothing.
        QStringList tracked;
    };
    const QStringList none;
    const Row rows[] = {
        {Role::Teacher, 0, "chat", {"rcare"}},
        {Role::Teacher, 1, "info", {"rcire", "class_info_tab"}},
        {Role::Teacher, 2, "rank", {"tea_rank_tab"}},
        {Role::Teacher, 3, "group", none},
        {Role::Student, 0, "chat", {"rcare"}},
        {Role::Student, 1, "info", {"rcire", "class_info_tab"}},
        {Role::Student, 2, "rank", {"rank_tab"}},
        {Role::Tutor, 2, "rank", none},
        {Role::Tutor, 3, "group", none},
    };
    // The theme is set up before the first window is made, because the style check at the end of
    // each row compares against its colours.
    CKtVoCore::instance()->initAppTheme();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(r.role) << " tab " << r.tab);
        offlineWindow(r.role);
        // Cleared after the window is set up and before the click, so the comparison covers just
        // what the click reports.
        clearTracked();
        window()->sideTabButton(r.tab)->click();
        EXPECT_EQ(window()->currentSideTab(), r.tab);
        EXPECT_EQ(panelOnShow(), QString::fromLatin1(r.panel));
        EXPECT_EQ(trackedIds(), r.tracked);
        // -1 means the chat is on show and nothing is being counted; 0 means it is away and no
        // message has come yet. The badge stays hidden for both.
        EXPECT_EQ(window()->unreadChatCount(), r.tab == 0 ? -1 : 0);
        EXPECT_FALSE(window()->unreadChatBadge()->isVisibleTo(window()));
        // The marked tab is written in the theme's text colour, the others
        // dimmer (the theme's first colour is a background: on the dark
        // theme it left the marked tab unreadable).
        const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
        // If the two colours were equal, the style comparison below would pass whichever tab was
        // marked.
        ASSERT_NE(theme.textColor, theme.textColorMedium);
        const QString qss = QStringLiteral("QPushButton{font-size:14px;font-weight:500;color:%1;}");
        // The loop visits all the tabs and not just the clicked one, so a tab that stays marked
        // after another is chosen is caught as well.
        for (int tab = CAulinMainWindow::SIDE_TAB_CHAT; tab <= CAulinMainWindow::SIDE_TAB_GROUP_ROOM; ++tab)
            EXPECT_EQ(window()->sideTabButton(tab)->styleSheet(),
                      qss.arg(tab == r.tab ? theme.textColor : theme.textColorMedium))
                << "tab " << tab;
    }
}

TEST_F(SidePanels, UnreadBadgeCountsOnlyWhileTheChatIsAway) {
    offlineWindow(Role::Teacher);
    CChatWidget* chat = window()->chatWidget();
    QLabel* badge = window()->unreadChatBadge();
    window()->sideTabButton(CAulinMainWindow::SIDE_TAB_CHAT)->click();
    // A message that arrives while the chat is on show must leave the counter at -1. Were it
    // raised to 0 here, the count would be off by one later.
    chat->onReceivedChatMessageEvent("chat_message", "{}");
    EXPECT_FALSE(badge->isVisibleTo(window())) << "the chat tab is on show";
    EXPECT_EQ(window()->unreadChatCount(), -1);

    // Leaving the chat moves the counter from -1 to 0, so the first message after it reads "1".
    window()->sideTabButton(CAulinMainWindow::SIDE_TAB_STUDENT_INFO)->click();
    // A hundred messages cross the display limit: the 99th is still written as a number, the 100th
    // turns the text into "99+".
    for (int n = 1; n <= 100; ++n) {
        chat->onReceivedChatMessageEvent("chat_message", "{}");
        if (n == 1) EXPECT_EQ(badge->text(), QStringLiteral("1"));
        if (n == 99) EXPECT_EQ(badge->text(), QStringLiteral("99"));
    }
    EXPECT_EQ(badge->text(), QStringLiteral("99+"));
    EXPECT_TRUE(badge->isVisibleTo(window()));
    // The text grew from one character to three. A badge that kept its first width would cut it
    // off, so the width must reach the size hint of the current text.
    EXPECT_GE(badge->width(), badge->sizeHint().width());

    window()->sideTabButton(CAulinMainWindow::SIDE_TAB_CHAT)->click();
    EXPECT_FALSE(badge->isVisibleTo(window()));
    // The visit to the chat in between must have dropped the hundred messages. With the old count
    // kept, the next message would still read "99+".
    window()->sideTabButton(CAulinMainWindow::SIDE_TAB_CLASS_RANK)->click();
    chat->onReceivedChatMessageEvent("chat_message", "{}");
    EXPECT_EQ(badge->text(), QStringLiteral("1")) << "a tab switch starts the count again";
}

TEST_F(SidePanels, OwnChatSwitchChangesTheMuteState) {
    // A switch on starts from chat off, s-5 muted and the class of tu-1 (the
    // tutor's own id) muted; a switch off from nobody muted.
    struct Row {
        Role role;
        bool everybody;
        // The direction of the switch being acknowledged, not the starting state. The start is the
        // opposite: a row with chatOn true begins with the chat off.
        bool chatOn;
        bool chatOnAfter;
        bool classMuted;
        bool userMuted;
    };
    // "ALL" means different things by role. From a teacher it moves the chat of the whole room,
    // and switching on also clears the class and user mutes. From a tutor it moves just the class
    // of tu-1: in the last row the chat stays off and s-5 stays muted, while the class mute goes.
    // "ONE" touches s-5 alone, so the second row ends with the chat off and tu-1 still muted.
    const Row rows[] = {
        {Role::Teacher, false, false, true, false, true},
        {Role::Teacher, false, true, false, true, false},
        {Role::Teacher, true, false, false, false, false},
        {Role::Teacher, true, true, true, false, false},
        {Role::Tutor, true, false, true, true, false},
        {Role::Tutor, true, true, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(r.role) << " everybody "
                                        << r.everybody << " chatOn " << r.chatOn);
        offlineWindow(r.role);
        KtUserInfo listed = user("s-5");
        // The student's tutor is tu-9 and not tu-1, so the student's own mute and the mute of the
        // tutor's class stay apart in the results.
        listed.tutorId = QStringLiteral("tu-9");
        giveStudentList({listed});
        CChatMuteState* mute = window()->getChatMuteState();
        ASSERT_NE(mute, nullptr);
        // A switch off needs no preparation, as it starts from nobody muted. A switch on needs all
        // three kinds of mute in place, otherwise the row could not show which of them it lifts
        // and which it leaves.
        if (r.chatOn) {
            mute->setChatOn(false);
            mute->addMutedUser(QStringLiteral("s-5"), QStringLiteral("tu-9"));
            mute->addMutedClass(QStringLiteral("tu-1"));
        }
        // The extended hover tool stands over s-5 with a stale caption; the
        // list's refresh sets it from the new state.
        CHoverToolArrowWidgetEx* tool = window()->studentListWidget()->hoverToolEx();
        tool->setUserInfo(listed);
        tool->chatButton()->setIconAndText(QChar(0xE739), QStringLiteral("stale"));
        clearCalls();
        // The chat page acknowledges the switch.
        chatPage()->pageToQt(r.chatOn ? QStringLiteral("onChatAck") : QStringLiteral("offChatAck"),
                             QStringLiteral(R"({"type":"%1","userId":"s-5"})")
                                 .arg(r.everybody ? "ALL" : "ONE"));
        EXPECT_EQ(mute->isChatOn(), r.chatOnAfter);
        EXPECT_EQ(mute->isClassMuted(QStringLiteral("tu-1")), r.classMuted);
        EXPECT_EQ(mute->isUserMuted(QStringLiteral("s-5")), r.userMuted);
        // The acknowledgement carries a type and a user id but no tutor id. Asking with tu-9
        // therefore shows that the id was looked up in the student list given above.
        if (!r.everybody && !r.chatOn)
            EXPECT_TRUE(mute->isChatForbidden(QStringLiteral("s-5"), QStringLiteral("tu-9")))
                << "muted with the tutor id from the list";
        // The expected caption comes from the mute state and not from the row, so button and state
        // must agree. The button offers the opposite of the present state: lifting the mute for a
        // muted student, muting for the others. As both captions differ from "stale", a missed
        // refresh fails in either case.
        EXPECT_EQ(tool->chatButton()->textLabel()->text(),
                  mute->isChatForbidden(QStringLiteral("s-5"), QStringLiteral("tu-9"))
                      ? QStringLiteral("取消禁言")
                      : QStringLiteral("禁言"));
    }
    // Without a mute state (a student) the answer changes nothing.
    offlineWindow(Role::Student);
    CHoverToolArrowWidgetEx* studentTool = window()->studentListWidget()->hoverToolEx();
    // For a student the stale caption has to survive, which shows that the list is not refreshed
    // either.
    studentTool->chatButton()->setIconAndText(QChar(0xE739), QStringLiteral("stale"));
    clearCalls();
    chatPage()->pageToQt(QStringLiteral("offChatAck"), QStringLiteral(R"({"type":"ALL"})"));
    EXPECT_EQ(studentTool->chatButton()->textLabel()->text(), QStringLiteral("stale"));
}

// A praise from the chat page flies from where the user is shown: the list
// (1), the stage (2) or the voice connection (4), the stage first.
TEST_F(SidePanels, ChatPagePraiseMovesFromWhereTheUserIs) {
    // "both" settles the order: a user on stage and in the voice connection gives "2", not "4".
    // "not listed" covers an id the list cannot find, which falls back to the list's own "1".
    struct Row {
        const char* name;
        const char* id;
        bool onTable, onVoice;
        const char* moveType;
    } rows[] = {
        {"not listed", "s-9", false, false, "1"},
        {"listed", "s-1", false, false, "1"},
        {"on stage", "s-1", true, false, "2"},
        {"in the voice connection", "s-1", false, true, "4"},
        {"both", "s-1", true, true, "2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Teacher);
        KtUserInfo listed = user("s-1");
        listed.onTable = r.onTable;
        listed.onRtVoice = r.onVoice;
        giveStudentList({listed});
        // The capture starts after the window and the list are set up, so the count below covers
        // lines logged from the page message onwards.
        KtVoTest::LogCapture log;
        chatPage()->pageToQt(QStringLiteral("userPraise"),
                             QStringLiteral(R"({"id":"%1"})").arg(QString::fromLatin1(r.id)));
        const QString expected = QStringLiteral("onUserPraise \"%1\" -1 \"%2\" \"THUMB_UP\"")
                                     .arg(QString::fromLatin1(r.id), QString::fromLatin1(r.moveType));
        // Exactly one line: a praise handled twice would still contain the expected text and pass
        // the second check alone.
        EXPECT_EQ(log.count(QStringLiteral("onUserPraise ")), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.contains(expected)) << log.lines().join('\n').toStdString();
    }
}

TEST_F(SidePanels, MuteAllIsCheckedWhenNoStageMicrophoneIsOn) {
    offlineWindow(Role::Teacher);
    QPushButton* muteAll = window()->muteAllMicButton();
    ASSERT_NE(muteAll, nullptr);
    KtUserInfo a = user("s-1");
    a.onMic = false;
    KtUserInfo b = user("s-2");
    b.onMic = false;
    KtUserInfo wall = user("s-3");
    wall.onMic = true;
    CCameraDisplayWidget* tileA = seatStudentTile(a);
    seatStudentTile(b);
    // The wall tile goes straight into the window's camera list and is not seated like the other
    // two. Its microphone is on, so a count over all cameras instead of the stage would leave the
    // button unchecked. The accessor hands out a const list, hence the cast for the append.
    auto* wallTile = new CCameraDisplayWidget(1, 1, wall, window(), window());
    const_cast<QList<CCameraDisplayWidget*>&>(window()->studentCameras()).append(wallTile);

    window()->onTableCameraMicStateChange();
    EXPECT_TRUE(muteAll->isChecked()) << "a wall microphone does not count";
    EXPECT_EQ(muteAll->text(), QString(QChar(0xE6B0)));
    // userInfo() gives access to the tile's own data, so this changes the tile but not the button.
    // The button follows at the next onTableCameraMicStateChange() call. One microphone on out of
    // two is enough to uncheck it.
    tileA->userInfo().onMic = true;
    window()->onTableCameraMicStateChange();
    EXPECT_FALSE(muteAll->isChecked());
    EXPECT_EQ(muteAll->text(), QString(QChar(0xE6B1)));
}

TEST_F(SidePanels, EndLessonOnConfirmationByRole) {
    struct Row {
        Role role;
        // The events in the order they must be sent; the last one is also what the test waits for.
        // An empty list means that nothing of the three kinds may be sent.
        std::vector<std::string> events;
        const char* tracked;
    };
    const Row rows[] = {
        {Role::Teacher, {"end_lesson"}, "recs"},
        {Role::Tutor, {"close_room", "whiteboard_data", "whiteboard_data"}, "rocloro"},
        {Role::Student, {}, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.role));
        // This test reads what reaches the server, so it uses makeWindow() where most others use
        // an offline window.
        makeWindow(r.role, Lesson::Small, true, true);
        CKtVoCore::instance()->m_courseWareInfo.whiteboardType = 2;  // the draft board
        // Page numbers count from 1 and the slide command from 0, so page 5 is expected below as
        // "!switch-slide" with 4.
        CKtVoCore::instance()->m_courseWareInfo.pageNo = 5;
        clearTracked();
        // Taken right before the call, so events from joining the room are not counted as part of
        // ending the lesson.
        const size_t mark = serverMark();
        window()->onDetermineEndLesson();
        if (!r.events.empty()) EXPECT_TRUE(waitServerEvent(r.events.back(), mark));
        std::vector<std::string> sent;
        // Other traffic may arrive in between and is dropped here. The comparison then checks the
        // order and the number of the three kinds that matter.
        for (const std::string& e : serverEvents(mark))
            if (e == "end_lesson" || e == "close_room" || e == "whiteboard_data") sent.push_back(e);
        EXPECT_EQ(sent, r.events);
        // The tutor's board: the slides of the board in use, then its page.
        if (r.role == Role::Tutor)
            EXPECT_EQ(boardCommands(mark),
                      (std::vector<std::string>{
                          R"([0,0,-1,"!load-slides",["draftboard",1,1,"draftboard"],true])",
                          R"([0,0,-1,"!switch-slide",[4],true])"}));
        EXPECT_EQ(trackedIds(),
                  r.tracked ? QStringList{QString::fromLatin1(r.tracked)} : QStringList());
    }
}

// Follows one update through tiles, list, PK seats and group room. The update brings 5 for s-1,
// who stands at 2, and 7 for s-2, who stands at 9: s-1 rises everywhere, while s-2 keeps 9 on the
// tile and in the list. s-8 has neither tile nor list entry and must not gain one.
TEST_F(SidePanels, PraiseCountsRaiseOnlyLowerTileCounts) {
    offlineWindow(Role::Teacher);
    KtUserInfo low = user("s-1");
    low.thumbUp = 2;
    KtUserInfo high = user("s-2");
    high.thumbUp = 9;
    CCameraDisplayWidget* lowTile = seatStudentTile(low);
    CCameraDisplayWidget* highTile = seatStudentTile(high);
    // The list holds s-1 at 2 and s-2 at 9 too: it raises only the lower.
    CStudentListWidget* list = giveStudentList({low, high});
    ASSERT_TRUE(list);
    // The PK seats take every count of their users.
    PkTest::pkIn(CVideoPKManager::RUNNING, PkTest::pkUsers({"s-1"}), PkTest::pkUsers({"s-2"}));

    // The count update arrives first; the animation applies it afterwards.
    auto* counts = new QList<KtUserInfo>;
    for (auto [id, count] : {std::pair<const char*, int>{"s-1", 5}, {"s-2", 7}, {"s-8", 1}}) {
        KtUserInfo u = user(id);
        u.thumbUp = count;
        counts->append(u);
    }
    inject(SignalEventType::UPDATE_PRAISE_COUNT, QString(), 0, counts);
    EXPECT_EQ(freedCount(SignalEventType::UPDATE_PRAISE_COUNT), 1);
    EXPECT_EQ(lowTile->userInfo().thumbUp, 2) << "nothing changes before the animation ends";
    // All three entries wait, s-8 included: nothing is sorted out on arrival, since the comparison
    // with the shown counts happens when the list is applied.
    ASSERT_EQ(window()->userPraiseList().size(), 3);

    clearCalls();
    // s-1 sits in the group room with fewer praises.
    DrillRoomSeatInfo seat;
    // The seat is filled after the update arrived and before it is applied, so the 5 it shows
    // later can come only from applying the waiting list.
    seat.seatName = QStringLiteral("A");
    seat.occupied = true;
    seat.userInfo.userId = QStringLiteral("s-1");
    seat.userInfo.thumbUp = 2;
    CGroupRoomManager::instance()->setSeatInfoList({seat});
    // Stands in for the end of the animation. It applies the waiting counts everywhere and empties
    // the list.
    window()->onUpdateUserPraise();
    EXPECT_EQ(lowTile->userInfo().thumbUp, 5);
    EXPECT_EQ(highTile->userInfo().thumbUp, 9) << "a tile showing more keeps its count";
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-1"))->userInfo().thumbUp, 5);
    // The PK seat takes 7, the same number that the tile and the list turn down because they hold
    // 9. The seat and the video tile inside it each keep a user record, so both are checked.
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-2"))->userInfo().thumbUp, 7);
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-2"))->videoTile()->userInfo().thumbUp, 7);
    EXPECT_EQ(list->findUser(QStringLiteral("s-1"))->thumbUp, 5);
    EXPECT_EQ(list->findUser(QStringLiteral("s-2"))->thumbUp, 9) << "a lower count keeps the stored";
    EXPECT_EQ(list->findUser(QStringLiteral("s-8")), nullptr);
    EXPECT_EQ(CGroupRoomManager::instance()->seats().at(0).user->thumbUp, 5);
    EXPECT_TRUE(window()->userPraiseList().isEmpty());

    // Without a pending list nothing changes.
    clearCalls();
    // Set below the 5 applied before. If the old counts were still kept somewhere, a second call
    // would raise the tile again and show it.
    lowTile->userInfo().thumbUp = 1;
    // Called directly, not through a signal, so there is no sender even though a moment is asked
    // for with true. PraiseOverlayWithMomentIsCapturedAndGoes covers the connected case.
    window()->onUpdateUserPraise(true);
    EXPECT_EQ(lowTile->userInfo().thumbUp, 1);
    EXPECT_EQ(PkTest::pkSeat(QStringLiteral("s-1"))->userInfo().thumbUp, 5);
    EXPECT_EQ(trackedCount(QStringLiteral("thumbs_up_auto_screen")), 0)
        << "without an overlay as sender no moment is taken";
}

TEST_F(SidePanels, WorkOrderChatOpensAndClosesByTicket) {
    offlineWindow(Role::Student);
    WorkOrderChatInfo none;
    // -1 stands for no ticket. Asking to show the chat with it must neither make a panel nor move
    // the tab bar.
    none.ticketId = -1;
    window()->onSetWorkOrderChatVisible(true, none);
    EXPECT_EQ(window()->workOrderChat(), nullptr);
    EXPECT_EQ(window()->sideTabOffset(), 0);

    WorkOrderChatInfo ticket;
    ticket.ticketId = 31;
    ticket.groupId = QStringLiteral("g-31");
    // Read before the panel opens, since the later checks are relative to it: 30 lower while the
    // chat is open, back to the same place once it is closed.
    const int tabBarY = window()->sideTabBar()->y();
    window()->onSetWorkOrderChatVisible(true, ticket);
    ASSERT_NE(window()->workOrderChat(), nullptr);
    FormWorkOrderChat* panel = window()->workOrderChat();
    EXPECT_EQ(panel->info().ticketId, 31);
    EXPECT_TRUE(panel->isVisibleTo(window()));
    EXPECT_EQ(window()->sideTabOffset(), 30);
    EXPECT_EQ(window()->sideTabBar()->y(), tabBarY + 30);
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // What is left of the window's height after the top offset, the tile and the margin. The chat
    // page gets 30 pixels less: with 600 left it is 570 high.
    const int height =
        window()->height() - ui.contentTop3 - ui.rightPanelTileHeight - ui.margin;
    EXPECT_EQ(panel->width(), ui.rightPanelWidth);
    // It holds the ticket's chat page, 30 pixels shorter, folded at first.
    ASSERT_NE(panel->chatWidget(), nullptr);
    EXPECT_EQ(panel->chatWidget()->size(), QSize(panel->width(), height - 30));
    EXPECT_FALSE(panel->chatWidget()->isVisibleTo(panel));
    EXPECT_EQ(panel->chatWidget()->ticketId(), 31);
    // The pointer comparison shows that the open panel is kept. A rebuilt one would lose whatever
    // the chat page holds.
    window()->onSetWorkOrderChatVisible(true, ticket);
    EXPECT_EQ(window()->workOrderChat(), panel) << "made once";

    // A ticket of -1 neither opens nor closes it.
    window()->onSetWorkOrderChatVisible(false, none);
    EXPECT_EQ(window()->workOrderChat(), panel);

    // A QPointer turns null when its object is destroyed, so it can tell a panel that was merely
    // let go from one that is really deleted.
    QPointer<FormWorkOrderChat> gone(panel);
    window()->onSetWorkOrderChatVisible(false, ticket);
    EXPECT_EQ(window()->workOrderChat(), nullptr);
    EXPECT_EQ(window()->sideTabOffset(), 0);
    EXPECT_EQ(window()->sideTabBar()->y(), tabBarY);
    // The window forgets the panel at once, but the deletion is posted and needs the event loop.
    // No loop runs here, so the posted deletions are delivered by hand; without this the pointer
    // below would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(SidePanels, PptButtonFollowsTheCoursewareOfTheRole) {
    struct Row {
        Role role;
        const char* progress;
        bool before, after, documents;
        bool shown;
    };
    // Which courseware counts depends on role and progress. For the tutor it is the document of
    // the phase: the one for before class in PRE_LESSON, the one for after class in AFTER_LESSON,
    // and none in IN_LESSON even with all three present. For the teacher in the lesson the open
    // documents decide. The second row has everything except the document of its phase and must
    // hide the button.
    const Row rows[] = {
        {Role::Tutor, "PRE_LESSON", true, false, false, true},
        {Role::Tutor, "PRE_LESSON", false, true, true, false},
        {Role::Tutor, "AFTER_LESSON", false, true, false, true},
        {Role::Tutor, "IN_LESSON", true, true, true, false},
        {Role::Teacher, "IN_LESSON", false, false, true, true},
        {Role::Teacher, "IN_LESSON", true, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << r.progress << r.before
                                        << r.after << r.documents);
        offlineWindow(r.role);
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.progress = QString::fromLatin1(r.progress);
        CourseWareInfo& ware = core->m_courseWareInfo;
        // The core is one shared instance, so documents set by the previous row would otherwise
        // carry over into this one.
        ware = CourseWareInfo();
        if (r.before) ware.beforeClassDoc.lesHash = QStringLiteral("pre");
        if (r.after) ware.afterClassDoc.lesHash = QStringLiteral("post");
        if (r.documents) ware.documents = {document("d-1", 1)};
        // Both signals are watched, so each row also checks that the opposite one is not sent. The
        // spies start after the window is made and miss anything sent while it was built.
        QSignalSpy shown(window()->paletteWidget(), &CPaletteWidget::sigShowPptBtn);
        QSignalSpy hidden(window()->paletteWidget(), &CPaletteWidget::sigHidePptBtn);
        window()->onCourseRequestFinished();
        EXPECT_EQ(shown.count(), r.shown ? 1 : 0);
        EXPECT_EQ(hidden.count(), r.shown ? 0 : 1);
    }
    // A student has no board tool bar; the request still goes on.
    makeWindow(Role::Student, Lesson::Small, true, true);
    const size_t mark = serverMark();
    window()->onCourseRequestFinished();
    EXPECT_TRUE(waitServerEvent("current_whiteboard_data", mark));
}

TEST_F(SidePanels, CoursewareButtonsFollowOpenAndClose) {
    offlineWindow(Role::Teacher);
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    ware = CourseWareInfo();
    ware.whiteboardType = 1;
    // Later checks use the positions in this list: 1 is "a", 2 is "b", 3 is "z". "z" has the
    // highest time but is closed, so the latest among the open ones is "c" with 300.
    ware.documents = {document("c", 300), document("a", 100), document("b", 200),
                      document("z", 900, /*open=*/false)};
    window()->onCoursewareInfoUpdate();
    EXPECT_EQ(buttonStates(), (QStringList{"a", "b", "c*"})) << "the latest opened is active";
    const QRect area = window()->coursewareWidget()->geometry();
    // A new button takes the next place; a layout places them in id order.
    auto rowOf = [&](CCoursewareBtn* b) { return (b->y() - area.top() - 10) / (b->height() + 3); };
    const QMap<QString, CCoursewareBtn*>& buttons = window()->coursewareButtons();
    EXPECT_EQ(rowOf(buttons.value("c")), 0);
    EXPECT_EQ(rowOf(buttons.value("a")), 1);
    EXPECT_EQ(rowOf(buttons.value("b")), 2);
    // Before this call the buttons stand as c, a, b, in the order of the documents; after it they
    // stand as a, b, c. The loop walks the map in id order, so its index is the expected place.
    window()->onCoursewareLayoutChange();
    int index = 0;
    for (CCoursewareBtn* b : buttons) {
        EXPECT_TRUE(b->isVisibleTo(window()));
        EXPECT_EQ(b->docName(), QStringLiteral("doc ") + b->id());
        EXPECT_EQ(b->nameLabel()->m_text, b->docName());
        // The column stands outside the courseware area, its right edge touching the area's left
        // one.
        EXPECT_EQ(b->x(), area.left() - b->width());
        EXPECT_EQ(b->y(), area.top() + (b->height() + 3) * index + 10) << index;
        ++index;
    }

    // A click selects one.
    clearTracked();
    clearCalls();
    window()->coursewareButtons().value(QStringLiteral("a"))->click();
    EXPECT_EQ(buttonStates(), (QStringList{"a*", "b", "c"}));
    EXPECT_EQ(trackedParams(QStringLiteral("oflimare")).value(QStringLiteral("id")),
              QStringLiteral("a"));
    // The bar shows the clicked document.
    CPaletteWidget* palette = window()->paletteWidget();
    EXPECT_EQ(palette->orxCourseType(), CPaletteWidget::DocumentCourse);
    EXPECT_EQ(palette->coursePanel()->currentCourseWare().lesHash, QStringLiteral("a"));
    // 900 is the time of "z", the highest in the list. The click has to pass it for "a" to count
    // as the latest opened from now on.
    EXPECT_GT(ware.documents[1].currentTime, 900) << "the click's time is the open time";

    // Another board hides the column, the documents bring it back.
    emit window()->paletteWidget()->OrxCourseTypeChanged(0, false);
    ware.whiteboardType = 0;
    // A layout run while another board is in use must not bring the hidden buttons back.
    window()->onCoursewareLayoutChange();
    for (CCoursewareBtn* b : window()->coursewareButtons()) EXPECT_FALSE(b->isVisibleTo(window()));
    emit window()->paletteWidget()->OrxCourseTypeChanged(1, false);
    for (CCoursewareBtn* b : window()->coursewareButtons()) EXPECT_TRUE(b->isVisibleTo(window()));
    EXPECT_EQ(buttonStates(), (QStringList{"a*", "b", "c"}));

    // Three open, one closed by its close part: two stay, placed again.
    clearCalls();
    // The open times decide what follows: "a" is closed and its time reset to 0, so "c" with 300
    // becomes active before "b" with 200. "b" moves up to the first place, leaving no gap.
    window()->coursewareButtons().value(QStringLiteral("a"))->closeButton()->click();
    EXPECT_EQ(buttonStates(), (QStringList{"b", "c*"}));
    EXPECT_FALSE(ware.documents[1].current);
    EXPECT_EQ(ware.documents[1].currentTime, 0);
    EXPECT_EQ(window()->coursewareButtons().value(QStringLiteral("b"))->y(), area.top() + 10);
    // The bar turns to the latest opened of those left.
    EXPECT_EQ(palette->coursePanel()->currentCourseWare().lesHash, QStringLiteral("c"));

    // Two open, one closed: the column goes.
    window()->onCoursewareClose(QStringLiteral("c"));
    EXPECT_TRUE(window()->coursewareButtons().isEmpty());
    // The column is gone, so the board signal must neither reach deleted buttons nor make new
    // ones.
    emit window()->paletteWidget()->OrxCourseTypeChanged(1, false);  // no longer heard
    EXPECT_TRUE(window()->coursewareButtons().isEmpty());
    // The map is empty at once, but the buttons are deleted later. Delivering the posted deletions
    // shows that none is left behind under the central widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window()->centralWidget()->findChildren<CCoursewareBtn*>().isEmpty());

    // Opening again makes new buttons; an id is matched exactly.
    ware.documents[2].current = true;
    // "z" still has its time of 900, so once open it becomes the active one.
    ware.documents[3].current = true;
    window()->onCoursewareInfoUpdate();
    EXPECT_EQ(buttonStates(), (QStringList{"b", "z*"}));
    // The ids differ in case alone, so a comparison that ignored case would close "z" here.
    window()->onCoursewareClose(QStringLiteral("Z"));
    EXPECT_TRUE(ware.documents[3].current);
}

TEST_F(SidePanels, PraiseOverlayWithMomentIsCapturedAndGoes) {
    offlineWindow(Role::Teacher);
    PraiseFlightTarget target;
    target.point = window()->mapToGlobal(QPoint(100, 100));
    target.userId = QStringLiteral("s-4");
    QPointer<CBriefCoveredMsgWidget> overlay(
        PraiseFlights::start(window(), window()->mapToGlobal(QPoint(10, 10)),
                             QStringLiteral("THUMB_UP"), {target}, true));
    ASSERT_FALSE(overlay.isNull());
    // The connection makes the overlay the sender of onUpdateUserPraise(), which the slot needs to
    // report a moment; a direct call has none. QOverload picks the form of the signal that carries
    // the bool.
    QObject::connect(overlay.data(),
                     QOverload<bool>::of(&CBriefCoveredMsgWidget::sigEndPraiseAnimation), window(),
                     &CAulinMainWindow::onUpdateUserPraise);
    clearTracked();
    emit overlay->sigEndPraiseAnimation(true);
    // The praised user's moment is reported (the offline window takes no picture).
    EXPECT_EQ(trackedCount(QStringLiteral("thumbs_up_auto_screen")), 1);
    // The overlay puts off its own deletion, as it is still sending the signal when the slot runs.
    // The posted deletion is delivered here so that the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
}

// The chat page's emoji button opens the emotion panel above the chat; a
// click on an emotion puts it away through the window.
TEST_F(SidePanels, EmotionPanelOpensAboveTheChatAndAClickPutsItAway) {
    offlineWindow(Role::Student);
    ChatEmotion smile;
    smile.id = 4;
    smile.seriesId = 2;
    smile.content = QStringLiteral("http://127.0.0.1:9/smile.png");
    smile.alt = QStringLiteral("微笑");
    // Set before the panel is first opened, so that it finds one emotion to show and has exactly
    // one default item.
    CKtVoCore::instance()->m_chatEmotionSeries = {smile};
    window()->showChatEmotionPanel(true);
    auto* panel = window()->findChild<CChatEmotionPanel*>();
    ASSERT_NE(panel, nullptr);
    // isVisible() is stricter than the isVisibleTo() used for the side panels: the emotion panel
    // has to be really on show.
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->defaultItems().size(), 1);
    EXPECT_EQ(panel->currentPage(), int(CChatEmotionPanel::ContentPage));
    panel->defaultItems().at(0)->click();
    EXPECT_TRUE(panel->isHidden());
    window()->showChatEmotionPanel(true);
    EXPECT_EQ(window()->findChild<CChatEmotionPanel*>(), panel) << "made once";
    EXPECT_TRUE(panel->isVisible());
    // The core outlives this test, so the emotion is taken out again to keep it from later ones.
    CKtVoCore::instance()->m_chatEmotionSeries.clear();
}

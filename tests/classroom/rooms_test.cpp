// The little blackboard, who may chat, the recorded media of AI lessons and
// the group (drill) room.
#include "cblackboardmanager.h"
#include "chandsuptoolwidget.h"
#include "chatmutestate.h"
#include "cktvoplayer.h"
#include "ctimermanager.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentseatlistwidget.h"
#include "handlertest.h"

#include "chovertoolarrowwidget.h"
#include "tipswidget.h"
#include "logcapture.h"

#include <gtest/gtest.h>

#include <QMap>
#include <memory>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace ClassroomTest;

namespace {

// Fixture for room events. A test opens a window, injects a signal event with a payload made by
// new, then reads the effect from the managers, toasts, cover or log. The managers and the core
// are singletons that outlive a window, so state set on them stays until a test resets it.
class RoomHandlers : public RoomHandlerFixture {
protected:
    // The caller gets a heap list. Most tests pass it to inject and don't touch it again, and a
    // test that keeps it must delete it, as the unique_ptr and the plain delete further down do.
    // The seats come out occupied, so "s-2" gives a taken seat named "seat-s-2"; a test that needs
    // a free one clears the flag itself.
    QList<DrillRoomSeatInfo>* seats(std::initializer_list<const char*> ids) {
        auto* list = new QList<DrillRoomSeatInfo>;
        for (const char* id : ids) {
            DrillRoomSeatInfo seat;
            seat.userId = QString::fromLatin1(id);
            // The id sits in the seat and in the user info inside it, and both are filled so that
            // code reading either one finds the same user.
            seat.userInfo.userId = seat.userId;
            seat.seatName = QStringLiteral("seat-") + seat.userId;
            seat.occupied = true;
            list->append(seat);
        }
        return list;
    }
    // An AI lesson whose tiles play on the QtAV players; the lecturer is t-1.
    void aiLessonPlayers() {
        // The settings wait in a callback, so a test has to call this helper before it opens its
        // window. Called afterwards it would change nothing for tiles that already exist.
        beforeWindow = [] {
            CKtVoCore* core = CKtVoCore::instance();
            core->m_appConfig.serverConfig.openAiPlayerWin = true;
            core->m_appConfig.serverConfig.AiPlayerType = 0;
            core->m_courseInfo.teacher = user("t-1", "TEACHER");
        };
    }
    // What the tiles' players were asked to play or seek, as "user Play" or
    // "user Seek ms" (the lecturer tile as "lecturer"); the players' own stops after a failed open are left out.
    static QStringList playerActions(const KtVoTest::LogCapture& log,
                                     const QList<CCameraDisplayWidget*>& tiles) {
        // Group 1 is the player id, group 2 the action and group 3 the time, which may be
        // negative. The quotes are optional because QDebug puts them around a QString. A line with
        // player 3, action "Play" and time 0 gives 3, Play and 0.
        static const QRegularExpression re(
            QStringLiteral("notifyPlayerAction, playerId:\\s*(\\d+)\\s*,action:\\s*\"?(Play|Seek)\"?"
                           "\\s*,time:\\s*(-?\\d+)"));
        // Log lines name a player by number, so the tiles are first turned into a map from player
        // id to a readable owner. Null tiles and tiles without a player are skipped, and log lines
        // of a player outside the map are dropped below.
        QMap<int, QString> owner;
        for (CCameraDisplayWidget* t : tiles)
            if (t && t->aiPlayer())
                owner[t->aiPlayer()->getPlayerId()] =
                    t->isStudentTile() ? t->userId() : QStringLiteral("lecturer");
        QStringList out;
        for (const QString& line : log.lines()) {
            const QRegularExpressionMatch m = re.match(line);
            if (!m.hasMatch() || !owner.contains(m.captured(1).toInt())) continue;
            QString entry = owner[m.captured(1).toInt()] + QLatin1Char(' ') + m.captured(2);
            // The time is kept for Seek alone. A start at 100 ms therefore reads as two entries,
            // "lecturer Play" and "lecturer Seek 100", in the order they were logged.
            if (m.captured(2) == QLatin1String("Seek")) entry += QLatin1Char(' ') + m.captured(3);
            out.append(entry);
        }
        return out;
    }
    // A missing tile or player gives an empty string, so a comparison with a real address fails in
    // the test report and no null pointer is followed.
    static QString playerUrl(const CCameraDisplayWidget* t) {
        return t && t->aiPlayer() ? t->aiPlayer()->url() : QString();
    }
};

// A progress of 0 means there is no position to jump to. The tests expect such an entry to give a
// Play without a Seek, while 40 gives Play and then Seek 40.
UserVedioInfo media(const char* id, const char* role, const char* url, int progress = 0) {
    UserVedioInfo v;
    v.userId = QString::fromLatin1(id);
    v.role = QString::fromLatin1(role);
    v.liveVideoUrl = QString::fromLatin1(url);
    v.liveProgress = progress;
    return v;
}

}  // namespace

// Runs the same events for three roles. The answer to one's own open shows the board for all
// three, but an open announced by the server is followed by the student and the tutor and not by
// the teacher.
TEST_F(RoomHandlers, BlackboardFollowsTheTeacherForStudentsAndTutors) {
    CBlackBoardManager* manager = CBlackBoardManager::instance();
    for (Role role : {Role::Student, Role::Tutor, Role::Teacher}) {
        SCOPED_TRACE(static_cast<int>(role));
        offlineWindow(role);
        const bool follows = role != Role::Teacher;
        // The answer event carries no payload, so the board's number and page must come from these
        // fields. That is why the text expected after the successful answer reads 4 and 2.
        CKtVoCore::instance()->m_flexibleBlackboard.seq = 4;
        CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 2;
        // The -1 is a failed result. The core already holds a number and a page at this point, so
        // "none" shows that the result code is what stops the board.
        inject(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK, QString(), -1);
        EXPECT_EQ(blackBoard(), "none");
        inject(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK);
        EXPECT_EQ(blackBoard(), "shown 4 2 CAulinMainWindow opened");
        // The manager is a singleton and keeps its board, so it is removed before the next step.
        // Otherwise the teacher's "none" after the announced open would fail on the board left
        // from the answer.
        manager->deleteBlackBoard();
        // The pair is number, then page. It differs from the 4 and 2 in the core, so "shown 7 1"
        // can only come from the payload.
        inject(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD, QString(), 0, new SignalIntPair(7, 1));
        EXPECT_EQ(blackBoard(), follows ? "shown 7 1 CAulinMainWindow opened" : "none");
        // The pointer is null for the teacher. The page switch below is sent to that role as well,
        // which checks that a switch without an open board is harmless, and the page's messages
        // are read for followers only.
        CBlackBoardManager::Window* board = manager->blackBoard();
        inject(SignalEventType::SWITCH_FLEXIBLE_BLACKBOARD_PAGE, QString(), 0,
               new SignalIntPair(7, 3));
        if (follows) {
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(WebPanelsTest::PageSinkRecorder::of(board)->texts().last(),
                      R"(sendMessageToJs|sendMessageToJs|smallBlackboardPage|{"pageNum":3,"seq":7})");
        }
        inject(SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD, QString(), 0, new SignalIntPair(7, 3));
        EXPECT_EQ(blackBoard(), "none");
        // The payload is freed once for the teacher too, where no board was open to be closed.
        // Releasing it must not depend on finding a board.
        EXPECT_EQ(freedCount(SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD), 1);
        // The current activity's board, opened on the server: a student shows
        // it, the others ask the server first.
        CKtVoCore::instance()->m_flexibleBlackboard = LittleBlackBoard();
        CKtVoCore::instance()->m_flexibleBlackboard.seq = 5;
        CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 1;
        // This event has no payload either, so the core's number 5, page 1 and this flag are its
        // whole input. The struct was reset just before, which keeps values from the earlier
        // events out of the result.
        CKtVoCore::instance()->m_flexibleBlackboard.opened = true;
        inject(SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD);
        EXPECT_EQ(blackBoard(),
                  role == Role::Student ? "shown 5 1 CAulinMainWindow opened" : "none");
        manager->deleteBlackBoard();
    }
}

// Walks through the levels of muting: the whole room by the teacher, one class by its tutor, a
// single user, the automatic ban and the lists sent by the server. Each is checked in the state
// object, and many also in the student list's tip or hover tool.
TEST_F(RoomHandlers, ChatBansChangeTheMuteStateAndTheList) {
    offlineWindow(Role::Teacher);
    CKtVoCore* core = CKtVoCore::instance();
    KtUserInfo tutor = user("tu-7", "TUTOR");
    tutor.name = QStringLiteral("Ms Tu");
    // A tutor's ban names the tutor by "Ms Tu" and carries no id. The state can only report class
    // tu-7 as muted if that name is looked up in this list, so the name here and the one in the
    // payload must match.
    core->m_courseInfo.tutors = {tutor};
    KtUserInfo listed = user("s-1");
    // The ban of a single student carries just "s-1". The tu-7 expected in the muted entry is
    // found through this listed user.
    listed.tutorId = QStringLiteral("tu-7");
    giveStudentList({listed});
    CChatMuteState* mute = window()->getChatMuteState();
    ASSERT_NE(mute, nullptr);
    auto offChat = [](bool all, const char* role, const char* name, const char* userId) {
        auto* info = new OffChatInfo;
        info->all = all;
        info->offChatRoleType = QString::fromLatin1(role);
        info->sourceUserName = QString::fromLatin1(name);
        info->userId = QString::fromLatin1(userId);
        return info;
    };

    inject(SignalEventType::OFF_CHAT, QString(), 0, offChat(true, "TEACHER", "", ""));
    EXPECT_FALSE(mute->isChatOn());
    inject(SignalEventType::OFF_CHAT_ACK, QString(), 0, offChat(true, "TUTOR", "Ms Tu", ""));
    EXPECT_TRUE(mute->isClassMuted(QStringLiteral("tu-7")));
    inject(SignalEventType::OFF_CHAT_ACK, QString(), 0, offChat(true, "teacher", "", ""));
    inject(SignalEventType::OFF_CHAT_ACK, QString(), 0, offChat(false, "", "", "s-1"));
    // The bans of the teacher and the tutor cover groups and add no entry here, so after four
    // events s-1 is the one muted user.
    EXPECT_EQ(mute->mutedUsers().size(), 1);
    EXPECT_EQ(mute->mutedUsers().first().tutorId, QStringLiteral("tu-7"));
    CStudentListWidget* list = window()->studentListWidget();
    auto tipText = [list] { return list->userTip() ? list->userTip()->textLabel()->text() : QString(); };
    EXPECT_EQ(tipText(), QStringLiteral("已禁言哦~"));
    // The pointer is kept because the text would not tell a new tip from the old one: a tip for
    // s-9 would read the same as the tip for s-1.
    const CTipsWidget* firstTip = list->userTip();
    inject(SignalEventType::OFF_CHAT, QString(), 0, offChat(false, "", "", "s-9"));
    EXPECT_TRUE(mute->isUserMuted(QStringLiteral("s-9")));
    EXPECT_EQ(list->userTip(), firstTip) << "another's mute shows no tip";

    clearCalls();
    inject(SignalEventType::ON_CHAT_ACK, QString(), 0, offChat(false, "", "", "s-1"));
    EXPECT_FALSE(mute->isUserMuted(QStringLiteral("s-1")));
    EXPECT_EQ(tipText(), QStringLiteral("已解除禁言~"));
    const CTipsWidget* secondTip = list->userTip();
    // As with the ban, the tutor is given by name and has to be resolved to tu-7 for the class to
    // be released.
    inject(SignalEventType::ON_CHAT, QString(), 0, offChat(true, "TUTOR", "Ms Tu", ""));
    EXPECT_FALSE(mute->isClassMuted(QStringLiteral("tu-7")));
    inject(SignalEventType::ON_CHAT, QString(), 0, offChat(true, "TEACHER", "", ""));
    EXPECT_TRUE(mute->isChatOn());
    // s-9 was muted singly and never released singly, so an empty list proves that the teacher's
    // release for everybody clears the single mutes as well.
    EXPECT_TRUE(mute->mutedUsers().isEmpty());
    EXPECT_EQ(list->userTip(), secondTip);

    clearCalls();
    // The extended hover tool's chat button tells each refresh of the list.
    CHoverToolArrowWidgetEx* tool = list->hoverToolEx();
    // Puts a user on the tool, refreshes its button and returns whether a click would ban, which
    // is true while that user may chat. The later checks read chatBanAction without calling this
    // again, so a changed answer there shows that the event itself refreshed the tool.
    auto pointAt = [tool](const char* userId, const char* tutorId) {
        KtUserInfo shown;
        shown.userId = QString::fromLatin1(userId);
        shown.tutorId = QString::fromLatin1(tutorId);
        tool->setUserInfo(shown);
        tool->updateChatButton();
        return tool->chatBanAction();
    };
    EXPECT_TRUE(pointAt("s-5", "tu-5"));
    // The room's seats reach the classroom panel again on each change.
    CStudentGroupRoomWidget* panel = window()->getStudentGroupRoomWidget();
    ASSERT_NE(panel, nullptr);
    // The list is lent to the manager for this call. The unique_ptr is a temporary and frees it at
    // the end of the statement.
    CGroupRoomManager::instance()->setSeatInfoList(*std::unique_ptr<QList<DrillRoomSeatInfo>>(seats({"s-1"})));
    // Reading also empties the panel. A following true therefore needs a new push of the one seat
    // and can't be left over from the push before.
    auto seatsPushed = [panel] {
        const bool pushed = panel->seatList()->infoList().size() == 1;
        panel->seatList()->setInfoList({});
        return pushed;
    };
    EXPECT_TRUE(seatsPushed());
    inject(SignalEventType::AUTO_FORBID_CHAT);
    EXPECT_FALSE(tool->chatBanAction()) << "refreshed: everybody muted";
    EXPECT_TRUE(mute->isAutoForbidChat());
    EXPECT_TRUE(seatsPushed());
    inject(SignalEventType::AUTO_CANCEL_FORBID_CHAT);
    EXPECT_FALSE(mute->isAutoForbidChat());
    EXPECT_TRUE(tool->chatBanAction()) << "refreshed: the mute lifted";
    EXPECT_TRUE(seatsPushed());
    // Sets a starting point of true for s-3 before the list arrives, so the false below marks a
    // real change. The tutor's list further down is prepared in the same way with s-4.
    EXPECT_TRUE(pointAt("s-3", "tu-7"));
    inject(SignalEventType::OFF_CHAT_LIST_ACK, QString(), 0,
           new QList<OffChatUser>{OffChatUser{QStringLiteral("tu-7"), QStringLiteral("s-3")}});
    EXPECT_TRUE(mute->isUserMuted(QStringLiteral("s-3")));
    EXPECT_FALSE(tool->chatBanAction()) << "refreshed: s-3 muted";
    EXPECT_TRUE(seatsPushed());
    EXPECT_TRUE(pointAt("s-4", "tu-8"));
    inject(SignalEventType::OFF_CHAT_CLASS_TUTORS, QString(), 0,
           new QStringList{QStringLiteral("tu-8")});
    // The tutors' list arrives without user names or single users. Student s-4 belongs to tu-8, so
    // the tool's button changes through the class and not through an entry for s-4.
    EXPECT_EQ(mute->mutedClasses(), QStringList{QStringLiteral("tu-8")});
    EXPECT_TRUE(seatsPushed());
    // Every change refreshes the list and the seats.
    EXPECT_FALSE(tool->chatBanAction()) << "refreshed: tu-8's class muted";
    // The seat s-1 was stored in the singleton manager, so it is cleared before the student's
    // window opens.
    KtVoTest::resetGroupRoom();

    // A student's window keeps no state; the codes are still taken.
    offlineWindow(Role::Student);
    ASSERT_EQ(window()->getChatMuteState(), nullptr);
    inject(SignalEventType::OFF_CHAT, QString(), 0, offChat(true, "TEACHER", "", ""));
    EXPECT_EQ(freedCount(SignalEventType::OFF_CHAT), 1);
}

// Places three users in three ways: the lecturer in the main tile, s-2 on a seat and s-3 as a
// voice user without a tile. The recorded media must find all of them, and later events must
// change just what they are meant to change.
TEST_F(RoomHandlers, RecordedMediaReachesTheTilesThatShowTheUser) {
    aiLessonPlayers();
    offlineWindow(Role::Student, Lesson::Ai);
    CCameraDisplayWidget* lecturer = window()->lecturerCamera();
    ASSERT_NE(lecturer, nullptr);
    ASSERT_NE(lecturer->aiPlayer(), nullptr);
    CCameraDisplayWidget* seated = seatStudentTile(user("s-2"));
    ASSERT_NE(seated->aiPlayer(), nullptr);
    window()->createRealTimeVoiceWidget();
    KtSimpleUserInfo voiceUser;
    voiceUser = user("s-3");
    window()->realTimeVoiceWidget()->updateVoiceUsers({voiceUser});
    clearCalls();

    // A function and not a fixed list, because the first event adds a camera for s-3. It is called
    // after each injection, so the new player's log lines can be matched to their owner.
    auto tiles = [&] { return QList<CCameraDisplayWidget*>{lecturer, seated} + window()->aiVoiceCameras(); };
    auto* list = new QList<UserVedioInfo>{
        media("t-1", "TEACHER", "http://127.0.0.1:9/t.mp4", 100),
        media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4", 200),
        media("s-3", "STUDENT", "https://127.0.0.1:9/s3.mp4", 300),
        media("s-4", "STUDENT", "http://127.0.0.1:9/s4.mp4"),  // nowhere to be seen
        media("s-5", "STUDENT", "file:///tmp/s5.mp4"),         // not a server address
    };
    {
        // A capture per step keeps the actions of one event out of the next comparison, which
        // checks the complete list and its order.
        KtVoTest::LogCapture log;
        inject(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0, list);
        ASSERT_EQ(window()->aiVoiceCameras().size(), 1);
        EXPECT_EQ(playerActions(log, tiles()),
                  (QStringList{QStringLiteral("lecturer Play"), QStringLiteral("lecturer Seek 100"),
                               QStringLiteral("s-2 Play"), QStringLiteral("s-2 Seek 200"),
                               QStringLiteral("s-3 Play"), QStringLiteral("s-3 Seek 300")}));
    }
    CCameraDisplayWidget* voice = window()->aiVoiceCameras().first();
    EXPECT_EQ(voice->userId(), QStringLiteral("s-3"));
    // The camera made for a voice user plays the recording but stays hidden, since s-3 has no
    // place on the screen.
    EXPECT_FALSE(voice->isVisible());
    EXPECT_EQ(playerUrl(lecturer), QStringLiteral("http://127.0.0.1:9/t.mp4"));
    EXPECT_EQ(playerUrl(seated), QStringLiteral("http://127.0.0.1:9/s2.mp4"));
    EXPECT_EQ(playerUrl(voice), QStringLiteral("https://127.0.0.1:9/s3.mp4"));

    // A refresh syncs the shown tiles; the teacher only with a URL.
    {
        KtVoTest::LogCapture log;
        // A refresh moves the position and leaves the address alone. The entry for s-3 comes with
        // http where the player has https, and the expected result is a single Seek to 901 with
        // the https address unchanged. The lecturer's empty address produces no action.
        inject(SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS, QString(), 0,
               new QList<UserVedioInfo>{media("t-1", "TEACHER", ""),
                                        media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4", 900),
                                        media("s-3", "STUDENT", "http://127.0.0.1:9/s3.mp4", 901)});
        EXPECT_EQ(playerActions(log, tiles()),
                  (QStringList{QStringLiteral("s-2 Seek 900"), QStringLiteral("s-3 Seek 901")}));
    }
    EXPECT_EQ(window()->aiVoiceCameras().size(), 1);
    EXPECT_EQ(playerUrl(voice), QStringLiteral("https://127.0.0.1:9/s3.mp4"));

    // One user's video changes.
    {
        KtVoTest::LogCapture log;
        // The three switches show three outcomes. The new s-2 address without progress gives Play,
        // the lecturer's with 40 gives Play and Seek 40, and the ftp address is ignored, so the
        // lecturer keeps tb.mp4 from the step before.
        inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
               new UserVedioInfo(media("s-2", "STUDENT", "http://127.0.0.1:9/s2b.mp4")));
        inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
               new UserVedioInfo(media("t-1", "TEACHER", "http://127.0.0.1:9/tb.mp4", 40)));
        inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
               new UserVedioInfo(media("t-1", "TEACHER", "ftp://127.0.0.1/tb.mp4")));
        EXPECT_EQ(playerActions(log, tiles()),
                  (QStringList{QStringLiteral("s-2 Play"), QStringLiteral("lecturer Play"),
                               QStringLiteral("lecturer Seek 40")}));
    }
    EXPECT_EQ(playerUrl(seated), QStringLiteral("http://127.0.0.1:9/s2b.mp4"));
    EXPECT_EQ(playerUrl(lecturer), QStringLiteral("http://127.0.0.1:9/tb.mp4"));

    // Outside an open drill room the list plays nothing.
    {
        KtVoTest::LogCapture log;
        // The room is open but this student was not put into it. The same kind of entry earlier
        // gave a Play and a Seek, and here s-2 must stay untouched.
        CGroupRoomManager::instance()->setDrillRoomOpened(true);
        inject(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0,
               new QList<UserVedioInfo>{media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4", 5)});
        EXPECT_TRUE(playerActions(log, tiles()).isEmpty());
    }
    KtVoTest::resetGroupRoom();

    // While the backup player runs no tile changes.
    window()->startPlayBackupAiLesson(QStringLiteral("http://127.0.0.1:9/backup.mp4"), 0);
    {
        KtVoTest::LogCapture log;
        inject(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0,
               new QList<UserVedioInfo>{media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4", 5)});
        inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
               new UserVedioInfo(media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4")));
        EXPECT_TRUE(playerActions(log, tiles()).isEmpty());
    }
    // Both events under the backup player named s2.mp4, so the s2b.mp4 from the earlier switch
    // shows that neither got through.
    EXPECT_EQ(playerUrl(seated), QStringLiteral("http://127.0.0.1:9/s2b.mp4"));
    // Counts the ignored events as well. The list came three times: at first, with the open room
    // and under the backup player. The switch came four times, three in its own step and one under
    // the backup player.
    EXPECT_EQ(freedCount(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK), 3);
    EXPECT_EQ(freedCount(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA), 4);
}

// Each row opens the room for one role and one set of seats. The toast and the cover vary by row,
// while closing the tools, keeping the room id and asking for a new sync are expected in every
// row.
TEST_F(RoomHandlers, OpeningTheRoomCoversClosesToolsAndResyncs) {
    using Selected = std::initializer_list<std::pair<const char*, const char*>>;
    const char* joined = "老师已将你加入小组教室，请积极发言哦～";
    struct Row {
        const char* name;
        Role role;
        Selected selected;  // the teacher's choice, id to name
        std::initializer_list<const char*> seated;
        const char* toast;  // null: none
        bool cover;
    } rows[] = {
        {"teacher, all seated", Role::Teacher, {{"s-2", "小明"}}, {"s-2"}, nullptr, true},
        {"teacher, nobody chosen", Role::Teacher, {}, {"s-2"}, nullptr, true},
        {"teacher, two not seated", Role::Teacher,
         {{"s-4", "小刚"}, {"s-2", "小明"}, {"s-3", "小红"}}, {"s-2"},
         "小红、小刚当前在任务进行中或已离线，加入小组教室失败", true},
        {"student seated", Role::Student, {}, {"s-2", "s-1"}, joined, true},
        {"student not seated", Role::Student, {}, {"s-2"}, nullptr, false},
        {"tutor", Role::Tutor, {}, {"s-1"}, nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(r.role);
        clearToasts();
        // The timer and the contest selection are opened first, so that their absence after the
        // event means they were closed. The assert on the selection window guards against a check
        // that would pass because nothing was ever open.
        CTimerManager::instance()->showTimer(window()->geometry(), window());
        // QMap sorts by key, which sets the order of names in the toast. The row lists s-4 before
        // s-3, yet the expected text names 小红 (s-3) before 小刚 (s-4); s-2 is seated and is left
        // out.
        QMap<QString, QString> selected;
        for (const auto& [id, name] : r.selected)
            selected.insert(QString::fromLatin1(id), QString::fromUtf8(name));
        KtVoTest::chooseInCreator(window(), selected);
        CVideoPKManager::instance()->showPKSelection();
        ASSERT_NE(CVideoPKManager::instance()->selectionWindow(), nullptr);
        inject(SignalEventType::OPEN_DRILL_ROOM, QStringLiteral("room-1"), 0, seats(r.seated));
        EXPECT_EQ(CGroupRoomManager::instance()->getDrillRoomId(), QStringLiteral("room-1"));
        EXPECT_EQ(toasts(), r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList());
        // Comparing the two booleans checks both directions, so a row without a cover fails if the
        // group room cover does appear.
        EXPECT_EQ(coverKind() == CCoveredMsgWidget::COVERED_GROUP_ROOM, r.cover);
        // For a student the number of seats follows from the length of the list: the row with s-2
        // and s-1 gives 2.
        if (r.role == Role::Student)
            EXPECT_EQ(CGroupRoomManager::instance()->getSeatCount(), int(r.seated.size()));
        EXPECT_EQ(CTimerManager::instance()->window(), nullptr);  // the tools closed
        EXPECT_EQ(CVideoPKManager::instance()->selectionWindow(), nullptr);
        EXPECT_TRUE(initConnectSent());
        KtVoTest::resetGroupRoom();
    }
    // A seat that is not taken does not count as seated.
    offlineWindow(Role::Teacher);
    clearToasts();
    KtVoTest::chooseInCreator(window(), {{QStringLiteral("s-2"), QStringLiteral("小明")}});
    // The user is in the list but the seat is marked free, so 小明 is still reported as not having
    // joined. The flag must be changed before the injection, because the list is handed over
    // there.
    auto* empty = seats({"s-2"});
    (*empty)[0].occupied = false;
    inject(SignalEventType::OPEN_DRILL_ROOM_ACK, QStringLiteral("room-1"), 0, empty);
    EXPECT_EQ(toasts(),
              QStringList{QStringLiteral("小明当前在任务进行中或已离线，加入小组教室失败")});
    KtVoTest::resetGroupRoom();

    // Without seats the room id is still kept and the classroom re-syncs.
    offlineWindow(Role::Student);
    inject(SignalEventType::OPEN_DRILL_ROOM_ACK, QStringLiteral("room-2"));
    EXPECT_EQ(CGroupRoomManager::instance()->getDrillRoomId(), QStringLiteral("room-2"));
    EXPECT_TRUE(initConnectSent());
}

// A close is matched against the stored room id. Closing room-9 just passes the signal on, while
// closing room-1 takes the student out, clears the state and starts a new sync.
TEST_F(RoomHandlers, ClosingAnotherRoomOnlySignals) {
    offlineWindow(Role::Student);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setDrillRoomId(QStringLiteral("room-1"));
    rooms->setInDrillRoom(true);
    QSignalSpy changed(window(), &CAulinMainWindow::sigDrillRoomSeatInfoChanged);
    clearCalls();
    inject(SignalEventType::CLOSE_DRILL_ROOM, QStringLiteral("room-9"));
    ASSERT_EQ(changed.count(), 1);
    // takeFirst removes the recorded signal from the spy. The count of 1 after the second close is
    // therefore a new signal and not this one.
    EXPECT_EQ(changed.takeFirst().at(0).toString(), QStringLiteral("room-9"));
    EXPECT_TRUE(rooms->isInDrillRoom());
    EXPECT_FALSE(initConnectSent());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(rooms->getDrillRoomId(), QStringLiteral("room-1"));

    // The student's open notes close with the room.
    rooms->showApplyConfirmMessage(window());
    ASSERT_NE(rooms->applyConfirmMessage(), nullptr);
    inject(SignalEventType::CLOSE_DRILL_ROOM, QStringLiteral("room-1"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("老师已关闭小组教室")});
    EXPECT_EQ(rooms->applyConfirmMessage(), nullptr);
    EXPECT_TRUE(rooms->getDrillRoomId().isEmpty());
    EXPECT_FALSE(rooms->isInDrillRoom());
    // The core answers the same question through its own function, so both places must agree that
    // the student has left.
    EXPECT_FALSE(CKtVoCore::instance()->inDrillRoom());
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_GROUP_ROOM);
    EXPECT_TRUE(initConnectSent());
}

TEST_F(RoomHandlers, ApplyJoinAndDetach) {
    offlineWindow(Role::Student);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Stands for an application still waiting for its answer. The failure must clear it, and the
    // event's text 满员 ends up in brackets in the toast.
    rooms->setApplyStatus(true);
    inject(SignalEventType::APPLY_JOIN_DRILL_ROOM_ACK, QStringLiteral("满员"), -1);
    EXPECT_FALSE(rooms->applyStatus());
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("申请失败(满员)")});
    clearToasts();
    inject(SignalEventType::APPLY_JOIN_DRILL_ROOM_ACK);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("申请成功，等待老师同意后直接加入")});

    // Others joining change the seats; the own user joining goes into the room.
    clearToasts();
    QSignalSpy changed(window(), &CAulinMainWindow::sigDrillRoomSeatInfoChanged);
    // The own user is s-1, so s-2 counts as somebody else: the seats change, and there is neither
    // a toast nor a new sync.
    inject(SignalEventType::JOIN_DRILL_ROOM_USER, QStringLiteral("room-1"), 0, seats({"s-2"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(initConnectSent());
    inject(SignalEventType::JOIN_DRILL_ROOM_USER, QStringLiteral("room-1"), 0, seats({"s-1"}));
    // The count stays at 1 because the own user's joining takes the way into the room, with toast,
    // cover and sync, and does not send the seat signal. The detaching below does send it, which
    // makes 2.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("老师已将你加入小组教室，请积极发言哦～")});
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_GROUP_ROOM);
    EXPECT_TRUE(initConnectSent());

    // The own user detached leaves; a tutor would see no cover.
    stopInitConnectWatchdog();
    clearToasts();
    auto* items = new QList<StudentNameItemInfo>;
    StudentNameItemInfo self;
    self.userId = QStringLiteral("s-1");
    items->append(self);
    inject(SignalEventType::DETACH_DRILL_ROOM_USER, QStringLiteral("room-1"), 0, items);
    EXPECT_EQ(toasts(),
              QStringList{QStringLiteral("老师已结束对你的针对性辅导，请继续认真自习哦～")});
    EXPECT_TRUE(initConnectSent());
    EXPECT_EQ(changed.count(), 2);
}

// The teacher's applicants come one by one and go once seated.
TEST_F(RoomHandlers, ApplicantsComeAndGoWhenSeated) {
    offlineWindow(Role::Teacher);
    auto* applicant = new StudentNameItemInfo;
    applicant->userId = QStringLiteral("s-4");
    applicant->username = QStringLiteral("小四");
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Two free seats wait for the applicants.
    auto* free = seats({"s-4", "s-5"});
    for (DrillRoomSeatInfo& seat : *free) seat.occupied = false;
    rooms->setSeatInfoList(*free);
    // The manager still reports two free seats after this delete, so it has to keep its own data
    // and not the list's pointer.
    delete free;
    inject(SignalEventType::APPLY_JOIN_DRILL_ROOM, QString(), 0, applicant);
    // An event without an applicant must add nobody. It also has nothing to release, which is why
    // one freed payload is expected for two events; the agreement below is repeated empty for the
    // same reason.
    inject(SignalEventType::APPLY_JOIN_DRILL_ROOM);
    ASSERT_EQ(rooms->applyUsers().size(), 1);
    EXPECT_EQ(rooms->applyUsers().at(0).userId, QStringLiteral("s-4"));
    EXPECT_EQ(rooms->getFreeSeatCount(), 2);
    inject(SignalEventType::AGREE_JOIN_DRILL_ROOM_ACK, QString(), 0, seats({"s-4", "s-5"}));
    inject(SignalEventType::AGREE_JOIN_DRILL_ROOM_ACK);
    // Seating s-4 removes the application, and the two free seats drop to 0. User s-5 never
    // applied but is in the list, so it is seated as well.
    EXPECT_TRUE(rooms->applyUsers().isEmpty());
    EXPECT_EQ(rooms->getFreeSeatCount(), 0);
    EXPECT_TRUE(rooms->isUserSeated(QStringLiteral("s-5")));
    EXPECT_EQ(freedCount(SignalEventType::APPLY_JOIN_DRILL_ROOM), 1);
    EXPECT_EQ(freedCount(SignalEventType::AGREE_JOIN_DRILL_ROOM_ACK), 1);
}

TEST_F(RoomHandlers, DetachedUsersLowerTheRaisedHands) {
    offlineWindow(Role::Teacher);
    KtUserInfo up = user("s-2");
    up.handsUp = true;
    giveStudentList({up, user("s-3")});
    CHandsupToolWidget* hands = window()->handsUpToolWidget();
    ASSERT_NE(hands, nullptr);
    // Starts at 3 raised hands of 9. Of the three detached users s-2 has a hand up, s-3 does not
    // and s-9 is not in the list, so the count drops by one to 2 and the total stays 9.
    hands->setHandsUpCount(3, 9);
    inject(SignalEventType::DETACH_DRILL_ROOM_USER_ACK, QString(), 0,
           new QStringList{QStringLiteral("s-2"), QStringLiteral("s-3"), QStringLiteral("s-9")});
    EXPECT_EQ(hands->getHandsUpCount(), 2);
    EXPECT_EQ(hands->totalCount(), 9);
    EXPECT_FALSE(window()->studentListWidget()->findUser(QStringLiteral("s-2"))->handsUp);
    EXPECT_FALSE(CGroupRoomManager::instance()->isUserSeated(QStringLiteral("s-2")));
    EXPECT_FALSE(CGroupRoomManager::instance()->isUserSeated(QStringLiteral("s-3")));

    // A failed close leaves the room alone; a done one leaves it.
    inject(SignalEventType::CLOSE_DRILL_ROOM_ACK, QString(), 0);
    EXPECT_FALSE(initConnectSent());
    // For this answer 1 means the room was closed and 0 that it was not. That differs from the
    // opening and applying answers, where -1 is the failure and 0 the success.
    inject(SignalEventType::CLOSE_DRILL_ROOM_ACK, QString(), 1);
    EXPECT_TRUE(initConnectSent());
}

TEST_F(RoomHandlers, CurrentRoomRestoresTheRoomAfterInitConnect) {
    aiLessonPlayers();
    makeWindow(Role::Teacher, Lesson::Ai, true, true);
    CKtVoCore* core = CKtVoCore::instance();
    QPushButton* button = window()->switchToTutorButton();
    ASSERT_NE(button, nullptr);
    // The button is shown on purpose, so that finding it hidden later is the work of the event.
    button->show();
    CCameraDisplayWidget* lecturer = window()->lecturerCamera();
    ASSERT_NE(lecturer, nullptr);
    ASSERT_NE(lecturer->aiPlayer(), nullptr);
    lecturer->handleAiVideoPlay(
        AiVideoInstruction(user("t-1", "TEACHER"), QStringLiteral("http://127.0.0.1:9/t.mp4"), 0));
    // State 2 is what the player reports while the recording runs, and 1 is what it reports after
    // the stop further down. The assert makes sure that there is something to stop.
    ASSERT_EQ(lecturer->aiPlayer()->state(), 2);
    clearCalls();
    auto* room = new DrillRoomActivityInfo;
    room->roomRealm = QStringLiteral("room-5");
    room->inDrillRoom = true;
    room->hasAppliedToJoin = true;
    room->studentCapacity = 4;
    room->onTeacherMic = false;
    room->onTeacherVideo = false;
    const size_t mark = serverMark();
    inject(SignalEventType::CURRENT_DRILL_ROOM, QString(), 0, room);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    EXPECT_EQ(rooms->getDrillRoomId(), QStringLiteral("room-5"));
    EXPECT_TRUE(rooms->isInDrillRoom());
    EXPECT_TRUE(rooms->isDrillRoomOpened());
    EXPECT_TRUE(rooms->applyStatus());
    EXPECT_EQ(rooms->getSeatCount(), 4);
    EXPECT_FALSE(core->m_courseInfo.teacher.onMic);
    EXPECT_FALSE(core->m_courseInfo.teacher.onVideo);
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(lecturer->isAiVideoStopped());
    EXPECT_EQ(lecturer->aiPlayer()->state(), 2);
    EXPECT_TRUE(waitServerEvent("drill_room_apply_user_info", mark));
    // These events are read once and without a wait of their own, so the seat request must have
    // reached the server by the time the applicants' request has.
    const std::vector<std::string> sent = serverEvents(mark);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "drill_room_seat_info"), sent.end());

    // Outside the room the recorded lecturer stops; its end lets it play again.
    room = new DrillRoomActivityInfo;
    // Only the room id is filled in, so this activity does not say that the teacher is inside. The
    // earlier object was given to the first injection and must not be reused.
    room->roomRealm = QStringLiteral("room-5");
    inject(SignalEventType::CURRENT_DRILL_ROOM, QString(), 0, room);
    EXPECT_TRUE(lecturer->isAiVideoStopped());
    EXPECT_EQ(lecturer->aiPlayer()->state(), 1);
    inject(SignalEventType::CURRENT_DRILL_ROOM_NONE);
    EXPECT_TRUE(rooms->getDrillRoomId().isEmpty());
    EXPECT_FALSE(rooms->isDrillRoomOpened());
    EXPECT_FALSE(rooms->isProgressTimerActive());
    EXPECT_FALSE(lecturer->isAiVideoStopped());
}

// The state answer builds the creator with the students' conditions, and because an exam is
// running it also asks for the committed papers. The seat and applicant answers then fill the
// manager.
TEST_F(RoomHandlers, RoomStateAsksForTheRunningExamsCommits) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    // s-1 online in a mini program, s-2 online on a client too old, s-3 offline.
    KtUserInfo applet = user("s-1");
    applet.online = true;
    applet.ua = QStringLiteral("APPLET");
    KtUserInfo old = user("s-2");
    old.online = true;
    giveStudentList({applet, old, user("s-3")});
    CKtVoCore::instance()->m_classroomExam.examId = 12;
    CKtVoCore::instance()->m_classroomExam.status = 1;
    clearCalls();
    const size_t mark = serverMark();
    // The number 3 becomes the largest count of students for the room, and the payload names the
    // users whose client is too old. That is why s-2 alone gets the version mark and its text.
    inject(SignalEventType::DRILL_ROOM_STATE_ACK, QString(), 3,
           new QStringList{QStringLiteral("s-2")});
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    ASSERT_NE(rooms->groupRoomCreator(), nullptr);
    EXPECT_EQ(rooms->groupRoomCreator()->parentWidget(), window());
    EXPECT_EQ(rooms->groupRoomCreator()->maxStudentCount(), 3);
    const auto& records = rooms->groupRoomCreator()->allStudents();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0)->name, QStringLiteral("s-1-name"));
    EXPECT_TRUE(records.at(0)->applet && records.at(0)->online);
    EXPECT_TRUE(records.at(1)->versionTooLow && !records.at(1)->applet);
    EXPECT_FALSE(records.at(0)->versionTooLow);
    EXPECT_FALSE(records.at(2)->online);
    EXPECT_EQ(records.at(1)->statusText, QStringLiteral("版本过低"));
    // The running exam's committed list is asked for.
    EXPECT_TRUE(waitServerEvent("doorexam_committed_list", mark));
    // Seats and applicants reach the manager; a teacher opens its students.
    inject(SignalEventType::DRILL_ROOM_SEAT_INFO_ACK, QString(), 0, seats({"s-1"}));
    EXPECT_EQ(CGroupRoomManager::instance()->seats().size(), 1);
    ASSERT_NE(rooms->managerStudentWidget(), nullptr);
    EXPECT_EQ(rooms->managerStudentWidget()->parentWidget(), window());
    // Centred on the classroom window.
    const QRect area = window()->globalWindowRect();
    // The position uses whole number division. A window at x 100 with width 1000 and a widget of
    // width 400 gives 100 + 600 / 2 = 400.
    const QWidget* m = rooms->managerStudentWidget();
    EXPECT_EQ(m->pos(), QPoint(area.x() + (area.width() - m->width()) / 2,
                               area.y() + (area.height() - m->height()) / 2));
    auto* applicants = new QList<StudentNameItemInfo>{StudentNameItemInfo()};
    inject(SignalEventType::DRILL_ROOM_APPLY_USER_INFO_ACK, QString(), 0, applicants);
    EXPECT_EQ(CGroupRoomManager::instance()->applyUsers().size(), 1);
    // The exam lives in the singleton core and is cleared here, so that a later test does not
    // start with an exam running.
    CKtVoCore::instance()->m_classroomExam = ClassroomExamInfo();
}

// The little blackboard, who may chat, the recorded media of AI lessons and
// the group (drill) room.
#include "chandsuptoolwidget.h"
#include "chatmutestate.h"
#include "handlertest.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace ClassroomTest;

namespace {

class RoomHandlers : public HandlerFixture {
protected:
    QList<DrillRoomSeatInfo>* seats(std::initializer_list<const char*> ids) {
        auto* list = new QList<DrillRoomSeatInfo>;
        for (const char* id : ids) {
            DrillRoomSeatInfo seat;
            seat.userId = QString::fromLatin1(id);
            seat.occupied = true;
            list->append(seat);
        }
        return list;
    }
    // The instructions the tiles were given, as "member user url".
    static QStringList tileCalls() {
        QStringList out;
        for (const QString& line : calls(QStringLiteral("CCameraDisplayWidget::")))
            out.append(line.section(QLatin1Char(' '), 0, 2).mid(22));
        return out;
    }
};

UserVedioInfo media(const char* id, const char* role, const char* url, int progress = 0) {
    UserVedioInfo v;
    v.userId = QString::fromLatin1(id);
    v.role = QString::fromLatin1(role);
    v.liveVideoUrl = QString::fromLatin1(url);
    v.liveProgress = progress;
    return v;
}

}  // namespace

TEST_F(RoomHandlers, BlackboardFollowsTheTeacherForStudentsAndTutors) {
    for (Role role : {Role::Student, Role::Tutor, Role::Teacher}) {
        SCOPED_TRACE(static_cast<int>(role));
        offlineWindow(role);
        const bool follows = role != Role::Teacher;
        CKtVoCore::instance()->m_flexibleBlackboard.seq = 4;
        CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 2;
        inject(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK, QString(), -1);
        EXPECT_TRUE(calls(QStringLiteral("CBlackBoardManager::")).isEmpty());
        inject(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK);
        EXPECT_TRUE(called(QStringLiteral("CBlackBoardManager::showBlackBoard 4 2 CAulinMainWindow")));
        clearCalls();
        inject(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD, QString(), 0, new SignalIntPair(7, 1));
        inject(SignalEventType::SWITCH_FLEXIBLE_BLACKBOARD_PAGE, QString(), 0,
               new SignalIntPair(7, 3));
        inject(SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD, QString(), 0, new SignalIntPair(7, 3));
        QStringList expected;
        if (follows)
            expected = QStringList{
                QStringLiteral("CBlackBoardManager::showBlackBoard 7 1 CAulinMainWindow"),
                QStringLiteral("CBlackBoardManager::switchBlackBoard 7 3"),
                QStringLiteral("CBlackBoardManager::closeBlackBoard")};
        EXPECT_EQ(calls(QStringLiteral("CBlackBoardManager::")), expected);
        EXPECT_EQ(freedCount(SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD), 1);
        clearCalls();
        inject(SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD);
        EXPECT_TRUE(called(QStringLiteral("CBlackBoardManager::openBlackBoard 0")));
    }
}

TEST_F(RoomHandlers, ChatBansChangeTheMuteStateAndTheList) {
    offlineWindow(Role::Teacher);
    CKtVoCore* core = CKtVoCore::instance();
    KtUserInfo tutor = user("tu-7", "TUTOR");
    tutor.name = QStringLiteral("Ms Tu");
    core->m_courseInfo.tutors = {tutor};
    KtUserInfo listed = user("s-1");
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
    EXPECT_EQ(mute->mutedUsers().size(), 1);
    EXPECT_EQ(mute->mutedUsers().first().tutorId, QStringLiteral("tu-7"));
    EXPECT_TRUE(called(QStringLiteral("CStudentListWidget::showUserTip s-1 已禁言哦~")));
    inject(SignalEventType::OFF_CHAT, QString(), 0, offChat(false, "", "", "s-9"));
    EXPECT_TRUE(mute->isUserMuted(QStringLiteral("s-9")));
    EXPECT_EQ(calls(QStringLiteral("CStudentListWidget::showUserTip")).size(), 1);

    clearCalls();
    inject(SignalEventType::ON_CHAT_ACK, QString(), 0, offChat(false, "", "", "s-1"));
    EXPECT_FALSE(mute->isUserMuted(QStringLiteral("s-1")));
    EXPECT_TRUE(called(QStringLiteral("CStudentListWidget::showUserTip s-1 已解除禁言~")));
    inject(SignalEventType::ON_CHAT, QString(), 0, offChat(true, "TUTOR", "Ms Tu", ""));
    EXPECT_FALSE(mute->isClassMuted(QStringLiteral("tu-7")));
    inject(SignalEventType::ON_CHAT, QString(), 0, offChat(true, "TEACHER", "", ""));
    EXPECT_TRUE(mute->isChatOn());
    EXPECT_TRUE(mute->mutedUsers().isEmpty());
    EXPECT_EQ(calls(QStringLiteral("CStudentListWidget::showUserTip")).size(), 1);

    clearCalls();
    inject(SignalEventType::AUTO_FORBID_CHAT);
    EXPECT_TRUE(mute->isAutoForbidChat());
    inject(SignalEventType::AUTO_CANCEL_FORBID_CHAT);
    EXPECT_FALSE(mute->isAutoForbidChat());
    inject(SignalEventType::OFF_CHAT_LIST_ACK, QString(), 0,
           new QList<OffChatUser>{OffChatUser{QStringLiteral("tu-7"), QStringLiteral("s-3")}});
    EXPECT_TRUE(mute->isUserMuted(QStringLiteral("s-3")));
    inject(SignalEventType::OFF_CHAT_CLASS_TUTORS, QString(), 0,
           new QStringList{QStringLiteral("tu-8")});
    EXPECT_EQ(mute->mutedClasses(), QStringList{QStringLiteral("tu-8")});
    // Every change refreshes the list and the seats.
    EXPECT_EQ(calls(QStringLiteral("CStudentListWidget::refreshItems")).size(), 4);
    EXPECT_EQ(calls(QStringLiteral("CGroupRoomManager::refreshSeatList")).size(), 4);

    // A student's window keeps no state; the codes are still taken.
    offlineWindow(Role::Student);
    ASSERT_EQ(window()->getChatMuteState(), nullptr);
    inject(SignalEventType::OFF_CHAT, QString(), 0, offChat(true, "TEACHER", "", ""));
    EXPECT_EQ(freedCount(SignalEventType::OFF_CHAT), 1);
}

TEST_F(RoomHandlers, RecordedMediaReachesTheTilesThatShowTheUser) {
    offlineWindow(Role::Student, Lesson::Ai);
    window()->setLecturerCamera(tile(user("t-1", "TEACHER"), false));
    window()->setStudentCameras({tile(user("s-2"), true)});
    auto* voice = new CRealTimeVoiceWidget(window());
    voice->updateVoiceUsers({user("s-3")});
    window()->setRealTimeVoiceWidget(voice);
    clearCalls();

    auto* list = new QList<UserVedioInfo>{
        media("t-1", "TEACHER", "http://127.0.0.1:9/t.mp4", 100),
        media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4", 200),
        media("s-3", "STUDENT", "https://127.0.0.1:9/s3.mp4", 300),
        media("s-4", "STUDENT", "http://127.0.0.1:9/s4.mp4"),  // nowhere to be seen
        media("s-5", "STUDENT", "file:///tmp/s5.mp4"),         // not a server address
    };
    inject(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0, list);
    EXPECT_EQ(tileCalls(), (QStringList{QStringLiteral("handleAiVideoPlay t-1 http://127.0.0.1:9/t.mp4"),
                                        QStringLiteral("handleAiVideoPlay s-2 http://127.0.0.1:9/s2.mp4"),
                                        QStringLiteral("handleAiVideoPlay s-3 https://127.0.0.1:9/s3.mp4")}));
    ASSERT_EQ(window()->aiVoiceCameras().size(), 1);
    EXPECT_EQ(window()->aiVoiceCameras().first()->userId(), QStringLiteral("s-3"));
    EXPECT_FALSE(window()->aiVoiceCameras().first()->isVisible());

    // A refresh syncs the shown tiles; the teacher only with a URL.
    clearCalls();
    inject(SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS, QString(), 0,
           new QList<UserVedioInfo>{media("t-1", "TEACHER", ""),
                                    media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4", 900),
                                    media("s-3", "STUDENT", "http://127.0.0.1:9/s3.mp4", 900)});
    EXPECT_EQ(tileCalls(), (QStringList{QStringLiteral("syncAiVideo s-2 http://127.0.0.1:9/s2.mp4"),
                                        QStringLiteral("syncAiVideo s-3 http://127.0.0.1:9/s3.mp4")}));
    EXPECT_EQ(window()->aiVoiceCameras().size(), 1);

    // One user's video changes.
    clearCalls();
    inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
           new UserVedioInfo(media("s-2", "STUDENT", "http://127.0.0.1:9/s2b.mp4")));
    inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
           new UserVedioInfo(media("t-1", "TEACHER", "http://127.0.0.1:9/tb.mp4")));
    inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
           new UserVedioInfo(media("t-1", "TEACHER", "ftp://127.0.0.1/tb.mp4")));
    EXPECT_EQ(tileCalls(), (QStringList{QStringLiteral("switchAiVideo s-2 http://127.0.0.1:9/s2b.mp4"),
                                        QStringLiteral("switchAiVideo t-1 http://127.0.0.1:9/tb.mp4")}));

    // Outside an open drill room the list plays nothing.
    clearCalls();
    CGroupRoomManager::instance()->setDrillRoomOpened(true);
    inject(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0,
           new QList<UserVedioInfo>{media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4")});
    EXPECT_TRUE(tileCalls().isEmpty());
    CGroupRoomManager::instance()->resetStandin();

    // While the backup player runs no tile changes.
    window()->startPlayBackupAiLesson(QStringLiteral("http://127.0.0.1:9/backup.mp4"), 0);
    clearCalls();
    inject(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0,
           new QList<UserVedioInfo>{media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4")});
    inject(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0,
           new UserVedioInfo(media("s-2", "STUDENT", "http://127.0.0.1:9/s2.mp4")));
    EXPECT_TRUE(tileCalls().isEmpty());
    EXPECT_EQ(freedCount(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK), 3);
    EXPECT_EQ(freedCount(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA), 4);
}

TEST_F(RoomHandlers, OpeningTheRoomCoversClosesToolsAndResyncs) {
    struct Row {
        const char* name;
        Role role;
        std::initializer_list<const char*> seated;
        bool toast;
        bool cover;
    } rows[] = {
        {"teacher, all seated", Role::Teacher, {"s-2"}, false, true},
        {"student seated", Role::Student, {"s-2", "s-1"}, true, true},
        {"student not seated", Role::Student, {"s-2"}, false, false},
        {"tutor", Role::Tutor, {"s-1"}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(r.role);
        clearToasts();
        inject(SignalEventType::OPEN_DRILL_ROOM, QStringLiteral("room-1"), 0, seats(r.seated));
        EXPECT_EQ(CGroupRoomManager::instance()->getDrillRoomId(), QStringLiteral("room-1"));
        EXPECT_EQ(toasts().contains(QStringLiteral("老师已将你加入小组教室，请积极发言哦～")),
                  r.toast);
        EXPECT_EQ(toasts().size(), r.toast ? 1 : 0);
        EXPECT_EQ(coverKind() == CCoveredMsgWidget::COVERED_GROUP_ROOM, r.cover);
        if (r.role == Role::Student)
            EXPECT_EQ(CGroupRoomManager::instance()->seatCount(), int(r.seated.size()));
        EXPECT_TRUE(called(QStringLiteral("CTimerManager::closeTimer")));
        EXPECT_TRUE(called(QStringLiteral("CVideoPKManager::closePKSelection")));
        EXPECT_TRUE(initConnectSent());
        CGroupRoomManager::instance()->resetStandin();
    }
    // Without seats the room id is still kept and the classroom re-syncs.
    offlineWindow(Role::Student);
    inject(SignalEventType::OPEN_DRILL_ROOM_ACK, QStringLiteral("room-2"));
    EXPECT_EQ(CGroupRoomManager::instance()->getDrillRoomId(), QStringLiteral("room-2"));
    EXPECT_TRUE(initConnectSent());
}

TEST_F(RoomHandlers, ClosingAnotherRoomOnlySignals) {
    offlineWindow(Role::Student);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setDrillRoomId(QStringLiteral("room-1"));
    rooms->setInDrillRoom(true);
    QSignalSpy changed(window(), &CAulinMainWindow::sigDrillRoomSeatInfoChanged);
    clearCalls();
    inject(SignalEventType::CLOSE_DRILL_ROOM, QStringLiteral("room-9"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toString(), QStringLiteral("room-9"));
    EXPECT_TRUE(rooms->isInDrillRoom());
    EXPECT_FALSE(initConnectSent());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(calls(QStringLiteral("CGroupRoomManager::clearDrillRoom")).isEmpty());

    inject(SignalEventType::CLOSE_DRILL_ROOM, QStringLiteral("room-1"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("老师已关闭小组教室")});
    EXPECT_TRUE(called(QStringLiteral("CGroupRoomManager::closeApplyConfirmMessage")));
    EXPECT_TRUE(called(QStringLiteral("CGroupRoomManager::clearDrillRoom")));
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_GROUP_ROOM);
    EXPECT_TRUE(initConnectSent());
}

TEST_F(RoomHandlers, ApplyJoinAndDetach) {
    offlineWindow(Role::Student);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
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
    inject(SignalEventType::JOIN_DRILL_ROOM_USER, QStringLiteral("room-1"), 0, seats({"s-2"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(initConnectSent());
    inject(SignalEventType::JOIN_DRILL_ROOM_USER, QStringLiteral("room-1"), 0, seats({"s-1"}));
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

TEST_F(RoomHandlers, DetachedUsersLowerTheRaisedHands) {
    offlineWindow(Role::Teacher);
    KtUserInfo up = user("s-2");
    up.handsUp = true;
    giveStudentList({up, user("s-3")});
    auto* hands = new CHandsupToolWidget(window());
    hands->setHandsUpCount(3, 9);
    window()->setHandsUpToolWidget(hands);
    inject(SignalEventType::DETACH_DRILL_ROOM_USER_ACK, QString(), 0,
           new QStringList{QStringLiteral("s-2"), QStringLiteral("s-3"), QStringLiteral("s-9")});
    EXPECT_EQ(hands->getHandsUpCount(), 2);
    EXPECT_EQ(hands->totalCount(), 9);
    EXPECT_FALSE(window()->studentListWidget()->findUser(QStringLiteral("s-2"))->handsUp);
    EXPECT_TRUE(called(QStringLiteral("CGroupRoomManager::removeSeatUsers [s-2|s-3|s-9]")));

    // A failed close leaves the room alone; a done one leaves it.
    inject(SignalEventType::CLOSE_DRILL_ROOM_ACK, QString(), 0);
    EXPECT_FALSE(initConnectSent());
    inject(SignalEventType::CLOSE_DRILL_ROOM_ACK, QString(), 1);
    EXPECT_TRUE(initConnectSent());
}

TEST_F(RoomHandlers, CurrentRoomRestoresTheRoomAfterInitConnect) {
    makeWindow(Role::Teacher, Lesson::Ai, true, true);
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.openAiPlayerWin = true;
    auto* button = new QWidget(window());
    button->show();
    window()->setSwitchToTutorButton(button);
    window()->setLecturerCamera(tile(user("t-1", "TEACHER"), false));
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
    EXPECT_EQ(rooms->seatCount(), 4);
    EXPECT_FALSE(core->m_courseInfo.teacher.onMic);
    EXPECT_FALSE(core->m_courseInfo.teacher.onVideo);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(calls(QStringLiteral("CCameraDisplayWidget::stopAiVideo")).isEmpty());
    EXPECT_TRUE(waitServerEvent("drill_room_apply_user_info", mark));
    const std::vector<std::string> sent = serverEvents(mark);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "drill_room_seat_info"), sent.end());

    // Outside the room the recorded lecturer stops; its end lets it play again.
    room = new DrillRoomActivityInfo;
    room->roomRealm = QStringLiteral("room-5");
    inject(SignalEventType::CURRENT_DRILL_ROOM, QString(), 0, room);
    EXPECT_EQ(calls(QStringLiteral("CCameraDisplayWidget::stopAiVideo")).size(), 1);
    inject(SignalEventType::CURRENT_DRILL_ROOM_NONE);
    EXPECT_TRUE(called(QStringLiteral("CGroupRoomManager::clearDrillRoom")));
    ASSERT_EQ(calls(QStringLiteral("CCameraDisplayWidget::setAiVideoStopped")).size(), 1);
    EXPECT_TRUE(calls(QStringLiteral("CCameraDisplayWidget::setAiVideoStopped")).first().endsWith(
        QStringLiteral(" 0")));
}

TEST_F(RoomHandlers, RoomStateAsksForTheRunningExamsCommits) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    giveStudentList({user("s-1"), user("s-2")});
    CKtVoCore::instance()->m_classroomExam.examId = 12;
    CKtVoCore::instance()->m_classroomExam.status = 1;
    clearCalls();
    const size_t mark = serverMark();
    inject(SignalEventType::DRILL_ROOM_STATE_ACK, QString(), 3,
           new QStringList{QStringLiteral("s-2")});
    EXPECT_TRUE(called(QStringLiteral("CGroupRoomManager::showGroupRoomCreator CAulinMainWindow 3 2")));
    EXPECT_TRUE(KtVoTest::waitFor([&] { return serverEvents(mark).size() > 0; },
                                  KtVoTest::scaledMs(5000)));
    // Seats and applicants reach the manager; a teacher opens its students.
    inject(SignalEventType::DRILL_ROOM_SEAT_INFO_ACK, QString(), 0, seats({"s-1"}));
    EXPECT_EQ(CGroupRoomManager::instance()->seats().size(), 1);
    EXPECT_EQ(calls(QStringLiteral("CGroupRoomManager::showManagerStudentWidget")).size(), 1);
    auto* applicants = new QList<StudentNameItemInfo>{StudentNameItemInfo()};
    inject(SignalEventType::DRILL_ROOM_APPLY_USER_INFO_ACK, QString(), 0, applicants);
    EXPECT_EQ(CGroupRoomManager::instance()->applyUsers().size(), 1);
}

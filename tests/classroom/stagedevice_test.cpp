// The stage and voice events against student tiles, the student list and the
// voice panel; microphone and camera changes and their subscriptions; device
// states; chat failures.
#include "handlerstest.h"

#include "ccameradisplaywidget.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "core/signalpayloads.h"
#include "crealtimevoicewidget.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "cvideopkmanager.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QLabel>

using namespace ClassroomTest;

namespace {

class StageDeviceHandlers : public HandlerFixture {
protected:
    void TearDown() override {
        KtVoTest::resetGroupRoom();
        HandlerFixture::TearDown();
    }
    static KtUserInfo user(const char* id, const char* role = "STUDENT") {
        KtUserInfo u;
        u.userId = QString::fromLatin1(id);
        u.role = QString::fromLatin1(role);
        return u;
    }
    // Student tiles of these users, in order, handed to the window.
    QList<CCameraDisplayWidget*> giveTiles(std::initializer_list<const char*> ids) {
        QList<CCameraDisplayWidget*> tiles;
        for (const char* id : ids)
            tiles.append(new CCameraDisplayWidget(1, 0, user(id), window(), window()));
        window()->setStudentCameras(tiles);
        return tiles;
    }
    static StageUsersInfo* stage(int groupSeq, QStringList on, QStringList off,
                                 QStringList applet = {}) {
        auto* s = new StageUsersInfo;
        s->groupSeq = groupSeq;
        s->onUserIds = on;
        s->offUserIds = off;
        s->appletUserIds = applet;
        return s;
    }
    static QList<KtSimpleUserInfo>* voices(std::initializer_list<const char*> ids) {
        auto* list = new QList<KtSimpleUserInfo>;
        for (const char* id : ids) {
            KtSimpleUserInfo v;
            v.userId = QString::fromLatin1(id);
            list->append(v);
        }
        return list;
    }
};

const char kAppletTip[] = "该学生使用小程序上课，暂不支持上台、连麦互动哦~";

}  // namespace

TEST_F(StageDeviceHandlers, GoingOnStageFetchesTheStageAgain) {
    struct Row {
        SignalEventType code;
        int groupSeq;
        bool tip;
        bool tracked;
    } rows[] = {
        {SignalEventType::ON_TABLE_ACK, -1, true, true},
        {SignalEventType::ON_TABLE_ACK, 2, false, true},  // a group: no tip
        {SignalEventType::ON_WALL_ACK, 2, true, false},   // the wall never has a group
        {SignalEventType::ON_TABLE, -1, false, true},     // events never tip
        {SignalEventType::ON_WALL, -1, false, false},
    };
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.code) << " " << row.groupSeq);
        clearCalls();
        clearTracked();
        const size_t mark = serverMark();
        inject(row.code, QString(), 0, stage(row.groupSeq, {"s1"}, {}, {"s1"}));
        EXPECT_TRUE(waitServerEvent("wall_users#1.15.0", mark));
        EXPECT_EQ(centerTipText(), row.tip ? QString::fromUtf8(kAppletTip) : QString());
        EXPECT_EQ(trackedCount(QStringLiteral("otrev")), row.tracked ? 1 : 0);
    }
    inject(SignalEventType::ON_WALL_ACK, QString(), -1, stage(-1, {}, {}));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("上台操作失败")});
}

TEST_F(StageDeviceHandlers, GoingOffStageKeepsTheOthersTiles) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    giveTiles({"s1", "s2", "s3"});
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.stuStatus.updateOnTableUserList(QStringLiteral("old"), true);

    inject(SignalEventType::OFF_TABLE, QString(), 0, stage(0, {"s1", "s3"}, {"s2"}));
    EXPECT_TRUE(logged(QStringLiteral("updateStudentCameras: 2 false false")));
    EXPECT_EQ(course.stuStatus.onTableUserIds, QStringList{"old"});  // events leave it
    const auto stageLists = [this] {
        QStringList sent;
        for (const WebPanelsTest::SinkCall& c : chatPage()->withAction("updateStuOnTableAndMic"))
            sent << c.text();
        return sent;
    };
    EXPECT_TRUE(stageLists().isEmpty());

    // A PK waiting for an empty stage hears that two tiles are left.
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->setPKState(1);
    pk->setTableCleared(true);
    inject(SignalEventType::OFF_TABLE_ACK, QString(), 0, stage(0, {"s1", "s3"}, {"s2"}));
    EXPECT_EQ(course.stuStatus.onTableUserIds, (QStringList{"s1", "s3"}));
    // The chat page hears the new stage as a push, not a callback answer.
    EXPECT_EQ(stageLists(),
              QStringList{QStringLiteral(
                  R"(sendMessageToJs|sendMessageToJs|updateStuOnTableAndMic|{"onMic":[],"onTable":["s1","s3"]})")});
    EXPECT_FALSE(pk->isTableCleared());

    clearCalls();
    inject(SignalEventType::OFF_WALL_ACK, QString(), 0, stage(0, {}, {}));  // nobody off
    EXPECT_FALSE(logged(QStringLiteral("updateStudentCameras:")));
    inject(SignalEventType::OFF_WALL, QString(), -1, stage(0, {}, {"s1"}));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("下台操作失败")});
    EXPECT_EQ(freedTotal(), 4);
}

TEST_F(StageDeviceHandlers, MovedTilesTakeTheirPositions) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    const QList<CCameraDisplayWidget*> tiles = giveTiles({"s1", "s2", "s3"});
    auto* moved = stage(0, {"s3", "s1"}, {});
    UserOnWallPos pos;
    pos.x = 10;
    pos.y = 20;
    moved->positions.append(pos);  // s1's position is missing
    inject(SignalEventType::MOVE_POSITION, QStringLiteral("wall"), 0, moved);
    struct Place {
        int tile;
        int x, y;
    } places[] = {{0, 0, 0}, {1, 0, 0}, {2, 10, 20}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.tile);
        EXPECT_EQ(tiles[p.tile]->userInfo().x, p.x);
        EXPECT_EQ(tiles[p.tile]->userInfo().y, p.y);
    }
    EXPECT_TRUE(logged(QStringLiteral("updateStudentCameras: 3 false false")));
    inject(SignalEventType::MOVE_POSITION_ACK, QString(), -1, stage(0, {}, {}));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("上台移动操作失败")});
}

TEST_F(StageDeviceHandlers, NumericWallUsersTextMeansGroupScope) {
    struct Row {
        const char* text;
        bool group;
    } rows[] = {{"3", true}, {"-2", true}, {"", false}, {"x1", false}, {"1.5", false}};
    makeWindow(Role::Teacher, Lesson::Small, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        clearCalls();
        auto* list = new QList<KtUserInfo>{user("s1"), user("s2")};
        inject(SignalEventType::WALL_USERS_ACK, QString::fromLatin1(row.text), 0, list);
        EXPECT_TRUE(logged(
            QStringLiteral("updateStudentCameras: 2 %1 false").arg(row.group ? "true" : "false")));
        EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.stuStatus.onTableUserIds.size(), 0);
    }
    clearCalls();
    inject(SignalEventType::WALL_USERS_ACK);  // no list: the stage empties
    EXPECT_TRUE(logged(QStringLiteral("updateStudentCameras: 0 false false")));
    clearCalls();
    inject(SignalEventType::WALL_USERS_ACK, QString(), -1);
    EXPECT_FALSE(logged(QStringLiteral("updateStudentCameras:")));
}

TEST_F(StageDeviceHandlers, PraiseAndVoiceAcknowledgements) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    auto* praise = new PraiseInfo;
    praise->praiseType = QStringLiteral("GIFT");
    inject(SignalEventType::PRAISE, QString(), 0, praise);
    EXPECT_EQ(calls("handleUserPraise"), QStringList{QStringLiteral("GIFT, 0")});
    inject(SignalEventType::PRAISE_ACK, QString(), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("表扬失败")});

    inject(SignalEventType::CLOSE_RT_VOICE_ACK, QStringLiteral("busy"), -1);
    EXPECT_EQ(tipText(), QStringLiteral("操作失败(busy)"));
    struct Row {
        int requestValue;
        QStringList applet;
        bool tip;
    } rows[] = {{-1, {"s1"}, true}, {3, {"s1"}, false}, {-1, {}, false}};
    for (const Row& row : rows) {
        clearCalls();
        auto* ack = new AppletUserIdsInfo;
        ack->requestValue = row.requestValue;
        ack->appletUserIds = row.applet;
        inject(SignalEventType::OPEN_RT_VOICE_ACK, QString(), 0, ack);
        EXPECT_EQ(centerTipText(), row.tip ? QString::fromUtf8(kAppletTip) : QString())
            << row.requestValue;
    }
}

TEST_F(StageDeviceHandlers, VoiceUsersReachTheListAndThePanel) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CStudentListWidget* list = window()->studentListWidget();
    ASSERT_TRUE(list);
    StudentGroup group;
    group.name = QStringLiteral("group");
    auto* known = new KtUserInfo(user("s1"));
    known->robot = true;
    group.students.append(known);
    QList<StudentGroup> groups{group};
    list->updateGroups(groups);
    giveTiles({"s1"});

    inject(SignalEventType::OPEN_RT_VOICE, QString(), 0, voices({"s1", "s9"}));
    auto* panel = window()->findChild<CRealTimeVoiceWidget*>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(list->findUser(QStringLiteral("s1"))->onRtVoice);
    ASSERT_TRUE(panel->findVoiceItem(QStringLiteral("s1")));
    EXPECT_TRUE(panel->findVoiceItem(QStringLiteral("s1"))->userInfo()->robot);  // from the list
    ASSERT_TRUE(panel->findVoiceItem(QStringLiteral("s9")));

    clearCalls();
    // A PK waiting for the voices to close hears that one is left.
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->setPKState(1);
    pk->setVoiceCleared(true);
    inject(SignalEventType::CLOSE_RT_VOICE, QString(), 0, voices({"s1"}));
    EXPECT_FALSE(list->findUser(QStringLiteral("s1"))->onRtVoice);
    // Its head goes; s9 is left, so the PK still waits.
    EXPECT_FALSE(panel->findVoiceItem(QStringLiteral("s1")));
    EXPECT_TRUE(panel->findVoiceItem(QStringLiteral("s9")));
    EXPECT_FALSE(pk->isVoiceCleared());

    clearCalls();
    inject(SignalEventType::OPEN_RT_VOICE, QString(), 0, voices({}));  // empty: nothing
    EXPECT_EQ(window()->findChildren<CRealTimeVoiceWidget*>().size(), 1);
    EXPECT_TRUE(panel->findVoiceItem(QStringLiteral("s9")));
}

// Two closing voices take the first two hidden AI tiles, whoever they show.
TEST_F(StageDeviceHandlers, ClosingVoicesInAnAiLessonDropTheFirstAiTiles) {
    makeWindow(Role::Student, Lesson::Ai, false);
    QList<CCameraDisplayWidget*> ai;
    for (const char* id : {"x", "y", "z"})
        ai.append(new CCameraDisplayWidget(1, 0, user(id), window(), window()));
    window()->setAiVoiceCameras(ai);
    QPointer<CCameraDisplayWidget> first = ai[0], second = ai[1];
    inject(SignalEventType::CLOSE_RT_VOICE, QString(), 0, voices({"z", "q"}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    ASSERT_EQ(window()->aiVoiceCameras().size(), 1);
    EXPECT_EQ(window()->aiVoiceCameras().at(0)->userId(), QStringLiteral("z"));
    inject(SignalEventType::CLOSE_RT_VOICE, QString(), 0, voices({"a", "b", "c"}));
    EXPECT_TRUE(window()->aiVoiceCameras().isEmpty());
}

TEST_F(StageDeviceHandlers, MediaChangesSubscribeUnlessTheTeacherIsOutsideTheRoom) {
    struct Row {
        const char* name;
        const char* role;
        bool roomOpen;
        bool inRoom;
        bool subscribed;
    } rows[] = {
        {"student change", "STUDENT", true, false, true},
        {"teacher, no room", "TEACHER", false, false, true},
        {"teacher, own room", "TEACHER", true, true, true},
        {"teacher outside an open room", "TEACHER", true, false, false},
    };
    makeWindow(Role::Student, Lesson::Small, false);
    CCameraDisplayWidget* lecturer = window()->lecturerCamera();
    ASSERT_TRUE(lecturer);
    lecturer->userInfo().userId = QStringLiteral("t-9");  // whoever lectures
    giveTiles({"s2"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CGroupRoomManager::instance()->setDrillRoomOpened(row.roomOpen);
        CGroupRoomManager::instance()->setInDrillRoom(row.inRoom);
        clearCalls();
        auto* change = new UserMediaSwitchInfo;
        change->off = true;
        change->mediaType = static_cast<int>(KtGlobal::MediaType::MIC);
        change->subscribeType = static_cast<int>(KtGlobal::SubscribeType::VIDEO) + 1;
        change->role = QString::fromLatin1(row.role);
        change->userIds = QStringList{QStringLiteral("t-9"), QStringLiteral("s2")};
        inject(SignalEventType::USER_MIC_VIDEO_CHANGED, QString(), 0, change);
        EXPECT_EQ(loggedCount(QStringLiteral("agora subscribeControl:")), row.subscribed ? 1 : 0);
        // The student's tile counts its change; the lecturer's does not.
        EXPECT_EQ(calls("onTableCameraMicStateChange").size(), 1);
    }
    clearCalls();
    inject(SignalEventType::USER_MIC_VIDEO_CHANGED, QString(), -1, new UserMediaSwitchInfo);
    EXPECT_FALSE(logged(QStringLiteral("agora subscribeControl:")));
    EXPECT_EQ(freedCount(SignalEventType::USER_MIC_VIDEO_CHANGED), 5);
}

TEST_F(StageDeviceHandlers, DeviceStatesReachTheListAndTheTile) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    CStudentListWidget* list = window()->studentListWidget();
    ASSERT_TRUE(list);
    StudentGroup group;
    group.name = QStringLiteral("group");
    auto* s2 = new KtUserInfo(user("s2"));
    s2->online = true;
    group.students.append(s2);
    QList<StudentGroup> groups{group};
    list->updateGroups(groups);
    giveTiles({"s2"});
    auto* state = new DeviceState;
    state->video = false;
    inject(SignalEventType::DEVICE_STATE_CHANGE, QStringLiteral("s2"), 0, state);
    // The list's record and the head's warning glyph follow.
    EXPECT_FALSE(list->findUser(QStringLiteral("s2"))->deviceState.video);
    CStudentHeadItem* head = list->findStudentItem(QStringLiteral("s2"));
    ASSERT_TRUE(head);
    ASSERT_TRUE(head->deviceLabel());
    EXPECT_FALSE(head->deviceLabel()->isHidden());
    EXPECT_EQ(head->deviceTipText(), QStringLiteral("学生视频异常"));
    clearCalls();
    inject(SignalEventType::DEVICE_STATE_CHANGE, QString(), 0, new DeviceState);  // nobody named
    EXPECT_FALSE(list->findUser(QStringLiteral("s2"))->deviceState.video);
    EXPECT_EQ(freedCount(SignalEventType::DEVICE_STATE_CHANGE), 2);
}

TEST_F(StageDeviceHandlers, ChatFailures) {
    makeWindow(Role::Student, Lesson::Small, false);
    inject(SignalEventType::CHAT_MESSAGE_ACK, QStringLiteral("too fast"), -1);
    EXPECT_EQ(tipText(), QStringLiteral("消息发送失败(too fast)"));
    struct Row {
        const char* serverText;
        const char* toast;
    } rows[] = {
        {"", "发送表情失败"},
        {"error: chat_forbidden", "已被禁言"},
        {"chat_content_length_over_limit", "聊天内容过长"},
        {"CHAT_FORBIDDEN", "发送表情失败"},  // case counts
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.serverText);
        dropToasts();
        EXPECT_FALSE(window()->handleChatResponse(
            SignalEventType::SEND_EMOTION_ACK, QString::fromLatin1(row.serverText), -1, nullptr));
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(row.toast)});
    }
    dropToasts();
    EXPECT_FALSE(
        window()->handleChatResponse(SignalEventType::SEND_EMOTION_ACK, QString(), 0, nullptr));
    EXPECT_TRUE(toasts().isEmpty());
}

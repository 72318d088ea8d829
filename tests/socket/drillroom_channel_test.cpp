// The drill room channel over the wire: request bodies, the acknowledgements
// with their mixed integer conventions, and the room events.
#include "channels/cdrillroomsocket.h"
#include "groupreward_testutil.h"

using namespace KtVoSocketTest;
using E = SignalEventType;

namespace {

class DrillRoomChannel : public ChannelWireTest {
protected:
    int answered(const char* event, const std::string& reply, E code,
                 const std::function<void()>& request) {
        const size_t mark = recorder->size();
        cannedAck(event, reply);
        request();
        return next(code, mark);
    }
    // A request whose answer raises nothing: what was raised up to an apply
    // acknowledgement sent after it (apply always raises).
    std::vector<int> silentlyAnswered(const char* event, const std::string& reply,
                                      const std::function<void()>& request) {
        const size_t mark = recorder->size();
        cannedAck(event, reply);
        cannedAck("apply_join_drill_room", R"([{"success":true}])");
        request();
        control()->applyJoinDrillRoom(QStringLiteral("marker"));
        return codesUntil(E::APPLY_JOIN_DRILL_ROOM_ACK, mark);
    }
};

const std::vector<int> kOnlyMarker = {E::APPLY_JOIN_DRILL_ROOM_ACK};

TEST_F(DrillRoomChannel, RequestBodies) {
    const size_t records = server.recordCount();
    const QStringList ids = {QStringLiteral("u2"), QStringLiteral("u1")};
    control()->drillRoomState();
    control()->openDrillRoom(ids);
    control()->agreeJoinDrillRoom(QStringLiteral("r1"), ids);
    control()->detachDrillRoomUser(QString(), ids);
    control()->drillRoomSetupVideo(QStringLiteral("r1"), true);
    control()->drillRoomSetupMic(QStringLiteral("r1"), false);
    control()->closeDrillRoom(QStringLiteral("r1"));
    ASSERT_TRUE(waitServerEvent("close_drill_room", records));
    EXPECT_EQ(receivedArgs("drill_room_state", records), std::vector<std::string>{"[]"});
    EXPECT_EQ(receivedArgs("open_drill_room", records),
              std::vector<std::string>{R"([{"userIds":["u2","u1"]}])"});
    EXPECT_EQ(receivedArgs("agree_join_drill_room", records),
              std::vector<std::string>{R"([{"roomRealm":"r1","userIds":["u2","u1"]}])"});
    // An empty realm goes out as it is.
    EXPECT_EQ(receivedArgs("detach_drill_room_user", records),
              std::vector<std::string>{R"([{"roomRealm":"","userIds":["u2","u1"]}])"});
    EXPECT_EQ(receivedArgs("drill_room_setup_video", records),
              std::vector<std::string>{R"([{"disabled":true,"roomRealm":"r1"}])"});
    EXPECT_EQ(receivedArgs("drill_room_setup_mic", records),
              std::vector<std::string>{R"([{"disabled":false,"roomRealm":"r1"}])"});
    EXPECT_EQ(receivedArgs("close_drill_room", records),
              std::vector<std::string>{R"([{"roomRealm":"r1"}])"});
    EXPECT_TRUE(log->contains(QStringLiteral("CDrillRoomSocket::detachDrillRoomUser")));
}

TEST_F(DrillRoomChannel, StateAcknowledgement) {
    const std::pair<const char*, int> capacities[] = {
        {R"([{"success":true,"data":{}}])", 12},  // none named: the default
        {R"([{"success":true,"data":{"studentCapacity":30}}])", 30},
        {R"([{"success":true,"data":{"studentCapacity":2.5}}])", 0},
    };
    for (const auto& c : capacities) {
        const int at = answered("drill_room_state", c.first, E::DRILL_ROOM_STATE_ACK,
                                [&] { control()->drillRoomState(); });
        ASSERT_GE(at, 0) << c.first;
        EXPECT_EQ(recorder->entries()[at].value, c.second) << c.first;
        const auto* ids = recorder->payload<QStringList>(at);
        ASSERT_NE(ids, nullptr);
        EXPECT_TRUE(ids->isEmpty());
    }
    // Every id as text, the empty one included.
    const int at = answered("drill_room_state",
                            R"([{"success":true,"data":{"unsupportedUserIds":["a","","b"]}}])",
                            E::DRILL_ROOM_STATE_ACK, [&] { control()->drillRoomState(); });
    ASSERT_GE(at, 0);
    EXPECT_EQ(*recorder->payload<QStringList>(at),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));

    EXPECT_EQ(silentlyAnswered("drill_room_state", R"([{"success":false,"desc":"x"}])",
                               [&] { control()->drillRoomState(); }),
              kOnlyMarker);
}

TEST_F(DrillRoomChannel, OpenAgreeAndListAcknowledgements) {
    // The seats of a room: one per object, in order.
    int at = answered("open_drill_room", R"([{"success":true,"data":{"roomRealm":"r1",
                          "seatInfos":[{"seatName":"A1","occupied":true,"userId":"u1",
                                        "userInfo":{"userId":"u1","name":"One"}},
                                       "skip",{"seatName":"A2"}]}}])",
                      E::OPEN_DRILL_ROOM_ACK, [&] { control()->openDrillRoom({}); });
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[at].text, QStringLiteral("r1"));
    EXPECT_EQ(recorder->entries()[at].value, 0);
    const auto* seats = recorder->payload<QList<DrillRoomSeatInfo>>(at);
    ASSERT_NE(seats, nullptr);
    ASSERT_EQ(seats->size(), 2);
    EXPECT_TRUE(seats->at(0).occupied);
    EXPECT_EQ(seats->at(0).userInfo.name, QStringLiteral("One"));
    EXPECT_EQ(seats->at(1).seatName, QStringLiteral("A2"));
    EXPECT_FALSE(seats->at(1).occupied);

    // A room without seat list still comes, without a list.
    at = answered("open_drill_room", R"([{"success":true,"data":{"roomRealm":"r2"}}])",
                  E::OPEN_DRILL_ROOM_ACK, [&] { control()->openDrillRoom({}); });
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[at].payload, nullptr);

    // No room realm, or a failure: nothing.
    EXPECT_EQ(silentlyAnswered("open_drill_room",
                               R"([{"success":true,"data":{"roomRealm":"","seatInfos":[{}]}}])",
                               [&] { control()->openDrillRoom({}); }),
              kOnlyMarker);

    at = answered("agree_join_drill_room",
                  R"([{"success":true,"data":{"joinUserSeatInfos":[{"seatName":"B"}]}}])",
                  E::AGREE_JOIN_DRILL_ROOM_ACK,
                  [&] { control()->agreeJoinDrillRoom(QStringLiteral("r1"), {}); });
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[at].value, 1);
    EXPECT_EQ(recorder->payload<QList<DrillRoomSeatInfo>>(at)->size(), 1);
    EXPECT_EQ(silentlyAnswered("agree_join_drill_room", R"([{"success":false}])",
                               [&] { control()->agreeJoinDrillRoom(QStringLiteral("r1"), {}); }),
              kOnlyMarker);

    at = answered("drill_room_seat_info", R"([{"success":true,"data":{"seatInfos":[{},{}]}}])",
                  E::DRILL_ROOM_SEAT_INFO_ACK,
                  [&] { control()->drillRoomSeatInfo(QStringLiteral("r1")); });
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->payload<QList<DrillRoomSeatInfo>>(at)->size(), 2);
    EXPECT_EQ(silentlyAnswered("drill_room_seat_info", R"([{"success":true,"data":{}}])",
                               [&] { control()->drillRoomSeatInfo(QStringLiteral("r1")); }),
              kOnlyMarker);

    // Applicants need both texts.
    at = answered("drill_room_apply_user_info", R"([{"success":true,"data":{"applyUserInfos":[
                      {"userId":"u1","username":"One"},{"userId":"u2"},{"username":"x"},
                      {"userId":"u3","username":"Three"}]}}])",
                  E::DRILL_ROOM_APPLY_USER_INFO_ACK,
                  [&] { control()->drillRoomApplyUserInfo(QStringLiteral("r1")); });
    ASSERT_GE(at, 0);
    const auto* applicants = recorder->payload<QList<StudentNameItemInfo>>(at);
    ASSERT_NE(applicants, nullptr);
    ASSERT_EQ(applicants->size(), 2);
    EXPECT_EQ(applicants->at(0).username, QStringLiteral("One"));
    EXPECT_EQ(applicants->at(1).userId, QStringLiteral("u3"));
    EXPECT_EQ(silentlyAnswered("drill_room_apply_user_info", R"([{"success":true,"data":{}}])",
                               [&] { control()->drillRoomApplyUserInfo(QStringLiteral("r1")); }),
              kOnlyMarker);

    // The camera and microphone settings are only checked.
    EXPECT_EQ(silentlyAnswered("drill_room_setup_mic", R"([{"success":true,"data":{}}])",
                               [&] { control()->drillRoomSetupMic(QStringLiteral("r1"), true); }),
              kOnlyMarker);
}

TEST_F(DrillRoomChannel, IntegerConventionsOfApplyDetachAndClose) {
    struct Case {
        const char* event;
        E code;
        const char* reply;
        QString text;
        int value;
        std::function<void()> request;
    };
    const QStringList ids = {QStringLiteral("u1"), QStringLiteral("u2")};
    const Case cases[] = {
        {"apply_join_drill_room", E::APPLY_JOIN_DRILL_ROOM_ACK, R"([{"success":true}])",
         QString(), 0, [&] { control()->applyJoinDrillRoom(QStringLiteral("r1")); }},
        {"apply_join_drill_room", E::APPLY_JOIN_DRILL_ROOM_ACK,
         R"([{"success":false,"desc":"full"}])", QStringLiteral("full"), -1,
         [&] { control()->applyJoinDrillRoom(QStringLiteral("r1")); }},
        {"detach_drill_room_user", E::DETACH_DRILL_ROOM_USER_ACK, R"([{"success":true}])",
         QString(), 1, [&] { control()->detachDrillRoomUser(QStringLiteral("r1"), ids); }},
        {"detach_drill_room_user", E::DETACH_DRILL_ROOM_USER_ACK,
         R"([{"success":false,"msg":"not in room"}])", QStringLiteral("not in room"), 0,
         [&] { control()->detachDrillRoomUser(QStringLiteral("r1"), ids); }},
        {"close_drill_room", E::CLOSE_DRILL_ROOM_ACK, R"([{"success":true}])", QString(), 1,
         [&] { control()->closeDrillRoom(QStringLiteral("r1")); }},
        {"close_drill_room", E::CLOSE_DRILL_ROOM_ACK, R"([{"success":false,"desc":"gone"}])",
         QStringLiteral("gone"), 0, [&] { control()->closeDrillRoom(QStringLiteral("r1")); }},
    };
    for (const Case& c : cases) {
        const int at = answered(c.event, c.reply, c.code, c.request);
        ASSERT_GE(at, 0) << c.reply;
        const auto e = recorder->entries()[at];
        EXPECT_EQ(e.text, c.text) << c.event << c.reply;
        EXPECT_EQ(e.value, c.value) << c.event << c.reply;
        if (c.code == E::DETACH_DRILL_ROOM_USER_ACK) {
            // The ids that were sent, success or not.
            const auto* sent = recorder->payload<QStringList>(at);
            ASSERT_NE(sent, nullptr);
            EXPECT_EQ(*sent, ids);
        } else {
            EXPECT_EQ(e.payload, nullptr);
        }
    }
}

TEST_F(DrillRoomChannel, ServerEvents) {
    const size_t mark = recorder->size();
    struct Row {
        const char* event;
        const char* args;
    };
    const Row rows[] = {
        {"open_drill_room", R"({"roomRealm":"r1","seatInfos":[{"seatName":"S"}]})"},
        {"open_drill_room", R"({"seatInfos":[{}]})"},  // no realm: nothing
        {"apply_join_drill_room", R"({"roomRealm":"r1","userId":"u1"})"},  // no name: nothing
        {"apply_join_drill_room", R"({"roomRealm":"r1","userId":"u1","username":"One"})"},
        {"join_drill_room_user", R"({"roomRealm":"r1"})"},
        {"join_drill_room_user", R"([1])"},
        {"detach_drill_room_user",
         R"({"roomRealm":"r1","detachUserInfos":[{"userId":"u1","username":"One"},{"userId":"u2"}]})"},
        {"close_drill_room", R"({})"},
        {"close_drill_room", ""},
        {"drill_room_setup_mic", R"({"disabled":true,"role":"STUDENT","userId":"u5"})"},
        {"drill_room_setup_video", R"({"disabled":"yes","userId":"u6"})"},
        {"close_drill_room", R"({"roomRealm":"end"})"},  // ends the batch
    };
    for (const Row& r : rows) ASSERT_TRUE(serverEmit(r.event, r.args)) << r.event;
    const std::vector<int> want = {
        E::OPEN_DRILL_ROOM,         E::APPLY_JOIN_DRILL_ROOM,  E::JOIN_DRILL_ROOM_USER,
        E::DETACH_DRILL_ROOM_USER,  E::CLOSE_DRILL_ROOM,       E::USER_MIC_VIDEO_CHANGED,
        E::USER_MIC_VIDEO_CHANGED,  E::CLOSE_DRILL_ROOM,
    };
    ASSERT_TRUE(recorder->waitForSize(mark + want.size()));
    pumpFor(100ms);
    ASSERT_EQ(recorder->codes(mark), want)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    const size_t i = mark;
    const auto entries = recorder->entries();
    EXPECT_EQ(entries[i].text, QStringLiteral("r1"));
    EXPECT_EQ(recorder->payload<QList<DrillRoomSeatInfo>>(i)->size(), 1);
    EXPECT_EQ(entries[i + 1].text, QStringLiteral("r1"));
    EXPECT_EQ(recorder->payload<StudentNameItemInfo>(i + 1)->username, QStringLiteral("One"));
    const auto* joined = recorder->payload<QList<DrillRoomSeatInfo>>(i + 2);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->isEmpty());
    const auto* detached = recorder->payload<QList<StudentNameItemInfo>>(i + 3);
    ASSERT_NE(detached, nullptr);
    ASSERT_EQ(detached->size(), 1);
    EXPECT_EQ(entries[i + 4].text, QString());
    EXPECT_EQ(entries[i + 4].payload, nullptr);

    const auto* mic = recorder->payload<UserMediaSwitchInfo>(i + 5);
    ASSERT_NE(mic, nullptr);
    EXPECT_TRUE(mic->off);
    EXPECT_EQ(mic->mediaType, 2);
    EXPECT_EQ(mic->subscribeType, 2);
    EXPECT_EQ(mic->groupSeq, 0);
    EXPECT_EQ(mic->role, QStringLiteral("STUDENT"));
    EXPECT_EQ(mic->userIds, QStringList{QStringLiteral("u5")});
    const auto* camera = recorder->payload<UserMediaSwitchInfo>(i + 6);
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->off);  // not a boolean
    EXPECT_EQ(camera->mediaType, 1);
    EXPECT_EQ(camera->subscribeType, 1);
    EXPECT_EQ(camera->role, QString());
    EXPECT_EQ(entries[i + 7].text, QStringLiteral("end"));
    EXPECT_TRUE(log->contains(QStringLiteral("CDrillRoomSocket::on_drill_room_setup_mic_event")));
}

}  // namespace

// Media status, chat permissions and relayed page events: the whiteboard and
// chat relays, the courseware video states, and muting the chat.
#include "interaction_testutil.h"

#include "core/records/offchatinfo.h"
#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

class MediaStatus : public InteractionTest {};

using Kind = SignalTrail::Item::Kind;

}  // namespace

TEST_F(MediaStatus, RelaysKeepTheEventNameAndCompactJson) {
    struct Case {
        const char* event;
        const char* arg;
        Kind kind;
        const char* json;
    };
    const Case cases[] = {
        {"chat_message", R"({"b":1, "a":[true,null,"x"]})", Kind::Chat, R"({"a":[true,null,"x"],"b":1})"},
        {"remove_chat_message", R"({"msgId":"m-1"})", Kind::Chat, R"({"msgId":"m-1"})"},
        {"chat_message", R"("just text")", Kind::Chat, ""},
        {"chat_message", "12", Kind::Chat, ""},
        {"chat_message", "", Kind::Chat, ""},
        {"whiteboard_data", R"([0,0,-1,"!draw",[1,2]])", Kind::Whiteboard, R"([0,0,-1,"!draw",[1,2]])"},
        {"whiteboard_data", R"({"k":"v"})", Kind::Whiteboard, R"({"k":"v"})"},
        {"whiteboard_data", "true", Kind::Whiteboard, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.arg);
        const auto items = emitAndSettle(c.event, c.arg);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].kind, c.kind);
        EXPECT_EQ(items[0].name, QString::fromLatin1(c.event));
        EXPECT_EQ(items[0].text, QString::fromUtf8(c.json));
    }
    // The whiteboard relay writes no line of its own; the chat relay one per
    // event (the closing relay of each case included).
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_chat_message_event")),
              5 + static_cast<int>(std::size(cases)));
    EXPECT_EQ(log->count(QStringLiteral("on_whiteboard_data_event")), 0);
}

TEST_F(MediaStatus, CoursewareVideoStates) {
    CKtVoCore* core = CKtVoCore::instance();
    const QList<CourseWareVideo> saved = core->m_courseWareInfo.videos;
    QList<CourseWareVideo> videos;
    for (int id : {11, 12, 12, 13}) {
        CourseWareVideo v;
        v.id = id;
        v.status = 1;
        videos.append(v);
    }
    core->m_courseWareInfo.videos = videos;
    auto statuses = [&] {
        QList<int> out;
        for (const CourseWareVideo& v : core->m_courseWareInfo.videos) out.append(v.status);
        return out;
    };

    struct Case {
        const char* arg;
        bool signal;
        QList<int> after;
    };
    const Case cases[] = {
        // The first video of a file id changes; wrong-typed keys read 0.
        {R"([{"fileId":12,"status":5},{"fileId":13,"status":"9"},{"fileId":99,"status":7}])", true,
         {1, 5, 1, 0}},
        {R"([{"fileId":11,"status":2},"junk",4])", true, {2, 5, 1, 0}},
        {R"(["junk",[1]])", true, {2, 5, 1, 0}},
        {"[]", false, {2, 5, 1, 0}},
        {R"({"fileId":11,"status":8})", false, {2, 5, 1, 0}},
        {"", false, {2, 5, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const auto items = emitAndSettle("media_status_updated", c.arg);
        if (c.signal) {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].kind, Kind::VideoStatus);
        } else {
            EXPECT_TRUE(items.empty());
        }
        EXPECT_EQ(statuses(), c.after);
    }
    core->m_courseWareInfo.videos = saved;
}

TEST_F(MediaStatus, ChatPermissionEvents) {
    struct Case {
        const char* event;
        const char* arg;
        bool record;
        bool all;
        const char* userId;
        const char* role;
        const char* source;
    };
    const Case cases[] = {
        {"on_chat", R"({"type":"all","offChatRoleType":"TUTOR","sourceUserName":"T","userId":"u"})",
         true, true, "", "TUTOR", "T"},
        {"off_chat", R"({"type":"USER","userId":"u7","offChatRoleType":"TEACHER"})", true, false,
         "u7", "", ""},
        {"off_chat", "{}", true, false, "", "", ""},
        {"on_chat", R"("u7")", false, false, "", "", ""},
        {"off_chat", "", false, false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.arg);
        const SignalEventType code = std::string(c.event) == "on_chat" ? SignalEventType::ON_CHAT
                                                                       : SignalEventType::OFF_CHAT;
        const size_t mark = recorder->size();
        const auto items = emitAndSettle(c.event, c.arg);
        // The record first (when the event has an object), then the page relay.
        ASSERT_EQ(items.size(), c.record ? 2u : 1u);
        const auto& relay = items.back();
        EXPECT_EQ(relay.kind, Kind::Chat);
        EXPECT_EQ(relay.name, QString::fromLatin1(c.event));
        if (!c.record) {
            EXPECT_TRUE(relay.text.isEmpty());
            continue;
        }
        EXPECT_FALSE(relay.text.isEmpty());
        EXPECT_EQ(items[0].code, code);
        const OffChatInfo* info = recorder->payload<OffChatInfo>(indexOf(code, mark));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->all, c.all);
        EXPECT_EQ(info->userId, QString::fromLatin1(c.userId));
        EXPECT_EQ(info->offChatRoleType, QString::fromLatin1(c.role));
        EXPECT_EQ(info->sourceUserName, QString::fromLatin1(c.source));
    }
}

TEST_F(MediaStatus, ChatPermissionAcknowledgements) {
    CKtVoCore* core = CKtVoCore::instance();
    const KtUserInfo savedSelf = core->m_loginInfo.selfUser;
    core->m_loginInfo.selfUser.name = QStringLiteral("Me");
    struct Case {
        const char* request;
        const char* role;  // own role
        bool wholeRoom;
        const char* args;
        int value;  // -1: refused
        const char* text;
        const char* notice;  // null: none
    };
    const Case cases[] = {
        {"off_chat", "TEACHER", false, R"([{"success":true}])", 0, "",
         R"({"isSelf":true,"type":"USER","userId":"u7"})"},
        {"on_chat", "TEACHER", false, R"([{"success":true,"data":{}}])", 0, "",
         R"({"isSelf":true,"type":"USER","userId":"u7"})"},
        {"on_chat", "TUTOR", true, R"([{"success":true}])", 0, "",
         R"({"isSelf":true,"offChatRoleType":"TUTOR","sourceUserName":"Me","type":"ALL"})"},
        {"off_chat", "TEACHER", true, R"([{"success":true}])", 0, "",
         R"({"isSelf":true,"offChatRoleType":"TEACHER","sourceUserName":"Me","type":"ALL"})"},
        // A refusal is not shown as done: no record, no notice.
        {"off_chat", "TEACHER", false, R"([{"success":false,"desc":"no right"}])", -1, "no right",
         nullptr},
        {"on_chat", "TUTOR", true, R"([{"success":false,"msg":"later"}])", -1, "later", nullptr},
        {"on_chat", "TEACHER", false, R"(["ok"])", -1, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.role + " " + c.args);
        core->m_loginInfo.selfUser.role = QString::fromLatin1(c.role);
        cannedAck(c.request, c.args);
        const bool on = std::string(c.request) == "on_chat";
        const SignalEventType code = on ? SignalEventType::ON_CHAT_ACK : SignalEventType::OFF_CHAT_ACK;
        const size_t mark = recorder->size();
        const QString user = QStringLiteral("u7");
        const auto items = requestAndSettle(c.request, [&] {
            if (on)
                control()->onChat(user, c.wholeRoom);
            else
                control()->offChat(user, c.wholeRoom);
        });
        ASSERT_EQ(items.size(), c.notice ? 2u : 1u) << qPrintable(trail->describe().join(", "));
        EXPECT_EQ(items[0].code, code);
        EXPECT_EQ(items[0].value, c.value);
        EXPECT_EQ(items[0].text, QString::fromLatin1(c.text));
        const OffChatInfo* info = recorder->payload<OffChatInfo>(indexOf(code, mark));
        if (!c.notice) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->all, c.wholeRoom);
        EXPECT_EQ(info->userId, c.wholeRoom ? QString() : user);
        EXPECT_EQ(info->offChatRoleType, c.wholeRoom ? QString::fromLatin1(c.role) : QString());
        EXPECT_EQ(info->sourceUserName, c.wholeRoom ? QStringLiteral("Me") : QString());
        EXPECT_EQ(items[1].kind, Kind::Chat);
        EXPECT_EQ(items[1].name, QString::fromLatin1(c.request));
        EXPECT_EQ(items[1].text, QString::fromLatin1(c.notice));
    }
    // An empty answer ends the handler after its line.
    cannedAck("off_chat", "[]");
    EXPECT_TRUE(requestAndSettle("off_chat", [&] {
                    control()->offChat(QStringLiteral("u7"), false);
                }).empty());
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_off_chat_ack")), 4);
    core->m_loginInfo.selfUser = savedSelf;
}

TEST_F(MediaStatus, MutedUserList) {
    struct Case {
        const char* args;
        bool raises;
        QStringList users;  // "userId/tutorId"
    };
    const Case cases[] = {
        {R"([{"success":true,"data":[{"userId":"a","tutorId":"t1","onChat":false},)"
         R"({"userId":"b","tutorId":"t1","onChat":true},{"userId":"c"},7,)"
         R"({"userId":"d","tutorId":"t2","onChat":"true"}]}])",
         true, {"a/t1", "c/", "d/t2"}},
        {R"([{"success":true,"data":[{"userId":"b","onChat":true}]}])", true, {}},
        {R"([{"success":true,"data":[]}])", true, {}},
        {R"([{"success":true,"data":{"userId":"a"}}])", false, {}},
        {R"([{"success":false,"desc":"no","data":[{"userId":"a"}]}])", false, {}},
        {"[]", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        cannedAck("off_chat_list", c.args);
        const size_t mark = recorder->size();
        const auto items = requestAndSettle("off_chat_list", [&] { control()->offChatList(); });
        if (!c.raises) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::OFF_CHAT_LIST_ACK});
        EXPECT_EQ(items[0].value, 0);
        const auto* list =
            recorder->payload<QList<OffChatUser>>(indexOf(SignalEventType::OFF_CHAT_LIST_ACK, mark));
        ASSERT_NE(list, nullptr);
        QStringList got;
        for (const OffChatUser& u : *list) got << u.userId + "/" + u.tutorId;
        EXPECT_EQ(got, c.users);
    }
}

// Stage and video wall: the stage and wall events, their acknowledgements and
// the wall-users list.
#include "interaction_testutil.h"

#include "core/records/stageusersinfo.h"

using namespace KtVoSocketTest;

namespace {

// Drives the session with events the test server emits, or with requests it answers from a canned
// acknowledgement, and checks the StageUsersInfo record that comes with the raised code. The JSON
// cases mix valid values with wrong types and missing keys, because the reader is expected to drop
// or default many of those instead of refusing the whole message.
class Stage : public InteractionTest {
protected:
    // The record of the only code the event raised.
    const StageUsersInfo* single(const std::string& event, const std::string& arg,
                                 SignalEventType code, QString* text = nullptr) {
        // The recorder keeps growing while a test loops over its cases, so the search below has to
        // start at the size taken before the event. From index 0 it would find an earlier case's
        // record with the same code.
        const size_t mark = recorder->size();
        const auto items = emitAndSettle(event, arg);
        // Comparing with a one-element list makes an extra code fail as well as a missing one. The
        // checks are EXPECT because GoogleTest's ASSERT macros need a function returning void; the
        // caller gets null when the code was not raised and must test for that before reading the
        // record.
        EXPECT_EQ(codesOf(items), std::vector<int>{code}) << event << " " << arg;
        const int at = indexOf(code, mark);
        if (at < 0) return nullptr;
        if (text) *text = items.front().text;
        EXPECT_EQ(items.front().value, 0);
        return recorder->payload<StageUsersInfo>(at);
    }
};

// One "position" object and the placement it must give, shared by the on_wall and move_position
// tests. What opens the scales is the presence of "scaleLeft", not its type: with "x" or null
// there, scaleLeft reads 0 but scaleTop still reads 2 or 0.125. The coordinates don't depend on
// it, and a value that is not an integer, such as 10.5 or "3", reads 0 instead of being rounded or
// parsed.
struct PlacementCase {
    // Has to begin with an opening brace and hold no "position" key of its own, because the move
    // test inserts that key at index 1.
    const char* position;
    UserOnWallPos want;
};

// Placement reading: the scale values count only with "scaleLeft".
const PlacementCase kPlacements[] = {
    {R"({"x":10,"y":20,"scaleLeft":0.25,"scaleTop":0.5,"scaleWidth":0.75,"scaleHeight":1})",
     {10, 20, 0.25f, 0.5f, 0.75f, 1.0f}},
    {R"({"x":10,"y":20,"scaleTop":0.5,"scaleWidth":0.75,"scaleHeight":1})", {10, 20, 0, 0, 0, 0}},
    {R"({"x":10.5,"y":"3","scaleLeft":1})", {0, 0, 1.0f, 0, 0, 0}},
    {R"({"scaleLeft":"x","scaleTop":2})", {0, 0, 0, 2.0f, 0, 0}},
    {R"({"scaleLeft":null,"scaleTop":0.125})", {0, 0, 0, 0.125f, 0, 0}},
    {"{}", {0, 0, 0, 0, 0, 0}},
};

// Compares field by field so that a failure names the field, and goes on after a mismatch. The
// scales may differ by a few units in the last place, the coordinates not at all.
void expectPlacement(const UserOnWallPos& got, const UserOnWallPos& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.scaleLeft, want.scaleLeft);
    EXPECT_FLOAT_EQ(got.scaleTop, want.scaleTop);
    EXPECT_FLOAT_EQ(got.scaleWidth, want.scaleWidth);
    EXPECT_FLOAT_EQ(got.scaleHeight, want.scaleHeight);
}

}  // namespace

TEST_F(Stage, WallPlacementEvent) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.position);
        const StageUsersInfo* info =
            single("on_wall",
                   std::string(R"({"onWallUser":"u1","offUser":"u0","appletUsers":["m1",3,"m2"],)"
                               R"("position":)") +
                       c.position + "}",
                   SignalEventType::ON_WALL);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->onUserIds, QStringList{"u1"});
        EXPECT_EQ(info->offUserIds, QStringList{"u0"});
        // The number between the two ids is dropped, and the id after it is still read.
        EXPECT_EQ(info->appletUserIds, (QStringList{"m1", "m2"}));
        // The event carries no "groupSeq" and the record keeps 0, whereas on_table gives -1 for a
        // missing one.
        EXPECT_EQ(info->groupSeq, 0);
        ASSERT_EQ(info->positions.size(), 1);
        expectPlacement(info->positions[0], c.want);
    }
    // Without "onWallUser" and "offUser" one empty id each still goes in.
    const StageUsersInfo* info =
        single("on_wall", R"({"position":{"position":"wall"}})", SignalEventType::ON_WALL);
    ASSERT_NE(info, nullptr);
    // A list with one empty id is not equal to an empty list, so code that counts onUserIds sees
    // one user here. Qt compares a null and an empty QString as equal, so the check doesn't tell
    // those two apart.
    EXPECT_EQ(info->onUserIds, QStringList{QString()});
    EXPECT_EQ(info->offUserIds, QStringList{QString()});
    EXPECT_TRUE(info->appletUserIds.isEmpty());
}

TEST_F(Stage, MoveEventCarriesTheKind) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.position);
        // The kind is the "position" text inside the placement.
        std::string position = c.position;
        // Puts the key right after the opening brace, with a comma only when other keys follow.
        // "{}" has size 2 and becomes {"position":"table"}, while {"x":10,...} becomes
        // {"position":"table","x":10,...}; a comma in the first case would make the JSON invalid.
        position.insert(1, std::string(R"("position":"table")") + (position.size() > 2 ? "," : ""));
        QString kind;
        const StageUsersInfo* info =
            single("move_position", R"({"userId":"mover","position":)" + position + "}",
                   SignalEventType::MOVE_POSITION, &kind);
        ASSERT_NE(info, nullptr);
        // The kind travels as the text of the signal, beside the record.
        EXPECT_EQ(kind, QStringLiteral("table"));
        EXPECT_EQ(info->onUserIds, QStringList{"mover"});
        // Truly empty, where on_wall without "offUser" puts in one empty id.
        EXPECT_TRUE(info->offUserIds.isEmpty());
        EXPECT_EQ(info->groupSeq, 0);
        ASSERT_EQ(info->positions.size(), 1);
        expectPlacement(info->positions[0], c.want);
    }
}

// Numbers a server may send that no tile can stand on: scales of +-1e308
// are kept within the tile range and coordinates beyond it too (the reader
// the wall events share with the user lists).
TEST_F(Stage, HugeScalesAndCoordinatesAreClamped) {
    // The coordinates don't fit a 32-bit int and the three large scales are beyond the range of a
    // float, so plain narrowing would give no usable value. scaleHeight is an ordinary 0.5, to
    // show that values in range pass unchanged.
    const std::string position =
        R"({"position":"wall","x":99999999999,"y":-99999999999,"scaleLeft":1e308,)"
        R"("scaleTop":-1e308,"scaleWidth":1.7976931348623157e308,"scaleHeight":0.5})";
    // Raw, so the numbers reach the client as written.
    const std::string packet = R"(42["move_position",{"userId":"m","position":)" + position + "}]";
    // The packet becomes a string value inside the JSON command, so its quotes are escaped:
    // 42["move_position" turns into 42[\"move_position\". Nothing else needs escaping because the
    // packet holds no backslash or control character.
    std::string quoted;
    for (char c : packet) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    const size_t from = trail->size();
    ASSERT_TRUE(server.command(R"({"cmd":"raw","text":")" + quoted + "\"}"));
    const auto items = settle(from);
    ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::MOVE_POSITION});
    // Searching from 0 is enough here, since the test causes a single event and has a recorder of
    // its own.
    const int at = indexOf(SignalEventType::MOVE_POSITION, 0);
    ASSERT_GE(at, 0);
    const StageUsersInfo* info = recorder->payload<StageUsersInfo>(at);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->positions.size(), 1);
    // 1 << 20 is 1048576, the bound for coordinates in both directions, and 16 is the bound for
    // scales. The sign survives: -1e308 ends at -16, not at 0.
    expectPlacement(info->positions[0], {1 << 20, -(1 << 20), 16.f, -16.f, 16.f, 0.5f});
}

TEST_F(Stage, TableAndOffEvents) {
    // These events differ in "groupSeq". on_table reads it and gives -1 when it is missing, a text
    // or a fraction; off_table and off_wall leave 0 in the record even when the event carries 4 or
    // 9. An id list that is not an array reads as empty, and entries that are not texts are
    // dropped, so ["x",1,"y"] gives x and y.
    struct Case {
        const char* event;
        const char* arg;
        SignalEventType code;
        int groupSeq;
        QStringList applet;
        QStringList off;
    };
    const Case cases[] = {
        {"on_table", R"({"groupSeq":4,"appletUsers":["a"]})", SignalEventType::ON_TABLE, 4,
         {"a"}, {}},
        {"on_table", R"({"appletUsers":"a"})", SignalEventType::ON_TABLE, -1, {}, {}},
        {"on_table", R"({"groupSeq":"4"})", SignalEventType::ON_TABLE, -1, {}, {}},
        {"on_table", R"({"groupSeq":2.5})", SignalEventType::ON_TABLE, -1, {}, {}},
        {"off_table", R"({"groupSeq":4,"offUsers":["x",1,"y"]})", SignalEventType::OFF_TABLE, 0,
         {}, {"x", "y"}},
        {"off_table", "{}", SignalEventType::OFF_TABLE, 0, {}, {}},
        {"off_wall", R"({"offUsers":["w"],"groupSeq":9})", SignalEventType::OFF_WALL, 0, {},
         {"w"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.arg);
        // Even "{}" raises the code with a record: an object is enough for these events, while
        // on_wall and move_position also need a "position" object.
        const StageUsersInfo* info = single(c.event, c.arg, c.code);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->groupSeq, c.groupSeq);
        EXPECT_EQ(info->appletUserIds, c.applet);
        EXPECT_EQ(info->offUserIds, c.off);
        EXPECT_TRUE(info->onUserIds.isEmpty());
        EXPECT_TRUE(info->positions.isEmpty());
    }
}

TEST_F(Stage, EventsWithoutAnObjectRaiseNothing) {
    const char* const events[] = {"on_table", "off_table", "on_wall", "off_wall", "move_position"};
    for (const char* event : events) {
        for (const char* arg : {R"("u1")", "[{}]", ""}) {
            SCOPED_TRACE(std::string(event) + " " + arg);
            EXPECT_TRUE(emitAndSettle(event, arg).empty());
        }
    }
    // The placement must be an object too.
    for (const char* arg : {R"({"onWallUser":"u"})", R"({"onWallUser":"u","position":"wall"})"}) {
        EXPECT_TRUE(emitAndSettle("on_wall", arg).empty()) << arg;
        EXPECT_TRUE(emitAndSettle("move_position", arg).empty()) << arg;
    }
    // Three calls from the first loop and two from the second make 5. The handler logs before it
    // rejects the argument, so the counts prove that the events arrived and were dropped there,
    // which an empty result alone would not show.
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_on_wall_event")), 5);
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_move_position_event")), 5);
}

TEST_F(Stage, Acknowledgements) {
    // One canned reply and its outcome. Value 0 needs "success" true and, except for off_wall, a
    // usable "data" object; on_wall and move_position also need the placement inside it. Other
    // replies give -1 without a record, even if a failed one carries "data". The error line
    // appears for "success" false alone and quotes "desc", or an empty text when that is missing,
    // never "msg"; a malformed reply such as [] or ["ok"] fails without one.
    struct Case {
        const char* request;
        const char* args;
        SignalEventType code;
        int value;
        bool record;
        const char* text;
        const char* errorLine;  // null: none
    };
    const Case cases[] = {
        {"on_table", R"([{"success":true,"data":{"groupSeq":2,"appletUsers":["m",1]}}])",
         SignalEventType::ON_TABLE_ACK, 0, true, "", nullptr},
        {"on_table", R"([{"success":true,"data":{}}])", SignalEventType::ON_TABLE_ACK, 0, true, "",
         nullptr},
        {"on_table", R"([{"success":true}])", SignalEventType::ON_TABLE_ACK, -1, false, "", nullptr},
        {"on_table", R"([{"success":true,"data":"x"}])", SignalEventType::ON_TABLE_ACK, -1, false,
         "", nullptr},
        {"on_table", R"([{"success":false,"desc":"busy","msg":"m","data":{}}])",
         SignalEventType::ON_TABLE_ACK, -1, false, "", "on_on_table_ack error: \"busy\""},
        {"on_table", R"([{"success":false,"msg":"m"}])", SignalEventType::ON_TABLE_ACK, -1, false,
         "", "on_on_table_ack error: \"\""},
        {"on_table", "[]", SignalEventType::ON_TABLE_ACK, -1, false, "", nullptr},
        {"on_table", R"(["ok"])", SignalEventType::ON_TABLE_ACK, -1, false, "", nullptr},
        {"off_table", R"([{"success":true,"data":{"groupSeq":3,"offUsers":["a"]}}])",
         SignalEventType::OFF_TABLE_ACK, 0, true, "", nullptr},
        {"off_table", R"([{"success":true}])", SignalEventType::OFF_TABLE_ACK, -1, false, "",
         nullptr},
        {"off_table", R"([{"success":false,"desc":"no"}])", SignalEventType::OFF_TABLE_ACK, -1,
         false, "", "on_off_table_ack error: \"no\""},
        {"on_wall",
         R"([{"success":true,"data":{"onWallUser":"u","position":{"x":5,"scaleLeft":0.5}}}])",
         SignalEventType::ON_WALL_ACK, 0, true, "", nullptr},
        {"on_wall", R"([{"success":true,"data":{"onWallUser":"u"}}])", SignalEventType::ON_WALL_ACK,
         -1, false, "", nullptr},
        {"on_wall", R"([{"success":false,"desc":"full"}])", SignalEventType::ON_WALL_ACK, -1,
         false, "", "on_on_wall_ack error: \"full\""},
        // Done as soon as "success" is true, with or without data.
        {"off_wall", R"([{"success":true}])", SignalEventType::OFF_WALL_ACK, 0, false, "", nullptr},
        {"off_wall", R"([{"success":true,"data":{"offUsers":["w"],"groupSeq":4}}])",
         SignalEventType::OFF_WALL_ACK, 0, true, "", nullptr},
        {"off_wall", R"([{"success":false,"desc":"gone"}])", SignalEventType::OFF_WALL_ACK, -1,
         false, "", "on_off_wall_ack error: \"gone\""},
        {"move_position",
         R"([{"success":true,"data":{"userId":"u","position":{"position":"wall","x":7,"y":8}}}])",
         SignalEventType::MOVE_POSITION_ACK, 0, true, "wall", nullptr},
        {"move_position", R"([{"success":true,"data":{"userId":"u"}}])",
         SignalEventType::MOVE_POSITION_ACK, -1, false, "", nullptr},
        {"move_position", R"([{"success":false,"desc":"x"}])", SignalEventType::MOVE_POSITION_ACK,
         -1, false, "", "on_move_position_ack error: \"x\""},
    };
    // The requests ask for x 1 while the replies say 5 and 7, so the position checks below can
    // pass only on values read from the acknowledgement.
    UserOnWallPos pos;
    pos.x = 1;
    const QString user = QStringLiteral("u");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.args);
        // The reply has to be in place before the request goes out. The outer array is the
        // argument list of the acknowledgement, so "[]" is one without arguments.
        cannedAck(c.request, c.args);
        const std::string request = c.request;
        const size_t mark = recorder->size();
        // The log gathers lines over all cases, so the number of errors is compared with the count
        // before this request.
        const int errors = log->count(QStringLiteral(" error:"));
        const auto items = requestAndSettle(request, [&] {
            if (request == "on_table") control()->onTable(user, -1);
            if (request == "off_table") control()->offTable(user, -1);
            if (request == "on_wall") control()->onWall(user, pos);
            if (request == "off_wall") control()->offWall(user);
            if (request == "move_position") control()->movePosition(user, false, pos);
        });
        ASSERT_EQ(codesOf(items), std::vector<int>{c.code});
        EXPECT_EQ(items[0].value, c.value);
        EXPECT_EQ(items[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(log->count(QStringLiteral(" error:")), errors + (c.errorLine ? 1 : 0));
        if (c.errorLine) {
            EXPECT_TRUE(log->contains(QString::fromLatin1(c.errorLine)));
        }
        const StageUsersInfo* info = recorder->payload<StageUsersInfo>(indexOf(c.code, mark));
        // Checks both directions: a record that should be missing fails just as a missing one
        // does. Rows without a record end here, so the switch may read info freely.
        ASSERT_EQ(info != nullptr, c.record);
        if (!info) continue;
        switch (c.code) {
        case SignalEventType::ON_TABLE_ACK:
            // "groupSeq" read with -1 when missing.
            EXPECT_EQ(info->groupSeq, info->appletUserIds.isEmpty() ? -1 : 2);
            EXPECT_EQ(info->appletUserIds, info->groupSeq == 2 ? QStringList{"m"} : QStringList());
            break;
        case SignalEventType::OFF_TABLE_ACK:
            // The acknowledgement does read "groupSeq", although the off_table event with the same
            // key leaves 0.
            EXPECT_EQ(info->groupSeq, 3);
            EXPECT_EQ(info->offUserIds, QStringList{"a"});
            break;
        case SignalEventType::ON_WALL_ACK:
            EXPECT_EQ(info->onUserIds, QStringList{"u"});
            // The reply has no "offUser", which again gives one empty id, as in the event.
            EXPECT_EQ(info->offUserIds, QStringList{QString()});
            ASSERT_EQ(info->positions.size(), 1);
            EXPECT_EQ(info->positions[0].x, 5);
            EXPECT_FLOAT_EQ(info->positions[0].scaleLeft, 0.5f);
            break;
        case SignalEventType::OFF_WALL_ACK:
            EXPECT_EQ(info->offUserIds, QStringList{"w"});
            // The reply carries "groupSeq" 4, and it is ignored as in the off_wall event.
            EXPECT_EQ(info->groupSeq, 0);
            break;
        case SignalEventType::MOVE_POSITION_ACK:
            EXPECT_EQ(info->onUserIds, QStringList{"u"});
            ASSERT_EQ(info->positions.size(), 1);
            EXPECT_EQ(info->positions[0].x, 7);
            EXPECT_EQ(info->positions[0].y, 8);
            break;
        default:
            break;
        }
    }
}

TEST_F(Stage, WallUsers) {
    // A user with nearly every key the reader knows. "roleName" and "groupName" are there to be
    // ignored, and "onVideo" is left out to test its default.
    const char* const fullUser =
        R"({"userId":"a","name":"A","avatar":"av","role":"STUDENT","roleName":"RN","groupName":"G",)"
        R"("robot":true,"onMic":true,"online":true,"position":{"position":"wall","x":3,"y":4,)"
        R"("scaleLeft":0.5,"scaleTop":0.25,"scaleWidth":0.125,"scaleHeight":1},)"
        R"("praiseCountMap":{"thumbUp":9}})";
    // The value follows "success" alone, so a reply without "data" still gives 0. The text is
    // "groupSeq" in decimal if it is an integer: 3 gives "3", -1 gives "-1", the text "3" gives
    // nothing, and a failed reply gives nothing even with a 3. A list that ends up without users,
    // such as [] or ["x"], comes as a null payload, not as an empty list.
    struct Case {
        std::string args;
        int value;
        const char* text;
        int users;  // -1: no list
    };
    const Case cases[] = {
        {std::string(R"([{"success":true,"data":{"groupSeq":3,"wallUsers":[)") + fullUser +
             R"(,5,{"userId":"b","position":{"position":"stage","x":1.5}}]}}])",
         0, "3", 2},
        {R"([{"success":true,"data":{"groupSeq":"3","wallUsers":[{"userId":"b"}]}}])", 0, "", 1},
        {R"([{"success":true,"data":{"groupSeq":-1,"wallUsers":[]}}])", 0, "-1", -1},
        {R"([{"success":true,"data":{"wallUsers":["x"]}}])", 0, "", -1},
        {R"([{"success":true}])", 0, "", -1},
        {R"([{"success":false,"desc":"no","data":{"groupSeq":3,"wallUsers":[{"userId":"b"}]}}])", -1,
         "", -1},
        {"[]", -1, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The name must be the same here and in the request below, suffix included, or the canned
        // reply would not belong to the request.
        cannedAck("wall_users#1.15.0", c.args);
        const size_t mark = recorder->size();
        const auto items = requestAndSettle("wall_users#1.15.0", [&] { control()->wallUsers(3); });
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::WALL_USERS_ACK});
        EXPECT_EQ(items[0].value, c.value);
        EXPECT_EQ(items[0].text, QString::fromLatin1(c.text));
        const auto* users =
            recorder->payload<QList<KtUserInfo>>(indexOf(SignalEventType::WALL_USERS_ACK, mark));
        if (c.users < 0) {
            EXPECT_EQ(users, nullptr);
            continue;
        }
        ASSERT_NE(users, nullptr);
        ASSERT_EQ(users->size(), c.users);
        const KtUserInfo& first = users->at(0);
        // Only the first row yields two users: the 5 between them is dropped, so "b" moves up to
        // index 1.
        if (c.users == 2) {
            EXPECT_EQ(first.userId, QStringLiteral("a"));
            EXPECT_EQ(first.name, QStringLiteral("A"));
            EXPECT_EQ(first.avatar, QStringLiteral("av"));
            EXPECT_EQ(first.role, QStringLiteral("STUDENT"));
            // Keys outside the list stay untouched.
            EXPECT_TRUE(first.roleName.isEmpty());
            EXPECT_TRUE(first.groupName.isEmpty());
            EXPECT_TRUE(first.robot);
            EXPECT_TRUE(first.onMic);
            EXPECT_FALSE(first.onVideo);  // missing: off, over the record's default
            EXPECT_TRUE(first.online);
            EXPECT_EQ(first.position, QStringLiteral("wall"));
            // Set for the position "wall"; with "stage" or no position at all it is false, as the
            // checks further down show.
            EXPECT_TRUE(first.onTable);
            EXPECT_EQ(first.x, 3);
            EXPECT_EQ(first.y, 4);
            EXPECT_FLOAT_EQ(first.scaleLeft, 0.5f);
            EXPECT_FLOAT_EQ(first.scaleTop, 0.25f);
            EXPECT_FLOAT_EQ(first.scaleWidth, 0.125f);
            EXPECT_FLOAT_EQ(first.scaleHeight, 1.0f);
            // Comes from inside "praiseCountMap", not from a key of the user itself.
            EXPECT_EQ(first.thumbUp, 9);
            const KtUserInfo& second = users->at(1);
            EXPECT_EQ(second.userId, QStringLiteral("b"));
            EXPECT_EQ(second.position, QStringLiteral("stage"));
            EXPECT_FALSE(second.onTable);
            // The fraction 1.5 reads as 0 and is not cut to 1.
            EXPECT_EQ(second.x, 0);
            EXPECT_FALSE(second.onMic);
        } else {
            EXPECT_EQ(first.userId, QStringLiteral("b"));
            EXPECT_FALSE(first.onMic);
            EXPECT_FALSE(first.onVideo);
            EXPECT_FALSE(first.onTable);
        }
    }
}

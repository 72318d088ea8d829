// Device state, sign-on, roster and reputations: both device-state forms, the
// sign-on count and answer, the roll-call list and the reputation texts.
#include "interaction_testutil.h"

#include "records/ktuserinfo.h"
#include "records/rankrecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <functional>
#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

class DeviceStateTest : public InteractionTest {
protected:
    // The text and record of the one code 61 of an event; false when none came.
    bool stateOf(const std::string& event, const std::string& arg, QString& userId,
                 DeviceState& state) {
        const size_t mark = recorder->size();
        const auto items = emitAndSettle(event, arg);
        if (items.empty()) return false;
        EXPECT_EQ(codesOf(items), std::vector<int>{SignalEventType::DEVICE_STATE_CHANGE});
        EXPECT_EQ(items.front().value, 0);
        userId = items.front().text;
        const DeviceState* s =
            recorder->payload<DeviceState>(indexOf(SignalEventType::DEVICE_STATE_CHANGE, mark));
        EXPECT_NE(s, nullptr);
        if (s) state = *s;
        return s != nullptr;
    }
};

using Kind = SignalTrail::Item::Kind;

}  // namespace

TEST_F(DeviceStateTest, BothForms) {
    struct Case {
        const char* event;
        const char* arg;
        bool raises;
        const char* userId;
        bool audio, video, network;
    };
    const Case cases[] = {
        // Direct: the id as text, missing flags off.
        {"device_state_change", R"({"userId":"u-1","audio":false})", true, "u-1", false, false,
         false},
        {"device_state_change", R"({"userId":"u-1","audio":true,"video":true,"network":true})",
         true, "u-1", true, true, true},
        {"device_state_change", R"({"userId":1024,"audio":1,"video":true})", true, "", false, true,
         false},
        {"device_state_change", R"("u-1")", false, "", false, false, false},
        {"device_state_change", "", false, "", false, false, false},
        // Relayed: the id as a number (our own relay sends text, kept), missing flags on.
        {"emit_to_role",
         R"({"eventName":"device_state_change","data":{"userId":1024,"video":false},"role":"LECTURER"})",
         true, "1024", true, false, true},
        {"emit_to_role",
         R"({"eventName":"device_state_change","data":{"userId":"1024","audio":false,"network":"no"}})",
         true, "1024", false, true, true},
        {"emit_to_role",
         R"({"eventName":"device_state_change","data":{"userId":"u-7"}})", true, "u-7", true, true,
         true},
        {"emit_to_role",
         R"({"eventName":"device_state_change","data":{"userId":1700000000123}})", true,
         "1700000000123", true, true, true},
        {"emit_to_role", R"({"eventName":"DEVICE_STATE_CHANGE","data":{"userId":1}})", false, "",
         false, false, false},
        {"emit_to_role", R"({"eventName":"other_event","data":{"userId":1}})", false, "", false,
         false, false},
        {"emit_to_role", R"({"eventName":"device_state_change","data":"x"})", false, "", false,
         false, false},
        {"emit_to_role", R"({"eventName":"device_state_change"})", false, "", false, false, false},
        {"emit_to_role", R"(["device_state_change"])", false, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.arg);
        QString userId;
        DeviceState state;
        const bool raised = stateOf(c.event, c.arg, userId, state);
        ASSERT_EQ(raised, c.raises);
        if (!raised) continue;
        EXPECT_EQ(userId, QString::fromLatin1(c.userId));
        EXPECT_EQ(state.audio, c.audio);
        EXPECT_EQ(state.video, c.video);
        EXPECT_EQ(state.network, c.network);
    }
}

TEST_F(DeviceStateTest, SignOnCountGoesToTheCore) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const int saved = course.signOnCount;
    course.signOnCount = 4;
    struct Case {
        const char* arg;
        int after;
    };
    const Case cases[] = {
        {"{}", 4},
        {R"({"signOnCount":12})", 12},
        {R"("13")", 12},
        {"", 12},
        {R"({"count":13})", 12},
        // Present with another type: read as 0.
        {R"({"signOnCount":"13"})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_TRUE(emitAndSettle("sign_on", c.arg).empty());
        EXPECT_EQ(course.signOnCount, c.after);
    }
    course.signOnCount = saved;
}

TEST_F(DeviceStateTest, ReputationUpdate) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString savedId = core->m_loginInfo.selfUser.userId;
    core->m_loginInfo.selfUser.userId = QStringLiteral("me");
    struct Case {
        const char* arg;
        bool raises;
        QStringList reputations;
        const char* relayed;
    };
    const Case cases[] = {
        {R"([{"userId":"other","reputations":["x"]},{"userId":"me","reputations":["A",1,"B"]}])",
         true, {"A", "B"},
         R"([{"reputations":["x"],"userId":"other"},{"reputations":["A",1,"B"],"userId":"me"}])"},
        {R"([{"userId":"other","reputations":["x"]}])", false, {},
         R"([{"reputations":["x"],"userId":"other"}])"},
        {R"({"userId":"me","reputations":["A"]})", false, {}, R"({"reputations":["A"],"userId":"me"})"},
        {"", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const size_t mark = recorder->size();
        const auto items = emitAndSettle("update_reputation", c.arg);
        // The chat page first, then the own reputations.
        ASSERT_EQ(items.size(), c.raises ? 2u : 1u);
        EXPECT_EQ(items[0].kind, Kind::Chat);
        EXPECT_EQ(items[0].name, QStringLiteral("update_reputation"));
        EXPECT_EQ(items[0].text, QString::fromLatin1(c.relayed));
        if (!c.raises) continue;
        EXPECT_EQ(items[1].code, SignalEventType::GET_REPUTATIONS_ACK);
        const auto* list =
            recorder->payload<QStringList>(indexOf(SignalEventType::GET_REPUTATIONS_ACK, mark));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list, c.reputations);
    }
    core->m_loginInfo.selfUser.userId = savedId;
}

TEST_F(DeviceStateTest, SignOnAcknowledgement) {
    struct Case {
        const char* args;
        int value;
        const char* text;
        bool list;
        int awardCoin;
        bool late;
        int onTimeCoin;
    };
    const Case cases[] = {
        {R"([{"success":true,"data":{"awardCoin":5,"late":true}}])", 0, "", true, 5, true, 0},
        {R"([{"success":true,"data":{"awardCoin":"5","late":1,"onTimeCoin":3}}])", 0, "", true, 0,
         false, 3},
        {R"([{"success":true}])", 0, "", false, 0, false, 0},
        {R"([{"success":false,"desc":"closed","data":{"awardCoin":5}}])", -1, "closed", false, 0,
         false, 0},
        {"[]", -1, "", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        cannedAck("sign_on", c.args);
        const size_t mark = recorder->size();
        const auto items = requestAndSettle("sign_on", [&] { control()->signOn(); });
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::SIGN_ON_ACK});
        EXPECT_EQ(items[0].value, c.value);
        EXPECT_EQ(items[0].text, QString::fromLatin1(c.text));
        const auto* list = recorder->payload<QVariantList>(indexOf(SignalEventType::SIGN_ON_ACK, mark));
        ASSERT_EQ(list != nullptr, c.list);
        if (!list) continue;
        ASSERT_EQ(list->size(), 3);
        EXPECT_EQ(list->at(0).userType(), QMetaType::Int);
        EXPECT_EQ(list->at(1).userType(), QMetaType::Bool);
        EXPECT_EQ(list->at(2).userType(), QMetaType::Int);
        EXPECT_EQ(list->at(0).toInt(), c.awardCoin);
        EXPECT_EQ(list->at(1).toBool(), c.late);
        EXPECT_EQ(list->at(2).toInt(), c.onTimeCoin);
    }
}

TEST_F(DeviceStateTest, RollCallList) {
    auto request = [&] {
        control()->getMusterRoster(false, 1, QString(), QString(), QString(), QString(), QString());
    };
    // A full page: counts, rows (objects only) and tutors.
    cannedAck("muster_roster_list",
              R"([{"success":true,"data":{"stuCount":30,"onlineStuCount":28,"signOnCount":20,)"
              R"("examCount":2,"totalPage":3,"studentStatises":[{"name":"S","online":true,)"
              R"("signOnState":"LATE","praiseCount":1,"coinCount":2,"examSubmitCount":3,)"
              R"("examCorrectCount":4,"version":"2.3.0","shouldUpgradeVersion":true,"ua":"QT_PC"},)"
              R"(7,{"name":"T","praiseCount":"9"}],"tutors":[{"userId":"t1","name":"N","avatar":"A"},)"
              R"("x"]}}])");
    auto items = requestAndSettle("muster_roster_list", request);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, Kind::Roster);
    const MusterRosterInfo& r = items[0].roster;
    EXPECT_EQ(r.stuCount, 30);
    EXPECT_EQ(r.onlineStuCount, 28);
    EXPECT_EQ(r.signOnCount, 20);
    EXPECT_EQ(r.examCount, 2);
    EXPECT_EQ(r.totalPage, 3);
    ASSERT_EQ(r.studentStatises.size(), 2);
    const StudentStatise& s = r.studentStatises[0];
    EXPECT_EQ(s.name, QStringLiteral("S"));
    EXPECT_TRUE(s.online);
    EXPECT_EQ(s.signOnState, QStringLiteral("LATE"));
    EXPECT_EQ(s.praiseCount, 1);
    EXPECT_EQ(s.coinCount, 2);
    EXPECT_EQ(s.examSubmitCount, 3);
    EXPECT_EQ(s.examCorrectCount, 4);
    EXPECT_EQ(s.version, QStringLiteral("2.3.0"));
    EXPECT_TRUE(s.shouldUpgradeVersion);
    EXPECT_EQ(s.ua, QStringLiteral("QT_PC"));
    EXPECT_EQ(r.studentStatises[1].name, QStringLiteral("T"));
    EXPECT_EQ(r.studentStatises[1].praiseCount, 0);
    EXPECT_FALSE(r.studentStatises[1].online);
    ASSERT_EQ(r.tutors.size(), 1);
    EXPECT_EQ(r.tutors[0].userId, QStringLiteral("t1"));
    EXPECT_EQ(r.tutors[0].name, QStringLiteral("N"));
    EXPECT_EQ(r.tutors[0].avatar, QStringLiteral("A"));

    // Success without data (or with data of another kind): an empty roster.
    for (const char* args : {R"([{"success":true}])", R"([{"success":true,"data":[1]}])"}) {
        cannedAck("muster_roster_list", args);
        items = requestAndSettle("muster_roster_list", request);
        ASSERT_EQ(items.size(), 1u) << args;
        ASSERT_EQ(items[0].kind, Kind::Roster);
        EXPECT_EQ(items[0].roster.stuCount, 0);
        EXPECT_TRUE(items[0].roster.studentStatises.isEmpty());
        EXPECT_TRUE(items[0].roster.tutors.isEmpty());
    }

    // A refusal is an error code with the "msg" text.
    cannedAck("muster_roster_list", R"([{"success":false,"desc":"d","msg":"no roster"}])");
    items = requestAndSettle("muster_roster_list", request);
    ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::ACK_ERROR});
    EXPECT_EQ(items[0].text, QStringLiteral("no roster"));
    EXPECT_EQ(items[0].value, 0);
    EXPECT_TRUE(log->contains(QStringLiteral("on_get_muter_roster_ack error: \"no roster\"")));

    for (const char* args : {"[]", R"(["x"])"}) {
        cannedAck("muster_roster_list", args);
        EXPECT_TRUE(requestAndSettle("muster_roster_list", request).empty()) << args;
    }
}

// Keys of a roster reply that are missing or of another type: each named in
// one line, the record keeps its default, the good keys beside them stay.
TEST_F(DeviceStateTest, RollCallFaultsAreNamedByField) {
    auto request = [&] {
        control()->getMusterRoster(false, 1, QString(), QString(), QString(), QString(), QString());
    };
    const QJsonObject fullRow{
        {"name", "S"},           {"online", true},     {"signOnState", "LATE"},
        {"praiseCount", 1},      {"coinCount", 2},     {"examSubmitCount", 3},
        {"examCorrectCount", 1}, {"version", "2.3.0"}, {"shouldUpgradeVersion", false},
        {"ua", "QT_PC"}};
    const QJsonObject fullData{
        {"stuCount", 30},
        {"onlineStuCount", 28},
        {"signOnCount", 20},
        {"examCount", 2},
        {"totalPage", 3},
        {"studentStatises", QJsonArray{fullRow}},
        {"tutors", QJsonArray{QJsonObject{{"userId", "t1"}, {"name", "N"}, {"avatar", ""}}}}};
    const auto reply = [](const QJsonValue& data) {
        QJsonObject first{{"success", true}};
        if (!data.isUndefined()) first.insert("data", data);
        return QJsonDocument(QJsonArray{first}).toJson(QJsonDocument::Compact).toStdString();
    };
    const auto withData = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject data = fullData;
        change(data);
        return reply(data);
    };
    QJsonObject sparseRow = fullRow;
    for (const char* key : {"online", "version", "ua"}) sparseRow.remove(key);
    QJsonObject oddRow = sparseRow;
    oddRow.insert("name", "B");
    oddRow.insert("praiseCount", "9");
    oddRow.insert("coinCount", 2.5);
    oddRow.insert("signOnState", QJsonValue());

    struct Case {
        const char* name;
        std::string args;
        QStringList lines;  // after "on_get_muter_roster_ack: ", in order
        std::function<void(const MusterRosterInfo&)> check;
    };
    const Case cases[] = {
        {"a whole page",
         reply(fullData),
         {},
         [](const MusterRosterInfo& r) {
             EXPECT_EQ(r.totalPage, 3);
             EXPECT_EQ(r.studentStatises.size(), 1);
         }},
        {"no data",
         reply(QJsonValue::Undefined),
         {"field data is missing; read as an empty roster"},
         {}},
        {"data not an object",
         reply(QJsonArray{1}),
         {"field data is an array, not an object; read as an empty roster"},
         {}},
        {"every key missing",
         reply(QJsonObject()),
         {"field stuCount is missing; read as 0", "field onlineStuCount is missing; read as 0",
          "field signOnCount is missing; read as 0", "field examCount is missing; read as 0",
          "field totalPage is missing; read as 0",
          "field studentStatises is missing; read as empty",
          "field tutors is missing; read as empty"},
         [](const MusterRosterInfo& r) {
             EXPECT_EQ(r.stuCount, 0);
             EXPECT_EQ(r.totalPage, 0);
         }},
        {"counts of other types",
         withData([](QJsonObject& d) {
             d.insert("stuCount", "30");
             d.insert("onlineStuCount", true);
             d.insert("signOnCount", QJsonValue());
             d.insert("totalPage", 2.5);
             d.insert("examCount",
                      4294967301.0);  // 2^32 + 5: a double here, an integer on the wire
         }),
         {"field stuCount is a text, not an integer; read as 0",
          "field onlineStuCount is a boolean, not an integer; read as 0",
          "field signOnCount is null, not an integer; read as 0",
          "field examCount is out of the 32-bit range; read as 0",
          "field totalPage is a fractional number, not an integer; read as 0"},
         [](const MusterRosterInfo& r) {
             EXPECT_EQ(r.stuCount, 0);
             EXPECT_EQ(r.examCount, 0);  // not the 5 a narrowing would leave
             EXPECT_EQ(r.totalPage, 0);
             EXPECT_EQ(r.studentStatises.size(), 1);
         }},
        {"lists of other types",
         withData([](QJsonObject& d) {
             d.insert("studentStatises", QJsonObject{{"name", "x"}});
             d.insert("tutors", "t1");
         }),
         {"field studentStatises is an object, not an array; read as empty",
          "field tutors is a text, not an array; read as empty"},
         [](const MusterRosterInfo& r) {
             EXPECT_EQ(r.stuCount, 30);
             EXPECT_TRUE(r.studentStatises.isEmpty());
             EXPECT_TRUE(r.tutors.isEmpty());
         }},
        {"rows with faults, counted over the rows",
         withData([&](QJsonObject& d) {
             d.insert("studentStatises", QJsonArray{sparseRow, 7, oddRow, "x", fullRow});
             d.insert("tutors", QJsonArray{QJsonObject{{"userId", 12}, {"name", "N"}}, false});
         }),
         {"field studentStatises holds an element that is not an object; skipped (2 times)",
          "field tutors holds an element that is not an object; skipped",
          "field studentStatises.online is missing; read as false (2 times)",
          "field studentStatises.version is missing; read as empty (2 times)",
          "field studentStatises.ua is missing; read as empty (2 times)",
          "field studentStatises.signOnState is null, not a text; read as empty",
          "field studentStatises.praiseCount is a text, not an integer; read as 0",
          "field studentStatises.coinCount is a fractional number, not an integer; read as 0",
          "field tutors.userId is an integer, not a text; read as empty",
          "field tutors.avatar is missing; read as empty"},
         [](const MusterRosterInfo& r) {
             ASSERT_EQ(r.studentStatises.size(), 3);
             const StudentStatise& odd = r.studentStatises[1];
             EXPECT_EQ(odd.name, QStringLiteral("B"));
             EXPECT_EQ(odd.praiseCount, 0);
             EXPECT_EQ(odd.coinCount, 0);
             EXPECT_EQ(odd.examSubmitCount, 3);
             EXPECT_TRUE(odd.signOnState.isEmpty());
             EXPECT_EQ(r.studentStatises[2].ua, QStringLiteral("QT_PC"));
             ASSERT_EQ(r.tutors.size(), 1);
             EXPECT_TRUE(r.tutors[0].userId.isEmpty());
             EXPECT_EQ(r.tutors[0].name, QStringLiteral("N"));
         }},
    };
    const QString prefix = QStringLiteral("on_get_muter_roster_ack: ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cannedAck("muster_roster_list", c.args);
        const int from = log->lines().size();
        const auto items = requestAndSettle("muster_roster_list", request);
        ASSERT_EQ(items.size(), 1u);
        ASSERT_EQ(items[0].kind, Kind::Roster);
        QStringList named;
        for (const QString& line : log->lines().mid(from))
            if (line.startsWith(prefix)) named.append(line.mid(prefix.size()));
        EXPECT_EQ(named, c.lines);
        if (c.check) c.check(items[0].roster);
    }
}

TEST_F(DeviceStateTest, ReputationsAcknowledgement) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString savedId = core->m_loginInfo.selfUser.userId;
    core->m_loginInfo.selfUser.userId = QStringLiteral("me");
    struct Case {
        const char* args;
        bool raises;
        QStringList reputations;
    };
    const Case cases[] = {
        {R"([{"success":true,"data":[{"userId":"me","reputations":["A","B"]}]}])", true, {"A", "B"}},
        {R"([{"success":true,"data":[{"userId":"me"}]}])", true, {}},
        {R"([{"success":true,"data":[{"userId":"you","reputations":["A"]}]}])", false, {}},
        {R"([{"success":true,"data":{"userId":"me","reputations":["A"]}}])", false, {}},
        {R"([{"success":false,"data":[{"userId":"me","reputations":["A"]}]}])", false, {}},
        {"[]", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        cannedAck("get_reputations", c.args);
        const size_t mark = recorder->size();
        const auto items =
            requestAndSettle("get_reputations", [&] { control()->getReputations(); });
        if (!c.raises) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::GET_REPUTATIONS_ACK});
        const auto* list =
            recorder->payload<QStringList>(indexOf(SignalEventType::GET_REPUTATIONS_ACK, mark));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list, c.reputations);
    }
    core->m_loginInfo.selfUser.userId = savedId;
}

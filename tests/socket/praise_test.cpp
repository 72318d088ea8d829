// Praise: the praise event with its chat notice, the praise totals and the
// acknowledgement of the own praise request.
#include "interaction_testutil.h"

#include "core/messageconvert.h"
#include "core/records/praiseinfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>

using namespace KtVoSocketTest;

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name.
class Praise : public InteractionTest {};

// Four elements of which three are users: the text between them must be dropped without shifting
// or ending the list. Only u1 carries clazz, groupSeq and groupPraise, so the other two show the
// defaults.
const char* const kThreeUsers =
    R"([{"userId":"u1","name":"甲","avatar":"a1","clazz":"c","groupSeq":2,"groupPraise":true},)"
    R"({"userId":"u2","name":"乙","avatar":"a2"},)"
    R"("not a user",)"
    R"({"userId":"u3","name":"丙","avatar":"a3"}])";

}  // namespace

TEST_F(Praise, NoticeAndRecordByMoveType) {
    struct Case {
        const char* moveType;
        const char* users;  // the "praiseInfos" member, or null for none
        int userCount;
        const char* firstUsername;  // null: no user keys in the notice
    };
    // Move type "2" joins all names with "、", while "1" shows the first name alone. A single user
    // gives a name without a separator. An empty array, an absent member and an object in place of
    // the array all count as zero users, yet the event is still raised.
    const Case cases[] = {
        {"2", kThreeUsers, 3, "甲、乙、丙"},
        {"1", kThreeUsers, 3, "甲"},
        {"", kThreeUsers, 3, "甲"},
        {"2", R"([{"userId":"u9","name":"只","avatar":"a9"}])", 1, "只"},
        {"2", "[]", 0, nullptr},
        {"2", nullptr, 0, nullptr},
        {"2", R"({"userId":"u1"})", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moveType) + " " + (c.users ? c.users : "(none)"));
        // The users text is spliced in as raw JSON, without quotes, so a case can supply an array
        // or an object, or leave the member out altogether.
        std::string event = R"({"type":"PRAISE","praiseType":"GOOD","supplyRole":"TEACHER",)"
                            R"("supplyRoleName":"老师","ts":1700000000123,"seq":7,"moveType":")" +
                            std::string(c.moveType) + R"(","groupPraise":true)";
        if (c.users) event += std::string(R"(,"praiseInfos":)") + c.users;
        event += "}";
        // Taken before the event, because the recorder keeps the entries of earlier cases and the
        // PRAISE search below must start at this one.
        const size_t mark = recorder->size();
        const auto items = emitAndSettle("praise", event);
        // The notice goes first, then the record.
        ASSERT_EQ(items.size(), 2u) << qPrintable(trail->describe().join(", "));
        ASSERT_EQ(items[0].kind, SignalTrail::Item::Chat);
        EXPECT_EQ(items[0].name, QStringLiteral("praise"));
        ASSERT_EQ(items[1].kind, SignalTrail::Item::Code);
        EXPECT_EQ(items[1].code, SignalEventType::PRAISE);
        EXPECT_EQ(items[1].value, 0);
        EXPECT_TRUE(items[1].text.isEmpty());

        const QJsonObject notice = QJsonDocument::fromJson(items[0].text.toUtf8()).object();
        // Indented JSON, as the chat page gets it.
        EXPECT_TRUE(items[0].text.contains(QLatin1Char('\n')));
        EXPECT_EQ(notice.value("groupPraise"), QJsonValue(true));
        EXPECT_EQ(notice.value("praiseType").toString(), QStringLiteral("GOOD"));
        EXPECT_EQ(notice.value("supplyRole").toString(), QStringLiteral("TEACHER"));
        EXPECT_EQ(notice.value("supplyRoleName").toString(), QStringLiteral("老师"));
        EXPECT_EQ(notice.value("seq").toInt(), 7);
        // Record fields that stay out of the notice.
        for (const char* key : {"type", "moveType", "posX", "posY", "praiseInfos", "clazz"})
            EXPECT_FALSE(notice.contains(key)) << key;
        if (c.firstUsername) {
            EXPECT_EQ(notice.value("firstUsername").toString(), QString::fromUtf8(c.firstUsername));
            EXPECT_EQ(notice.value("firstUserId").toString(),
                      c.userCount == 1 ? QStringLiteral("u9") : QStringLiteral("u1"));
            // The user keys describe the first user, except that firstUsername may hold the joined
            // names. For three users with move type "2", username is "甲" while firstUsername is
            // "甲、乙、丙".
            EXPECT_EQ(notice.value("userId"), notice.value("firstUserId"));
            EXPECT_EQ(notice.value("username").toString(),
                      QString::fromUtf8(c.userCount == 1 ? "只" : "甲"));
            EXPECT_EQ(notice.value("avatar").toString(),
                      c.userCount == 1 ? QStringLiteral("a9") : QStringLiteral("a1"));
            // Six keys are present in every notice: groupPraise, praiseType, supplyRole,
            // supplyRoleName, seq and ts. The five user keys firstUsername, firstUserId, userId,
            // username and avatar make 11. Checking the size catches a key that was added by
            // accident.
            EXPECT_EQ(notice.size(), 11);
        } else {
            EXPECT_EQ(notice.size(), 6) << qPrintable(items[0].text);
        }

        const int at = indexOf(SignalEventType::PRAISE, mark);
        ASSERT_GE(at, 0);
        const PraiseInfo* info = recorder->payload<PraiseInfo>(at);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->praiseInfos.size(), c.userCount);
        // The record keeps moveType and type as received, although the notice leaves both out.
        EXPECT_EQ(info->moveType, QString::fromUtf8(c.moveType));
        EXPECT_EQ(info->type, QStringLiteral("PRAISE"));
        EXPECT_EQ(info->ts, 1700000000123LL);
        // Index 2 holding "丙" proves that the text element was skipped and not stored as a blank
        // user. The second user sent no group fields, so it reads 0 and false.
        if (c.userCount == 3) {
            EXPECT_EQ(info->praiseInfos[0].clazz, QStringLiteral("c"));
            EXPECT_EQ(info->praiseInfos[0].groupSeq, 2);
            EXPECT_TRUE(info->praiseInfos[0].groupPraise);
            EXPECT_EQ(info->praiseInfos[1].userId, QStringLiteral("u2"));
            EXPECT_EQ(info->praiseInfos[1].groupSeq, 0);
            EXPECT_FALSE(info->praiseInfos[1].groupPraise);
            EXPECT_EQ(info->praiseInfos[2].name, QString::fromUtf8("丙"));
        }
    }
}

TEST_F(Praise, ValuesReadByType) {
    // posX as an integer converts; posY as text reads 0; a "ts" beyond 32 bits
    // keeps every digit in record and notice.
    const size_t mark = recorder->size();
    // A value of the wrong JSON type falls back to the default of its field; it is neither
    // converted nor a reason to drop the event. The text "3" reads 0, the number 1 is not true,
    // the fraction 1.5 reads 0 and not 1, and the number 5 gives an empty praiseType.
    const auto items = emitAndSettle(
        "praise", R"({"posX":120,"posY":"7.5","ts":4398046511104123,"seq":1.5,)"
                  R"("groupPraise":"yes","praiseType":5,"praiseInfos":[{"userId":"u","name":"n",)"
                  R"("groupSeq":"3","groupPraise":1}]})");
    ASSERT_EQ(items.size(), 2u);
    const int at = indexOf(SignalEventType::PRAISE, mark);
    ASSERT_GE(at, 0);
    const PraiseInfo* info = recorder->payload<PraiseInfo>(at);
    ASSERT_NE(info, nullptr);
    EXPECT_DOUBLE_EQ(info->posX, 120.0);
    EXPECT_DOUBLE_EQ(info->posY, 0.0);
    EXPECT_EQ(info->ts, 4398046511104123LL);
    EXPECT_EQ(info->seq, 0);
    EXPECT_FALSE(info->groupPraise);
    EXPECT_TRUE(info->praiseType.isEmpty());
    ASSERT_EQ(info->praiseInfos.size(), 1);
    EXPECT_EQ(info->praiseInfos[0].groupSeq, 0);
    EXPECT_FALSE(info->praiseInfos[0].groupPraise);

    // Searches the raw text instead of parsing it, since a parser would also accept the number in
    // exponent form, and the digits themselves are what matters.
    EXPECT_TRUE(items[0].text.contains(QStringLiteral("\"ts\": 4398046511104123")))
        << qPrintable(items[0].text);
    // The notice carries the values as the record read them, not the 1.5 and "yes" that were sent.
    EXPECT_TRUE(items[0].text.contains(QStringLiteral("\"seq\": 0")));
    EXPECT_TRUE(items[0].text.contains(QStringLiteral("\"groupPraise\": false")));
}

// The praise event needs an object and update_praise_count needs an array. Any other body must
// produce neither a notice nor a code.
TEST_F(Praise, EventsOfTheWrongKindRaiseNothing) {
    for (const char* arg : {R"("praise")", "[1,2]", "42", "null", ""}) {
        SCOPED_TRACE(arg);
        EXPECT_TRUE(emitAndSettle("praise", arg).empty());
    }
    for (const char* arg : {R"({"userId":"u","count":3})", R"("x")", ""}) {
        SCOPED_TRACE(arg);
        EXPECT_TRUE(emitAndSettle("update_praise_count", arg).empty());
    }
    // The log counts show that all five and all three events reached their handlers. Without them,
    // an event that never arrived would pass as one that was correctly ignored.
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_praise_event")), 5);
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_update_praise_count_event")), 3);
}

TEST_F(Praise, PraiseTotals) {
    struct Case {
        const char* arg;
        QStringList ids;
        QList<int> counts;
    };
    // In the second case the bare 7 is dropped, but an object without a userId stays, with an
    // empty id. A missing count and the text "4" both read 0, so five elements give four users
    // with counts 3, 0, 2 and 0.
    const Case cases[] = {
        {"[]", {}, {}},
        {R"([{"userId":"a","count":3},7,{"userId":"b"},{"count":2},{"userId":"c","count":"4"}])",
         {"a", "b", "", "c"},
         {3, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const size_t mark = recorder->size();
        const auto items = emitAndSettle("update_praise_count", c.arg);
        // An empty array is a valid total: the code is still raised, with an empty list as its
        // payload.
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::UPDATE_PRAISE_COUNT});
        const auto* users = recorder->payload<QList<KtUserInfo>>(
            indexOf(SignalEventType::UPDATE_PRAISE_COUNT, mark));
        ASSERT_NE(users, nullptr);
        // Must be an assertion, because the loop indexes both expected lists by the payload's
        // size.
        ASSERT_EQ(users->size(), c.ids.size());
        for (int i = 0; i < users->size(); ++i) {
            EXPECT_EQ(users->at(i).userId, c.ids[i]);
            // The "count" of the event is stored in the thumbUp field of an otherwise default user
            // record.
            EXPECT_EQ(users->at(i).thumbUp, c.counts[i]);
            // Everything else keeps the record's defaults.
            EXPECT_TRUE(users->at(i).onMic);
            EXPECT_TRUE(users->at(i).name.isEmpty());
        }
    }
}

// PRAISE_ACK is raised with the same value and text for success, failure and malformed replies. A
// refusal is visible only as a line in the log.
TEST_F(Praise, AcknowledgementAlwaysSaysDone) {
    struct Case {
        const char* args;
        const char* errorLine;  // null: none
    };
    // Only a boolean true counts as success, so the text "true" logs an error. A reply without an
    // object as its first argument logs nothing.
    const Case cases[] = {
        {R"([{"success":false,"desc":"no right","msg":"other"}])", "on_praise_ack error: \"no right\""},
        // No fallback to "msg"; a missing "success" is a failure.
        {R"([{"success":false,"msg":"other"}])", "on_praise_ack error: \"\""},
        {R"([{"desc":"d"}])", "on_praise_ack error: \"d\""},
        {R"([{"success":"true","desc":"d2"}])", "on_praise_ack error: \"d2\""},
        {R"([{"success":true,"desc":"fine"}])", nullptr},
        {"[]", nullptr},
        {R"(["text"])", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The reply has to be in place before the request goes out. The request is the same in
        // each case, so only the reply can make a difference.
        cannedAck("praise", c.args);
        // The log grows over all cases, so the check compares with the count before this request.
        const int before = log->count(QStringLiteral("on_praise_ack error:"));
        const auto items = requestAndSettle("praise", [&] {
            control()->praise({QStringLiteral("u1")}, -1, QStringLiteral("1"), QPoint(3, 4),
                              QStringLiteral("GOOD"), QString());
        });
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::PRAISE_ACK});
        EXPECT_EQ(items[0].value, 0);
        EXPECT_TRUE(items[0].text.isEmpty());
        EXPECT_EQ(log->count(QStringLiteral("on_praise_ack error:")), before + (c.errorLine ? 1 : 0));
        // This looks through the whole log, and the count above ties the line to this case. The
        // closing quote in the expected text keeps "d" from matching "d2".
        if (c.errorLine) {
            EXPECT_TRUE(log->contains(QString::fromUtf8(c.errorLine)));
        }
    }
}

TEST_F(Praise, TsBeyondADoublesRangeKeepsEveryDigit) {
    // The Node server cannot send such a number: hand the message to the handler.
    for (const char* ts : {"9007199254740993", "9223372036854775807", "-9223372036854775807"}) {
        SCOPED_TRACE(ts);
        // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992. The other
        // two values lie at the ends of the signed 64-bit range, the negative one a single step
        // above the minimum.
        const sio::message::ptr data = KtVoSocket::jsonTextToMessage(
            std::string(R"({"ts":)") + ts + R"(,"praiseInfos":[{"userId":"u"}]})");
        ASSERT_TRUE(data);
        const size_t mark = recorder->size();
        // The trail and the recorder are indexed separately, so each needs its own starting
        // position.
        const size_t from = trail->size();
        sio::message::list ackResp;
        // Called directly on the test's thread. The results are read right after it returns,
        // without settling, so the handler must have raised both items by then.
        impl()->on_praise_event("praise", data, false, ackResp);
        const auto items = trail->items(from);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_TRUE(items[0].text.contains(QStringLiteral("\"ts\": ") + QLatin1String(ts)))
            << qPrintable(items[0].text);
        const PraiseInfo* info = recorder->payload<PraiseInfo>(indexOf(SignalEventType::PRAISE, mark));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(QString::number(info->ts), QLatin1String(ts));
    }
}

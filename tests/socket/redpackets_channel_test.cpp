// The red packet channel over the wire: the arguments of its requests (64-bit
// packet ids whole), the acknowledgements with their two numbers and their
// signal, the award event for the chat page and the list-form give event.
#include "channels/credpacketssocket.h"
#include "groupreward_testutil.h"

#include <QJsonArray>
#include <limits>
#include <QJsonDocument>
#include <QJsonObject>

using namespace KtVoSocketTest;
using E = SignalEventType;

namespace {

// Drives the red packet requests and events through a test server and checks the wire text in one
// direction and the recorded signals or chat page messages in the other. Most acknowledgement
// checks go through answered(), which plants a reply, sends the request and returns the index of
// the resulting entry for expectDelivery() and the payload lookups. Numbers beyond 32 or 53 bits
// take a raw path instead, where the test writes or reads the frame text itself, so that no JSON
// conversion on the test's side can round them.
class RedPacketsChannel : public ChannelWireTest {
protected:
    // The mark is taken and the reply planted before the request runs; otherwise the answer could
    // arrive unseen or not at all. The planted reply stays on the server for that event until it
    // is replaced or removed.
    int answered(const char* event, const std::string& reply, E code,
                 const std::function<void()>& request) {
        const size_t mark = recorder->size();
        cannedAck(event, reply);
        request();
        return next(code, mark);
    }
    // Also checks the signal an entry came through, because the grab and the give event use a
    // different one from the rest. A negative index fails here, but the assertion leaves only this
    // helper and not the calling test.
    void expectDelivery(int at, SignalChannel channel, const QString& text, int value) {
        ASSERT_GE(at, 0);
        const auto e = recorder->entries()[at];
        EXPECT_EQ(e.channel, channel) << qPrintable(signalEventName(e.code));
        EXPECT_EQ(e.text, text) << qPrintable(signalEventName(e.code));
        EXPECT_EQ(e.value, value) << qPrintable(signalEventName(e.code));
    }
};

constexpr SignalChannel kRed = SignalChannel::RedPackets;

// Sends the requests in one go and compares their arguments afterwards from the server's records.
// Those without parameters must send an empty argument list.
TEST_F(RedPacketsChannel, RequestArguments) {
    const size_t records = server.recordCount();
    control()->red_packet_info(5, 2);
    control()->award_specific_red_packet(QStringLiteral("u1"), 30);
    control()->interact_subject_target_user(QStringLiteral("WHOLE"));
    control()->award_red_packet(QStringLiteral("WHOLE"), QStringLiteral("RANDOM"), 100);
    control()->wholeInteractSubjectTargetUser();
    control()->red_packet_list();
    control()->red_packet_state();
    control()->specific_red_packet_state();
    // The largest 64-bit value is used because a detour through a double would turn
    // 9223372036854775807 into 9223372036854775808. The page request takes one less, so the two
    // ids cannot be confused.
    const qint64 bigSeq = std::numeric_limits<qint64>::max();
    impl()->redPacketsSocket()->red_packet_info(bigSeq - 1, 3);
    control()->grab_red_packet(bigSeq);
    // The grab is the last request sent, so once it has arrived the earlier ones are on record
    // too.
    ASSERT_TRUE(waitServerEvent("grab_red_packet", records));
    // Two page requests were sent. The first has a small id and can be compared as parsed; the
    // second is checked further down on its raw text.
    EXPECT_EQ(receivedArgs("red_packet_result_page", records).front(),
              R"([{"pageNum":2,"seq":5}])");
    EXPECT_EQ(receivedArgs("award_specific_red_packet", records),
              std::vector<std::string>{R"(["u1",30])"});
    EXPECT_EQ(receivedArgs("interact_subject_target_user", records),
              std::vector<std::string>{R"(["WHOLE"])"});
    // The suffix is part of the event's name on the wire, and a reply must be planted under this
    // same full name.
    EXPECT_EQ(receivedArgs("award_red_packet#1.9.0", records),
              std::vector<std::string>{
                  R"([{"coinAmount":100,"redPacketSubject":"WHOLE","redPacketType":"RANDOM"}])"});
    for (const char* event : {"whole_interact_subject_target_user", "red_packet_list",
                              "red_packet_state", "specific_red_packet_state"})
        EXPECT_EQ(receivedArgs(event, records), std::vector<std::string>{"[]"}) << event;
    // The packet id travels with all 64 bits (checked on the wire text itself).
    const std::string grab = rawRequest("grab_red_packet", records);
    EXPECT_NE(grab.find(R"(["grab_red_packet",9223372036854775807])"), std::string::npos)
        << grab;
    const auto pages = rawRequests("red_packet_result_page", records);
    // Asserted before pages[1] is read.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[1].find(R"({"pageNum":3,"seq":9223372036854775806})"), std::string::npos)
        << pages[1];
}

// The two numbers do not land in the same places for each request. For [3,1500] the state reply
// puts 3 in the value and "1500" in the text, while both award replies put "3" in the text and
// 1500 in the value.
TEST_F(RedPacketsChannel, TwoNumberAcknowledgements) {
    int at = answered("red_packet_state", R"([{"success":true,"data":[3,1500]}])",
                      E::RED_PACKET_STATE_ACK, [&] { control()->red_packet_state(); });
    expectDelivery(at, kRed, QStringLiteral("1500"), 3);
    at = answered("award_red_packet#1.9.0", R"([{"success":true,"data":[3,1500]}])",
                  E::AWARD_RED_PACKET_ACK,
                  [&] { control()->award_red_packet(QStringLiteral("WHOLE"), QString(), 1); });
    expectDelivery(at, kRed, QStringLiteral("3"), 1500);
    at = answered("award_specific_red_packet", R"([{"success":true,"data":[3,1500]}])",
                  E::AWARD_SPECIFIC_RED_PACKET_ACK,
                  [&] { control()->award_specific_red_packet(QStringLiteral("u"), 1); });
    expectDelivery(at, kRed, QStringLiteral("3"), 1500);

    // Fewer than two numbers: 0 and "0".
    at = answered("red_packet_state", R"([{"success":true,"data":[3]}])",
                  E::RED_PACKET_STATE_ACK, [&] { control()->red_packet_state(); });
    // A lone 3 is not used either: with fewer than two numbers both results fall back to zero.
    expectDelivery(at, kRed, QStringLiteral("0"), 0);
    // An object in place of the list counts as having no numbers, and the acknowledgement remains
    // a success.
    at = answered("award_red_packet#1.9.0", R"([{"success":true,"data":{"a":1}}])",
                  E::AWARD_RED_PACKET_ACK,
                  [&] { control()->award_red_packet(QStringLiteral("WHOLE"), QString(), 1); });
    expectDelivery(at, kRed, QStringLiteral("0"), 0);
    at = answered("red_packet_state", R"([{"success":false,"desc":"later"}])",
                  E::RED_PACKET_STATE_ACK, [&] { control()->red_packet_state(); });
    expectDelivery(at, kRed, QStringLiteral("later"), -1);

    // 64-bit values: the text keeps the whole value, the integer its low 32 bits.
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"red_packet_state","remove":true})"));
    size_t mark = recorder->size();
    // Noted before the request so that rawAck() looks for this request and not for an earlier one
    // of the same name.
    size_t records = server.recordCount();
    control()->red_packet_state();
    ASSERT_TRUE(rawAck("red_packet_state",
                       R"([{"success":true,"data":[4294967299,9223372036854775807]}])", records));
    // 4294967299 is 2^32 + 3, so the value keeps 3, while the text holds the second number in
    // full.
    expectDelivery(next(E::RED_PACKET_STATE_ACK, mark), kRed,
                   QStringLiteral("9223372036854775807"), 3);
    ASSERT_TRUE(
        server.command(R"({"cmd":"ack","event":"award_specific_red_packet","remove":true})"));
    mark = recorder->size();
    records = server.recordCount();
    control()->award_specific_red_packet(QStringLiteral("u"), 1);
    // The award order again, now with the smallest 64-bit number for the text. 8589934597 is 2 *
    // 2^32 + 5, which leaves 5 as the value.
    ASSERT_TRUE(rawAck("award_specific_red_packet",
                       R"([{"success":true,"data":[-9223372036854775808,8589934597]}])",
                       records));
    expectDelivery(next(E::AWARD_SPECIFIC_RED_PACKET_ACK, mark), kRed,
                   QStringLiteral("-9223372036854775808"), 5);
}

TEST_F(RedPacketsChannel, OtherAcknowledgements) {
    // Subjects: one per key whose value is an array, counted.
    int at = answered("whole_interact_subject_target_user", R"([{"success":true,"data":{
                          "WHOLE":[1,2,3,4,5],"EXAM_RECENT_CORRECT":"none","EXAM_CORRECT_RATE_80":[]}}])",
                      E::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK,
                      [&] { control()->wholeInteractSubjectTargetUser(); });
    expectDelivery(at, kRed, QString(), 0);
    const auto* subjects = recorder->payload<QList<RedPacketsSubject>>(at);
    ASSERT_NE(subjects, nullptr);
    // Three keys were sent. "none" is no array, so its key is left out, while the empty array
    // counts as a subject with 0.
    ASSERT_EQ(subjects->size(), 2);
    // The subjects come in key order, not in the order they were written, so EXAM_CORRECT_RATE_80
    // stands before WHOLE.
    EXPECT_EQ(subjects->at(0).subjectType, QStringLiteral("EXAM_CORRECT_RATE_80"));
    EXPECT_EQ(subjects->at(0).spareNumber, 0);
    EXPECT_EQ(subjects->at(1).subjectType, QStringLiteral("WHOLE"));
    EXPECT_EQ(subjects->at(1).spareNumber, 5);
    at = answered("whole_interact_subject_target_user", R"([{"success":false,"desc":"no"}])",
                  E::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK,
                  [&] { control()->wholeInteractSubjectTargetUser(); });
    expectDelivery(at, kRed, QStringLiteral("no"), -1);
    // A failure has no payload, in contrast to a success without data, which the list request
    // below answers with an empty list.
    EXPECT_EQ(recorder->entries()[at].payload, nullptr);

    at = answered("red_packet_list", R"([{"success":true}])", E::RED_PACKET_LIST_ACK,
                  [&] { control()->red_packet_list(); });
    expectDelivery(at, kRed, QString(), 0);
    // Receivers can tell "no packets" from a failure: the list is there but empty.
    ASSERT_NE(recorder->payload<QList<RedPacketsInfo>>(at), nullptr);
    EXPECT_TRUE(recorder->payload<QList<RedPacketsInfo>>(at)->isEmpty());

    // Packet seqs keep all 64 bits.
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"red_packet_list","remove":true})"));
    const size_t mark = recorder->size();
    const size_t records = server.recordCount();
    control()->red_packet_list();
    ASSERT_TRUE(rawAck("red_packet_list", R"([{"success":true,"data":[
        {"seq":9223372036854775807,"ts":1700000000123,"redPacketType":"RANDOM"},7,
        {"seq":4294967296,"redPacketType":"EQUALITY"}]}])",
                       records));
    at = next(E::RED_PACKET_LIST_ACK, mark);
    ASSERT_GE(at, 0);
    const auto* packets = recorder->payload<QList<RedPacketsInfo>>(at);
    ASSERT_NE(packets, nullptr);
    // The bare 7 between the two packets is skipped.
    ASSERT_EQ(packets->size(), 2);
    EXPECT_EQ(packets->at(0).seq, std::numeric_limits<qint64>::max());
    EXPECT_EQ(packets->at(0).ts, 1700000000123LL);
    EXPECT_EQ(packets->at(1).seq, 4294967296LL);
    // The second packet was sent without ts, which reads as 0. Its seq, 4294967296, is 2^32 and
    // would become 0 if it were cut to 32 bits.
    EXPECT_EQ(packets->at(1).ts, 0);
    EXPECT_EQ(packets->at(1).redPacketType, QStringLiteral("EQUALITY"));

    at = answered("red_packet_result_page", R"([{"success":true,"data":{
                      "grabStuCount":3,"awardStuCount":4,"grabCoinAmount":50,"awardCoinAmount":60,
                      "pageNum":1,"totalPage":2,
                      "redPacketResults":[{"bestLuck":true,"grabCoin":20,"grabTS":1700000000001,"username":"Ann"},"x"]}}])",
                  E::RED_PACKET_INFO_ACK, [&] { control()->red_packet_info(1, 1); });
    expectDelivery(at, kRed, QString(), 0);
    const auto* page = recorder->payload<RedPacketResultsPage>(at);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->grabStuCount, 3);
    EXPECT_EQ(page->awardCoinAmount, 60);
    EXPECT_EQ(page->totalPage, 2);
    // The string "x" in redPacketResults is dropped, leaving Ann's entry.
    ASSERT_EQ(page->results.size(), 1);
    EXPECT_TRUE(page->results[0].bestLuck);
    EXPECT_EQ(page->results[0].grabTS, 1700000000001LL);
    EXPECT_EQ(page->results[0].username, QStringLiteral("Ann"));
    at = answered("red_packet_result_page", R"([{"success":true}])", E::RED_PACKET_INFO_ACK,
                  [&] { control()->red_packet_info(1, 1); });
    const auto* empty = recorder->payload<RedPacketResultsPage>(at);
    // A success without data still delivers a page, with zeros and no results.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->pageNum, 0);
    EXPECT_TRUE(empty->results.isEmpty());

    at = answered("specific_red_packet_state",
                  R"([{"success":true,"data":{"remainAwardQuantity":4,"maxCoinAmount":200}}])",
                  E::SPECIFIC_RED_PACKET_STATE_ACK,
                  [&] { control()->specific_red_packet_state(); });
    // The remaining quantity becomes the value and the largest amount the text.
    expectDelivery(at, kRed, QStringLiteral("200"), 4);
    at = answered("specific_red_packet_state", R"([{"success":true}])",
                  E::SPECIFIC_RED_PACKET_STATE_ACK,
                  [&] { control()->specific_red_packet_state(); });
    expectDelivery(at, kRed, QStringLiteral("0"), 0);

    at = answered("interact_subject_target_user", R"([{"success":true,"data":["a","b","c"]}])",
                  E::INTERACT_SUBJECT_TARGET_USER_ACK,
                  [&] { control()->interact_subject_target_user(QStringLiteral("WHOLE")); });
    // The value is the number of entries in the list, here 3; the entries themselves are not
    // passed on as text.
    expectDelivery(at, kRed, QString(), 3);
    at = answered("interact_subject_target_user", R"([{"success":true,"data":{"a":1}}])",
                  E::INTERACT_SUBJECT_TARGET_USER_ACK,
                  [&] { control()->interact_subject_target_user(QStringLiteral("WHOLE")); });
    // An object has one member here but is no list, so the count is 0.
    expectDelivery(at, kRed, QString(), 0);

    // The grab goes through sigSignalResponse.
    at = answered("grab_red_packet", R"([{"success":false,"desc":"too late"}])",
                  E::GRAB_RED_PACKET_ACK, [&] { control()->grab_red_packet(7); });
    expectDelivery(at, SignalChannel::Response, QStringLiteral("too late"), -1);
    at = answered("grab_red_packet", R"([{"success":true,"data":25}])", E::GRAB_RED_PACKET_ACK,
                  [&] { control()->grab_red_packet(7); });
    // For the grab, data is a plain number and goes into the value unchanged.
    expectDelivery(at, SignalChannel::Response, QString(), 25);
    // An empty reply is a failure without text.
    at = answered("grab_red_packet", "[]", E::GRAB_RED_PACKET_ACK,
                  [&] { control()->grab_red_packet(7); });
    expectDelivery(at, SignalChannel::Response, QString(), -1);
}

// Follows an award event from the socket to the JSON text handed to the chat page, with attention
// to large numbers, escaping and incomplete users.
TEST_F(RedPacketsChannel, AwardEventReachesTheChatPage) {
    // Created before the first event so that it is already collecting when messages arrive.
    ChatMessages chat;
    // Without a supplier nothing goes to the page; the second award ends the batch.
    ASSERT_TRUE(serverEmit("award_red_packet", R"({"subject":"WHOLE","seq":1})"));
    // A string argument is no award object and must not produce a message.
    ASSERT_TRUE(serverEmit("award_red_packet", R"("text")"));
    // Sent as raw text to keep the seq and the escapes exactly as written. Among the users are a
    // name with a quote and backslashes, a control character, an entry without an id and a bare 5.
    ASSERT_TRUE(rawEmit(R"(["award_red_packet",{"subject":"EXAM_CORRECT_RATE_100",
        "seq":9223372036854775807,"coinAmount":40,"ts":1700000000999,
        "supplyLecturerInfo":{"supplyRole":"TEACHER","supplyRoleName":"Teacher \"Li\""},
        "awardUserInfos":[{"userId":"u1","name":"One","avatar":"a.png","clazz":"3-1"},
                          {"userId":"u3","name":"a\\\"b\\","clazz":"x\n\ty\u0001"},
                          {"name":"no id"},5,{"userId":"u2"}]}])"));
    ASSERT_TRUE(eventually([&] { return !chat.all().empty(); }));
    // Leaves time for unwanted messages from the first two events before the count is taken.
    pumpFor(100ms);
    const auto messages = chat.all();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, QStringLiteral("RED_PACKET"));
    const QString text = messages[0].second;
    EXPECT_TRUE(text.contains(QLatin1Char('\n'))) << qPrintable(text);  // indented
    // The seq is written whole (Qt's JSON reader would round it, so look at the text).
    EXPECT_TRUE(text.contains(QStringLiteral("\"seq\": 9223372036854775807"))) << qPrintable(text);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The page receives text, so a badly escaped quote or backslash would already show up as a
    // parse error here.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(text);
    const QJsonObject o = doc.object();
    // QJsonObject returns its keys sorted, so this fixes the set of keys but not the order in
    // which they were written. The event's subject is renamed to redPacketSubject, and the
    // supplier's two fields move up to the top level.
    EXPECT_EQ(o.keys(), (QStringList{"awardUserInfos", "coinAmount", "redPacketSubject", "seq",
                                     "supplyRole", "supplyRoleName", "ts"}));
    EXPECT_EQ(o.value("redPacketSubject").toString(), QStringLiteral("EXAM_CORRECT_RATE_100"));
    // coinAmount and ts are written as strings, unlike seq, which stands in the text as a bare
    // number.
    EXPECT_EQ(o.value("coinAmount").toString(), QStringLiteral("40"));
    EXPECT_EQ(o.value("ts").toString(), QStringLiteral("1700000000999"));
    EXPECT_EQ(o.value("supplyRoleName").toString(), QStringLiteral("Teacher \"Li\""));
    const QJsonArray users = o.value("awardUserInfos").toArray();
    // Five entries were sent; besides the one without an id, the bare 5 is dropped as well.
    ASSERT_EQ(users.size(), 3);  // the entry without an id is left out
    EXPECT_EQ(users[0].toObject().value("clazz").toString(), QStringLiteral("3-1"));
    // Backslashes and control characters are escaped: the name stays one value.
    EXPECT_EQ(users[1].toObject().keys(), (QStringList{"avatar", "clazz", "name", "userId"}));
    EXPECT_EQ(users[1].toObject().value("name").toString(), QStringLiteral("a\\\"b\\"));
    EXPECT_EQ(users[1].toObject().value("clazz").toString(), QStringLiteral("x\n\ty\x01"));
    EXPECT_EQ(users[2].toObject().value("userId").toString(), QStringLiteral("u2"));
    // u2 came without a name and yields an empty one; a missing name does not remove the user.
    EXPECT_EQ(users[2].toObject().value("name").toString(), QString());
}

// The event carries three separate arguments instead of one object: the supplier first and the
// packet's id third. Anything shorter, or without a supplier object in front, is ignored.
TEST_F(RedPacketsChannel, GiveEventInListForm) {
    const size_t mark = recorder->size();
    const char* supplier =
        R"({"supplyRole":"TUTOR","supplyRoleName":"Tutor","supplyName":"Wang","redPacketType":"RANDOM"})";
    // The helper takes the arguments as comma-separated JSON, so this sends the supplier and the
    // number 1.
    ASSERT_TRUE(serverEmit("give_red_packet", std::string(supplier) + ", 1"));  // two: nothing
    ASSERT_TRUE(serverEmit("give_red_packet", R"("x", 1, 2)"));  // no supplier object: nothing
    // The number is the packet's id: written raw, beyond what a double holds exactly.
    ASSERT_TRUE(rawEmit(R"(["give_red_packet",)" + std::string(supplier) +
                        R"(,"unused",9007199254740993])"));
    const int at = next(E::GIVE_RED_PACKET, mark);
    ASSERT_GE(at, 0);
    pumpFor(100ms);
    // The list is compared as a whole after a short wait, so a late code from either malformed
    // event would fail the test.
    EXPECT_EQ(recorder->codes(mark), std::vector<int>{E::GIVE_RED_PACKET});
    expectDelivery(at, SignalChannel::Response, QString(), 0);
    // The supplier travels in a general user structure whose fields are partly reused.
    const auto* user = recorder->payload<KtUserInfo>(at);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->name, QStringLiteral("Wang"));
    EXPECT_EQ(user->role, QStringLiteral("TUTOR"));
    EXPECT_EQ(user->roleName, QStringLiteral("Tutor"));
    // The packet's type is carried in groupName.
    EXPECT_EQ(user->groupName, QStringLiteral("RANDOM"));
    // 2^53 is a multiple of 2^32, so the id's low half is 1. A receiver that needs the real id has
    // to take it from spareNumber, which keeps the full number.
    EXPECT_EQ(user->groupSeq, 1);  // the low 32 bits
    EXPECT_EQ(user->spareNumber, 9007199254740993LL);
    EXPECT_EQ(user->userId, QString());
}

}  // namespace

// Hands up: single and chunked hand events and the answers to the hand requests.
#include "interaction_testutil.h"

#include "core/records/handsupinfo.h"

using namespace KtVoSocketTest;

namespace {

class HandsUp : public InteractionTest {
protected:
    const HandsUpInfo* handsOf(const std::string& event, const std::string& arg,
                               SignalEventType code) {
        const size_t mark = recorder->size();
        const auto items = emitAndSettle(event, arg);
        if (items.empty()) return nullptr;
        EXPECT_EQ(codesOf(items), std::vector<int>{code});
        EXPECT_EQ(items.front().value, 0);
        EXPECT_TRUE(items.front().text.isEmpty());
        return recorder->payload<HandsUpInfo>(indexOf(code, mark));
    }
};

struct HandCase {
    const char* arg;
    bool raises;
    int handsSum;
    int handsUpCount;
    QStringList userIds;
};

}  // namespace

TEST_F(HandsUp, SingleEvents) {
    const HandCase cases[] = {
        {R"({"userId":"s1","handsSum":3,"handsUpCount":2})", true, 3, 2, {"s1"}},
        {R"({"userId":"s1","handsUpCount":2})", true, 0, 2, {"s1"}},
        {R"({"handsSum":"3","handsUpCount":2.5})", true, 0, 0, {""}},
        // 64-bit numbers keep their low 32 bits.
        {R"({"userId":"s","handsSum":4294967298})", true, 2, 0, {"s"}},
        {R"([{"userId":"s1"}])", false, 0, 0, {}},
        {R"("s1")", false, 0, 0, {}},
        {"", false, 0, 0, {}},
    };
    const std::pair<const char*, SignalEventType> events[] = {
        {"hands_up", SignalEventType::HANDS_UP}, {"hands_down", SignalEventType::HANDS_DOWN}};
    for (const auto& e : events) {
        for (const HandCase& c : cases) {
            SCOPED_TRACE(std::string(e.first) + " " + c.arg);
            const HandsUpInfo* info = handsOf(e.first, c.arg, e.second);
            if (!c.raises) {
                EXPECT_EQ(info, nullptr);
                continue;
            }
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->handsSum, c.handsSum);
            EXPECT_EQ(info->handsUpCount, c.handsUpCount);
            EXPECT_EQ(info->userIds, c.userIds);
        }
    }
}

TEST_F(HandsUp, ChunksTakeTheCountsOfTheNewestTs) {
    const HandCase cases[] = {
        // ts 5, 9, 9: the first of the newest wins; every user is listed.
        {R"([{"userId":"a","handsSum":1,"handsUpCount":1,"ts":5},)"
         R"({"userId":"b","handsSum":2,"handsUpCount":2,"ts":9},)"
         R"({"userId":"c","handsSum":3,"handsUpCount":3,"ts":9}])",
         true, 2, 2, {"a", "b", "c"}},
        // Out of order: the newest is not the last.
        {R"([{"userId":"a","handsSum":7,"handsUpCount":6,"ts":1700000000999},)"
         R"({"userId":"b","handsSum":1,"handsUpCount":1,"ts":1700000000001}])",
         true, 7, 6, {"a", "b"}},
        // Without a usable ts the counts stay 0.
        {R"([{"userId":"a","handsSum":1,"handsUpCount":1},)"
         R"({"userId":"b","handsSum":2,"handsUpCount":2,"ts":0},)"
         R"({"userId":"c","handsSum":3,"handsUpCount":3,"ts":"9"},)"
         R"({"userId":"d","handsSum":4,"handsUpCount":4,"ts":-3}])",
         true, 0, 0, {"a", "b", "c", "d"}},
        // Elements that are no objects are skipped.
        {R"([7,{"userId":"a","handsSum":1,"handsUpCount":1,"ts":2},"b",null])", true, 1, 1, {"a"}},
        {"[]", true, 0, 0, {}},
        {R"({"userId":"a","ts":1})", false, 0, 0, {}},
        {"", false, 0, 0, {}},
    };
    const std::pair<const char*, SignalEventType> events[] = {
        {"hands_up_chunk", SignalEventType::HANDS_UP},
        {"hands_down_chunk", SignalEventType::HANDS_DOWN}};
    for (const auto& e : events) {
        for (const HandCase& c : cases) {
            SCOPED_TRACE(std::string(e.first) + " " + c.arg);
            const HandsUpInfo* info = handsOf(e.first, c.arg, e.second);
            if (!c.raises) {
                EXPECT_EQ(info, nullptr);
                continue;
            }
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->handsSum, c.handsSum);
            EXPECT_EQ(info->handsUpCount, c.handsUpCount);
            EXPECT_EQ(info->userIds, c.userIds);
        }
    }
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_hands_up_chunk_event")), 7);
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_hands_down_chunk_event")), 7);
}

TEST_F(HandsUp, HandAcknowledgements) {
    struct Case {
        const char* args;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {R"([{"success":true,"desc":"ignored"}])", 0, ""},
        {R"([{"success":false,"desc":"too many"}])", -1, "too many"},
        {R"([{"success":false,"msg":"fallback"}])", -1, "fallback"},
        {"[]", -1, ""},
    };
    const std::tuple<const char*, SignalEventType, bool> requests[] = {
        {"hands_up", SignalEventType::HANDS_UP_ACK, true},
        {"hands_down", SignalEventType::HANDS_DOWN_ACK, false}};
    for (const auto& r : requests) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(std::get<0>(r)) + " " + c.args);
            cannedAck(std::get<0>(r), c.args);
            const auto items = requestAndSettle(std::get<0>(r), [&] {
                if (std::get<2>(r))
                    control()->handsUp();
                else
                    control()->handsDown();
            });
            ASSERT_EQ(codesOf(items), std::vector<int>{std::get<1>(r)});
            EXPECT_EQ(items[0].value, c.value);
            EXPECT_EQ(items[0].text, QString::fromLatin1(c.text));
        }
    }
}

TEST_F(HandsUp, HandList) {
    struct Case {
        const char* args;
        bool raises;
        int handsSum, handsUpCount;
        QStringList students;  // "id:0|1"
    };
    const Case cases[] = {
        {R"([{"success":true,"data":{"handsSum":5,"handsUpCount":2,"studentStatus":[)"
         R"({"userId":"a","onHand":true,"name":"ignored"},"b",{"userId":"c"},)"
         R"({"userId":"d","onHand":1}]}}])",
         true, 5, 2, {"a:1", "c:0", "d:0"}},
        {R"([{"success":true,"data":{"studentStatus":{"userId":"a"}}}])", true, 0, 0, {}},
        {R"([{"success":true,"data":{}}])", true, 0, 0, {}},
        {R"([{"success":true,"data":[1]}])", false, 0, 0, {}},
        {R"([{"success":true}])", false, 0, 0, {}},
        {R"([{"success":false,"desc":"not now","data":{"handsSum":5}}])", false, 0, 0, {}},
        {R"(["x"])", false, 0, 0, {}},
        {"[]", false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        cannedAck("hands_up_list", c.args);
        const size_t mark = recorder->size();
        const auto items = requestAndSettle("hands_up_list", [&] { control()->handsUpList(true); });
        if (!c.raises) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::HANDS_UP_LIST_ACK});
        EXPECT_EQ(items[0].value, 0);
        const auto* info =
            recorder->payload<HandsUpListInfo>(indexOf(SignalEventType::HANDS_UP_LIST_ACK, mark));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->handsSum, c.handsSum);
        EXPECT_EQ(info->handsUpCount, c.handsUpCount);
        EXPECT_TRUE(info->userIds.isEmpty());
        QStringList got;
        for (const KtUserInfo& s : info->students) {
            got << s.userId + (s.handsUp ? ":1" : ":0");
            EXPECT_TRUE(s.name.isEmpty());
            EXPECT_TRUE(s.onMic);  // the record's defaults otherwise
        }
        EXPECT_EQ(got, c.students);
    }
    EXPECT_EQ(log->count(QStringLiteral("socket ack: on_hands_up_list_ack")), 8);
    EXPECT_TRUE(log->contains(QStringLiteral("on_hands_up_list_ack error: \"not now\"")));
}

// Chat forbid and goods list switches: the order of the codes and of the chat
// page relay.
#include "interaction_testutil.h"

#include <iterator>

using namespace KtVoSocketTest;

namespace {

// Emits chat forbid and goods list events into the client and compares what comes out, item by
// item and in order. emitAndSettle returns the codes and chat page relays that one event caused;
// the recorder additionally holds the payload of a code. The first test fixes which of the two
// comes first, the second fixes the code sequence and the list of ids. Both finish by counting log
// lines, so the totals there depend on how many cases were emitted before.
class ChatForbid : public InteractionTest {};

using Kind = SignalTrail::Item::Kind;

}  // namespace

TEST_F(ChatForbid, BanAndLiftInOppositeOrders) {
    struct Case {
        const char* event;
        const char* arg;
        // Picks the positions below: true expects the code at index 0 and the relay at index 1,
        // false the reverse.
        bool codeFirst;
        SignalEventType code;
        const char* json;
    };
    // The relay text is the argument printed compactly with sorted keys, so seq before reason goes
    // in and reason before seq comes out. A bare text argument relays as empty text, just like no
    // argument.
    const Case cases[] = {
        {"auto_forbid_chat", R"({"seq": 3, "reason" : "answering"})", true,
         SignalEventType::AUTO_FORBID_CHAT, R"({"reason":"answering","seq":3})"},
        {"auto_forbid_chat", "", true, SignalEventType::AUTO_FORBID_CHAT, ""},
        {"auto_forbid_chat", R"("text")", true, SignalEventType::AUTO_FORBID_CHAT, ""},
        {"auto_cancel_forbid_chat", R"([1, {"a": null}])", false,
         SignalEventType::AUTO_CANCEL_FORBID_CHAT, R"([1,{"a":null}])"},
        {"auto_cancel_forbid_chat", "", false, SignalEventType::AUTO_CANCEL_FORBID_CHAT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.arg);
        const auto items = emitAndSettle(c.event, c.arg);
        // Must stop the case here, since both positions are indexed next.
        ASSERT_EQ(items.size(), 2u);
        const auto& code = items[c.codeFirst ? 0 : 1];
        const auto& relay = items[c.codeFirst ? 1 : 0];
        ASSERT_EQ(code.kind, Kind::Code);
        EXPECT_EQ(code.code, c.code);
        EXPECT_EQ(code.value, 0);
        EXPECT_TRUE(code.text.isEmpty());
        ASSERT_EQ(relay.kind, Kind::Chat);
        EXPECT_EQ(relay.name, QString::fromLatin1(c.event));
        EXPECT_EQ(relay.text, QString::fromLatin1(c.json));
    }
    // Three forbid rows and two cancel rows above; a new row changes these numbers.
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_auto_forbid_chat_event")), 3);
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_cancel_answer_auto_forbid_chat_event")),
              2);
}

TEST_F(ChatForbid, GoodsCodesInTheirOrder) {
    struct Case {
        const char* arg;
        std::vector<int> codes;
        int switchValue;
        QStringList ids;
    };
    // Only a JSON true adds the show code: 1 and a missing switchOn both take the shorter list.
    const std::vector<int> on = {SignalEventType::SPU_WINDOW_SWITCH, SignalEventType::SPU_LIST,
                                 SignalEventType::SPU_WINDOW_SHOW};
    const std::vector<int> off = {SignalEventType::SPU_WINDOW_SWITCH, SignalEventType::SPU_LIST};
    const Case cases[] = {
        {R"({"switchOn":true,"spuIds":["s1","s2"]})", on, 1, {"s1", "s2"}},
        {R"({"switchOn":false,"spuIds":[]})", off, 0, {}},
        {R"({"switchOn":1,"spuIds":["s1"]})", off, 0, {"s1"}},
        {R"({"spuIds":["s1"]})", off, 0, {"s1"}},
        {R"({"switchOn":true})", on, 1, {}},
        {R"({"switchOn":true,"spuIds":"s1"})", on, 1, {}},
        // An id that is no text still takes its place, as an empty text.
        {R"({"switchOn":true,"spuIds":["s1",7,"s3"]})", on, 1, {"s1", "", "s3"}},
    };
    for (const char* event : {"set_spu_list", "spu_window_switch"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(event) + " " + c.arg);
            // Taken before the event, so that the search for SPU_LIST skips the payloads of
            // earlier cases.
            const size_t mark = recorder->size();
            const auto items = emitAndSettle(event, c.arg);
            ASSERT_EQ(codesOf(items), c.codes);
            ASSERT_EQ(items.size(), c.codes.size());
            EXPECT_EQ(items[0].value, c.switchValue);
            EXPECT_EQ(items[1].value, 0);
            for (const auto& i : items) EXPECT_TRUE(i.text.isEmpty());
            const auto* ids = recorder->payload<QStringList>(indexOf(SignalEventType::SPU_LIST, mark));
            ASSERT_NE(ids, nullptr);
            EXPECT_EQ(*ids, c.ids);
        }
        // Arguments that are not objects deliver no item at all.
        for (const char* arg : {R"(["s1"])", R"("on")", ""})
            EXPECT_TRUE(emitAndSettle(event, arg).empty()) << event << " " << arg;
    }
    // One entry line per event, also for those that deliver nothing.
    const int perEvent = static_cast<int>(std::size(cases)) + 3;
    // Seven cases and three silent arguments make 10 lines for each event.
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_set_spu_list_event")), perEvent);
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_spu_window_switch_event")), perEvent);
}

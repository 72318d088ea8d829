// The random selection channel over the wire: the three requests, their
// acknowledgements (the frame's acknowledgement rule) and its events.
#include "featurechannel_testutil.h"

#include "channels/crandomselectionsocket.h"

#include <iterator>

using namespace KtVoSocketTest;

namespace {

// Checks the random selection requests against a test server: what goes out on the wire, which
// code an acknowledgement or server event turns into, and what text, value and payload come with
// it. The table tests share one pattern. They note the recorder's size, trigger a reply or an
// event, then look for the expected code from that mark onward, so entries of earlier rows cannot
// satisfy a later one. Acknowledgement codes and event codes are distinct even where the wire name
// is the same, as with selector_begin.
class RandomSelectionChannel : public FeatureChannelTest {};

// One canned reply and the single recorder entry it should produce. The value is 0 for success and
// -1 for failure, and payload says whether selection data must be attached.
struct AckCase {
    const char* what;
    const char* event;
    const char* reply;  // the acknowledgement's arguments
    SignalEventType code;
    const char* text;
    int value;
    bool payload;
};

// Turns a table row's event name into the matching request. A name other than the first two ends
// in closeSelector(), so a new kind of row needs its own branch here.
void request(CSocketControl* control, const std::string& event) {
    if (event == "selector_begin")
        control->beginSelector();
    else if (event == "selector_student")
        control->selectStudent();
    else
        control->closeSelector();
}

}  // namespace

TEST_F(RandomSelectionChannel, RequestsSendTheirEventWithoutArgumentsAndAskForAReply) {
    const auto sent = sentBy([this] {
        control()->beginSelector();
        control()->selectStudent();
        control()->closeSelector();
    });
    // The size is asserted, not merely expected, because the next lines index the vector and would
    // read past its end if a request were lost.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].json, R"(["selector_begin"])");
    EXPECT_EQ(sent[1].json, R"(["selector_student"])");
    EXPECT_EQ(sent[2].json, R"(["selector_close"])");
    for (const auto& p : sent) EXPECT_TRUE(p.ack) << p.json;
}

TEST_F(RandomSelectionChannel, AcknowledgementsFollowTheServersSuccessAndFallBackToFixedTexts) {
    // The rows show the order in which a text is chosen. A failed begin takes desc, then msg, then
    // the fixed text: {"success":false,"msg":"busy"} gives "busy" with -1. Close ignores a
    // failure's desc and keeps its fixed text. A success without data is still a success, with
    // value 0 and no payload, while an empty reply or one that is no object counts as a failure.
    const AckCase cases[] = {
        {"begin: desc, user and names a, \"\", c", "selector_begin",
         R"([{"success":true,"data":{"desc":"wheel on","userInfo":{"userId":"u7","name":"Lin"},"allUserNames":["a","","c"]}}])",
         SignalEventType::SELECTOR_BEGIN_ACK, "wheel on", 0, true},
        {"begin: failed, neither desc nor msg", "selector_begin", R"([{"success":false}])",
         SignalEventType::SELECTOR_BEGIN_ACK, "failed to begin selector", -1, false},
        {"begin: failed with desc", "selector_begin", R"([{"success":false,"desc":"no students"}])",
         SignalEventType::SELECTOR_BEGIN_ACK, "no students", -1, false},
        {"begin: failed with msg only", "selector_begin", R"([{"success":false,"msg":"busy"}])",
         SignalEventType::SELECTOR_BEGIN_ACK, "busy", -1, false},
        {"begin: success without data", "selector_begin", R"([{"success":true}])",
         SignalEventType::SELECTOR_BEGIN_ACK, "", 0, false},
        {"begin: empty reply", "selector_begin", "[]", SignalEventType::SELECTOR_BEGIN_ACK,
         "failed to begin selector", -1, false},
        {"begin: reply is no object", "selector_begin", R"(["ok"])",
         SignalEventType::SELECTOR_BEGIN_ACK, "failed to begin selector", -1, false},
        {"student: success with data", "selector_student",
         R"([{"success":true,"data":{"allUserNames":["x"]}}])",
         SignalEventType::SELECTOR_STUDENT_ACK, "", 0, true},
        {"student: failed", "selector_student", "[]", SignalEventType::SELECTOR_STUDENT_ACK,
         "failed to select student", -1, false},
        {"close: failed with desc keeps the fixed text", "selector_close",
         R"([{"success":false,"desc":"not open"}])", SignalEventType::SELECTOR_CLOSE_ACK,
         "failed to close selector", -1, false},
        {"close: success reads nothing of data", "selector_close",
         R"([{"success":true,"data":{"desc":"closed"}}])", SignalEventType::SELECTOR_CLOSE_ACK, "",
         0, false},
        {"close: empty reply", "selector_close", "[]", SignalEventType::SELECTOR_CLOSE_ACK,
         "failed to close selector", -1, false},
    };
    for (const AckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply has to be in place before the request goes out, since the server answers as
        // soon as the event arrives.
        cannedAck(c.event, c.reply);
        const size_t mark = recorder->size();
        request(control(), c.event);
        const SignalRecorder::Entry e = expectCode(c.code, mark);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.value, c.value);
        // Compares presence only; the content of the selection is checked in the next test.
        EXPECT_EQ(e.payload != nullptr, c.payload);
    }
    // Waits for stragglers before counting. Looking up a code per row would not notice an
    // acknowledgement that was delivered twice, but the total would then exceed the number of
    // rows.
    settleAcks();
    EXPECT_EQ(recorder->size(), std::size(cases)) << "one code per acknowledgement";
}

TEST_F(RandomSelectionChannel, BeginAcknowledgementFillsTheSelection) {
    // The reply mixes usable and unusable values. From ["a","",3,"c"] the empty string and the
    // number are dropped, which leaves a and c, and groupSeq 2.5 is not rounded to 2 or 3 but
    // becomes 0.
    cannedAck(
        "selector_begin",
        R"([{"success":true,"data":{"userInfo":{"userId":"u7","name":"Lin","groupSeq":2.5},"allUserNames":["a","",3,"c"]}}])");
    const size_t mark = recorder->size();
    control()->beginSelector();
    const int at = indexOf(SignalEventType::SELECTOR_BEGIN_ACK, mark);
    ASSERT_GE(at, 0);
    const auto* info = recorder->payload<RandomSelectionInfo>(static_cast<size_t>(at));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->selectorUserAllNames, (QStringList{"a", "c"}));
    EXPECT_EQ(info->selectorUser.userId, QStringLiteral("u7"));
    EXPECT_EQ(info->selectorUser.name, QStringLiteral("Lin"));
    EXPECT_EQ(info->selectorUser.groupSeq, 0) << "a fractional integer reads as the default";
    EXPECT_FALSE(info->selectorOpen);
}

// Value and payload are decided separately. An object argument gives a payload even when its name
// list is empty, yet the value is then -1 with the fixed failure text. A string argument or none
// at all gives the same failure without a payload.
TEST_F(RandomSelectionChannel, BeginAndStudentEventsNeedNamesForSuccess) {
    struct Case {
        const char* packet;
        SignalEventType code;
        const char* text;
        int value;
        bool payload;
        int names;
    } const cases[] = {
        {R"(["selector_begin",{"allUserNames":["a","b"],"userInfo":{"userId":"u1"}}])",
         SignalEventType::SELECTOR_BEGIN, "", 0, true, 2},
        {R"(["selector_begin","text"])", SignalEventType::SELECTOR_BEGIN,
         "failed to begin selector", -1, false, 0},
        {R"(["selector_begin"])", SignalEventType::SELECTOR_BEGIN, "failed to begin selector", -1,
         false, 0},
        {R"(["selector_student",{"allUserNames":[],"userInfo":{"userId":"u2"}}])",
         SignalEventType::SELECTOR_STUDENT, "failed to select student", -1, true, 0},
        {R"(["selector_student",{"allUserNames":["z"]}])", SignalEventType::SELECTOR_STUDENT, "", 0,
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        const size_t mark = recorder->size();
        rawEvent(c.packet);
        const int at = indexOf(c.code, mark);
        ASSERT_GE(at, 0);
        const SignalRecorder::Entry e = recorder->entries()[static_cast<size_t>(at)];
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.value, c.value);
        const auto* info = recorder->payload<RandomSelectionInfo>(static_cast<size_t>(at));
        // Asserted so that the dereference below is reached only when the row expects a payload
        // and one is there.
        ASSERT_EQ(info != nullptr, c.payload);
        if (info) {
            EXPECT_EQ(info->selectorUserAllNames.size(), c.names);
        }
    }
    // The student event without names still carries the user.
    const int at = indexOf(SignalEventType::SELECTOR_STUDENT, 0);
    // Searching from 0 finds the first student event of the table, the one with an empty name list
    // and user u2. The later row with "z" has no userInfo and could not show this.
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->payload<RandomSelectionInfo>(static_cast<size_t>(at))->selectorUser.userId,
              QStringLiteral("u2"));
}

// A close event marked as failed still counts as done when its text holds "close" exactly twice in
// any letter case. "close: it was closed" has two and gives 0, "cannot close" has one and "close
// close close" three, and both give -1. The text itself is passed on unchanged. A missing success
// key reads as success, whereas the string "yes" reads as failure, and an empty desc gives way to
// msg.
TEST_F(RandomSelectionChannel, CloseEventAndTheCloseTwiceRule) {
    struct Case {
        const char* packet;
        const char* text;
        int value;
    } const cases[] = {
        {R"(["selector_close"])", "", 0},
        {R"(["selector_close",{"success":true,"desc":"bye"}])", "bye", 0},
        {R"(["selector_close",{"success":false,"desc":"close: it was closed"}])",
         "close: it was closed", 0},
        {R"(["selector_close",{"success":false,"desc":"CLOSE failed, CLOSED"}])",
         "CLOSE failed, CLOSED", 0},
        {R"(["selector_close",{"success":false,"desc":"cannot close"}])", "cannot close", -1},
        {R"(["selector_close",{"success":false,"desc":"close close close"}])", "close close close",
         -1},
        {R"(["selector_close",{"success":false,"msg":"not yours"}])", "not yours", -1},
        {R"(["selector_close",{"success":false,"desc":"","msg":"m"}])", "m", -1},
        {R"(["selector_close",{"success":"yes"}])", "", -1},
        {R"(["selector_close",{"desc":"no success key"}])", "no success key", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        const size_t mark = recorder->size();
        rawEvent(c.packet);
        const SignalRecorder::Entry e = expectCode(SignalEventType::SELECTOR_CLOSE, mark);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.value, c.value);
        // Close events carry no payload in any row, whether they succeed or fail.
        EXPECT_EQ(e.payload, nullptr);
    }
}

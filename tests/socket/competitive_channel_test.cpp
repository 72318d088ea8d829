// The competitive answer channel: the refused try, the exact bodies, the
// guard, the acknowledgements with the closing rule, the events, the reader,
// and an acknowledgement that arrives after its channel is gone.
#include "featurechannel_testutil.h"

#include "channels/ccompetitiveanswersocket.h"

#include <iterator>
#include <thread>

using namespace KtVoSocketTest;

namespace {

// Drives the competitive answer channel against the test server and checks the packets it sends,
// the signals it raises and the info payload they carry. Requests go out through the facade or a
// channel built by the test; replies come from cannedAck, set before the request, or from rawAck,
// sent at a chosen moment. Server events are injected with rawEvent. The recorder keeps growing
// within a test, so a mark taken before each step separates its signals from earlier ones. The
// reader test needs no session and calls the static parser directly.
class CompetitiveChannel : public FeatureChannelTest {};

}  // namespace

TEST_F(CompetitiveChannel, AnEmptyVersionIsRefusedWithoutTraffic) {
    const auto sent = sentBy([this] { control()->tryCompete(QString()); });
    EXPECT_TRUE(sent.empty());
    // The whole code list is compared, so the refusal must raise this one error and nothing else.
    ASSERT_EQ(recorder->codes(), std::vector<int>{SignalEventType::ACK_ERROR});
    const auto e = recorder->entries()[0];
    EXPECT_EQ(e.text, QStringLiteral("compete failed, version is null."));
    EXPECT_EQ(e.value, 0);
    EXPECT_EQ(e.payload, nullptr);
}

TEST_F(CompetitiveChannel, RequestBodies) {
    const auto sent = sentBy([this] {
        control()->beginCompetitiveAnswer();
        control()->tryCompete(QStringLiteral("v-3"));
        control()->closeCompetitiveAnswer();
    });
    // Begin and close carry the event name alone; only the try adds an object, with the version in
    // it.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].json, R"(["competitive_answer_begin"])");
    EXPECT_EQ(sent[1].json, R"(["competitive_answer_try_compete",{"version":"v-3"}])");
    EXPECT_EQ(sent[2].json, R"(["competitive_answer_closed"])");
    for (const auto& p : sent) EXPECT_TRUE(p.ack);
    // Sending raises no signal by itself, unlike the refused empty version.
    EXPECT_EQ(recorder->size(), 0u);
}

TEST_F(CompetitiveChannel, RequestsWithoutSessionDoNothing) {
    // With a null session each request must return without sending or raising a signal.
    CCompetitiveAnswerSocket lone(nullptr);
    const auto sent = sentBy([&] {
        lone.beginCompetitiveAnswer();
        lone.tryCompete(QStringLiteral("v"));
        lone.closeCompetitiveAnswer();
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(recorder->size(), 0u);
}

TEST_F(CompetitiveChannel, Acknowledgements) {
    // A success gives value 0 and a payload, a failure -1 and none. The exception is a failed
    // close whose text holds "close" exactly twice in any letter case: "Close refused: already
    // closed" has two and gives 0, still without payload, while "cannot close" has one and "close,
    // closed, CLOSED" three, and both give -1. The text may come from desc or msg.
    struct Case {
        const char* what;
        const char* event;
        const char* reply;
        SignalEventType code;
        const char* text;
        int value;
        bool payload;
    } const cases[] = {
        {"begin ok", "competitive_answer_begin",
         R"([{"success":true,"data":{"version":"v1","status":"READY","totalTime":10000,"desc":"go"}}])",
         SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK, "go", 0, true},
        {"begin ok without version", "competitive_answer_begin", R"([{"success":true,"data":{}}])",
         SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK, "", 0, true},
        {"begin failed", "competitive_answer_begin", "[]",
         SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK, "", -1, false},
        {"try failed with desc", "competitive_answer_try_compete",
         R"([{"success":false,"desc":"too late"}])",
         SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK, "too late", -1, false},
        {"try ok", "competitive_answer_try_compete",
         R"([{"success":true,"data":{"competeSuccess":true,"userId":"u1"}}])",
         SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK, "", 0, true},
        {"closed: close twice counts as closed", "competitive_answer_closed",
         R"([{"success":false,"desc":"Close refused: already closed"}])",
         SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, "Close refused: already closed", 0, false},
        {"closed: once", "competitive_answer_closed",
         R"([{"success":false,"desc":"cannot close"}])",
         SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, "cannot close", -1, false},
        {"closed: three times", "competitive_answer_closed",
         R"([{"success":false,"msg":"close, closed, CLOSED"}])",
         SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, "close, closed, CLOSED", -1, false},
        {"closed: no text", "competitive_answer_closed", R"([{"success":false}])",
         SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, "", -1, false},
        {"closed ok", "competitive_answer_closed",
         R"([{"success":true,"data":{"status":"CLOSE"}}])",
         SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK, "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to precede the request, because the server answers with whatever reply is set when
        // the request arrives.
        cannedAck(c.event, c.reply);
        const size_t mark = recorder->size();
        // A std::string makes the comparisons below compare characters, not pointers.
        const std::string event = c.event;
        if (event == "competitive_answer_begin")
            control()->beginCompetitiveAnswer();
        else if (event == "competitive_answer_closed")
            control()->closeCompetitiveAnswer();
        else
            control()->tryCompete(QStringLiteral("v1"));
        const int at = indexOf(c.code, mark);
        // A negative index means the code was not found; the casts below rely on this check.
        ASSERT_GE(at, 0);
        const auto e = recorder->entries()[static_cast<size_t>(at)];
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.value, c.value);
        const auto* info = recorder->payload<CompetitiveAnswerInfo>(static_cast<size_t>(at));
        // Checks both directions: a failure with a payload is as wrong as a success without one.
        EXPECT_EQ(info != nullptr, c.payload);
        if (info && std::string(c.what) == "begin ok") {
            EXPECT_EQ(info->version, QStringLiteral("v1"));
            EXPECT_EQ(info->status, QStringLiteral("READY"));
            EXPECT_EQ(info->totalTime, 10000);
        }
    }
    settleAcks();
    // Ten cases must leave ten records, so a second signal for one reply, or an extra error code,
    // fails here.
    EXPECT_EQ(recorder->size(), std::size(cases));
}

TEST_F(CompetitiveChannel, Events) {
    size_t mark = recorder->size();
    // The packet is a JSON array with the event name first and its argument after it.
    rawEvent(
        R"(["competitive_answer_begin",{"version":"v9","status":"READY","remainTime":5000,"readyTime":3}])");
    int at = indexOf(SignalEventType::COMPETITIVE_ANSWER_BEGIN, mark);
    ASSERT_GE(at, 0);
    const auto* begun = recorder->payload<CompetitiveAnswerInfo>(static_cast<size_t>(at));
    ASSERT_NE(begun, nullptr);
    EXPECT_EQ(begun->version, QStringLiteral("v9"));
    EXPECT_EQ(begun->remainTime, 5000);
    EXPECT_EQ(begun->readyTime, 3);

    mark = recorder->size();
    rawEvent(
        R"(["competitive_answer_completed",{"status":"COMPLETED","userId":"u2","name":"Bo","competeSuccess":true}])");
    at = indexOf(SignalEventType::COMPETITIVE_ANSWER_COMPLETED, mark);
    ASSERT_GE(at, 0);
    const auto* done = recorder->payload<CompetitiveAnswerInfo>(static_cast<size_t>(at));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->name, QStringLiteral("Bo"));
    EXPECT_TRUE(done->competeSuccess);

    // An empty code list means the event is dropped. For closed, a status of "close" in any letter
    // case decides: it passes even with success false, while "OPEN", a missing status or a
    // non-object argument is dropped. Begin is dropped when version is missing or a number,
    // completed when status is missing or the argument is an array.
    struct Case {
        const char* packet;
        std::vector<int> codes;
    } const cases[] = {
        {R"(["competitive_answer_closed",{"status":"CLOSE"}])",
         {SignalEventType::COMPETITIVE_ANSWER_CLOSED}},
        {R"(["competitive_answer_closed",{"success":false,"status":"OPEN"}])", {}},
        {R"(["competitive_answer_closed",{"success":false,"status":"close"}])",
         {SignalEventType::COMPETITIVE_ANSWER_CLOSED}},
        {R"(["competitive_answer_closed",{"success":"true"}])", {}},
        {R"(["competitive_answer_closed","close"])", {}},
        {R"(["competitive_answer_closed"])", {}},
        {R"(["competitive_answer_begin",{"status":"READY"}])", {}},
        {R"(["competitive_answer_begin",{"version":7}])", {}},
        {R"(["competitive_answer_completed",{"version":"v9"}])", {}},
        {R"(["competitive_answer_completed",[{"status":"x"}]])", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet);
        mark = recorder->size();
        rawEvent(c.packet);
        EXPECT_EQ(codesSince(mark), c.codes);
    }
    // The closed events carry no payload.
    for (size_t i = 0; i < recorder->size(); ++i)
        if (recorder->entries()[i].code == SignalEventType::COMPETITIVE_ANSWER_CLOSED) {
            EXPECT_EQ(recorder->entries()[i].payload, nullptr);
        }
}

TEST_F(CompetitiveChannel, AnAcknowledgementAfterItsChannelIsGoneDoesNothing) {
    const char* reply = R"([{"success":true,"data":{"version":"late"}}])";
    // Marks the point from which this request is looked up, both for the wait and for the late
    // reply.
    const size_t records = server.recordCount();
    // Built by hand on the same session as the facade's channel, so that the test decides when it
    // is destroyed.
    auto* channel = new CCompetitiveAnswerSocket(impl());
    channel->beginCompetitiveAnswer();
    // Without this wait the channel could be deleted before the server has a request to answer.
    ASSERT_TRUE(waitServerEvent("competitive_answer_begin", records));
    delete channel;
    // The reply goes out only now, after the channel is gone.
    ASSERT_TRUE(rawAck("competitive_answer_begin", reply, records));
    settleAcks();
    EXPECT_EQ(recorder->count(SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK), 0u);

    // The same reply reaches a channel that is still there.
    const size_t mark = recorder->size();
    // A fresh count makes the reply answer this second request and not the first one. That the
    // signal now arrives shows the reply itself is valid, so the zero above is due to the deleted
    // channel.
    const size_t later = server.recordCount();
    control()->beginCompetitiveAnswer();
    ASSERT_TRUE(rawAck("competitive_answer_begin", reply, later));
    EXPECT_GE(indexOf(SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK, mark), 0);
}

TEST(CompetitiveReader, PresentKeysOnly) {
    CompetitiveAnswerInfo info;
    // Values set beforehand show that keys absent from the JSON leave their fields alone.
    info.status = QStringLiteral("kept");
    info.totalTime = 42;
    info.remainTime = 9;
    // Three of these values have the wrong type for their field: the fraction overwrites 9 with 0,
    // the number gives an empty userId and the text "yes" reads as false.
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(
        json(R"({"version":"v","remainTime":1.5,"userId":3,"competeSuccess":"yes"})"), &info);
    EXPECT_EQ(info.status, QStringLiteral("kept"));
    EXPECT_EQ(info.totalTime, 42);
    EXPECT_EQ(info.version, QStringLiteral("v"));
    EXPECT_EQ(info.remainTime, 0) << "a fractional number reads as 0";
    EXPECT_EQ(info.userId, QString());
    EXPECT_FALSE(info.competeSuccess);
    // Large times pass through whole.
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(json(R"({"readyTime":9007199254740993})"),
                                                         &info);
    // This is 2^53 + 1, which a double cannot hold; a reader going through double would give
    // 9007199254740992.
    EXPECT_EQ(info.readyTime, 9007199254740993LL);
    // A null target must be tolerated, and the array on the next line must leave the info
    // unchanged.
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(json(R"({"status":"x"})"), nullptr);
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(json("[1]"), &info);
    EXPECT_EQ(info.status, QStringLiteral("kept"));
}

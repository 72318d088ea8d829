// The shared channel frame on its own: readers, the body builder, the
// acknowledgement rule, the event shapes, delivery checks and the lifetime
// guard. No server: acknowledgements and messages are built from JSON text.
#include "featurechannel_testutil.h"

#include "channels/channelframe.h"
#include "core/messageconvert.h"

#include <atomic>
#include <thread>

using namespace KtVoSocketTest;
using namespace KtVoChannel;

namespace {

// Filler handed to handleAck below: it gets the reply's data and the payload to fill. The number
// of names it finds is what the acknowledgement table checks.
void fillNames(const sio::message::ptr& data, RandomSelectionInfo& info) {
    appendStrings(data, "names", info.selectorUserAllNames);
}

// Fixture without server or session. The frame functions are called directly and what they deliver
// through the CSocketControl singleton is read back from the recorder.
class ChannelFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Called for its effect only: the singleton exists before the recorder is built.
        CSocketControl::instance();
        recorder = std::make_unique<SignalRecorder>();
    }
    void TearDown() override {
        // Checked after each test, so a problem noted by the recorder fails the test even if its
        // own checks passed.
        EXPECT_TRUE(recorder->problems().isEmpty()) << qPrintable(recorder->problems().join('\n'));
    }
    // Needs at least one entry, since back() on an empty list is undefined; callers assert the
    // size first.
    SignalRecorder::Entry last() const { return recorder->entries().back(); }

    std::unique_ptr<SignalRecorder> recorder;
};

}  // namespace

TEST_F(ChannelFrame, Readers) {
    const sio::message::ptr o =
        json(R"({"i":7,"d":2.5,"big":4294967297,"s":"t","b":true,"l":["a",1,"b",null],"n":null})");
    EXPECT_EQ(readInt32(o, "i", -1), 7);
    EXPECT_EQ(readInt32(o, "d", -1), -1) << "a fractional number is no integer";
    // 4294967297 is 2^32 + 1, so the low 32 bits are 1. readInt below returns the full value.
    EXPECT_EQ(readInt32(o, "big"), 1) << "narrowed to 32 bits";
    EXPECT_EQ(readInt(o, "big"), 4294967297LL);
    EXPECT_EQ(readDouble(o, "i"), 7.0);
    EXPECT_TRUE(isInteger(member(o, "i")));
    EXPECT_FALSE(isInteger(member(o, "d")));
    // A null message is a valid argument and simply is no integer.
    EXPECT_FALSE(isInteger(sio::message::ptr()));

    // appendStrings adds to what is there and takes only text elements: from ["a",1,"b",null] it
    // adds a and b. A key that is no array, or is absent, adds nothing.
    QList<QString> strings{"kept"};
    appendStrings(o, "l", strings);
    appendStrings(o, "s", strings);
    appendStrings(o, "missing", strings);
    EXPECT_EQ(strings, (QList<QString>{"kept", "a", "b"}));

    // The take functions differ from the read functions in that they tell an absent key from a
    // wrong one. Absent leaves the variable alone; present with another type overwrites it with
    // the default, here -2.
    int i = 5;
    takeInt(o, "missing", i);
    EXPECT_EQ(i, 5) << "an absent key leaves the field";
    takeInt(o, "s", i, -2);
    EXPECT_EQ(i, -2) << "a present key of another type gives the default";
    qint64 wide = 0;
    takeInt(o, "big", wide);
    EXPECT_EQ(wide, 4294967297LL);
    bool b = false;
    takeBool(o, "b", b);
    EXPECT_TRUE(b);
    // The key "n" is present with the value null, so it counts as another type and resets b to
    // false.
    takeBool(o, "n", b);
    EXPECT_FALSE(b);
    QString text = QStringLiteral("kept");
    takeText(o, "missing", text);
    EXPECT_EQ(text, QStringLiteral("kept"));
    // An integer is not turned into text; the earlier "kept" is replaced by an empty string.
    takeText(o, "i", text);
    EXPECT_EQ(text, QString());
    double d = 0;
    // The other way round an integer is accepted where a double is wanted.
    takeDouble(o, "i", d);
    EXPECT_EQ(d, 7.0);
}

TEST_F(ChannelFrame, TextRules) {
    // Matches are counted inside words and without regard to case: "enclosed and closet" has one
    // in each word, giving 2. The closed-twice rule wants exactly two, so three matches no longer
    // qualify.
    struct Case {
        const char* text;
        int closes;
        bool closedTwice;
    } const cases[] = {
        {"", 0, false},
        {"close", 1, false},
        {"Close failed, already closed", 2, true},
        {"CLOSECLOSE", 2, true},
        {"enclosed and closet", 2, true},
        {"close close close", 3, false},
        {"cl ose", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(countIgnoringCase(QString::fromUtf8(c.text), QStringLiteral("close")), c.closes);
        EXPECT_EQ(saysClosedTwice(QString::fromUtf8(c.text)), c.closedTwice);
    }
    // The text comes back unchanged here, which lets the acknowledgement table compare with the
    // plain English fallback.
    EXPECT_EQ(translated("failed to begin selector"), QStringLiteral("failed to begin selector"));
}

TEST_F(ChannelFrame, BodyBuilder) {
    // The integer is -(2^53 + 1), which a double cannot hold exactly, so a detour through floating
    // point would change the last digit. A null QString in a list becomes "", and a null message
    // becomes JSON null.
    const Body body = Body()
                          .integer("n", -9007199254740993LL)
                          .number("d", 1.5)
                          .text("t", QStringLiteral("a\"b\u3001"))
                          .flag("f", true)
                          .texts("l", {QStringLiteral("x"), QString()})
                          .null("z")
                          .value("o", Body().integer("k", 1).message())
                          .value("missing", sio::message::ptr());
    QString text;
    KtVoSocket::messageToJsonText(text, body.message());
    // The keys come out sorted, not in the order of the calls. The raw literal is split so that
    // U+3001 can be inserted as a character, showing that it is written unescaped.
    EXPECT_EQ(
        text,
        QStringLiteral(
            R"({"d":1.5,"f":true,"l":["x",""],"missing":null,"n":-9007199254740993,"o":{"k":1},"t":"a\"b)") +
            QChar(0x3001) + QStringLiteral(R"(","z":null})"));
    // A body converts to an argument list with itself as the one argument, so it can be passed
    // straight to a send.
    const sio::message::list args = body;
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(jsonText(textsMessage({"a", "b"})), QStringLiteral(R"(["a","b"])"));
    EXPECT_EQ(jsonText(integerMessage(3)), QStringLiteral("3"));
    // At the top level a null message gives no text at all, unlike the null member in the body
    // above, which is written out.
    EXPECT_EQ(jsonText(sio::message::ptr()), QString());
}

TEST_F(ChannelFrame, AcknowledgementRule) {
    const char* kFailed = "failed to begin selector";
    const SignalEventType code = SignalEventType::SELECTOR_BEGIN_ACK;
    // Each row pairs a rule with a reply and the one delivery it must cause. In the closing row
    // "closed, close" contains the word twice, so the failure counts as success: value 0 and still
    // no payload. With values(1, 2) success reports 1 and failure 2.
    struct Case {
        const char* what;
        AckRule rule;
        const char* reply;
        SignalEventType code;
        const char* text;
        int value;
        // 0 differs from -1: an empty data object still gives a payload with no names, while data
        // of the wrong kind, such as 5, gives none. In the list form the filler gets an array,
        // finds no "names" key in it and leaves the payload empty.
        int names;  // -1: no payload
    } const cases[] = {
        {"plain success", AckRule("l", code),
         R"([{"success":true,"data":{"names":["a"],"desc":"d"}}])", code, "", 0, 1},
        {"desc from data", AckRule("l", code).descFromData(),
         R"([{"success":true,"data":{"names":[],"desc":"d"}}])", code, "d", 0, 0},
        {"success without data", AckRule("l", code).descFromData(),
         R"([{"success":true,"data":5}])", code, "", 0, -1},
        {"failure desc", AckRule("l", code).fallback(kFailed), R"([{"success":false,"desc":"x"}])",
         code, "x", -1, -1},
        {"failure msg", AckRule("l", code), R"([{"success":false,"msg":"m"}])", code, "m", -1, -1},
        {"failure empty text", AckRule("l", code).fallback(kFailed), R"([{"success":false}])", code,
         kFailed, -1, -1},
        {"failure always fixed", AckRule("l", code).fallback(kFailed, true),
         R"([{"success":false,"desc":"x"}])", code, kFailed, -1, -1},
        {"empty reply", AckRule("l", code).fallback(kFailed), "[]", code, kFailed, -1, -1},
        {"reply no object", AckRule("l", code), "[3]", code, "", -1, -1},
        {"closing rule", AckRule("l", code).closedTwiceIsSuccess().fallback(kFailed),
         R"([{"success":false,"desc":"closed, close"}])", code, "closed, close", 0, -1},
        {"other code and values",
         AckRule("l", code).failureAs(SignalEventType::ACK_ERROR).values(1, 2),
         R"([{"success":false,"desc":"x"}])", SignalEventType::ACK_ERROR, "x", 2, -1},
        {"other values on success", AckRule("l", code).values(1, 2),
         R"([{"success":true,"data":{}}])", code, "", 1, 0},
        {"list form", AckRule("l", code).listForm(), R"([{"success":true,"data":["a"]}])", code, "",
         0, 0},
        {"list form, object data", AckRule("l", code).listForm(), R"([{"success":true,"data":{}}])",
         code, "", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t mark = recorder->size();
        handleAck<RandomSelectionInfo>(c.rule, ackArgs(c.reply), fillNames);
        // Exactly one delivery per reply, also for the empty and the malformed ones; this also
        // makes last() valid.
        ASSERT_EQ(recorder->size(), mark + 1);
        const auto e = last();
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.value, c.value);
        // The payload must be there exactly when the row expects a name count, so the check works
        // in both directions.
        ASSERT_EQ(e.payload != nullptr, c.names >= 0);
        if (e.payload) {
            EXPECT_EQ(recorder->payload<RandomSelectionInfo>(mark)->selectorUserAllNames.size(),
                      c.names);
        }
    }

    // Silent sides free what they made; red-packet codes go out on their own signal.
    const size_t mark = recorder->size();
    handleAck<RandomSelectionInfo>(AckRule("l", code).silentOnSuccess(),
                                   ackArgs(R"([{"success":true,"data":{"names":["a"]}}])"),
                                   fillNames);
    // Used without a payload type, the handler needs no filler. An empty reply counts as a
    // failure, so this rule keeps it silent.
    handleAck(AckRule("l", code).silentOnFailure(), ackArgs("[]"));
    EXPECT_EQ(recorder->size(), mark);
    handleAck(AckRule("red_packet_state", SignalEventType::RED_PACKET_STATE_ACK).onRedPackets(),
              ackArgs(R"([{"success":true}])"));
    ASSERT_EQ(recorder->size(), mark + 1);
    EXPECT_EQ(last().channel, SignalChannel::RedPackets);
}

TEST_F(ChannelFrame, EventShapes) {
    auto fillUser = [](const sio::message::ptr& m, KtUserInfo& u) {
        CSocketControlImpl::parseUserInfo(m, u);
    };
    // Object form with and without acceptance; anything but an object gives nothing.
    size_t mark = recorder->size();
    // One of these four calls delivers. The second has an empty userId and is turned down by the
    // acceptance function, the third passes an array and the fourth a null message.
    objectEvent<KtUserInfo>(SignalEventType::USER_CONNECT, json(R"({"userId":"a"})"), fillUser);
    objectEvent<KtUserInfo>(SignalEventType::USER_CONNECT, json(R"({"userId":""})"), fillUser,
                            [](const KtUserInfo& u) { return !u.userId.isEmpty(); });
    objectEvent<KtUserInfo>(SignalEventType::USER_CONNECT, json("[1]"), fillUser);
    objectEvent<KtUserInfo>(SignalEventType::USER_CONNECT, sio::message::ptr(), fillUser);
    ASSERT_EQ(recorder->size(), mark + 1);
    EXPECT_EQ(recorder->payload<KtUserInfo>(mark)->userId, QStringLiteral("a"));
    EXPECT_EQ(last().text, QString());
    EXPECT_EQ(last().value, 0);

    // Chunk form: objects only, an empty array still delivers, other messages nothing.
    mark = recorder->size();
    // The 1 and the "x" are skipped without spoiling the chunk, so the list holds a and b, and b
    // is at index 1.
    chunkEvent<KtUserInfo>(SignalEventType::USER_CONNECT_CHUNK,
                           json(R"([{"userId":"a"},1,"x",{"userId":"b"}])"), fillUser);
    chunkEvent<KtUserInfo>(SignalEventType::USER_CONNECT_CHUNK, json("[]"), fillUser);
    chunkEvent<KtUserInfo>(SignalEventType::USER_CONNECT_CHUNK, json(R"({"userId":"a"})"),
                           fillUser);
    ASSERT_EQ(recorder->size(), mark + 2);
    const auto* users = recorder->payload<QList<KtUserInfo>>(mark);
    ASSERT_EQ(users->size(), 2);
    EXPECT_EQ((*users)[1].userId, QStringLiteral("b"));
    EXPECT_TRUE(recorder->payload<QList<KtUserInfo>>(mark + 1)->isEmpty());

    // Chunk into a map: a repeated key keeps the last value.
    mark = recorder->size();
    chunkEventInto<SignalUserIntMap>(SignalEventType::REFRESH_USER_COIN_CHUNK,
                                     json(R"([{"userId":"a","n":1},{"userId":"a","n":2}])"),
                                     [](const sio::message::ptr& e, SignalUserIntMap& map) {
                                         map.insert(readString(e, "userId"), readInt32(e, "n"));
                                     });
    ASSERT_EQ(recorder->size(), mark + 1);
    EXPECT_EQ(*recorder->payload<SignalUserIntMap>(mark), (SignalUserIntMap{{"a", 2}}));

    // Integer form.
    mark = recorder->size();
    // The value returned by the filler becomes the value of the delivered code, hence the 7
    // checked at the end.
    auto fillSeq = [](qint64 v, CommonQuestionAck& a) {
        a.questionSeq = static_cast<int>(v);
        return 7;
    };
    // Only a real JSON integer counts: 1.0 is a floating-point number and "12" is text, so neither
    // delivers anything.
    integerEvent<CommonQuestionAck>(SignalEventType::END_QUESTION, json("12"), fillSeq);
    integerEvent<CommonQuestionAck>(SignalEventType::END_QUESTION, json("1.0"), fillSeq);
    integerEvent<CommonQuestionAck>(SignalEventType::END_QUESTION, json(R"("12")"), fillSeq);
    ASSERT_EQ(recorder->size(), mark + 1);
    EXPECT_EQ(recorder->payload<CommonQuestionAck>(mark)->questionSeq, 12);
    EXPECT_EQ(last().value, 7);
}

TEST_F(ChannelFrame, APayloadOfTheWrongTypeIsFreedNotDelivered) {
    // QuestionInfo is not the payload type of either code. The code, text and value still go out,
    // but with a null payload, so a receiver that casts by code never sees a foreign object.
    deliver(SignalEventType::SELECTOR_CLOSE, QStringLiteral("t"), 3, new QuestionInfo());
    deliver(SignalEventType::SELECTOR_BEGIN, QString(), 0, new QuestionInfo());
    ASSERT_EQ(recorder->size(), 2u);
    for (const auto& e : recorder->entries()) EXPECT_EQ(e.payload, nullptr);
    EXPECT_EQ(recorder->entries()[0].text, QStringLiteral("t"));
    EXPECT_EQ(recorder->entries()[0].value, 3);
}

TEST_F(ChannelFrame, PageForward) {
    std::vector<std::pair<QString, QString>> got;
    std::mutex mutex;
    // Connected without a context object, the lambda runs directly in the emitting thread. It
    // refers to locals of this test, so it must be disconnected before they go out of scope.
    const auto c =
        QObject::connect(CSocketControl::instance(), &CSocketControl::sigWhiteboardDataEvent,
                         [&](QString event, QString text) {
                             std::lock_guard<std::mutex> lock(mutex);
                             got.emplace_back(event, text);
                         });
    // An event without data is still forwarded, with empty text.
    forwardToPage("doorexam_end", sio::message::ptr());
    forwardToPage("doorexam_rank_show", json(R"({"rank":[1]})"));
    QObject::disconnect(c);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(QStringLiteral("doorexam_end"), QString()));
    EXPECT_EQ(got[1], std::make_pair(QStringLiteral("doorexam_rank_show"),
                                     QStringLiteral(R"({"rank":[1]})")));
}

TEST_F(ChannelFrame, LifetimeGuard) {
    // Held by pointer so that the test can end the life while callbacks made from it still exist.
    auto life = std::make_unique<ChannelLife>();
    std::atomic<int> calls{0};
    const sio::socket::ack_callback ack =
        guardedAck(*life, [&](const sio::message::list&) { ++calls; });
    ack(sio::message::list());
    EXPECT_EQ(calls.load(), 1);

    // Ending the life waits for a handler that is running.
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    const sio::socket::ack_callback slow = guardedAck(*life, [&](const sio::message::list&) {
        inside = true;
        // The pause keeps the handler running long enough for the reset below to meet it halfway.
        std::this_thread::sleep_for(150ms);
        finished = true;
    });
    std::thread network([&] { slow(sio::message::list()); });
    // Without this wait the life could end before the handler had started; it would then never
    // run, and finished would stay false.
    ASSERT_TRUE(eventually([&] { return inside.load(); }));
    // Destroying the life blocks until the running handler returns. If it did not wait, finished
    // would most likely still be false in the next check.
    life.reset();
    EXPECT_TRUE(finished.load()) << "the guard ended while its handler ran";
    // Joined only after the check, since joining first would let the handler finish and hide a
    // guard that did not wait.
    network.join();

    // Afterwards every callback does nothing, also one made before.
    ack(sio::message::list());
    // Calling after the end is allowed: the callbacks can outlive the life, and the count stays at
    // the 1 from the first call.
    slow(sio::message::list());
    EXPECT_EQ(calls.load(), 1);
    // The callback for replies nobody needs is still a real callable, not an empty function.
    EXPECT_TRUE(ignoredAck() != nullptr);
}

TEST_F(ChannelFrame, SendingWithoutSession) {
    // A null session is reported by the return value; neither form raises a code.
    EXPECT_FALSE(sendGuarded(nullptr, "x"));
    send(nullptr, "x");  // logged and dropped
    EXPECT_EQ(recorder->size(), 0u);
}

// Little blackboard and version notice: the open acknowledgement's write
// into CKtVoCore, the page records of the events, the drawing data for the
// page; the open request and the events once over the wire.
#include "classroomstate_util.h"
#include "socket_testutil.h"

#include "session/ktvocore.h"

#include <mutex>

using namespace KtVoSocketTest;

namespace {

// Fixture for tests that share one piece of state, the m_flexibleBlackboard record of the
// CKtVoCore singleton. Handlers are mostly called directly through event() or impl(), their codes
// are read from the recorder, and text meant for the page is gathered in pages by a connection
// that lives from SetUp to TearDown.
class Blackboard : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        // The core outlives a single test, so the record is put back to its defaults here and
        // again in TearDown. The tests rely on this start state: seq and pageNum at -1 and opened
        // false.
        CKtVoCore::instance()->m_flexibleBlackboard = LittleBlackBoard();
        // With a direct connection the lambda runs in whichever thread emits the signal, with no
        // event loop needed. That is why pages is guarded by the mutex.
        pageConn = QObject::connect(
            control(), &CSocketControl::sigLittleBlackBoardEvent, control(),
            [this](QString event, QString json) {
                std::lock_guard<std::mutex> lock(mutex);
                pages.append(event + QLatin1Char('|') + json);
            },
            Qt::DirectConnection);
    }
    void TearDown() override {
        // The lambda captures this, so it is disconnected before the fixture's members go away;
        // the control object may go on emitting after the test.
        QObject::disconnect(pageConn);
        CKtVoCore::instance()->m_flexibleBlackboard = LittleBlackBoard();
        SocketSessionTest::TearDown();
    }
    // Feeds a message to one handler in-process, from JSON text, so no server or connection is
    // needed.
    void event(CSocketControlImpl::EventHandler handler, const std::string& name,
               const std::string& json) {
        callEvent(impl(), handler, name, json);
    }
    QStringList pageMessages() {
        // Returns a copy made under the lock, so a caller can look through it while further
        // messages arrive.
        std::lock_guard<std::mutex> lock(mutex);
        return pages;
    }

    QMetaObject::Connection pageConn;
    std::mutex mutex;
    QStringList pages;
};

}  // namespace

TEST_F(Blackboard, OpenAcknowledgementWritesTheCore) {
    // A reference into the singleton, not a copy, so the later checks see what each
    // acknowledgement wrote.
    const LittleBlackBoard& board = CKtVoCore::instance()->m_flexibleBlackboard;
    // A refused request must not touch the core even if it carries data: the seq 9 here is never
    // stored. With an empty desc the logged error comes from msg, while the next call has its text
    // in desc.
    impl()->on_open_flexible_blackboard_ack(
        ackOf(R"({"success":false,"desc":"","msg":"teacher only","data":{"seq":9}})"));
    impl()->on_open_flexible_blackboard_ack(ackOf(R"({"success":false,"desc":"busy"})"));
    // Three malformed replies follow: success with an array as data, no argument at all, and a
    // bare number. They raise no code and leave the record at its defaults.
    impl()->on_open_flexible_blackboard_ack(ackOf(R"({"success":true,"data":[3]})"));
    impl()->on_open_flexible_blackboard_ack(sio::message::list());
    impl()->on_open_flexible_blackboard_ack(ackOf("5"));
    EXPECT_EQ(recorder->size(), 0u);
    EXPECT_EQ(board.seq, -1);
    EXPECT_EQ(board.pageNum, -1);
    EXPECT_FALSE(board.opened);
    EXPECT_TRUE(log->contains(
        QStringLiteral("==on_open_flexible_blackboard_ack  error: \"teacher only\"")));
    EXPECT_TRUE(
        log->contains(QStringLiteral("==on_open_flexible_blackboard_ack  error: \"busy\"")));
    // The entry log line is written before the reply is judged, so the five rejected replies count
    // as 5.
    EXPECT_EQ(log->count(QStringLiteral("==open blackboard ack")), 5);

    impl()->on_open_flexible_blackboard_ack(
        ackOf(R"({"success":true,"data":{"seq":3,"pageNum":1}})"));
    // Only the first well-formed success raises the code. It has no payload, because the result is
    // read from the core.
    ASSERT_EQ(recorder->codes(), std::vector<int>{SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK});
    EXPECT_EQ(recorder->entries()[0].payload, nullptr);
    EXPECT_EQ(board.seq, 3);
    EXPECT_EQ(board.pageNum, 1);
    EXPECT_TRUE(board.opened);

    // Missing keys read as 0.
    impl()->on_open_flexible_blackboard_ack(ackOf(R"({"success":true,"data":{}})"));
    // An empty object is still a valid success: a second code is raised, and seq goes from 3 to 0
    // and pageNum from 1 to 0. They do not fall back to the -1 of a fresh record.
    EXPECT_EQ(recorder->size(), 2u);
    EXPECT_EQ(board.seq, 0);
    EXPECT_EQ(board.pageNum, 0);
    EXPECT_TRUE(board.opened);
}

TEST_F(Blackboard, OtherAcknowledgementsOnlyLog) {
    impl()->on_close_flexible_blackboard_ack(ackOf(R"({"success":true})"));
    impl()->on_switch_flexible_blackboard_page_ack(ackOf(R"({"success":false})"));
    // This reply has the same form as a good open reply, with seq 2, yet the core must keep its
    // -1; only the open acknowledgement writes there.
    impl()->on_flexible_blackboard_page_ack(ackOf(R"({"success":true,"data":{"seq":2}})"));
    EXPECT_EQ(recorder->size(), 0u);
    EXPECT_TRUE(log->contains(QStringLiteral("==close blackboard")));
    EXPECT_TRUE(log->contains(QStringLiteral("==on_switch_flexible_blackboard_page_ack")));
    EXPECT_EQ(CKtVoCore::instance()->m_flexibleBlackboard.seq, -1);
}

TEST_F(Blackboard, EventsDeliverPageRecords) {
    using I = CSocketControlImpl;
    // No event below carries 11, so finding it unchanged at the end proves that none of them wrote
    // to the core.
    CKtVoCore::instance()->m_flexibleBlackboard.seq = 11;
    event(&I::on_open_flexible_blackboard_event, "open_flexible_blackboard",
          R"({"seq":3,"pageNum":2})");
    event(&I::on_close_flexible_blackboard_event, "close_flexible_blackboard",
          R"({"seq":3,"pageNum":2})");
    event(&I::on_switch_flexible_blackboard_page_event, "switch_flexible_blackboard_page",
          R"({"seq":3,"pageNum":4294967298})");
    event(&I::on_open_flexible_blackboard_event, "open_flexible_blackboard", R"({})");
    // Not an object: nothing.
    event(&I::on_open_flexible_blackboard_event, "open_flexible_blackboard", "[1]");
    event(&I::on_close_flexible_blackboard_event, "close_flexible_blackboard", "null");
    event(&I::on_switch_flexible_blackboard_page_event, "switch_flexible_blackboard_page", "3");
    // A well-formed object, but this event is only logged; it adds no fifth code to the list
    // below.
    event(&I::on_flexible_blackboard_page_event, "flexible_blackboard_page", R"({"seq":1})");

    ASSERT_EQ(recorder->codes(), (std::vector<int>{SignalEventType::OPEN_FLEXIBLE_BLACKBOARD,
                                                   SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD,
                                                   SignalEventType::SWITCH_FLEXIBLE_BLACKBOARD_PAGE,
                                                   SignalEventType::OPEN_FLEXIBLE_BLACKBOARD}));
    // Each pair is seq and page number. The close event sent pageNum 2 but delivers 0, so the page
    // is dropped there. The switch event sent 4294967298, which is 2^32 + 2 and narrows to 2. The
    // empty object gives {0, 0}.
    const SignalIntPair want[] = {{3, 2}, {3, 0}, {3, 2}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const auto* page = recorder->payload<SignalIntPair>(i);
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(*page, want[i]) << i;
        EXPECT_EQ(recorder->entries()[i].value, 0);
    }
    // The events only inform the classroom.
    EXPECT_EQ(CKtVoCore::instance()->m_flexibleBlackboard.seq, 11);
    // The log counts include the rejected messages: open was called with two objects and one
    // array, making 3, while close and switch had one good and one bad message each.
    EXPECT_EQ(log->count(QStringLiteral("==socket event: on_open_flexible_blackboard_event")), 3);
    EXPECT_EQ(log->count(QStringLiteral("==socket event: on_close_flexible_blackboard_event")), 2);
    EXPECT_EQ(log->count(QStringLiteral("==on_switch_flexible_blackboard_page_event")), 2);
    EXPECT_EQ(log->count(QStringLiteral("==on_flexible_blackboard_page_event")), 1);
}

TEST_F(Blackboard, DrawingDataGoesToThePage) {
    using I = CSocketControlImpl;
    // The text reaches the page as rebuilt JSON, not as the bytes received: key "a" comes before
    // "z" although it was sent after it, while array order, null and the escaped quote are kept.
    event(&I::on_flexible_blackboard_data_event, "flexible_blackboard_data",
          R"({"z":[1,2.5,"t\"q"],"a":{"b":null,"c":true}})");
    event(&I::on_flexible_blackboard_data_event, "flexible_blackboard_data", R"([{"a":1}])");
    event(&I::on_flexible_blackboard_data_event, "flexible_blackboard_data", R"("text")");
    EXPECT_EQ(pageMessages(),
              QStringList{QStringLiteral(
                  R"(flexible_blackboard_data|{"a":{"b":null,"c":true},"z":[1,2.5,"t\"q"]})")});
    // Drawing data bypasses the classroom codes altogether. The array and the plain string were
    // logged, hence 3 lines, but produced no page message.
    EXPECT_EQ(recorder->size(), 0u);
    EXPECT_EQ(log->count(QStringLiteral("==on_flexible_blackboard_data_event")), 3);
}

TEST_F(Blackboard, VersionNotice) {
    using I = CSocketControlImpl;
    event(&I::on_version_obsolete_event, "version_obsolete",
          R"({"operEventName":"x","operType":"y","supportedVersion":"3.0","alertMsg":"请升级"})");
    // An alertMsg that is not text still raises the code, with empty text. The array in the next
    // call is no object and raises nothing, which leaves two codes for three calls.
    event(&I::on_version_obsolete_event, "version_obsolete", R"({"alertMsg":5})");
    event(&I::on_version_obsolete_event, "version_obsolete", R"(["alertMsg"])");
    const auto e = recorder->entries();
    ASSERT_EQ(recorder->codes(), (std::vector<int>{SignalEventType::VERSION_OBSOLETE,
                                                   SignalEventType::VERSION_OBSOLETE}));
    EXPECT_EQ(e[0].text, QStringLiteral("请升级"));
    EXPECT_EQ(e[0].value, 0);
    EXPECT_TRUE(e[1].text.isEmpty());
}

TEST_F(Blackboard, OverTheWire) {
    connectTo();
    // The reply has to be in place before the requests are sent, since the server answers each of
    // them with it.
    ASSERT_TRUE(cannedAck(server, "open_flexible_blackboard",
                          R"([{"success":true,"data":{"seq":3,"pageNum":1}}])"));
    // Remembers how many records the server already has, so that serverEvents looks only at what
    // this test sends.
    const size_t from = server.recordCount();
    // A seq of 0 is left out of the request, giving args [{}], while 3 is sent as {"seq":3}.
    control()->openFlexibleBlackboard(0);
    control()->openFlexibleBlackboard(3);
    ASSERT_GE(recorder->waitFor(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK), 0);
    // waitFor returns on the first acknowledgement, so the second one needs a wait of its own.
    ASSERT_TRUE(eventually(
        [&] { return recorder->count(SignalEventType::OPEN_FLEXIBLE_BLACKBOARD_ACK) == 2; }));
    // The server's record of a request can come after its reply.
    ASSERT_TRUE(eventually([&] { return serverEvents("open_flexible_blackboard", from).size() == 2; }));
    const auto sent = serverEvents("open_flexible_blackboard", from);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].line.find(R"("args":[{}])"), std::string::npos) << sent[0].line;
    EXPECT_NE(sent[1].line.find(R"("args":[{"seq":3}])"), std::string::npos) << sent[1].line;
    EXPECT_TRUE(CKtVoCore::instance()->m_flexibleBlackboard.opened);

    ASSERT_TRUE(serverEmit("close_flexible_blackboard", R"({"seq":3})"));
    ASSERT_TRUE(serverEmit("flexible_blackboard_data", R"({"k":[1]})"));
    ASSERT_GE(recorder->waitFor(SignalEventType::CLOSE_FLEXIBLE_BLACKBOARD), 0);
    // The page text arrives by another signal than the close code, so having seen the code does
    // not mean it is there yet.
    ASSERT_TRUE(eventually([&] { return pageMessages().size() == 1; }));
    EXPECT_EQ(pageMessages().front(), QStringLiteral(R"(flexible_blackboard_data|{"k":[1]})"));
}

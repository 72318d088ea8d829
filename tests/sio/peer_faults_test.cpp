// The client against what a server may do that the suite's reference server
// never does on its own: hand-written bad packets, broken handshakes, closes
// without a disconnect packet, half-closed links, a refused namespace, and
// payloads well over the reference server's default limit.
#include "sio_testutil.h"

#include <atomic>
#include <future>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace KtVoSioTest;
using sio::message;

namespace {

// An acknowledgement callback that records its calls and shows whether the
// client still holds it. Its state lives as long as the callback does.
class AckProbe {
public:
    sio::socket::ack_callback callback() {
        std::shared_ptr<State> st = m_state;
        std::shared_ptr<int> token = m_token;
        return [st, token](const message::list& args) {
            if (st->calls++ == 0) st->reply.set_value(args);
        };
    }
    std::future<message::list> reply() { return m_state->reply.get_future(); }
    int calls() const { return m_state->calls.load(); }
    // From now on true once the client let the callback go.
    std::function<bool()> released() {
        std::weak_ptr<int> w = m_token;
        m_token.reset();
        return [w] { return w.expired(); };
    }

private:
    struct State {
        std::promise<message::list> reply;
        std::atomic<int> calls{0};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

std::string jsonString(const std::string& s) {
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    return sb.GetString();
}

// The bare WebSocket peer of tests/sio/harness/raw_server.js.
class SioRawPeer : public ::testing::Test {
protected:
    void startPeer(const std::string& handshake = std::string()) {
        ServerOptions o;
        o.script = "raw_server.js";
        o.handshake = handshake;
        std::string error;
        ASSERT_TRUE(peer.start(o, error)) << error;
    }

    size_t connections() const {
        return peer.countIf([](const Record& r) { return r.ev() == "connection"; });
    }

    NodeServer peer;
    ClientEvents ev;
    LogCapture log;
    sio::client client;
};

}  // namespace

TEST_F(SioRawPeer, EachBadPacketIsDroppedWithOneErrorAndTheNextEventArrives) {
    startPeer();
    std::mutex m;
    std::vector<int64_t> got;
    std::condition_variable cv;
    client.socket()->on("ok", [&](sio::event& e) {
        std::lock_guard<std::mutex> l(m);
        got.push_back(e.get_message()->get_int());
        cv.notify_all();
    });
    client.socket()->on("ev", [&](sio::event&) { ADD_FAILURE() << "a bad packet was delivered"; });
    recordListeners(client, ev);
    client.connect(peer.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());

    const std::string deep = std::string(400, '[') + std::string(400, ']');
    struct Row {
        const char* what;
        std::string frame;
        const char* reason;  // in the error line
    } rows[] = {
        {"nesting beyond the limit", "42[\"ev\"," + deep + "]", "nesting deeper"},
        {"number beyond a double", "42[\"ev\",{\"big\":1e400}]", "not JSON"},
        {"dangling placeholder", "451-[\"ev\",{\"_placeholder\":true,\"num\":4}]", "placeholder"},
        {"event name not a string", "42[7,\"x\"]", "does not fit"},
        {"event payload an object", "42{\"a\":1}", "does not fit"},
        {"acknowledgement without id", "43[1]", "does not fit"},
        {"bad JSON", "42[\"ev\",{\"a\":]", "not JSON"},
        {"truncated JSON", "42[\"ev\",\"abc", "not JSON"},
        {"unknown packet type", "49[\"ev\"]", "unknown packet type"},
    };
    int64_t next = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const size_t before = log.errors().size();
        ASSERT_TRUE(peer.command(R"({"cmd":"send","text":)" + jsonString(r.frame) + "}"));
        if (r.frame.rfind("451-", 0) == 0) {
            ASSERT_TRUE(peer.command(R"({"cmd":"sendbin","bin":"QUJD"})"));
        }
        ASSERT_TRUE(peer.command(R"({"cmd":"send","text":"42[\"ok\",)" + std::to_string(next) + "]\"}"));
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, 5s, [&] { return !got.empty() && got.back() == next; }));
        l.unlock();
        auto errors = log.errors();
        ASSERT_EQ(errors.size(), before + 1) << ::testing::PrintToString(errors);
        EXPECT_NE(errors.back().find(r.reason), std::string::npos) << errors.back();
        if (r.frame.find("[\"ev\",") != std::string::npos) {
            EXPECT_NE(errors.back().find("event \"ev\""), std::string::npos) << errors.back();
        }
        ++next;
    }
    EXPECT_EQ(ev.count("nsp_close"), 0u);
    EXPECT_EQ(connections(), 1u);
}

TEST_F(SioRawPeer, ABrokenHandshakeIsRetriedTheConfiguredTimesThenFails) {
    for (const char* handshake : {"0{not json", "0{\"sid\":\"\"}", "0[1,2]"}) {
        SCOPED_TRACE(handshake);
        peer.stop();
        startPeer(handshake);
        ClientEvents e;
        sio::client c;
        recordListeners(c, e);
        c.set_reconnect_attempts(2);
        c.set_reconnect_delay(20);
        c.set_reconnect_delay_max(40);
        c.connect(peer.url());
        ASSERT_GE(e.waitFor("fail", 10000ms), 0) << ::testing::PrintToString(e.names());
        EXPECT_EQ(e.count("close"), 0u);
        EXPECT_EQ(e.count("reconnect:"), 2u);
        // The first try and two attempts (the peer's records come through a pipe).
        EXPECT_TRUE(eventually([&] { return connections() >= 3; }, 5000ms));
        EXPECT_EQ(connections(), 3u);
        EXPECT_TRUE(eventually([&] { return c.canIDeleteIt(); }, 5000ms));
        c.sync_close();
    }
}

TEST_F(SioRawPeer, NoPayloadLimitNamedMeansNoneIsImposed) {
    startPeer();  // its handshake names no maxPayload
    recordListeners(client, ev);
    client.connect(peer.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    AckProbe probe;
    client.socket()->emit("big", message::list(std::string(2500000, 'y')), probe.callback());
    auto f = probe.reply();
    ASSERT_EQ(f.wait_for(10s), std::future_status::ready) << ::testing::PrintToString(log.errors());
    EXPECT_EQ(f.get().at(0)->get_string().size(), 2500000u);
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
}

TEST_F(SioRawPeer, ASendIntoAClosingLinkIsRequeuedNotDropped) {
    startPeer();
    recordListeners(client, ev);
    client.set_logs_verbose();
    client.set_reconnect_delay(50);
    client.connect(peer.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());

    // The link is closing (the peer's close frame came) but not yet closed:
    // emits now meet a WebSocket that refuses to send.
    AckProbe lost;
    client.socket()->emit("noack", message::list("never answered"), lost.callback());
    auto lostReleased = lost.released();
    ASSERT_TRUE(peer.waitFor([](const Record& r) { return r.ev() == "frame" && r.str("text").rfind("42", 0) == 0; },
                             5000ms));
    ASSERT_TRUE(peer.command(R"({"cmd":"halfclose"})"));
    std::vector<std::unique_ptr<AckProbe>> probes;
    ASSERT_TRUE(eventually(
        [&] {
            probes.push_back(std::make_unique<AckProbe>());
            client.socket()->emit("probe", message::list(sio::int_message::create(static_cast<int64_t>(probes.size()))),
                                  probes.back()->callback());
            return log.contains("send failed");
        },
        3000ms));
    // Every probe that met the closing link is answered on the next one.
    ASSERT_GE(ev.waitFor("nsp_close:/", 5000ms), 0);
    const size_t mark = ev.size();
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    auto& last = *probes.back();
    auto f = last.reply();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(f.get().at(0)->get_int(), static_cast<int64_t>(probes.size()));
    for (const auto& e : log.errors()) EXPECT_EQ(e.find("refused"), std::string::npos) << e;

    // The packet that went out on the lost link is not waited for any more.
    EXPECT_TRUE(lostReleased());
    EXPECT_EQ(lost.calls(), 0);
    EXPECT_TRUE(log.contains("dropped with the lost connection"));
}

// ---------------------------------------------------------------- the reference server

namespace {

class SioPeerFaults : public ServerTest {
protected:
    void connect(int attempts = -1) {
        recordListeners(client, ev);
        client.set_reconnect_delay(50);
        client.set_reconnect_attempts(attempts);
        client.connect(server.url());
        ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    }

    ClientEvents ev;
    LogCapture log;
    sio::client client;
};

}  // namespace

TEST_F(SioPeerFaults, AClose1000WithoutDisconnectIsADropAndLaterEmitsAreAcked) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"echo","echo":true})"));
    connect();
    ASSERT_TRUE(server.command(R"({"cmd":"wsclose","code":1000,"reason":"idle"})"));
    ASSERT_GE(ev.waitFor("nsp_close:/", 5000ms), 0);
    const size_t mark = ev.size();
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    EXPECT_EQ(ev.count("close:"), 0u);
    AckProbe probe;
    client.socket()->emit("echo", message::list("after"), probe.callback());
    auto f = probe.reply();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(f.get().at(0)->get_string(), "after");
}

TEST_F(SioPeerFaults, ARefusedRootNamespaceIsReportedOnceAndGivenUp) {
    ASSERT_TRUE(server.command(R"({"cmd":"reject","message":"middleware says no"})"));
    std::atomic<int> errors{0};
    client.socket()->on_error([&](const message::ptr&) { ++errors; });
    recordListeners(client, ev);
    client.set_reconnect_delay(20);
    client.connect(server.url());
    ASSERT_TRUE(eventually([&] { return errors.load() > 0; }, 10000ms));
    // The link is closed by us, and nothing asks again.
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.ev() == "ws_close"; }, 5000ms));
    EXPECT_TRUE(eventually([&] { return client.canIDeleteIt(); }, 5000ms));
    std::this_thread::sleep_for(300ms);  // fifteen retry delays: none may come
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(recordsOf("engine_open").size(), 1u);
    EXPECT_EQ(ev.count("reconnect"), 0u);
    EXPECT_FALSE(client.opened());

    // A new connect asks again.
    ASSERT_TRUE(server.command(R"({"cmd":"reject"})"));
    const size_t mark = ev.size();
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
}

TEST_F(SioPeerFaults, HalfAnEmojiInChatTextArrivesAsAReplacementCharacter) {
    connect();
    std::promise<std::string> text;
    client.socket()->on("chat", [&](sio::event& e) { text.set_value(e.get_message()->get_string()); });
    // The server's JSON.stringify writes the lone half as an escape.
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"chat","args":["hi \ud83d!"]})"));
    auto f = text.get_future();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready) << ::testing::PrintToString(log.errors());
    EXPECT_EQ(f.get(), "hi \xef\xbf\xbd!");
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
}

TEST_F(SioPeerFaults, AcksOfPacketsLostWithTheLinkAreDroppedOnReconnection) {
    connect();
    AckProbe probe;
    client.socket()->emit("unanswered", message::list("x"), probe.callback());
    ASSERT_TRUE(waitServerEvent("unanswered"));
    auto released = probe.released();
    EXPECT_FALSE(released());
    const size_t mark = ev.size();
    ASSERT_TRUE(server.command(R"({"cmd":"drop"})"));
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    EXPECT_TRUE(released());
    EXPECT_EQ(probe.calls(), 0);
}

TEST(SioLargePayload, AFourMegabyteStringRoundTrips) {
    NodeServer server;
    ServerOptions o;
    o.maxHttpBufferSize = 64 * 1024 * 1024;
    o.quiet = true;
    std::string error;
    ASSERT_TRUE(server.start(o, error)) << error;
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"echo","echo":true})"));
    ClientEvents ev;
    sio::client client;
    recordListeners(client, ev);
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    std::string big(4 * 1024 * 1024, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    big.replace(1000, 4, "\xe4\xb8\xad\"");  // a character of three bytes and a quote to escape
    AckProbe probe;
    client.socket()->emit("echo", message::list(big), probe.callback());
    auto f = probe.reply();
    ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(f.get().at(0)->get_string() == big);
    client.sync_close();
}

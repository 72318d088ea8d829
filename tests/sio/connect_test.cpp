// Connecting to the reference server: order of the listeners, session id,
// the request path and query.
#include "sio_testutil.h"

using namespace KtVoSioTest;

namespace {

class SioConnect : public ServerTest {};

}  // namespace

TEST_F(SioConnect, OrderSessionIdAndQueryAsSent) {
    ClientEvents ev;  // outlives the client, whose destructor reports the close
    sio::client c;
    recordListeners(c, ev);
    std::string sidSeenInHandshake;
    c.set_handshake_listener([&] {
        sidSeenInHandshake = c.get_sessionid();
        ev.add("handshake");
    });
    EXPECT_EQ(c.get_sessionid(), "");
    EXPECT_FALSE(c.opened());

    const std::map<std::string, std::string> query = {
        {"lessonUID", "1234567"}, {"role", "TEACHER"},  {"token", "t+o/k=e&n x%\xe4\xbd\xa0"},
        {"version", "2.3.0"},     {"ua", "QT_PC"},      {"bu", "VO"},
        {"deviceId", ""}};
    c.connect(server.url(), query);
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    EXPECT_EQ(ev.names(), (std::vector<std::string>{"open", "handshake", "nsp_open:/"}));
    EXPECT_TRUE(c.opened());

    // The server's records may trail what the client saw.
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.ev() == "engine_open"; }, 5000ms));
    auto opens = recordsOf("engine_open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(c.get_sessionid(), opens[0].str("sid"));
    EXPECT_EQ(sidSeenInHandshake, opens[0].str("sid"));
    EXPECT_EQ(opens[0].str("url").rfind("/socket.io/?EIO=4&transport=websocket&", 0), 0u)
        << opens[0].str("url");

    // Query keys and values arrive exactly as given, after EIO and transport.
    const rapidjson::Value* q = opens[0].get("query");
    ASSERT_TRUE(q && q->IsArray());
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& pair : q->GetArray())
        got.emplace_back(pair[0].GetString(), std::string(pair[1].GetString(), pair[1].GetStringLength()));
    std::vector<std::pair<std::string, std::string>> want = {{"EIO", "4"}, {"transport", "websocket"}};
    for (const auto& kv : query) want.emplace_back(kv.first, kv.second);
    EXPECT_EQ(got, want);

    // The namespace "/" was asked for after the handshake.
    EXPECT_TRUE(server.waitFor([](const Record& r) { return r.isPacket("in", "message") && r.str("data") == "0"; },
                               5000ms));
    c.sync_close();
}

TEST_F(SioConnect, ConnectWhileOpenHasNoEffectAndClosedClientStartsAgain) {
    ClientEvents ev;  // outlives the client, whose destructor reports the close
    sio::client c;
    recordListeners(c, ev);
    c.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    c.connect(server.url());
    c.connect(server.url(), {{"x", "y"}});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recordsOf("engine_open").size(), 1u);
    std::string firstSid = c.get_sessionid();

    c.sync_close();
    EXPECT_GE(ev.waitFor("close:normal", 1ms), 0);
    // A closed client connects again on its own thread, with a new session.
    c.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, 4), 0) << ::testing::PrintToString(ev.names());
    EXPECT_TRUE(eventually([&] { return recordsOf("engine_open").size() == 2u; }));
    EXPECT_NE(c.get_sessionid(), firstSid);
    EXPECT_FALSE(c.get_sessionid().empty());
}

TEST_F(SioConnect, SocketIsKeptAndNamespaceStateFollowsTheServer) {
    ClientEvents ev;  // outlives the client, whose destructor reports the close
    sio::client c;
    recordListeners(c, ev);
    sio::socket::ptr s = c.socket();
    EXPECT_EQ(s, c.socket("/"));
    EXPECT_EQ(s, c.socket(""));
    EXPECT_EQ(s->get_namespace(), "/");
    EXPECT_FALSE(s->is_connected());
    c.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    EXPECT_TRUE(s->is_connected());
    EXPECT_EQ(s, c.socket());
    c.sync_close();
    EXPECT_FALSE(s->is_connected());
}

TEST_F(SioConnect, UnusableAddressFailsWithoutRetry) {
    ClientEvents ev;  // outlives the client, whose destructor reports the close
    sio::client c;
    recordListeners(c, ev);
    c.set_reconnect_attempts(3);
    c.set_reconnect_delay(10);
    c.connect("ftp://127.0.0.1:1/?token=SECRET");
    ASSERT_GE(ev.waitFor("fail", 5000ms), 0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ev.names(), std::vector<std::string>{"fail"});
}

// Reconnection: the delay formula, the attempt counter, which closes are
// retried, a connect during the wait, and dead-link detection by ping.
#include "sio_testutil.h"

using namespace KtVoSioTest;

namespace {

class SioReconnect : public ServerTest {
protected:
    ClientEvents ev;
    sio::client client;
};

std::vector<std::string> withPrefix(const std::vector<std::string>& names, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
    return out;
}

}  // namespace

TEST_F(SioReconnect, DelaysFollowTheFormulaThenFailThenNothing) {
    recordListeners(client, ev);
    client.set_reconnect_attempts(6);
    client.set_reconnect_delay(40);
    client.set_reconnect_delay_max(200);
    const uint16_t port = refusedPort();
    client.connect("http://127.0.0.1:" + std::to_string(port));
    ASSERT_GE(ev.waitFor("fail", 15000ms), 0) << ::testing::PrintToString(ev.names());

    // wait = min(delay * 1.5^attempts made, max)
    const std::vector<std::string> want = {"reconnect:1:40",  "reconnect:2:60",  "reconnect:3:90",
                                           "reconnect:4:135", "reconnect:5:200", "reconnect:6:200",
                                           "fail"};
    EXPECT_EQ(ev.names(), want);
    auto e = ev.entries();
    const long delays[] = {40, 60, 90, 135, 200, 200};
    for (size_t i = 0; i + 1 < e.size(); ++i) {
        long gap = msBetween(e[i].at, e[i + 1].at);
        EXPECT_GE(gap, delays[i] - 2) << "after " << e[i].what;
        EXPECT_LT(gap, delays[i] + 1500) << "after " << e[i].what;
    }
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(ev.size(), want.size());
    EXPECT_TRUE(client.canIDeleteIt());
}

TEST_F(SioReconnect, ASecondOutageGetsTheFullAttemptsAgain) {
    TcpProxy proxy(server.port());
    recordListeners(client, ev);
    client.set_reconnect_attempts(3);
    client.set_reconnect_delay(120);
    client.connect(proxy.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);

    proxy.setMode(TcpProxy::Mode::Refuse);
    ASSERT_GE(ev.waitFor("reconnect:2:180"), 0) << ::testing::PrintToString(ev.names());
    proxy.setMode(TcpProxy::Mode::Pass);
    size_t mark = ev.size();
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    EXPECT_EQ(ev.count("fail"), 0u);

    mark = ev.size();
    proxy.setMode(TcpProxy::Mode::Refuse);
    ASSERT_GE(ev.waitFor("fail", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    auto names = ev.names();
    std::vector<std::string> second(names.begin() + static_cast<long>(mark), names.end());
    EXPECT_EQ(second, (std::vector<std::string>{"nsp_close:/", "reconnect:1:120", "reconnect:2:180",
                                                "reconnect:3:270", "fail"}));
}

// Which ends of a connection are retried.
TEST_F(SioReconnect, CloseClassification) {
    struct Row {
        const char* how;
        const char* command;  // server command; empty: the client closes
        bool retried;
    } rows[] = {
        {"client close", "", false},
        {"server 41 for /", R"({"cmd":"kick","close":false})", false},
        {"server 41 and engine close", R"({"cmd":"kick","close":true})", false},
        {"remote close 1000 without a disconnect", R"({"cmd":"wsclose","code":1000})", true},
        {"remote close 1001", R"({"cmd":"wsclose","code":1001})", true},
        {"remote close 4000", R"({"cmd":"wsclose","code":4000})", true},
        {"TCP reset", R"({"cmd":"drop"})", true},
        {"engine close packet", R"({"cmd":"raw","text":"1"})", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        ClientEvents e;
        sio::client c;
        recordListeners(c, e);
        c.set_reconnect_delay(50);
        c.set_reconnect_attempts(3);
        c.connect(server.url());
        ASSERT_GE(e.waitFor("nsp_open:/"), 0);
        const size_t mark = e.size();
        const std::string firstSid = c.get_sessionid();
        if (*r.command)
            ASSERT_TRUE(server.command(r.command));
        else
            c.close();
        ASSERT_GE(e.waitFor("nsp_close:/", 5000ms, mark), 0) << ::testing::PrintToString(e.names());
        if (r.retried) {
            ASSERT_GE(e.waitFor("nsp_open:/", 5000ms, mark), 0) << ::testing::PrintToString(e.names());
            auto names = e.names();
            // A reconnection reports like a first connection, with a new session.
            EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(mark), names.end()),
                      (std::vector<std::string>{"nsp_close:/", "reconnect:1:50", "open", "handshake",
                                                "nsp_open:/"}));
            EXPECT_EQ(withPrefix(names, "close").size(), 0u);
            EXPECT_FALSE(c.get_sessionid().empty());
            EXPECT_NE(c.get_sessionid(), firstSid);
        } else {
            ASSERT_GE(e.waitFor("close:normal", 5000ms, mark), 0) << ::testing::PrintToString(e.names());
            std::this_thread::sleep_for(250ms);
            EXPECT_EQ(e.count("reconnect"), 0u);
            EXPECT_EQ(e.count("open"), 1u);
            EXPECT_TRUE(eventually([&] { return c.canIDeleteIt(); }, 5000ms));
        }
        c.sync_close();
    }
}

TEST_F(SioReconnect, ADropWithNoAttemptsLeftIsReportedAsACloseByDrop) {
    recordListeners(client, ev);
    client.set_reconnect_attempts(0);
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    ASSERT_TRUE(server.command(R"({"cmd":"drop"})"));
    ASSERT_GE(ev.waitFor("close:drop", 5000ms), 0) << ::testing::PrintToString(ev.names());
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ev.names(), (std::vector<std::string>{"open", "handshake", "nsp_open:/", "nsp_close:/", "close:drop"}));
}

TEST_F(SioReconnect, ConnectDuringTheWaitConnectsAtOnce) {
    TcpProxy proxy(server.port());
    proxy.setMode(TcpProxy::Mode::Refuse);
    recordListeners(client, ev);
    client.set_reconnect_attempts(5);
    client.set_reconnect_delay(20000);
    client.connect(proxy.url());
    ASSERT_GE(ev.waitFor("reconnect:1:20000"), 0) << ::testing::PrintToString(ev.names());
    proxy.setMode(TcpProxy::Mode::Pass);
    auto t0 = Clock::now();
    client.connect(proxy.url());
    ASSERT_GE(ev.waitFor("nsp_open:/", 5000ms), 0) << ::testing::PrintToString(ev.names());
    EXPECT_LT(msSince(t0), 3000);
    // The cancelled wait does not fire a second connection later.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(recordsOf("engine_open").size(), 1u);
}

TEST_F(SioReconnect, APingThatNeverComesIsADrop) {
    server.stop();
    ServerOptions o;
    o.pingInterval = 300;
    o.pingTimeout = 200;
    startServer(o);
    TcpProxy proxy(server.port());
    recordListeners(client, ev);
    client.set_reconnect_delay(100);
    client.connect(proxy.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    // Every ping is answered.
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.isPacket("in", "pong"); }, 3000ms));

    proxy.setMode(TcpProxy::Mode::Freeze);
    auto t0 = Clock::now();
    int i = ev.waitFor("nsp_close:/", 5000ms);
    ASSERT_GE(i, 0) << ::testing::PrintToString(ev.names());
    long took = msBetween(t0, ev.entries()[static_cast<size_t>(i)].at);
    // interval + timeout, plus a margin for a loaded machine
    EXPECT_LE(took, 300 + 200 + 700) << "drop seen after " << took << " ms";
    ASSERT_GE(ev.waitFor("reconnect:1:100", 2000ms), 0) << ::testing::PrintToString(ev.names());

    const size_t mark = ev.size();
    proxy.setMode(TcpProxy::Mode::Pass);
    ASSERT_GE(ev.waitFor("nsp_open:/", 15000ms, mark), 0) << ::testing::PrintToString(ev.names());
}

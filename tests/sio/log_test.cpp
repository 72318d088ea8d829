// The log of a whole session, ours and the WebSocket layer's, never holds the query's
// token.
#include "sio_testutil.h"

#include <future>

using namespace KtVoSioTest;

namespace {

class SioLog : public ServerTest {};

}  // namespace

TEST_F(SioLog, AWholeSessionNeverLogsTheToken) {
    const std::string secret = "SECRET-7f3a9c";
    TcpProxy proxy(server.port());
    LogCapture log;
    {
        ClientEvents ev;
        sio::client c;
        c.set_logs_verbose();
        recordListeners(c, ev);
        c.set_reconnect_delay(50);
        c.set_reconnect_attempts(2);
        c.connect(proxy.url() + "/?token=" + secret, {{"token", "tok+/=&" + secret}, {"role", "TEACHER"}});
        ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
        ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"req","args":[{"success":true}]})"));
        std::promise<void> acked;
        c.socket()->emit("req", sio::message::list("body"), [&](const sio::message::list&) { acked.set_value(); });
        ASSERT_EQ(acked.get_future().wait_for(5s), std::future_status::ready);

        // A drop and a reconnection, then a failure and a connection again.
        size_t mark = ev.size();
        ASSERT_TRUE(server.command(R"({"cmd":"drop"})"));
        ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0);
        mark = ev.size();
        proxy.setMode(TcpProxy::Mode::Refuse);
        ASSERT_GE(ev.waitFor("fail", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
        proxy.setMode(TcpProxy::Mode::Pass);
        mark = ev.size();
        c.connect(proxy.url(), {{"token", secret}});
        ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0);
        c.canIDeleteIt();
        c.forceClear();
    }
    auto lines = log.lines();
    ASSERT_GT(lines.size(), 10u);
    bool sawTransport = false;
    for (const auto& l : lines) {
        EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("token"), std::string::npos) << l.text;
        if (l.text.rfind("websocket: ", 0) == 0) sawTransport = true;
    }
    EXPECT_TRUE(sawTransport) << "the WebSocket layer's lines do not reach the log";
    EXPECT_TRUE(log.contains("client_impl::canIDeleteIt: "));
    EXPECT_TRUE(log.contains("client_impl::forceClear: "));
}

TEST_F(SioLog, QuietKeepsOnlyErrors) {
    LogCapture log;
    {
        ClientEvents ev;
        sio::client c;
        c.set_logs_quiet();
        recordListeners(c, ev);
        c.connect(server.url());
        ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
        c.sync_close();
    }
    for (const auto& l : log.lines()) EXPECT_EQ(l.level, sio::log_level::error) << l.text;
}

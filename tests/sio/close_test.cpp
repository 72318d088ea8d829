// Closing: asynchronous and synchronous close, closing from inside a
// handler, canIDeleteIt, forceClear, abandoned clients and sockets that
// outlive their client.
#include "sio_testutil.h"

#include <future>

#include "internal/client_impl.h"

using namespace KtVoSioTest;
using sio::message;

namespace {

class SioClose : public ServerTest {
protected:
    void connect(sio::client& c, ClientEvents& e) {
        recordListeners(c, e);
        c.connect(server.url());
        ASSERT_GE(e.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(e.names());
    }

    // The WebSocket close the server saw.
    bool serverSawClose(int code, const std::string& reason) {
        return server.waitFor(
            [&](const Record& r) {
                return r.ev() == "ws_close" && r.num("code") == code && r.str("reason") == reason;
            },
            5000ms);
    }
};

}  // namespace

TEST_F(SioClose, CloseReturnsAtOnceAndSyncCloseJoins) {
    ClientEvents ev;
    sio::client c;
    EXPECT_TRUE(c.canIDeleteIt());  // no loop before the first connect
    connect(c, ev);
    EXPECT_FALSE(c.canIDeleteIt());

    auto t0 = Clock::now();
    c.close();
    EXPECT_LT(msSince(t0), 100);
    ASSERT_GE(ev.waitFor("close:normal", 5000ms), 0);
    EXPECT_TRUE(serverSawClose(1000, "End by user"));
    // The client said goodbye to the namespace before closing.
    EXPECT_TRUE(server.waitFor([](const Record& r) { return r.isPacket("in", "message") && r.str("data") == "1"; },
                               1000ms));
    EXPECT_TRUE(eventually([&] { return c.canIDeleteIt(); }, 5000ms));

    const size_t mark = ev.size();
    c.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0);
    c.sync_close();
    // Joined: the loop has ended and the close was reported before the return.
    EXPECT_TRUE(c.canIDeleteIt());
    EXPECT_GE(ev.waitFor("close:normal", 1ms, mark), 0);
    EXPECT_EQ(ev.names().back(), "close:normal");
}

TEST_F(SioClose, DestructorClosesSynchronously) {
    const int baseline = sio::client_impl::live_count();
    ClientEvents ev;
    {
        sio::client c;
        connect(c, ev);
        EXPECT_EQ(sio::client_impl::live_count(), baseline + 1);
    }
    // Closed, reported and joined before the destructor returned.
    EXPECT_EQ(ev.names().back(), "close:normal");
    EXPECT_EQ(sio::client_impl::live_count(), baseline);
    EXPECT_TRUE(serverSawClose(1000, "End by user"));
}

TEST_F(SioClose, SyncCloseFromInsideAHandlerDoesNotDeadlock) {
    ClientEvents ev;
    sio::client c;
    std::promise<long> returned;
    c.socket()->on("bye", sio::socket::event_listener([&](sio::event&) {
        auto t0 = Clock::now();
        c.sync_close();
        c.close();
        returned.set_value(msSince(t0));
    }));
    connect(c, ev);
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"bye","args":[]})"));
    auto f = returned.get_future();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_LT(f.get(), 100);
    ASSERT_GE(ev.waitFor("close:normal", 5000ms), 0);
    EXPECT_TRUE(eventually([&] { return c.canIDeleteIt(); }, 5000ms));
}

TEST_F(SioClose, DestroyedInsideItsOwnHandlerIsAbandonedAndReclaimed) {
    const int baseline = sio::client_impl::live_count();
    ClientEvents ev;
    auto c = std::make_unique<sio::client>();
    std::promise<void> destroyed;
    std::atomic<int> laterCalls{0};
    c->socket()->on("die", sio::socket::event_listener([&](sio::event&) {
        c.reset();  // the network thread destroys its own client
        destroyed.set_value();
    }));
    c->socket()->on("after", sio::socket::event_listener([&](sio::event&) { ++laterCalls; }));
    connect(*c, ev);
    EXPECT_EQ(sio::client_impl::live_count(), baseline + 1);
    c->set_close_listener([&](const sio::client::close_reason&) { ++laterCalls; });
    c->set_socket_close_listener([&](const std::string&) { ++laterCalls; });
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"die","args":[]})"));
    ASSERT_EQ(destroyed.get_future().wait_for(5s), std::future_status::ready);
    server.command(R"({"cmd":"emit","event":"after","args":[]})");
    EXPECT_TRUE(eventually([&] { return sio::client_impl::live_count() == baseline; }, 10000ms));
    EXPECT_EQ(laterCalls, 0);
    EXPECT_TRUE(serverSawClose(1000, "End by user"));
}

TEST_F(SioClose, ForceClearReportsTheNamespaceThenNeverCallsAgain) {
    const int baseline = sio::client_impl::live_count();
    ClientEvents ev;
    auto c = std::make_unique<sio::client>();
    std::atomic<int> handlerCalls{0};
    c->socket()->on("late", sio::socket::event_listener([&](sio::event&) { ++handlerCalls; }));
    connect(*c, ev);
    LogCapture log;
    auto s = c->socket();
    s->emit("q", message::list("x"), [&](const message::list&) { ++handlerCalls; });

    const size_t mark = ev.size();
    c->forceClear();
    // Reported synchronously, before forceClear returned.
    auto names = ev.names();
    ASSERT_EQ(names.size(), mark + 1);
    EXPECT_EQ(names[mark], "nsp_close:/");
    EXPECT_FALSE(s->is_connected());
    (void)c->canIDeleteIt();  // may be either while the loop winds down; it logs
    EXPECT_TRUE(log.contains("client_impl::forceClear: "));
    EXPECT_TRUE(log.contains("client_impl::canIDeleteIt: "));

    // Releasing it does not wait; it is reclaimed once its loop has ended.
    auto t0 = Clock::now();
    c.reset();
    EXPECT_LT(msSince(t0), 250);
    server.command(R"({"cmd":"emit","event":"late","args":[]})");
    EXPECT_TRUE(serverSawClose(1000, "End by user"));
    EXPECT_TRUE(eventually([&] { return sio::client_impl::live_count() == baseline; }, 10000ms));
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_EQ(ev.size(), mark + 1);  // no close, fail or reconnect report afterwards
    // A socket that outlived its client drops what it is given.
    s->emit("q", message::list("dropped"));
    EXPECT_TRUE(log.contains("emit of \"q\" dropped: the client is gone"));
    s->on("x", sio::socket::event_listener([](sio::event&) {}));
    s->close();
}

TEST_F(SioClose, ForceClearDropsAPendingReconnection) {
    TcpProxy proxy(server.port());
    ClientEvents ev;
    sio::client c;
    recordListeners(c, ev);
    c.set_reconnect_delay(300);
    c.connect(proxy.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    proxy.setMode(TcpProxy::Mode::Refuse);
    ASSERT_GE(ev.waitFor("reconnect:1:300"), 0);
    c.forceClear();
    const size_t mark = ev.size();
    proxy.setMode(TcpProxy::Mode::Pass);
    const int accepted = proxy.acceptedCount();
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(proxy.acceptedCount(), accepted);  // the timer never fired a connection
    EXPECT_EQ(ev.size(), mark);
    EXPECT_TRUE(eventually([&] { return c.canIDeleteIt(); }, 5000ms));
    c.connect(proxy.url());  // a cleared client stays closed
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(proxy.acceptedCount(), accepted);
}

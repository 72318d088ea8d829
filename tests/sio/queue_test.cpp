// Emits while the namespace is not connected wait in order and go out once it
// connects; a close drops them.
#include "sio_testutil.h"

#include <map>

using namespace KtVoSioTest;
using sio::message;

namespace {

constexpr int kPerThread = 25;

message::list tagged(const std::string& tag, int i) {
    return message::list{sio::string_message::create(tag), sio::int_message::create(i)};
}

class SioQueue : public ServerTest {
protected:
    // The "q" events the server received, per tag, in arrival order.
    std::map<std::string, std::vector<int>> received() {
        std::map<std::string, std::vector<int>> out;
        for (const auto& r : server.records()) {
            if (r.ev() != "event" || r.str("name") != "q") continue;
            const rapidjson::Value* a = r.get("args");
            if (!a || !a->IsArray() || a->Size() != 2) continue;
            out[(*a)[0].GetString()].push_back((*a)[1].GetInt());
        }
        return out;
    }

    bool waitAllReceived(const std::vector<std::string>& tags) {
        return eventually([&] {
            auto got = received();
            for (const auto& t : tags)
                if (got[t].size() < static_cast<size_t>(kPerThread)) return false;
            return true;
        });
    }

    static std::vector<int> upTo(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(i);
        return v;
    }

    // Declared before the client, which may still call listeners using them
    // while it closes.
    std::unique_ptr<TcpProxy> proxy;
    std::atomic<bool> emittedFromNet{false};
    std::atomic<int> handlerCalls{0};
    ClientEvents ev;
    sio::client client;
};

}  // namespace

TEST_F(SioQueue, EmitsBeforeTheFirstConnectFromThreeThreadsArriveInOrder) {
    recordListeners(client, ev);
    auto s = client.socket();
    // The network thread: the open listener runs before the namespace connects.
    client.set_open_listener([&] {
        ev.add("open");
        for (int i = 0; i < kPerThread; ++i) s->emit("q", tagged("net", i));
    });
    std::thread worker([&] {
        for (int i = 0; i < kPerThread; ++i) s->emit("q", tagged("worker", i));
    });
    for (int i = 0; i < kPerThread; ++i) s->emit("q", tagged("main", i));
    worker.join();
    client.connect(server.url());
    ASSERT_TRUE(waitAllReceived({"main", "worker", "net"})) << ::testing::PrintToString(received());
    auto got = received();
    EXPECT_EQ(got["main"], upTo(kPerThread));
    EXPECT_EQ(got["worker"], upTo(kPerThread));
    EXPECT_EQ(got["net"], upTo(kPerThread));
}

TEST_F(SioQueue, EmitsDuringAnOutageArriveAfterTheReconnect) {
    proxy = std::make_unique<TcpProxy>(server.port());
    recordListeners(client, ev);
    client.set_reconnect_delay(150);
    client.set_reconnect_delay_max(300);
    client.set_reconnect_attempts(50);
    auto s = client.socket();
    s->on("still_bound", sio::socket::event_listener([&](sio::event&) { ++handlerCalls; }));
    bool emittedFromNet = false;
    client.set_reconnect_listener([&](unsigned attempt, unsigned delay) {
        ev.add("reconnect:" + std::to_string(attempt) + ":" + std::to_string(delay));
        if (emittedFromNet) return;
        emittedFromNet = true;
        for (int i = 0; i < kPerThread; ++i) s->emit("q", tagged("net", i));
    });
    client.connect(proxy->url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);

    proxy->setMode(TcpProxy::Mode::Refuse);
    // A drop: the namespace reports its close, the client keeps trying.
    ASSERT_GE(ev.waitFor("nsp_close:/"), 0) << ::testing::PrintToString(ev.names());
    EXPECT_FALSE(s->is_connected());
    std::thread worker([&] {
        for (int i = 0; i < kPerThread; ++i) s->emit("q", tagged("worker", i));
    });
    for (int i = 0; i < kPerThread; ++i) s->emit("q", tagged("main", i));
    worker.join();
    ASSERT_GE(ev.waitFor("reconnect:2:225"), 0) << ::testing::PrintToString(ev.names());
    EXPECT_TRUE(received().empty());

    const size_t before = ev.size();
    proxy->setMode(TcpProxy::Mode::Pass);
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, before), 0) << ::testing::PrintToString(ev.names());
    ASSERT_TRUE(waitAllReceived({"main", "worker", "net"})) << ::testing::PrintToString(received());
    auto got = received();
    EXPECT_EQ(got["main"], upTo(kPerThread));
    EXPECT_EQ(got["worker"], upTo(kPerThread));
    EXPECT_EQ(got["net"], upTo(kPerThread));
    EXPECT_EQ(ev.count("close"), 0u);
    EXPECT_EQ(ev.count("fail"), 0u);

    // Handlers bound before the drop still work.
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"still_bound","args":[]})"));
    EXPECT_TRUE(eventually([&] { return handlerCalls.load() == 1; }));
}

TEST_F(SioQueue, CloseDropsTheWaitingEmits) {
    proxy = std::make_unique<TcpProxy>(server.port());
    recordListeners(client, ev);
    client.set_reconnect_delay(100);
    auto s = client.socket();

    std::atomic<int> lostAcks{0};
    s->emit("q", tagged("before_close", 0), [&](const message::list&) { ++lostAcks; });
    client.close();  // never connected: only the waiting packets go
    client.connect(proxy->url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    s->emit("q", tagged("after_first", 0));
    ASSERT_TRUE(eventually([&] { return received().count("after_first") == 1; }));

    proxy->setMode(TcpProxy::Mode::Refuse);
    ASSERT_GE(ev.waitFor("nsp_close:/"), 0);
    s->emit("q", tagged("during_outage", 0));
    client.close();
    ASSERT_GE(ev.waitFor("close:normal"), 0) << ::testing::PrintToString(ev.names());

    proxy->setMode(TcpProxy::Mode::Pass);
    const size_t mark = ev.size();
    client.connect(proxy->url());
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0);
    s->emit("q", tagged("after_second", 0));
    ASSERT_TRUE(eventually([&] { return received().count("after_second") == 1; }));
    auto got = received();
    EXPECT_EQ(got.count("before_close"), 0u);
    EXPECT_EQ(got.count("during_outage"), 0u);
    EXPECT_EQ(lostAcks, 0);
}

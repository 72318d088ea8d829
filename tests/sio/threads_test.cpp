// Concurrent use: emits and settings from several threads, drops in the
// middle, connect/close storms and forceClear while handlers run. Also run
// under ThreadSanitizer by scripts/test.d/sio.sh.
#include "sio_testutil.h"

#include <atomic>
#include <map>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace KtVoSioTest;
using sio::message;

namespace {

class SioThreads : public ServerTest {
protected:
    std::map<std::string, std::vector<int>> received(const std::string& event) {
        std::map<std::string, std::vector<int>> out;
        for (const auto& r : server.records()) {
            if (r.ev() != "event" || r.str("name") != event) continue;
            const rapidjson::Value* a = r.get("args");
            if (!a || !a->IsArray() || a->Size() != 2) continue;
            out[(*a)[0].GetString()].push_back((*a)[1].GetInt());
        }
        return out;
    }

    static message::list tagged(const std::string& tag, int i) {
        return message::list{sio::string_message::create(tag), sio::int_message::create(i)};
    }

    ClientEvents ev;
    sio::client client;
};

// How the scheduler treats the calling thread: its nice value and the length
// of the turns it asked for (0 on kernels that do not report them).
struct Turns {
    bool read = false;
    int nice = 0;
    uint64_t slice = 0;
};

Turns ownTurns() {
    struct {  // the kernel's struct sched_attr
        uint32_t size;
        uint32_t sched_policy;
        uint64_t sched_flags;
        int32_t sched_nice;
        uint32_t sched_priority;
        uint64_t sched_runtime;
        uint64_t sched_deadline;
        uint64_t sched_period;
    } a{};
    Turns t;
    t.read = ::syscall(SYS_sched_getattr, 0, &a, sizeof a, 0) == 0;
    t.nice = a.sched_nice;
    t.slice = a.sched_runtime;
    return t;
}

bool strictlyIncreasing(const std::vector<int>& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] <= v[i - 1]) return false;
    return true;
}

}  // namespace

TEST_F(SioThreads, ConcurrentEmitsWithAcknowledgements) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"echo","echo":true})"));
    recordListeners(client, ev);
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);

    constexpr int kThreads = 4, kEach = 100;
    std::atomic<int> acks{0}, wrong{0};
    std::atomic<bool> stop{false};
    std::thread fiddler([&] {
        // Settings and queries from yet another thread while traffic flows.
        while (!stop) {
            client.set_reconnect_delay(1000);
            client.set_handshake_listener([] {});
            client.socket()->on("noise", sio::socket::event_listener([](sio::event&) {}));
            (void)client.opened();
            (void)client.get_sessionid();
            (void)client.socket()->is_connected();
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string tag = "t" + std::to_string(t);
            for (int i = 0; i < kEach; ++i) {
                client.socket()->emit("echo", tagged(tag, i), [&, tag, i](const message::list& a) {
                    if (a.size() != 2 || a[0]->get_string() != tag || a[1]->get_int() != i) ++wrong;
                    ++acks;
                });
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_TRUE(eventually([&] { return acks.load() == kThreads * kEach; }, 20000ms)) << acks.load();
    stop = true;
    fiddler.join();
    EXPECT_EQ(wrong, 0);
    // The server's records may trail its acknowledgements.
    EXPECT_TRUE(eventually([&] {
        auto g = received("echo");
        for (int t = 0; t < kThreads; ++t)
            if (g["t" + std::to_string(t)].size() < static_cast<size_t>(kEach)) return false;
        return true;
    }));
    auto got = received("echo");
    for (int t = 0; t < kThreads; ++t) {
        auto& v = got["t" + std::to_string(t)];
        EXPECT_EQ(v.size(), static_cast<size_t>(kEach));
        EXPECT_TRUE(strictlyIncreasing(v));
    }
    client.sync_close();
}

TEST_F(SioThreads, EmitsAcrossDropsKeepPerThreadOrder) {
    recordListeners(client, ev);
    client.set_reconnect_delay(30);
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);

    constexpr int kThreads = 3;
    std::atomic<bool> stop{false};
    std::vector<int> last(kThreads, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            int i = 0;
            for (; !stop; ++i) {
                client.socket()->emit("seq", tagged("t" + std::to_string(t), i));
                std::this_thread::sleep_for(2ms);
            }
            client.socket()->emit("seq", tagged("t" + std::to_string(t), i));
            last[static_cast<size_t>(t)] = i;
        });
    }
    for (int d = 0; d < 2; ++d) {
        std::this_thread::sleep_for(100ms);
        const size_t mark = ev.size();
        ASSERT_TRUE(server.command(R"({"cmd":"drop"})"));
        ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    }
    std::this_thread::sleep_for(100ms);
    stop = true;
    for (auto& t : threads) t.join();
    // Packets in flight at a drop may be lost; what arrives is never reordered
    // or repeated, and what was emitted after the last reconnection arrives.
    EXPECT_TRUE(eventually([&] {
        auto got = received("seq");
        for (int t = 0; t < kThreads; ++t) {
            auto& v = got["t" + std::to_string(t)];
            if (v.empty() || v.back() != last[static_cast<size_t>(t)]) return false;
        }
        return true;
    }));
    auto got = received("seq");
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(strictlyIncreasing(got["t" + std::to_string(t)]));
    client.sync_close();
}

TEST_F(SioThreads, ConnectAndCloseFromManyThreads) {
    recordListeners(client, ev);
    client.set_reconnect_delay(20);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                switch ((i + t) % 4) {
                case 0: client.connect(server.url()); break;
                case 1: client.close(); break;
                case 2: client.socket()->emit("storm", tagged("x", i)); break;
                case 3: (void)client.canIDeleteIt(); break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1 + (i * 7 + t) % 5));
            }
        });
    }
    for (auto& t : threads) t.join();
    client.sync_close();
    EXPECT_TRUE(client.canIDeleteIt());
    EXPECT_FALSE(client.opened());
    // Still usable afterwards.
    const size_t mark = ev.size();
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/", 10000ms, mark), 0) << ::testing::PrintToString(ev.names());
    client.sync_close();
}

TEST_F(SioThreads, ForceClearWhileHandlersRun) {
    std::atomic<int> calls{0};
    client.socket()->on("tick", sio::socket::event_listener([&](sio::event&) {
        ++calls;
        std::this_thread::sleep_for(1ms);
    }));
    recordListeners(client, ev);
    client.connect(server.url());
    ASSERT_GE(ev.waitFor("nsp_open:/"), 0);
    ASSERT_TRUE(server.command(R"({"cmd":"burst","event":"tick","count":2000})"));
    ASSERT_TRUE(eventually([&] { return calls.load() >= 20; }));
    client.forceClear();
    const int atReturn = calls.load();
    const size_t events = ev.size();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(calls.load(), atReturn);
    EXPECT_LT(atReturn, 2000);
    EXPECT_EQ(ev.size(), events);
}

// The network thread asks for short turns for itself alone: at the priority
// of the thread that started it, and a thread it starts in turn (from a
// handler) takes the usual turns.
TEST_F(SioThreads, NetworkThreadTakesShortTurnsForItselfOnly) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    Turns starter, net, started;
    client.set_open_listener([&] {
        const Turns own = ownTurns();
        Turns child;
        std::thread([&child] { child = ownTurns(); }).join();
        std::lock_guard<std::mutex> l(m);
        net = own;
        started = child;
        done = true;
        cv.notify_all();
    });
    std::thread([&] {
        // A priority of its own, which the network thread started here inherits.
        ASSERT_EQ(::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 2), 0);
        starter = ownTurns();
        client.connect(server.url());
    }).join();
    std::unique_lock<std::mutex> l(m);
    ASSERT_TRUE(cv.wait_for(l, 10s, [&] { return done; }));
    ASSERT_TRUE(starter.read && net.read && started.read);
    EXPECT_EQ(starter.nice, 2);
    EXPECT_EQ(net.nice, starter.nice);
    EXPECT_EQ(started.nice, starter.nice);
    EXPECT_EQ(started.slice, starter.slice);
    if (starter.slice > 0) {
        EXPECT_LT(net.slice, starter.slice);
    }
}

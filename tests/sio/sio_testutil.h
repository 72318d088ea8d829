#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "internal/packet.h"
#include "sio_client.h"
#include "sio_harness.h"
#include "sio_json.h"

namespace KtVoSioTest {

using Clock = std::chrono::steady_clock;

// What a client's listeners reported, in order, with the time of each.
class ClientEvents {
public:
    struct Entry {
        std::string what;
        Clock::time_point at;
    };

    void add(const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back({what, Clock::now()});
        m_cv.notify_all();
    }

    // Index of the first entry from `from` on equal to `what`, or -1.
    int waitFor(const std::string& what, std::chrono::milliseconds timeout = 10000ms, size_t from = 0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        int found = -1;
        m_cv.wait_for(lock, timeout, [&] {
            for (size_t i = from; i < m_entries.size(); ++i)
                if (m_entries[i].what == what) {
                    found = static_cast<int>(i);
                    return true;
                }
            return false;
        });
        return found;
    }

    bool waitUntil(const std::function<bool(const std::vector<Entry>&)>& pred,
                   std::chrono::milliseconds timeout = 10000ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return pred(m_entries); });
    }

    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : entries()) out.push_back(e.what);
        return out;
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
    }

    size_t count(const std::string& prefix) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const auto& e : m_entries)
            if (e.what.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Entry> m_entries;
};

// Binds every listener of the client to the recorder: "open", "handshake",
// "fail", "close:normal"/"close:drop", "reconnect:<attempt>:<delay>",
// "nsp_open:<nsp>", "nsp_close:<nsp>".
inline void recordListeners(sio::client& c, ClientEvents& ev) {
    c.set_open_listener([&ev] { ev.add("open"); });
    c.set_handshake_listener([&ev] { ev.add("handshake"); });
    c.set_fail_listener([&ev] { ev.add("fail"); });
    c.set_close_listener([&ev](const sio::client::close_reason& r) {
        ev.add(r == sio::client::close_reason_normal ? "close:normal" : "close:drop");
    });
    c.set_reconnect_listener([&ev](unsigned attempt, unsigned delay) {
        ev.add("reconnect:" + std::to_string(attempt) + ":" + std::to_string(delay));
    });
    c.set_socket_open_listener([&ev](const std::string& nsp) { ev.add("nsp_open:" + nsp); });
    c.set_socket_close_listener([&ev](const std::string& nsp) { ev.add("nsp_close:" + nsp); });
}

// Captures the library's log lines while alive.
class LogCapture {
public:
    struct Line {
        sio::log_level level;
        std::string text;
    };
    LogCapture() {
        sio::set_log_sink([this](sio::log_level l, const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back({l, line});
        });
    }
    ~LogCapture() { sio::set_log_sink(nullptr); }
    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l.level == sio::log_level::error) out.push_back(l.text);
        return out;
    }
    bool contains(const std::string& part) const {
        for (const auto& l : lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

// Polls a condition with a bound.
inline bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds timeout = 10000ms) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (cond()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return cond();
}

inline long msSince(Clock::time_point t) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

inline long msBetween(Clock::time_point a, Clock::time_point b) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}

// A message as JSON text; binaries stay placeholders.
inline std::string write(const sio::message::ptr& m) {
    std::string out;
    std::vector<sio::message::binary_ptr> buffers;
    sio::to_json(m, out, buffers);
    return out;
}

// What the packet decoder answered, with the packet and the reason.
struct Decoded {
    sio::detail::packet_decoder::status status;
    sio::detail::packet p;
    std::string error;
};

// A test with a running Node server (plain WebSocket unless told otherwise).
// One server serves a suite's cases, reset between them while they start it
// the same way: a Node start is a fifth of a second.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { startServer(ServerOptions()); }
    static void TearDownTestSuite() { sharedServer().stop(); }

    void startServer(const ServerOptions& o) {
        std::string error;
        ASSERT_TRUE(server.startOrReset(o, error)) << error;
    }

    // Server records of one kind.
    std::vector<Record> recordsOf(const std::string& ev) const {
        std::vector<Record> out;
        for (const auto& r : server.records())
            if (r.ev() == ev) out.push_back(r);
        return out;
    }

    // Waits for a Socket.IO event received by the server.
    bool waitServerEvent(const std::string& name, Record* rec = nullptr,
                         std::chrono::milliseconds timeout = 10000ms, size_t from = 0) {
        return server.waitFor(
            [&](const Record& r) { return r.ev() == "event" && r.str("name") == name; }, timeout, from, rec);
    }

    static NodeServer& sharedServer() {
        static NodeServer shared;
        return shared;
    }
    NodeServer& server = sharedServer();
};

}  // namespace KtVoSioTest

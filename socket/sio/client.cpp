#include "sio_client.h"

#include <cmath>
#include <cstdint>
#include <limits>

#ifdef __linux__
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <boost/asio/post.hpp>

#include "internal/client_impl.h"
#include "internal/log.h"
#include "internal/url.h"
#include "sio_json.h"

namespace sio {

namespace {

std::atomic<int> g_liveImpls{0};

constexpr auto kSyncCloseBound = std::chrono::milliseconds(5000);
constexpr auto kDetachBound = std::chrono::milliseconds(2000);
// A yield of the network loop (see run_io) that takes longer than this ran
// someone else's work; the loop then does not yield for a while.
constexpr auto kYieldBound = std::chrono::microseconds(1000);
constexpr auto kYieldPause = std::chrono::seconds(1);
// The Engine.IO handshake must follow the WebSocket upgrade within this time.
constexpr auto kHandshakeTimeout = std::chrono::milliseconds(20000);

bool isAborted(const boost::system::error_code& ec) {
    return ec == boost::asio::error::operation_aborted;
}

// The network thread works in short bursts between waits: it asks the
// scheduler for short turns, so that its wake-up (a reply arrived, a caller
// posted) takes a core busy with a longer-running thread soon, instead of
// after that thread's whole turn. Its share of the processor and its nice
// value stay as they were; threads it starts take the usual turns again.
// Kernels that know no such request keep the default.
void requestShortTurns() {
#if defined(__linux__) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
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
    constexpr uint64_t kResetOnFork = 0x01;
    if (::syscall(SYS_sched_getattr, 0, &a, sizeof a, 0) != 0 || a.sched_policy != SCHED_OTHER) return;
    a.size = sizeof a;
    a.sched_flags = (a.sched_flags & kResetOnFork) | kResetOnFork;
    a.sched_runtime = 100000;  // ns: the shortest turn the scheduler grants
    (void)::syscall(SYS_sched_setattr, 0, &a, 0);
#endif
}

}  // namespace

// ---------------------------------------------------------------- client

client::client() : m_impl(std::make_shared<client_impl>()) {}

client::~client() {
    if (!m_impl->force_cleared()) m_impl->sync_close(kSyncCloseBound);
    m_impl->release_owner();
}

void client::set_open_listener(const con_listener& l) { m_impl->set_open_listener(l); }
void client::set_fail_listener(const con_listener& l) { m_impl->set_fail_listener(l); }
void client::set_close_listener(const close_listener& l) { m_impl->set_close_listener(l); }
void client::set_reconnect_listener(const reconnect_listener& l) { m_impl->set_reconnect_listener(l); }
void client::set_handshake_listener(const con_listener& l) { m_impl->set_handshake_listener(l); }
void client::set_socket_open_listener(const socket_listener& l) { m_impl->set_socket_open_listener(l); }
void client::set_socket_close_listener(const socket_listener& l) {
    m_impl->set_socket_close_listener(l);
}
void client::clear_con_listeners() { m_impl->clear_con_listeners(); }
void client::clear_socket_listeners() { m_impl->clear_socket_listeners(); }

void client::connect(const std::string& uri) { m_impl->connect(uri, {}); }
void client::connect(const std::string& uri, const std::map<std::string, std::string>& query) {
    m_impl->connect(uri, query);
}

sio::socket::ptr client::socket(const std::string& nsp) { return m_impl->get_socket(nsp); }

void client::close() { m_impl->close(); }
void client::sync_close() { m_impl->sync_close(kSyncCloseBound); }
bool client::opened() const { return m_impl->opened(); }
std::string client::get_sessionid() const { return m_impl->session_id(); }

void client::set_reconnect_attempts(int attempts) { m_impl->set_reconnect_attempts(attempts); }
void client::set_reconnect_delay(unsigned millis) { m_impl->set_reconnect_delay(millis); }
void client::set_reconnect_delay_max(unsigned millis) { m_impl->set_reconnect_delay_max(millis); }
void client::set_tls_ca_file(const std::string& path) { m_impl->set_tls_ca_file(path); }

void client::set_logs_default() { m_impl->set_log_level(1); }
void client::set_logs_quiet() { m_impl->set_log_level(0); }
void client::set_logs_verbose() { m_impl->set_log_level(2); }

bool client::canIDeleteIt() { return m_impl->can_delete(); }
void client::forceClear() { m_impl->force_clear(); }

// ---------------------------------------------------------------- client_impl

client_impl::client_impl()
    : m_reconnAttempts(std::numeric_limits<unsigned>::max()),
      m_io(1),  // one thread runs it: the scheduler never wakes another
      m_reconnTimer(m_io),
      m_pingTimer(m_io),
      m_openTimer(m_io) {
    ++g_liveImpls;
}

client_impl::~client_impl() {
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
    // Handlers may hold the sockets (or this client's owner); let them go.
    for (auto& kv : m_sockets) kv.second->clear_handlers();
    m_transport = nullptr;
    m_plain.reset();
    m_tls.reset();
    m_oldTransports.clear();
    --g_liveImpls;
}

int client_impl::live_count() { return g_liveImpls.load(); }

void client_impl::log(log_level level, const std::string& line) const {
    const int l = m_logLevel.load();
    if (l == 0 && level != log_level::error) return;
    if (l == 1 && level == log_level::debug) return;
    detail::log_line(level, line);
}

bool client_impl::dispatch_lock::lock(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> l(m_mutex);
    const auto me = std::this_thread::get_id();
    if (m_depth > 0 && m_owner == me) {
        ++m_depth;
        return true;
    }
    auto free = [this] { return m_depth == 0; };
    if (bound.count() < 0)
        m_cv.wait(l, free);
    else if (!m_cv.wait_for(l, bound, free))
        return false;
    m_owner = me;
    m_depth = 1;
    return true;
}

void client_impl::dispatch_lock::unlock() {
    std::lock_guard<std::mutex> l(m_mutex);
    if (--m_depth == 0) {
        m_owner = std::thread::id();
        m_cv.notify_all();
    }
}

template <class F>
void client_impl::dispatch(const char* what, F&& f) {
    dispatch_guard lock(m_dispatchLock);
    if (m_detached.load()) return;
    try {
        f();
    } catch (const std::exception& e) {
        log(log_level::error, std::string(what) + " threw: " + e.what());
    } catch (...) {
        log(log_level::error, std::string(what) + " threw an exception");
    }
}

client_impl::listeners client_impl::copy_listeners() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listeners;
}

#define KTVO_SIO_SET_LISTENER(method, member, type)          \
    void client_impl::method(const type& l) {                \
        type old;                                            \
        std::lock_guard<std::mutex> lock(m_mutex);           \
        if (m_detached.load()) return;                       \
        old = std::exchange(m_listeners.member, l);          \
    }

KTVO_SIO_SET_LISTENER(set_open_listener, open, client::con_listener)
KTVO_SIO_SET_LISTENER(set_fail_listener, fail, client::con_listener)
KTVO_SIO_SET_LISTENER(set_close_listener, close, client::close_listener)
KTVO_SIO_SET_LISTENER(set_reconnect_listener, reconnect, client::reconnect_listener)
KTVO_SIO_SET_LISTENER(set_handshake_listener, handshake, client::con_listener)
KTVO_SIO_SET_LISTENER(set_socket_open_listener, socket_open, client::socket_listener)
KTVO_SIO_SET_LISTENER(set_socket_close_listener, socket_close, client::socket_listener)

#undef KTVO_SIO_SET_LISTENER

void client_impl::clear_con_listeners() {
    listeners old;
    std::lock_guard<std::mutex> lock(m_mutex);
    old.open = std::move(m_listeners.open);
    old.fail = std::move(m_listeners.fail);
    old.handshake = std::move(m_listeners.handshake);
    old.close = std::move(m_listeners.close);
    old.reconnect = std::move(m_listeners.reconnect);
    m_listeners.open = nullptr;
    m_listeners.fail = nullptr;
    m_listeners.handshake = nullptr;
    m_listeners.close = nullptr;
    m_listeners.reconnect = nullptr;
}

void client_impl::clear_socket_listeners() {
    listeners old;
    std::lock_guard<std::mutex> lock(m_mutex);
    old.socket_open = std::move(m_listeners.socket_open);
    old.socket_close = std::move(m_listeners.socket_close);
    m_listeners.socket_open = nullptr;
    m_listeners.socket_close = nullptr;
}

void client_impl::detach_all() {
    dispatch_guard lock(m_dispatchLock, kDetachBound);
    if (!lock.locked()) log(log_level::warning, "listeners detached while a callback was still running");
    m_detached.store(true);
    listeners old;
    std::map<std::string, socket::ptr> socks;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        old = std::move(m_listeners);
        m_listeners = listeners();
        socks = m_sockets;
    }
    for (auto& kv : socks) kv.second->clear_handlers();
}

bool client_impl::on_network_thread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loopRunning && m_threadId == std::this_thread::get_id();
}

void client_impl::post(std::function<void(client_impl&)> fn) {
    std::weak_ptr<client_impl> weak = weak_from_this();
    boost::asio::post(m_io, [weak, fn = std::move(fn)]() {
        if (auto self = weak.lock()) fn(*self);
    });
}

void client_impl::ensure_loop_locked() {
    if (!m_work) m_work.emplace(m_io.get_executor());
    if (m_loopRunning) {
        m_restartPending = true;
        return;
    }
    // A finished loop's thread only has its last lines to log.
    if (m_thread.joinable()) m_thread.join();
    m_io.restart();
    m_loopRunning = true;
    m_restartPending = false;
    auto self = shared_from_this();
    m_thread = std::thread([self]() { self->run_loop(); });
    m_threadId = m_thread.get_id();
}

void client_impl::release_work_locked() { m_work.reset(); }

// Runs the loop like io_context::run(). After an acknowledgement callback
// that left none due, the loop yields its core once before it looks for more:
// the caller that callback woke usually waits for this very core, and so runs
// at once and posts its next request to a loop still awake. Nothing then has
// to wake the loop through the poll, nor does the callback's lock go back and
// forth between the two threads. A yield that took long gave the core to
// other work than the caller's (a busy thread sharing it): the loop then
// sleeps in the poll as before for a while, where the next event wakes it at
// once. The loop never spins: a busy core here delays the peer it has just
// written to.
void client_impl::run_io() {
    using clock = std::chrono::steady_clock;
    while (m_io.run_one() > 0) {
        if (!std::exchange(m_awaitRequest, false)) continue;
        const auto start = clock::now();
        if (start < m_noYieldUntil) continue;
        std::this_thread::yield();
        const auto end = clock::now();
        if (end - start > kYieldBound) m_noYieldUntil = end + kYieldPause;
    }
}

void client_impl::run_loop() {
    requestShortTurns();
    ++m_runLoopCount;
    log(log_level::debug, "run loop start");
    for (;;) {
        try {
            run_io();
        } catch (const std::exception& e) {
            log(log_level::error, std::string("network loop: ") + e.what());
            continue;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        // Run again only for a client that is active again; a closed one
        // must not wait for what an old connection left armed.
        if (m_restartPending && m_work) {
            m_restartPending = false;
            lock.unlock();
            m_io.restart();
            continue;
        }
        m_restartPending = false;
        m_loopRunning = false;
        m_loopCv.notify_all();
        break;
    }
    log(log_level::debug, "run loop end");
    --m_runLoopCount;
}

// ---------------------------------------------------------------- operations

void client_impl::connect(const std::string& uri, const std::map<std::string, std::string>& query) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_forceCleared.load()) {
        detail::log_line(log_level::warning, "connect ignored: the client was force-cleared");
        return;
    }
    switch (m_state) {
    case state::opening:
    case state::open:
        return;
    case state::closing:
        m_url = uri;
        m_query = query;
        m_connectAfterClose = true;
        return;
    case state::reconnecting:
        m_url = uri;
        m_query = query;
        m_state = state::opening;
        post([](client_impl& c) {
            c.m_reconnTimer.cancel();
            c.m_reconnMade = 0;
            c.do_connect();
        });
        return;
    case state::closed:
        m_url = uri;
        m_query = query;
        m_state = state::opening;
        ensure_loop_locked();
        post([](client_impl& c) {
            c.m_reconnMade = 0;
            c.do_connect();
        });
        return;
    }
}

socket::ptr client_impl::get_socket(const std::string& name) {
    std::string nsp = detail::normalize_nsp(name);
    socket::ptr s;
    bool connectNow = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sockets.find(nsp);
        if (it != m_sockets.end()) return it->second;
        s.reset(new sio::socket(weak_from_this(), nsp));
        m_sockets[nsp] = s;
        connectNow = m_state == state::open;
    }
    if (connectNow) {
        post([s](client_impl& c) {
            if (c.m_wsOpen && c.m_handshakeDone && s->mark_connect_sent())
                c.send_frame(detail::encode_connect(s->get_namespace()), false);
        });
    }
    return s;
}

void client_impl::close() {
    std::map<std::string, socket::ptr> socks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        switch (m_state) {
        case state::closed:
            socks = m_sockets;
            break;
        case state::closing:
            m_connectAfterClose = false;
            return;
        default:
            m_state = state::closing;
            m_connectAfterClose = false;
            post([](client_impl& c) { c.do_close(); });
            return;
        }
    }
    // Nothing running: only the waiting packets go.
    for (auto& kv : socks) kv.second->drop_queue();
}

bool client_impl::sync_close(std::chrono::milliseconds bound) {
    close();
    if (on_network_thread()) return false;  // never wait for ourselves
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_loopCv.wait_for(lock, bound, [this] { return !m_loopRunning; })) {
        lock.unlock();
        log(log_level::warning, "sync close: the network loop is still running after " +
                                    std::to_string(bound.count()) + " ms");
        return false;
    }
    std::thread t = std::move(m_thread);
    lock.unlock();
    if (t.joinable()) t.join();
    return true;
}

void client_impl::release_owner() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) return;
    if (!m_loopRunning && m_thread.get_id() != std::this_thread::get_id()) {
        std::thread t = std::move(m_thread);
        lock.unlock();
        t.join();
        return;
    }
    lock.unlock();
    detach_all();
    lock.lock();
    if (m_thread.joinable()) m_thread.detach();
    lock.unlock();
    log(log_level::info, "client released while its network loop runs; reclaimed when it ends");
}

bool client_impl::opened() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state == state::open;
}

std::string client_impl::session_id() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessionId;
}

void client_impl::set_reconnect_attempts(int attempts) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reconnAttempts = attempts < 0 ? std::numeric_limits<unsigned>::max()
                                    : static_cast<unsigned>(attempts);
}

void client_impl::set_reconnect_delay(unsigned ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reconnDelay = ms;
}

void client_impl::set_reconnect_delay_max(unsigned ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reconnDelayMax = ms;
}

void client_impl::set_tls_ca_file(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_caFile = path;
}

void client_impl::set_log_level(int level) {
    m_logLevel = level < 0 ? 0 : (level > 2 ? 2 : level);
}

bool client_impl::can_delete() {
    int count = m_runLoopCount.load();
    log(log_level::info, "client_impl::canIDeleteIt: " + std::to_string(count));
    return count <= 0;
}

void client_impl::force_clear() {
    log(log_level::info, "client_impl::forceClear: " + std::to_string(m_runLoopCount.load()));
    m_forceCleared.store(true);
    {
        dispatch_guard lock(m_dispatchLock, kDetachBound);
        if (lock.locked()) {
            listeners l = copy_listeners();
            for (auto& kv : sockets_copy()) {
                kv.second->set_connected(false);
                kv.second->drop_queue();
                if (l.socket_close) dispatch("namespace close listener", [&] { l.socket_close(kv.first); });
            }
        } else {
            for (auto& kv : sockets_copy()) {
                kv.second->set_connected(false);
                kv.second->drop_queue();
            }
        }
        detach_all();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectAfterClose = false;
    if (m_state == state::opening || m_state == state::open || m_state == state::reconnecting) {
        m_state = state::closing;
        post([](client_impl& c) { c.do_close(); });
    }
}

void client_impl::post_flush(const socket::ptr& s) {
    post([s](client_impl& c) { c.flush(s); });
}

void client_impl::post_close_socket(const socket::ptr& s) {
    bool running;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        running = m_loopRunning && m_state != state::closed;
        if (!running) m_sockets.erase(s->get_namespace());
    }
    if (!running) {
        s->set_connected(false);
        s->drop_queue();
        return;
    }
    post([s](client_impl& c) {
        bool was = s->is_connected();
        if (was && c.m_wsOpen) c.send_frame(detail::encode_disconnect(s->get_namespace()), false);
        s->set_connected(false);
        s->drop_queue();
        {
            std::lock_guard<std::mutex> lock(c.m_mutex);
            auto it = c.m_sockets.find(s->get_namespace());
            if (it != c.m_sockets.end() && it->second == s) c.m_sockets.erase(it);
        }
        if (was) {
            listeners l = c.copy_listeners();
            if (l.socket_close)
                c.dispatch("namespace close listener", [&] { l.socket_close(s->get_namespace()); });
        }
    });
}

std::map<std::string, socket::ptr> client_impl::sockets_copy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sockets;
}

socket::ptr client_impl::find_socket(const std::string& nsp) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sockets.find(nsp);
    return it == m_sockets.end() ? socket::ptr() : it->second;
}

// ---------------------------------------------------------------- network thread

void client_impl::do_connect() {
    std::string url;
    std::map<std::string, std::string> query;
    std::string ca;
    const int level = m_logLevel.load();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != state::opening) return;
        url = m_url;
        query = m_query;
        ca = m_caFile;
    }
    cancel_timers();
    m_closeAsked = false;
    m_refused = false;
    m_wsOpen = false;
    m_handshakeDone = false;
    m_linkUp = false;
    m_decoder.reset();

    detail::parsed_url parsed;
    std::string error;
    if (!detail::parse_url(url, parsed, error)) {
        // Never logs the URL itself: it may carry secrets.
        log(log_level::error, "connect: unusable server address (" + error + ")");
        m_connActive = false;
        finish_closed(false, true);
        return;
    }

    std::weak_ptr<client_impl> weak = weak_from_this();
    auto wsLog = [weak](bool isError, const std::string& line) {
        if (auto self = weak.lock()) {
            log_level l = isError ? log_level::error
                                  : (line.find("[warning]") != std::string::npos ? log_level::warning
                                                                                 : log_level::debug);
            self->log(l, line);
        }
    };
    auto wsLevel = level == 0 ? detail::ws_log_level::quiet
                              : (level == 2 ? detail::ws_log_level::verbose : detail::ws_log_level::normal);
    // The endpoints are made again when their settings changed.
    m_transport = nullptr;
    if (parsed.secure) {
        if (!m_tls || m_tlsCaInUse != ca || m_tlsLevel != level) {
            if (m_tls) m_oldTransports.push_back(std::move(m_tls));
            m_tls = detail::make_tls_transport(m_io, wsLevel, wsLog, detail::tls_settings{ca});
            m_tlsCaInUse = ca;
            m_tlsLevel = level;
        }
        m_transport = m_tls.get();
    } else {
        if (!m_plain || m_plainLevel != level) {
            if (m_plain) m_oldTransports.push_back(std::move(m_plain));
            m_plain = detail::make_plain_transport(m_io, wsLevel, wsLog);
            m_plainLevel = level;
        }
        m_transport = m_plain.get();
    }

    const unsigned gen = ++m_generation;
    detail::transport_events ev;
    ev.on_open = [weak, gen] {
        if (auto self = weak.lock()) self->on_ws_open(gen);
    };
    ev.on_fail = [weak, gen](const std::string& reason) {
        if (auto self = weak.lock()) self->on_ws_fail(gen, reason);
    };
    ev.on_close = [weak, gen](int local, int remote, const std::string& reason) {
        if (auto self = weak.lock()) self->on_ws_close(gen, local, remote, reason);
    };
    ev.on_message = [weak, gen](bool binary, std::string&& payload) {
        if (auto self = weak.lock()) self->on_ws_message(gen, binary, std::move(payload));
    };

    std::string origin = detail::build_origin(parsed);
    log(log_level::info, "connecting to " + origin +
                             (m_reconnMade > 0 ? " (attempt " + std::to_string(m_reconnMade) + ")" : ""));
    if (!m_transport->start(origin + detail::build_resource(query), parsed.host, std::move(ev), error)) {
        log(log_level::error, "connect to " + origin + " could not start: " + error);
        m_connActive = false;
        connection_lost(false, true);
        return;
    }
    m_connActive = true;
}

void client_impl::do_close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != state::closing) return;
    }
    m_closeAsked = true;
    m_reconnTimer.cancel();
    if (m_connActive && m_transport) {
        if (m_wsOpen) {
            for (auto& kv : sockets_copy())
                if (kv.second->is_connected()) send_frame(detail::encode_disconnect(kv.first), false);
        }
        sockets_disconnected(true);
        m_transport->close(1000, "End by user");
        return;  // the close or fail report finishes it
    }
    sockets_disconnected(true);
    finish_closed(true, false);
}

void client_impl::on_ws_open(unsigned gen) {
    if (gen != m_generation) return;
    m_wsOpen = true;
    bool report;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        report = m_state == state::opening;
        if (report) m_state = state::open;
    }
    arm_open_timer();
    if (!report) return;
    log(log_level::info, "connection open");
    listeners l = copy_listeners();
    if (l.open) dispatch("open listener", [&] { l.open(); });
}

void client_impl::on_ws_fail(unsigned gen, const std::string& reason) {
    if (gen != m_generation) return;
    log(log_level::warning, "connection failed: " + reason);
    m_connActive = false;
    connection_lost(false, true);
}

void client_impl::on_ws_close(unsigned gen, int local, int remote, const std::string& reason) {
    if (gen != m_generation) return;
    log(log_level::info, "connection closed (local code " + std::to_string(local) + ", remote code " +
                             std::to_string(remote) + ")");
    m_connActive = false;
    // Only our own close and the server's disconnect of "/" end a connection
    // normally (both set m_closeAsked); any other loss of the transport, a
    // close 1000 from a restarting server or an idle-closing proxy included,
    // is a drop. A link that never got a namespace connected was a failed
    // attempt.
    connection_lost(false, !m_linkUp);
}

void client_impl::connection_lost(bool normal, bool failedAttempt) {
    cancel_timers();
    const bool wasUp = m_linkUp;
    m_wsOpen = false;
    m_handshakeDone = false;
    m_linkUp = false;
    m_decoder.reset();
    // Packets that went out on the lost link get no acknowledgement any more.
    if (wasUp) {
        for (auto& kv : sockets_copy()) {
            const std::size_t n = kv.second->drop_sent_acks();
            if (n > 0)
                log(log_level::debug, std::to_string(n) + " acknowledgement callback(s) of namespace " + kv.first +
                                          " dropped with the lost connection");
        }
    }
    bool closing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        closing = m_state == state::closing;
    }
    if (closing || m_closeAsked || normal || m_forceCleared.load()) {
        sockets_disconnected(true);
        finish_closed(true, failedAttempt);
        return;
    }
    // A drop: the namespaces close, their handlers and waiting packets stay.
    sockets_disconnected(false);
    schedule_reconnect(failedAttempt);
}

void client_impl::finish_closed(bool normal, bool failedAttempt) {
    cancel_timers();
    m_reconnTimer.cancel();
    m_wsOpen = false;
    m_handshakeDone = false;
    bool again;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        again = m_connectAfterClose && !m_forceCleared.load();
        m_connectAfterClose = false;
        m_state = again ? state::opening : state::closed;
        if (!again) release_work_locked();
    }
    for (auto& kv : sockets_copy()) kv.second->drop_queue();
    listeners l = copy_listeners();
    if (std::exchange(m_refused, false)) {
        // Reported through the namespace's error listener already.
        log(log_level::info, "closed after the refused connect of namespace /");
    } else if (!normal && failedAttempt) {
        log(log_level::warning, "connection failed; no attempt left");
        if (l.fail) dispatch("fail listener", [&] { l.fail(); });
    } else {
        log(log_level::info, normal ? "closed" : "connection lost; no attempt left");
        client::close_reason reason = normal ? client::close_reason_normal : client::close_reason_drop;
        if (l.close) dispatch("close listener", [&] { l.close(reason); });
    }
    if (again) {
        m_reconnMade = 0;
        do_connect();
        return;
    }
    // An old connection's closing timer may still be armed; the loop must
    // not wait for it once the client is closed.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == state::closed) m_io.stop();
}

void client_impl::schedule_reconnect(bool failedAttempt) {
    unsigned attempts, delay, delayMax;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        attempts = m_reconnAttempts;
        delay = m_reconnDelay;
        delayMax = m_reconnDelayMax;
    }
    if (m_reconnMade >= attempts) {
        finish_closed(false, failedAttempt);
        return;
    }
    double wait = static_cast<double>(delay) * std::pow(1.5, static_cast<double>(std::min(m_reconnMade, 32u)));
    if (wait > delayMax) wait = delayMax;
    const unsigned waitMs = static_cast<unsigned>(wait);
    ++m_reconnMade;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == state::closing) {
            // close() came in meanwhile; its posted task finishes the close.
            return;
        }
        m_state = state::reconnecting;
    }
    log(log_level::info, "reconnecting in " + std::to_string(waitMs) + " ms (attempt " +
                             std::to_string(m_reconnMade) + ")");
    listeners l = copy_listeners();
    const unsigned attempt = m_reconnMade;
    if (l.reconnect) dispatch("reconnect listener", [&] { l.reconnect(attempt, waitMs); });
    m_reconnTimer.expires_after(std::chrono::milliseconds(waitMs));
    std::weak_ptr<client_impl> weak = weak_from_this();
    m_reconnTimer.async_wait([weak](const boost::system::error_code& ec) {
        if (isAborted(ec)) return;
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            if (self->m_state != state::reconnecting) return;
            self->m_state = state::opening;
        }
        self->do_connect();
    });
}

void client_impl::cancel_timers() {
    m_pingTimer.cancel();
    m_openTimer.cancel();
}

void client_impl::arm_open_timer() {
    m_openTimer.expires_after(kHandshakeTimeout);
    std::weak_ptr<client_impl> weak = weak_from_this();
    const unsigned gen = m_generation;
    m_openTimer.async_wait([weak, gen](const boost::system::error_code& ec) {
        if (isAborted(ec)) return;
        auto self = weak.lock();
        if (!self || gen != self->m_generation || !self->m_wsOpen || self->m_handshakeDone) return;
        self->log(log_level::warning, "no Engine.IO handshake after the upgrade; dropping the connection");
        if (self->m_transport) self->m_transport->abort();
    });
}

void client_impl::arm_ping_timer() {
    const int64_t ms = m_pingInterval + m_pingTimeout;
    m_pingTimer.expires_after(std::chrono::milliseconds(ms));
    std::weak_ptr<client_impl> weak = weak_from_this();
    const unsigned gen = m_generation;
    m_pingTimer.async_wait([weak, gen, ms](const boost::system::error_code& ec) {
        if (isAborted(ec)) return;
        auto self = weak.lock();
        if (!self || gen != self->m_generation || !self->m_wsOpen) return;
        self->log(log_level::warning,
                  "no ping from the server within " + std::to_string(ms) + " ms; dropping the connection");
        if (self->m_transport) self->m_transport->abort();
    });
}

bool client_impl::send_frame(const std::string& data, bool binary) {
    return send_data(data, binary) == detail::transport::send_status::sent;
}

detail::transport::send_status client_impl::send_data(const std::string& data, bool binary) {
    if (!m_transport || !m_wsOpen) return detail::transport::send_status::failed;
    std::string error;
    const auto st = m_transport->send(data, binary, error);
    if (st != detail::transport::send_status::sent) log(log_level::warning, "send failed: " + error);
    return st;
}

void client_impl::on_ws_message(unsigned gen, bool binary, std::string&& payload) {
    if (gen != m_generation || !m_wsOpen) return;
    detail::packet p;
    std::string error;
    if (binary) {
        auto st = m_decoder.add_binary(std::move(payload), p, error);
        if (!error.empty()) log(log_level::error, "binary frame dropped: " + error);
        if (st == detail::packet_decoder::status::complete) on_packet(std::move(p));
        return;
    }
    if (payload.empty()) {
        log(log_level::error, "empty frame dropped");
        return;
    }
    switch (static_cast<detail::engine_type>(payload[0])) {
    case detail::engine_type::open:
        on_engine_open(payload);
        break;
    case detail::engine_type::close:
        log(log_level::info, "the server closed the Engine.IO session");
        if (m_transport) m_transport->abort();
        break;
    case detail::engine_type::ping:
        send_frame("3", false);
        if (m_handshakeDone) arm_ping_timer();
        break;
    case detail::engine_type::pong:
    case detail::engine_type::noop:
    case detail::engine_type::upgrade:
        break;
    case detail::engine_type::message: {
        if (!m_handshakeDone) {
            log(log_level::error, "message before the handshake dropped");
            break;
        }
        auto st = m_decoder.add_text(payload, 1, p, error);
        if (!error.empty())
            log(log_level::error, "packet dropped (" + std::to_string(payload.size()) + " bytes): " + error);
        if (st == detail::packet_decoder::status::complete) on_packet(std::move(p));
        break;
    }
    default:
        log(log_level::error, "frame of unknown Engine.IO type dropped");
        break;
    }
}

void client_impl::on_engine_open(const std::string& frame) {
    if (m_handshakeDone) {
        log(log_level::warning, "second handshake ignored");
        return;
    }
    detail::engine_open o;
    std::string error;
    if (!detail::parse_engine_open(frame.data() + 1, frame.size() - 1, o, error)) {
        log(log_level::error, "bad handshake: " + error);
        if (m_transport) m_transport->abort();
        return;
    }
    m_openTimer.cancel();
    m_pingInterval = o.ping_interval;
    m_pingTimeout = o.ping_timeout;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessionId = o.sid;
        m_maxPayload = o.max_payload;
    }
    m_handshakeDone = true;
    arm_ping_timer();
    log(log_level::debug, "handshake: ping interval " + std::to_string(o.ping_interval) +
                              " ms, ping timeout " + std::to_string(o.ping_timeout) + " ms, max payload " +
                              std::to_string(o.max_payload));
    const unsigned gen = m_generation;
    listeners l = copy_listeners();
    if (l.handshake) dispatch("handshake listener", [&] { l.handshake(); });
    if (gen != m_generation || !m_wsOpen) return;
    connect_namespaces();
}

void client_impl::connect_namespaces() {
    get_socket("/");
    for (auto& kv : sockets_copy()) {
        if (kv.second->mark_connect_sent()) send_frame(detail::encode_connect(kv.first), false);
    }
}

void client_impl::sockets_disconnected(bool dropQueues) {
    listeners l = copy_listeners();
    for (auto& kv : sockets_copy()) {
        bool was = kv.second->is_connected();
        kv.second->set_connected(false);
        if (dropQueues) kv.second->drop_queue();
        if (was && l.socket_close) dispatch("namespace close listener", [&] { l.socket_close(kv.first); });
    }
}

void client_impl::on_packet(detail::packet&& p) {
    socket::ptr s = find_socket(p.nsp);
    if (!s) {
        log(log_level::debug, "packet for a namespace without socket dropped");
        return;
    }
    switch (p.type) {
    case detail::packet_type::connect: {
        s->set_connected(true);
        // The connection came up: attempts count from zero again.
        m_linkUp = true;
        m_reconnMade = 0;
        flush(s);
        log(log_level::info, "namespace " + p.nsp + " connected");
        listeners l = copy_listeners();
        if (l.socket_open) dispatch("namespace open listener", [&] { l.socket_open(p.nsp); });
        break;
    }
    case detail::packet_type::disconnect:
        if (p.nsp == "/") {
            log(log_level::info, "the server disconnected namespace /; closing");
            m_closeAsked = true;
            sockets_disconnected(true);
            if (m_transport) m_transport->close(1000, "");
        } else {
            bool was = s->is_connected();
            s->set_connected(false);
            s->drop_queue();
            listeners l = copy_listeners();
            if (was && l.socket_close) dispatch("namespace close listener", [&] { l.socket_close(p.nsp); });
        }
        break;
    case detail::packet_type::event:
    case detail::packet_type::binary_event:
        handle_event(s, std::move(p));
        break;
    case detail::packet_type::ack:
    case detail::packet_type::binary_ack: {
        bool moreDue = false;
        auto cb = s->take_ack(p.id, moreDue);
        if (!cb) {
            log(log_level::debug, "acknowledgement " + std::to_string(p.id) + " without a waiting callback");
            break;
        }
        message::list args(static_cast<const message&>(*p.data).get_vector());
        dispatch("acknowledgement callback", [&] { cb(args); });
        if (!moreDue) m_awaitRequest = true;
        break;
    }
    case detail::packet_type::connect_error: {
        const bool root = p.nsp == "/";
        log(log_level::error, "namespace " + p.nsp + " refused the connection" +
                                  (root ? std::string("; closing, no retry") : std::string()));
        auto el = s->error_handler();
        if (el) dispatch("error listener", [&] { el(p.data); });
        // A refused "/" is given up, as the reference client does: asking
        // again would only be refused again. The owner decides what next.
        if (root && m_wsOpen) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_state == state::open || m_state == state::opening) m_state = state::closing;
                m_connectAfterClose = false;
            }
            m_refused = true;
            m_closeAsked = true;
            m_reconnTimer.cancel();
            sockets_disconnected(true);
            if (m_transport) m_transport->close(1000, "");
        }
        break;
    }
    }
}

void client_impl::handle_event(const socket::ptr& s, detail::packet&& p) {
    const auto& v = static_cast<const message&>(*p.data).get_vector();
    const std::string name = v[0]->get_string();
    socket::handler h;
    if (!s->find_handler(name, h)) {
        log(log_level::debug, "event \"" + name + "\" has no handler");
        return;
    }
    event ev(p.nsp, name, message::list(std::vector<message::ptr>(v.begin() + 1, v.end())), p.id >= 0);
    dispatch("event handler", [&] {
        if (h.whole)
            h.whole(ev);
        else
            h.first(name, ev.get_message(), ev.need_ack(), ev.ack_message());
    });
    if (p.id < 0 || m_detached.load()) return;
    socket::outgoing ack;
    std::string body;
    if (!detail::encode_ack_body(ev.get_ack_message(), body, ack.attachments)) {
        log(log_level::error, "acknowledgement of \"" + name + "\" refused: a value nests deeper than the limit of " +
                                  std::to_string(json_max_depth));
        return;
    }
    detail::encode_header(detail::packet_type::ack, p.nsp, ack.attachments.size(), p.id, ack.text);
    ack.text += body;
    s->enqueue(std::move(ack));
    flush(s);
}

void client_impl::flush(const socket::ptr& s) {
    if (!m_wsOpen || !m_handshakeDone) return;
    std::deque<socket::outgoing> items = s->take_queue();
    if (items.empty()) return;
    int64_t maxPayload;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        maxPayload = m_maxPayload;
    }
    // The whole batch goes out together.
    struct held {
        detail::transport* t;
        explicit held(detail::transport* tr) : t(tr) {
            if (t) t->hold_writes();
        }
        ~held() {
            if (t) t->release_writes();
        }
    } hold(m_transport);
    while (!items.empty()) {
        socket::outgoing& it = items.front();
        auto what = [&it] {
            return it.name.empty() ? std::string("acknowledgement") : "emit of \"" + it.name + "\"";
        };
        const std::string size = std::to_string(it.text.size()) + " bytes";
        if (maxPayload > 0) {
            // The frame over the limit is named with its own size.
            std::string over;
            if (static_cast<int64_t>(it.text.size()) > maxPayload) over = size + " exceed";
            for (std::size_t i = 0; over.empty() && i < it.attachments.size(); ++i) {
                const auto& a = it.attachments[i];
                if (a && static_cast<int64_t>(a->size()) > maxPayload)
                    over = "attachment " + std::to_string(i + 1) + " of " + std::to_string(it.attachments.size()) +
                           " (" + std::to_string(a->size()) + " bytes) exceeds";
            }
            if (!over.empty()) {
                log(log_level::error, what() + " refused: " + over + " the server's limit of " +
                                          std::to_string(maxPayload) + "; its acknowledgement will not come");
                if (it.ack_id >= 0) s->drop_ack(it.ack_id);
                items.pop_front();
                continue;
            }
        }
        auto st = send_data(it.text, false);
        for (std::size_t i = 0; st == detail::transport::send_status::sent && i < it.attachments.size(); ++i)
            st = send_data(it.attachments[i] ? *it.attachments[i] : std::string(), true);
        if (st == detail::transport::send_status::bad_payload) {
            log(log_level::error, what() + " refused by the WebSocket layer (" + size +
                                      ", not valid UTF-8); its acknowledgement will not come");
            if (it.ack_id >= 0) s->drop_ack(it.ack_id);
            items.pop_front();
            continue;
        }
        if (st != detail::transport::send_status::sent) {
            // The connection is failing, not the packet: it goes out on the next one.
            s->requeue_front(std::move(items));
            return;
        }
        if (it.ack_id >= 0) s->mark_sent(it.ack_id);
        items.pop_front();
    }
}

}  // namespace sio

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "internal/packet.h"
#include "internal/transport.h"
#include "sio_client.h"

namespace sio {

// The shared implementation behind sio::client. Its network thread holds a
// strong reference while the loop runs, so an abandoned client lives until
// the loop has ended and is then reclaimed by that thread.
class client_impl : public std::enable_shared_from_this<client_impl> {
public:
    client_impl();
    ~client_impl();

    // Listeners (any thread).
    void set_open_listener(const client::con_listener& l);
    void set_fail_listener(const client::con_listener& l);
    void set_close_listener(const client::close_listener& l);
    void set_reconnect_listener(const client::reconnect_listener& l);
    void set_handshake_listener(const client::con_listener& l);
    void set_socket_open_listener(const client::socket_listener& l);
    void set_socket_close_listener(const client::socket_listener& l);
    void clear_con_listeners();
    void clear_socket_listeners();

    // Operations (any thread).
    void connect(const std::string& uri, const std::map<std::string, std::string>& query);
    socket::ptr get_socket(const std::string& nsp);
    void close();
    // Returns true when the network loop has ended (joined).
    bool sync_close(std::chrono::milliseconds bound);
    // The owner lets go: a loop still running is left to end by itself.
    void release_owner();
    bool opened() const;
    std::string session_id() const;
    void set_reconnect_attempts(int attempts);
    void set_reconnect_delay(unsigned ms);
    void set_reconnect_delay_max(unsigned ms);
    void set_tls_ca_file(const std::string& path);
    void set_log_level(int level);  // 0 quiet, 1 default, 2 verbose
    bool can_delete();
    void force_clear();
    bool force_cleared() const { return m_forceCleared.load(); }

    // From the sockets (any thread).
    void post_flush(const socket::ptr& s);
    void post_close_socket(const socket::ptr& s);
    void log(log_level level, const std::string& line) const;

    // Implementations alive in the process (tests watch reclamation).
    static int live_count();

private:
    enum class state { closed, opening, open, reconnecting, closing };

    struct listeners {
        client::con_listener open;
        client::con_listener fail;
        client::con_listener handshake;
        client::close_listener close;
        client::reconnect_listener reconnect;
        client::socket_listener socket_open;
        client::socket_listener socket_close;
    };

    // Runs one user callback on behalf of this client, unless the client was
    // detached; callbacks never run at the same time as each other.
    template <class F>
    void dispatch(const char* what, F&& f);
    listeners copy_listeners() const;
    void detach_all();

    bool on_network_thread() const;
    void ensure_loop_locked();
    void run_loop();
    void run_io();
    void post(std::function<void(client_impl&)> fn);
    void release_work_locked();

    // Network thread.
    void do_connect();
    void do_close();
    void on_ws_open(unsigned gen);
    void on_ws_fail(unsigned gen, const std::string& reason);
    void on_ws_close(unsigned gen, int local, int remote, const std::string& reason);
    void on_ws_message(unsigned gen, bool binary, std::string&& payload);
    void on_engine_open(const std::string& frame);
    void on_packet(detail::packet&& p);
    void handle_event(const socket::ptr& s, detail::packet&& p);
    void connection_lost(bool normal, bool failed_attempt);
    void finish_closed(bool normal, bool failed_attempt);
    void schedule_reconnect(bool failed_attempt);
    void arm_ping_timer();
    void arm_open_timer();
    void cancel_timers();
    void flush(const socket::ptr& s);
    void connect_namespaces();
    void sockets_disconnected(bool drop_queues);
    bool send_frame(const std::string& data, bool binary);
    detail::transport::send_status send_data(const std::string& data, bool binary);
    std::map<std::string, socket::ptr> sockets_copy() const;
    socket::ptr find_socket(const std::string& nsp) const;

    // Guarded by m_mutex.
    mutable std::mutex m_mutex;
    state m_state = state::closed;
    std::string m_url;
    std::map<std::string, std::string> m_query;
    bool m_connectAfterClose = false;
    unsigned m_reconnAttempts;
    unsigned m_reconnDelay = 5000;
    unsigned m_reconnDelayMax = 25000;
    std::string m_caFile;
    listeners m_listeners;
    std::map<std::string, socket::ptr> m_sockets;
    std::string m_sessionId;
    int64_t m_maxPayload = 0;  // 0: none named
    bool m_loopRunning = false;
    bool m_restartPending = false;
    std::condition_variable m_loopCv;
    std::thread m_thread;
    std::thread::id m_threadId;

    std::atomic<int> m_logLevel{1};
    std::atomic<int> m_runLoopCount{0};
    std::atomic<bool> m_detached{false};
    std::atomic<bool> m_forceCleared{false};
    // Serialises user callbacks; reentrant on its owner thread, and waited
    // for with a bound by the threads that detach the listeners. (Built on a
    // condition variable: timed mutexes confuse ThreadSanitizer.)
    class dispatch_lock {
    public:
        bool lock(std::chrono::milliseconds bound);
        void lock() { lock(std::chrono::milliseconds(-1)); }
        void unlock();

    private:
        std::mutex m_mutex;
        std::condition_variable m_cv;
        std::thread::id m_owner;
        int m_depth = 0;
    };
    class dispatch_guard {
    public:
        explicit dispatch_guard(dispatch_lock& l, std::chrono::milliseconds bound = std::chrono::milliseconds(-1))
            : m_lock(l), m_locked(l.lock(bound)) {}
        ~dispatch_guard() {
            if (m_locked) m_lock.unlock();
        }
        bool locked() const { return m_locked; }

    private:
        dispatch_lock& m_lock;
        bool m_locked;
    };
    dispatch_lock m_dispatchLock;

    // Network thread only (the io_context first: it outlives the timers and
    // the transports that use it).
    boost::asio::io_context m_io;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> m_work;
    boost::asio::steady_timer m_reconnTimer;
    boost::asio::steady_timer m_pingTimer;
    boost::asio::steady_timer m_openTimer;
    std::unique_ptr<detail::transport> m_plain;
    std::unique_ptr<detail::transport> m_tls;
    // Endpoints replaced after a settings change; kept while the io_context
    // may still hold handlers of their connections.
    std::vector<std::unique_ptr<detail::transport>> m_oldTransports;
    std::string m_tlsCaInUse;
    int m_plainLevel = -1;
    int m_tlsLevel = -1;
    detail::transport* m_transport = nullptr;
    bool m_connActive = false;  // a WebSocket connection is being made or is open
    unsigned m_generation = 0;
    unsigned m_reconnMade = 0;
    bool m_wsOpen = false;
    bool m_handshakeDone = false;
    bool m_closeAsked = false;
    bool m_linkUp = false;   // a namespace connected on the current link
    bool m_refused = false;  // closing after the server refused "/"
    int64_t m_pingInterval = 25000;
    int64_t m_pingTimeout = 20000;
    detail::packet_decoder m_decoder;
    bool m_awaitRequest = false;  // an acknowledgement callback left none due
    std::chrono::steady_clock::time_point m_noYieldUntil;
};

}  // namespace sio

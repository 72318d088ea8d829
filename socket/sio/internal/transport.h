#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>

namespace sio {
namespace detail {

// What the WebSocket layer reports, always on the network thread.
struct transport_events {
    std::function<void()> on_open;
    std::function<void(const std::string& reason)> on_fail;
    // Local and remote close codes and the remote reason: 1006 for a side
    // that sent no close frame, 1005 for one that named no code.
    std::function<void(int local_code, int remote_code, const std::string& remote_reason)> on_close;
    std::function<void(bool binary, std::string&& payload)> on_message;
};

enum class ws_log_level { quiet, normal, verbose };

// One WebSocket endpoint (plain or TLS) with at most one connection at a time.
// Every call is made on the network thread.
class transport {
public:
    virtual ~transport() = default;

    // Starts a connection to `uri`; events of an earlier connection are no
    // longer reported. False (with a reason) when it cannot even start.
    virtual bool start(const std::string& uri, const std::string& host, transport_events events,
                       std::string& error) = 0;
    enum class send_status {
        sent,
        bad_payload,  // the data's own fault (text that is not UTF-8)
        failed        // the connection's: not open, or failing
    };
    virtual send_status send(const std::string& data, bool binary, std::string& error) = 0;
    // Between the two, frames sent gather and go out in as few writes as
    // they fit (one batch of packets, one system call).
    virtual void hold_writes() = 0;
    virtual void release_writes() = 0;
    // Graceful close; a connection not yet open is aborted.
    virtual void close(int code, const std::string& reason) = 0;
    // Cuts the TCP link at once (a dead link, nothing more to say).
    virtual void abort() = 0;
    virtual bool has_connection() const = 0;
};

struct tls_settings {
    std::string ca_file;  // extra trusted roots besides the system's
};

// `log` receives the WebSocket layer's own lines (never a request line).
using ws_log_fn = std::function<void(bool error, const std::string& line)>;

// Limits of one connection.
struct ws_limits {
    std::chrono::milliseconds open_timeout{5000};   // resolve to upgrade reply
    std::chrono::milliseconds close_timeout{2000};  // close frame sent to link closed
    std::size_t max_message = 32000000;             // one incoming message
    std::size_t max_reply_head = 16384;             // the upgrade reply's head
};

std::unique_ptr<transport> make_plain_transport(boost::asio::io_context& io, ws_log_level level,
                                                ws_log_fn log);
// With other limits (tests).
std::unique_ptr<transport> make_plain_transport(boost::asio::io_context& io, ws_log_level level,
                                                ws_log_fn log, const ws_limits& limits);
std::unique_ptr<transport> make_tls_transport(boost::asio::io_context& io, ws_log_level level,
                                              ws_log_fn log, tls_settings tls);

}  // namespace detail
}  // namespace sio

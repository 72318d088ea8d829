#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sio_log.h"
#include "sio_message.h"
#include "sio_socket.h"

// Socket.IO 5 / Engine.IO 4 client over WebSocket (plain or TLS).
namespace sio {

class client_impl;

// One connection to a Socket.IO server with its own network thread.
//
// Listeners, handlers and acknowledgement callbacks run on the network thread,
// one at a time, in arrival order; every setter and operation may be called
// from any thread. Order of a connection: open (WebSocket up), handshake
// (Engine.IO session known), namespace open.
//
// A lost connection (anything but a close this client asked for or a server
// "41" for "/"; a WebSocket close 1000 alone is a loss too) is retried with
// the delay min(delay * 1.5^attempts made, delay max). The attempts count from
// zero again once a namespace connects. When no attempt is left the fail
// listener (the last attempt never got a namespace connected) or the close
// listener (drop) fires. A connect refused for "/" ("44") is reported to that
// socket's error listener only; the connection is then closed and not retried.
class client {
public:
    enum close_reason { close_reason_normal, close_reason_drop };

    using con_listener = std::function<void()>;
    using close_listener = std::function<void(const close_reason& reason)>;
    using reconnect_listener = std::function<void(unsigned attempt, unsigned delay_ms)>;
    using socket_listener = std::function<void(const std::string& nsp)>;

    client();
    // Closes synchronously (bounded); on the network thread itself, or for a
    // force-cleared client, it returns at once and the implementation is
    // reclaimed when its network loop ends.
    ~client();
    client(const client&) = delete;
    client& operator=(const client&) = delete;

    void set_open_listener(const con_listener& l);
    void set_fail_listener(const con_listener& l);
    void set_close_listener(const close_listener& l);
    // Before each wait: the number of the coming attempt (from 1) and the wait.
    void set_reconnect_listener(const reconnect_listener& l);
    // After every Engine.IO handshake, once the session id is known.
    void set_handshake_listener(const con_listener& l);
    void set_socket_open_listener(const socket_listener& l);
    void set_socket_close_listener(const socket_listener& l);
    void clear_con_listeners();
    void clear_socket_listeners();

    // http(s):// or ws(s):// URL; the request is "/socket.io/?EIO=4&transport=
    // websocket" followed by the query pairs, percent-encoded. No effect while
    // opening or open; while waiting to reconnect it connects at once.
    void connect(const std::string& uri);
    void connect(const std::string& uri, const std::map<std::string, std::string>& query);

    // The namespace socket ("" is "/"), made on first use and kept.
    sio::socket::ptr socket(const std::string& nsp = std::string());

    // Returns at once; the network loop ends by itself after the close.
    void close();
    // Closes and joins the network thread, waiting at most a few seconds;
    // called on the network thread it does not wait.
    void sync_close();

    bool opened() const;
    // The Engine.IO session id of the last handshake; empty before the first.
    std::string get_sessionid() const;

    void set_reconnect_attempts(int attempts);  // negative: no limit
    void set_reconnect_delay(unsigned millis);
    void set_reconnect_delay_max(unsigned millis);

    // An extra CA file (PEM) trusted besides the system's roots for wss.
    void set_tls_ca_file(const std::string& path);

    void set_logs_default();  // info and up; the WebSocket layer's warnings and errors
    void set_logs_quiet();    // errors only
    void set_logs_verbose();  // everything, the WebSocket layer's details included

    // True when no network loop of this client is running.
    bool canIDeleteIt();
    // Drops a pending reconnection, reports every namespace closed (dropping
    // the waiting packets), detaches every listener and handler, and closes
    // the connection asynchronously (WebSocket close 1000 "End by user").
    // After it no listener of this client is ever called, and destroying the
    // client does not wait.
    void forceClear();

private:
    std::shared_ptr<client_impl> m_impl;
};

}  // namespace sio

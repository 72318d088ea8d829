/*
 * Drives one websocketpp connection at a time behind the transport interface and turns the
 * library's log output into callback lines. Starting a connection first silences and drops the
 * previous one, then installs handlers that share one block of callbacks with the transport
 * object. The handlers look their callback up when an event happens, so emptying that block is
 * enough to stop reports from an old connection. Log text runs from the endpoint's loggers through
 * an ostream into a stream buffer, which gathers it into lines and marks errors.
 */
#pragma once

// The websocketpp side of the transport, shared by the plain and TLS bodies.
// Included by exactly those two files.

#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

#include <websocketpp/client.hpp>

#include "internal/transport.h"

namespace sio {
namespace detail {

// Turns websocketpp's logger output into lines for our log.
class ws_log_buf : public std::streambuf {
public:
    explicit ws_log_buf(ws_log_fn fn) : m_fn(std::move(fn)) {}

protected:
    // No put area is ever set, so a single character written to the stream lands here. The newline
    // ends a line and is not stored; characters beyond 4096 in one line are dropped, which bounds
    // the buffer.
    int_type overflow(int_type ch) override {
        if (ch == traits_type::eof()) return traits_type::not_eof(ch);
        // Held during the callback in flushLine() too, so lines arrive one at a time; the callback
        // must not write to this same stream, as the mutex is not recursive.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ch == '\n') {
            flushLine();
        } else if (m_line.size() < 4096) {
            m_line.push_back(static_cast<char>(ch));
        }
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // to_int_type keeps a byte of value 0xFF distinct from eof, which overflow() would
        // swallow.
        for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(s[i]));
        return n;
    }

private:
    // Needs m_mutex held. The severity is read from the text itself: a line containing "[error]"
    // or "[fatal]" is passed on as an error, and an empty line is skipped.
    void flushLine() {
        if (m_line.empty()) return;
        bool error = m_line.find("[error]") != std::string::npos ||
                     m_line.find("[fatal]") != std::string::npos;
        std::string line = "websocketpp: " + m_line;
        m_line.clear();
        if (m_fn) m_fn(error, line);
    }

    ws_log_fn m_fn;
    std::mutex m_mutex;
    std::string m_line;
};

// A websocketpp configuration for one network thread: every call on an
// endpoint and its connections is made on that thread, so the handlers need
// no strand around them (a lock and a queue less on every read and write).
template <class Base>
struct single_thread_config : Base {
    typedef single_thread_config type;
    struct transport_config : Base::transport_config {
        static bool const enable_multithreading = false;
    };
    // Built again from the changed transport_config; the type inherited from Base would still use
    // Base's own settings and the flag above would have no effect.
    typedef websocketpp::transport::asio::endpoint<transport_config> transport_type;
};

// Extra words for a failed connection (TLS verification details).
template <class Con>
std::string fail_detail(Con&) {
    return std::string();
}

template <class Config>
class ws_transport : public transport {
public:
    using client_type = websocketpp::client<Config>;
    using con_ptr = typename client_type::connection_ptr;

    ws_transport(boost::asio::io_context& io, ws_log_level level, ws_log_fn log)
        : m_logBuf(std::move(log)), m_logStream(&m_logBuf), m_client() {
        namespace wlog = websocketpp::log;
        // Access lines carry the request resource, i.e. the query with the token.
        m_client.clear_access_channels(wlog::alevel::all);
        m_client.get_alog().set_ostream(&m_logStream);
        m_client.get_elog().set_ostream(&m_logStream);
        // set_error_channels() only adds to the channels already on, so all are cleared first and
        // each level below names its full set.
        m_client.clear_error_channels(wlog::elevel::all);
        switch (level) {
        case ws_log_level::quiet:
            m_client.set_error_channels(wlog::elevel::rerror | wlog::elevel::fatal);
            break;
        case ws_log_level::normal:
            m_client.set_error_channels(wlog::elevel::warn | wlog::elevel::rerror |
                                        wlog::elevel::fatal);
            break;
        case ws_log_level::verbose:
            m_client.set_error_channels(wlog::elevel::all);
            break;
        }
        websocketpp::lib::error_code ec;
        // The endpoint runs on the caller's io_context and does not own it, so the context must
        // outlive this object.
        m_client.init_asio(&io, ec);
        // Both timeouts are in milliseconds and equal the defaults in ws_limits.
        m_client.set_open_handshake_timeout(5000);
        m_client.set_close_handshake_timeout(2000);
    }

    ~ws_transport() override { detach(); }

    // False comes only from get_connection(); the earlier connection is gone by then and the new
    // events are not kept. Later failures arrive through on_fail.
    bool start(const std::string& uri, const std::string& host, transport_events events,
               std::string& error) override {
        detach();
        // Not read in this class; it is there for derived classes and is set before the connection
        // is created.
        m_host = host;
        websocketpp::lib::error_code ec;
        con_ptr con = m_client.get_connection(uri, ec);
        if (ec || !con) {
            error = ec ? ec.message() : std::string("no connection");
            return false;
        }
        auto ev = std::make_shared<transport_events>(std::move(events));
        // The handlers are stored inside the connection, so a strong pointer captured by them
        // would form a cycle and the connection would never be freed.
        std::weak_ptr<typename con_ptr::element_type> weak = con;
        con->set_open_handler([ev, weak](websocketpp::connection_hdl) {
            // Requests and their acknowledgements are small and answered at
            // once: no waiting for more bytes to fill a segment.
            if (auto c = weak.lock()) {
                // The result is ignored: without the option the connection still works, only with
                // more delay.
                boost::system::error_code ec;
                c->get_raw_socket().set_option(boost::asio::ip::tcp::no_delay(true), ec);
            }
            // The callback is copied before the call, here and in the handlers below, because it
            // may call start() again; detach() then empties the shared block and would destroy the
            // function while it runs.
            auto f = ev->on_open;
            if (f) f();
        });
        con->set_fail_handler([ev, weak](websocketpp::connection_hdl) {
            auto f = ev->on_fail;
            if (!f) return;
            std::string reason;
            if (auto c = weak.lock()) {
                reason = c->get_ec().message();
                std::string extra = fail_detail(*c);
                if (!extra.empty()) reason += " (" + extra + ")";
            }
            f(reason);
        });
        con->set_close_handler([ev, weak](websocketpp::connection_hdl) {
            auto f = ev->on_close;
            if (!f) return;
            int local = 1006, remote = 1006;
            std::string reason;
            if (auto c = weak.lock()) {
                local = c->get_local_close_code();
                remote = c->get_remote_close_code();
                reason = c->get_remote_close_reason();
            }
            f(local, remote, reason);
        });
        con->set_message_handler(
            [ev](websocketpp::connection_hdl, typename client_type::message_ptr msg) {
                auto f = ev->on_message;
                if (!f || !msg) return;
                bool binary = msg->get_opcode() == websocketpp::frame::opcode::binary;
                // The payload is moved out of the message, which spares a copy of large data.
                f(binary, std::move(msg->get_raw_payload()));
            });
        m_events = ev;
        m_con = con;
        m_client.connect(con);
        return true;
    }

    // `sent` means the library accepted the message, not that the server has it. After a
    // connection has ended m_con is still set, so the refusal then comes from the library and is
    // returned as `failed`.
    send_status send(const std::string& data, bool binary, std::string& error) override {
        if (!m_con) {
            error = "not connected";
            return send_status::failed;
        }
        websocketpp::lib::error_code ec = m_con->send(
            data, binary ? websocketpp::frame::opcode::binary : websocketpp::frame::opcode::text);
        if (ec) {
            error = ec.message();
            // The frame processor refuses what it cannot frame; anything else
            // is the state of the connection.
            if (ec.category() == websocketpp::processor::error::get_processor_category())
                return send_status::bad_payload;
            return send_status::failed;
        }
        return send_status::sent;
    }

    // Only an open connection gets a closing handshake. In another state, or when the library
    // refuses the close, the link is terminated, so a second close() during the handshake cuts it
    // at once.
    void close(int code, const std::string& reason) override {
        if (!m_con) return;
        websocketpp::lib::error_code ec;
        if (m_con->get_state() == websocketpp::session::state::open) {
            m_con->close(static_cast<websocketpp::close::status::value>(code), reason, ec);
            if (!ec) return;
        }
        terminate();
    }

    void abort() override {
        if (!m_con) return;
        boost::system::error_code bec;
        // The raw socket lies below any TLS layer, so no TLS goodbye is attempted. The error is
        // ignored because the socket may not be connected yet.
        m_con->get_raw_socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, bec);
        terminate();
    }

    // Stays true after the connection has closed, until the next start() lets go of it.
    bool has_connection() const override { return static_cast<bool>(m_con); }

private:
    // Declared before the endpoint: its loggers write into this stream.
    ws_log_buf m_logBuf;
    std::ostream m_logStream;

protected:
    client_type m_client;
    std::string m_host;

private:
    // Needs a non-null m_con; a closed connection is left alone.
    void terminate() {
        auto s = m_con->get_state();
        if (s == websocketpp::session::state::closed) return;
        m_con->terminate(websocketpp::error::make_error_code(websocketpp::error::general));
    }

    // Earlier connections report nothing more.
    void detach() {
        // Emptied in place, because the handlers own the same block through their own pointers and
        // resetting m_events alone would leave them working. It comes before terminate(), so that
        // ending the old connection is not reported.
        if (m_events) *m_events = transport_events();
        m_events.reset();
        if (m_con) {
            auto s = m_con->get_state();
            if (s != websocketpp::session::state::closed) terminate();
        }
        m_con.reset();
    }

    std::shared_ptr<transport_events> m_events;
    con_ptr m_con;
};

}  // namespace detail
}  // namespace sio

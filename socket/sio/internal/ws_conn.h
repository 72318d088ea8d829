/*
 * Runs a WebSocket client connection as a chain of asynchronous steps: resolve, connect, stream
 * handshake, HTTP upgrade, frames and close. Each completion handler keeps the connection alive
 * through a shared_ptr and does nothing once the state is done. Incoming bytes go through
 * consume(), first as the upgrade reply and then as frames, while outgoing frames gather in two
 * buffers behind at most one asynchronous write. A single timer guards the opening and later the
 * closing handshake. Failures, timeouts and closes meet in finish(), and ws_transport detaches the
 * old connection before it makes a new one.
 */
#pragma once

// Our WebSocket client over Asio, shared by the plain and TLS bodies and
// included by exactly those two files. Everything runs on the network
// thread: no strands, no locks. Reads, writes and events go straight
// through; only the final fail or close report is posted, so that close()
// and abort() never call back into their caller.

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "internal/transport.h"
#include "internal/ws_frame.h"

namespace sio {
namespace detail {

// Stream is the byte stream under the frames (see ws_plain.cpp, ws_tls.cpp):
//   Stream(io_context&, Stream::context&), tcp::socket& lowest(),
//   bool prepare(host, error), async_handshake(h), async_read(buf, n, h),
//   async_write(buffer, h), size_t write_now(data, n, ec) (what went out without
//   waiting; 0 and an error when nothing could), std::string fail_detail().
template <class Stream>
class ws_connection : public std::enable_shared_from_this<ws_connection<Stream>> {
public:
    using tcp = boost::asio::ip::tcp;
    using error_code = boost::system::error_code;

    // Starts nothing: start() calls shared_from_this(), which needs a shared_ptr that already owns
    // the object.
    ws_connection(boost::asio::io_context& io, typename Stream::context& ctx, transport_events ev,
                  const ws_log_fn& log, ws_log_level level, const ws_limits& limits)
        : m_io(io),
          m_stream(io, ctx),
          m_resolver(io),
          m_timer(io),
          m_events(std::move(ev)),
          m_log(log),
          m_level(level),
          m_limits(limits),
          m_reader(limits.max_message) {}

    void start(const ws::uri_parts& uri) {
        m_uri = uri;
        // Kept as a member because the server's upgrade reply is checked against it in consume().
        m_key = ws::new_key();
        // This one wait spans resolving, connecting, the stream handshake and the upgrade;
        // consume() cancels it once the reply is accepted.
        arm_timer(m_limits.open_timeout);
        auto self = this->shared_from_this();
        m_resolver.async_resolve(m_uri.host, m_uri.port,
                                 [self](const error_code& ec, tcp::resolver::results_type results) {
                                     self->on_resolved(ec, results);
                                 });
    }

    // `sent` means the frame was written or buffered; a write that fails later shows up as the end
    // of the connection. Text is checked before anything is framed, so a bad payload leaves the
    // connection usable.
    transport::send_status send(const std::string& data, bool binary, std::string& error) {
        if (m_state != st::open) {
            error = "connection not open";
            return transport::send_status::failed;
        }
        if (!binary && !ws::valid_utf8(data.data(), data.size())) {
            error = "text is not valid UTF-8";
            return transport::send_status::bad_payload;
        }
        write_frame(binary ? ws::op_binary : ws::op_text, data.data(), data.size());
        return transport::send_status::sent;
    }

    // Before the upgrade is accepted this ends in on_fail, and on an open connection it sends a
    // close frame. While closing or done it has no effect, so repeated calls neither send a second
    // frame nor restart the timer.
    void close(int code, const std::string& reason) {
        if (m_state == st::done) return;
        if (m_state != st::open) {
            if (m_state == st::closing) return;
            finish("closed before the connection opened");
            return;
        }
        start_closing(code, reason);
    }

    // Sends no close frame. If the connection had opened, on_close follows with the codes recorded
    // so far; otherwise on_fail.
    void abort() {
        if (m_state == st::done) return;
        error_code ec;
        m_stream.lowest().shutdown(tcp::socket::shutdown_both, ec);
        finish("connection aborted");
    }

    // Frames sent while held gather and go out in one write when released.
    void hold_writes() { m_held = true; }
    // With three sends while held and no write in flight, m_out holds three frames and one
    // write_out() covers them. If a write is in flight, the frames wait in m_queue and
    // on_written() sends them, so nothing is started here.
    void release_writes() {
        m_held = false;
        if (m_state != st::done && !m_writing && !m_out.empty()) write_out();
    }

    // No more reports; the link is cut if still there.
    void detach() {
        // Set even when the state is already done, because finish() may have posted a report that
        // has not run yet; that report checks this flag.
        m_detached = true;
        if (m_state == st::done) return;
        m_state = st::done;
        teardown();
    }

private:
    // `opening` covers resolve, connect and stream handshake, `upgrading` waits for the HTTP
    // reply, and `closing` starts with our own close frame. `done` is final and can be reached
    // from each of the others.
    enum class st { opening, upgrading, open, closing, done };

    // Two flags make three kinds of line: an error passes at every level, a debug line only at
    // verbose, and a line with neither flag is a warning, which is dropped at quiet.
    void log(bool error, bool debug, const std::string& line) {
        if (!m_log || m_detached) return;
        if (debug && m_level != ws_log_level::verbose) return;
        if (!error && !debug && m_level == ws_log_level::quiet) return;
        m_log(error, (error || debug ? "websocket: " : "websocket: [warning] ") + line);
    }

    void arm_timer(std::chrono::milliseconds after) {
        // Setting a new expiry cancels the wait before it, whose handler then gets an error code
        // and returns. The closing timeout can therefore reuse the timer.
        m_timer.expires_after(after);
        auto self = this->shared_from_this();
        m_timer.async_wait([self](const error_code& ec) {
            if (ec || self->m_state == st::done) return;
            // The state at expiry tells which handshake ran out. A closing connection has been
            // open, so finish() reports through on_close and needs no reason text.
            if (self->m_state == st::closing) {
                self->log(false, true, "closing handshake timed out");
                self->finish(std::string());
            } else {
                self->finish("timed out opening the connection");
            }
        });
    }

    void on_resolved(const error_code& ec, const tcp::resolver::results_type& results) {
        if (m_state == st::done) return;
        if (ec) {
            finish("address not resolved: " + ec.message());
            return;
        }
        auto self = this->shared_from_this();
        // Tries the resolved addresses one after another; ec2 is set only when none of them
        // accepts.
        boost::asio::async_connect(
            m_stream.lowest(), results,
            [self](const error_code& ec2, const tcp::endpoint&) { self->on_connected(ec2); });
    }

    void on_connected(const error_code& ec) {
        if (m_state == st::done) return;
        if (ec) {
            finish(ec.message());
            return;
        }
        // Requests and their acknowledgements are small and answered at once:
        // no waiting for more bytes to fill a segment.
        error_code ignored;
        // Set after connecting because async_connect opens the socket anew for each address, and
        // an option set earlier would be lost.
        m_stream.lowest().set_option(tcp::no_delay(true), ignored);
        std::string error;
        if (!m_stream.prepare(m_uri.host, error)) {
            finish(error);
            return;
        }
        auto self = this->shared_from_this();
        m_stream.async_handshake([self](const error_code& ec2) { self->on_secured(ec2); });
    }

    void on_secured(const error_code& ec) {
        if (m_state == st::done) return;
        if (ec) {
            finish(with_detail(ec.message()));
            return;
        }
        m_state = st::upgrading;
        m_out = ws::upgrade_request(m_uri, m_key);
        // start_write() does not set this flag itself. Without it, a frame sent before the request
        // has been written out would be appended to m_out while the write still reads from it.
        m_writing = true;
        start_write();
        // Reading starts without waiting for the request's write to complete; from here on a read
        // and a write may be pending together.
        read_more();
    }

    std::string with_detail(std::string reason) {
        const std::string extra = m_stream.fail_detail();
        if (!extra.empty()) reason += " (" + extra + ")";
        return reason;
    }

    // Reading.

    void read_more() {
        if (m_state == st::done) return;
        auto self = this->shared_from_this();
        // Allocated on the first read and then reused. Only one read is pending at a time, and the
        // next starts after consume() has returned, so the bytes can be parsed in place.
        if (!m_rbuf) m_rbuf.reset(new char[k_readSize]);
        m_stream.async_read(m_rbuf.get(), k_readSize,
                            [self](const error_code& ec, std::size_t n) { self->on_read(ec, n); });
    }

    void on_read(const error_code& ec, std::size_t n) {
        if (m_state == st::done) return;
        if (ec) {
            on_link_error(ec);
            return;
        }
        if (!consume(m_rbuf.get(), n)) return;
        read_more();
    }

    // Also the usual end of a clean close: once both close frames have passed, the server ends the
    // link, the read fails here and finish() reports the recorded codes.
    void on_link_error(const error_code& ec) {
        if (m_state == st::done) return;
        if (m_state == st::opening || m_state == st::upgrading) {
            finish(with_detail(ec == boost::asio::error::eof
                                   ? std::string("server closed the link during the upgrade")
                                   : ec.message()));
            return;
        }
        if (m_state == st::open) log(false, true, "link lost: " + ec.message());
        finish(std::string());
    }

    // False when the connection is finished (nothing more to read).
    bool consume(const char* p, std::size_t n) {
        const char* end = p + n;
        if (m_state == st::upgrading) {
            const std::size_t before = m_head.size();
            m_head.append(p, n);
            // The blank line may be split between two reads, so the search steps back three bytes.
            // With 100 bytes stored that end in "\r\n\r" and a new chunk starting with "\n", it
            // begins at 97 and finds the end there.
            const std::size_t from = before >= 3 ? before - 3 : 0;
            const std::size_t at = m_head.find("\r\n\r\n", from);
            if (at == std::string::npos) {
                if (m_head.size() > m_limits.max_reply_head) {
                    finish("upgrade reply head too long");
                    return false;
                }
                return true;
            }
            // If 150 bytes are gathered and the blank line starts at 116, the head is 120 bytes
            // long; the last 30 bytes of this chunk are frames and p moves to end - 30.
            const std::size_t headLen = at + 4;
            std::string error;
            if (!ws::check_upgrade_reply(m_head.substr(0, headLen), m_key, error)) {
                finish(error);
                return false;
            }
            // What followed the head already belongs to the frames.
            p = end - (m_head.size() - headLen);
            // p points into the read buffer and not into m_head, so the head can be released here.
            m_head.clear();
            m_head.shrink_to_fit();
            // State and flag change before on_open runs, so that the callback can already send.
            m_state = st::open;
            m_opened = true;
            m_timer.cancel();
            if (m_events.on_open) m_events.on_open();
            // The callback may have detached or aborted this connection. One that it merely closed
            // goes on reading, since the server's close frame is still to come.
            if (m_detached || m_state == st::done) return false;
        }
        ws::event ev;
        // One read can carry several frames. The state is checked after each, because a message
        // callback can end the connection, and the remaining bytes are then dropped.
        while (p < end && m_reader.next(p, end, ev)) {
            handle(ev);
            if (m_detached || m_state == st::done) return false;
        }
        return true;
    }

    // Messages and pings are acted on only while open: after our close frame the protocol allows
    // no further frames from us, and late messages are discarded.
    void handle(ws::event& ev) {
        switch (ev.type) {
            case ws::event::message:
                if (m_state == st::open && m_events.on_message)
                    m_events.on_message(ev.binary, std::move(ev.payload));
                break;
            case ws::event::ping:
                if (m_state == st::open)
                    write_frame(ws::op_pong, ev.payload.data(), ev.payload.size());
                break;
            case ws::event::pong:
                break;
            case ws::event::close:
                // Recorded even when we began the close ourselves, so that on_close can name the
                // server's code. If the frame carried no code, the answer uses close_normal,
                // because the "no status" code must not be sent on the wire.
                m_remoteCode = ev.code;
                m_remoteReason = ev.payload;
                log(false, true, "close frame from the server, code " + std::to_string(ev.code));
                // Answered with the same code; then the server ends the link.
                if (m_state == st::open)
                    start_closing(ev.code == ws::close_no_status ? ws::close_normal : ev.code,
                                  std::string());
                break;
            case ws::event::error:
                log(true, false, "protocol error from the server: " + ev.payload);
                // While open, the server is told the reason in a close frame. While closing, our
                // close frame has already been made, so the link is cut without waiting for the
                // timer.
                if (m_state == st::open)
                    start_closing(ev.code, ev.payload);
                else
                    finish(std::string());
                break;
        }
    }

    // Writing: one write in flight, later frames gather behind it.

    void write_frame(uint8_t op, const char* data, std::size_t size) {
        // m_out belongs to the write in flight and must not grow or move, so frames made meanwhile
        // go to m_queue.
        std::string& buf = m_writing ? m_queue : m_out;
        // Clients must mask every frame they send, so each takes the next mask from m_masks.
        ws::append_frame(buf, op, true, data, size, true, m_masks.next());
        // Holding applies to pong and close frames as well; they stay in m_out, in order, until
        // release_writes().
        if (!m_writing && !m_held) write_out();
    }

    // A frame usually fits the socket's buffer whole: written here, it needs
    // no completion to run later. The rest (or a failure, which the
    // asynchronous write then reports) goes the asynchronous way.
    void write_out() {
        // Call only with no write in flight. The flag is cleared again if everything goes out at
        // once, and otherwise stays set until on_written().
        m_writing = true;
        error_code ec;
        const std::size_t n = m_stream.write_now(m_out.data(), m_out.size(), ec);
        if (n == m_out.size()) {
            m_out.clear();
            m_writing = false;
            return;
        }
        // If 600 of 1000 bytes went out, the first 600 are removed and 400 go to the asynchronous
        // write. With n at 0 the whole buffer goes that way, and an error that persists is
        // reported there.
        m_out.erase(0, n);
        start_write();
    }

    void start_write() {
        auto self = this->shared_from_this();
        // The buffer refers to m_out without copying it, so m_out must stay untouched until
        // on_written(). That handler clears all of it, so the stream's async_write must complete
        // only after the last byte or on an error.
        m_stream.async_write(boost::asio::buffer(m_out),
                             [self](const error_code& ec, std::size_t) { self->on_written(ec); });
    }

    void on_written(const error_code& ec) {
        if (m_state == st::done) return;
        if (ec) {
            m_writing = false;
            on_link_error(ec);
            return;
        }
        m_out.clear();
        if (m_queue.empty()) {
            m_writing = false;
            return;
        }
        // m_out was just cleared, so the swap leaves m_queue empty and both strings keep their
        // memory for reuse. m_writing stays true because the next write starts at once.
        m_out.swap(m_queue);
        start_write();
    }

    // Called only while open. The state changes right after the close frame is queued, which makes
    // send() refuse from then on and keeps that frame the last one.
    void start_closing(int code, const std::string& reason) {
        m_localCode = code;
        const std::string payload = ws::close_payload(code, reason);
        write_frame(ws::op_close, payload.data(), payload.size());
        m_state = st::closing;
        arm_timer(m_limits.close_timeout);
    }

    // The end: the link is cut and one report goes out, later and only once.
    // `failReason` is used when the connection never opened.
    void finish(const std::string& failReason) {
        if (m_state == st::done) return;
        // Must precede teardown(): the operations cancelled there still run their handlers, which
        // return because they find this state.
        m_state = st::done;
        teardown();
        if (m_detached) return;
        auto self = this->shared_from_this();
        if (!m_opened) {
            // The lambda owns a reference, so the connection lives until the report has run even
            // if the transport lets go of it. The detached flag is read again because detach() can
            // come between posting and running.
            boost::asio::post(m_io, [self, failReason] {
                if (self->m_detached || !self->m_events.on_fail) return;
                self->m_events.on_fail(failReason);
            });
            return;
        }
        boost::asio::post(m_io, [self] {
            if (self->m_detached || !self->m_events.on_close) return;
            self->m_events.on_close(self->m_localCode, self->m_remoteCode, self->m_remoteReason);
        });
    }

    // Both callers set the state to done first. Closing the lowest socket also ends reads and
    // writes pending in a layer above it.
    void teardown() {
        error_code ec;
        m_timer.cancel();
        m_resolver.cancel();
        m_stream.lowest().close(ec);
    }

    // Room for a 64 KB message and its frame header in one read.
    static constexpr std::size_t k_readSize = 256 * 1024;

    boost::asio::io_context& m_io;
    Stream m_stream;
    tcp::resolver m_resolver;
    boost::asio::steady_timer m_timer;
    transport_events m_events;
    ws_log_fn m_log;
    ws_log_level m_level;
    ws_limits m_limits;
    ws::uri_parts m_uri;
    std::string m_key;
    st m_state = st::opening;
    // Set when the upgrade is accepted and never cleared; it decides between on_close and on_fail
    // at the end.
    bool m_opened = false;
    bool m_detached = false;
    std::string m_head;
    std::unique_ptr<char[]> m_rbuf;
    ws::frame_reader m_reader;
    ws::mask_source m_masks;
    bool m_writing = false;
    bool m_held = false;
    // The bytes of the write in flight or, when there is none, the frames gathered while writes
    // are held.
    std::string m_out;
    // Filled only while m_writing is set.
    std::string m_queue;
    // Changes only when start_closing() runs, so a link that is simply lost reports the abnormal
    // code for both sides.
    int m_localCode = ws::close_abnormal;
    int m_remoteCode = ws::close_abnormal;
    std::string m_remoteReason;
};

// The transport the Engine.IO layer holds: one connection at a time.
template <class Stream>
class ws_transport : public transport {
public:
    using connection = ws_connection<Stream>;

    ws_transport(boost::asio::io_context& io, ws_log_level level, ws_log_fn log,
                 typename Stream::context ctx, ws_limits limits = ws_limits())
        : m_io(io),
          m_level(level),
          m_log(std::move(log)),
          m_ctx(std::move(ctx)),
          m_limits(limits) {}

    ~ws_transport() override { detach(); }

    // The separate host argument is not used, since the host is taken from `uri`. On false the
    // earlier connection is already gone and has_connection() returns false.
    bool start(const std::string& uri, const std::string&, transport_events events,
               std::string& error) override {
        detach();
        ws::uri_parts parts;
        if (!ws::split_uri(uri, parts, error)) return false;
        // A secure address needs a secure stream and a plain address a plain one; a mismatch is
        // refused before a connection is made.
        if (parts.secure != Stream::secure) {
            error = "wrong transport for this address";
            return false;
        }
        m_con =
            std::make_shared<connection>(m_io, m_ctx, std::move(events), m_log, m_level, m_limits);
        m_con->start(parts);
        return true;
    }

    send_status send(const std::string& data, bool binary, std::string& error) override {
        if (!m_con) {
            error = "not connected";
            return send_status::failed;
        }
        return m_con->send(data, binary, error);
    }

    void close(int code, const std::string& reason) override {
        if (m_con) m_con->close(code, reason);
    }

    void abort() override {
        if (m_con) m_con->abort();
    }

    // The hold belongs to the current connection: it does nothing without one, and a new
    // connection starts unheld.
    void hold_writes() override {
        if (m_con) m_con->hold_writes();
    }

    void release_writes() override {
        if (m_con) m_con->release_writes();
    }

    // Tells whether a connection object is held, not whether it is open; it stays true after the
    // link has ended.
    bool has_connection() const override { return static_cast<bool>(m_con); }

private:
    void detach() {
        // Dropping the pointer would not be enough, because pending handlers still own the
        // connection; detach() silences it and closes its socket first.
        if (m_con) m_con->detach();
        m_con.reset();
    }

    boost::asio::io_context& m_io;
    ws_log_level m_level;
    ws_log_fn m_log;
    // Passed by reference to each connection made here, so successive connections share one
    // context.
    typename Stream::context m_ctx;
    ws_limits m_limits;
    std::shared_ptr<connection> m_con;
};

}  // namespace detail
}  // namespace sio

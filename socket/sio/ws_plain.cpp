/*
 * Provides a transport that sends and receives WebSocket frames directly over TCP. plain_stream
 * gives the ws_transport template the same kind of operations an encrypted stream would need, with
 * the TLS steps reduced to nothing. The factories at the end choose between default and given
 * limits.
 */
#include "internal/ws_conn.h"

namespace sio {
namespace detail {

namespace {

// Frames straight on the TCP socket.
class plain_stream {
public:
    // Empty because there are no settings to share; it only fills the constructor's parameter.
    struct context {};
    static constexpr bool secure = false;

    plain_stream(boost::asio::io_context& io, context&) : m_sock(io) {}

    boost::asio::ip::tcp::socket& lowest() { return m_sock; }
    bool prepare(const std::string&, std::string& error) {
        // write_now must never wait for room in the socket's buffer.
        boost::system::error_code ec;
        m_sock.non_blocking(true, ec);
        if (ec) error = "socket not made non-blocking: " + ec.message();
        return !ec;
    }
    template <class H>
    void async_handshake(H&& h) {
        // There is nothing to negotiate, so the handler runs at once, inside this call.
        h(boost::system::error_code());
    }
    template <class H>
    void async_read(char* buf, std::size_t n, H&& h) {
        // Completes as soon as some bytes arrive, which may be fewer than n.
        m_sock.async_read_some(boost::asio::buffer(buf, n), std::forward<H>(h));
    }
    template <class H>
    void async_write(boost::asio::const_buffer b, H&& h) {
        // Completes only when the whole buffer is written or an error occurs; its memory must stay
        // valid until then.
        boost::asio::async_write(m_sock, b, std::forward<H>(h));
    }
    std::size_t write_now(const char* data, std::size_t n, boost::system::error_code& ec) {
        // May write fewer than n bytes. Once prepare has succeeded, a full socket buffer is
        // reported through ec as would_block instead of waiting.
        return m_sock.write_some(boost::asio::buffer(data, n), ec);
    }
    std::string fail_detail() const { return std::string(); }

private:
    boost::asio::ip::tcp::socket m_sock;
};

}  // namespace

std::unique_ptr<transport> make_plain_transport(boost::asio::io_context& io, ws_log_level level,
                                                ws_log_fn log) {
    return make_plain_transport(io, level, std::move(log), ws_limits());
}

std::unique_ptr<transport> make_plain_transport(boost::asio::io_context& io, ws_log_level level,
                                                ws_log_fn log, const ws_limits& limits) {
    return std::make_unique<ws_transport<plain_stream>>(io, level, std::move(log),
                                                        plain_stream::context{}, limits);
}

}  // namespace detail
}  // namespace sio

#pragma once

// WebSocket (RFC 6455) framing for the client side: frames we write are
// masked, frames we read must not be. No extensions, no subprotocols.
// Pure code, no I/O: the transport feeds bytes in and writes bytes out.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sio {
namespace detail {
namespace ws {

enum opcode : uint8_t {
    op_continuation = 0x0,
    op_text = 0x1,
    op_binary = 0x2,
    op_close = 0x8,
    op_ping = 0x9,
    op_pong = 0xA
};

// Close codes we use or report.
enum : int {
    close_normal = 1000,
    close_going_away = 1001,
    close_protocol_error = 1002,
    close_no_status = 1005,  // never on the wire: the peer named no code
    close_abnormal = 1006,   // never on the wire: no close frame at all
    close_invalid_data = 1007,
    close_too_big = 1009
};

// Appends one frame to `out`. With `masked` the payload is masked with `key`
// (client to server); without, it is written as a server would (tests).
void append_frame(std::string& out, uint8_t op, bool fin, const char* data, std::size_t size,
                  bool masked, uint32_t key);

// A close frame's payload: code (network order) and reason.
std::string close_payload(int code, const std::string& reason);

bool valid_utf8(const char* p, std::size_t n);
// A code a peer may put in a close frame.
bool valid_close_code(int code);

// The Sec-WebSocket-Accept value the server must answer to `key`.
std::string accept_for_key(const std::string& key);
// A fresh Sec-WebSocket-Key (16 random bytes, base64).
std::string new_key();

// The parts of a ws:// or wss:// URL the transport needs.
struct uri_parts {
    bool secure = false;
    std::string host;  // without IPv6 brackets
    std::string port;
    std::string authority;  // host[:port] as written, for the Host header
    std::string resource;   // path and query, at least "/"
};
bool split_uri(const std::string& uri, uri_parts& out, std::string& error);

// The upgrade request, and the check of the server's reply head (status line
// and headers up to the empty line).
std::string upgrade_request(const uri_parts& uri, const std::string& key);
bool check_upgrade_reply(const std::string& head, const std::string& key, std::string& error);

// Masking keys from the system's random source, drawn in batches.
class mask_source {
public:
    uint32_t next();

private:
    unsigned char m_pool[256];
    std::size_t m_used = sizeof m_pool;
};

// What the reader found in the server's byte stream.
struct event {
    enum kind { message, ping, pong, close, error } type = message;
    bool binary = false;
    int code = 0;         // close: the peer's code (close_no_status when none); error: ours to send
    std::string payload;  // message or ping/pong payload, close reason, error text
};

// Turns the server's bytes into messages and control frames, one at a time,
// so that the caller may stop or close between two of them.
class frame_reader {
public:
    explicit frame_reader(std::size_t maxMessage) : m_max(maxMessage) {}

    // Consumes bytes from [p, end) until one event is complete (true, `p`
    // just past it) or the input is used up (false). After an error or a
    // close it consumes nothing more.
    bool next(const char*& p, const char* end, event& out);
    bool stopped() const { return m_stopped; }

private:
    bool fail(event& out, int code, const char* why);
    bool header_done(event& out);
    bool frame_done(event& out);

    std::size_t m_max;
    bool m_stopped = false;
    // Header being read (at most 2 + 8 + 4 bytes).
    unsigned char m_hdr[14];
    std::size_t m_hdrHave = 0;
    std::size_t m_hdrNeed = 2;
    bool m_inPayload = false;
    // Current frame.
    uint8_t m_op = 0;
    bool m_fin = false;
    uint64_t m_left = 0;
    // Message being assembled (data frames) and control payload.
    bool m_inMessage = false;
    bool m_msgBinary = false;
    std::string m_msg;
    std::string m_ctrl;
};

}  // namespace ws
}  // namespace detail
}  // namespace sio

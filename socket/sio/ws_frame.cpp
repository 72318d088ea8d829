/*
 * Implements the client side of the WebSocket protocol on plain memory, without doing any socket
 * I/O. For the handshake, an address is split, a request is written around a fresh key, and the
 * server's reply is checked against that same key. Outgoing frames are appended to a buffer,
 * masked with keys drawn from a pool of random bytes. Incoming bytes go through frame_reader, a
 * state machine that keeps partial headers, payloads and fragmented messages between calls and
 * reports one event at a time. After a close frame or a protocol error it stops for good.
 */
#include "internal/ws_frame.h"

#include <algorithm>
#include <cstring>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace sio {
namespace detail {
namespace ws {

namespace {

std::string base64(const unsigned char* data, std::size_t n) {
    // Each started group of three bytes becomes four characters: 16 bytes give 24, 20 give 28.
    // EVP_EncodeBlock also writes a NUL after the text, which lands on the string's own
    // terminator.
    std::string out(4 * ((n + 2) / 3), '\0');
    const int len =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, static_cast<int>(n));
    out.resize(len > 0 ? static_cast<std::size_t>(len) : 0);
    return out;
}

// Copies `n` bytes from `src` masked into `dst` in one pass, eight bytes at
// a time where the data allows.
void copy_masked(char* dst, const char* src, std::size_t n, const unsigned char key[4]) {
    std::size_t i = 0;
    // Shorter payloads go straight to the byte loop, where setting up the wide key would gain
    // little.
    if (n >= 16) {
        uint64_t k8;
        unsigned char kb[8] = {key[0], key[1], key[2], key[3], key[0], key[1], key[2], key[3]};
        std::memcpy(&k8, kb, 8);
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            // memcpy is used because neither pointer has to be aligned for a 64-bit access.
            std::memcpy(&w, src + i, 8);
            w ^= k8;
            std::memcpy(dst + i, &w, 8);
        }
    }
    // i is a multiple of 8 on arrival, so key[i & 3] carries on at the right key byte.
    for (; i < n; ++i) dst[i] = static_cast<char>(src[i] ^ key[i & 3]);
}

}  // namespace

// Adds one frame after whatever out already holds, so several frames can be gathered for a single
// write. The op and size are not checked against the control frame limits; the caller must keep to
// them.
void append_frame(std::string& out, uint8_t op, bool fin, const char* data, std::size_t size,
                  bool masked, uint32_t key) {
    // The longest header is 2 bytes, 8 of extended length and 4 of mask key.
    unsigned char hdr[14];
    std::size_t h = 0;
    hdr[h++] = static_cast<unsigned char>((fin ? 0x80 : 0) | (op & 0x0F));
    const unsigned char maskBit = masked ? 0x80 : 0;
    // The shortest length form that fits is used. A masked 5-byte payload has 0x85 as its second
    // byte; 300 bytes are written as the marker 126 followed by 0x01 0x2C.
    if (size < 126) {
        hdr[h++] = static_cast<unsigned char>(maskBit | size);
    } else if (size <= 0xFFFF) {
        hdr[h++] = maskBit | 126;
        hdr[h++] = static_cast<unsigned char>(size >> 8);
        hdr[h++] = static_cast<unsigned char>(size);
    } else {
        hdr[h++] = maskBit | 127;
        const uint64_t s = size;
        for (int i = 7; i >= 0; --i) hdr[h++] = static_cast<unsigned char>(s >> (8 * i));
    }
    // The same four bytes go into the header and the masking, so both ends agree whatever the
    // machine's byte order.
    unsigned char k[4] = {static_cast<unsigned char>(key >> 24),
                          static_cast<unsigned char>(key >> 16),
                          static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key)};
    if (masked) {
        std::memcpy(hdr + h, k, 4);
        h += 4;
    }
    const std::size_t start = out.size();
    // Growing once to the full size lets the payload be masked directly into place without a
    // temporary copy.
    out.resize(start + h + size);
    std::memcpy(&out[start], hdr, h);
    // An empty frame ends here: there is no byte after the header to point at, and data need not
    // be valid.
    if (size == 0) return;
    if (masked)
        copy_masked(&out[start + h], data, size, k);
    else
        std::memcpy(&out[start + h], data, size);
}

std::string close_payload(int code, const std::string& reason) {
    std::string p;
    p.reserve(2 + reason.size());
    // The code goes first, high byte leading: 1000 becomes 0x03 0xE8. These two bytes leave 123
    // for the reason.
    p.push_back(static_cast<char>((code >> 8) & 0xFF));
    p.push_back(static_cast<char>(code & 0xFF));
    // A control frame holds at most 125 bytes.
    p.append(reason, 0, 123);
    return p;
}

// Needs the complete text, since a sequence cut off at the end counts as invalid. Empty input is
// valid.
bool valid_utf8(const char* s, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto* end = p + n;
    while (p < end) {
        // Plain ASCII eight bytes at a time.
        if (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            // A byte of 0x80 or more has its top bit set, so a zero result proves all eight are
            // ASCII. Otherwise a single character is decoded below and the fast test is tried
            // again.
            if ((w & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t len;
        uint32_t cp;
        // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong two-byte
        // forms; 0x80 to 0xBF are continuation bytes and cannot lead.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < len) return false;
        for (std::size_t i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts with 0x2, then gives 0x82 and
            // finally 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += len;
    }
    return true;
}

// Accepts the codes that may appear in a close frame. 1005, 1006 and 1015 are refused because the
// protocol reserves them for local reporting and forbids sending them.
bool valid_close_code(int code) {
    if (code >= 3000 && code <= 4999) return true;  // registered and private use
    switch (code) {
        case 1000:
        case 1001:
        case 1002:
        case 1003:
        case 1007:
        case 1008:
        case 1009:
        case 1010:
        case 1011:
        case 1012:
        case 1013:
        case 1014:
            return true;
        default:
            return false;
    }
}

// Computes the answer a server must give to a key: the SHA-1 of the key text and the protocol's
// fixed GUID, in base64. The key is hashed in its base64 form and not decoded first.
std::string accept_for_key(const std::string& key) {
    static const char guid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    const std::string text = key + guid;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return base64(digest, sizeof digest);
}

std::string new_key() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) {
        // The key only proves the server speaks WebSocket; it needs no secrecy.
        for (std::size_t i = 0; i < sizeof raw; ++i)
            raw[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    // Sixteen bytes, as the protocol requires, give a key of 24 characters.
    return base64(raw, sizeof raw);
}

// Fills out as it goes, so its fields are usable only after a true return. The scheme is matched
// in lower case only.
bool split_uri(const std::string& uri, uri_parts& out, std::string& error) {
    std::size_t pos;
    if (uri.compare(0, 6, "wss://") == 0) {
        out.secure = true;
        pos = 6;
    } else if (uri.compare(0, 5, "ws://") == 0) {
        out.secure = false;
        pos = 5;
    } else {
        error = "not a ws:// or wss:// address";
        return false;
    }
    // The first slash separates authority and resource. Without one the resource is "/", because a
    // request line cannot have an empty target.
    const std::size_t slash = uri.find('/', pos);
    out.authority = uri.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    out.resource = slash == std::string::npos ? std::string("/") : uri.substr(slash);
    const std::string& a = out.authority;
    std::size_t colon;
    if (!a.empty() && a[0] == '[') {
        const std::size_t close = a.find(']');
        if (close == std::string::npos) {
            error = "unterminated IPv6 address";
            return false;
        }
        out.host = a.substr(1, close - 1);
        // Only a colon directly after the bracket introduces a port; those inside belong to the
        // address. For "[::1]:8080" the bracket is at 4 and the colon at 5, giving port "8080".
        colon = a.size() > close + 1 && a[close + 1] == ':' ? close + 1 : std::string::npos;
    } else {
        colon = a.rfind(':');
        out.host = a.substr(0, colon);
    }
    out.port =
        colon == std::string::npos ? std::string(out.secure ? "443" : "80") : a.substr(colon + 1);
    // A trailing colon leaves the port empty and is refused here, while parse_url would use the
    // default.
    if (out.host.empty() || out.port.empty() ||
        out.port.find_first_not_of("0123456789") != std::string::npos) {
        error = "no usable host and port";
        return false;
    }
    // The whole address is checked because upgrade_request copies authority and resource
    // unchanged; a space or line break would alter the structure of the request.
    for (char c : uri) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            error = "control character or space in the address";
            return false;
        }
    }
    return true;
}

// Expects parts that split_uri accepted and a key from new_key, which the caller must keep for
// check_upgrade_reply. No extension or subprotocol is offered.
std::string upgrade_request(const uri_parts& uri, const std::string& key) {
    std::string r;
    r.reserve(200 + uri.resource.size());
    r += "GET ";
    r += uri.resource;
    r += " HTTP/1.1\r\nHost: ";
    r += uri.authority;
    r += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
    r += key;
    r += "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    return r;
}

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A comma-separated header value holds `token` (case-insensitive).
bool has_token(const std::string& value, const std::string& token) {
    // The token must already be in lower case, as only the list items are converted. For
    // "keep-alive, Upgrade" the second item is trimmed and lowered to "upgrade". After the last
    // item start becomes size + 1, which ends the loop.
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        if (lower(trim(value.substr(start, comma - start))) == token) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

// Takes the reply head and the key that was sent, and returns true only if every check passes.
// Otherwise error names the first check that failed.
bool check_upgrade_reply(const std::string& head, const std::string& key, std::string& error) {
    std::size_t eol = head.find("\r\n");
    const std::string status = head.substr(0, eol);
    // Nine characters of prefix and three of status code make 12 the shortest usable line, so the
    // substr below stays in range.
    if (status.compare(0, 9, "HTTP/1.1 ") != 0 || status.size() < 12) {
        error = "not an HTTP/1.1 reply to the upgrade";
        return false;
    }
    const std::string code = status.substr(9, 3);
    if (code != "101") {
        error = "server answered HTTP " + code + " to the upgrade";
        return false;
    }
    std::string upgrade, connection, accept, extensions, protocol;
    bool sawAccept = false;
    // A head with only a status line has no headers to read and fails later on the missing
    // Upgrade.
    std::size_t pos = eol == std::string::npos ? head.size() : eol + 2;
    while (pos < head.size()) {
        eol = head.find("\r\n", pos);
        if (eol == std::string::npos) eol = head.size();
        const std::string line = head.substr(pos, eol - pos);
        pos = eol + 2;
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            error = "malformed header line in the upgrade reply";
            return false;
        }
        const std::string name = lower(trim(line.substr(0, colon)));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "upgrade")
            upgrade = value;
        else if (name == "connection")
            connection += (connection.empty() ? "" : ",") + value;
        else if (name == "sec-websocket-accept") {
            if (sawAccept)
                accept = std::string();  // two answers: neither counts
            else
                accept = value;
            sawAccept = true;
        } else if (name == "sec-websocket-extensions")
            extensions += value;
        else if (name == "sec-websocket-protocol")
            protocol += value;
    }
    if (lower(upgrade) != "websocket") {
        error = "upgrade reply without Upgrade: websocket";
        return false;
    }
    if (!has_token(connection, "upgrade")) {
        error = "upgrade reply without Connection: Upgrade";
        return false;
    }
    // An empty value covers both a missing and a repeated header. The comparison is exact because
    // base64 is case-sensitive.
    if (accept.empty() || accept != accept_for_key(key)) {
        error = "upgrade reply with a wrong Sec-WebSocket-Accept";
        return false;
    }
    // The reader refuses reserved bits and knows no compression, so a connection with an extension
    // could not be read.
    if (!extensions.empty()) {
        error = "server chose an extension that was not offered";
        return false;
    }
    if (!protocol.empty()) {
        error = "server chose a subprotocol that was not offered";
        return false;
    }
    return true;
}

// Hands out four pool bytes per call and refills once fewer than four are left, which avoids a
// call to RAND_bytes for each frame. m_used is the offset of the first byte not yet handed out.
uint32_t mask_source::next() {
    if (m_used + 4 > sizeof m_pool) {
        if (RAND_bytes(m_pool, sizeof m_pool) != 1) {
            // Still masked, less unpredictable: better than refusing to send.
            for (std::size_t i = 0; i < sizeof m_pool; ++i)
                m_pool[i] = static_cast<unsigned char>(m_pool[i] * 31 + i + 7);
        }
        m_used = 0;
    }
    uint32_t k;
    std::memcpy(&k, m_pool + m_used, 4);
    m_used += 4;
    return k;
}

// Returns true because that tells the callers an event is ready, so they can write "return
// fail(...)". Setting m_stopped makes next return false from then on.
bool frame_reader::fail(event& out, int code, const char* why) {
    m_stopped = true;
    out.type = event::error;
    out.code = code;
    out.payload = why;
    out.binary = false;
    return true;
}

// Checks a complete header and prepares for the payload. It returns true only when it has reported
// an error; false means that reading goes on.
bool frame_reader::header_done(event& out) {
    const unsigned char b0 = m_hdr[0];
    const unsigned char b1 = m_hdr[1];
    if (b0 & 0x70)
        return fail(out, close_protocol_error, "reserved bits set (no extension was agreed)");
    m_fin = (b0 & 0x80) != 0;
    m_op = b0 & 0x0F;
    const bool control = (m_op & 0x08) != 0;
    switch (m_op) {
        case op_continuation:
            if (!m_inMessage)
                return fail(out, close_protocol_error, "continuation frame without a message");
            break;
        case op_text:
        case op_binary:
            if (m_inMessage)
                return fail(out, close_protocol_error, "new message inside a fragmented one");
            break;
        case op_close:
        case op_ping:
        case op_pong:
            break;
        default:
            return fail(out, close_protocol_error, "unknown opcode");
    }
    if (b1 & 0x80) return fail(out, close_protocol_error, "masked frame from the server");
    uint64_t len = b1 & 0x7F;
    if (len == 126) {
        // Bytes 0x01 0x2C give 300.
        len = (uint64_t(m_hdr[2]) << 8) | m_hdr[3];
    } else if (len == 127) {
        len = 0;
        for (int i = 0; i < 8; ++i) len = (len << 8) | m_hdr[2 + i];
        if (len >> 63) return fail(out, close_protocol_error, "frame length with its top bit set");
    }
    // Control frames may arrive between the fragments of a message, so they use their own buffer
    // and leave m_msg and m_inMessage alone.
    if (control) {
        if (!m_fin) return fail(out, close_protocol_error, "fragmented control frame");
        if (len > 125)
            return fail(out, close_protocol_error, "control frame longer than 125 bytes");
        m_ctrl.clear();
    } else {
        const uint64_t have = m_inMessage ? m_msg.size() : 0;
        // The limit applies to the whole message and is tested before any of this payload is
        // stored. With a limit of 1000 and 600 bytes held, a 500-byte fragment is refused.
        if (len > m_max || have + len > m_max)
            return fail(out, close_too_big, "message over the size limit");
        if (!m_inMessage) {
            m_inMessage = true;
            // The type is taken from the first frame, as continuation frames carry their own
            // opcode and would lose it.
            m_msgBinary = m_op == op_binary;
            m_msg.clear();
            // Only an unfragmented message has a known final size worth reserving.
            if (m_fin) m_msg.reserve(static_cast<std::size_t>(len));
        }
    }
    m_left = len;
    m_inPayload = true;
    return false;
}

// Resets the header state first, so the next frame starts cleanly even when an event is returned.
// It returns false for a fragment that does not finish its message.
bool frame_reader::frame_done(event& out) {
    m_inPayload = false;
    m_hdrHave = 0;
    m_hdrNeed = 2;
    switch (m_op) {
        case op_ping:
        case op_pong:
            out.type = m_op == op_ping ? event::ping : event::pong;
            out.binary = false;
            out.code = 0;
            // Swapping passes the payload on without copying; the event's old buffer is then
            // cleared and reused.
            out.payload.swap(m_ctrl);
            m_ctrl.clear();
            return true;
        case op_close: {
            // An empty payload is allowed and reported as close_no_status, but a single byte
            // cannot hold a two-byte code.
            if (m_ctrl.size() == 1)
                return fail(out, close_protocol_error, "close frame with a one-byte payload");
            int code = close_no_status;
            if (m_ctrl.size() >= 2) {
                code = (static_cast<unsigned char>(m_ctrl[0]) << 8) |
                       static_cast<unsigned char>(m_ctrl[1]);
                if (!valid_close_code(code))
                    return fail(out, close_protocol_error, "invalid close code");
                if (!valid_utf8(m_ctrl.data() + 2, m_ctrl.size() - 2))
                    return fail(out, close_invalid_data, "close reason is not UTF-8");
            }
            m_stopped = true;
            out.type = event::close;
            out.code = code;
            out.binary = false;
            out.payload.assign(m_ctrl.size() > 2 ? m_ctrl.substr(2) : std::string());
            return true;
        }
        default:
            break;
    }
    if (!m_fin) return false;
    m_inMessage = false;
    // The check waits for the full message because a character may be split between two fragments.
    if (!m_msgBinary && !valid_utf8(m_msg.data(), m_msg.size()))
        return fail(out, close_invalid_data, "text message is not UTF-8");
    out.type = event::message;
    out.binary = m_msgBinary;
    out.code = 0;
    out.payload.swap(m_msg);
    m_msg.clear();
    return true;
}

// Consumes input from p and moves it forward. After a true return, handle the event and call again
// with the same p, since more frames may follow in the buffer. False means the input is used up or
// the reader has stopped; partial frames are kept for the next call.
bool frame_reader::next(const char*& p, const char* end, event& out) {
    while (!m_stopped) {
        if (!m_inPayload) {
            while (m_hdrHave < m_hdrNeed && p < end) {
                m_hdr[m_hdrHave++] = static_cast<unsigned char>(*p++);
                if (m_hdrHave == 2) {
                    // The first two bytes tell how long the header is: 2, 4 or 10 bytes, plus 4
                    // for a mask. The mask is counted even though header_done refuses such frames.
                    const unsigned len7 = m_hdr[1] & 0x7F;
                    m_hdrNeed = 2 +
                                (len7 == 126   ? 2
                                 : len7 == 127 ? 8
                                               : 0) +
                                ((m_hdr[1] & 0x80) ? 4 : 0);
                }
            }
            if (m_hdrHave < m_hdrNeed) return false;
            if (header_done(out)) return true;
        }
        // An empty payload skips this block and finishes at once, without waiting for another
        // byte.
        if (m_left > 0) {
            if (p >= end) return false;
            const std::size_t take = static_cast<std::size_t>(
                std::min<uint64_t>(m_left, static_cast<uint64_t>(end - p)));
            // Opcodes with bit 0x08 set are control frames.
            std::string& dst = (m_op & 0x08) ? m_ctrl : m_msg;
            dst.append(p, take);
            p += take;
            m_left -= take;
            if (m_left > 0) return false;
        }
        // After a non-final fragment the loop goes on to the next header in the same input.
        if (frame_done(out)) return true;
    }
    return false;
}

}  // namespace ws
}  // namespace detail
}  // namespace sio

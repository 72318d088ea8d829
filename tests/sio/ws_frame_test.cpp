// The WebSocket layer under the Engine.IO client: the frame reader and the
// upgrade check as tables, then the transport itself against the bare ws
// peer of tests/sio/harness/raw_server.js (frames written by ws's own encoder
// or byte by byte, broken upgrade answers, both close handshakes).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <openssl/evp.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "internal/transport.h"
#include "internal/ws_frame.h"
#include "ktvotest.h"
#include "sio_harness.h"

using namespace KtVoSioTest;
namespace ws = sio::detail::ws;

namespace {

// The ceiling of a wait for what happens eventually: it ends once it has.
std::chrono::milliseconds eventually() {
    // The 30 s base is scaled by the test helper. Because the waits return as soon as their
    // condition holds, a generous ceiling costs time only when a test fails.
    return std::chrono::milliseconds(KtVoTest::scaledMs(30000));
}

// A server frame (unmasked) written from the RFC's layout, independent of
// the code under test. `lenBytes` forces a longer length form.
std::string serverFrame(uint8_t first, const std::string& payload, int lenBytes = -1,
                        bool masked = false) {
    // The first byte is passed through raw, so callers pick the final bit and the opcode
    // themselves: 0x81 is a whole text frame, 0x01 starts a fragmented text, 0x00 continues it and
    // 0x80 ends it.
    std::string f(1, static_cast<char>(first));
    const uint64_t n = payload.size();
    const uint8_t m = masked ? 0x80 : 0;
    // Picks the shortest legal form: 125 bytes fit the 7-bit field, 126 to 65535 take two extra
    // bytes, 65536 and up take eight.
    if (lenBytes < 0) lenBytes = n < 126 ? 0 : (n <= 0xFFFF ? 2 : 8);
    // A forced 0 suits only payloads under 126 bytes, since 126 and 127 in this field announce a
    // longer form. Forced values other than 0 and 2 take the eight-byte form.
    if (lenBytes == 0) {
        f.push_back(static_cast<char>(m | n));
    } else if (lenBytes == 2) {
        f.push_back(static_cast<char>(m | 126));
        f.push_back(static_cast<char>(n >> 8));
        f.push_back(static_cast<char>(n));
    } else {
        f.push_back(static_cast<char>(m | 127));
        // Most significant byte first, as on the network: a length of 65536 goes out as 00 00 00
        // 00 00 01 00 00.
        for (int i = 7; i >= 0; --i) f.push_back(static_cast<char>(n >> (8 * i)));
    }
    // The four key bytes follow the length and the payload is XORed with them in turn, so "hi"
    // goes out as "ik". The frame is well formed apart from its direction, so a reader that
    // refuses it does so for the mask bit alone.
    if (masked) {
        const char key[4] = {1, 2, 3, 4};
        f.append(key, 4);
        for (size_t i = 0; i < payload.size(); ++i)
            f.push_back(static_cast<char>(payload[i] ^ key[i & 3]));
        return f;
    }
    return f + payload;
}

// The close code comes first, high byte before low, then the reason text: 4001 is 0x0FA1 and gives
// the bytes 0F A1. Codes are not checked here, because several rows need illegal ones.
std::string closeBody(int code, const std::string& reason = std::string()) {
    std::string s;
    s.push_back(static_cast<char>(code >> 8));
    s.push_back(static_cast<char>(code & 0xFF));
    return s + reason;
}

// Turns an event into one short string, so that a whole run can be compared as a list. Messages
// show only their size, which keeps 64 KiB rows readable; control frames show their payload.
std::string describe(const ws::event& e) {
    switch (e.type) {
        case ws::event::message:
            return std::string(e.binary ? "binary " : "text ") + std::to_string(e.payload.size());
        case ws::event::ping:
            return "ping " + e.payload;
        case ws::event::pong:
            return "pong " + e.payload;
        case ws::event::close:
            // A close frame without a body shows up here as 1005, the code that means "none
            // given", although the same number inside a body is an error.
            return "close " + std::to_string(e.code) + (e.payload.empty() ? "" : " " + e.payload);
        case ws::event::error:
            return "error " + std::to_string(e.code);
    }
    // Reached only for a type the switch does not list; there is no default label, so a compiler
    // can warn when an enumerator is added.
    return "?";
}

// Feeds `bytes` in pieces of `piece` bytes; the events in order.
std::vector<std::string> readAll(const std::string& bytes, size_t piece, size_t limit) {
    // One reader lives across all pieces, since a header, a length or a UTF-8 character may begin
    // in one piece and end in the next.
    ws::frame_reader r(limit);
    std::vector<std::string> out;
    // `piece` must not be 0, or the loop would never advance. Empty input gives an empty list.
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const char* p = bytes.data() + at;
        const char* end = bytes.data() + std::min(bytes.size(), at + piece);
        // One piece can hold several frames, so the reader is asked again until it has no event or
        // the piece is used up. It moves `p` itself; nothing in this loop does.
        ws::event e;
        while (p < end && r.next(p, end, e)) out.push_back(describe(e));
        // After a close or an error the remaining pieces are not fed, so a row with bytes behind a
        // close gives the same list whole and cut up.
        if (r.stopped()) break;
    }
    return out;
}

std::string base64(const std::string& s) {
    // EVP_EncodeBlock writes four characters for every three bytes started, plus a terminating NUL
    // that its return value leaves out. Three bytes need a buffer of 5 and the string is then cut
    // to 4.
    std::string out(4 * ((s.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(s.data()),
                                  static_cast<int>(s.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// One reader case: the bytes on the wire and the exact events expected from them, in order. A row
// is run several times with different cuts, so it must not depend on where the input is split.
struct ReaderRow {
    const char* name;
    std::string bytes;
    std::vector<std::string> events;
    // 1 MiB, well above the largest ordinary row of 65536 bytes, so the size limit plays a part
    // only in rows that set their own.
    size_t limit = 1 << 20;
};

std::vector<ReaderRow> readerRows() {
    // The sizes sit on both sides of each change of length form: 125 and 126, 65535 and 65536.
    const std::string a125(125, 'a'), a126(126, 'b'), a65535(65535, 'c'), a65536(65536, 'd');
    // Control frames may come between the fragments of a message and are reported at once, while
    // the text waits for its last fragment. "ab", "cd" and "e" therefore give "text 5" after the
    // ping and the pong.
    std::vector<ReaderRow> rows = {
        {"empty text", serverFrame(0x81, ""), {"text 0"}},
        {"text 125 (7-bit length)", serverFrame(0x81, a125), {"text 125"}},
        {"text 126 (16-bit length)", serverFrame(0x81, a126), {"text 126"}},
        {"text 65535 (16-bit length)", serverFrame(0x81, a65535), {"text 65535"}},
        {"text 65536 (64-bit length)", serverFrame(0x81, a65536), {"text 65536"}},
        {"binary, length in a longer form than needed", serverFrame(0x82, "xyz", 8), {"binary 3"}},
        {"fragmented text with ping and pong between",
         serverFrame(0x01, "ab") + serverFrame(0x89, "p1") + serverFrame(0x00, "cd") +
             serverFrame(0x8A, "q") + serverFrame(0x80, "e"),
         {"ping p1", "pong q", "text 5"}},
        {"two messages back to back",
         serverFrame(0x81, "x") + serverFrame(0x82, "yy"),
         {"text 1", "binary 2"}},
        {"close with code and reason",
         serverFrame(0x88, closeBody(4001, "bye")),
         {"close 4001 bye"}},
        {"close without a body", serverFrame(0x88, ""), {"close 1005"}},
        {"nothing read after a close",
         serverFrame(0x88, closeBody(1000)) + serverFrame(0x81, "late"),
         {"close 1000"}},
        {"masked frame from the server", serverFrame(0x81, "hi", -1, true), {"error 1002"}},
        {"reserved opcode 3", serverFrame(0x83, "x"), {"error 1002"}},
        {"reserved control opcode 0xB", serverFrame(0x8B, ""), {"error 1002"}},
        {"reserved bit set", serverFrame(0xC1, "x"), {"error 1002"}},
        {"continuation without a message", serverFrame(0x80, "x"), {"error 1002"}},
        {"new text inside a fragmented one",
         serverFrame(0x01, "a") + serverFrame(0x81, "b"),
         {"error 1002"}},
        {"fragmented ping", serverFrame(0x09, "x"), {"error 1002"}},
        {"ping longer than 125 bytes", serverFrame(0x89, a126), {"error 1002"}},
        {"64-bit length with the top bit set",
         std::string("\x82\x7f\x80\0\0\0\0\0\0\x01", 10),
         {"error 1002"}},
        {"close with a one-byte body", serverFrame(0x88, "x"), {"error 1002"}},
        {"close code 999", serverFrame(0x88, closeBody(999)), {"error 1002"}},
        {"close code 1005 on the wire", serverFrame(0x88, closeBody(1005)), {"error 1002"}},
        {"close code 1006 on the wire", serverFrame(0x88, closeBody(1006)), {"error 1002"}},
        {"close code 2999", serverFrame(0x88, closeBody(2999)), {"error 1002"}},
        {"close code 5000", serverFrame(0x88, closeBody(5000)), {"error 1002"}},
        {"close reason not UTF-8", serverFrame(0x88, closeBody(1000, "\xff")), {"error 1007"}},
        {"text not UTF-8", serverFrame(0x81, "\xc3\x28"), {"error 1007"}},
        {"text split inside a character",
         serverFrame(0x01, "\xc3") + serverFrame(0x80, "\xa9"),
         {"text 2"}},
        {"lone surrogate in text", serverFrame(0x81, "\xed\xa0\x80"), {"error 1007"}},
        {"binary may hold any bytes",
         serverFrame(0x82, std::string("\xff\x00\xfe", 3)),
         {"binary 3"}},
    };
    // One byte over: 1001 against a limit of 1000.
    ReaderRow big{
        "message over the limit", serverFrame(0x81, std::string(1001, 'z')), {"error 1009"}, 1000};
    rows.push_back(big);
    // Each fragment of 600 bytes passes alone and only their sum of 1200 breaks the limit, so the
    // reader has to count the message and not the frame.
    ReaderRow bigFrag{
        "fragments adding up over the limit",
        serverFrame(0x01, std::string(600, 'z')) + serverFrame(0x80, std::string(600, 'z')),
        {"error 1009"},
        1000};
    rows.push_back(bigFrag);
    return rows;
}

TEST(SioWsFrames, ReaderTableWholeAndByteByByte) {
    for (const auto& row : readerRows()) {
        // The piece size cannot be 0 here, as even an empty frame has two header bytes.
        EXPECT_EQ(readAll(row.bytes, row.bytes.size(), row.limit), row.events)
            << row.name << " (whole)";
        // Every possible split point is crossed in this pass, including those inside the length
        // field, a close code and a multi-byte character.
        EXPECT_EQ(readAll(row.bytes, 1, row.limit), row.events) << row.name << " (byte by byte)";
        // Seven bytes cut the ten-byte header of the 64-bit form in two, and later cuts fall at
        // shifting places within frames.
        EXPECT_EQ(readAll(row.bytes, 7, row.limit), row.events) << row.name << " (7-byte pieces)";
    }
}

TEST(SioWsFrames, ClientFramesAreMaskedWithTheRightLengthForm) {
    struct Row {
        size_t size;
        size_t headerLen;  // with the four key bytes
        uint8_t len7;
    };
    // The header is two bytes, then 0, 2 or 8 length bytes, then the four key bytes: 2+0+4 = 6,
    // 2+2+4 = 8, 2+8+4 = 14.
    const Row rows[] = {{0, 6, 0}, {125, 6, 125}, {126, 8, 126}, {65535, 8, 126}, {65536, 14, 127}};
    for (const auto& row : rows) {
        std::string data(row.size, '\0');
        // A pattern that changes with each byte and repeats only after 256 shows a shifted or
        // skipped byte, which a constant fill would hide.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
        std::string out;
        // A fixed key makes the output predictable, and its four different bytes reveal a wrong
        // byte order.
        const uint32_t key = 0xA1B2C3D4;
        // `out` starts empty, so its size afterwards is that of exactly one frame.
        ws::append_frame(out, ws::op_binary, true, data.data(), data.size(), true, key);
        ASSERT_EQ(out.size(), row.headerLen + row.size) << row.size;
        EXPECT_EQ(static_cast<uint8_t>(out[0]), 0x82);
        EXPECT_EQ(static_cast<uint8_t>(out[1]), 0x80 | row.len7) << row.size;
        // The length is decoded by hand here rather than with the frame reader, so an error shared
        // by writer and reader cannot cancel out. For 65535 the two bytes FF FF give (255 << 8) |
        // 255.
        uint64_t len = row.len7;
        if (row.len7 == 126) len = (uint64_t(uint8_t(out[2])) << 8) | uint8_t(out[3]);
        if (row.len7 == 127) {
            len = 0;
            for (int i = 0; i < 8; ++i) len = (len << 8) | uint8_t(out[2 + i]);
        }
        EXPECT_EQ(len, row.size);
        // The key is the last part of the header whatever the length form, so it is found by
        // counting back from the payload.
        const char* k = out.data() + row.headerLen - 4;
        EXPECT_EQ(std::string(k, 4), std::string("\xA1\xB2\xC3\xD4", 4));
        std::string back(out, row.headerLen);
        // XOR with the same key byte undoes the masking. The index starts at 0 at the first
        // payload byte, not at the start of the frame.
        for (size_t i = 0; i < back.size(); ++i) back[i] = static_cast<char>(back[i] ^ k[i & 3]);
        EXPECT_EQ(back, data) << row.size;
    }
    // Fresh keys per frame.
    ws::mask_source masks;
    // Two random keys may be equal by chance, so a single repeat is no failure; the loop stops at
    // the first different key and fails only after 200 equal ones.
    const uint32_t first = masks.next();
    bool changed = false;
    for (int i = 0; i < 200 && !changed; ++i) changed = masks.next() != first;
    EXPECT_TRUE(changed);
}

TEST(SioWsFrames, UpgradeReplyTable) {
    // The key and answer of the RFC's own example.
    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    // Fatal on purpose: the table below is built on this pair, so its results would mean nothing
    // if the pair did not match.
    ASSERT_EQ(ws::accept_for_key(key), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    const std::string ok =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
    struct Row {
        const char* name;
        std::string head;
        // Whether the reply must be accepted. Header names and tokens compare without regard to
        // case, but the accept value has to match exactly and appear once.
        bool good;
    };
    const Row rows[] = {
        {"valid", ok, true},
        {"names and values in other cases, more connection tokens",
         "HTTP/1.1 101 OK\r\nupgrade: WebSocket\r\nCONNECTION: keep-alive, upgrade\r\n"
         "sec-websocket-accept:s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         true},
        {"wrong accept",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
         "xx=\r\n\r\n",
         false},
        {"no accept", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n",
         false},
        {"two accepts",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         false},
        {"status 200", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false},
        {"HTTP/1.0", "HTTP/1.0 101 OK\r\n\r\n", false},
        {"no upgrade header",
         "HTTP/1.1 101 OK\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
         "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         false},
        {"no connection header",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: "
         "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         false},
        {"extension not offered",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\nSec-WebSocket-Extensions: "
         "permessage-deflate\r\n\r\n",
         false},
        {"subprotocol not offered",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\nSec-WebSocket-Protocol: "
         "chat\r\n\r\n",
         false},
        {"header line without a colon", "HTTP/1.1 101 OK\r\nUpgrade websocket\r\n\r\n", false},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_EQ(ws::check_upgrade_reply(row.head, key, error), row.good)
            << row.name << ": " << error;
        // A refusal must also say why; the transport tests further down look for such text in the
        // failure they are given.
        if (!row.good) {
            EXPECT_FALSE(error.empty()) << row.name;
        }
    }
}

TEST(SioWsFrames, AddressesSplitForTheRequest) {
    ws::uri_parts u;
    std::string error;
    ASSERT_TRUE(ws::split_uri("ws://[::1]:8080/socket.io/?EIO=4", u, error)) << error;
    // The brackets of an IPv6 literal are dropped from the host but kept in the authority, where
    // they separate the address from the port.
    EXPECT_EQ(u.host, "::1");
    EXPECT_EQ(u.port, "8080");
    EXPECT_EQ(u.authority, "[::1]:8080");
    EXPECT_EQ(u.resource, "/socket.io/?EIO=4");
    // The same `u` is filled again, so the checks below also show that no port or resource is left
    // over from the first address.
    ASSERT_TRUE(ws::split_uri("wss://example.org", u, error)) << error;
    EXPECT_TRUE(u.secure);
    // With no port and no path in the address, the wss default 443 and "/" are filled in.
    EXPECT_EQ(u.port, "443");
    EXPECT_EQ(u.resource, "/");
    // In order: a foreign scheme, an empty host, a port that is no number, a space and a line
    // break that would cut the request line short, and an unclosed bracket.
    for (const char* bad : {"http://h:1/", "ws://:80/", "ws://h:x/", "ws://h:1/a b",
                            "ws://h:1/\r\nX: y", "ws://[::1/"})
        EXPECT_FALSE(ws::split_uri(bad, u, error)) << bad;
}

// The transport on its own network thread; every call is made there.
class SioWsPeer : public ::testing::Test {
protected:
    void SetUp() override {
        // run() would return at once with nothing to do; the work guard in `m_work` keeps it going
        // until TearDown.
        m_thread = std::thread([this] { m_io.run(); });
    }
    void TearDown() override {
        // The order matters. The transport is destroyed on its own thread while that thread still
        // runs, then the guard is released so that run() can end, and only then is the thread
        // joined. Joining before the guard is gone would block for good.
        onNet([this] { m_transport.reset(); });
        m_work.reset();
        m_thread.join();
        peer.stop();
    }

    // `upgrade` names the way the peer answers the upgrade request; the broken modes are used by
    // ABrokenUpgradeAnswerFailsTheConnection.
    void startPeer(const std::string& upgrade = std::string()) {
        ServerOptions o;
        o.script = "raw_server.js";
        o.handshake = "none";
        std::string error;
        o.upgrade = upgrade;
        ASSERT_TRUE(peer.start(o, error)) << error;
    }

    template <class F>
    auto onNet(F f) -> decltype(f()) {
        // A packaged_task carries the result, or an exception, of `f` back to the calling thread.
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto fut = task.get_future();
        // The task is captured by reference, which works because get() holds this function until
        // the result is set. Calling onNet from the network thread itself would deadlock, as that
        // one thread would wait for a task only it can run.
        boost::asio::post(m_io, [&task] { task(); });
        return fut.get();
    }

    // `thenOnNet` runs in the same network-thread turn as the start, before
    // the link can have done anything.
    void open(size_t maxMessage = 32000000, const std::function<void()>& thenOnNet = {}) {
        sio::detail::ws_limits limits;
        limits.max_message = maxMessage;
        // The peer may be slow to answer on a busy machine; no case here waits
        // for the client to give up on it.
        limits.open_timeout = eventually();
        limits.close_timeout = eventually();
        const std::string uri = "ws://127.0.0.1:" + std::to_string(peer.port()) +
                                "/socket.io/?EIO=4&transport=websocket";
        const bool started = onNet([&] {
            // Tests open several links in a row; assigning here destroys the previous transport,
            // and does so on the network thread.
            m_transport = sio::detail::make_plain_transport(
                m_io, sio::detail::ws_log_level::normal,
                [this](bool, const std::string& line) { note("log " + line); }, limits);
            sio::detail::transport_events ev;
            ev.on_open = [this] { note("open"); };
            ev.on_fail = [this](const std::string& r) { note("fail " + r); };
            // The first number is our side's close code and the second the peer's, with 1006 where
            // no close frame came: a protocol error found by us reads "close 1002 1006".
            ev.on_close = [this](int l, int r, const std::string& reason) {
                note("close " + std::to_string(l) + " " + std::to_string(r) +
                     (reason.empty() ? "" : " " + reason));
            };
            ev.on_message = [this](bool binary, std::string&& payload) {
                // Payload and note are added under one lock, so a test that has seen the note
                // finds the payload already at the back of `m_payloads`.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_payloads.push_back(payload);
                m_notes.push_back(std::string(binary ? "binary " : "text ") +
                                  std::to_string(payload.size()));
                m_cv.notify_all();
            };
            std::string error;
            const bool ok = m_transport->start(uri, "127.0.0.1", std::move(ev), error);
            // Skipped when the start failed, since there is then no link to act on.
            if (ok && thenOnNet) thenOnNet();
            return ok;
        });
        ASSERT_TRUE(started);
    }

    void note(const std::string& s) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.push_back(s);
        m_cv.notify_all();
    }

    // Waits for a note starting with `prefix`; the note, or empty.
    std::string waitNote(const std::string& prefix,
                         std::chrono::milliseconds timeout = eventually()) {
        std::unique_lock<std::mutex> lock(m_mutex);
        std::string found;
        // The predicate is also tested before the first wait, so a note that came in before the
        // call is found too.
        m_cv.wait_for(lock, timeout, [&] {
            for (size_t i = m_seen; i < m_notes.size(); ++i)
                if (m_notes[i].compare(0, prefix.size(), prefix) == 0) {
                    found = m_notes[i];
                    // Moves past the match and everything before it, so each note is matched once
                    // and skipped ones are gone for later calls. Waits must therefore follow the
                    // order of the notes: asking for "close" first would lose a "log" before it. A
                    // timeout leaves the position as it was.
                    m_seen = i + 1;
                    return true;
                }
            return false;
        });
        return found;
    }

    std::vector<std::string> notes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notes;
    }

    void openAndWait(size_t maxMessage = 32000000) {
        // Taken before the link is opened; taken later, it could already lie behind the connection
        // record being waited for.
        const size_t from = peer.recordCount();
        open(maxMessage);
        ASSERT_EQ(waitNote("open"), "open");
        // This link's connection, not an earlier one's.
        ASSERT_TRUE(peer.waitFor([](const Record& r) { return r.ev() == "connection"; },
                                 eventually(), from));
    }

    bool peerClosedWith(int code) {
        return peer.waitFor(
            [code](const Record& r) { return r.ev() == "ws_close" && r.num("code") == code; },
            eventually());
    }

    NodeServer peer;
    // The hint of 1 says that a single thread runs this context, namely `m_thread`.
    boost::asio::io_context m_io{1};
    // Must be declared after `m_io`, whose executor it takes when it is constructed.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work{
        m_io.get_executor()};
    std::thread m_thread;
    std::unique_ptr<sio::detail::transport> m_transport;
    // Guards `m_notes`, `m_payloads` and `m_seen`, which the network thread fills and the test
    // thread reads.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_notes;
    std::vector<std::string> m_payloads;
    // Index of the first note that waitNote has not passed yet.
    size_t m_seen = 0;
};

TEST_F(SioWsPeer, MessagesOfEveryLengthFormBothWays) {
    startPeer();
    openAndWait();
    for (size_t n :
         {size_t(0), size_t(125), size_t(126), size_t(65535), size_t(65536), size_t(1) << 20}) {
        const std::string text(n, 'x');
        ASSERT_TRUE(peer.command("{\"cmd\":\"send\",\"text\":\"" + text + "\"}", eventually()));
        EXPECT_EQ(waitNote("text"), "text " + std::to_string(n));
        // Marks the place before our sends, so that records left by earlier sizes cannot satisfy
        // the waits below.
        const size_t from = peer.recordCount();
        std::string error;
        // ws closes on an unmasked client frame, so arriving is the check.
        ASSERT_EQ(onNet([&] { return m_transport->send(text, false, error); }),
                  sio::detail::transport::send_status::sent)
            << error;
        EXPECT_TRUE(peer.waitFor(
            [n](const Record& r) { return r.ev() == "frame" && r.num("size") == int64_t(n); },
            eventually(), from))
            << n;
        ASSERT_EQ(onNet([&] { return m_transport->send(std::string(n, '\x01'), true, error); }),
                  sio::detail::transport::send_status::sent);
        EXPECT_TRUE(peer.waitFor(
            [n](const Record& r) { return r.ev() == "binframe" && r.num("size") == int64_t(n); },
            eventually(), from))
            << n;
    }
    // Sent as base64 because JSON text cannot carry these raw bytes; the NUL in front also shows
    // up any handling as a C string.
    ASSERT_TRUE(peer.command(
        "{\"cmd\":\"sendbin\",\"bin\":\"" + base64(std::string("\x00\xff\x10", 3)) + "\"}",
        eventually()));
    EXPECT_EQ(waitNote("binary"), "binary 3");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_EQ(m_payloads.back(), std::string("\x00\xff\x10", 3));
    }
    // Text that is not UTF-8 is the data's fault, refused before the wire.
    std::string error;
    // C3 announces a two-byte character, but 28 is no continuation byte. The status differs from
    // `failed`, which a closed link gives.
    EXPECT_EQ(onNet([&] { return m_transport->send("\xc3\x28", false, error); }),
              sio::detail::transport::send_status::bad_payload);
}

// A batch of frames (one of them too big for the socket's buffer at once)
// goes out whole and in order; a batch held when the link is cut never does.
TEST_F(SioWsPeer, FramesSentWhileHeldGoOutWholeAndInOrder) {
    struct Row {
        bool binary;
        size_t size;
    };
    // Text and binary are mixed and each size differs, so a swapped, lost or merged frame changes
    // the list. The 2 MiB row is the one that cannot go out in one write.
    const Row rows[] = {
        {false, 1}, {false, size_t(1) << 21}, {true, 3}, {false, 125}, {true, 70000}};
    startPeer();
    openAndWait();
    const size_t from = peer.recordCount();
    std::vector<std::string> expected;
    // Everything runs in one turn of the network thread, so no completion handler can run between
    // the sends.
    onNet([&] {
        m_transport->hold_writes();
        for (const auto& row : rows) {
            std::string error;
            EXPECT_EQ(m_transport->send(std::string(row.size, row.binary ? '\x02' : 'h'),
                                        row.binary, error),
                      sio::detail::transport::send_status::sent)
                << error;
            expected.push_back((row.binary ? "binary " : "text ") + std::to_string(row.size));
        }
        m_transport->release_writes();
        std::string error;
        // Sent after the release but in the same turn, so it has to queue behind the batch. It
        // also marks the end: once the peer has it, the frames before it have arrived.
        m_transport->send("after", false, error);
    });
    // The marker is the five-byte text "after".
    expected.push_back("text 5");
    ASSERT_TRUE(
        peer.waitFor([](const Record& r) { return r.ev() == "frame" && r.str("text") == "after"; },
                     eventually(), from));
    std::vector<std::string> got;
    const auto records = peer.records();
    for (size_t i = from; i < records.size(); ++i) {
        if (records[i].ev() == "frame")
            got.push_back("text " + std::to_string(records[i].num("size")));
        if (records[i].ev() == "binframe")
            got.push_back("binary " + std::to_string(records[i].num("size")));
    }
    EXPECT_EQ(got, expected);

    onNet([&] {
        m_transport->hold_writes();
        std::string error;
        m_transport->send("lost", false, error);
        // The cut comes between hold and release, so the release finds a link that is already gone
        // and must not write the held frame.
        m_transport->abort();
        m_transport->release_writes();
    });
    EXPECT_EQ(waitNote("close"), "close 1006 1006");
    // Waiting for the peer to see the end of the connection comes first; counting earlier could
    // miss a frame still on its way.
    EXPECT_TRUE(
        peer.waitFor([](const Record& r) { return r.ev() == "ws_close"; }, eventually(), from));
    EXPECT_EQ(
        peer.countIf([](const Record& r) { return r.ev() == "frame" && r.str("text") == "lost"; }),
        0u);
}

TEST_F(SioWsPeer, FragmentsWithAPingBetweenMakeOneMessageAndThePingIsAnswered) {
    startPeer();
    openAndWait();
    ASSERT_TRUE(
        peer.command(R"({"cmd":"frag","parts":["ab","cd","ef"],"pingAfter":0})", eventually()));
    // One note of six bytes shows that the three parts were joined; delivered singly, they would
    // give "text 2".
    EXPECT_EQ(waitNote("text"), "text 6");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_EQ(m_payloads.back(), "abcdef");
    }
    EXPECT_TRUE(peer.waitFor(
        [](const Record& r) { return r.ev() == "pong" && r.str("text") == "mid"; }, eventually()));
    // A ping outside any message is answered as well, and the pong must repeat its payload.
    ASSERT_TRUE(peer.command(R"({"cmd":"ping","text":"hello"})", eventually()));
    EXPECT_TRUE(
        peer.waitFor([](const Record& r) { return r.ev() == "pong" && r.str("text") == "hello"; },
                     eventually()));
}

TEST_F(SioWsPeer, BadFramesFromThePeerCloseTheLinkWithTheRightCode) {
    struct Row {
        const char* name;
        std::string bytes;
        // The code the peer must receive, which is also the first number in our own close note.
        int code;
    };
    const Row rows[] = {
        {"reserved opcode", serverFrame(0x83, "x"), 1002},
        {"masked server frame", serverFrame(0x81, "hi", -1, true), 1002},
        {"continuation without a message", serverFrame(0x80, "x"), 1002},
        {"text inside a fragmented message", serverFrame(0x01, "a") + serverFrame(0x81, "b"), 1002},
        {"ping of 126 bytes", serverFrame(0x89, std::string(126, 'p')), 1002},
        {"close code 1005 on the wire", serverFrame(0x88, closeBody(1005)), 1002},
        {"close code 2999", serverFrame(0x88, closeBody(2999)), 1002},
        {"text not UTF-8", serverFrame(0x81, "\xff"), 1007},
        {"message over the limit", serverFrame(0x82, std::string(5000, 'z')), 1009},
    };
    startPeer();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t from = peer.recordCount();
        // The limit of 4096 is below the 5000-byte row and above all the others, so only that row
        // ends in 1009.
        openAndWait(4096);
        ASSERT_TRUE(
            peer.command("{\"cmd\":\"raw\",\"bin\":\"" + base64(row.bytes) + "\"}", eventually()));
        // Several rows share code 1002; searching from `from` keeps an earlier row's close from
        // passing for this one's.
        EXPECT_TRUE(peer.waitFor(
            [&](const Record& r) { return r.ev() == "ws_close" && r.num("code") == row.code; },
            eventually(), from));
        // Asked for before the close, because waitNote only moves forward and would otherwise skip
        // the log line. An empty result means that the wait timed out.
        EXPECT_GE(waitNote("log websocket: protocol error").size(), 1u);
        EXPECT_EQ(waitNote("close"), "close " + std::to_string(row.code) + " 1006");
    }
    // compare() returns 0 on a match, so the condition holds only for notes that begin with
    // neither word: no part of a bad message may have been delivered.
    for (const auto& n : notes())
        EXPECT_TRUE(n.compare(0, 4, "text") && n.compare(0, 6, "binary")) << n;
}

TEST_F(SioWsPeer, CloseHandshakesFromEitherSide) {
    startPeer();
    openAndWait();
    // Ours: the peer sees our code, we see its echo (ws sends the reason back).
    onNet([this] { m_transport->close(1000, "End by user"); });
    EXPECT_TRUE(peerClosedWith(1000));
    EXPECT_EQ(waitNote("close"), "close 1000 1000 End by user");
    // Theirs: answered with the same code.
    size_t from = peer.recordCount();
    openAndWait();
    ASSERT_TRUE(peer.command(R"({"cmd":"close","code":4001})", eventually()));
    EXPECT_TRUE(
        peer.waitFor([](const Record& r) { return r.ev() == "ws_close" && r.num("code") == 4001; },
                     eventually(), from));
    // Both numbers are 4001, since our side answers with the code it was sent.
    EXPECT_EQ(waitNote("close"), "close 4001 4001");
    // Cut: no close frame at all.
    openAndWait();
    // abort() skips the close handshake, so neither side has a code and both numbers are 1006.
    onNet([this] { m_transport->abort(); });
    EXPECT_EQ(waitNote("close"), "close 1006 1006");
    // Sends on a closed link are the link's fault.
    std::string error;
    EXPECT_EQ(onNet([&] { return m_transport->send("x", false, error); }),
              sio::detail::transport::send_status::failed);
}

TEST_F(SioWsPeer, ABrokenUpgradeAnswerFailsTheConnection) {
    struct Row {
        const char* mode;
        // Text that must occur in the failure reason, so each mode has to fail for its own cause
        // and not for some other one.
        const char* reason;
    };
    const Row rows[] = {{"wrongaccept", "Sec-WebSocket-Accept"},
                        {"refuse", "HTTP 403"},
                        {"noupgrade", "Upgrade: websocket"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        peer.stop();
        startPeer(row.mode);
        // Plain open() and not openAndWait(), which would wait for an "open" that must not come
        // here.
        open();
        const std::string fail = waitNote("fail");
        EXPECT_NE(fail.find(row.reason), std::string::npos) << fail;
        // The request carried a key of 16 bytes.
        Record up;
        ASSERT_TRUE(peer.waitFor([](const Record& r) { return r.ev() == "upgrade"; }, eventually(),
                                 0, &up));
        // Base64 turns 16 bytes into six groups of four characters, padding included, hence 24.
        EXPECT_EQ(up.str("key").size(), 24u);
    }
    for (const auto& n : notes()) EXPECT_NE(n, "open");
}

TEST_F(SioWsPeer, ClosingBeforeTheLinkOpensReportsAFailure) {
    startPeer();
    // Closed in the turn that starts it: a later turn may already find it open.
    open(32000000, [this] { m_transport->close(1000, ""); });
    // A link closed before it was open ends in on_fail, not on_close, even though the close was
    // our own.
    EXPECT_EQ(waitNote("fail"), "fail closed before the connection opened");
    for (const auto& n : notes()) EXPECT_NE(n, "open");
}

}  // namespace

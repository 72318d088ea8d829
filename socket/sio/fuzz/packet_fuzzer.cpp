// Feeds frames to the Engine.IO / Socket.IO decoder and re-encodes what it
// accepts. Input: frames separated by a zero byte; a frame starting with 'b'
// is a binary frame (the rest), any other frame is a text frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "internal/packet.h"
#include "sio_json.h"

namespace {

// Every object's keys strictly ascending, at every depth.
void checkOrder(const sio::message::ptr& m) {
    if (!m) return;
    const sio::message& c = *m;
    if (m->get_flag() == sio::message::flag_array) {
        for (const auto& e : c.get_vector()) checkOrder(e);
    } else if (m->get_flag() == sio::message::flag_object) {
        const std::string* last = nullptr;
        for (const auto& kv : c.get_map()) {
            if (last && !(*last < kv.first)) __builtin_trap();
            last = &kv.first;
            checkOrder(kv.second);
        }
    }
}

void reencode(const sio::detail::packet& p) {
    checkOrder(p.data);
    using sio::detail::packet_type;
    std::string json;
    std::vector<sio::message::binary_ptr> attachments;
    if (p.type == packet_type::event || p.type == packet_type::binary_event) {
        const auto& v = static_cast<const sio::message&>(*p.data).get_vector();
        sio::message::list args(std::vector<sio::message::ptr>(v.begin() + 1, v.end()));
        // What was taken in can be sent on whole.
        if (!sio::detail::encode_event_body(v[0]->get_string(), args, json, attachments)) __builtin_trap();
    } else if (p.data) {
        sio::to_json(p.data, json, attachments);
    }
    std::string header;
    sio::detail::encode_header(p.type, p.nsp, attachments.size(), p.id, header);
    // What we wrote must read back.
    sio::message::ptr back;
    if (!json.empty() && !sio::from_json_text(json.data(), json.size(), back, attachments)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sio::detail::packet_decoder decoder;
    const char* s = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0) continue;
        std::string frame(s + start, i - start);
        start = i + 1;
        sio::detail::packet p;
        std::string error;
        auto st = sio::detail::packet_decoder::status::invalid;
        if (!frame.empty() && frame[0] == 'b') {
            st = decoder.add_binary(frame.substr(1), p, error);
        } else if (!frame.empty() && frame[0] == '0') {
            sio::detail::engine_open o;
            sio::detail::parse_engine_open(frame.data() + 1, frame.size() - 1, o, error);
            continue;
        } else if (!frame.empty() && frame[0] == '4') {
            st = decoder.add_text(frame, 1, p, error);
        } else {
            sio::message::ptr m;
            sio::from_json_text(frame.data(), frame.size(), m);
            checkOrder(m);
            continue;
        }
        if (st == sio::detail::packet_decoder::status::complete) reencode(p);
    }
    return 0;
}

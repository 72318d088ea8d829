#include "internal/packet.h"

#include <rapidjson/document.h>

#include "internal/json_writer.h"
#include "sio_json.h"

namespace sio {
namespace detail {

namespace {

constexpr int kPacketParseFlags = rapidjson::kParseIterativeFlag;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int64_t readInt(const rapidjson::Value& obj, const char* key, int64_t fallback) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return fallback;
    if (it->value.IsInt64()) return it->value.GetInt64();
    if (it->value.IsDouble()) {
        double d = it->value.GetDouble();
        if (d >= 0 && d < 9.0e15) return static_cast<int64_t>(d);
    }
    return fallback;
}

bool payloadValid(const packet& p) {
    switch (p.type) {
    case packet_type::connect:
        return !p.data || p.data->get_flag() == message::flag_object;
    case packet_type::disconnect:
        return true;
    case packet_type::connect_error:
        return true;
    case packet_type::event:
    case packet_type::binary_event: {
        if (!p.data || p.data->get_flag() != message::flag_array) return false;
        const auto& v = static_cast<const message&>(*p.data).get_vector();
        return !v.empty() && v[0] && v[0]->get_flag() == message::flag_string;
    }
    case packet_type::ack:
    case packet_type::binary_ack:
        return p.id >= 0 && p.data && p.data->get_flag() == message::flag_array;
    }
    return false;
}

// The event name at the start of an event's JSON, as raw text (escapes and
// all), for the log: copied out before the in-place parse destroys it.
struct name_peek {
    char text[64];
    std::size_t size = 0;

    name_peek(const char* json, std::size_t n) {
        std::size_t i = 0;
        while (i < n && (json[i] == ' ' || json[i] == '\t' || json[i] == '\n' || json[i] == '\r')) ++i;
        if (i >= n || json[i] != '[') return;
        ++i;
        while (i < n && (json[i] == ' ' || json[i] == '\t' || json[i] == '\n' || json[i] == '\r')) ++i;
        if (i >= n || json[i] != '"') return;
        ++i;
        for (; i < n && size < sizeof text; ++i) {
            if (json[i] == '"' && (size == 0 || text[size - 1] != '\\')) break;
            // Not yet validated: no control character gets into a log line.
            text[size++] = static_cast<unsigned char>(json[i]) < 0x20 ? '?' : json[i];
        }
    }
    std::string describe(const std::string& why) const {
        if (size == 0) return why;
        return "event \"" + std::string(text, size) + "\": " + why;
    }
};

bool decodePayload(char* json, std::size_t n, packet& p, const std::vector<message::binary_ptr>& buffers,
                   bool binary, std::string& error) {
    const bool event = p.type == packet_type::event || p.type == packet_type::binary_event;
    if (!event) return decode_json_insitu(json, n, p.data, buffers, binary, error);
    name_peek name(json, n);
    std::string why;
    if (decode_json_insitu(json, n, p.data, buffers, binary, why)) return true;
    error = name.describe(why);
    return false;
}

}  // namespace

bool parse_engine_open(const char* json, std::size_t size, engine_open& out, std::string& error) {
    rapidjson::Document doc;
    doc.Parse<kPacketParseFlags>(json, size);
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "handshake is not a JSON object";
        return false;
    }
    auto sid = doc.FindMember("sid");
    if (sid == doc.MemberEnd() || !sid->value.IsString() || sid->value.GetStringLength() == 0) {
        error = "handshake has no session id";
        return false;
    }
    out.sid.assign(sid->value.GetString(), sid->value.GetStringLength());
    out.ping_interval = readInt(doc, "pingInterval", 25000);
    out.ping_timeout = readInt(doc, "pingTimeout", 20000);
    // No limit named: none assumed, the server enforces its own.
    out.max_payload = readInt(doc, "maxPayload", 0);
    // Keep the timers sane whatever the server says (at most a day).
    constexpr int64_t kDay = 86400000;
    if (out.ping_interval <= 0 || out.ping_interval > kDay) out.ping_interval = 25000;
    if (out.ping_timeout <= 0 || out.ping_timeout > kDay) out.ping_timeout = 20000;
    if (out.max_payload < 0) out.max_payload = 0;
    return true;
}

void packet_decoder::reset() {
    m_pending = packet();
    m_json.clear();
    m_expected = 0;
    m_buffers.clear();
}

packet_decoder::status packet_decoder::add_text(std::string& frame, std::size_t offset,
                                                packet& out, std::string& error) {
    if (m_expected > 0) {
        reset();
        error = "text frame while binary attachments were expected; packet dropped";
        // Go on with the new frame; the caller logs the error.
    }
    const std::size_t n = frame.size();
    std::size_t i = offset;
    if (i >= n) {
        error = "empty packet";
        return status::invalid;
    }
    const char t = frame[i];
    if (t < '0' || t > '6') {
        error = "unknown packet type";
        return status::invalid;
    }
    packet p;
    p.type = static_cast<packet_type>(t - '0');
    ++i;

    int attachments = 0;
    if (p.type == packet_type::binary_event || p.type == packet_type::binary_ack) {
        std::size_t start = i;
        while (i < n && isDigit(frame[i]) && i - start < 4) {
            attachments = attachments * 10 + (frame[i] - '0');
            ++i;
        }
        if (i == start || i >= n || frame[i] != '-') {
            error = "bad attachment count";
            return status::invalid;
        }
        ++i;
        if (attachments < 1 || attachments > max_attachments) {
            error = "attachment count out of range";
            return status::invalid;
        }
    }

    if (i < n && frame[i] == '/') {
        std::size_t start = i;
        while (i < n && frame[i] != ',') ++i;
        p.nsp.assign(frame, start, i - start);
        if (i < n) ++i;  // the comma
    }

    if (i < n && isDigit(frame[i])) {
        std::size_t start = i;
        int64_t id = 0;
        while (i < n && isDigit(frame[i])) {
            if (i - start >= 15) {
                error = "acknowledgement id too long";
                return status::invalid;
            }
            id = id * 10 + (frame[i] - '0');
            ++i;
        }
        p.id = id;
    }

    if (attachments > 0) {
        m_pending = std::move(p);
        m_json.assign(frame, i, std::string::npos);
        m_expected = attachments;
        m_buffers.clear();
        m_buffers.reserve(static_cast<std::size_t>(attachments));
        return status::waiting;
    }

    if (i < n) {
        if (!decodePayload(&frame[i], n - i, p, {}, false, error)) return status::invalid;
    }
    if (!payloadValid(p)) {
        error = "payload does not fit the packet type";
        return status::invalid;
    }
    out = std::move(p);
    return status::complete;
}

packet_decoder::status packet_decoder::add_binary(std::string&& data, packet& out,
                                                  std::string& error) {
    if (m_expected <= 0) {
        error = "unexpected binary frame";
        return status::invalid;
    }
    m_buffers.push_back(std::make_shared<const std::string>(std::move(data)));
    if (static_cast<int>(m_buffers.size()) < m_expected) return status::waiting;
    return finish(out, error);
}

packet_decoder::status packet_decoder::finish(packet& out, std::string& error) {
    packet p = std::move(m_pending);
    std::string json = std::move(m_json);
    std::vector<message::binary_ptr> buffers = std::move(m_buffers);
    reset();
    if (json.empty()) {
        error = "payload is not JSON (empty)";
        return status::invalid;
    }
    if (!decodePayload(&json[0], json.size(), p, buffers, true, error)) return status::invalid;
    if (!payloadValid(p)) {
        error = "payload does not fit the packet type";
        return status::invalid;
    }
    out = std::move(p);
    return status::complete;
}

namespace {

// The JSON array of an optional name and the arguments; false when a value
// nests deeper than the limit.
bool encodeArray(const std::string* name, const message::list& args, std::string& json,
                 std::vector<message::binary_ptr>& attachments) {
    rapidjson::StringBuffer sb;
    json_writer w(sb);
    w.StartArray();
    if (name) w.String(name->data(), static_cast<rapidjson::SizeType>(name->size()));
    bool whole = true;
    for (const auto& m : args.messages()) whole = write_json(w, m, attachments, 1) && whole;
    w.EndArray();
    json.assign(sb.GetString(), sb.GetSize());
    return whole;
}

}  // namespace

bool encode_event_body(const std::string& name, const message::list& args, std::string& json,
                       std::vector<message::binary_ptr>& attachments) {
    return encodeArray(&name, args, json, attachments);
}

bool encode_ack_body(const message::list& args, std::string& json,
                     std::vector<message::binary_ptr>& attachments) {
    return encodeArray(nullptr, args, json, attachments);
}

void encode_header(packet_type type, const std::string& nsp, std::size_t attachments, int64_t id,
                   std::string& out) {
    out.push_back(static_cast<char>(engine_type::message));
    if (attachments > 0) {
        if (type == packet_type::event) type = packet_type::binary_event;
        if (type == packet_type::ack) type = packet_type::binary_ack;
    }
    out.push_back(static_cast<char>('0' + static_cast<int>(type)));
    if (attachments > 0) {
        out += std::to_string(attachments);
        out.push_back('-');
    }
    if (nsp != "/") {
        out += nsp;
        out.push_back(',');
    }
    if (id >= 0) out += std::to_string(id);
}

std::string encode_connect(const std::string& nsp) {
    std::string s;
    encode_header(packet_type::connect, nsp, 0, -1, s);
    return s;
}

std::string encode_disconnect(const std::string& nsp) {
    std::string s;
    encode_header(packet_type::disconnect, nsp, 0, -1, s);
    return s;
}

std::string normalize_nsp(const std::string& nsp) {
    if (nsp.empty()) return "/";
    if (nsp[0] != '/') return "/" + nsp;
    return nsp;
}

}  // namespace detail
}  // namespace sio

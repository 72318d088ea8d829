#include "sio_json.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "internal/json_writer.h"

namespace sio {

namespace {

message::ptr convert(const rapidjson::Value& v, const std::vector<message::binary_ptr>& buffers,
                     int depth) {
    if (depth > json_max_depth) return message::ptr();
    if (v.IsInt64()) return int_message::create(v.GetInt64());
    if (v.IsDouble()) return double_message::create(v.GetDouble());
    if (v.IsString()) return string_message::create(std::string(v.GetString(), v.GetStringLength()));
    if (v.IsArray()) {
        auto a = std::make_shared<array_message>();
        auto& items = a->get_vector();
        items.reserve(v.Size());
        for (const auto& e : v.GetArray()) items.push_back(convert(e, buffers, depth + 1));
        return a;
    }
    if (v.IsObject()) {
        auto ph = v.FindMember("_placeholder");
        if (ph != v.MemberEnd() && ph->value.IsTrue()) {
            auto num = v.FindMember("num");
            if (num != v.MemberEnd() && num->value.IsInt64()) {
                int64_t n = num->value.GetInt64();
                if (n >= 0 && static_cast<uint64_t>(n) < buffers.size())
                    return binary_message::create(buffers[static_cast<std::size_t>(n)]);
            }
            return message::ptr();
        }
        std::vector<object_map::value_type> members;
        members.reserve(v.MemberCount());
        for (const auto& m : v.GetObject())
            members.emplace_back(std::string(m.name.GetString(), m.name.GetStringLength()),
                                 convert(m.value, buffers, depth + 1));
        auto o = std::make_shared<object_message>();
        // Later duplicates win, as in JSON.parse.
        o->get_map().take_unordered(members.begin(), members.end());
        return o;
    }
    if (v.IsBool()) return bool_message::create(v.GetBool());
    if (v.IsNull()) return null_message::create();
    return message::ptr();
}

}  // namespace

message::ptr from_json(const rapidjson::Value& value, const std::vector<message::binary_ptr>& buffers) {
    return convert(value, buffers, 0);
}

namespace {

// Messages are immutable, so decoded trees share the common scalars instead of
// allocating each one (the instances live as long as the process).
message::ptr shared_null() {
    static const message::ptr* n = new message::ptr(null_message::create());
    return *n;
}

message::ptr shared_bool(bool b) {
    static const message::ptr* t = new message::ptr(bool_message::create(true));
    static const message::ptr* f = new message::ptr(bool_message::create(false));
    return b ? *t : *f;
}

constexpr int64_t kSharedIntMin = -16;
constexpr int64_t kSharedIntMax = 1023;

message::ptr integer(int64_t v) {
    static const std::vector<message::ptr>* table = [] {
        auto* t = new std::vector<message::ptr>;
        for (int64_t i = kSharedIntMin; i <= kSharedIntMax; ++i) t->push_back(int_message::create(i));
        return t;
    }();
    if (v >= kSharedIntMin && v <= kSharedIntMax) return (*table)[static_cast<std::size_t>(v - kSharedIntMin)];
    return int_message::create(v);
}

// What a parse gathers before each container is built: the open containers
// and the elements and members read so far, one stack each for all depths.
// Kept per thread, so parses do not allocate them again.
struct build_scratch {
    struct frame {
        std::size_t start = 0;     // its first element or member on the stack
        bool object = false;
        bool cut = false;          // too deep, or inside a value that is
        bool placeholder = false;  // a "_placeholder" key was seen
    };
    std::vector<frame> frames;
    std::vector<message::ptr> items;
    std::vector<object_map::value_type> members;

    void release() {
        // Whatever a failed parse left; a huge message does not stay pinned.
        constexpr std::size_t kKeep = 4096;
        frames.clear();
        items.clear();
        members.clear();
        if (items.capacity() > kKeep) std::vector<message::ptr>().swap(items);
        if (members.capacity() > kKeep) std::vector<object_map::value_type>().swap(members);
        if (frames.capacity() > kKeep) std::vector<frame>().swap(frames);
    }
};

// Builds the message tree straight from the parser's events (no DOM), with
// the same mapping and depth cut as from_json. Each container is made at its
// end, with its final size; the members of an object are sorted once there.
class tree_builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, tree_builder> {
public:
    explicit tree_builder(const std::vector<message::binary_ptr>& buffers)
        : m_buffers(buffers), m_scratch(scratch()) {}
    ~tree_builder() { m_scratch.release(); }
    tree_builder(const tree_builder&) = delete;
    tree_builder& operator=(const tree_builder&) = delete;

    bool Null() { return add(shared_null()); }
    bool Bool(bool b) { return add(shared_bool(b)); }
    bool Int(int i) { return add(integer(i)); }
    bool Uint(unsigned u) { return add(integer(u)); }
    bool Int64(int64_t i) { return add(integer(i)); }
    bool Uint64(uint64_t u) {
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return add(message::ptr());
        return add(integer(static_cast<int64_t>(u)));
    }
    bool Double(double d) { return add(double_message::create(d)); }
    bool String(const char* s, rapidjson::SizeType len, bool) {
        return add(string_message::create(std::string(s, len)));
    }
    bool StartObject() { return start(true); }
    bool Key(const char* s, rapidjson::SizeType len, bool) {
        frame& f = m_scratch.frames.back();
        if (f.cut) return true;
        m_scratch.members.emplace_back(std::piecewise_construct, std::forward_as_tuple(s, len),
                                       std::forward_as_tuple());
        if (len == 12 && std::memcmp(s, "_placeholder", 12) == 0) f.placeholder = true;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return end(); }
    bool StartArray() { return start(false); }
    bool EndArray(rapidjson::SizeType) { return end(); }

    message::ptr result() { return std::move(m_root); }

private:
    using frame = build_scratch::frame;

    static build_scratch& scratch() {
        thread_local build_scratch s;
        return s;
    }

    bool add(message::ptr m) {
        auto& frames = m_scratch.frames;
        if (frames.empty()) {
            m_root = std::move(m);
            return true;
        }
        frame& f = frames.back();
        if (f.cut) return true;  // inside a value cut for depth
        if (static_cast<int>(frames.size()) > json_max_depth) m.reset();
        put(f, std::move(m));
        return true;
    }

    void put(const frame& f, message::ptr m) {
        // A member's key came just before its value.
        if (f.object)
            m_scratch.members.back().second = std::move(m);
        else
            m_scratch.items.push_back(std::move(m));
    }

    bool start(bool object) {
        auto& frames = m_scratch.frames;
        frame f;
        f.object = object;
        f.cut = static_cast<int>(frames.size()) > json_max_depth || (!frames.empty() && frames.back().cut);
        f.start = object ? m_scratch.members.size() : m_scratch.items.size();
        frames.push_back(f);
        return true;
    }

    bool end() {
        auto& frames = m_scratch.frames;
        const frame f = frames.back();
        frames.pop_back();
        if (!frames.empty() && frames.back().cut) return true;
        message::ptr value;  // stays empty when this value was cut
        if (!f.cut && f.object) {
            auto o = std::make_shared<object_message>();
            auto& members = m_scratch.members;
            auto first = members.begin() + static_cast<std::ptrdiff_t>(f.start);
            o->get_map().take_unordered(first, members.end());
            members.erase(first, members.end());
            value = std::move(o);
            if (f.placeholder) value = placeholder(value);
        } else if (!f.cut) {
            auto a = std::make_shared<array_message>();
            auto& items = m_scratch.items;
            auto first = items.begin() + static_cast<std::ptrdiff_t>(f.start);
            a->get_vector().assign(std::make_move_iterator(first), std::make_move_iterator(items.end()));
            items.erase(first, items.end());
            value = std::move(a);
        }
        if (frames.empty()) {
            m_root = std::move(value);
            return true;
        }
        put(frames.back(), std::move(value));
        return true;
    }

    // An object whose "_placeholder" is true stands for the buffer at its
    // "num" (an empty pointer when there is none); any other stays itself.
    message::ptr placeholder(const message::ptr& self) const {
        const auto& map = static_cast<const message&>(*self).get_map();
        auto ph = map.find("_placeholder");
        if (ph == map.end() || !ph->second || ph->second->get_flag() != message::flag_boolean ||
            !ph->second->get_bool())
            return self;
        auto num = map.find("num");
        if (num != map.end() && num->second && num->second->get_flag() == message::flag_integer) {
            int64_t n = num->second->get_int();
            if (n >= 0 && static_cast<uint64_t>(n) < m_buffers.size())
                return binary_message::create(m_buffers[static_cast<std::size_t>(n)]);
        }
        return message::ptr();
    }

    const std::vector<message::binary_ptr>& m_buffers;
    build_scratch& m_scratch;
    message::ptr m_root;
};

}  // namespace

bool from_json_text(const char* text, std::size_t size, message::ptr& out,
                    const std::vector<message::binary_ptr>& buffers) {
    out.reset();
    rapidjson::Reader reader;
    rapidjson::MemoryStream ms(text, size);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> is(ms);
    tree_builder builder(buffers);
    if (!reader.Parse<rapidjson::kParseIterativeFlag>(is, builder)) return false;
    out = builder.result();
    return true;
}

namespace detail {

bool from_json_insitu(char* text, message::ptr& out, const std::vector<message::binary_ptr>& buffers) {
    out.reset();
    rapidjson::Reader reader;
    rapidjson::InsituStringStream is(text);
    tree_builder builder(buffers);
    if (!reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(is, builder)) return false;
    out = builder.result();
    return true;
}

void write_json(json_writer& w, const message::ptr& m, std::vector<message::binary_ptr>& buffers,
                int depth) {
    if (!m || depth > json_max_depth) {
        w.Null();
        return;
    }
    switch (m->get_flag()) {
    case message::flag_integer:
        w.Int64(m->get_int());
        break;
    case message::flag_double: {
        double d = m->get_double();
        if (std::isfinite(d))
            w.Double(d);
        else
            w.Null();  // JSON has no NaN or infinity; JSON.stringify writes null too
        break;
    }
    case message::flag_string: {
        const std::string& s = m->get_string();
        w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        break;
    }
    case message::flag_binary:
        w.StartObject();
        w.Key("_placeholder", 12);
        w.Bool(true);
        w.Key("num", 3);
        w.Uint64(buffers.size());
        w.EndObject();
        buffers.push_back(m->get_binary());
        break;
    case message::flag_array: {
        w.StartArray();
        for (const auto& e : static_cast<const message&>(*m).get_vector())
            write_json(w, e, buffers, depth + 1);
        w.EndArray();
        break;
    }
    case message::flag_object: {
        w.StartObject();
        for (const auto& kv : static_cast<const message&>(*m).get_map()) {
            w.Key(kv.first.data(), static_cast<rapidjson::SizeType>(kv.first.size()));
            write_json(w, kv.second, buffers, depth + 1);
        }
        w.EndObject();
        break;
    }
    case message::flag_boolean:
        w.Bool(m->get_bool());
        break;
    case message::flag_null:
        w.Null();
        break;
    }
}

}  // namespace detail

void to_json(const message::ptr& m, std::string& out, std::vector<message::binary_ptr>& buffers) {
    rapidjson::StringBuffer sb;
    detail::json_writer w(sb);
    detail::write_json(w, m, buffers, 0);
    out.append(sb.GetString(), sb.GetSize());
}

}  // namespace sio

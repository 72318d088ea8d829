#include "sio_json.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "internal/json_writer.h"
#include "internal/key_order.h"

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

// The messages of one decoded text share one pool: each value is a bump
// allocation (control block and message together) instead of a heap object
// of its own. The pool goes when its last message goes, on whichever thread
// that happens; strings and containers still own heap memory of their own.
class message_pool {
public:
    static message_pool* create(std::size_t text_size) {
        // Typical frames need 3 to 4 bytes of pool per byte of text (a value
        // of 50 to 70 bytes, control block included, per 15 to 20 bytes).
        std::size_t first = text_size * 4;
        if (first < 256) first = 256;
        if (first > kMaxChunk) first = kMaxChunk;
        return new message_pool(first);
    }

    void* allocate(std::size_t bytes, std::size_t align) {
        std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(m_cur) + (align - 1)) & ~(align - 1);
        if (p + bytes > reinterpret_cast<std::uintptr_t>(m_end)) {
            grow(bytes + align);
            p = (reinterpret_cast<std::uintptr_t>(m_cur) + (align - 1)) & ~(align - 1);
        }
        m_cur = reinterpret_cast<char*>(p + bytes);
        ++m_made;
        return reinterpret_cast<void*>(p);
    }

    void release() {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // Building is over: from now on only the messages hold the pool. While
    // building, allocations are counted without atomics against a bias.
    void seal() {
        const std::size_t made = m_made;
        if (m_refs.fetch_sub(kBias - made, std::memory_order_acq_rel) == kBias - made) delete this;
    }

private:
    static constexpr std::size_t kMaxChunk = 256 * 1024;
    static constexpr std::size_t kBias = std::size_t(1) << (sizeof(std::size_t) * 8 - 2);

    struct chunk {
        chunk* next;
    };

    explicit message_pool(std::size_t first) : m_nextSize(first) { grow(first); }
    ~message_pool() {
        while (m_chunks) {
            chunk* next = m_chunks->next;
            std::free(m_chunks);
            m_chunks = next;
        }
    }

    void grow(std::size_t atLeast) {
        std::size_t size = m_nextSize;
        if (size < atLeast) size = atLeast;
        if (m_nextSize < kMaxChunk) m_nextSize *= 2;
        const std::size_t head = (sizeof(chunk) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        auto* c = static_cast<chunk*>(std::malloc(head + size));
        if (!c) throw std::bad_alloc();
        c->next = m_chunks;
        m_chunks = c;
        m_cur = reinterpret_cast<char*>(c) + head;
        m_end = m_cur + size;
    }

    std::atomic<std::size_t> m_refs{kBias};
    std::size_t m_made = 0;
    std::size_t m_nextSize;
    chunk* m_chunks = nullptr;
    char* m_cur = nullptr;
    char* m_end = nullptr;
};

template <class T>
struct pool_allocator {
    using value_type = T;
    message_pool* pool;

    explicit pool_allocator(message_pool* p) noexcept : pool(p) {}
    template <class U>
    pool_allocator(const pool_allocator<U>& o) noexcept : pool(o.pool) {}

    T* allocate(std::size_t n) { return static_cast<T*>(pool->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept { pool->release(); }

    template <class U>
    bool operator==(const pool_allocator<U>& o) const noexcept {
        return pool == o.pool;
    }
    template <class U>
    bool operator!=(const pool_allocator<U>& o) const noexcept {
        return pool != o.pool;
    }
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape at text[i], or -1.
long escapedUnit(const char* text, std::size_t size, std::size_t i) {
    if (i + 6 > size || text[i] != '\\' || text[i + 1] != 'u') return -1;
    long v = 0;
    for (std::size_t k = 2; k < 6; ++k) {
        int h = hexValue(text[i + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// JavaScript strings may hold half a surrogate pair, and JSON.stringify
// writes it as an escape; RapidJSON refuses the whole text for it. Such a
// unit reads as U+FFFD, as a UTF-8 decoder does with a broken sequence.
// Returns the places that would change; rewrites them when `text` is not
// null (an escape of the same length, so in place).
std::size_t loneSurrogates(const char* in, char* text, std::size_t size) {
    std::size_t found = 0;
    std::size_t i = 0;
    while (i < size) {
        const void* hit = std::memchr(in + i, '\\', size - i);
        if (!hit) break;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - in);
        const long unit = escapedUnit(in, size, i);
        if (unit < 0) {
            i += 2;  // some other escape (an escaped backslash among them)
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long next = escapedUnit(in, size, i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                i += 12;
                continue;
            }
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            i += 6;
            continue;
        }
        ++found;
        if (text) std::memcpy(text + i + 2, "fffd", 4);
        i += 6;
    }
    return found;
}

// The powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Builds the message tree straight from the parser's events (no DOM). Each
// container is made at its end, with its final size; the members of an
// object are sorted once there.
//
// Lenient (the public text conversion): a too deep value, an integer beyond
// 64 bits and a placeholder without its buffer become empty pointers. Strict
// (received packets): a too deep value or a placeholder without its buffer
// stops the parse with a reason, since a packet that cannot be represented
// exactly is not delivered at all; an integer beyond 64 bits is read as the
// nearest double, as the JavaScript peer read the number it wrote.
class tree_builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, tree_builder> {
public:
    tree_builder(const std::vector<message::binary_ptr>& buffers, bool strict, bool placeholders,
                 std::size_t text_size)
        : m_buffers(buffers), m_strict(strict), m_placeholders(placeholders),
          m_pool(message_pool::create(text_size)), m_scratch(scratch()) {}
    ~tree_builder() {
        m_scratch.release();
        m_pool->seal();
    }
    tree_builder(const tree_builder&) = delete;
    tree_builder& operator=(const tree_builder&) = delete;

    bool Null() { return add(make<null_message>()); }
    bool Bool(bool b) { return add(make<bool_message>(b)); }
    // The parser has checked the grammar: -?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?
    bool RawNumber(const char* s, rapidjson::SizeType len, bool) {
        if (skipping()) return true;
        const char* end = s + len;
        const char* p = s;
        const bool negative = *p == '-';
        if (negative) ++p;
        // The significant digits as one integer (meaningful up to 19 of them;
        // beyond, it wraps and only the count is used).
        uint64_t digits = 0;
        std::ptrdiff_t count = 0;
        std::ptrdiff_t fraction = 0;
        auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
        if (*p == '0') ++p;  // the grammar allows no other leading zero
        const char* from = p;
        while (p != end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        count = p - from;
        if (p == end) {
            // Up to 18 digits never overflow; longer ones are checked.
            if (count <= 18) {
                const int64_t v = static_cast<int64_t>(digits);
                return add(make<int_message>(negative ? -v : v));
            }
            int64_t v = 0;
            auto r = std::from_chars(s, end, v);
            if (r.ec == std::errc() && r.ptr == end) return add(make<int_message>(v));
            if (!m_strict) return fail("integer beyond 64 bits");
            // A received one is what JavaScript made of its number: the nearest double.
            double d = 0;
            auto rd = std::from_chars(s, end, d);
            if (rd.ec != std::errc() || rd.ptr != end) return fail("number out of range");
            return add(make<double_message>(d));
        }
        if (*p == '.') {
            const char* first = ++p;
            if (count == 0)
                while (p != end && *p == '0') ++p;
            from = p;
            while (p != end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
            count += p - from;
            fraction = p - first;
        }
        if (count <= 19) {
            int exponent = 0;
            if (p != end) {  // at 'e' or 'E'
                ++p;
                const bool down = *p == '-';
                if (*p == '-' || *p == '+') ++p;
                for (; p != end && exponent < 10000; ++p) exponent = exponent * 10 + (*p - '0');
                if (down) exponent = -exponent;
            }
            const std::ptrdiff_t scale = exponent - fraction;
            if (count == 0) return add(make<double_message>(negative ? -0.0 : 0.0));
            // Both operands exact, so one rounding: the correctly rounded value.
            if (digits <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
                double d = static_cast<double>(digits);
                d = scale < 0 ? d / kExactTens[-scale] : d * kExactTens[scale];
                return add(make<double_message>(negative ? -d : d));
            }
        }
        double d = 0;
        auto r = std::from_chars(s, end, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small: zero, as JSON.parse reads it. (Too big never gets
            // here: the parser refuses it.)
            const char* e = std::find_if(s, end, [](char c) { return c == 'e' || c == 'E'; });
            if (e != end && e + 1 != end && e[1] == '-') return add(make<double_message>(*s == '-' ? -0.0 : 0.0));
            return fail("number out of range");
        }
        if (r.ec != std::errc() || r.ptr != end) return fail("number out of range");
        return add(make<double_message>(d));
    }
    bool String(const char* s, rapidjson::SizeType len, bool) {
        if (skipping()) return true;
        return add(make<string_message>(std::string(s, len)));
    }
    bool StartObject() { return start(true); }
    bool Key(const char* s, rapidjson::SizeType len, bool) {
        frame& f = m_scratch.frames.back();
        if (f.cut) return true;
        // The text is parsed in place, so the key stays where it is until the end.
        m_scratch.keys.emplace_back(s, len);
        m_scratch.items.emplace_back();
        if (len == 12 && std::memcmp(s, "_placeholder", 12) == 0) f.placeholder = true;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return end(); }
    bool StartArray() { return start(false); }
    bool EndArray(rapidjson::SizeType) { return end(); }

    message::ptr result() { return std::move(m_root); }
    // Why a strict parse stopped; empty when the text itself was at fault.
    const char* failure() const { return m_failure; }

private:
    struct build_scratch {
        struct frame {
            std::size_t start = 0;     // its first element or member value on the stack
            std::size_t keys = 0;      // an object's first key on the stack
            bool object = false;
            bool cut = false;          // too deep, or inside a value that is
            bool placeholder = false;  // a "_placeholder" key was seen
        };
        std::vector<frame> frames;
        std::vector<message::ptr> items;   // array elements and member values
        std::vector<std::string_view> keys;
        std::vector<std::size_t> order;

        void release() {
            // Whatever a failed parse left; a huge message does not stay pinned.
            constexpr std::size_t kKeep = 4096;
            frames.clear();
            items.clear();
            keys.clear();
            if (items.capacity() > kKeep) std::vector<message::ptr>().swap(items);
            if (keys.capacity() > kKeep) std::vector<std::string_view>().swap(keys);
            if (frames.capacity() > kKeep) std::vector<frame>().swap(frames);
        }
    };
    using frame = build_scratch::frame;

    // Kept per thread, so parses do not allocate the stacks again.
    static build_scratch& scratch() {
        thread_local build_scratch s;
        return s;
    }

    template <class T, class... A>
    message::ptr make(A&&... a) {
        return std::allocate_shared<T>(pool_allocator<T>(m_pool), std::forward<A>(a)...);
    }

    bool fail(const char* why) {
        if (m_strict) {
            m_failure = why;
            return false;
        }
        return add(message::ptr());
    }

    bool tooDeep() const { return static_cast<int>(m_scratch.frames.size()) > json_max_depth; }
    bool skipping() const { return !m_scratch.frames.empty() && m_scratch.frames.back().cut; }

    bool add(message::ptr m) {
        auto& frames = m_scratch.frames;
        if (frames.empty()) {
            m_root = std::move(m);
            return true;
        }
        frame& f = frames.back();
        if (f.cut) return true;  // inside a value cut for depth
        if (tooDeep()) {
            if (m_strict) {
                m_failure = "nesting deeper than the limit";
                return false;
            }
            m.reset();
        }
        put(f, std::move(m));
        return true;
    }

    void put(const frame& f, message::ptr m) {
        // A member's key came just before its value.
        if (f.object)
            m_scratch.items.back() = std::move(m);
        else
            m_scratch.items.push_back(std::move(m));
    }

    bool start(bool object) {
        auto& frames = m_scratch.frames;
        if (m_strict && tooDeep()) {
            m_failure = "nesting deeper than the limit";
            return false;
        }
        frame f;
        f.object = object;
        f.cut = tooDeep() || skipping();
        f.start = m_scratch.items.size();
        f.keys = m_scratch.keys.size();
        frames.push_back(f);
        return true;
    }

    bool end() {
        auto& frames = m_scratch.frames;
        const frame f = frames.back();
        frames.pop_back();
        if (skipping()) return true;
        message::ptr value;  // stays empty when this value was cut
        if (!f.cut && f.object) {
            auto o = make<object_message>();
            auto& keys = m_scratch.keys;
            auto& values = m_scratch.items;
            auto& order = m_scratch.order;
            detail::key_order(keys.data() + f.keys, keys.size() - f.keys, order);
            // Each member is made once, in its place.
            auto& members = detail::object_map_access::items(o->get_map());
            members.reserve(order.size());
            for (std::size_t k : order) {
                const std::string_view key = keys[f.keys + k];
                members.emplace_back(std::piecewise_construct, std::forward_as_tuple(key.data(), key.size()),
                                     std::forward_as_tuple(std::move(values[f.start + k])));
            }
            keys.resize(f.keys);
            values.resize(f.start);
            value = std::move(o);
            if (f.placeholder && m_placeholders && !placeholder(value)) return false;
        } else if (!f.cut) {
            auto a = make<array_message>();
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
    // "num"; any other stays itself. False when a strict parse stops here.
    bool placeholder(message::ptr& value) {
        const auto& map = static_cast<const message&>(*value).get_map();
        auto ph = map.find("_placeholder");
        if (ph == map.end() || !ph->second || ph->second->get_flag() != message::flag_boolean ||
            !ph->second->get_bool())
            return true;
        auto num = map.find("num");
        if (num != map.end() && num->second && num->second->get_flag() == message::flag_integer) {
            int64_t n = num->second->get_int();
            if (n >= 0 && static_cast<uint64_t>(n) < m_buffers.size()) {
                value = make<binary_message>(m_buffers[static_cast<std::size_t>(n)]);
                return true;
            }
        }
        if (m_strict) {
            m_failure = "binary placeholder without its attachment";
            return false;
        }
        value.reset();
        return true;
    }

    const std::vector<message::binary_ptr>& m_buffers;
    const bool m_strict;
    const bool m_placeholders;
    message_pool* m_pool;
    build_scratch& m_scratch;
    message::ptr m_root;
    const char* m_failure = nullptr;
};

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
constexpr unsigned kStrictParseFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;

}  // namespace

bool from_json_text(const char* text, std::size_t size, message::ptr& out,
                    const std::vector<message::binary_ptr>& buffers) {
    out.reset();
    // A byte order mark is no part of the value.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        size -= 3;
    }
    // Parsed in place on a copy: the keys stay in it while the tree is built.
    // A NUL byte ends the text, as the end of the input would.
    std::string copy(text, size);
    loneSurrogates(copy.data(), copy.data(), size);
    rapidjson::Reader reader;
    rapidjson::InsituStringStream is(copy.data());
    tree_builder builder(buffers, false, true, size);
    if (!reader.Parse<kParseFlags | rapidjson::kParseInsituFlag>(is, builder)) return false;
    out = builder.result();
    return true;
}

namespace detail {

bool decode_json_insitu(char* text, std::size_t size, message::ptr& out,
                        const std::vector<message::binary_ptr>& buffers, bool binary_packet,
                        std::string& error) {
    out.reset();
    if (std::memchr(text, '\0', size)) {
        error = "payload is not JSON (a NUL byte)";
        return false;
    }
    loneSurrogates(text, text, size);
    rapidjson::Reader reader;
    rapidjson::InsituStringStream is(text);
    tree_builder builder(buffers, true, binary_packet, size);
    // The recursive parser is the faster one; a strict build stops it at the
    // depth limit, so its stack stays bounded.
    if (!reader.Parse<kStrictParseFlags>(is, builder)) {
        const char* why = builder.failure();
        if (why)
            error = why;
        else
            error = std::string("payload is not JSON (") + rapidjson::GetParseError_En(reader.GetParseErrorCode()) +
                    " at " + std::to_string(reader.GetErrorOffset()) + ")";
        return false;
    }
    out = builder.result();
    return true;
}

bool write_json(json_writer& w, const message::ptr& m, std::vector<message::binary_ptr>& buffers,
                int depth) {
    if (!m) {
        w.Null();
        return true;
    }
    if (depth > json_max_depth) {
        w.Null();
        return false;
    }
    bool whole = true;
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
            whole = write_json(w, e, buffers, depth + 1) && whole;
        w.EndArray();
        break;
    }
    case message::flag_object: {
        w.StartObject();
        for (const auto& kv : static_cast<const message&>(*m).get_map()) {
            w.Key(kv.first.data(), static_cast<rapidjson::SizeType>(kv.first.size()));
            whole = write_json(w, kv.second, buffers, depth + 1) && whole;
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
    return whole;
}

}  // namespace detail

void to_json(const message::ptr& m, std::string& out, std::vector<message::binary_ptr>& buffers) {
    rapidjson::StringBuffer sb;
    detail::json_writer w(sb);
    detail::write_json(w, m, buffers, 0);
    out.append(sb.GetString(), sb.GetSize());
}

}  // namespace sio

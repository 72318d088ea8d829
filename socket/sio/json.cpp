#include "sio_json.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "internal/json_writer.h"
#include "internal/key_order.h"
#include "internal/message_pool.h"

namespace sio {

namespace {

using detail::message_pool;
using detail::pool_allocator;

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
        o->get_map().take_unordered(members.data(), members.data() + members.size());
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

// Immutable messages that every decoded tree shares: true, false, null and
// the small integers. Their pointers own nothing (no count to keep), so a
// value of theirs costs no allocation and no atomic count. They are made
// once and never destroyed, so a tree may outlive the others at exit.
class shared_values {
public:
    static constexpr int64_t kMin = -128;
    static constexpr int64_t kMax = 1023;

    static const shared_values& get() {
        static const shared_values* v = new shared_values;
        return *v;
    }
    message::ptr boolean(bool b) const { return unowned(b ? m_true : m_false); }
    message::ptr null() const { return unowned(m_null); }
    // Empty when v is outside [kMin, kMax].
    message::ptr integer(int64_t v) const {
        if (v < kMin || v > kMax) return message::ptr();
        return unowned(reinterpret_cast<const int_message*>(m_ints)[v - kMin]);
    }

private:
    shared_values() {
        auto* ints = reinterpret_cast<int_message*>(m_ints);
        for (int64_t v = kMin; v <= kMax; ++v) new (&ints[v - kMin]) int_message(v);
    }
    static message::ptr unowned(const message& m) {
        return message::ptr(message::ptr(), const_cast<message*>(&m));
    }

    bool_message m_true{true};
    bool_message m_false{false};
    null_message m_null;
    alignas(int_message) unsigned char m_ints[sizeof(int_message) * (kMax - kMin + 1)];
};

// A number's text read in one pass (the grammar checked on the way):
// -?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?
struct number_text {
    uint64_t digits = 0;  // the significant digits as one integer (meaningful up to 19 of them)
    std::ptrdiff_t count = 0;     // how many significant digits
    std::ptrdiff_t whole = 0;     // digits before the point
    std::ptrdiff_t fraction = 0;  // digits after the point
    std::ptrdiff_t zeros = 0;     // zeros after the point before the first significant digit (no whole part)
    int exponent = 0;             // capped at ±100000
    bool negative = false;
    bool integer = true;  // neither point nor exponent
};

// Past the number at p, or null when the text there is no number. The text
// must end with a character that is not part of a number (a NUL will do).
const char* scan_number(const char* p, number_text& n) {
    auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    if (*p == '-') {
        n.negative = true;
        ++p;
    }
    if (*p == '0') {
        ++p;  // no other leading zero: "01" ends at the "0"
    } else if (isDigit(*p)) {
        const char* from = p;
        while (isDigit(*p)) n.digits = n.digits * 10 + static_cast<unsigned>(*p++ - '0');
        n.whole = n.count = p - from;
    } else {
        return nullptr;
    }
    if (*p == '.') {
        n.integer = false;
        const char* first = ++p;
        if (!isDigit(*p)) return nullptr;
        if (n.count == 0)
            while (*p == '0') ++p;
        n.zeros = p - first;
        const char* from = p;
        while (isDigit(*p)) n.digits = n.digits * 10 + static_cast<unsigned>(*p++ - '0');
        n.count += p - from;
        n.fraction = p - first;
    }
    if (*p == 'e' || *p == 'E') {
        n.integer = false;
        ++p;
        const bool down = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (!isDigit(*p)) return nullptr;
        int e = 0;
        for (; isDigit(*p); ++p)
            if (e < 100000) e = e * 10 + (*p - '0');
        n.exponent = down ? -e : e;
    }
    return p;
}

// The powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The values of the containers a parse is inside of. A push is a check, a
// store and a bump (no call): it comes once for every value of a frame.
class value_stack {
public:
    value_stack() = default;
    value_stack(const value_stack&) = delete;
    value_stack& operator=(const value_stack&) = delete;
    ~value_stack() { free(); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    message::ptr* data() { return m_items; }
    message::ptr& operator[](std::size_t i) { return m_items[i]; }
    message::ptr& back() { return m_items[m_size - 1]; }

    void push_back(message::ptr&& m) {
        if (m_size == m_capacity) grow();
        new (m_items + m_size) message::ptr(std::move(m));
        ++m_size;
    }
    void emplace_back() { push_back(message::ptr()); }
    // Shrinks to n values.
    void resize(std::size_t n) {
        std::destroy(m_items + n, m_items + m_size);
        m_size = n;
    }
    // Shrinks to n values when those past n were all moved from: an empty
    // pointer's destructor does nothing, so it is not run.
    void forget(std::size_t n) { m_size = n; }
    void clear() { resize(0); }
    void free() {
        clear();
        ::operator delete(m_items);
        m_items = nullptr;
        m_capacity = 0;
    }

private:
    void grow() {
        const std::size_t capacity = m_capacity < 64 ? 64 : m_capacity * 2;
        auto* items = static_cast<message::ptr*>(::operator new(capacity * sizeof(message::ptr)));
        for (std::size_t i = 0; i < m_size; ++i) {
            new (items + i) message::ptr(std::move(m_items[i]));
            m_items[i].~shared_ptr();
        }
        ::operator delete(m_items);
        m_items = items;
        m_capacity = capacity;
    }

    message::ptr* m_items = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// What both decoders share: the pool the messages of one text live in, the
// scratch stacks of a parse, numbers, containers and placeholders.
class tree_maker {
public:
    tree_maker(const std::vector<message::binary_ptr>& buffers, bool placeholders, std::size_t text_size)
        : m_buffers(buffers), m_placeholders(placeholders), m_pool(message_pool::create(text_size)),
          m_scratch(scratch()), m_shared(shared_values::get()) {}
    ~tree_maker() {
        m_scratch.release();
        m_pool->seal();
    }
    tree_maker(const tree_maker&) = delete;
    tree_maker& operator=(const tree_maker&) = delete;

protected:
    struct build_scratch {
        struct frame {
            std::size_t start = 0;     // its first element or member value on the stack
            std::size_t keys = 0;      // an object's first key on the stack
            bool object = false;
            bool cut = false;          // too deep, or inside a value that is
            bool placeholder = false;  // a "_placeholder" key was seen
        };
        std::vector<frame> frames;  // the text conversion's parse only
        value_stack items;  // array elements and member values
        std::vector<std::string_view> keys;
        std::vector<std::size_t> order;

        void release() {
            // Whatever a failed parse left; a huge message does not stay pinned.
            constexpr std::size_t kKeep = 4096;
            frames.clear();
            items.clear();
            keys.clear();
            if (items.capacity() > kKeep) items.free();
            if (keys.capacity() > kKeep) std::vector<std::string_view>().swap(keys);
            if (frames.capacity() > kKeep) std::vector<frame>().swap(frames);
        }
    };

    template <class T, class... A>
    std::shared_ptr<T> make(A&&... a) {
        return std::allocate_shared<T>(pool_allocator<T>(m_pool), std::forward<A>(a)...);
    }

    message::ptr integer(int64_t v) {
        message::ptr m = m_shared.integer(v);
        return m ? m : make<int_message>(v);
    }
    message::ptr boolean(bool b) const { return m_shared.boolean(b); }
    message::ptr null() const { return m_shared.null(); }

    // The message of the number [s, end), scanned into n. An integer beyond
    // 64 bits is read as the nearest double when `wide` (what JavaScript
    // makes of it), else refused. Returns why a number was refused, or null.
    const char* number(const char* s, const char* end, const number_text& n, bool wide, message::ptr& out) {
        if (n.integer) {
            // Up to 18 digits never overflow; longer ones are checked.
            if (n.count <= 18) {
                const int64_t v = static_cast<int64_t>(n.digits);
                out = integer(n.negative ? -v : v);
                return nullptr;
            }
            int64_t v = 0;
            auto r = std::from_chars(s, end, v);
            if (r.ec == std::errc() && r.ptr == end) {
                out = integer(v);
                return nullptr;
            }
            if (!wide) return "integer beyond 64 bits";
        } else if (n.count <= 19) {
            if (n.count == 0) {
                out = make<double_message>(n.negative ? -0.0 : 0.0);
                return nullptr;
            }
            const std::ptrdiff_t scale = n.exponent - n.fraction;
            // Both operands exact, so one rounding: the correctly rounded value.
            if (n.digits <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
                double d = static_cast<double>(n.digits);
                d = scale < 0 ? d / kExactTens[-scale] : d * kExactTens[scale];
                out = make<double_message>(n.negative ? -d : d);
                return nullptr;
            }
        }
        double d = 0;
        auto r = std::from_chars(s, end, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small: zero, as JSON.parse reads it; too big: no number.
            const std::ptrdiff_t magnitude = (n.whole > 0 ? n.whole : -n.zeros) + n.exponent;
            if (magnitude <= 0) {
                out = make<double_message>(n.negative ? -0.0 : 0.0);
                return nullptr;
            }
            return "number too big";
        }
        if (r.ec != std::errc() || r.ptr != end) return "number out of range";
        out = make<double_message>(d);
        return nullptr;
    }

    // The array of the items from `from` on the stack, which it takes.
    message::ptr array(std::size_t from) {
        auto a = make<array_message>();
        auto& items = m_scratch.items;
        a->get_vector().assign(std::make_move_iterator(items.data() + from),
                               std::make_move_iterator(items.data() + items.size()));
        items.forget(from);
        return a;
    }

    // The object of the keys and values from these places on the stacks,
    // which it takes: members sorted once, of a repeated key the last.
    message::ptr object(std::size_t keysFrom, std::size_t from) {
        auto o = make<object_message>();
        auto& keys = m_scratch.keys;
        auto& values = m_scratch.items;
        const auto& order = detail::key_order(keys.data() + keysFrom, keys.size() - keysFrom, m_scratch.order);
        // Each member is made once, in its place.
        auto& members = o->get_map();
        detail::object_map_access::reserve_pooled(members, *m_pool, order.size());
        for (std::size_t k : order) {
            const std::string_view key = keys[keysFrom + k];
            if (key.size() < kShort && m_limit && m_limit - key.data() >= std::ptrdiff_t(kShort)) {
                // A copy of a fixed size is a few moves, one of any other a call.
                auto& member = detail::object_map_access::push(members, std::piecewise_construct,
                                                               std::forward_as_tuple(key.data(), kShort),
                                                               std::forward_as_tuple(std::move(values[from + k])));
                member.first.erase(key.size());
            } else {
                detail::object_map_access::push(members, std::piecewise_construct,
                                                std::forward_as_tuple(key.data(), key.size()),
                                                std::forward_as_tuple(std::move(values[from + k])));
            }
        }
        // Of a repeated key the earlier values were not taken.
        if (order.size() == keys.size() - keysFrom)
            values.forget(from);
        else
            values.resize(from);
        keys.resize(keysFrom);
        return o;
    }

    // An object whose "_placeholder" is true stands for the buffer at its
    // "num"; any other stays itself. False when there is no such buffer.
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
        return false;
    }

    // Short strings are copied by the longest that fits in a string's own
    // room; the text must reach that far past them (m_limit: where it ends).
    static constexpr std::size_t kShort = 15;
    const char* m_limit = nullptr;

    const std::vector<message::binary_ptr>& m_buffers;
    const bool m_placeholders;
    message_pool* m_pool;
    build_scratch& m_scratch;
    const shared_values& m_shared;

private:
    // Kept per thread, so parses do not allocate the stacks again.
    static build_scratch& scratch() {
        thread_local build_scratch s;
        return s;
    }
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at p as a number, or -1. Stops at the first other
// character, so it never reads past a NUL.
long hex4(const char* p) {
    long v = 0;
    for (int k = 0; k < 4; ++k) {
        const int h = hexValue(p[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// The code unit of a "\uXXXX" escape at text[i], or -1.
long escapedUnit(const char* text, std::size_t size, std::size_t i) {
    if (i + 6 > size || text[i] != '\\' || text[i + 1] != 'u') return -1;
    return hex4(text + i + 2);
}

// JavaScript strings may hold half a surrogate pair, and JSON.stringify
// writes it as an escape; RapidJSON refuses the whole text for it. Such a
// unit reads as U+FFFD, as a UTF-8 decoder does with a broken sequence.
// Rewrites such escapes in place (an escape of the same length).
void loneSurrogates(char* text, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        const void* hit = std::memchr(text + i, '\\', size - i);
        if (!hit) break;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
        const long unit = escapedUnit(text, size, i);
        if (unit < 0) {
            i += 2;  // some other escape (an escaped backslash among them)
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long next = escapedUnit(text, size, i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                i += 12;
                continue;
            }
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            i += 6;
            continue;
        }
        std::memcpy(text + i + 2, "fffd", 4);
        i += 6;
    }
}

// Builds the message tree of the public text conversion from RapidJSON's
// events (no DOM, no recursion). Each container is made at its end, with
// its final size. A too deep value, an integer beyond 64 bits and a
// placeholder without its buffer become empty pointers.
class tree_builder : public tree_maker, public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, tree_builder> {
public:
    tree_builder(const std::vector<message::binary_ptr>& buffers, std::size_t text_size)
        : tree_maker(buffers, true, text_size) {}

    bool Null() { return add(null()); }
    bool Bool(bool b) { return add(boolean(b)); }
    bool RawNumber(const char* s, rapidjson::SizeType len, bool) {
        if (skipping()) return true;
        // In place, the number is followed by what follows it in the text.
        number_text n;
        const char* end = scan_number(s, n);
        message::ptr m;
        if (end != s + len || number(s, end, n, false, m)) m.reset();
        return add(std::move(m));
    }
    bool String(const char* s, rapidjson::SizeType len, bool) {
        if (skipping()) return true;
        return add(make<string_message>(s, len));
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

private:
    using frame = build_scratch::frame;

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
        if (tooDeep()) m.reset();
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
        frame f;
        f.object = object;
        f.cut = tooDeep() || skipping();
        f.start = m_scratch.items.size();
        f.keys = m_scratch.keys.size();
        m_scratch.frames.push_back(f);
        return true;
    }

    bool end() {
        auto& frames = m_scratch.frames;
        const frame f = frames.back();
        frames.pop_back();
        if (skipping()) return true;
        message::ptr value;  // stays empty when this value was cut
        if (!f.cut && f.object) {
            value = object(f.keys, f.start);
            if (f.placeholder && !placeholder(value)) value.reset();
        } else if (!f.cut) {
            value = array(f.start);
        }
        if (frames.empty()) {
            m_root = std::move(value);
            return true;
        }
        put(frames.back(), std::move(value));
        return true;
    }

    message::ptr m_root;
};

// Finds the next quote, backslash or control character in [p, end), 16 or
// 8 bytes at a time; `end` when there is none.
__attribute__((always_inline)) inline char* plainRun(char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i slash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Unsigned x <= 0x1F where min(x, 0x1F) == x.
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, slash)),
                                         _mm_cmpeq_epi8(_mm_min_epu8(x, control), x));
        const int mask = _mm_movemask_epi8(hit);
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        const uint64_t quote = x ^ (ones * '"');
        const uint64_t slash = x ^ (ones * '\\');
        // A byte's high bit set where it is zero (quote, slash) or below
        // 0x20 (x): exact up to the first such byte, which is all we need.
        const uint64_t hit =
            (((quote - ones) & ~quote) | ((slash - ones) & ~slash) | ((x - ones * 0x20) & ~x)) & highs;
        if (hit) return p + (__builtin_ctzll(hit) >> 3);
        p += 8;
    }
#endif
    while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
    return p;
}

char* putUtf8(char* w, uint32_t cp) {
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | (cp >> 6));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (cp >> 12));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (cp >> 18));
        *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
}

// A received packet's JSON, parsed in place straight into the message tree
// (recursive, stopped at the depth limit). Anything the tree cannot hold
// exactly stops it with a reason: nesting beyond the limit, a placeholder
// without its buffer. Half a surrogate pair reads as U+FFFD; an integer
// beyond 64 bits as the nearest double, as JavaScript reads it.
class packet_parser : public tree_maker {
public:
    packet_parser(char* text, std::size_t size, const std::vector<message::binary_ptr>& buffers,
                  bool placeholders)
        : tree_maker(buffers, placeholders, size), m_p(text), m_begin(text), m_end(text + size) {
        m_limit = m_end;
    }

    bool run(message::ptr& out, std::string& error) {
        space();
        if (value(out, 0)) {
            space();
            if (m_p == m_end) return true;
            syntax("text after the value");
        }
        out.reset();
        if (m_failure)
            error = m_failure;
        else
            error = std::string("payload is not JSON (") + m_syntax + " at " + std::to_string(m_at) + ")";
        return false;
    }

private:
    void space() {
        // A server's frames hold no white space: one test passes them.
        if (static_cast<unsigned char>(*m_p) > ' ') return;
        while (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t') ++m_p;
    }
    bool syntax(const char* what) {
        m_syntax = what;
        m_at = static_cast<std::size_t>(m_p - m_begin);
        return false;
    }
    bool refuse(const char* why) {
        m_failure = why;
        return false;
    }

    bool value(message::ptr& out, int depth) {
        if (depth > json_max_depth) return refuse("nesting deeper than the limit");
        switch (*m_p) {
        case '"': {
            const char* s;
            std::size_t n;
            if (!string(s, n)) return false;
            out = make<string_message>(s, n);
            return true;
        }
        case '[':
            return array(out, depth);
        case '{':
            return object(out, depth);
        case 't':
            if (m_p[1] == 'r' && m_p[2] == 'u' && m_p[3] == 'e') {
                m_p += 4;
                out = boolean(true);
                return true;
            }
            break;
        case 'f':
            if (m_p[1] == 'a' && m_p[2] == 'l' && m_p[3] == 's' && m_p[4] == 'e') {
                m_p += 5;
                out = boolean(false);
                return true;
            }
            break;
        case 'n':
            if (m_p[1] == 'u' && m_p[2] == 'l' && m_p[3] == 'l') {
                m_p += 4;
                out = null();
                return true;
            }
            break;
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
            number_text n;
            const char* s = m_p;
            const char* end = scan_number(s, n);
            if (!end) return syntax("an invalid number");
            if (const char* why = number(s, end, n, true, out)) return syntax(why);
            m_p += end - s;
            return true;
        }
        default:
            break;
        }
        return syntax(m_p == m_end ? "no value" : "an invalid value");
    }

    bool array(message::ptr& out, int depth) {
        ++m_p;
        space();
        const std::size_t from = m_scratch.items.size();
        if (*m_p != ']') {
            for (;;) {
                // Not into the stack itself: the value's own items may move it.
                message::ptr v;
                if (!element(v, depth + 1)) return false;
                m_scratch.items.push_back(std::move(v));
                space();
                if (*m_p == ']') break;
                if (*m_p != ',') return syntax("a ',' or ']' expected");
                ++m_p;
                space();
            }
        }
        ++m_p;
        out = tree_maker::array(from);
        return true;
    }

    bool object(message::ptr& out, int depth) {
        ++m_p;
        space();
        const std::size_t from = m_scratch.items.size();
        const std::size_t keysFrom = m_scratch.keys.size();
        bool placeholderKey = false;
        if (*m_p != '}') {
            for (;;) {
                if (*m_p != '"') return syntax("a key expected");
                const char* k;
                std::size_t kn;
                if (!string(k, kn)) return false;
                space();
                if (*m_p != ':') return syntax("a ':' expected");
                ++m_p;
                space();
                message::ptr v;
                if (!element(v, depth + 1)) return false;
                // The text is parsed in place, so the key stays where it is until the end.
                m_scratch.keys.emplace_back(k, kn);
                m_scratch.items.push_back(std::move(v));
                if (kn == 12 && std::memcmp(k, "_placeholder", 12) == 0) placeholderKey = true;
                space();
                if (*m_p == '}') break;
                if (*m_p != ',') return syntax("a ',' or '}' expected");
                ++m_p;
                space();
            }
        }
        ++m_p;
        out = tree_maker::object(keysFrom, from);
        if (placeholderKey && m_placeholders && !placeholder(out))
            return refuse("binary placeholder without its attachment");
        return true;
    }

    // A container's value. Most values of records are strings and plain
    // integers: they take no call.
    __attribute__((always_inline)) bool element(message::ptr& out, int depth) {
        if (*m_p == '"') {
            const char* t;
            std::size_t tn;
            if (!string(t, tn)) return false;
            out = make<string_message>(t, tn);
            return true;
        }
        return plainInteger(out) || value(out, depth);
    }

    // An integer of up to 18 digits without a point or an exponent at m_p,
    // read past; false, with nothing read, for any other text (the general
    // reading takes it, and its faults).
    __attribute__((always_inline)) bool plainInteger(message::ptr& out) {
        char* p = m_p;
        const bool negative = *p == '-';
        p += negative;
        const char* const from = p;
        uint64_t digits = 0;
        while (static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        const std::ptrdiff_t count = p - from;
        if (count == 0 || count > 18 || (*from == '0' && count > 1) || *p == '.' || *p == 'e' || *p == 'E')
            return false;
        const int64_t v = static_cast<int64_t>(digits);
        out = integer(negative ? -v : v);
        m_p = p;
        return true;
    }

    // The string at the opening quote, unescaped in place (the text only
    // ever shrinks, so what follows stays where it was).
    __attribute__((always_inline)) bool string(const char*& out, std::size_t& size) {
        char* const start = ++m_p;
        char* r = start;     // reading
        char* w = nullptr;   // writing, from the first escape on
        char* run = start;   // plain text not yet moved to w
        for (;;) {
            r = plainRun(r, m_end);
            if (*r == '"') break;
            if (*r != '\\') {
                m_p = r;
                return syntax(r == m_end ? "a string without its closing quote" : "a control character in a string");
            }
            if (!w) {
                w = r;
            } else {
                std::memmove(w, run, static_cast<std::size_t>(r - run));
                w += r - run;
            }
            char c;
            switch (r[1]) {
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            case '/': c = '/'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'u': {
                const long unit = hex4(r + 2);
                if (unit < 0) {
                    m_p = r;
                    return syntax("an invalid \\u escape");
                }
                r += 6;
                uint32_t cp = static_cast<uint32_t>(unit);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // Half a pair alone (a bad escape after it fails on its own turn).
                    const long low = r[0] == '\\' && r[1] == 'u' ? hex4(r + 2) : -1;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                             (static_cast<uint32_t>(low) - 0xDC00);
                        r += 6;
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                w = putUtf8(w, cp);
                run = r;
                continue;
            }
            default:
                m_p = r;
                return syntax("an invalid escape in a string");
            }
            *w++ = c;
            r += 2;
            run = r;
        }
        if (w) {
            std::memmove(w, run, static_cast<std::size_t>(r - run));
            w += r - run;
            size = static_cast<std::size_t>(w - start);
        } else {
            size = static_cast<std::size_t>(r - start);
        }
        out = start;
        m_p = r + 1;
        return true;
    }

    char* m_p;
    char* const m_begin;
    char* const m_end;
    const char* m_failure = nullptr;  // a reason the tree cannot hold the value
    const char* m_syntax = nullptr;   // what is wrong with the text
    std::size_t m_at = 0;
};

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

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
    loneSurrogates(copy.data(), size);
    rapidjson::Reader reader;
    rapidjson::InsituStringStream is(copy.data());
    tree_builder builder(buffers, size);
    if (!reader.Parse<kParseFlags | rapidjson::kParseInsituFlag>(is, builder)) return false;
    out = builder.result();
    return true;
}

namespace detail {

bool decode_json_insitu(char* text, std::size_t size, message::ptr& out,
                        const std::vector<message::binary_ptr>& buffers, bool binary_packet,
                        std::string& error) {
    packet_parser parser(text, size, buffers, binary_packet);
    return parser.run(out, error);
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

#include "sio_message.h"

#include "internal/key_order.h"
#include "internal/message_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>

namespace sio {

namespace {

bool keyBefore(const object_map::value_type& e, std::string_view key) {
    return std::string_view(e.first) < key;
}

const std::string& emptyString() {
    static const std::string s;
    return s;
}

const message::binary_ptr& emptyBinary() {
    static const message::binary_ptr b;
    return b;
}

const message::ptr& emptyPtr() {
    static const message::ptr p;
    return p;
}

}  // namespace

object_map::object_map(std::initializer_list<value_type> items) {
    std::vector<value_type> all(items);
    take_unordered(all.data(), all.data() + all.size());
}

object_map::object_map(const object_map& other) {
    reserve(other.m_size);
    try {
        for (const value_type& item : other) {
            new (m_items + m_size) value_type(item);
            ++m_size;
        }
    } catch (...) {
        drop_storage();
        throw;
    }
}

object_map::object_map(object_map&& other) noexcept
    : m_items(other.m_items), m_size(other.m_size), m_capacity(other.m_capacity), m_pool(other.m_pool) {
    other.m_items = nullptr;
    other.m_size = other.m_capacity = 0;
    other.m_pool = nullptr;
}

object_map& object_map::operator=(const object_map& other) {
    if (this != &other) {
        object_map copy(other);
        *this = std::move(copy);
    }
    return *this;
}

object_map& object_map::operator=(object_map&& other) noexcept {
    if (this != &other) {
        drop_storage();
        m_items = other.m_items;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        m_pool = other.m_pool;
        other.m_items = nullptr;
        other.m_size = other.m_capacity = 0;
        other.m_pool = nullptr;
    }
    return *this;
}

object_map::~object_map() { drop_storage(); }

void object_map::clear() noexcept {
    std::destroy(m_items, m_items + m_size);
    m_size = 0;
}

void object_map::drop_storage() noexcept {
    // A pooled block is the pool's to free; the map gives its reference back,
    // with those of its members' values that live in the same pool.
    detail::message_pool* pool = m_pool;
    const bool gathering = pool && pool->start_gathering();
    clear();
    if (gathering)
        pool->end_gathering(1);
    else if (pool)
        pool->give_back();
    else if (m_items)
        ::operator delete(m_items);
    m_items = nullptr;
    m_capacity = 0;
    m_pool = nullptr;
}

void object_map::reserve(size_type n) {
    if (n > m_capacity) grow(n);
}

void object_map::grow(size_type n) {
    // Never back into the pool: after decoding it belongs to no thread.
    auto* items = static_cast<value_type*>(::operator new(n * sizeof(value_type)));
    // Strings and shared pointers move without throwing.
    for (size_type i = 0; i < m_size; ++i) {
        new (items + i) value_type(std::move(m_items[i]));
        m_items[i].~value_type();
    }
    const size_type size = m_size;
    m_size = 0;
    drop_storage();
    m_items = items;
    m_size = size;
    m_capacity = n;
}

object_map::iterator object_map::insert_at(const_iterator pos, value_type&& item) {
    const size_type at = static_cast<size_type>(pos - m_items);
    if (m_size == m_capacity) grow(m_capacity < 4 ? 4 : m_capacity * 2);
    if (at == m_size) {
        new (m_items + m_size) value_type(std::move(item));
    } else {
        new (m_items + m_size) value_type(std::move(m_items[m_size - 1]));
        std::move_backward(m_items + at, m_items + m_size - 1, m_items + m_size);
        m_items[at] = std::move(item);
    }
    ++m_size;
    return m_items + at;
}

object_map::iterator object_map::erase(const_iterator pos) {
    const size_type at = static_cast<size_type>(pos - m_items);
    std::move(m_items + at + 1, m_items + m_size, m_items + at);
    --m_size;
    m_items[m_size].~value_type();
    return m_items + at;
}

object_map::iterator object_map::lower_bound(std::string_view key) {
    return std::lower_bound(begin(), end(), key, keyBefore);
}

object_map::const_iterator object_map::lower_bound(std::string_view key) const {
    return std::lower_bound(begin(), end(), key, keyBefore);
}

object_map::iterator object_map::find(std::string_view key) {
    auto it = lower_bound(key);
    return it != end() && std::string_view(it->first) == key ? it : end();
}

object_map::const_iterator object_map::find(std::string_view key) const {
    auto it = lower_bound(key);
    return it != end() && std::string_view(it->first) == key ? it : end();
}

object_map::mapped_type& object_map::at(std::string_view key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("object_map::at: no such key");
    return it->second;
}

const object_map::mapped_type& object_map::at(std::string_view key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("object_map::at: no such key");
    return it->second;
}

object_map::mapped_type& object_map::operator[](std::string_view key) {
    auto it = lower_bound(key);
    if (it == end() || std::string_view(it->first) != key) it = insert_at(it, value_type(std::string(key), mapped_type()));
    return it->second;
}

std::pair<object_map::iterator, bool> object_map::insert(value_type item) {
    auto it = lower_bound(item.first);
    if (it != end() && it->first == item.first) return {it, false};
    return {insert_at(it, std::move(item)), true};
}

std::pair<object_map::iterator, bool> object_map::insert_or_assign(std::string key, mapped_type value) {
    auto it = lower_bound(key);
    if (it != end() && it->first == key) {
        it->second = std::move(value);
        return {it, false};
    }
    return {insert_at(it, value_type(std::move(key), std::move(value))), true};
}

object_map::size_type object_map::erase(std::string_view key) {
    auto it = find(key);
    if (it == end()) return 0;
    erase(it);
    return 1;
}

namespace {

// A member's place in a sort: its key's first 8 bytes as a big-endian number
// (zero-padded), which orders most keys without touching the strings.
struct sort_slot {
    uint64_t prefix;
    std::size_t index;
};

uint64_t keyPrefix(std::string_view key) {
    const std::size_t n = std::min<std::size_t>(key.size(), 8);
    uint64_t p = 0;
    for (std::size_t i = 0; i < n; ++i) p |= uint64_t(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
    return p;
}

// Equal bytes, for the short keys of records: two overlapping loads of 8
// (or 4) bytes from each side instead of a call, never reading past n.
bool sameBytes(const char* a, const char* b, std::size_t n) {
    auto load8 = [](const char* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    auto load4 = [](const char* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    if (n >= 8) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// a < b, the first bytes deciding most pairs without a call.
bool keyLess(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}

}  // namespace

namespace detail {

namespace {

// What tells one key sequence from another at a glance, touching only its
// ends: the count, and the length and first bytes of the first and the last
// key. Sequences alike there still have their bytes compared, each against
// its own entry; a likeness costs a comparison, never a sort.
uint64_t keysFingerprint(const std::string_view* keys, std::size_t n) {
    // Whole loads only (a short copy into a word stalls on its read back).
    auto head = [](std::string_view key) {
        const char* p = key.data();
        const std::size_t size = key.size();
        uint64_t v;
        if (size >= 8) {
            std::memcpy(&v, p, 8);
        } else if (size >= 4) {
            uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + size - 4, 4);
            v = uint64_t(a) << 32 | b;
        } else {
            v = 0;
            for (std::size_t i = 0; i < size; ++i) v = v << 8 | static_cast<unsigned char>(p[i]);
        }
        return v ^ (uint64_t(size) << 56);
    };
    uint64_t h = (head(keys[0]) ^ 0x9e3779b97f4a7c15ULL * n) * 0xff51afd7ed558ccdULL;
    h ^= h >> 29;
    h = (h ^ head(keys[n - 1])) * 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 32);
}

// A server sends its records with one key order per shape (a JavaScript
// object's insertion order): the order found for an unsorted key sequence is
// taken again when the same sequence comes. The sequences are found by their
// fingerprint among the last few dozen seen on this thread, so the shapes a
// record nests, or the records of a mixed stream, never push each other out
// while they fit.
struct order_entry {
    std::string text;                 // the input sequence, key after key
    std::vector<std::uint32_t> ends;  // where each key ends in text
    std::vector<std::size_t> order;   // input indexes kept, in output order
};

constexpr std::size_t kCachedKeysMax = 64;
constexpr std::size_t kCachedTextMax = 4096;
constexpr std::size_t kEntries = 32;

// The fingerprints and ages apart from the entries, so a look-up reads a few
// lines. Shapes come back in the order they first came, so the look-up
// starts after the entry it found last.
struct order_cache {
    uint64_t clock = 0;
    uint64_t sorts = 0;
    std::size_t next = 0;
    uint64_t fingerprint[kEntries] = {};
    uint64_t used[kEntries] = {};  // when last taken; 0: empty
    order_entry entries[kEntries];
};

order_cache& orderCache() {
    thread_local order_cache cache;
    return cache;
}

bool sameSequence(const order_entry& e, const std::string_view* keys, std::size_t n) {
    if (e.ends.size() != n) return false;
    const char* text = e.text.data();
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t end = e.ends[i];
        if (end - at != keys[i].size() || !sameBytes(text + at, keys[i].data(), end - at)) return false;
        at = end;
    }
    return true;
}

}  // namespace

std::uint64_t key_order_sorts() { return orderCache().sorts; }

const std::vector<std::size_t>& key_order(const std::string_view* keys, std::size_t n,
                                          std::vector<std::size_t>& order) {
    order.clear();
    order_cache& cache = orderCache();
    const bool cacheable = n >= 2 && n <= kCachedKeysMax;
    // A stream of records brings its shapes in the same turn each record:
    // the entry after the last one found is tried first, without a look-up.
    // An order of all n places that puts these keys in strictly ascending
    // order is theirs, whatever sequence it was found for: checking that
    // reads the keys' first bytes, mostly, not all of them.
    if (cacheable && cache.used[cache.next] != 0) {
        const std::size_t at = cache.next;
        // A sequence of n keys whose order keeps them all: a permutation of
        // the n places.
        const std::vector<std::size_t>& guess = cache.entries[at].order;
        bool ascends = cache.entries[at].ends.size() == n && guess.size() == n;
        for (std::size_t i = 1; ascends && i < n; ++i) ascends = keyLess(keys[guess[i - 1]], keys[guess[i]]);
        if (ascends) {
            cache.used[at] = ++cache.clock;
            cache.next = (at + 1) % kEntries;
            return guess;
        }
    }
    // Keys we wrote ourselves come in order: one pass finds that.
    std::size_t sorted = n == 0 ? 0 : 1;
    while (sorted < n && keyLess(keys[sorted - 1], keys[sorted])) ++sorted;
    if (sorted == n) {
        for (std::size_t i = 0; i < n; ++i) order.push_back(i);
        return order;
    }

    const uint64_t fingerprint = cacheable ? keysFingerprint(keys, n) : 0;
    if (cacheable) {
        for (std::size_t i = 0; i < kEntries; ++i)
            if (cache.fingerprint[i] == fingerprint && cache.used[i] != 0 &&
                sameSequence(cache.entries[i], keys, n)) {
                cache.used[i] = ++cache.clock;
                cache.next = (i + 1) % kEntries;
                return cache.entries[i].order;
            }
    }
    ++cache.sorts;

    // Sort places, not keys: equal keys keep their input order, so the last
    // of a repeated key is the last of its run.
    constexpr std::size_t kOnStack = 64;
    sort_slot onStack[kOnStack];
    std::unique_ptr<sort_slot[]> onHeap;
    sort_slot* slots = onStack;
    if (n > kOnStack) {
        onHeap.reset(new sort_slot[n]);
        slots = onHeap.get();
    }
    for (std::size_t i = 0; i < n; ++i) slots[i] = {keyPrefix(keys[i]), i};
    auto compare = [keys](const sort_slot& a, const sort_slot& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        return keys[a.index].compare(keys[b.index]);
    };
    auto less = [&compare](const sort_slot& a, const sort_slot& b) {
        int c = compare(a, b);
        return c != 0 ? c < 0 : a.index < b.index;
    };
    if (n <= 32) {
        for (std::size_t i = 1; i < n; ++i) {
            sort_slot v = slots[i];
            std::size_t j = i;
            for (; j > 0 && less(v, slots[j - 1]); --j) slots[j] = slots[j - 1];
            slots[j] = v;
        }
    } else {
        std::sort(slots, slots + n, less);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n && compare(slots[i], slots[i + 1]) == 0) continue;
        order.push_back(slots[i].index);
    }
    if (!cacheable) return order;
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) total += keys[i].size();
    if (total > kCachedTextMax) return order;
    // The empty entry, else the one taken longest ago.
    std::size_t at = 0;
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (cache.used[i] < cache.used[at]) at = i;
        if (cache.used[i] == 0) break;
    }
    cache.fingerprint[at] = fingerprint;
    cache.used[at] = ++cache.clock;
    cache.next = (at + 1) % kEntries;
    order_entry* slot = &cache.entries[at];
    slot->text.clear();
    slot->ends.clear();
    for (std::size_t i = 0; i < n; ++i) {
        slot->text.append(keys[i].data(), keys[i].size());
        slot->ends.push_back(static_cast<std::uint32_t>(slot->text.size()));
    }
    slot->order = order;
    return order;
}

}  // namespace detail

void object_map::take_unordered(value_type* first, value_type* last) {
    const auto n = static_cast<std::size_t>(last - first);
    constexpr std::size_t kOnStack = 64;
    std::string_view onStack[kOnStack];
    std::unique_ptr<std::string_view[]> onHeap;
    std::string_view* keys = onStack;
    if (n > kOnStack) {
        onHeap.reset(new std::string_view[n]);
        keys = onHeap.get();
    }
    for (std::size_t i = 0; i < n; ++i) keys[i] = first[i].first;
    thread_local std::vector<std::size_t> scratch;
    const std::vector<std::size_t>& order = detail::key_order(keys, n, scratch);
    clear();
    reserve(order.size());
    for (std::size_t k : order) {
        new (m_items + m_size) value_type(std::move(first[k]));
        ++m_size;
    }
}

message::~message() = default;

int64_t message::get_int() const { return 0; }
double message::get_double() const { return 0.0; }
const std::string& message::get_string() const { return emptyString(); }
const message::binary_ptr& message::get_binary() const { return emptyBinary(); }
bool message::get_bool() const { return false; }

const std::vector<message::ptr>& message::get_vector() const {
    static const std::vector<ptr> v;
    return v;
}

const object_map& message::get_map() const {
    static const object_map m;
    return m;
}

std::vector<message::ptr>& message::get_vector() {
    thread_local std::vector<ptr> scratch;
    scratch.clear();
    return scratch;
}

object_map& message::get_map() {
    thread_local object_map scratch;
    scratch.clear();
    return scratch;
}

message::ptr int_message::create(int64_t v) { return std::make_shared<int_message>(v); }
message::ptr double_message::create(double v) { return std::make_shared<double_message>(v); }
message::ptr string_message::create(std::string v) {
    return std::make_shared<string_message>(std::move(v));
}

binary_message::binary_message(binary_ptr v)
    : message(flag_binary), m_value(v ? std::move(v) : std::make_shared<const std::string>()) {}

message::ptr binary_message::create(binary_ptr v) {
    return std::make_shared<binary_message>(std::move(v));
}

message::ptr bool_message::create(bool v) { return std::make_shared<bool_message>(v); }
message::ptr null_message::create() { return std::make_shared<null_message>(); }
message::ptr array_message::create() { return std::make_shared<array_message>(); }
message::ptr object_message::create() { return std::make_shared<object_message>(); }

void array_message::push(std::string text) {
    m_values.push_back(string_message::create(std::move(text)));
}

void array_message::push(binary_ptr binary) {
    m_values.push_back(binary_message::create(std::move(binary)));
}

void array_message::insert(std::size_t pos, const message::ptr& m) {
    if (pos > m_values.size()) pos = m_values.size();
    m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(pos), m);
}

void object_message::insert(const std::string& key, std::string text) {
    m_values.insert_or_assign(key, string_message::create(std::move(text)));
}

void object_message::insert(const std::string& key, binary_ptr binary) {
    m_values.insert_or_assign(key, binary_message::create(std::move(binary)));
}

message::ptr object_message::at(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? message::ptr() : it->second;
}

message::list::list(const message::ptr& m) {
    if (m) m_values.push_back(m);
}

message::list::list(const std::string& text) { m_values.push_back(string_message::create(text)); }
message::list::list(std::string&& text) {
    m_values.push_back(string_message::create(std::move(text)));
}
message::list::list(const char* text) {
    m_values.push_back(string_message::create(text ? std::string(text) : std::string()));
}
message::list::list(const binary_ptr& binary) {
    m_values.push_back(binary_message::create(binary));
}
message::list::list(std::initializer_list<message::ptr> items) : m_values(items) {}

void message::list::push(std::string text) {
    m_values.push_back(string_message::create(std::move(text)));
}

void message::list::push(const binary_ptr& binary) {
    m_values.push_back(binary_message::create(binary));
}

void message::list::insert(std::size_t pos, const message::ptr& m) {
    if (pos > m_values.size()) pos = m_values.size();
    m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(pos), m);
}

const message::ptr& message::list::at(std::size_t i) const {
    return i < m_values.size() ? m_values[i] : emptyPtr();
}

message::ptr message::list::to_array_message() const {
    auto a = std::make_shared<array_message>();
    a->get_vector() = m_values;
    return a;
}

message::ptr message::list::to_array_message(const std::string& event_name) const {
    auto a = std::make_shared<array_message>();
    auto& v = a->get_vector();
    v.reserve(m_values.size() + 1);
    v.push_back(string_message::create(event_name));
    v.insert(v.end(), m_values.begin(), m_values.end());
    return a;
}

}  // namespace sio

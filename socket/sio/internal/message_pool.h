#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

namespace sio {
namespace detail {

// The messages of one decoded text share one pool: each value is a bump
// allocation (control block and message together) instead of a heap object
// of its own, and so are the member lists of its objects. Each allocation
// holds one reference; the pool goes when the last is released, on
// whichever thread that happens. Only the decoding thread allocates, and
// only until seal(); strings and arrays still own heap memory of their own.
class message_pool {
public:
    static message_pool* create(std::size_t text_size) {
        // Typical frames need 4 to 6.5 bytes of pool per byte of text (records
        // nesting many small maps the most): a value of 50 to 70 bytes
        // (control block included) per 15 to 20 bytes, and a member of 48
        // bytes per 20 to 25. A second chunk would cost a second allocation.
        std::size_t first = text_size * 7 + sizeof(message_pool);
        if (first < 256) first = 256;
        if (first > kMaxChunk) first = kMaxChunk;
        // The pool lives at the start of its first chunk.
        chunk* c = takeSpare(first);
        if (!c) c = newChunk(first);
        return new (c->begin()) message_pool(c);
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

    void release(std::size_t n = 1) noexcept {
        if (m_refs.fetch_sub(n, std::memory_order_acq_rel) == n) destroy();
    }

    // An allocation given back. While this thread tears down a container of
    // the pool (a record and all it holds, mostly), the references are only
    // counted and go back in one atomic step at its end, not one each.
    void give_back() noexcept {
        if (m_gatherer.load(std::memory_order_relaxed) == std::this_thread::get_id())
            ++m_gathered;
        else
            release();
    }
    // True when this thread now gathers the pool's releases; false when it
    // already does (an outer container ends it) or another thread does.
    bool start_gathering() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        std::thread::id none;
        if (m_gatherer.load(std::memory_order_relaxed) == self) return false;
        return m_gatherer.compare_exchange_strong(none, self, std::memory_order_acquire, std::memory_order_relaxed);
    }
    // Ends the gathering: what it counted and `more` go back at once (the
    // references not yet given back keep the pool alive until here).
    void end_gathering(std::size_t more) noexcept {
        const std::size_t n = m_gathered + more;
        m_gathered = 0;
        m_gatherer.store(std::thread::id(), std::memory_order_release);
        release(n);
    }

    // Building is over: from now on only the allocations hold the pool. While
    // building, allocations are counted without atomics against a bias.
    void seal() noexcept {
        const std::size_t made = m_made;
        if (m_refs.fetch_sub(kBias - made, std::memory_order_acq_rel) == kBias - made) destroy();
    }

private:
    static constexpr std::size_t kMaxChunk = 1024 * 1024;
    static constexpr std::size_t kBias = std::size_t(1) << (sizeof(std::size_t) * 8 - 2);

    struct alignas(std::max_align_t) chunk {
        chunk* next;
        std::size_t size;  // of the room after this head
        char* begin() { return reinterpret_cast<char*>(this + 1); }
    };

    static chunk* newChunk(std::size_t size) {
        auto* c = static_cast<chunk*>(std::malloc(sizeof(chunk) + size));
        if (!c) throw std::bad_alloc();
        c->next = nullptr;
        c->size = size;
        return c;
    }

    // One first chunk kept for the next pool, whichever thread makes it: the
    // frames of a stream are alike in size, and an allocation of a few
    // kilobytes walks the heap's lists (the decoding thread makes the pools,
    // the handlers' thread mostly frees them).
    static std::atomic<chunk*>& spare() {
        static std::atomic<chunk*> s{nullptr};
        return s;
    }
    static chunk* takeSpare(std::size_t size) {
        chunk* c = spare().exchange(nullptr, std::memory_order_acquire);
        if (c && c->size < size) {
            std::free(c);
            c = nullptr;
        }
        return c;
    }
    static void keepSpare(chunk* c) {
        std::free(spare().exchange(c, std::memory_order_acq_rel));
    }

    explicit message_pool(chunk* first) : m_nextSize(first->size), m_chunks(first), m_first(first) {
        m_cur = reinterpret_cast<char*>(this + 1);
        m_end = first->begin() + first->size;
    }

    void destroy() noexcept {
        chunk* c = m_chunks;
        chunk* first = m_first;
        this->~message_pool();
        while (c != first) {
            chunk* next = c->next;
            std::free(c);
            c = next;
        }
        keepSpare(first);
    }

    void grow(std::size_t atLeast) {
        std::size_t size = m_nextSize;
        if (size < atLeast) size = atLeast;
        if (m_nextSize < kMaxChunk) m_nextSize *= 2;
        chunk* c = newChunk(size);
        c->next = m_chunks;
        m_chunks = c;
        m_cur = c->begin();
        m_end = m_cur + size;
    }

    std::atomic<std::size_t> m_refs{kBias};
    std::size_t m_made = 0;
    std::atomic<std::thread::id> m_gatherer{};
    std::size_t m_gathered = 0;  // the gatherer's alone
    std::size_t m_nextSize;
    chunk* m_chunks;       // the newest first
    chunk* const m_first;  // the one the pool lives in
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
    void deallocate(T*, std::size_t) noexcept { pool->give_back(); }

    template <class U>
    bool operator==(const pool_allocator<U>& o) const noexcept {
        return pool == o.pool;
    }
    template <class U>
    bool operator!=(const pool_allocator<U>& o) const noexcept {
        return pool != o.pool;
    }
};

}  // namespace detail
}  // namespace sio

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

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
        // Typical frames need 5 to 6 bytes of pool per byte of text: a value
        // of 50 to 70 bytes (control block included) per 15 to 20 bytes, and
        // a member of 48 bytes per 20 to 25.
        std::size_t first = text_size * 6;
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

    void release() noexcept {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // Building is over: from now on only the allocations hold the pool. While
    // building, allocations are counted without atomics against a bias.
    void seal() noexcept {
        const std::size_t made = m_made;
        if (m_refs.fetch_sub(kBias - made, std::memory_order_acq_rel) == kBias - made) delete this;
    }

private:
    static constexpr std::size_t kMaxChunk = 1024 * 1024;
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

}  // namespace detail
}  // namespace sio

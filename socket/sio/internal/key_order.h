#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/message_pool.h"
#include "sio_message.h"

namespace sio {
namespace detail {

// The order that makes `keys` ascend, of a repeated key the last one kept:
// the indexes to take, in output order; in `scratch`, or for a sequence seen
// lately on this thread in the thread's memory of it (valid until the next
// call on this thread).
const std::vector<std::size_t>& key_order(const std::string_view* keys, std::size_t n,
                                          std::vector<std::size_t>& scratch);
// The unsorted sequences this thread had to sort, not finding their order
// among those it keeps.
std::uint64_t key_order_sorts();

// For decoders that build an object's members already in key order, in
// the pool of the tree they decode.
struct object_map_access {
    // Room for n members of an empty map; the block holds one of the pool's
    // references until the map lets it go.
    static void reserve_pooled(object_map& m, message_pool& pool, std::size_t n) {
        if (n == 0) return;
        m.m_items = static_cast<object_map::value_type*>(
            pool.allocate(n * sizeof(object_map::value_type), alignof(object_map::value_type)));
        m.m_capacity = n;
        m.m_pool = &pool;
    }
    // Appends within the room reserved.
    template <class... A>
    static object_map::value_type& push(object_map& m, A&&... a) {
        auto* item = new (m.m_items + m.m_size) object_map::value_type(std::forward<A>(a)...);
        ++m.m_size;
        return *item;
    }
};

}  // namespace detail
}  // namespace sio

#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "sio_message.h"

namespace sio {
namespace detail {

// The order that makes `keys` ascend, of a repeated key the last one kept:
// the indexes to take, in output order; in `scratch`, or for a sequence seen
// lately on this thread in the thread's memory of it (valid until the next
// call on this thread).
const std::vector<std::size_t>& key_order(const std::string_view* keys, std::size_t n,
                                          std::vector<std::size_t>& scratch);

// For decoders that build an object's members already in key order.
struct object_map_access {
    static object_map::container_type& items(object_map& m) { return m.m_items; }
};

}  // namespace detail
}  // namespace sio

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "sio_message.h"

namespace sio {
namespace detail {

using json_writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Parses the JSON text of a received packet in place (the text, NUL-terminated
// after `size` bytes, is destroyed). Placeholders take their buffers only in a
// binary packet. Anything the message tree cannot hold exactly (nesting
// beyond the limit, a placeholder without its buffer) fails the whole text,
// with the reason in `error`. An integer beyond 64 bits reads as the nearest
// double (JSON.stringify writes numbers from 2^63 up to 1e21 as integers).
bool decode_json_insitu(char* text, std::size_t size, message::ptr& out,
                        const std::vector<message::binary_ptr>& buffers, bool binary_packet,
                        std::string& error);

// Writes one message as a JSON value; binary messages become placeholders.
// False when some value nests deeper than the limit (it is written as null).
bool write_json(json_writer& w, const message::ptr& m, std::vector<message::binary_ptr>& buffers,
                int depth = 0);

}  // namespace detail
}  // namespace sio

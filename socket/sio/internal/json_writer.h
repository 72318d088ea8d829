#pragma once

#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "sio_message.h"

namespace sio {
namespace detail {

using json_writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Parses NUL-terminated JSON text in place (the text is destroyed).
bool from_json_insitu(char* text, message::ptr& out, const std::vector<message::binary_ptr>& buffers);

// Writes one message as a JSON value; binary messages become placeholders.
void write_json(json_writer& w, const message::ptr& m, std::vector<message::binary_ptr>& buffers,
                int depth = 0);

}  // namespace detail
}  // namespace sio

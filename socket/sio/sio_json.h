#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "sio_message.h"

// Conversion between RapidJSON values, JSON text and the message tree.
namespace sio {

// Nesting deeper than this is cut by the conversions below: the too deep
// value becomes an empty pointer (decoding) or null (encoding). A packet that
// nests deeper is not cut: received, it is dropped; to be sent, refused.
constexpr int json_max_depth = 256;

// The message tree of a parsed JSON value. Tests in this order: a 64-bit
// signed integer, a floating-point number, a string, an array, an object whose
// "_placeholder" is true (the buffer at its "num", or an empty pointer when
// there is no such buffer), any other object, a boolean, null; anything else
// (an unsigned number beyond the signed range) gives an empty pointer.
message::ptr from_json(const rapidjson::Value& value,
                       const std::vector<message::binary_ptr>& buffers = {});

// Parses JSON text (no recursion in the parser; numbers are read exactly,
// not through RapidJSON's own conversion) and converts it, with the same
// mapping as from_json. Half a surrogate pair ("\ud800" alone) reads as
// U+FFFD. Returns false, with an empty pointer, on text that is not JSON.
bool from_json_text(const char* text, std::size_t size, message::ptr& out,
                    const std::vector<message::binary_ptr>& buffers = {});

// Appends the compact JSON text of the message. An empty pointer and a number
// that is not finite are written as null; a binary message becomes a
// placeholder {"_placeholder":true,"num":N} and its buffer is appended to
// `buffers`.
void to_json(const message::ptr& m, std::string& out, std::vector<message::binary_ptr>& buffers);

}  // namespace sio

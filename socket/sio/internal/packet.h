#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sio_message.h"

// Engine.IO 4 and Socket.IO 5 packet codec, without I/O.
namespace sio {
namespace detail {

// Engine.IO packet types (the first character of a text frame).
enum class engine_type : char {
    open = '0',
    close = '1',
    ping = '2',
    pong = '3',
    message = '4',
    upgrade = '5',
    noop = '6'
};

enum class packet_type : int {
    connect = 0,
    disconnect = 1,
    event = 2,
    ack = 3,
    connect_error = 4,
    binary_event = 5,
    binary_ack = 6
};

struct packet {
    packet_type type = packet_type::event;
    std::string nsp = "/";
    int64_t id = -1;    // -1: no acknowledgement id
    message::ptr data;  // the payload; an array for events and acknowledgements
};

// The Engine.IO handshake ("0" followed by this JSON object).
struct engine_open {
    std::string sid;
    int64_t ping_interval = 25000;
    int64_t ping_timeout = 20000;
    int64_t max_payload = 0;  // 0: no limit named
};

bool parse_engine_open(const char* json, std::size_t size, engine_open& out, std::string& error);

// Decodes Socket.IO packets, gathering the binary attachments of binary events
// and acknowledgements from the frames that follow them.
class packet_decoder {
public:
    enum class status { complete, waiting, invalid };
    static constexpr int max_attachments = 64;

    // A text frame whose Socket.IO packet starts at `offset` (after the
    // Engine.IO message type); the frame is parsed in place and destroyed. A
    // packet still waiting for attachments is dropped with an error.
    status add_text(std::string& frame, std::size_t offset, packet& out, std::string& error);
    // The same on a copy, for frames that must stay intact.
    status add_text(const std::string& frame, std::size_t offset, packet& out, std::string& error) {
        std::string copy = frame;
        return add_text(copy, offset, out, error);
    }
    // A binary frame: the next attachment of the packet being gathered.
    status add_binary(std::string&& data, packet& out, std::string& error);

    bool waiting() const { return m_expected > 0; }
    void reset();

private:
    status finish(packet& out, std::string& error);

    packet m_pending;
    std::string m_json;
    int m_expected = 0;
    std::vector<message::binary_ptr> m_buffers;
};

// The JSON array of an event: the name followed by the arguments. False
// when a value nests deeper than a receiver takes (json_max_depth, counted
// from the array): such a packet is not to be sent.
bool encode_event_body(const std::string& name, const message::list& args, std::string& json,
                       std::vector<message::binary_ptr>& attachments);
// The JSON array of an acknowledgement's arguments; false as above.
bool encode_ack_body(const message::list& args, std::string& json,
                     std::vector<message::binary_ptr>& attachments);
// Appends the text-frame header: Engine.IO type, packet type (binary when there
// are attachments), attachment count, namespace and acknowledgement id.
void encode_header(packet_type type, const std::string& nsp, std::size_t attachments, int64_t id,
                   std::string& out);
// "40" and "41" frames for a namespace.
std::string encode_connect(const std::string& nsp);
std::string encode_disconnect(const std::string& nsp);

// The namespace in its canonical form: "/" for an empty one, a leading "/".
std::string normalize_nsp(const std::string& nsp);

}  // namespace detail
}  // namespace sio

#pragma once

#include <map>
#include <string>

namespace sio {
namespace detail {

struct parsed_url {
    bool secure = false;
    std::string host;  // without IPv6 brackets
    std::string port;
};

// http(s):// or ws(s)://host[:port][/...]; any path or query of the URL is
// left out (the request is always the Socket.IO path). False with a reason
// that does not repeat the URL.
bool parse_url(const std::string& url, parsed_url& out, std::string& error);

// Everything but the unreserved characters (RFC 3986) as %XX.
std::string percent_encode(const std::string& text);

// "/socket.io/?EIO=4&transport=websocket" followed by "&key=value" per pair.
std::string build_resource(const std::map<std::string, std::string>& query);

// "ws://host:port" or "wss://host:port" (brackets around an IPv6 host).
std::string build_origin(const parsed_url& url);

}  // namespace detail
}  // namespace sio

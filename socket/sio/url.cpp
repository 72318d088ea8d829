/*
 * Takes a user-supplied URL apart and builds the strings needed to connect. parse_url reduces the
 * URL to a secure flag, a host and a port, ignoring path, query and fragment. build_origin turns
 * that result back into a WebSocket address, and build_resource makes the request path with its
 * percent-encoded query. The functions share no state.
 */
#include "internal/url.h"

namespace sio {
namespace detail {

bool parse_url(const std::string& url, parsed_url& out, std::string& error) {
    // Starts from a clean result, so nothing from an earlier call survives. After a false return
    // the fields may be partly filled and only error is meaningful.
    out = parsed_url();
    auto sep = url.find("://");
    if (sep == std::string::npos) {
        error = "no scheme";
        return false;
    }
    std::string scheme = url.substr(0, sep);
    for (auto& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (scheme == "http" || scheme == "ws") {
        out.secure = false;
    } else if (scheme == "https" || scheme == "wss") {
        out.secure = true;
    } else {
        error = "unsupported scheme \"" + scheme + "\"";
        return false;
    }
    std::size_t start = sep + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last '@' counts: "user:p@ss@host" leaves "host".
    auto at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);  // user info is never sent
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) {
            error = "unterminated IPv6 address";
            return false;
        }
        // The brackets are dropped, so "[::1]:3000" gives host "::1" and port text "3000".
        // build_origin puts them back.
        out.host = authority.substr(1, close - 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                error = "bad text after the IPv6 address";
                return false;
            }
            portText = rest.substr(1);
        }
    } else {
        // With no colon, substr(0, npos) takes the whole authority as the host.
        auto colon = authority.find(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    if (out.host.empty()) {
        error = "no host";
        return false;
    }
    for (char c : out.host) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == '/' || c == '\\') {
            error = "bad character in the host";
            return false;
        }
    }
    if (portText.empty()) {
        out.port = out.secure ? "443" : "80";
    } else {
        // Five characters at most keep the sum below at 99999 or less, so it cannot overflow
        // before the range check.
        if (portText.size() > 5) {
            error = "bad port";
            return false;
        }
        long port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') {
                error = "bad port";
                return false;
            }
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) {
            error = "port out of range";
            return false;
        }
        // Formatting the number again drops leading zeros: "00080" becomes "80".
        out.port = std::to_string(port);
    }
    return true;
}

std::string percent_encode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // In the worst case each byte becomes three characters, so the string never has to grow.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first: a space, 0x20, gives "%20". Text is encoded byte by byte, so a
            // two-byte UTF-8 character becomes two escapes.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string build_resource(const std::map<std::string, std::string>& query) {
    // The fixed part already opens the query, so each added pair can start with '&'. The map
    // yields its keys in sorted order, which makes the result the same for equal input.
    std::string r = "/socket.io/?EIO=4&transport=websocket";
    for (const auto& kv : query) {
        r += '&';
        r += percent_encode(kv.first);
        r += '=';
        r += percent_encode(kv.second);
    }
    return r;
}

std::string build_origin(const parsed_url& url) {
    std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
    return std::string(url.secure ? "wss://" : "ws://") + host + ":" + url.port;
}

}  // namespace detail
}  // namespace sio

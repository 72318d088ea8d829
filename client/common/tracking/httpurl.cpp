/*
 * Splits an address with regular expressions and joins it again, with no Qt and no lookups. The
 * constructor either fills every field or calls fail(), which resets them all, so status() is 0
 * exactly when isValid() is true.
 */
#include "httpurl.h"

#include <limits>

// GCC 12's <regex> trips its own uninitialised-use warning inside the library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

namespace {

// Decimal digits to an int; false when the number does not fit.
bool toPort(const std::string& digits, int* port) {
    // Checking after each digit keeps value far below the long long limit, however long the digit
    // string is; 2147483648 is the first number refused.
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) return false;
    }
    *port = static_cast<int>(value);
    return true;
}

}  // namespace

HttpUrl::HttpUrl(const std::string& url) {
    static const std::regex kHasScheme("^https?://.+");
    static const std::regex kParts("(https?)://([^\\s\\.]+\\.[^\\s/]+)(/.*)?");
    static const std::regex kHostPort("([^:]+):(\\d+)");

    // Text without a scheme is read as http: "example.com:8080/a" gives host "example.com", port
    // 8080 and path "/a".
    const std::string text = std::regex_match(url, kHasScheme) ? url : "http://" + url;
    std::smatch parts;
    // The host part needs a dot with something on both sides, so a bare name such as "localhost"
    // ends in fail().
    if (!std::regex_search(text, parts, kParts)) {
        fail();
        return;
    }
    m_path = parts[3].str();
    const std::string hostPort = parts[2].str();
    std::smatch hp;
    if (std::regex_search(hostPort, hp, kHostPort)) {
        if (!toPort(hp[2].str(), &m_port)) {
            fail();
            return;
        }
        m_host = hp[1].str();
        m_defaultPort = false;
    } else {
        m_host = hostPort;
        // Port 0 goes with m_defaultPort and means that none was written; an explicit ":80" is
        // kept and toString() prints it again.
        m_port = 0;
        m_defaultPort = true;
    }
    m_https = parts[1].str() == "https";
    m_status = 0;
    m_valid = true;
}

void HttpUrl::fail() {
    m_host.clear();
    m_path.clear();
    m_valid = false;
    m_status = -1;
    m_https = false;
    m_port = 0;
    m_defaultPort = true;
}

std::string HttpUrl::toString() const {
    std::string text = m_https ? "https://" : "http://";
    text += m_host;
    if (!m_defaultPort) text += ":" + std::to_string(m_port);
    text += m_path;
    return text;
}

#pragma GCC diagnostic pop

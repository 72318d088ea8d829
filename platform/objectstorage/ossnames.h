#pragma once

// Checks and encodings of endpoint hosts, bucket names and object keys.
#include <string>

namespace KtVoOss {
namespace Internal {

struct Endpoint {
    std::string host;  // lower case, without the port
    int port = 0;      // 0: the https default
    // "host" or "host:port" as the Host header carries it.
    std::string authority() const;
};

// Parses "https://host[:port][/]" or a bare "host[:port]" (taken as https). Any other
// scheme, a path, user info, an IP literal or a host that is not a DNS name fails
// with a reason in `why`.
bool parseEndpoint(const std::string& text, Endpoint& out, std::string& why);

// A DNS name: labels of letters, digits and inner hyphens, 1..63 characters each,
// 253 in all, and not all-numeric in the last label (no IPv4 literal).
bool isDnsName(const std::string& host);
// 3..63 lower-case letters, digits and hyphens, starting and ending alphanumeric.
bool isBucketName(const std::string& bucket);
// 1..1023 bytes of valid UTF-8 without NUL.
bool isObjectKey(const std::string& key);

// No byte below 0x20 and no DEL: what a credential may hold.
bool hasNoControlCharacters(const std::string& text);
// No CR, LF or NUL: a header line built from the text stays one header.
bool isHeaderSafe(const std::string& text);

// RFC 3986 percent-encoding that keeps only the unreserved characters; with keepSlash
// the "/" separators of an object key stay as they are.
std::string uriEncode(const std::string& text, bool keepSlash);

// ASCII letters to lower case; other bytes stay.
std::string lower(std::string s);

// Wide strings (UTF-32 on Linux) to UTF-8 and back; invalid code points become U+FFFD.
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

}  // namespace Internal
}  // namespace KtVoOss

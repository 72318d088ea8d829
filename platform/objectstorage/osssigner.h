#pragma once

// Header signing of storage requests: HMAC-SHA256 over a canonical request with a
// key scoped to the request's day.
#include <string>
#include <utility>
#include <vector>

namespace KtVoOss {
namespace Internal {

using NameValueList = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kSignAlgorithm = "KTVO1-HMAC-SHA256";
constexpr const char* kScopeTerminator = "ktvo1_request";
constexpr const char* kUnsignedPayload = "UNSIGNED-PAYLOAD";
constexpr const char* kHeaderDate = "x-ktvo-date";
constexpr const char* kHeaderContentSha = "x-ktvo-content-sha256";
constexpr const char* kHeaderToken = "x-ktvo-security-token";
constexpr const char* kHeaderRequestId = "x-ktvo-request-id";
constexpr const char* kHeaderCrc64 = "x-ktvo-hash-crc64ecma";

struct SignInput {
    std::string method;     // "PUT", "POST", "GET", "DELETE"
    std::string key;        // object key, not encoded
    NameValueList query;    // decoded names and values
    NameValueList headers;  // every header to sign, host and x-ktvo-* included
    std::string dateTime;   // "yyyyMMddTHHmmssZ", the x-ktvo-date value
    std::string accessKeyId;
    std::string accessKeySecret;
};

struct SignOutput {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;      // lower-case hex
    std::string authorization;  // the Authorization header value
};

// "/" followed by the key encoded with its slashes kept; the request's path.
std::string canonicalUri(const std::string& key);
// Names and values encoded, sorted, "name=value" joined by "&"; the request's query.
std::string canonicalQuery(const NameValueList& query);
SignOutput sign(const SignInput& in);
// The x-ktvo-date value of a UNIX time.
std::string signDateTime(long long unixSeconds);

}  // namespace Internal
}  // namespace KtVoOss

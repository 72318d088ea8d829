#include "osssigner.h"

#include "osscrypto.h"
#include "ossnames.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace KtVoOss {
namespace Internal {

namespace {
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string canonicalUri(const std::string& key) {
    return "/" + uriEncode(key, true);
}

std::string canonicalQuery(const NameValueList& query) {
    std::vector<std::pair<std::string, std::string>> enc;
    enc.reserve(query.size());
    for (const auto& q : query)
        enc.emplace_back(uriEncode(q.first, false), uriEncode(q.second, false));
    std::sort(enc.begin(), enc.end());
    std::string out;
    for (const auto& q : enc) {
        if (!out.empty()) out += '&';
        out += q.first + "=" + q.second;
    }
    return out;
}

SignOutput sign(const SignInput& in) {
    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& h : in.headers) headers.emplace_back(lower(trim(h.first)), trim(h.second));
    std::sort(headers.begin(), headers.end());
    std::string canonicalHeaders, signedHeaders;
    std::string payloadHash = kUnsignedPayload;
    for (const auto& h : headers) {
        canonicalHeaders += h.first + ":" + h.second + "\n";
        if (!signedHeaders.empty()) signedHeaders += ';';
        signedHeaders += h.first;
        if (h.first == kHeaderContentSha) payloadHash = h.second;
    }

    SignOutput out;
    out.canonicalRequest = in.method + "\n" + canonicalUri(in.key) + "\n" +
                           canonicalQuery(in.query) + "\n" + canonicalHeaders + "\n" +
                           signedHeaders + "\n" + payloadHash;
    const std::string day = in.dateTime.substr(0, 8);
    const std::string scope = day + "/" + kScopeTerminator;
    out.stringToSign = std::string(kSignAlgorithm) + "\n" + in.dateTime + "\n" + scope + "\n" +
                       toHex(sha256(out.canonicalRequest));
    std::string dayKey = hmacSha256("KTVO1" + in.accessKeySecret, day);
    std::string signingKey = hmacSha256(dayKey, kScopeTerminator);
    out.signature = toHex(hmacSha256(signingKey, out.stringToSign));
    wipe(dayKey);
    wipe(signingKey);
    out.authorization = std::string(kSignAlgorithm) + " Credential=" + in.accessKeyId + "/" +
                        scope + ", SignedHeaders=" + signedHeaders + ", Signature=" + out.signature;
    return out;
}

std::string signDateTime(long long unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace Internal
}  // namespace KtVoOss

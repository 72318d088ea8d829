#pragma once

// Plain libcurl doing the storage layer's own requests, signed by the
// layer's own signer: the peer the upload benchmarks compare with, so that
// only what the code under test adds differs. One object keeps one
// connection; a multipart upload sends its parts over several.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KtVoBench {

class SignedCurl {
public:
    using NameValueList = std::vector<std::pair<std::string, std::string>>;
    struct Reply {
        long status = 0;
        std::string body;
        std::string etag;
    };

    // endpoint "https://<region>.localhost:<port>"; caFile trusted for it.
    SignedCurl(std::string endpoint, std::string bucket, std::string keyId, std::string secret,
               std::string token, std::string caFile);
    ~SignedCurl();
    SignedCurl(const SignedCurl&) = delete;
    SignedCurl& operator=(const SignedCurl&) = delete;

    // One signed request; the body from memory. True on a 2xx reply.
    bool send(const std::string& method, const std::string& key, const NameValueList& query,
              const NameValueList& headers, const std::string& body, Reply& reply);
    // A PUT of the whole file, read as it is sent.
    bool putFile(const std::string& key, const std::string& path, Reply& reply);
    // Initiate, parts of `partSize` sent by `threads` connections at once
    // (each part with its MD5, as the layer sends them), complete.
    bool multipartUpload(const std::string& key, const std::string& path, std::uint64_t partSize,
                         int threads, std::string& why);

private:
    bool perform(const std::string& method, const std::string& key, const NameValueList& query,
                 NameValueList headers, const std::string* body, void* file, std::int64_t fileSize,
                 Reply& reply);

    std::string m_endpoint, m_host, m_bucket, m_keyId, m_secret, m_token, m_caFile;
    void* m_curl = nullptr;
};

}  // namespace KtVoBench

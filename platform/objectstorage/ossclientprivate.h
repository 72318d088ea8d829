#pragma once

// Internals of OssClient shared by the transport and the multipart engine.
#include "objectstorage.h"
#include "ossnames.h"
#include "osssigner.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

typedef void CURL;
typedef struct x509_store_st X509_STORE;

namespace KtVoOss {

namespace Internal {

// Returned by a body reader to stop the transfer; the reader has set the call's error.
constexpr std::size_t kReadAbort = static_cast<std::size_t>(-1);

struct HttpCall {
    std::string method;  // "PUT", "POST", "GET", "DELETE"
    std::string bucket;
    std::string key;
    NameValueList query;
    NameValueList headers;  // extra signed headers, e.g. content-md5
    // Body: `body` in memory, or `reader` for bodyLength bytes. `rewind` makes the
    // reader start again for a retry; without it the call is not retried once a
    // body byte has been read.
    std::string body;
    std::function<std::size_t(char* buf, std::size_t max)> reader;
    std::function<bool()> rewind;
    std::int64_t bodyLength = 0;
    bool hasBody = false;
    // Set by the reader before it returns kReadAbort.
    OssError readerError;
    // Watched at every progress tick besides the client's own switch.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpReply {
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names, last value wins
    std::string requestId;
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// Code of an attempt stopped because its upload was given up elsewhere.
constexpr const char* kCancelledCode = "Cancelled";

OssError clientError(const std::string& code, const std::string& message);
// The reply's decimal CRC-64 header; false when absent or malformed.
bool replyCrc64(const HttpReply& reply, std::uint64_t& crc);
// The reply's ETag without its quotes.
std::string replyETag(const HttpReply& reply);

}  // namespace Internal

class OssClient::Private {
public:
    Private(const std::string& endpoint, const std::string& accessKeyId,
            const std::string& accessKeySecret, const std::string& securityToken,
            const ClientConfiguration& configuration);
    ~Private();

    // Checks of what every request needs; false fills `err`.
    bool checkRequest(const std::string& bucket, const std::string& key, OssError& err) const;

    CURL* acquireHandle() const;
    void releaseHandle(CURL* handle) const;

    // Runs a call with the configured retries on `handle`; true for a 2xx reply.
    bool call(CURL* handle, Internal::HttpCall& call, Internal::HttpReply& reply,
              OssError& err) const;
    // The same on a pooled handle.
    bool call(Internal::HttpCall& call, Internal::HttpReply& reply, OssError& err) const;

    std::string describe(const Internal::HttpCall& call) const;  // method and URL, for logs

    PutObjectOutcome putObject(const PutObjectRequest& request) const;
    PutObjectOutcome resumableUpload(const UploadObjectRequest& request) const;

    Internal::Endpoint endpoint;
    bool endpointValid = false;
    std::string endpointProblem;
    std::string accessKeyId;
    std::string accessKeySecret;
    std::string securityToken;
    std::string credentialProblem;  // which credential was refused, never its value
    ClientConfiguration config;
    std::atomic<bool> disabled{false};

    // The system's CA folder (certificates read when a chain asks for them) and
    // the certificates of config.caFile; handed to every new TLS connection.
    X509_STORE* trustStore = nullptr;
    std::string caProblem;  // why the CA file could not be used

private:
    void makeTrustStore();
    bool attempt(CURL* handle, Internal::HttpCall& call, Internal::HttpReply& reply, OssError& err,
                 bool& bodyTouched) const;

    mutable std::mutex m_poolMutex;
    mutable std::vector<CURL*> m_pool;
};

}  // namespace KtVoOss

// Object-storage client over libcurl (OpenSSL) and libcrypto: process set-up, the
// log, the signed HTTPS transport with its retries, and the single-request upload.
#include "objectstorage.h"

#include "ossclientprivate.h"
#include "osscrypto.h"
#include "osslog.h"
#include "ossxml.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace KtVoOss {

using namespace Internal;

// ---- Process-wide state --------------------------------------------------------

namespace {

// Two locks with separate jobs: mutex guards the two counts and curlReady, logMutex guards
// logCallback alone. logLevel is atomic, so the level test before each log line takes no lock.
struct Global {
    std::mutex mutex;
    int initCount = 0;
    int liveClients = 0;
    bool curlReady = false;
    std::atomic<int> logLevel{LogOff};
    std::mutex logMutex;
    std::shared_ptr<const LogCallback> logCallback;
};

Global& global() {
    static Global* g = new Global;  // never destroyed: clients may outlive static teardown
    return *g;
}

// Caller holds the mutex.
void ensureCurl(Global& g) {
    // A failed init leaves curlReady false, so the next InitializeSdk or new client tries again.
    if (g.curlReady) return;
    g.curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

// Caller holds the mutex. Both counts must be zero, because a live client may still own libcurl
// handles. With InitializeSdk, one client made, then ShutdownSdk, the counts are 0 and 1 and
// libcurl stays up; the client's destructor brings them to 0 and 0 and cleans up.
void maybeCleanup(Global& g) {
    if (g.curlReady && g.initCount == 0 && g.liveClients == 0) {
        curl_global_cleanup();
        g.curlReady = false;
    }
}

// Where libcurl would write if it ever wrote anything of its own.
std::FILE* nullSink() {
    // Opened once, on the first call, and kept open for the life of the process, since pooled
    // handles go on referring to it between transfers.
    static std::FILE* f = std::fopen("/dev/null", "w");
    return f;
}

}  // namespace

// Counted, so each call needs its own ShutdownSdk. A client made without this call also works, as
// its constructor calls ensureCurl itself.
void InitializeSdk() {
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.mutex);
    ++g.initCount;
    ensureCurl(g);
}

void ShutdownSdk() {
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.mutex);
    // A surplus ShutdownSdk leaves the count at 0; a negative count would make a later
    // InitializeSdk fail to keep libcurl alive.
    if (g.initCount > 0) --g.initCount;
    maybeCleanup(g);
}

void ReleaseThreadState() {
    // Otherwise freed by a thread-exit hook, which does not run once the exit-time
    // cleanup of the process has gone first.
    OPENSSL_thread_stop();
}

// Values outside the range are clamped, not refused: anything below LogOff turns logging off and
// anything above LogTrace means LogTrace.
void SetLogLevel(int level) {
    if (level < LogOff) level = LogOff;
    if (level > LogTrace) level = LogTrace;
    global().logLevel.store(level);
}

// An empty callback removes the current one. The function is held through a shared pointer, so a
// thread already inside the old callback keeps it alive while it is replaced; the old callback may
// therefore still be running when this returns.
void SetLogCallback(LogCallback callback) {
    Global& g = global();
    std::shared_ptr<const LogCallback> cb;
    if (callback) cb = std::make_shared<const LogCallback>(std::move(callback));
    std::lock_guard<std::mutex> lock(g.logMutex);
    g.logCallback = std::move(cb);
}

namespace Internal {

bool logEnabled(LogLevel level) {
    // Relaxed order is enough: the level guards no other data, and a line logged or dropped just
    // around a change does no harm.
    int set = global().logLevel.load(std::memory_order_relaxed);
    return level != LogOff && level <= set;
}

void logLine(LogLevel level, const std::string& line) {
    Global& g = global();
    std::shared_ptr<const LogCallback> cb;
    {
        // Only the pointer is copied under the lock. The callback runs after the lock is released,
        // so it may log or call SetLogCallback itself without deadlock, and a slow callback does
        // not hold up other threads here. It can be entered by several threads at once.
        std::lock_guard<std::mutex> lock(g.logMutex);
        cb = g.logCallback;
    }
    if (cb) (*cb)(level, line);
}

// For errors found on this side of the connection: the request id is empty and the HTTP status 0,
// which keeps them out of the 5xx rule in retryable.
OssError clientError(const std::string& code, const std::string& message) {
    return OssError(code, message, std::string(), 0);
}

}  // namespace Internal

OssError::OssError(std::string code, std::string message, std::string requestId, long httpStatus)
    : m_code(std::move(code)),
      m_message(std::move(message)),
      m_requestId(std::move(requestId)),
      m_httpStatus(httpStatus) {}

UploadObjectRequest::UploadObjectRequest(std::string bucket, std::string key, std::string filePath,
                                         std::string checkpointDir)
    : m_bucket(std::move(bucket)),
      m_key(std::move(key)),
      m_filePath(std::move(filePath)),
      m_checkpointDir(std::move(checkpointDir)) {}

// Wide paths are turned into UTF-8 once, here, so the rest of the code deals with one path type.
UploadObjectRequest::UploadObjectRequest(std::string bucket, std::string key,
                                         const std::wstring& filePath,
                                         const std::wstring& checkpointDir)
    : m_bucket(std::move(bucket)),
      m_key(std::move(key)),
      m_filePath(toUtf8(filePath)),
      m_checkpointDir(toUtf8(checkpointDir)) {}

// ---- Client -------------------------------------------------------------------

OssClient::OssClient(const std::string& endpoint, const std::string& accessKeyId,
                     const std::string& accessKeySecret, const std::string& securityToken,
                     const ClientConfiguration& configuration)
    : d(new Private(endpoint, accessKeyId, accessKeySecret, securityToken, configuration)) {}

OssClient::~OssClient() = default;

PutObjectOutcome OssClient::PutObject(const PutObjectRequest& request) const {
    return d->putObject(request);
}

PutObjectOutcome OssClient::ResumableUploadObject(const UploadObjectRequest& request) const {
    return d->resumableUpload(request);
}

// Takes effect on running transfers too: the libcurl callbacks poll the flag and abort, and a wait
// between two tries ends early. Calls then fail with RequestDisabled until EnableRequest is
// called.
void OssClient::DisableRequest() {
    d->disabled.store(true);
    ossLog(LogInfo, "requests disabled");
}

void OssClient::EnableRequest() {
    d->disabled.store(false);
    ossLog(LogInfo, "requests enabled");
}

bool OssClient::isRequestDisabled() const {
    return d->disabled.load();
}

// Bad input does not make construction fail. The problem is logged and kept in endpointProblem,
// credentialProblem or caProblem, and requests are refused later with the matching error by
// checkRequest or call.
OssClient::Private::Private(const std::string& endpointText, const std::string& keyId,
                            const std::string& keySecret, const std::string& token,
                            const ClientConfiguration& configuration)
    : accessKeyId(keyId), accessKeySecret(keySecret), securityToken(token), config(configuration) {
    {
        // Counted before any handle can exist, so libcurl stays initialised for as long as this
        // client lives. The block ends the lock before the logging below, whose callback might
        // itself create a client or call InitializeSdk.
        Global& g = global();
        std::lock_guard<std::mutex> lock(g.mutex);
        ++g.liveClients;
        ensureCurl(g);
    }
    endpointValid = parseEndpoint(endpointText, endpoint, endpointProblem);
    if (!endpointValid) {
        // User info would be a credential: the text is shown without it.
        std::string shown = endpointText;
        std::size_t at = shown.find('@');
        if (at != std::string::npos) {
            std::size_t scheme = shown.find("://");
            std::size_t from = scheme == std::string::npos || scheme > at ? 0 : scheme + 3;
            shown.replace(from, at - from + 1, "...@");
        }
        ossLog(LogError, "client endpoint \"", shown, "\" refused: ", endpointProblem);
    }

    // Credentials come from a service's reply and go into request headers.
    const std::pair<const char*, const std::string*> credentials[] = {
        {"access key id", &accessKeyId},
        {"access key secret", &accessKeySecret},
        {"security token", &securityToken},
    };
    // Keeps the first problem found and names the credential without its value, since the text
    // ends up in the log and in the error given to the caller.
    for (const auto& c : credentials)
        if (credentialProblem.empty() && !hasNoControlCharacters(*c.second))
            credentialProblem = std::string("the ") + c.first + " holds a control character";
    if (!credentialProblem.empty())
        ossLog(LogError, "client credentials refused: ", credentialProblem);

    makeTrustStore();
    ossLog(LogInfo, "client for ", endpoint.authority(), " made");
}

// The order matters: the pooled handles must be gone before liveClients drops, because
// maybeCleanup may then shut libcurl down. No call on this client may still be running, as a
// handle in use is not in the pool and would not be freed here.
OssClient::Private::~Private() {
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        for (CURL* h : m_pool) curl_easy_cleanup(h);
        m_pool.clear();
    }
    // Drops this client's own reference; SSL contexts that installTrustStore gave the store to
    // hold references of their own.
    X509_STORE_free(trustStore);
    wipe(accessKeySecret);
    wipe(securityToken);
    Global& g = global();
    std::lock_guard<std::mutex> lock(g.mutex);
    --g.liveClients;
    maybeCleanup(g);
}

// Builds the one certificate store shared by this client's connections: the system certificates
// first, then those of config.caFile on top. A problem with the system part is ignored, while one
// with the configured file sets caProblem, which makes call refuse each request instead of going
// on with the system certificates alone.
void OssClient::Private::makeTrustStore() {
    trustStore = X509_STORE_new();
    if (!trustStore) {
        caProblem = "cannot make a certificate store";
        return;
    }
    // Looked up by subject hash during verification, so a connection does not
    // parse the whole system bundle first.
    const char* env = std::getenv(X509_get_default_cert_dir_env());
    // An environment variable that is set but empty counts as unset. The value may list several
    // folders separated by colons: for "/a:/b" just "/a" is tested below, but both are handed to
    // the lookup.
    const std::string dirs = env && *env ? env : X509_get_default_cert_dir();
    const std::string firstDir = dirs.substr(0, dirs.find(':'));
    struct stat st;
    if (::stat(firstDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        X509_LOOKUP* lookup = X509_STORE_add_lookup(trustStore, X509_LOOKUP_hash_dir());
        if (lookup) X509_LOOKUP_add_dir(lookup, dirs.c_str(), X509_FILETYPE_PEM);
    } else {
        // Without a certificate folder the default bundle file is read whole, at the price of a
        // slower construction.
        X509_STORE_load_file(trustStore, X509_get_default_cert_file());
    }
    ERR_clear_error();  // a missing system folder or file is not this thread's later error
    // A certificate in the store is trusted even when it is not a root.
    X509_STORE_set_flags(trustStore, X509_V_FLAG_PARTIAL_CHAIN);
    if (config.caFile.empty()) return;
    int added = 0;
    if (std::FILE* f = std::fopen(config.caFile.c_str(), "r")) {
        // Reads certificates until PEM_read_X509 returns null, which is also how the end of the
        // file shows. That leaves an error in OpenSSL's per-thread queue even after a good read,
        // hence the ERR_clear_error below. The store takes its own reference, so each certificate
        // is freed here.
        while (X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr)) {
            if (X509_STORE_add_cert(trustStore, cert) == 1) ++added;
            X509_free(cert);
        }
        std::fclose(f);
        ERR_clear_error();
        // A file that opens but yields no certificate is treated like a missing one. A file with
        // some good certificates is accepted with those.
        if (!added) caProblem = "no certificate in CA file " + config.caFile;
    } else {
        caProblem = "cannot open CA file " + config.caFile;
    }
    if (!caProblem.empty())
        ossLog(LogError, caProblem);
    else
        ossLog(LogDebug, added, " trusted certificates from ", config.caFile);
}

// Gate run before a request is built. Lasting faults of the client come first, then those of the
// arguments, then the disabled switch, so a misconfigured client reports its real problem even
// while disabled. On success err is left as it was.
bool OssClient::Private::checkRequest(const std::string& bucket, const std::string& key,
                                      OssError& err) const {
    if (!endpointValid) {
        err = clientError("InvalidEndpoint", endpointProblem);
        return false;
    }
    if (!credentialProblem.empty()) {
        err = clientError("InvalidCredentials", credentialProblem);
        return false;
    }
    if (!isBucketName(bucket)) {
        err = clientError("InvalidBucketName", "bucket name \"" + bucket + "\" is not valid");
        return false;
    }
    if (!isObjectKey(key)) {
        err = clientError("InvalidObjectName", "object key is empty, too long or not UTF-8");
        return false;
    }
    if (disabled.load()) {
        err = clientError("RequestDisabled", "requests are disabled");
        return false;
    }
    return true;
}

// Takes a handle out of the pool, so it belongs to one caller at a time, as libcurl requires. The
// last one returned goes out first, since its open connection is the most likely to be still
// usable. Returns null when libcurl cannot make a new one.
CURL* OssClient::Private::acquireHandle() const {
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        if (!m_pool.empty()) {
            CURL* h = m_pool.back();
            m_pool.pop_back();
            return h;
        }
    }
    return curl_easy_init();
}

void OssClient::Private::releaseHandle(CURL* handle) const {
    if (!handle) return;
    std::lock_guard<std::mutex> lock(m_poolMutex);
    // Keeps up to 16 idle handles. More may be in use at the same time; those that come back to a
    // full pool are closed along with their connections.
    if (m_pool.size() < 16) {
        m_pool.push_back(handle);
        return;
    }
    curl_easy_cleanup(handle);
}

// Text for log lines: method and URL, without headers, so the authorization value and the security
// token header stay out of the log.
std::string OssClient::Private::describe(const HttpCall& call) const {
    std::string q = canonicalQuery(call.query);
    return call.method + " https://" + call.bucket + "." + endpoint.authority() +
           canonicalUri(call.key) + (q.empty() ? "" : "?" + q);
}

// ---- Transport ----------------------------------------------------------------

namespace {

// Replies are collected in memory, so their size needs a bound: 8 MiB for the body and 64 KiB for
// the headers. Exactly reaching a bound is still accepted.
constexpr std::size_t kMaxReplyBody = 8u << 20;
constexpr std::size_t kMaxReplyHeaders = 64u << 10;
constexpr long kUploadBuffer = 512 * 1024;

// State of one attempt, reached by the libcurl callbacks through their user pointer. It lives on
// the stack of attempt and starts fresh for each try, which is why a body held in memory is sent
// from offset 0 again without a rewind.
struct AttemptContext {
    const OssClient::Private* d = nullptr;
    HttpCall* call = nullptr;
    HttpReply* reply = nullptr;
    std::size_t memOffset = 0;
    std::size_t headerBytes = 0;
    bool bodyTouched = false;
    bool replyTooLarge = false;
    // Why a callback ended the transfer. libcurl reports just that it was aborted, so attempt
    // reads this to choose the real error.
    enum Stop { None, Disabled, Cancelled, Reader, Stalled } stop = None;
    // Stall watch: the last time a byte moved either way.
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;
    std::chrono::steady_clock::time_point lastMove;
    std::chrono::milliseconds stallLimit{0};
};

// Records the reason as well as answering, so callers just have to abort. Disabled is tested first
// and wins when both flags are set.
bool stopRequested(AttemptContext* ctx) {
    if (ctx->d->disabled.load(std::memory_order_relaxed)) {
        ctx->stop = AttemptContext::Disabled;
        return true;
    }
    if (ctx->call->cancel && ctx->call->cancel->load(std::memory_order_relaxed)) {
        ctx->stop = AttemptContext::Cancelled;
        return true;
    }
    return false;
}

size_t readBody(char* buf, size_t size, size_t nitems, void* userp) {
    auto* ctx = static_cast<AttemptContext*>(userp);
    if (stopRequested(ctx)) return CURL_READFUNC_ABORT;
    std::size_t max = size * nitems;
    // Set before the reader runs, so even a read that fails counts as having used up part of the
    // body. call relies on this when there is no rewind.
    ctx->bodyTouched = true;
    HttpCall& call = *ctx->call;
    if (call.reader) {
        // The reader may return fewer bytes than asked for; 0 ends the body. On kReadAbort the
        // reader must have set readerError, which attempt then passes on.
        std::size_t n = call.reader(buf, max);
        if (n == kReadAbort) {
            ctx->stop = AttemptContext::Reader;
            return CURL_READFUNC_ABORT;
        }
        return n;
    }
    // Once the body is used up this gives 0, which tells libcurl that it has ended.
    std::size_t n = std::min(max, call.body.size() - ctx->memOffset);
    std::memcpy(buf, call.body.data() + ctx->memOffset, n);
    ctx->memOffset += n;
    return n;
}

size_t writeBody(char* data, size_t size, size_t nmemb, void* userp) {
    auto* ctx = static_cast<AttemptContext*>(userp);
    std::size_t n = size * nmemb;
    if (ctx->reply->body.size() + n > kMaxReplyBody) {
        ctx->replyTooLarge = true;
        // Taking fewer bytes than offered makes libcurl fail the transfer; replyTooLarge lets
        // attempt report InvalidResponse instead of a retryable network error.
        return 0;
    }
    ctx->reply->body.append(data, n);
    return n;
}

// Called once per header line, status lines included. Names are stored in lower case so that
// lookups do not depend on the server's spelling: "ETag: x" is kept as "etag" with value "x". A
// repeated header keeps its last value.
size_t writeHeader(char* data, size_t size, size_t nitems, void* userp) {
    auto* ctx = static_cast<AttemptContext*>(userp);
    std::size_t n = size * nitems;
    // The count runs on over interim blocks, although their headers are dropped, so a long series
    // of them reaches the bound as well.
    ctx->headerBytes += n;
    if (ctx->headerBytes > kMaxReplyHeaders) {
        ctx->replyTooLarge = true;
        return 0;
    }
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        ctx->reply->headers.clear();  // an interim "100 Continue" block came first
        return n;
    }
    std::size_t colon = line.find(':');
    // The empty line that ends the header block has no colon and is skipped here.
    if (colon == std::string::npos) return n;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t v = line.find_first_not_of(" \t", colon + 1);
    ctx->reply->headers[name] = v == std::string::npos ? std::string() : line.substr(v);
    return n;
}

// libcurl calls this regularly even when no data flows, so disabling and cancelling work while
// waiting for a connection or a reply, when readBody is not called. A non-zero return aborts the
// transfer.
int onProgressTick(void* userp, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* ctx = static_cast<AttemptContext*>(userp);
    if (stopRequested(ctx)) return 1;
    // A reply held back moves nothing; libcurl's own speed check would only see
    // that once its averaging window has passed the last bytes.
    const auto now = std::chrono::steady_clock::now();
    if (up != ctx->lastUp || down != ctx->lastDown) {
        ctx->lastUp = up;
        ctx->lastDown = down;
        ctx->lastMove = now;
    } else if (ctx->stallLimit.count() > 0 && now - ctx->lastMove > ctx->stallLimit) {
        ctx->stop = AttemptContext::Stalled;
        return 1;
    }
    return 0;
}

int onCurlDebug(CURL*, curl_infotype type, char* data, size_t size, void*) {
    // Informational text only: header and data blocks would carry the credentials.
    if (type != CURLINFO_TEXT) return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) ossLog(LogDebug, "curl: ", line);
    return 0;
}

CURLcode installTrustStore(CURL*, void* sslctx, void* userp) {
    auto* d = static_cast<const OssClient::Private*>(userp);
    // The set1 form adds a reference for the SSL context, so one store serves many connections and
    // the context's own release does not free the client's copy.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslctx), d->trustStore);
    return CURLE_OK;
}

// Sorts libcurl's codes into a few error codes, on which retrying depends: NetworkTimeout and
// NetworkError may be tried again, while TlsError and InvalidEndpoint would fail the same way and
// are final. The error buffer is preferred, as it is more specific than the generic text.
OssError transportError(CURLcode rc, const char* errbuf) {
    std::string message = errbuf && *errbuf ? errbuf : curl_easy_strerror(rc);
    switch (rc) {
        case CURLE_OPERATION_TIMEDOUT:
            return clientError("NetworkTimeout", message);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return clientError("TlsError", message);
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return clientError("InvalidEndpoint", message);
        default:
            return clientError("NetworkError", message);
    }
}

// An error reply: the storage error document when there is one, otherwise the
// status with the start of the body.
OssError replyError(const HttpReply& reply) {
    XmlElement root;
    // An Error document without a Code is not usable as an error and falls through to HttpError.
    // The request id in the document wins over the one from the header.
    if (!reply.body.empty() && parseXml(reply.body, root) && root.name == "Error" &&
        !root.childText("Code").empty()) {
        std::string rid = root.childText("RequestId");
        if (rid.empty()) rid = reply.requestId;
        return OssError(root.childText("Code"), root.childText("Message"), rid, reply.status);
    }
    // At most 200 bytes of the body, with control and non-ASCII bytes blanked, so that a binary or
    // multi-line reply cannot break up a log line.
    std::string snippet = reply.body.substr(0, 200);
    for (char& c : snippet)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = ' ';
    return OssError("HttpError",
                    "HTTP status " + std::to_string(reply.status) +
                        (snippet.empty() ? std::string() : ": " + snippet),
                    reply.requestId, reply.status);
}

// Transport faults and 5xx replies may pass; other failures, 4xx replies among them, are final.
// The status counts whatever the error code says, so a 503 with a storage error document is
// retried.
bool retryable(const OssError& err) {
    return err.code() == "NetworkError" || err.code() == "NetworkTimeout" ||
           err.httpStatus() >= 500;
}

// Owns the header list. It must outlive curl_easy_perform, because libcurl keeps the pointer and
// does not copy the list.
struct SList {
    curl_slist* list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void add(const std::string& line) {
        if (curl_slist* n = curl_slist_append(list, line.c_str())) list = n;
    }
};

}  // namespace

// Signs and sends the request once. True means a 2xx status; otherwise err is set, either from the
// transport or from the reply. reply is reset first, so nothing of an earlier try remains in it.
// bodyTouched tells call whether any of the body was asked for.
bool OssClient::Private::attempt(CURL* h, HttpCall& call, HttpReply& reply, OssError& err,
                                 bool& bodyTouched) const {
    reply = HttpReply();
    AttemptContext ctx;
    ctx.d = this;
    ctx.call = &call;
    ctx.reply = &reply;
    ctx.lastMove = std::chrono::steady_clock::now();
    ctx.stallLimit = std::chrono::milliseconds(config.lowSpeedTimeSec * 1000);

    const std::string host = call.bucket + "." + endpoint.authority();
    const std::string query = canonicalQuery(call.query);
    const std::string url =
        "https://" + host + canonicalUri(call.key) + (query.empty() ? "" : "?" + query);
    // The time is taken for each attempt, so a retry after a long wait is signed with a current
    // date, not the first one's.
    const auto now = std::chrono::system_clock::now();
    const std::string date = signDateTime(
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());

    // Works on a copy, so that call.headers stays free of the date, token and signature and the
    // next try can start from it again.
    NameValueList signedHeaders = call.headers;
    signedHeaders.emplace_back("host", host);
    signedHeaders.emplace_back(kHeaderDate, date);
    signedHeaders.emplace_back(kHeaderContentSha, kUnsignedPayload);
    if (!securityToken.empty()) signedHeaders.emplace_back(kHeaderToken, securityToken);
    SignInput in;
    in.method = call.method;
    in.key = call.key;
    in.query = call.query;
    in.headers = signedHeaders;
    in.dateTime = date;
    in.accessKeyId = accessKeyId;
    in.accessKeySecret = accessKeySecret;
    SignOutput so = sign(in);
    // The secret was copied into the signing input; the copy is overwritten once the signature
    // exists.
    wipe(in.accessKeySecret);

    // libcurl sends a line break in a value as it is: that would be a header of its own.
    signedHeaders.emplace_back("authorization", so.authorization);
    wipe(so.authorization);
    for (const auto& hv : signedHeaders) {
        if (isHeaderSafe(hv.first) && isHeaderSafe(hv.second)) continue;
        // Names the header but not its value, which may be a credential. The code is not
        // retryable, as the same headers would be refused again.
        err = clientError("InvalidArgument", "header " + hv.first + " holds CR, LF or NUL");
        ossLog(LogError, describe(call), ": not sent, ", err.message());
        for (auto& h : signedHeaders) wipe(h.second);
        return false;
    }
    SList headers;
    for (const auto& hv : signedHeaders) headers.add(hv.first + ": " + hv.second);
    // curl_slist_append made copies of the lines, so the credentials in these strings are no
    // longer needed.
    for (auto& hv : signedHeaders) wipe(hv.second);
    bool hasType = false;
    for (const auto& hv : call.headers) hasType = hasType || hv.first == "content-type";
    // libcurl gives a POST a form content type of its own, which would not be among the signed
    // headers. A name with a colon and no value removes that default.
    if (call.method == "POST" && !hasType) headers.add("Content-Type:");

    char errbuf[CURL_ERROR_SIZE];
    errbuf[0] = '\0';
    // Clears the options left by the previous request but keeps the open connections, which is
    // what makes pooling handles worthwhile.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is not followed, since the signature covers this host and path; a 3xx status ends
    // up in replyError.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Otherwise libcurl would collapse "/../" and "/./" in the path, and a key such as "a/../b"
    // would be requested under a different name from the one signed.
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // This sets the lowest version accepted; newer TLS versions may still be negotiated.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Our own store replaces libcurl's CA files (see makeTrustStore).
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, installTrustStore);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, const_cast<Private*>(this));
    // Keeps libcurl from using signals for its timeouts, which is needed when transfers run on
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, config.lowSpeedLimit);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, config.lowSpeedTimeSec);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_STDERR, nullSink());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ctx);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &ctx);
    // Progress reporting is off by default; without this onProgressTick would not be called and
    // neither cancelling nor the stall watch would work while no data flows.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgressTick);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &ctx);
    if (logEnabled(LogDebug)) {
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, onCurlDebug);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    }
    if (call.method == "PUT") {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(h, CURLOPT_READDATA, &ctx);
        // The length is given up front so that libcurl can send a Content-Length. With a reader it
        // comes from bodyLength, which must match what the reader delivers.
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE,
                         static_cast<curl_off_t>(call.reader ? call.bodyLength : call.body.size()));
    } else if (call.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // With no post fields set, libcurl fetches the POST body through readBody as well.
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(h, CURLOPT_READDATA, &ctx);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
    } else if (call.method == "DELETE") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    const auto started = std::chrono::steady_clock::now();
    CURLcode rc = curl_easy_perform(h);
    const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count());
    bodyTouched = ctx.bodyTouched;
    // Drop the references to this attempt's buffers from the pooled handle.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    reply.requestId = reply.header(kHeaderRequestId);

    if (rc != CURLE_OK) {
        // The recorded reason comes first; libcurl's code is consulted just when no callback asked
        // for the stop.
        switch (ctx.stop) {
            case AttemptContext::Disabled:
                err = clientError("RequestDisabled", "requests are disabled");
                break;
            case AttemptContext::Cancelled:
                err = clientError(kCancelledCode, "upload given up");
                break;
            case AttemptContext::Reader:
                err = call.readerError;
                break;
            case AttemptContext::Stalled:
                err = clientError(
                    "NetworkTimeout",
                    "no data moved for " + std::to_string(config.lowSpeedTimeSec) + " s");
                break;
            default:
                err = ctx.replyTooLarge ? clientError("InvalidResponse", "reply too large")
                                        : transportError(rc, errbuf);
        }
        ossLog(LogDebug, describe(call), " failed after ", ms, " ms: ", err.code(), " (",
               err.message(), ")");
        return false;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    ossLog(LogDebug, describe(call), " -> ", reply.status, " request id ", reply.requestId, " in ",
           ms, " ms");
    if (reply.status >= 200 && reply.status < 300) return true;
    err = replyError(reply);
    return false;
}

// Repeats attempt until it succeeds, fails for good or runs out of tries. maxRetries counts the
// repeats, so 3 allows up to four attempts. The same handle is used throughout, and the error
// returned is in general that of the last attempt.
bool OssClient::Private::call(CURL* h, HttpCall& call, HttpReply& reply, OssError& err) const {
    if (!caProblem.empty() || !trustStore) {
        err = clientError("TlsError", caProblem);
        return false;
    }
    for (int tries = 0;; ++tries) {
        if (disabled.load()) {
            err = clientError("RequestDisabled", "requests are disabled");
            return false;
        }
        bool bodyTouched = false;
        if (attempt(h, call, reply, err, bodyTouched)) return true;
        if (tries >= config.maxRetries || !retryable(err)) {
            // Cancelling is the caller's own wish and so does not deserve a warning.
            if (err.code() != kCancelledCode)
                ossLog(LogWarn, describe(call), " failed: ", err.code(), " (", err.message(),
                       "), request id ", err.requestId());
            return false;
        }
        // A streamed body has to start over. With a rewind function its result decides; without
        // one, a retry is possible just while no byte was asked for, for example when the
        // connection could not be made. Bodies in memory pass straight through.
        if (call.reader && (call.rewind ? !call.rewind() : bodyTouched)) {
            ossLog(LogWarn, describe(call),
                   " failed and its body cannot be sent again: ", err.code());
            return false;
        }
        long delay = config.retryDelayMs;
        // Doubles the wait for each retry up to the cap. With retryDelayMs 200 and retryMaxDelayMs
        // 5000 the waits are 200, 400, 800, 1600 and 3200 ms, then 6400 cut to 5000. The loop
        // stops at the cap, so many tries do not overflow the value.
        for (int k = 0; k < tries && delay < config.retryMaxDelayMs; ++k) delay *= 2;
        delay = std::min(delay, config.retryMaxDelayMs);
        ossLog(LogWarn, describe(call), " failed: ", err.code(), " (", err.message(), "); retry ",
               tries + 1, " of ", config.maxRetries, " in ", delay, " ms");
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        while (std::chrono::steady_clock::now() < until) {
            // Sleeps in steps of 10 ms to react quickly. Leaving the loop does not end the call by
            // itself: the disabled flag is tested at its top, and a cancel is noticed by the
            // callbacks of the next attempt.
            if (disabled.load() || (call.cancel && call.cancel->load())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// Borrows a pooled handle for one request with its retries and gives it back whether or not the
// request succeeded.
bool OssClient::Private::call(HttpCall& c, HttpReply& reply, OssError& err) const {
    CURL* h = acquireHandle();
    if (!h) {
        err = clientError("NetworkError", "cannot make a transfer handle");
        return false;
    }
    bool ok = call(h, c, reply, err);
    releaseHandle(h);
    return ok;
}

// ---- Single-request upload ----------------------------------------------------

namespace {

// Strips one pair of enclosing quotes, as ETag values carry them: "\"abc\"" becomes "abc". A lone
// quote character is shorter than a pair and stays.
std::string unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Parses the decimal CRC header; false when absent or malformed.
bool replyCrc(const HttpReply& reply, std::uint64_t& crc) {
    std::string v = reply.header(kHeaderCrc64);
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so anything longer is refused
    // at once.
    if (v.empty() || v.size() > 20) return false;
    std::uint64_t x = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        std::uint64_t next = x * 10 + static_cast<unsigned>(c - '0');
        // Detects wrap-around: for 18446744073709551616 the last step has x = 1844674407370955161,
        // next wraps to 0, and 0 / 10 differs from x. crc is written only after the whole text has
        // passed.
        if (next / 10 != x) return false;
        x = next;
    }
    crc = x;
    return true;
}

}  // namespace

namespace Internal {
bool replyCrc64(const HttpReply& reply, std::uint64_t& crc) {
    return replyCrc(reply, crc);
}
std::string replyETag(const HttpReply& reply) {
    return unquote(reply.header("etag"));
}
}  // namespace Internal

// Uploads the stream from its current position to its end in one PUT, computing a CRC-64 of the
// bytes as they are handed to libcurl and comparing it with the one in the reply. The stream must
// be seekable, and nothing else may use it during the call.
PutObjectOutcome OssClient::Private::putObject(const PutObjectRequest& req) const {
    OssError err;
    if (!checkRequest(req.bucket(), req.key(), err)) return err;
    if (!req.content()) return clientError("InvalidArgument", "no content stream");
    std::istream& in = *req.content();
    // A stream left at end-of-file or failed by earlier reading would make tellg return -1.
    in.clear();
    const std::istream::pos_type start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    if (start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1) || !in)
        return clientError("InvalidArgument", "content stream cannot report its length");
    // Counted from the starting position: a stream of 1000 bytes that stands at 100 sends 900.
    const std::int64_t length = static_cast<std::int64_t>(end - start);

    std::int64_t remaining = length;
    std::uint64_t crc = 0;
    HttpCall put;
    put.method = "PUT";
    put.bucket = req.bucket();
    put.key = req.key();
    put.hasBody = true;
    put.bodyLength = length;
    // Captures locals by reference, put itself included for readerError. That holds because call
    // returns before they go out of scope.
    put.reader = [&](char* buf, std::size_t max) -> std::size_t {
        // Capped by what remains, so data added to the stream after its length was taken is not
        // sent.
        std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(remaining, max));
        if (want == 0) return 0;
        in.read(buf, static_cast<std::streamsize>(want));
        std::size_t got = static_cast<std::size_t>(in.gcount());
        // A short read is passed on as it is; if the stream has really ended, the next read gets
        // nothing and lands here. Returning 0 instead would look like a normal end of the body.
        if (got == 0) {
            put.readerError =
                in.bad() ? clientError("FileError", "content stream read failed")
                         : clientError("ShortStream",
                                       "content stream ended " + std::to_string(remaining) +
                                           " bytes before the length it had at the start");
            return kReadAbort;
        }
        crc = crc64Update(crc, buf, got);
        remaining -= static_cast<std::int64_t>(got);
        return got;
    };
    // Restores all that the reader changes: position, remaining and crc. Without resetting crc, a
    // retry would mix in the bytes of the failed try and report a mismatch. clear comes first, as
    // seekg does nothing on a failed stream.
    put.rewind = [&]() {
        in.clear();
        in.seekg(start);
        remaining = length;
        crc = 0;
        return static_cast<bool>(in);
    };
    ossLog(LogInfo, "put object ", req.bucket(), "/", req.key(), ", ", length, " bytes");
    HttpReply reply;
    if (!call(put, reply, err)) {
        ossLog(LogError, "put object ", req.bucket(), "/", req.key(), " failed: ", err.code(), " (",
               err.message(), "), request id ", err.requestId());
        return err;
    }
    std::uint64_t stored = 0;
    bool checked = replyCrc(reply, stored);
    // The server has already answered with success at this point, so the object exists there
    // although the call reports an error. The upload is not repeated here.
    if (checked && stored != crc) {
        ossLog(LogError, "put object ", req.bucket(), "/", req.key(), ": stored CRC-64 ", stored,
               " differs from the sent data's ", crc, ", request id ", reply.requestId);
        return OssError("CrcMismatch",
                        "stored CRC-64 " + std::to_string(stored) +
                            " differs from the sent data's " + std::to_string(crc),
                        reply.requestId, reply.status);
    }
    // A missing or malformed CRC header is not an error; the result carries checked as false so
    // that the caller can tell an unverified upload from a verified one.
    if (!checked)
        ossLog(LogInfo, "put object ", req.bucket(), "/", req.key(), ": reply carried no CRC-64");
    ossLog(LogInfo, "put object ", req.bucket(), "/", req.key(), " stored, request id ",
           reply.requestId);
    return PutObjectResult(unquote(reply.header("etag")), reply.requestId, crc, checked);
}

}  // namespace KtVoOss

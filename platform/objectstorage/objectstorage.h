#pragma once

// Object-storage client: signed single-request uploads and checkpointed multipart
// uploads over HTTPS. Plain C++17 (no Qt types), so any program of ours can use it.
//
// Outcomes carry the service's error code verbatim ("InvalidAccessKeyId",
// "SignatureDoesNotMatch", "NoSuchUpload", ...), or one of the client-side codes
// below with an HTTP status of 0 (or of the reply, for "HttpError"):
//   "InvalidEndpoint"    endpoint not "https://<DNS name>[:port]"
//   "InvalidBucketName"  bucket not 3..63 of [a-z0-9-]
//   "InvalidObjectName"  key empty, over 1023 bytes or not UTF-8
//   "InvalidCredentials" key id, secret or security token holds a control character
//   "InvalidArgument"    missing stream, unreadable or unseekable stream, or a
//                        request header that would hold CR, LF or NUL
//   "RequestDisabled"    DisableRequest() is in force
//   "NetworkError"       connection refused, reset or cut
//   "NetworkTimeout"     connect time-out, or the transfer stalled below the low-speed limit
//   "TlsError"           TLS handshake or certificate verification failed
//   "HttpError"          an error reply whose body is not a storage error document
//   "InvalidResponse"    a success reply that lacks what it must carry
//   "ShortStream"        the stream ended before the length it had at the start
//   "FileError"          the local file cannot be opened, examined or read
//   "SourceChanged"      the local file changed while it was being uploaded
//   "CheckpointError"    the checkpoint file cannot be written
//   "CrcMismatch"        the stored object's CRC-64 differs from the local one
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace KtVoOss {

// ---- Process-wide set-up -------------------------------------------------------

// Reference-counted; clients work between the first InitializeSdk and the last
// ShutdownSdk, and transport resources go once no count and no client is left.
void InitializeSdk();
void ShutdownSdk();
// Frees what the transport keeps for the calling thread (the TLS library's error
// queue and random generators). A thread that used clients calls it last before
// it ends: one that is still ending when the process exits would lose that memory.
// Using a client on the thread afterwards is still allowed.
void ReleaseThreadState();

enum LogLevel : int {
    LogOff = 0,
    LogFatal = 1,
    LogError = 2,
    LogWarn = 3,
    LogInfo = 4,
    LogDebug = 5,  // every request, its status, request id, retries and TLS set-up
    LogTrace = 6,
};
using LogCallback = std::function<void(LogLevel level, const std::string& line)>;

// Lines at or below `level` go to the callback (0: none). Log lines never hold the
// key id, the key secret, the security token, a signature or an Authorization header.
void SetLogLevel(int level);
// Called from any thread, one line at a time; an empty function stops the calls.
void SetLogCallback(LogCallback callback);

// ---- Results ------------------------------------------------------------------

class OssError {
public:
    OssError() = default;
    OssError(std::string code, std::string message, std::string requestId = std::string(),
             long httpStatus = 0);

    const std::string& code() const { return m_code; }
    const std::string& message() const { return m_message; }
    const std::string& requestId() const { return m_requestId; }
    long httpStatus() const { return m_httpStatus; }

private:
    std::string m_code;
    std::string m_message;
    std::string m_requestId;
    long m_httpStatus = 0;
};

class PutObjectResult {
public:
    PutObjectResult() = default;
    PutObjectResult(std::string eTag, std::string requestId, std::uint64_t crc64, bool crcChecked)
        : m_eTag(std::move(eTag)),
          m_requestId(std::move(requestId)),
          m_crc64(crc64),
          m_crcChecked(crcChecked) {}

    const std::string& eTag() const { return m_eTag; }
    const std::string& requestId() const { return m_requestId; }
    std::uint64_t crc64() const { return m_crc64; }   // CRC-64 of what was sent
    bool crcChecked() const { return m_crcChecked; }  // false: the reply carried no CRC

private:
    std::string m_eTag;
    std::string m_requestId;
    std::uint64_t m_crc64 = 0;
    bool m_crcChecked = false;
};

template <typename E, typename R>
class Outcome {
public:
    Outcome() : m_success(false) {}
    Outcome(R result) : m_success(true), m_result(std::move(result)) {}
    Outcome(E error) : m_success(false), m_error(std::move(error)) {}

    bool isSuccess() const { return m_success; }
    const E& error() const { return m_error; }
    const R& result() const { return m_result; }

private:
    bool m_success;
    E m_error;
    R m_result;
};

using PutObjectOutcome = Outcome<OssError, PutObjectResult>;

// ---- Requests -----------------------------------------------------------------

struct ClientConfiguration {
    long connectTimeoutMs = 10000;
    // A request moving fewer than lowSpeedLimit bytes per second for lowSpeedTimeSec
    // seconds fails with "NetworkTimeout" (a reply held back counts as stalled).
    long lowSpeedLimit = 1;
    long lowSpeedTimeSec = 30;
    // Retries of one request (a PUT, a part, a list page, the completion) after a
    // network failure or a 5xx reply, waiting retryDelayMs, doubled each time, at
    // most retryMaxDelayMs.
    int maxRetries = 3;
    long retryDelayMs = 300;
    long retryMaxDelayMs = 5000;
    // PEM file of certificates trusted beside the system store. TLS is always
    // verified, at version 1.2 or later.
    std::string caFile;
};

// One request carrying the stream's bytes from its current position to the end it
// has when the upload starts (a file still growing is sent up to that length).
class PutObjectRequest {
public:
    PutObjectRequest(std::string bucket, std::string key, std::shared_ptr<std::istream> content)
        : m_bucket(std::move(bucket)), m_key(std::move(key)), m_content(std::move(content)) {}

    const std::string& bucket() const { return m_bucket; }
    const std::string& key() const { return m_key; }
    const std::shared_ptr<std::istream>& content() const { return m_content; }

private:
    std::string m_bucket;
    std::string m_key;
    std::shared_ptr<std::istream> m_content;
};

// Called on the transfer threads, one call at a time, with transferred rising and
// equal to total exactly once, when the upload has succeeded. The handler may call
// DisableRequest() or block (a pause); other transfers go on meanwhile.
using TransferProgressHandler = std::function<void(std::size_t increment, std::int64_t transferred,
                                                   std::int64_t total, void* userData)>;
struct TransferProgress {
    TransferProgressHandler handler;
    void* userData = nullptr;
};

// Multipart upload of a file that continues from a checkpoint file in
// checkpointDir after a failure or a killed process (no checkpoint when empty).
class UploadObjectRequest {
public:
    static constexpr std::uint64_t DefaultPartSize = 8u << 20;
    static constexpr int DefaultThreadNum = 3;

    UploadObjectRequest(std::string bucket, std::string key, std::string filePath,
                        std::string checkpointDir = std::string());
    UploadObjectRequest(std::string bucket, std::string key, const std::wstring& filePath,
                        const std::wstring& checkpointDir = std::wstring());

    const std::string& bucket() const { return m_bucket; }
    const std::string& key() const { return m_key; }
    const std::string& filePath() const { return m_filePath; }            // UTF-8
    const std::string& checkpointDir() const { return m_checkpointDir; }  // UTF-8

    // Clamped to 100 KiB .. 5 GiB and raised so that a file needs at most 10000 parts.
    void setPartSize(std::uint64_t bytes) { m_partSize = bytes; }
    std::uint64_t partSize() const { return m_partSize; }
    // Parts in flight at once, 1 .. 16.
    void setThreadNum(int threads) { m_threadNum = threads; }
    int threadNum() const { return m_threadNum; }
    void setTransferProgress(TransferProgress progress) { m_progress = std::move(progress); }
    const TransferProgress& transferProgress() const { return m_progress; }

private:
    std::string m_bucket;
    std::string m_key;
    std::string m_filePath;
    std::string m_checkpointDir;
    std::uint64_t m_partSize = DefaultPartSize;
    int m_threadNum = DefaultThreadNum;
    TransferProgress m_progress;
};

// ---- Client -------------------------------------------------------------------

// Signs every request with the given (temporary) credentials. The bucket becomes
// the first label of the endpoint's host. Calls may run on several threads at once.
class OssClient {
public:
    OssClient(const std::string& endpoint, const std::string& accessKeyId,
              const std::string& accessKeySecret, const std::string& securityToken,
              const ClientConfiguration& configuration = ClientConfiguration());
    ~OssClient();
    OssClient(const OssClient&) = delete;
    OssClient& operator=(const OssClient&) = delete;

    // Blocks until the object is stored or the request failed.
    PutObjectOutcome PutObject(const PutObjectRequest& request) const;
    // Blocks until the whole file is stored (the checkpoint is then deleted) or the
    // upload failed (the checkpoint stays for the next attempt, unless the stored
    // object proved wrong).
    PutObjectOutcome ResumableUploadObject(const UploadObjectRequest& request) const;

    // From DisableRequest on, running transfers fail at their next progress tick and
    // new requests at once, with "RequestDisabled", until EnableRequest.
    void DisableRequest();
    void EnableRequest();
    bool isRequestDisabled() const;

    class Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace KtVoOss

/*
 * Builds signed requests and sends them with libcurl, from a string, from an open file or as a
 * multipart upload. All requests meet in perform(), which signs the headers, sets up the handle
 * afresh and fills the caller's Reply through the callbacks. multipartUpload() runs in three steps
 * that depend on each other: the first reply gives the upload id, worker threads send parts under
 * that id, and the last request lists the parts. Workers share the file descriptor, a part
 * counter, a failure flag and a locked map of tags, but no curl handle.
 */
#include "benchoss.h"

#include "osscrypto.h"
#include "osssigner.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace KtVoBench {

using namespace KtVoOss::Internal;

namespace {

// libcurl may deliver a body in several pieces, so each is appended. Returning any other count
// than was handed in would make libcurl abort the transfer.
std::size_t toString(char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// Called with one header line at a time. A line such as `ETag: "abc"` with its line ending leaves
// abc in the reply; other lines are accepted and ignored.
std::size_t etagHeader(char* data, std::size_t size, std::size_t n, void* out) {
    std::string line(data, size * n);
    if (line.size() > 5 && (line.compare(0, 5, "etag:") == 0 || line.compare(0, 5, "ETag:") == 0)) {
        std::string v = line.substr(5);
        while (!v.empty() && (v.front() == ' ' || v.front() == '"')) v.erase(v.begin());
        while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == '"')) v.pop_back();
        *static_cast<std::string*>(out) = v;
    }
    return size * n;
}

// A body from memory: the string and how much of it went.
using MemorySource = std::pair<const std::string*, std::size_t>;
// With 10 bytes in the string, 8 already sent and room for 4, this copies 2 and moves the position
// to 10. The next call returns 0, which tells libcurl that the body has ended.
std::size_t fromMemory(char* out, std::size_t size, std::size_t n, void* data) {
    auto* source = static_cast<MemorySource*>(data);
    const std::size_t left = source->first->size() - source->second;
    const std::size_t take = std::min(left, size * n);
    std::memcpy(out, source->first->data() + source->second, take);
    source->second += take;
    return take;
}

// Gives the text of the first such element, or an empty string when a tag is absent or they are in
// the wrong order. For tag Id in `<Id>ab</Id>`, a is 0 and b is 6, so 2 characters are taken from
// position 4.
std::string betweenTags(const std::string& xml, const std::string& tag) {
    const std::size_t a = xml.find("<" + tag + ">");
    const std::size_t b = xml.find("</" + tag + ">");
    if (a == std::string::npos || b == std::string::npos || b < a) return std::string();
    return xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

}  // namespace

SignedCurl::SignedCurl(std::string endpoint, std::string bucket, std::string keyId, std::string secret,
                       std::string token, std::string caFile)
    : m_endpoint(std::move(endpoint)),
      m_bucket(std::move(bucket)),
      m_keyId(std::move(keyId)),
      m_secret(std::move(secret)),
      m_token(std::move(token)),
      m_caFile(std::move(caFile)) {
    m_host = m_bucket + "." + m_endpoint.substr(m_endpoint.find("//") + 2);
    m_curl = curl_easy_init();
}

SignedCurl::~SignedCurl() {
    if (m_curl) curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

// For a PUT, a non-null file is the source and body is not used; otherwise the bytes come from
// body. The headers are taken by value because the signed ones are added to them here.
bool SignedCurl::perform(const std::string& method, const std::string& key, const NameValueList& query,
                         NameValueList headers, const std::string* body, void* file, std::int64_t fileSize,
                         Reply& reply) {
    CURL* h = static_cast<CURL*>(m_curl);
    if (!h) return false;
    reply = Reply();
    // The headers the layer signs, in its order.
    const std::string date = signDateTime(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    bool hasType = false;
    for (const auto& hv : headers) hasType = hasType || hv.first == "content-type";
    headers.emplace_back("host", m_host);
    // The same date string goes into the header and into the signer's input, so the two cannot
    // differ when the clock ticks between them.
    headers.emplace_back(kHeaderDate, date);
    headers.emplace_back(kHeaderContentSha, kUnsignedPayload);
    if (!m_token.empty()) headers.emplace_back(kHeaderToken, m_token);
    SignInput in;
    in.method = method;
    in.key = key;
    in.query = query;
    in.headers = headers;
    in.dateTime = date;
    in.accessKeyId = m_keyId;
    in.accessKeySecret = m_secret;
    const SignOutput signature = sign(in);
    curl_slist* list = nullptr;
    for (const auto& hv : headers) list = curl_slist_append(list, (hv.first + ": " + hv.second).c_str());
    list = curl_slist_append(list, ("authorization: " + signature.authorization).c_str());
    // libcurl adds a form content type to a POST by itself. A name with nothing after the colon
    // suppresses it, so no content type goes out that the signer was not given.
    if (method == "POST" && !hasType) list = curl_slist_append(list, "Content-Type:");
    const std::string q = canonicalQuery(query);
    const std::string url = "https://" + m_host + canonicalUri(key) + (q.empty() ? "" : "?" + q);

    // Clears the options of the previous request, including a read callback left by a PUT from
    // memory, but keeps the live connection for reuse.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_CAINFO, m_caFile.c_str());
    // Keeps libcurl from using signals, which matters when several threads run transfers at once.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, toString);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, etagHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply.etag);
    if (method == "PUT") {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        if (file) {
            // No read callback is set here, so libcurl's default reads the FILE* with fread.
            curl_easy_setopt(h, CURLOPT_READDATA, file);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(fileSize));
        } else {
            curl_easy_setopt(h, CURLOPT_READFUNCTION, fromMemory);
        }
    } else if (method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body ? body->data() : "");
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
    }
    // The handle stores only the address of this pair, so it has to live until the transfer is
    // over.
    MemorySource source(body, 0);
    if (method == "PUT" && !file) {
        curl_easy_setopt(h, CURLOPT_READDATA, &source);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
    }
    const CURLcode rc = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    // The handle does not own the header list; it must let go of the pointer before the list is
    // freed.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    // An HTTP error status still counts as a completed transfer for libcurl, so the status is
    // tested too. The error's body stays in the reply.
    return rc == CURLE_OK && reply.status >= 200 && reply.status < 300;
}

bool SignedCurl::send(const std::string& method, const std::string& key, const NameValueList& query,
                      const NameValueList& headers, const std::string& body, Reply& reply) {
    return perform(method, key, query, headers, &body, nullptr, 0, reply);
}

bool SignedCurl::putFile(const std::string& key, const std::string& path, Reply& reply) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    // The transfer reads from the current position, so the file is wound back after its size is
    // measured.
    std::fseek(f, 0, SEEK_SET);
    const bool ok = perform("PUT", key, {}, {}, nullptr, f, size, reply);
    std::fclose(f);
    return ok;
}

bool SignedCurl::multipartUpload(const std::string& key, const std::string& path, std::uint64_t partSize,
                                 int threads, std::string& why) {
    Reply reply;
    if (!send("POST", key, {{"uploads", ""}}, {}, std::string(), reply)) {
        why = "initiate: status " + std::to_string(reply.status);
        return false;
    }
    const std::string uploadId = betweenTags(reply.body, "UploadId");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (uploadId.empty() || fd < 0) {
        if (fd >= 0) ::close(fd);
        why = uploadId.empty() ? "no upload id" : "cannot open " + path;
        return false;
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Rounds up: 250 bytes in parts of 100 give 349 / 100 = 3 parts, the last one 50 bytes from
    // offset 200.
    const int parts = static_cast<int>((static_cast<std::uint64_t>(size) + partSize - 1) / partSize);
    std::atomic<int> next{1};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::map<int, std::string> tags;
    // Each sender keeps a connection of its own, as the layer's threads do.
    auto sender = [&] {
        // A curl handle must not be used by two threads at the same time.
        SignedCurl own(m_endpoint, m_bucket, m_keyId, m_secret, m_token, m_caFile);
        std::string body;
        // The atomic increment gives every part number to one worker only. After a failure the
        // others finish their current part and take no more.
        for (int n = next++; n <= parts && !failed; n = next++) {
            const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(partSize);
            body.resize(static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(partSize), size - at)));
            // pread takes its own offset and leaves the shared one alone, so the workers need no
            // lock to read.
            if (::pread(fd, &body[0], body.size(), at) != static_cast<ssize_t>(body.size())) {
                failed = true;
                break;
            }
            const std::string md5Raw = md5(body);
            Reply r;
            if (!own.send("PUT", key, {{"partNumber", std::to_string(n)}, {"uploadId", uploadId}},
                          {{"content-md5", base64(md5Raw)}}, body, r)) {
                failed = true;
                break;
            }
            std::lock_guard<std::mutex> guard(lock);
            // The tag is worked out from the bytes sent, not taken from the reply. The map keeps
            // the parts in ascending order for the final list, whatever order they finish in.
            tags[n] = toHex(md5Raw, true);
        }
    };
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) running.emplace_back(sender);
    for (std::thread& t : running) t.join();
    ::close(fd);
    // The count also catches the case where no worker was started, in which the flag stays false.
    if (failed || static_cast<int>(tags.size()) != parts) {
        why = "a part failed";
        return false;
    }
    std::string body = "<CompleteMultipartUpload>";
    for (const auto& t : tags)
        body += "<Part><PartNumber>" + std::to_string(t.first) + "</PartNumber><ETag>\"" + t.second + "\"</ETag></Part>";
    body += "</CompleteMultipartUpload>";
    if (!send("POST", key, {{"uploadId", uploadId}},
              {{"content-md5", base64(md5(body))}, {"content-type", "application/xml"}}, body, reply)) {
        why = "complete: status " + std::to_string(reply.status);
        return false;
    }
    return true;
}

}  // namespace KtVoBench

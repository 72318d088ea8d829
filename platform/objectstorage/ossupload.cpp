// Checkpointed multipart upload of a local file.
//
// Parts are hashed (MD5 for the part, CRC-64 for the whole object) in a first pass
// over the file and streamed in a second one, so memory stays bounded whatever the
// part size. The checkpoint records each finished part; on resume the server's part
// list decides what is really there.
#include "ossclientprivate.h"

#include "osscheckpoint.h"
#include "osscrypto.h"
#include "osslog.h"
#include "ossxml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace KtVoOss {

using namespace Internal;

namespace {

constexpr std::uint64_t kMinPartSize = 100u * 1024;
constexpr std::uint64_t kMaxPartSize = 5ULL << 30;
constexpr std::uint64_t kMaxParts = 10000;
constexpr int kMaxThreads = 16;
constexpr std::size_t kHashChunk = 256u * 1024;
constexpr int kMaxListPages = 10001;

struct FileId {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId& o) const {
        return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
    }
    bool operator!=(const FileId& o) const { return !(*this == o); }
};

FileId fileId(const struct stat& st) {
    FileId id;
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    return id;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool parseCount(const std::string& s, std::uint64_t& v) {
    if (s.empty() || s.size() > 19) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

struct ListedPart {
    int number = 0;
    std::uint64_t size = 0;
    std::string eTag;  // lower case, no quotes
};

struct Worker {
    CURL* handle = nullptr;
    std::atomic<std::int64_t> inFlight{0};  // bytes of the current part handed to the transport
    std::vector<char> buffer;
};

class Upload {
public:
    Upload(const OssClient::Private& d, const UploadObjectRequest& req) : d(d), req(req) {}
    ~Upload() {
        if (m_fd >= 0) ::close(m_fd);
    }

    PutObjectOutcome run();

private:
    std::uint64_t partOffset(int n) const { return static_cast<std::uint64_t>(n - 1) * m_partSize; }
    std::uint64_t partBytes(int n) const {
        std::uint64_t off = partOffset(n);
        return std::min(m_partSize, m_id.size - off);
    }
    std::string target() const { return req.bucket() + "/" + req.key(); }

    bool resumeFromCheckpoint(OssError& err);
    void discard(const Checkpoint& old, bool abortIt);
    bool initiate(OssError& err);
    bool listParts(const std::string& uploadId, std::vector<ListedPart>& out, OssError& err);
    void abortUpload(const std::string& uploadId);
    bool complete(PutObjectResult& result, OssError& err);
    bool hashRange(std::uint64_t offset, std::uint64_t len, std::vector<char>& buf,
                   std::string& md5Raw, std::uint64_t& crc, OssError& err) const;
    bool sendPart(Worker& w, int n, OssError& err);
    void workerLoop(Worker& w);
    void fail(const OssError& err);
    void reportProgress(bool final);
    bool saveLocked(OssError& err);
    void removeCheckpoint();

    const OssClient::Private& d;
    const UploadObjectRequest& req;

    int m_fd = -1;
    FileId m_id;
    std::string m_path;
    std::uint64_t m_partSize = 0;
    int m_partCount = 0;
    std::string m_cpPath;

    std::mutex m_cpMutex;  // m_cp and its file
    Checkpoint m_cp;

    std::vector<int> m_todo;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_cancel{false};
    std::mutex m_errMutex;
    bool m_failed = false;
    OssError m_error;

    std::vector<std::unique_ptr<Worker>> m_workers;
    std::atomic<std::int64_t> m_doneBytes{0};
    std::mutex m_progressMutex;
    std::int64_t m_reported = 0;
};

PutObjectOutcome Upload::run() {
    OssError err;
    if (!d.checkRequest(req.bucket(), req.key(), err)) return err;
    m_path = req.filePath();
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    std::string why;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    if (!why.empty()) {
        ossLog(LogError, "resumable upload ", target(), ": cannot read ", m_path, ": ", why);
        return clientError("FileError", "cannot read " + m_path + ": " + why);
    }
    m_id = fileId(st);

    std::uint64_t ps = std::clamp<std::uint64_t>(req.partSize(), kMinPartSize, kMaxPartSize);
    if (m_id.size / ps >= kMaxParts)
        ps = std::max<std::uint64_t>(ps, (m_id.size + kMaxParts - 1) / kMaxParts);
    m_partSize = ps;
    m_partCount = static_cast<int>(std::max<std::uint64_t>(1, (m_id.size + ps - 1) / ps));
    const int threads = std::clamp(req.threadNum(), 1, kMaxThreads);

    if (!req.checkpointDir().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(req.checkpointDir(), ec);
        std::string absPath = std::filesystem::absolute(m_path, ec).lexically_normal().string();
        if (ec || !std::filesystem::is_directory(req.checkpointDir())) {
            ossLog(LogError, "resumable upload ", target(), ": checkpoint folder ",
                   req.checkpointDir(), " unusable");
            return clientError("CheckpointError",
                               "checkpoint folder " + req.checkpointDir() + " unusable");
        }
        m_cpPath = (std::filesystem::path(req.checkpointDir()) /
                    checkpointFileName(req.bucket(), req.key(), absPath))
                       .string();
    }
    ossLog(LogInfo, "resumable upload ", target(), " from ", m_path, ": ", m_id.size, " bytes, ",
           m_partCount, " parts of ", m_partSize, ", ", threads, " threads");

    if (!m_cpPath.empty() && !resumeFromCheckpoint(err)) return err;
    if (m_cp.uploadId.empty() && !initiate(err)) return err;

    for (int n = 1; n <= m_partCount; ++n)
        if (!m_cp.parts.count(n)) m_todo.push_back(n);
    std::int64_t have = 0;
    for (const auto& p : m_cp.parts) have += static_cast<std::int64_t>(p.second.size);
    m_doneBytes.store(have);

    const int count = static_cast<int>(std::min<std::size_t>(threads, m_todo.size()));
    for (int i = 0; i < std::max(count, 1); ++i) m_workers.push_back(std::make_unique<Worker>());
    reportProgress(false);
    if (count > 0) {
        std::vector<std::thread> extra;
        for (int i = 1; i < count; ++i) {
            try {
                extra.emplace_back([this, i] { workerLoop(*m_workers[i]); });
            } catch (const std::system_error& e) {
                ossLog(LogWarn, "resumable upload ", target(), ": only ", i,
                       " transfer threads: ", e.what());
                break;
            }
        }
        workerLoop(*m_workers[0]);
        for (auto& t : extra) t.join();
    }
    if (m_failed) {
        ossLog(LogError, "resumable upload ", target(), " failed: ", m_error.code(), " (",
               m_error.message(), "), request id ", m_error.requestId(),
               m_cpPath.empty() ? "" : "; checkpoint kept");
        return m_error;
    }

    // What was sent must still be the file: a change now would store a mix.
    struct stat now, byPath;
    if (::fstat(m_fd, &now) != 0 || ::stat(m_path.c_str(), &byPath) != 0 || fileId(now) != m_id ||
        fileId(byPath) != m_id) {
        ossLog(LogError, "resumable upload ", target(), ": ", m_path,
               " changed during the upload; aborted");
        abortUpload(m_cp.uploadId);
        removeCheckpoint();
        return clientError("SourceChanged", m_path + " changed during the upload");
    }

    PutObjectResult result;
    if (!complete(result, err)) return err;
    removeCheckpoint();
    reportProgress(true);
    ossLog(LogInfo, "resumable upload ", target(), " stored, request id ", result.requestId());
    return result;
}

bool Upload::resumeFromCheckpoint(OssError& err) {
    Checkpoint old;
    std::string why;
    CheckpointLoad loaded = loadCheckpoint(m_cpPath, old, why);
    if (loaded == CheckpointLoad::Missing) return true;
    const bool sameTarget = old.host == d.endpoint.authority() && old.bucket == req.bucket() &&
                            old.key == req.key() && !old.uploadId.empty();
    if (loaded == CheckpointLoad::Corrupt) {
        // Its name comes from this bucket, key and file, so an upload id it still
        // holds is ours to abort, whatever else is damaged.
        ossLog(LogWarn, "resumable upload ", target(), ": checkpoint ", m_cpPath, " unusable (",
               why, "); starting anew");
        discard(old, !old.uploadId.empty());
        return true;
    }
    std::string mismatch;
    if (old.host != d.endpoint.authority())
        mismatch = "endpoint";
    else if (old.bucket != req.bucket())
        mismatch = "bucket";
    else if (old.key != req.key())
        mismatch = "key";
    else if (old.fileSize != m_id.size || old.mtimeNs != m_id.mtimeNs || old.inode != m_id.inode)
        mismatch = "source file changed";
    else if (old.partSize != m_partSize)
        mismatch = "part size";
    else
        for (const auto& p : old.parts)
            if (p.first > m_partCount || p.second.offset != partOffset(p.first) ||
                p.second.size != partBytes(p.first))
                mismatch = "part layout";
    if (!mismatch.empty()) {
        ossLog(LogWarn, "resumable upload ", target(), ": checkpoint does not match (", mismatch,
               "); starting anew");
        discard(old, sameTarget);
        return true;
    }

    std::vector<ListedPart> listed;
    if (!listParts(old.uploadId, listed, err)) {
        if (err.code() == "NoSuchUpload") {
            ossLog(LogWarn, "resumable upload ", target(), ": upload ", old.uploadId,
                   " unknown to the server; starting anew");
            removeCheckpoint();
            err = OssError();
            return true;
        }
        ossLog(LogError, "resumable upload ", target(), ": cannot list the parts of upload ",
               old.uploadId, ": ", err.code(), " (", err.message(), "); checkpoint kept");
        return false;
    }

    m_cp = old;
    m_cp.parts.clear();
    std::vector<char> buf(kHashChunk);
    for (const ListedPart& lp : listed) {
        if (lp.number < 1 || lp.number > m_partCount || lp.size != partBytes(lp.number)) continue;
        auto it = old.parts.find(lp.number);
        if (it != old.parts.end() && it->second.md5Hex == lp.eTag) {
            m_cp.parts[lp.number] = it->second;
            continue;
        }
        // Stored before the checkpoint heard of it (or with other data): keep it only
        // when it holds what the file holds.
        std::string md5Raw;
        std::uint64_t crc = 0;
        if (!hashRange(partOffset(lp.number), lp.size, buf, md5Raw, crc, err)) return false;
        if (toHex(md5Raw) == lp.eTag) {
            CheckpointPart p;
            p.number = lp.number;
            p.offset = partOffset(lp.number);
            p.size = lp.size;
            p.md5Hex = lp.eTag;
            p.crc64 = crc;
            m_cp.parts[lp.number] = p;
            ossLog(LogInfo, "resumable upload ", target(), ": part ", lp.number,
                   " found on the server and kept");
        }
    }
    for (const auto& p : old.parts)
        if (!m_cp.parts.count(p.first))
            ossLog(LogWarn, "resumable upload ", target(), ": part ", p.first,
                   " missing on the server; sending it again");
    std::uint64_t bytes = 0;
    for (const auto& p : m_cp.parts) bytes += p.second.size;
    ossLog(LogInfo, "resumable upload ", target(), ": resuming upload ", m_cp.uploadId, " with ",
           m_cp.parts.size(), " of ", m_partCount, " parts (", bytes, " bytes) on the server");
    std::lock_guard<std::mutex> lock(m_cpMutex);
    return saveLocked(err);
}

void Upload::discard(const Checkpoint& old, bool abortIt) {
    if (abortIt) abortUpload(old.uploadId);
    removeCheckpoint();
}

bool Upload::initiate(OssError& err) {
    HttpCall call;
    call.method = "POST";
    call.bucket = req.bucket();
    call.key = req.key();
    call.query = {{"uploads", ""}};
    HttpReply reply;
    if (!d.call(call, reply, err)) {
        ossLog(LogError, "resumable upload ", target(), ": initiate failed: ", err.code(), " (",
               err.message(), "), request id ", err.requestId());
        return false;
    }
    XmlElement root;
    std::string id;
    if (parseXml(reply.body, root) && root.name == "InitiateMultipartUploadResult")
        id = root.childText("UploadId");
    if (id.empty() || id.size() > 1024) {
        err = OssError("InvalidResponse", "initiate reply without an upload id", reply.requestId,
                       reply.status);
        ossLog(LogError, "resumable upload ", target(), ": ", err.message(), ", request id ",
               reply.requestId);
        return false;
    }
    m_cp = Checkpoint();
    m_cp.host = d.endpoint.authority();
    m_cp.bucket = req.bucket();
    m_cp.key = req.key();
    m_cp.uploadId = id;
    m_cp.fileSize = m_id.size;
    m_cp.mtimeNs = m_id.mtimeNs;
    m_cp.inode = m_id.inode;
    m_cp.partSize = m_partSize;
    ossLog(LogInfo, "resumable upload ", target(), ": upload ", id, " started");
    std::lock_guard<std::mutex> lock(m_cpMutex);
    if (!saveLocked(err)) {
        abortUpload(id);
        return false;
    }
    return true;
}

bool Upload::listParts(const std::string& uploadId, std::vector<ListedPart>& out, OssError& err) {
    out.clear();
    std::uint64_t marker = 0;
    for (int page = 0; page < kMaxListPages; ++page) {
        HttpCall call;
        call.method = "GET";
        call.bucket = req.bucket();
        call.key = req.key();
        call.query = {{"uploadId", uploadId}, {"max-parts", "1000"}};
        if (marker) call.query.emplace_back("part-number-marker", std::to_string(marker));
        HttpReply reply;
        if (!d.call(call, reply, err)) return false;
        XmlElement root;
        if (!parseXml(reply.body, root) || root.name != "ListPartsResult") {
            err = OssError("InvalidResponse", "part list reply is not a part list", reply.requestId,
                           reply.status);
            return false;
        }
        for (const XmlElement& c : root.children) {
            if (c.name != "Part") continue;
            ListedPart p;
            std::uint64_t number = 0;
            if (!parseCount(c.childText("PartNumber"), number) || number < 1 ||
                number > kMaxParts || !parseCount(c.childText("Size"), p.size)) {
                err = OssError("InvalidResponse", "malformed part in the part list",
                               reply.requestId, reply.status);
                return false;
            }
            p.number = static_cast<int>(number);
            std::string tag = c.childText("ETag");
            if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"')
                tag = tag.substr(1, tag.size() - 2);
            p.eTag = lower(tag);
            out.push_back(p);
        }
        if (root.childText("IsTruncated") != "true") return true;
        std::uint64_t next = 0;
        if (!parseCount(root.childText("NextPartNumberMarker"), next) || next <= marker) {
            err = OssError("InvalidResponse", "part list page without a later marker",
                           reply.requestId, reply.status);
            return false;
        }
        marker = next;
    }
    err = clientError("InvalidResponse", "part list does not end");
    return false;
}

void Upload::abortUpload(const std::string& uploadId) {
    HttpCall call;
    call.method = "DELETE";
    call.bucket = req.bucket();
    call.key = req.key();
    call.query = {{"uploadId", uploadId}};
    HttpReply reply;
    OssError err;
    if (d.call(call, reply, err))
        ossLog(LogInfo, "resumable upload ", target(), ": upload ", uploadId, " aborted");
    else
        ossLog(LogWarn, "resumable upload ", target(), ": abort of upload ", uploadId,
               " failed: ", err.code(), " (", err.message(), ")");
}

bool Upload::complete(PutObjectResult& result, OssError& err) {
    std::string body = "<CompleteMultipartUpload>";
    std::uint64_t crc = 0;
    for (const auto& p : m_cp.parts) {
        body += "<Part><PartNumber>" + std::to_string(p.first) + "</PartNumber><ETag>\"" +
                upper(p.second.md5Hex) + "\"</ETag></Part>";
        crc = crc64Combine(crc, p.second.crc64, p.second.size);
    }
    body += "</CompleteMultipartUpload>";
    HttpCall call;
    call.method = "POST";
    call.bucket = req.bucket();
    call.key = req.key();
    call.query = {{"uploadId", m_cp.uploadId}};
    call.headers = {{"content-md5", base64(md5(body))}, {"content-type", "application/xml"}};
    call.body = body;
    call.hasBody = true;
    HttpReply reply;
    if (!d.call(call, reply, err)) {
        ossLog(LogError, "resumable upload ", target(), ": complete failed: ", err.code(), " (",
               err.message(), "), request id ", err.requestId(), "; checkpoint kept");
        return false;
    }
    std::uint64_t stored = 0;
    const bool checked = replyCrc64(reply, stored);
    if (checked && stored != crc) {
        ossLog(LogError, "resumable upload ", target(), ": stored CRC-64 ", stored,
               " differs from the file's ", crc, ", request id ", reply.requestId,
               "; checkpoint dropped");
        removeCheckpoint();
        err = OssError("CrcMismatch",
                       "stored CRC-64 " + std::to_string(stored) + " differs from the file's " +
                           std::to_string(crc),
                       reply.requestId, reply.status);
        return false;
    }
    if (!checked) ossLog(LogInfo, "resumable upload ", target(), ": reply carried no CRC-64");
    XmlElement root;
    std::string eTag = replyETag(reply);
    if (parseXml(reply.body, root) && root.name == "CompleteMultipartUploadResult" &&
        !root.childText("ETag").empty()) {
        eTag = root.childText("ETag");
        if (eTag.size() >= 2 && eTag.front() == '"' && eTag.back() == '"')
            eTag = eTag.substr(1, eTag.size() - 2);
    }
    result = PutObjectResult(eTag, reply.requestId, crc, checked);
    return true;
}

bool Upload::hashRange(std::uint64_t offset, std::uint64_t len, std::vector<char>& buf,
                       std::string& md5Raw, std::uint64_t& crc, OssError& err) const {
    if (buf.size() < kHashChunk) buf.resize(kHashChunk);
    Md5 md5;
    crc = 0;
    std::uint64_t done = 0;
    while (done < len) {
        std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kHashChunk, len - done));
        ssize_t n = ::pread(m_fd, buf.data(), want, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err =
                clientError("FileError", "read of " + m_path + " failed: " + std::strerror(errno));
            return false;
        }
        if (n == 0) {
            err = clientError("SourceChanged", m_path + " is shorter than when the upload started");
            return false;
        }
        md5.update(buf.data(), static_cast<std::size_t>(n));
        crc = crc64Update(crc, buf.data(), static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    md5Raw = md5.finish();
    return true;
}

bool Upload::sendPart(Worker& w, int n, OssError& err) {
    const std::uint64_t offset = partOffset(n);
    const std::uint64_t size = partBytes(n);
    std::string md5Raw;
    std::uint64_t crc = 0;
    if (!hashRange(offset, size, w.buffer, md5Raw, crc, err)) return false;
    const std::string md5Hex = toHex(md5Raw);

    std::uint64_t sent = 0;
    HttpCall call;
    call.method = "PUT";
    call.bucket = req.bucket();
    call.key = req.key();
    call.query = {{"partNumber", std::to_string(n)}, {"uploadId", m_cp.uploadId}};
    call.headers = {{"content-md5", base64(md5Raw)}};
    call.hasBody = true;
    call.bodyLength = static_cast<std::int64_t>(size);
    call.cancel = &m_cancel;
    call.reader = [&](char* buf, std::size_t max) -> std::size_t {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - sent, max));
        if (want == 0) return 0;
        ssize_t got;
        do {
            got = ::pread(m_fd, buf, want, static_cast<off_t>(offset + sent));
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            call.readerError =
                got < 0 ? clientError("FileError",
                                      "read of " + m_path + " failed: " + std::strerror(errno))
                        : clientError("SourceChanged",
                                      m_path + " is shorter than when the upload started");
            return kReadAbort;
        }
        sent += static_cast<std::uint64_t>(got);
        w.inFlight.store(static_cast<std::int64_t>(sent));
        reportProgress(false);
        return static_cast<std::size_t>(got);
    };
    call.rewind = [&]() {
        sent = 0;
        w.inFlight.store(0);
        return true;
    };
    HttpReply reply;
    if (!d.call(w.handle, call, reply, err)) {
        w.inFlight.store(0);
        return false;
    }
    const std::string tag = lower(replyETag(reply));
    if (tag != md5Hex) {
        w.inFlight.store(0);
        err = OssError(
            "InvalidResponse",
            "part " + std::to_string(n) + " stored with ETag " + tag + " but its MD5 is " + md5Hex,
            reply.requestId, reply.status);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_cpMutex);
    CheckpointPart p;
    p.number = n;
    p.offset = offset;
    p.size = size;
    p.md5Hex = md5Hex;
    p.crc64 = crc;
    m_cp.parts[n] = p;
    w.inFlight.store(0);
    m_doneBytes.fetch_add(static_cast<std::int64_t>(size));
    ossLog(LogDebug, "resumable upload ", target(), ": part ", n, " of ", m_partCount, " stored (",
           m_cp.parts.size(), " done), request id ", reply.requestId);
    return saveLocked(err);
}

void Upload::workerLoop(Worker& w) {
    w.handle = d.acquireHandle();
    if (!w.handle) {
        fail(clientError("NetworkError", "cannot make a transfer handle"));
        return;
    }
    while (!m_cancel.load()) {
        std::size_t i = m_next.fetch_add(1);
        if (i >= m_todo.size()) break;
        OssError err;
        if (!sendPart(w, m_todo[i], err)) {
            fail(err);
            break;
        }
        reportProgress(false);
    }
    d.releaseHandle(w.handle);
    w.handle = nullptr;
}

void Upload::fail(const OssError& err) {
    std::lock_guard<std::mutex> lock(m_errMutex);
    // Parts stopped because another one failed first do not hide the real cause.
    if (!m_failed || (m_error.code() == kCancelledCode && err.code() != kCancelledCode)) {
        m_error = err;
        m_failed = true;
    }
    m_cancel.store(true);
}

void Upload::reportProgress(bool final) {
    const TransferProgress& tp = req.transferProgress();
    const auto total = static_cast<std::int64_t>(m_id.size);
    if (!tp.handler || total == 0) return;
    // One call at a time; a transfer thread that finds the handler busy (perhaps
    // paused in it) goes on, and its bytes count in the next call.
    std::unique_lock<std::mutex> lock(m_progressMutex, std::defer_lock);
    if (final)
        lock.lock();
    else if (!lock.try_lock())
        return;
    std::int64_t now = total;
    if (!final) {
        now = m_doneBytes.load();
        for (const auto& w : m_workers) now += w->inFlight.load();
        now = std::min(now, total - 1);  // "all there" is said once the object is complete
    }
    if (now <= m_reported) return;
    const auto increment = static_cast<std::size_t>(now - m_reported);
    m_reported = now;
    tp.handler(increment, now, total, tp.userData);
}

bool Upload::saveLocked(OssError& err) {
    if (m_cpPath.empty()) return true;
    std::string why;
    if (saveCheckpoint(m_cpPath, m_cp, why)) return true;
    ossLog(LogError, "resumable upload ", target(), ": ", why);
    err = clientError("CheckpointError", why);
    return false;
}

void Upload::removeCheckpoint() {
    if (m_cpPath.empty()) return;
    std::lock_guard<std::mutex> lock(m_cpMutex);
    if (::unlink(m_cpPath.c_str()) != 0 && errno != ENOENT)
        ossLog(LogWarn, "resumable upload ", target(), ": cannot delete checkpoint ", m_cpPath,
               ": ", std::strerror(errno));
}

}  // namespace

PutObjectOutcome OssClient::Private::resumableUpload(const UploadObjectRequest& request) const {
    Upload upload(*this, request);
    return upload.run();
}

}  // namespace KtVoOss

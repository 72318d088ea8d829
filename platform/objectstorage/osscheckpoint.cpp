#include "osscheckpoint.h"

#include "osscrypto.h"
#include "ossnames.h"

#include <fcntl.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace KtVoOss {
namespace Internal {

namespace {

constexpr const char* kMagic = "ktvo-upload-checkpoint";
constexpr int kVersion = 1;
constexpr std::size_t kMaxCheckpointBytes = 4u << 20;

std::string pctDecode(const std::string& s, bool& ok) {
    std::string out;
    ok = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        std::string raw = i + 2 < s.size() ? fromHex(s.substr(i + 1, 2)) : std::string();
        if (raw.size() != 1) {
            ok = false;
            return {};
        }
        out += raw;
        i += 2;
    }
    return out;
}

bool parseU64(const std::string& s, std::uint64_t& v) {
    if (s.empty() || s.size() > 20) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        std::uint64_t next = v * 10 + static_cast<unsigned>(c - '0');
        if (next / 10 != v) return false;
        v = next;
    }
    return true;
}

bool parseI64(const std::string& s, std::int64_t& v) {
    bool neg = !s.empty() && s[0] == '-';
    std::uint64_t u;
    if (!parseU64(neg ? s.substr(1) : s, u) || u > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    v = neg ? -static_cast<std::int64_t>(u) : static_cast<std::int64_t>(u);
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string serializeCheckpoint(const Checkpoint& cp) {
    std::ostringstream s;
    s << kMagic << ' ' << kVersion << '\n'
      << "host " << cp.host << '\n'
      << "bucket " << cp.bucket << '\n'
      << "key " << uriEncode(cp.key, true) << '\n'
      << "upload " << uriEncode(cp.uploadId, false) << '\n'
      << "size " << cp.fileSize << '\n'
      << "mtime " << cp.mtimeNs << '\n'
      << "inode " << cp.inode << '\n'
      << "partsize " << cp.partSize << '\n';
    for (const auto& p : cp.parts)
        s << "part " << p.second.number << ' ' << p.second.offset << ' ' << p.second.size << ' '
          << p.second.md5Hex << ' ' << p.second.crc64 << '\n';
    std::string body = s.str();
    return body + "checksum " + toHex(sha256(body)) + "\n";
}

CheckpointLoad loadCheckpoint(const std::string& path, Checkpoint& out, std::string& why) {
    out = Checkpoint();
    // A link in its place is not ours to read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (err == ENOENT) return CheckpointLoad::Missing;
        why = err == ELOOP ? std::string("a symbolic link")
                           : std::string("cannot open: ") + std::strerror(err);
        return CheckpointLoad::Corrupt;
    }
    std::string data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        data.append(buf, n);
        if (data.size() > kMaxCheckpointBytes) break;
    }
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError || data.size() > kMaxCheckpointBytes) {
        why = readError ? "read error" : "too large";
        return CheckpointLoad::Corrupt;
    }

    // Fields are read first so that a damaged file still names its upload.
    bool ok = true;
    bool sawMagic = false, sawChecksum = false;
    std::string checksum;
    std::size_t bodyEnd = std::string::npos;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        if (nl == std::string::npos) {
            ok = false;
            why = "truncated last line";
            break;
        }
        std::string line = data.substr(pos, nl - pos);
        std::size_t lineStart = pos;
        pos = nl + 1;
        std::vector<std::string> w = words(line);
        ++lineNo;
        if (sawChecksum || w.empty()) {
            ok = false;
            why = "unexpected line " + std::to_string(lineNo);
            continue;
        }
        const std::string& tag = w[0];
        bool lineOk = true;
        if (lineNo == 1) {
            sawMagic = w.size() == 2 && tag == kMagic;
            if (!sawMagic) {
                why = "not a checkpoint";
                out = Checkpoint();
                return CheckpointLoad::Corrupt;
            }
            if (w[1] != std::to_string(kVersion)) {
                ok = false;
                why = "unknown version " + w[1];
            }
        } else if (tag == "checksum" && w.size() == 2) {
            sawChecksum = true;
            checksum = w[1];
            bodyEnd = lineStart;
        } else if (tag == "host" && w.size() == 2) {
            out.host = w[1];
        } else if (tag == "bucket" && w.size() == 2) {
            out.bucket = w[1];
        } else if (tag == "key" && w.size() == 2) {
            out.key = pctDecode(w[1], lineOk);
        } else if (tag == "upload" && w.size() == 2) {
            out.uploadId = pctDecode(w[1], lineOk);
        } else if (tag == "size" && w.size() == 2) {
            lineOk = parseU64(w[1], out.fileSize);
        } else if (tag == "mtime" && w.size() == 2) {
            lineOk = parseI64(w[1], out.mtimeNs);
        } else if (tag == "inode" && w.size() == 2) {
            lineOk = parseU64(w[1], out.inode);
        } else if (tag == "partsize" && w.size() == 2) {
            lineOk = parseU64(w[1], out.partSize);
        } else if (tag == "part" && w.size() == 6) {
            CheckpointPart p;
            std::uint64_t number = 0;
            lineOk = parseU64(w[1], number) && number >= 1 && number <= 10000 &&
                     parseU64(w[2], p.offset) && parseU64(w[3], p.size) &&
                     fromHex(w[4]).size() == 16 && parseU64(w[5], p.crc64) &&
                     !out.parts.count(static_cast<int>(number));
            p.number = static_cast<int>(number);
            p.md5Hex = w[4];
            for (char& c : p.md5Hex)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lineOk) out.parts[p.number] = p;
        } else {
            lineOk = false;
        }
        if (!lineOk && ok) {
            ok = false;
            why = "bad line " + std::to_string(lineNo);
        }
    }
    if (ok && !sawChecksum) {
        ok = false;
        why = "no checksum";
    }
    if (ok && toHex(sha256(data.substr(0, bodyEnd))) != checksum) {
        ok = false;
        why = "checksum mismatch";
    }
    if (ok && (out.host.empty() || out.bucket.empty() || out.key.empty() || out.uploadId.empty() ||
               out.partSize == 0)) {
        ok = false;
        why = "missing fields";
    }
    return ok ? CheckpointLoad::Loaded : CheckpointLoad::Corrupt;
}

bool saveCheckpoint(const std::string& path, const Checkpoint& cp, std::string& why) {
    const std::string tmp = path + ".tmp";
    // Made anew, never through a link: a name left behind, or planted, is removed
    // (unlink takes the link itself) and the file made once more.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
        fd = ::open(tmp.c_str(), flags, 0600);
    if (fd < 0) {
        why = std::string("cannot create ") + tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, serializeCheckpoint(cp)) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        why = std::string("cannot write ") + path + ": " + std::strerror(err);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string checkpointFileName(const std::string& bucket, const std::string& key,
                               const std::string& absoluteFilePath) {
    std::string id = toHex(sha256(bucket + '\n' + key + '\n' + absoluteFilePath)).substr(0, 32);
    return "upload-" + id + ".ucp";
}

}  // namespace Internal
}  // namespace KtVoOss

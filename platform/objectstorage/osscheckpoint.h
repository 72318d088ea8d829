#pragma once

// The checkpoint of a resumable upload: one versioned, self-checksummed text file,
// replaced atomically (write beside, flush to disk, rename) each time it changes.
#include <cstdint>
#include <map>
#include <string>

namespace KtVoOss {
namespace Internal {

struct CheckpointPart {
    int number = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::string md5Hex;  // lower case
    std::uint64_t crc64 = 0;
};

struct Checkpoint {
    std::string host;  // endpoint host with the port, as the Host header has it minus the bucket
    std::string bucket;
    std::string key;
    std::string uploadId;
    std::uint64_t fileSize = 0;
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t partSize = 0;
    std::map<int, CheckpointPart> parts;  // finished parts by number
};

enum class CheckpointLoad { Missing, Loaded, Corrupt };

// Corrupt: unreadable, wrong version or checksum, or a malformed line; `out` then
// holds whatever fields could be read, so that the upload it names can be aborted.
CheckpointLoad loadCheckpoint(const std::string& path, Checkpoint& out, std::string& why);
bool saveCheckpoint(const std::string& path, const Checkpoint& cp, std::string& why);
std::string serializeCheckpoint(const Checkpoint& cp);

// File name of the checkpoint of one (bucket, key, local file); it never ends in ".ini".
std::string checkpointFileName(const std::string& bucket, const std::string& key,
                               const std::string& absoluteFilePath);

}  // namespace Internal
}  // namespace KtVoOss

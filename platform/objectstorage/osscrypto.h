#pragma once

// Digests, MACs and encodings used on the wire and in checkpoints.
#include <cstddef>
#include <cstdint>
#include <string>

namespace KtVoOss {
namespace Internal {

// CRC-64 with the ECMA-182 polynomial, reflected, all-ones start and end (the
// "crc64ecma" of object stores). Chains like zlib: crc64Update(crc64Update(0, a), b)
// is the CRC of a followed by b.
std::uint64_t crc64Update(std::uint64_t crc, const void* data, std::size_t len);
// The same with the byte tables alone (the form any processor runs).
std::uint64_t crc64UpdatePortable(std::uint64_t crc, const void* data, std::size_t len);
// CRC of A followed by B from the CRCs of A and B and the length of B.
std::uint64_t crc64Combine(std::uint64_t crcA, std::uint64_t crcB, std::uint64_t lenB);

// Incremental MD5 over OpenSSL's EVP interface.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;
    void update(const void* data, std::size_t len);
    std::string finish();  // 16 raw bytes; the object cannot be updated afterwards

private:
    void* m_ctx;
};

std::string md5(const std::string& data);                                 // raw 16 bytes
std::string sha256(const std::string& data);                              // raw 32 bytes
std::string hmacSha256(const std::string& key, const std::string& data);  // raw 32 bytes

std::string toHex(const std::string& raw, bool upper = false);
// Empty on odd length or a non-hex digit.
std::string fromHex(const std::string& hex);
std::string base64(const std::string& raw);

// Overwrites a string's bytes before it is released.
void wipe(std::string& s);

}  // namespace Internal
}  // namespace KtVoOss

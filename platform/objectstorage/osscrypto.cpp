#include "osscrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace KtVoOss {
namespace Internal {

namespace {

constexpr std::uint64_t kCrc64Poly = 0xC96C5795D7870F42ULL;  // ECMA-182, bit-reversed

// Eight tables: byte-wise table in [0], then each table advances one more zero byte,
// so eight input bytes are folded per step.
struct Crc64Tables {
    std::uint64_t t[8][256];
    Crc64Tables() {
        for (unsigned n = 0; n < 256; ++n) {
            std::uint64_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kCrc64Poly : c >> 1;
            t[0][n] = c;
        }
        for (unsigned n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xff];
    }
};

const Crc64Tables& crcTables() {
    static const Crc64Tables tables;
    return tables;
}

// GF(2) 64x64 matrix (column n = image of bit n) applied to a vector.
std::uint64_t matTimes(const std::uint64_t* mat, std::uint64_t vec) {
    std::uint64_t sum = 0;
    for (int n = 0; vec; ++n, vec >>= 1)
        if (vec & 1) sum ^= mat[n];
    return sum;
}

void matSquare(std::uint64_t* out, const std::uint64_t* mat) {
    for (int n = 0; n < 64; ++n) out[n] = matTimes(mat, mat[n]);
}

}  // namespace

std::uint64_t crc64UpdatePortable(std::uint64_t crc, const void* data, std::size_t len) {
    const auto& T = crcTables().t;
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    while (len && (reinterpret_cast<std::uintptr_t>(p) & 7)) {
        crc = T[0][(crc ^ *p++) & 0xff] ^ (crc >> 8);
        --len;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    while (len >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);  // little-endian host
        v ^= crc;
        crc = T[7][v & 0xff] ^ T[6][(v >> 8) & 0xff] ^ T[5][(v >> 16) & 0xff] ^
              T[4][(v >> 24) & 0xff] ^ T[3][(v >> 32) & 0xff] ^ T[2][(v >> 40) & 0xff] ^
              T[1][(v >> 48) & 0xff] ^ T[0][v >> 56];
        p += 8;
        len -= 8;
    }
#endif
    while (len--) crc = T[0][(crc ^ *p++) & 0xff] ^ (crc >> 8);
    return ~crc;
}

#if defined(__x86_64__)

namespace {

constexpr std::uint64_t reflect64(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        if (v >> i & 1) r |= std::uint64_t(1) << (63 - i);
    return r;
}

// x^n mod P, P the polynomial in its usual (not reflected) form.
constexpr std::uint64_t xPowMod(int n) {
    const std::uint64_t poly = reflect64(kCrc64Poly);
    std::uint64_t r = 1;
    for (int i = 0; i < n; ++i) r = (r >> 63) ? (r << 1) ^ poly : r << 1;
    return r;
}

// A 16-byte block ahead of the rest by `distance` bits is folded onto it:
// its two halves times x^(distance + 63) and x^(distance - 1) mod P
// (reflected, the carry-less product's one-bit shift taken into the
// constants), so the message keeps its remainder.
struct FoldConstants {
    std::uint64_t high, low;
};
constexpr FoldConstants foldBy(int distance) {
    return {reflect64(xPowMod(distance + 63)), reflect64(xPowMod(distance - 1))};
}
constexpr FoldConstants kFold128 = foldBy(128);
constexpr FoldConstants kFold512 = foldBy(512);

inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("pclmul"))) inline __m128i fold(__m128i acc, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x00), _mm_clmulepi64_si128(acc, k, 0x11)),
                         next);
}

// Carry-less multiplication folds the message 64 bytes a step into four
// blocks, then into one; the table finishes the last 16 bytes and the tail.
__attribute__((target("pclmul"))) std::uint64_t crc64Folded(std::uint64_t crc, const unsigned char* p,
                                                            std::size_t len) {
    const __m128i k128 = _mm_set_epi64x(static_cast<long long>(kFold128.low), static_cast<long long>(kFold128.high));
    const __m128i k512 = _mm_set_epi64x(static_cast<long long>(kFold512.low), static_cast<long long>(kFold512.high));
    // The register enters with the first eight bytes, as the table takes it.
    __m128i x = _mm_xor_si128(load(p), _mm_set_epi64x(0, static_cast<long long>(~crc)));
    p += 16;
    len -= 16;
    if (len >= 64) {
        __m128i x1 = load(p), x2 = load(p + 16), x3 = load(p + 32);
        p += 48;
        len -= 48;
        while (len >= 64) {
            x = fold(x, k512, load(p));
            x1 = fold(x1, k512, load(p + 16));
            x2 = fold(x2, k512, load(p + 32));
            x3 = fold(x3, k512, load(p + 48));
            p += 64;
            len -= 64;
        }
        x = fold(fold(fold(x, k128, x1), k128, x2), k128, x3);
    }
    for (; len >= 16; p += 16, len -= 16) x = fold(x, k128, load(p));
    unsigned char rest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
    // From a zero register: the folded block holds the start already.
    return crc64UpdatePortable(crc64UpdatePortable(~std::uint64_t(0), rest, 16), p, len);
}

bool hasCarrylessMultiply() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return has;
}

}  // namespace

std::uint64_t crc64Update(std::uint64_t crc, const void* data, std::size_t len) {
    // Pictures and parts are checked as they are sent: the table took a
    // tenth of a 200 KiB picture's whole upload over the loopback.
    if (len >= 64 && hasCarrylessMultiply())
        return crc64Folded(crc, static_cast<const unsigned char*>(data), len);
    return crc64UpdatePortable(crc, data, len);
}

#else

std::uint64_t crc64Update(std::uint64_t crc, const void* data, std::size_t len) {
    return crc64UpdatePortable(crc, data, len);
}

#endif

std::uint64_t crc64Combine(std::uint64_t crcA, std::uint64_t crcB, std::uint64_t lenB) {
    if (lenB == 0) return crcA;
    // Operator of one zero bit, then squared up to one zero byte and beyond; each set
    // bit of lenB applies the operator of 2^k zero bytes to crcA.
    std::uint64_t a[64], b[64];
    a[0] = kCrc64Poly;
    for (int n = 1; n < 64; ++n) a[n] = 1ULL << (n - 1);
    matSquare(b, a);  // two zero bits
    matSquare(a, b);  // four
    matSquare(b, a);  // eight: one zero byte, in b
    std::uint64_t* op = b;
    std::uint64_t* spare = a;
    for (;;) {
        if (lenB & 1) crcA = matTimes(op, crcA);
        lenB >>= 1;
        if (!lenB) break;
        matSquare(spare, op);
        std::swap(op, spare);
    }
    return crcA ^ crcB;
}

Md5::Md5() : m_ctx(EVP_MD_CTX_new()) {
    if (!m_ctx || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 unavailable");
}

Md5::~Md5() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx));
}

void Md5::update(const void* data, std::size_t len) {
    if (len) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), data, len);
}

std::string Md5::finish() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), out, &n);
    return std::string(reinterpret_cast<char*>(out), n);
}

namespace {
std::string digest(const EVP_MD* md, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) != 1) return {};
    return std::string(reinterpret_cast<char*>(out), n);
}
}  // namespace

std::string md5(const std::string& data) {
    return digest(EVP_md5(), data);
}
std::string sha256(const std::string& data) {
    return digest(EVP_sha256(), data);
}

std::string hmacSha256(const std::string& key, const std::string& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &n))
        return {};
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string toHex(const std::string& raw, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(raw.size() * 2);
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string fromHex(const std::string& hex) {
    if (hex.size() % 2) return {};
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string base64(const std::string& raw) {
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                            reinterpret_cast<const unsigned char*>(raw.data()),
                            static_cast<int>(raw.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

void wipe(std::string& s) {
    if (!s.empty()) OPENSSL_cleanse(&s[0], s.size());
    s.clear();
}

}  // namespace Internal
}  // namespace KtVoOss

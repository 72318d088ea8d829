/*
 * Computes MD5 incrementally: update() collects input in a 64-byte buffer and hands each full
 * block to transform(), which folds it into the four state words. digest() appends the padding and
 * length through the same update() and then restores the state, count and buffer. toHexString() is
 * digest() written as text. None of this is locked, and even taking a digest changes the members
 * for a while, so one object must not be shared between threads without a lock.
 */
#include "md5digest.h"

#include <cstring>

namespace {

// Round constants: the integer part of 2^32 * |sin(i + 1)|.
const std::uint32_t kSine[64] = {
    0xd76aa478u, 0xe8c7b756u, 0x242070dbu, 0xc1bdceeeu,
    0xf57c0fafu, 0x4787c62au, 0xa8304613u, 0xfd469501u,
    0x698098d8u, 0x8b44f7afu, 0xffff5bb1u, 0x895cd7beu,
    0x6b901122u, 0xfd987193u, 0xa679438eu, 0x49b40821u,
    0xf61e2562u, 0xc040b340u, 0x265e5a51u, 0xe9b6c7aau,
    0xd62f105du, 0x02441453u, 0xd8a1e681u, 0xe7d3fbc8u,
    0x21e1cde6u, 0xc33707d6u, 0xf4d50d87u, 0x455a14edu,
    0xa9e3e905u, 0xfcefa3f8u, 0x676f02d9u, 0x8d2a4c8au,
    0xfffa3942u, 0x8771f681u, 0x6d9d6122u, 0xfde5380cu,
    0xa4beea44u, 0x4bdecfa9u, 0xf6bb4b60u, 0xbebfbc70u,
    0x289b7ec6u, 0xeaa127fau, 0xd4ef3085u, 0x04881d05u,
    0xd9d4d039u, 0xe6db99e5u, 0x1fa27cf8u, 0xc4ac5665u,
    0xf4292244u, 0x432aff97u, 0xab9423a7u, 0xfc93a039u,
    0x655b59c3u, 0x8f0ccc92u, 0xffeff47du, 0x85845dd1u,
    0x6fa87e4fu, 0xfe2ce6e0u, 0xa3014314u, 0x4e0811a1u,
    0xf7537e82u, 0xbd3af235u, 0x2ad7d2bbu, 0xeb86d391u,
};

// Left-rotation amounts, four per round.
const unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline std::uint32_t rotateLeft(std::uint32_t x, unsigned n) {
    // n must lie in 1 to 31, as a shift by 32 is undefined; the table's amounts run from 4 to 23.
    return (x << n) | (x >> (32 - n));
}

// Writing byte by byte makes the result independent of the machine's byte order.
void encodeLittleEndian(unsigned char* out, const std::uint32_t* in, unsigned words) {
    for (unsigned i = 0; i < words; ++i) {
        out[i * 4] = static_cast<unsigned char>(in[i]);
        out[i * 4 + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[i * 4 + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[i * 4 + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

}  // namespace

Md5Digest::Md5Digest(const std::string& text) {
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301u;
    m_state[1] = 0xefcdab89u;
    m_state[2] = 0x98badcfeu;
    m_state[3] = 0x10325476u;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    // The state, count and buffer must be set before this call, since update() reads and changes
    // them.
    update(reinterpret_cast<const unsigned char*>(text.data()), static_cast<std::uint32_t>(text.size()));
}

void Md5Digest::update(const unsigned char* input, std::uint32_t length) {
    // Bytes already waiting in the buffer, 0 to 63, derived from the bit count. A full buffer is
    // transformed at once, so it never stays at 64.
    std::uint32_t index = (m_count[0] >> 3) & 0x3F;
    const std::uint32_t bits = length << 3;
    m_count[0] += bits;
    // A sum smaller than its addend has wrapped, so one is carried into the high word. The next
    // line adds the three top bits of length that the shift by 3 pushed out.
    if (m_count[0] < bits) ++m_count[1];
    m_count[1] += length >> 29;

    const std::uint32_t partLength = 64 - index;
    std::uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(&m_buffer[index], input, partLength);
        transform(m_buffer);
        // With an empty buffer and 100 bytes, the first 64 go through the buffer, i becomes 64, no
        // further whole block fits, and the last 36 bytes are kept for later.
        for (i = partLength; i + 63 < length; i += 64) transform(&input[i]);
        index = 0;
    }
    if (length > i) std::memcpy(&m_buffer[index], &input[i], length - i);
}

std::array<unsigned char, 16> Md5Digest::digest() {
    // Padding goes through update(); put the running message back afterwards
    // so the digest can be taken again or the message continued.
    std::uint32_t savedState[4];
    std::uint32_t savedCount[2];
    unsigned char savedBuffer[64];
    std::memcpy(savedState, m_state, sizeof m_state);
    std::memcpy(savedCount, m_count, sizeof m_count);
    std::memcpy(savedBuffer, m_buffer, sizeof m_buffer);

    unsigned char lengthBytes[8];
    // The length has to be encoded before the padding is added, because update() counts the
    // padding bytes too.
    encodeLittleEndian(lengthBytes, m_count, 2);
    static const unsigned char kPadding[64] = {0x80};
    const std::uint32_t index = (m_count[0] >> 3) & 0x3F;
    // Pads to 56 bytes modulo 64 so that the 8 length bytes end a block. For "abc" the index is 3
    // and 53 bytes are added: 3 + 53 + 8 = 64. At index 56 the length no longer fits, so 64 are
    // added and a second block is filled: 56 + 64 + 8 = 128.
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    update(kPadding, padLength);
    update(lengthBytes, 8);
    encodeLittleEndian(m_digest, m_state, 4);

    std::memcpy(m_state, savedState, sizeof m_state);
    std::memcpy(m_count, savedCount, sizeof m_count);
    std::memcpy(m_buffer, savedBuffer, sizeof m_buffer);

    std::array<unsigned char, 16> out;
    std::memcpy(out.data(), m_digest, out.size());
    return out;
}

std::string Md5Digest::toHexString() {
    static const char kHex[] = "0123456789abcdef";
    const std::array<unsigned char, 16> bytes = digest();
    std::string text;
    text.reserve(32);
    for (unsigned char b : bytes) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0x0F]);
    }
    return text;
}

void Md5Digest::transform(const unsigned char block[64]) {
    std::uint32_t x[16];
    // MD5 reads the block as sixteen little-endian words; assembling them by shifts also avoids
    // any alignment demand on the input pointer.
    for (unsigned i = 0; i < 16; ++i) {
        x[i] = static_cast<std::uint32_t>(block[i * 4]) |
               (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
               (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
    }

    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (unsigned step = 0; step < 64; ++step) {
        const unsigned round = step / 16;
        std::uint32_t f;
        unsigned word;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            // Each round visits all sixteen words once in its own order; step 17, for example,
            // takes word (5 * 17 + 1) % 16 = 6.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        // Must be computed before the registers move, as it uses the old a and b. Unsigned
        // arithmetic wraps modulo 2^32, which the algorithm relies on.
        const std::uint32_t next = b + rotateLeft(a + f + x[word] + kSine[step], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the previous state instead of replacing it, which chains
    // every block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

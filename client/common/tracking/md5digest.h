#pragma once

#include <array>
#include <cstdint>
#include <string>

// MD5 of a byte string, for the tracking ids that must stay stable across
// runs. A digest can be taken at any point without ending the message.
class Md5Digest {
public:
    explicit Md5Digest(const std::string& text);

    void update(const unsigned char* input, std::uint32_t length);
    std::array<unsigned char, 16> digest();
    // 32 lowercase hexadecimal characters, high nibble first.
    std::string toHexString();

private:
    void transform(const unsigned char block[64]);

    std::uint32_t m_state[4];
    std::uint32_t m_count[2];  // message length in bits, low word first
    unsigned char m_buffer[64];
    unsigned char m_digest[16];
};

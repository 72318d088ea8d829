// MD5 of RFC 1321: its own test suite, the padding edges, repeated digests,
// and agreement with Qt's hash on random input fed in random pieces.
#include "md5digest.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <random>

namespace {

std::string qtMd5(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<int>(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

void feed(Md5Digest& md5, const std::string& bytes) {
    md5.update(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace

TEST(Md5Digest, ReferenceSuiteOfTheRfc) {
    const std::pair<std::string, std::string> rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Md5Digest(row.first).toHexString(), row.second) << '"' << row.first << '"';
    }
}

TEST(Md5Digest, PaddingEdgesMatchTheReference) {
    // 55 bytes pad into one block, 56 and 64 need a second one.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u}) {
        const std::string text(length, 'x');
        const std::string hex = Md5Digest(text).toHexString();
        EXPECT_EQ(hex, qtMd5(text)) << length;
        ASSERT_EQ(hex.size(), 32u);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    }
}

TEST(Md5Digest, DigestLeavesTheMessageRunning) {
    Md5Digest md5("message ");
    const auto first = md5.digest();
    EXPECT_EQ(md5.digest(), first);
    EXPECT_EQ(md5.toHexString(), qtMd5("message "));

    feed(md5, "digest");
    EXPECT_EQ(md5.toHexString(), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_NE(md5.digest(), first);

    // Continuing past a block boundary after a digest in the middle of one.
    Md5Digest long_(std::string(60, 'a'));
    long_.digest();
    feed(long_, std::string(70, 'b'));
    EXPECT_EQ(long_.toHexString(), qtMd5(std::string(60, 'a') + std::string(70, 'b')));
}

TEST(Md5Digest, RandomInputInRandomPiecesAgreesWithQt) {
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        const size_t length = std::uniform_int_distribution<size_t>(0, 700)(rng);
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>(byte(rng));

        Md5Digest md5{std::string()};
        size_t at = 0;
        while (at < length) {
            const size_t piece = std::min(length - at, std::uniform_int_distribution<size_t>(0, 130)(rng));
            feed(md5, bytes.substr(at, piece));
            at += piece;
        }
        ASSERT_EQ(md5.toHexString(), qtMd5(bytes)) << "round " << round << ", " << length << " bytes";
        ASSERT_EQ(Md5Digest(bytes).toHexString(), qtMd5(bytes)) << "round " << round;
    }
}

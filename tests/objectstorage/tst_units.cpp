// Pure functions of the storage layer: CRC-64, XML, names, checkpoints, signing.
#include "osscheckpoint.h"
#include "osscrypto.h"
#include "ossnames.h"
#include "ossserver.h"
#include "osssigner.h"
#include "ossxml.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

using namespace KtVoOss::Internal;

// Checks the storage layer's building blocks one at a time, without a client or a running server.
// The CRC tests compute the same value by different routes, the parser and name tests go through
// tables of accepted and refused input, and the signing test compares a fixed request with the
// server script's own result. The checkpoint tests start from one sample record, write it under
// the temporary root, damage it or put links in its way, and look at what the loader reports. The
// tests do not depend on each other's order.
TEST(OssCrc64, KnownVectorsAndChaining) {
    EXPECT_EQ(crc64Update(0, "", 0), 0u);
    // A fixed expected value. The other checks here compare the code with itself and would also
    // pass with a consistently wrong polynomial.
    EXPECT_EQ(crc64Update(0, "123456789", 9), 0x995DC9BBDF1939FAULL);
    // Unaligned starts and every split point give the same result as one pass.
    std::mt19937 rng(7);
    std::string data(1000, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    const std::uint64_t whole = crc64Update(0, data.data(), data.size());
    // Cuts at 0 and 1000 leave one side empty; 7, 8 and 9 lie around an eight-byte boundary, so
    // the second half starts both aligned and unaligned.
    for (std::size_t cut : {0u, 1u, 7u, 8u, 9u, 500u, 999u, 1000u}) {
        // Chaining: the CRC of the first piece is the start value for the second, so pieces must
        // be fed in order.
        std::uint64_t a = crc64Update(0, data.data(), cut);
        EXPECT_EQ(crc64Update(a, data.data() + cut, data.size() - cut), whole) << cut;
        // Here the tail is computed on its own from 0, as separate threads would do it. The
        // combine step needs the length of the tail, not of the head.
        std::uint64_t b = crc64Update(0, data.data() + cut, data.size() - cut);
        EXPECT_EQ(crc64Combine(a, b, data.size() - cut), whole) << cut;
    }
}

TEST(OssCrc64, CombineOfManyParts) {
    std::mt19937 rng(3);
    // 196731 bytes: three pieces of 65536 and a last one of 123, like an upload with a short final
    // part.
    std::string data(3 * 65536 + 123, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    // 0 is the CRC of no data, so combining it with the first piece gives just that piece's CRC
    // and the loop needs no special first step.
    std::uint64_t combined = 0;
    for (std::size_t off = 0; off < data.size(); off += 65536) {
        std::size_t n = std::min<std::size_t>(65536, data.size() - off);
        combined = crc64Combine(combined, crc64Update(0, data.data() + off, n), n);
    }
    EXPECT_EQ(combined, crc64Update(0, data.data(), data.size()));
}

// One reply holds the forms the parser must accept: a declaration, a comment before the root, a
// single-quoted attribute, named and numeric references, an empty element and CDATA. The
// hexadecimal E9 and the decimal 233 are the same character and must both come out as the UTF-8
// bytes C3 A9.
TEST(OssXml, ParsesReplies) {
    XmlElement root;
    ASSERT_TRUE(
        parseXml("<?xml version=\"1.0\"?>\n<!-- c --><Error a='1'><Code>No&amp;Such</Code>"
                 "<Message>caf&#xE9; &#233; &lt;x&gt;</Message><Empty/><D><![CDATA[<raw>]]></D>"
                 "</Error>\n",
                 root));
    EXPECT_EQ(root.name, "Error");
    EXPECT_EQ(root.childText("Code"), "No&Such");
    EXPECT_EQ(root.childText("Message"), "caf\xC3\xA9 \xC3\xA9 <x>");
    EXPECT_EQ(root.childText("D"), "<raw>");
    EXPECT_NE(root.child("Empty"), nullptr);
    // childText answers "" for a child that is not there, so a caller who must know whether an
    // element is present has to use child(), which returns a null pointer for a missing one.
    EXPECT_EQ(root.childText("Missing"), "");
}

// Each text breaks one rule, such as tags that do not match, an unknown entity, a reference to a
// character XML does not allow (0 or a surrogate), an attribute without quotes or a second root. A
// DOCTYPE is refused as well, so replies cannot define entities of their own.
TEST(OssXml, RefusesMalformedInput) {
    const char* bad[] = {
        "",
        "plain text",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a>&bogus;</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a x=1></a>",
        "<a></a><b></b>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<a><!-- open </a>",
        "<a><![CDATA[ open </a>",
    };
    for (const char* text : bad) {
        XmlElement root;
        EXPECT_FALSE(parseXml(text, root)) << text;
    }
    std::string deep;
    // Forty nested elements are well formed, so nothing but a limit on depth can refuse them.
    for (int i = 0; i < 40; ++i) deep += "<a>";
    for (int i = 0; i < 40; ++i) deep += "</a>";
    XmlElement root;
    EXPECT_FALSE(parseXml(deep, root));
}

// Port 0 stands for the default, so ":443" also parses to 0 and both spellings give the same
// endpoint. The host is put into lower case, a missing scheme is accepted and http is refused.
// Numeric addresses are refused too: the bucket goes in front of the host, as in the signing test
// below, which needs a name.
TEST(OssNames, Endpoints) {
    struct Row {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } rows[] = {
        {"https://oss-cn.example.com", true, "oss-cn.example.com", 0},
        {"https://R1.LocalHost:8443/", true, "r1.localhost", 8443},
        {"https://r1.localhost:443", true, "r1.localhost", 0},
        {"r1.localhost:9000", true, "r1.localhost", 9000},
        {"http://r1.localhost", false, "", 0},
        {"ftp://r1.localhost", false, "", 0},
        {"https://127.0.0.1:8443", false, "", 0},
        {"https://[::1]:8443", false, "", 0},
        {"https://user@r1.localhost", false, "", 0},
        {"https://r1.localhost/path", false, "", 0},
        {"https://.example.com", false, "", 0},
        {"https://-a.example.com", false, "", 0},
        {"https://a_b.example.com", false, "", 0},
        {"https://r1.localhost:0", false, "", 0},
        {"https://r1.localhost:65536", false, "", 0},
        {"https://r1.localhost:", false, "", 0},
        {"", false, "", 0},
    };
    for (const Row& r : rows) {
        Endpoint ep;
        std::string why;
        EXPECT_EQ(parseEndpoint(r.text, ep, why), r.ok) << r.text;
        // Host and port are compared for accepted endpoints only; in the refused rows they are
        // fillers.
        if (r.ok) {
            EXPECT_EQ(ep.host, r.host) << r.text;
            EXPECT_EQ(ep.port, r.port) << r.text;
        }
    }
}

TEST(OssNames, BucketsAndKeys) {
    // Three characters are enough while the two of "ab" below are not, and digits may come first.
    for (const char* b : {"abc", "test-bucket", "a1-2b", "012"}) EXPECT_TRUE(isBucketName(b)) << b;
    for (const char* b : {"ab", "Test", "a_b", "-ab", "ab-", "a.b", ""})
        EXPECT_FALSE(isBucketName(b)) << b;
    EXPECT_FALSE(isBucketName(std::string(64, 'a')));
    for (const char* k :
         {"a", "dir/x y+z.png", "\xE7\x9B\xAE\xE5\xBD\x95/\xF0\x9F\x98\x80", "a//b"})
        EXPECT_TRUE(isObjectKey(k)) << k;
    EXPECT_FALSE(isObjectKey(""));
    EXPECT_FALSE(isObjectKey(std::string(1024, 'k')));
    // The limit counts bytes: 1023 pass and 1024 do not. A key in a non-ASCII script therefore
    // reaches it with fewer characters.
    EXPECT_TRUE(isObjectKey(std::string(1023, 'k')));
    // Byte strings that are not valid UTF-8: a sequence cut short, an overlong slash, a surrogate,
    // a code point above U+10FFFF and a byte UTF-8 does not use.
    for (const char* k : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_FALSE(isObjectKey(k)) << k;
    // The length is given because a plain literal would end at the zero byte and leave "a", which
    // is a valid key.
    EXPECT_FALSE(isObjectKey(std::string("a\0b", 3)));
}

// Two checks of different strictness. CR, LF and NUL fail both, because they could end a header
// line and begin another. Tab, DEL and BEL may stand in a header but not in a credential. In each
// row a valid credential is also header safe, but not the other way round.
TEST(OssNames, CredentialAndHeaderCharacters) {
    struct Row {
        std::string text;
        bool credential;  // may be a credential
        bool header;      // may go into a header
    } rows[] = {
        {"STS.Token+/=-_0123456789abcXYZ", true, true},
        {"", true, true},
        {"\xC3\xBC non-ASCII", true, true},
        {"with space", true, true},
        {"tok\r\nX-Injected: 1", false, false},
        {"tok\nX-Injected: 1", false, false},
        {"tok\r", false, false},
        {std::string("tok\0rest", 8), false, false},
        {"tab\there", false, true},
        {"del\x7f", false, true},
        {"bell\x07", false, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(hasNoControlCharacters(r.text), r.credential) << r.text;
        EXPECT_EQ(isHeaderSafe(r.text), r.header) << r.text;
    }
}

TEST(OssNames, WideStrings) {
    // Includes a character beyond 16 bits, which takes four bytes in UTF-8.
    std::wstring w = L"/tmp/\u76EE\u5F55/\U0001F600 x.flv";
    EXPECT_EQ(toUtf8(w), "/tmp/\xE7\x9B\xAE\xE5\xBD\x95/\xF0\x9F\x98\x80 x.flv");
    EXPECT_EQ(fromUtf8(toUtf8(w)), w);
    // A byte that is not valid UTF-8 becomes U+FFFD instead of being dropped. The way there and
    // back is therefore lossless for valid text only.
    EXPECT_EQ(fromUtf8("a\xFFz"), std::wstring(L"a\uFFFDz"));
}

TEST(OssSigner, CanonicalForms) {
    struct Row {
        const char* key;
        const char* uri;
    } rows[] = {
        {"plain.txt", "/plain.txt"},   {"with space", "/with%20space"},
        {"a+b=c&d", "/a%2Bb%3Dc%26d"}, {"dir/sub//x", "/dir/sub//x"},
        {"\xC3\xBC", "/%C3%BC"},       {"keep-_.~", "/keep-_.~"},
        {"q?#%", "/q%3F%23%25"},
    };
    for (const Row& r : rows) EXPECT_EQ(canonicalUri(r.key), r.uri) << r.key;
    EXPECT_EQ(canonicalQuery({{"uploadId", "a b"}, {"partNumber", "7"}, {"uploads", ""}}),
              "partNumber=7&uploadId=a%20b&uploads=");
    // The input is in seconds since 1970 and the result is in UTC, so the test does not depend on
    // the machine's time zone.
    EXPECT_EQ(signDateTime(1709288100), "20240301T101500Z");
}

// The signature of a fixed request, as the server's own code computes it; pinned
// on both sides so that neither drifts.
constexpr const char* kPinnedSignature =
    "11985e08f24a1c4b062442dfa315279c70d4373a2f90e3bed2c6622da2b47a19";

TEST(OssSigner, PinnedVector) {
    SignInput in;
    in.method = "PUT";
    in.key = "dir one/file+name \xC3\xBC.png";
    in.query = {{"uploadId", "abc def"}, {"partNumber", "7"}};
    // The headers are given in mixed case and out of order. The authorization below lists them in
    // lower case and sorted, so the order in which a caller adds them does not matter.
    in.headers = {{"Host", "bucket-1.r1.localhost:8443"},
                  {"x-ktvo-date", "20240301T101500Z"},
                  {"x-ktvo-content-sha256", "UNSIGNED-PAYLOAD"},
                  {"x-ktvo-security-token", " token value "},
                  {"Content-MD5", "1B2M2Y8AsgTpgAmY7PhCfg=="}};
    in.dateTime = "20240301T101500Z";
    in.accessKeyId = "AKID";
    in.accessKeySecret = "vector-secret/+=";
    SignOutput out = sign(in);
    EXPECT_EQ(out.signature, kPinnedSignature) << out.canonicalRequest;
    // The scope in the credential carries only the day, 20240301, taken from dateTime.
    EXPECT_EQ(
        out.authorization,
        std::string("KTVO1-HMAC-SHA256 Credential=AKID/20240301/ktvo1_request, SignedHeaders="
                    "content-md5;host;x-ktvo-content-sha256;x-ktvo-date;x-ktvo-security-token, "
                    "Signature=") +
            kPinnedSignature);

    std::string serverSays;
    // Runs the server's script as a separate program. It computes the signature with its own code,
    // so a mistake made in the client alone cannot pass unnoticed.
    ASSERT_TRUE(KtVoOssTest::runTool(
        {KtVoOssTest::nodeProgram(), std::string(KTVO_OSS_TEST_DIR) + "/oss_server.js",
         "--selftest-vector"},
        20000, &serverSays));
    EXPECT_EQ(serverSays, std::string(kPinnedSignature) + "\n");

    in.accessKeySecret = "vector-secret/+";
    // One character less in the secret must change the signature, which shows that the secret is
    // used to its end.
    EXPECT_NE(sign(in).signature, kPinnedSignature);
}

namespace {
// Values that are hard to write as lines of text: spaces in the key and upload ID, a plus sign,
// bytes outside ASCII and a time with all its nanosecond digits. A format that split fields at
// spaces without escaping them would not get these back.
Checkpoint sampleCheckpoint() {
    Checkpoint cp;
    cp.host = "r1.localhost:8443";
    cp.bucket = "test-bucket";
    cp.key = "dir/with space+\xC3\xBC";
    cp.uploadId = "UP LOAD/ID";
    cp.fileSize = 5 * 1024 * 1024 + 7;
    cp.mtimeNs = 1700000000123456789LL;
    cp.inode = 424242;
    cp.partSize = 2 * 1024 * 1024;
    // Part 2 is left out on purpose: parts can finish out of order, so the list must allow gaps.
    for (int n : {1, 3}) {
        CheckpointPart p;
        p.number = n;
        p.offset = static_cast<std::uint64_t>(n - 1) * cp.partSize;
        p.size = cp.partSize;
        p.md5Hex = "0123456789abcdef0123456789abcdef";
        // Close to the top of the unsigned 64-bit range, 18446744073709551614 for part 1. Reading
        // it back as a signed number or a double would not give the same value.
        p.crc64 = 18446744073709551615ULL - n;
        cp.parts[n] = p;
    }
    return cp;
}
}  // namespace

TEST(OssCheckpoint, RoundTripAndName) {
    const std::string path = (KtVoTest::tempRoot() + "/cp.ucp").toStdString();
    Checkpoint cp = sampleCheckpoint();
    std::string why;
    ASSERT_TRUE(saveCheckpoint(path, cp, why)) << why;
    Checkpoint back;
    ASSERT_EQ(loadCheckpoint(path, back, why), CheckpointLoad::Loaded) << why;
    // Comparing the texts covers all the fields that are written. The checks below look at single
    // fields, because one left out by both writer and reader would not show in the text.
    EXPECT_EQ(serializeCheckpoint(back), serializeCheckpoint(cp));
    EXPECT_EQ(back.key, cp.key);
    EXPECT_EQ(back.uploadId, cp.uploadId);
    EXPECT_EQ(back.parts.size(), 2u);
    EXPECT_EQ(back.parts.at(3).crc64, cp.parts.at(3).crc64);

    Checkpoint missing;
    // Missing is a result of its own: no file means a first run, not damage.
    EXPECT_EQ(loadCheckpoint(path + ".none", missing, why), CheckpointLoad::Missing);

    const std::string name = checkpointFileName("b", "k", "/x/y.flv");
    // The name must come out the same each time, since a later run finds its checkpoint by it, and
    // must change with the key so that two uploads do not share a file.
    EXPECT_EQ(name, checkpointFileName("b", "k", "/x/y.flv"));
    EXPECT_NE(name, checkpointFileName("b", "k2", "/x/y.flv"));
    EXPECT_NE(name.substr(name.size() - 4), ".ini");
}

// The checkpoint folder may hold names someone else put there: no link is
// followed, for reading or for writing.
TEST(OssCheckpoint, LinksAreNotFollowed) {
    const std::string dir = (KtVoTest::tempRoot() + "/links").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
    const std::string victim = dir + "/victim.txt";
    const std::string path = dir + "/cp.ucp";
    auto write = [](const std::string& file, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on file
        // before the next step reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto isLink = [](const std::string& file) {
        return QFileInfo(QString::fromStdString(file)).isSymLink();
    };
    const Checkpoint cp = sampleCheckpoint();
    std::string why;

    // A link where the temporary file goes: the link goes, its target stays.
    write(victim, "victim");
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_TRUE(saveCheckpoint(path, cp, why)) << why;
    EXPECT_EQ(read(victim), "victim");
    // The temporary file is gone after the save, and the checkpoint under its final name is a
    // plain file with the full text.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path + ".tmp")));
    EXPECT_FALSE(isLink(path));
    EXPECT_EQ(read(path), serializeCheckpoint(cp));

    // A link in the checkpoint's own place, to a valid checkpoint: not read,
    // and replaced (not written through) by the next save.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // The target is a valid checkpoint, so the refusal below can come from nothing but the link.
    write(victim, serializeCheckpoint(cp));
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    Checkpoint back;
    EXPECT_EQ(loadCheckpoint(path, back, why), CheckpointLoad::Corrupt);
    EXPECT_EQ(why, "a symbolic link");
    // Nothing was read through the link, not even the upload ID, which the loader does return from
    // a damaged plain file.
    EXPECT_TRUE(back.uploadId.empty());
    Checkpoint other = cp;
    other.uploadId = "OTHER";
    ASSERT_TRUE(saveCheckpoint(path, other, why)) << why;
    EXPECT_FALSE(isLink(path));
    // The target still has the first text while the path now holds "OTHER", so the save replaced
    // the link itself.
    EXPECT_EQ(read(victim), serializeCheckpoint(cp));
    ASSERT_EQ(loadCheckpoint(path, back, why), CheckpointLoad::Loaded) << why;
    EXPECT_EQ(back.uploadId, "OTHER");

    // A plain file left behind by a killed run is replaced as well.
    write(path + ".tmp", "half a checkpoint");
    ASSERT_TRUE(saveCheckpoint(path, cp, why)) << why;
    EXPECT_EQ(read(path), serializeCheckpoint(cp));
}

// Each damaged text must load as Corrupt, yet the upload ID should still be returned where it can
// be read. The client needs it to abort the old upload before it starts a new one.
TEST(OssCheckpoint, DamageIsDetected) {
    const std::string good = serializeCheckpoint(sampleCheckpoint());
    auto flipped = [&](std::size_t at) {
        std::string s = good;
        // Yields a different byte in each case: a '1' becomes '2', anything else becomes '1'.
        s[at] = s[at] == '1' ? '2' : '1';
        return s;
    };
    struct Row {
        const char* what;
        std::string text;
        bool keepsUpload;  // the damaged file still names its upload
    } rows[] = {
        {"truncated", good.substr(0, good.size() / 2), true},
        {"no final newline", good.substr(0, good.size() - 1), true},
        {"flipped size digit", flipped(good.find("size ") + 5), true},
        {"flipped checksum", flipped(good.find("checksum ") + 10), true},
        {"unknown version", "ktvo-upload-checkpoint 9" + good.substr(good.find('\n')), true},
        {"extra line", good + "part 9 0 0 00 0\n", true},
        {"garbage", "\x01\x02 not a checkpoint\n", false},
        {"empty", "", false},
    };
    const std::string path = (KtVoTest::tempRoot() + "/bad.ucp").toStdString();
    for (const Row& r : rows) {
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << r.text; }
        Checkpoint cp;
        std::string why;
        EXPECT_EQ(loadCheckpoint(path, cp, why), CheckpointLoad::Corrupt) << r.what;
        // Both sides are booleans, so this also fails if an upload ID turns up where the table
        // expects none.
        EXPECT_EQ(cp.uploadId == "UP LOAD/ID", r.keepsUpload) << r.what;
    }
}

// Damaged replies and checkpoints never crash a reader (ASan watches the reads).
TEST(OssParsers, SurviveMutatedInput) {
    const std::string xml =
        "<?xml "
        "version=\"1.0\"?><ListPartsResult><IsTruncated>true</IsTruncated><NextPartNumberMarker>2"
        "</NextPartNumberMarker><Part><PartNumber>1</PartNumber><ETag>&quot;AB&quot;</"
        "ETag><Size>5</Size>"
        "</Part><!-- x --><![CDATA[y]]></ListPartsResult>";
    const std::string cp = serializeCheckpoint(sampleCheckpoint());
    const std::string path = (KtVoTest::tempRoot() + "/mutated.ucp").toStdString();
    // The fixed seed makes each run try the same edits, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 1200; ++round) {
        // Even rounds go to the XML parser and odd ones to the checkpoint loader, 600 each.
        const bool isXml = round % 2 == 0;
        std::string s = isXml ? xml : cp;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Erasing can use up the text, and rng() % 0 would be undefined, so the edits stop once it
        // is empty.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            std::size_t at = rng() % s.size();
            switch (rng() % 3) {
                case 0:
                    s[at] = static_cast<char>(rng());
                    break;
                case 1:
                    // erase() stops at the end of the string, so a count that reaches past it is
                    // fine.
                    s.erase(at, 1 + rng() % 8);
                    break;
                default:
                    // Picks one of nine characters that mean something to the parsers, including
                    // the newline and the zero byte at index 8.
                    s.insert(at, 1, "<>&;/\"#\n\0"[rng() % 9]);
            }
        }
        if (isXml) {
            XmlElement root;
            // The result is not checked: a mutated text may still be well formed. What counts is
            // that the parser returns.
            parseXml(s, root);
        } else {
            { std::ofstream(path, std::ios::binary | std::ios::trunc) << s; }
            Checkpoint back;
            std::string why;
            CheckpointLoad r = loadCheckpoint(path, back, why);
            if (r == CheckpointLoad::Loaded) {
                // An edit can put back the same byte, so some texts still load. Whatever loads
                // must serialize to exactly the text read, which means the loader may not overlook
                // a change.
                EXPECT_EQ(serializeCheckpoint(back), s);
            }
        }
    }
}

TEST(OssCrypto, Crc64FoldedAgreesWithTheTablesAtEveryLengthAndStart) {
    // The carry-less form takes 64 bytes and more; around its block sizes,
    // at every alignment and from chained starts it gives the tables' CRC.
    std::vector<unsigned char> data(4096 + 64);
    std::uint32_t seed = 12345;
    // A small generator with unsigned arithmetic that wraps by definition. Its top byte is used
    // because the low bits of such a generator repeat after short periods.
    for (auto& b : data) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
    for (std::size_t offset : {0u, 1u, 7u, 8u, 15u}) {
        for (std::size_t len : {64u, 65u, 79u, 80u, 111u, 112u, 127u, 128u, 129u, 191u, 192u, 255u, 256u, 1000u, 4096u}) {
            // Zero, an arbitrary value and all ones. A start value mixed in at the wrong place
            // would go unnoticed with zero alone.
            for (std::uint64_t start : {std::uint64_t(0), std::uint64_t(0x995DC9BBDF1939FAULL), ~std::uint64_t(0)}) {
                const unsigned char* p = data.data() + offset;
                EXPECT_EQ(crc64Update(start, p, len), crc64UpdatePortable(start, p, len))
                    << "offset " << offset << ", length " << len << ", start " << start;
            }
        }
    }
    // Runs of one byte value, where a wrong constant would cancel out.
    for (unsigned char fill : {0x00, 0xff, 0x5a}) {
        // 300 bytes are four blocks of 64 and a rest of 44, so both the folding and the handling
        // of the tail are used.
        const std::vector<unsigned char> same(300, fill);
        EXPECT_EQ(crc64Update(0, same.data(), same.size()), crc64UpdatePortable(0, same.data(), same.size()));
    }
}

// Single-request uploads against the loopback server: signing, storage, errors,
// streams, TLS and the log.
#include "ossfixture.h"

#include "ktvotest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fstream>
#include <sstream>

using namespace KtVoOssTest;
using KtVoOss::OssClient;
using KtVoOss::PutObjectRequest;

namespace {

// Each call opens a new stream positioned at byte 0, so successive uploads of the same path don't
// share a read position. Binary mode keeps the bytes equal to those fileMd5 is compared with. A
// failed open isn't checked here; the stream would then arrive in a failed state.
std::shared_ptr<std::istream> fileStream(const std::string& path) {
    return std::make_shared<std::ifstream>(path, std::ios::in | std::ios::binary);
}

std::shared_ptr<std::istream> textStream(const std::string& text) {
    return std::make_shared<std::istringstream>(text);
}

// Gives lower-case hex, and the tests compare it with the server's "md5" field as plain text, so
// the case matters.
std::string md5Hex(const std::string& data) {
    return QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// A stream that claims its end is at `claimedEnd` whatever it holds: shorter data
// is a stream that ends early, longer data a file that grew after the length was taken.
class ClaimedLengthBuf : public std::streambuf {
public:
    // The two arguments are deliberately not checked against each other, since a mismatch is what
    // the tests need. The moveTo(0) call sets up the get area; without it the read pointers would
    // stay null and the first read would report the end.
    ClaimedLengthBuf(std::string data, std::streamoff claimedEnd)
        : m_data(std::move(data)), m_claimedEnd(claimedEnd) {
        moveTo(0);
    }

protected:
    // There is nothing to refill: moveTo already exposes the whole string as the get area. Once
    // the read pointer reaches its end, the stream is over, whatever m_claimedEnd says.
    int_type underflow() override {
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }
    // Seeking to the end and telling the position is the usual way to measure a stream, and this
    // is where the false length comes from: with 4000 bytes held and a claimed end of 6000, the
    // pair yields 6000. A tell arrives here as offset 0 from the current position, so a remembered
    // position past the data has to win over the read pointer, which can't go beyond 4000.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        off_type base = dir == std::ios_base::beg   ? 0
                        : dir == std::ios_base::end ? m_claimedEnd
                        : m_virtual >= 0            ? m_virtual
                                                    : gptr() - eback();
        return moveTo(base + off);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override { return moveTo(pos); }

private:
    // Moves the read position and returns the requested one, even when it lies past the data. For
    // 4000 bytes and pos 6000, m_virtual becomes 6000 and the read pointer stops at 4000, so a
    // tell says 6000 while a read finds the end. Going back to 0 resets m_virtual to -1 and the
    // data can be read again.
    pos_type moveTo(off_type pos) {
        char* b = &m_data[0];
        // Past the data the position is only remembered, as a file that shrank would do.
        m_virtual = pos > static_cast<off_type>(m_data.size()) ? pos : -1;
        // The middle pointer is clamped to the data, as a read pointer beyond the end pointer
        // would make the buffer's remaining count negative.
        setg(b, b + std::min<off_type>(pos, static_cast<off_type>(m_data.size())),
             b + m_data.size());
        return pos;
    }
    // The get area points straight into this string, so it must not be changed or reallocated once
    // the constructor has run.
    std::string m_data;
    std::streamoff m_claimedEnd;
    // -1 means the read pointer itself is the position; a value of 0 or more is a position past
    // the data that the pointer can't express.
    off_type m_virtual = -1;
};

// An istream that owns its buffer. The base class is built before the member buf, so it starts
// with a null buffer and gets the real one in the constructor body.
struct ClaimedLengthStream : std::istream {
    ClaimedLengthStream(std::string data, std::streamoff claimedEnd)
        : std::istream(nullptr), buf(std::move(data), claimedEnd) {
        // An istream built on a null buffer starts with badbit set; rdbuf with an argument also
        // clears the state, which makes the stream readable.
        rdbuf(&buf);
    }
    ClaimedLengthBuf buf;
};

}  // namespace

// Adds nothing to OssFixture; it gives the tests below a suite name of their own. GoogleTest
// builds a new fixture object for each test.
class OssPut : public OssFixture {};

// Compares three accounts of one upload: the local file, what the server holds, and what the
// client reports. The sizes include the empty body, which must still be stored and CRC-checked,
// and 64u << 20 = 67108864 bytes.
TEST_F(OssPut, StoresWhatWasSent) {
    auto client = makeClient();
    struct Row {
        const char* key;
        std::size_t size;
    } rows[] = {{"empty.bin", 0}, {"small.bin", 1000}, {"big/64mb.bin", 64u << 20}};
    for (const Row& r : rows) {
        const std::string path = makeFile(r.key, r.size, static_cast<unsigned>(r.size));
        auto outcome = client->PutObject(PutObjectRequest(kBucket, r.key, fileStream(path)));
        ASSERT_TRUE(outcome.isSuccess())
            << r.key << ": " << outcome.error().code() << " " << outcome.error().message();
        QJsonObject stored = object(r.key);
        EXPECT_TRUE(stored.value("exists").toBool()) << r.key;
        // JSON numbers are doubles, which hold integers of this size exactly, so comparing for
        // equality is sound.
        EXPECT_EQ(stored.value("size").toDouble(), static_cast<double>(r.size)) << r.key;
        EXPECT_EQ(stored.value("md5").toString().toStdString(), fileMd5(path)) << r.key;
        EXPECT_TRUE(outcome.result().crcChecked()) << r.key;
        EXPECT_FALSE(outcome.result().requestId().empty());
        // The ETag is folded to lower case first, so a server or client that writes the hex digits
        // in capitals still matches.
        EXPECT_EQ(QString::fromStdString(outcome.result().eTag()).toLower().toStdString(),
                  fileMd5(path));
    }
}

TEST_F(OssPut, KeysAreStoredExactly) {
    auto client = makeClient();
    // These keys break when a path is escaped wrongly or tidied up: "?" and "#" would end the
    // path, "%" would start an escape, "+" could turn into a space, and "//" or "../" could be
    // collapsed as in a file path. The signature covers the key too, so both sides must agree on
    // its exact bytes.
    const char* keys[] = {
        "with space.txt",
        "plus+sign=and&amp",
        "\xE7\x9B\xAE\xE5\xBD\x95/\xE6\x96\x87\xE4\xBB\xB6 \xC3\xBC.png",
        "a/b/c//d/",
        "q?x#y%z",
        "../dots/./x",
        "~tilde_-.",
    };
    for (const char* key : keys) {
        // The key is part of the body, so each object has its own MD5 and content stored under
        // another row's key would be noticed.
        const std::string body = std::string("content of ") + key;
        auto outcome = client->PutObject(PutObjectRequest(kBucket, key, textStream(body)));
        ASSERT_TRUE(outcome.isSuccess())
            << key << ": " << outcome.error().code() << " " << outcome.error().message();
        QJsonObject stored = object(key);
        EXPECT_TRUE(stored.value("exists").toBool()) << key;
        EXPECT_EQ(stored.value("md5").toString().toStdString(), md5Hex(body)) << key;
    }
}

TEST_F(OssPut, StreamBoundsAndPosition) {
    auto client = makeClient();
    // A file that grew after the length was taken: only that length goes.
    std::string data(10000, 'g');
    // With one repeated letter, any 6000 bytes would have the same hash. The running alphabet
    // exposes a wrong starting offset as well, unless it is off by a multiple of 26.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    // Holds 10000 bytes but claims to end at 6000, so reading until the stream runs dry would send
    // 4000 bytes too many.
    auto grown = std::make_shared<ClaimedLengthStream>(data, 6000);
    auto outcome = client->PutObject(PutObjectRequest(kBucket, "grown.log", grown));
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
    EXPECT_EQ(object("grown.log").value("md5").toString().toStdString(),
              md5Hex(data.substr(0, 6000)));

    // A stream that ends before its length fails, and nothing is stored.
    auto shortStream = std::make_shared<ClaimedLengthStream>(data.substr(0, 4000), 6000);
    outcome = client->PutObject(PutObjectRequest(kBucket, "short.log", shortStream));
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().code(), "ShortStream");
    EXPECT_FALSE(object("short.log").value("exists").toBool());

    // The upload starts at the stream's position.
    auto positioned = textStream("0123456789abcdef");
    // Skips 10 of the 16 characters, so the length to send is 6 and not the stream's full size.
    positioned->seekg(10);
    outcome = client->PutObject(PutObjectRequest(kBucket, "tail.txt", positioned));
    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_EQ(object("tail.txt").value("md5").toString().toStdString(), md5Hex("abcdef"));

    // A null stream must come back as an ordinary error outcome, not as a crash.
    outcome = client->PutObject(PutObjectRequest(kBucket, "none.txt", nullptr));
    EXPECT_EQ(outcome.error().code(), "InvalidArgument");
}

TEST_F(OssPut, ServerErrorsAreReportedVerbatim) {
    // A wrong secret: the server's code, message and request id.
    auto wrong = makeClient("not-the-secret");
    auto outcome = wrong->PutObject(PutObjectRequest(kBucket, "x.txt", textStream("x")));
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.error().code(), "SignatureDoesNotMatch");
    EXPECT_EQ(
        outcome.error().message(),
        "The request signature we calculated does not match the signature you provided. Check your "
        "key and signing method.");
    EXPECT_EQ(outcome.error().httpStatus(), 403);
    // The server's own request log is the reference: its newest entry belongs to the upload just
    // refused, so the id the client reports can be compared with the id the server gave out.
    auto log = requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(outcome.error().requestId(), log.back().value("rid").toString().toStdString());
    EXPECT_EQ(log.back().value("code").toString(), "SignatureDoesNotMatch");

    // The secret is right here, so the signature is not what fails and the token's own error code
    // comes through.
    auto badToken = makeClient(kSecret, "other-token");
    EXPECT_EQ(
        badToken->PutObject(PutObjectRequest(kBucket, "x.txt", textStream("x"))).error().code(),
        "InvalidSecurityToken");

    // Expired credentials.
    command("{\"cmd\":\"expire\",\"on\":true}");
    auto client = makeClient();
    outcome = client->PutObject(PutObjectRequest(kBucket, "x.txt", textStream("x")));
    EXPECT_EQ(outcome.error().code(), "InvalidAccessKeyId");
    EXPECT_EQ(outcome.error().httpStatus(), 403);
    EXPECT_EQ(outcome.error().requestId(), requests().back().value("rid").toString().toStdString());
    command("{\"cmd\":\"expire\",\"on\":false}");
    // The client that was refused a moment ago is used again, which shows that a credential error
    // leaves no lasting state in it.
    EXPECT_TRUE(client->PutObject(PutObjectRequest(kBucket, "x.txt", textStream("x"))).isSuccess());
}

// Each table row sets a fault with count -1, which has to outlast all three tries; the faults
// further down that carry no count must let a later try through. A fault left over from an earlier
// step would spoil the next one, hence the clearFaults commands in between.
TEST_F(OssPut, TransportFailures) {
    struct Row {
        const char* what;
        const char* fault;
        const char* code;
        long status;
    } rows[] = {
        {"non-XML 502", R"({"kind":"fail","op":"put","status":502,"xml":false,"count":-1})",
         "HttpError", 502},
        {"XML 503",
         R"({"kind":"fail","op":"put","status":503,"code":"ServiceUnavailable","count":-1})",
         "ServiceUnavailable", 503},
        {"dropped link", R"({"kind":"drop","op":"put","afterBytes":100000,"count":-1})",
         "NetworkError", 0},
    };
    // 3u << 20 is 3145728 bytes, well above the drop points of 100000 and 1000000, so the link
    // breaks in the middle of the body.
    const std::string path = makeFile("payload.bin", 3u << 20);
    KtVoOss::ClientConfiguration cfg = config();
    // One second without enough progress counts as a stall, which keeps the held-reply case short:
    // three tries each have to run into this limit.
    cfg.lowSpeedTimeSec = 1;
    cfg.maxRetries = 2;
    auto client = makeClient(cfg);
    for (const Row& r : rows) {
        ASSERT_TRUE(command("{\"cmd\":\"clearFaults\"}").isEmpty());
        ASSERT_TRUE(fault(r.fault));
        // The log grows over the whole test, so each step counts the requests it added itself.
        const std::size_t before = requests().size();
        auto outcome =
            client->PutObject(PutObjectRequest(kBucket, "payload.bin", fileStream(path)));
        ASSERT_FALSE(outcome.isSuccess()) << r.what;
        EXPECT_EQ(outcome.error().code(), r.code) << r.what << ": " << outcome.error().message();
        // The dropped link expects 0, as no HTTP reply arrived to take a status from.
        EXPECT_EQ(outcome.error().httpStatus(), r.status) << r.what;
        // Bounded: the first try and maxRetries more.
        EXPECT_EQ(requests().size() - before, 3u) << r.what;
    }
    // Checked after nine failed tries, three for each row: a cut-off or refused body must not
    // leave a partial object behind.
    EXPECT_FALSE(object("payload.bin").value("exists").toBool());

    // A held reply stalls the transfer and fails it (a small body: libcurl's
    // speed average would remember a large one for a few seconds).
    command("{\"cmd\":\"clearFaults\"}");
    ASSERT_TRUE(fault(R"({"kind":"hold","op":"put","count":-1})"));
    std::size_t before = requests().size();
    auto held = client->PutObject(PutObjectRequest(kBucket, "held.txt", textStream("held")));
    // A stall has its own code, distinct from the NetworkError of a broken link.
    EXPECT_EQ(held.error().code(), "NetworkTimeout") << held.error().message();
    EXPECT_EQ(requests().size() - before, 3u);

    // A single dropped link or 5xx is retried and the object arrives whole; the
    // client keeps the usual stall limit, as a loaded machine may pause a
    // healthy transfer for more than a second.
    KtVoOss::ClientConfiguration steady = config();
    // Two retries allow three tries, just enough for the two faults set below: one try is dropped,
    // one gets a 500, and the third must send the body again from its start.
    steady.maxRetries = 2;
    client = makeClient(steady);
    command("{\"cmd\":\"clearFaults\"}");
    ASSERT_TRUE(fault(R"({"kind":"drop","op":"put","afterBytes":1000000})"));
    ASSERT_TRUE(fault(R"({"kind":"fail","op":"put","status":500})"));
    auto outcome = client->PutObject(PutObjectRequest(kBucket, "payload.bin", fileStream(path)));
    ASSERT_TRUE(outcome.isSuccess()) << outcome.error().code();
    // The MD5 of the whole file proves that the retry rewound the stream; continuing from where
    // the dropped try stopped would have stored a tail.
    EXPECT_EQ(object("payload.bin").value("md5").toString().toStdString(), fileMd5(path));

    // Client errors are not retried; a corrupted store fails the CRC check.
    ASSERT_TRUE(fault(R"({"kind":"corrupt","op":"put"})"));
    outcome = client->PutObject(PutObjectRequest(kBucket, "payload.bin", fileStream(path)));
    EXPECT_EQ(outcome.error().code(), "CrcMismatch");
    // The server did answer this upload, so the error must carry its request id even though the
    // client itself found the mismatch.
    EXPECT_FALSE(outcome.error().requestId().empty());
}

// Feeds in arguments the client must reject by itself. Status 0 for each row and the request count
// at the end show that nothing went out for them.
TEST_F(OssPut, RefusedBeforeAnyRequest) {
    struct Row {
        const char* what;
        // Some endpoints are put together at run time from the port, so the row must own the text;
        // a const char* would point into a destroyed temporary.
        std::string endpoint;
        const char* bucket;
        const char* key;
        const char* code;
    } rows[] = {
        {"http", "http://r1.localhost:" + std::to_string(m_server.port()), kBucket, "k",
         "InvalidEndpoint"},
        {"IP endpoint", "https://127.0.0.1:" + std::to_string(m_server.port()), kBucket, "k",
         "InvalidEndpoint"},
        {"empty region", "https://.localhost", kBucket, "k", "InvalidEndpoint"},
        {"bad bucket", m_server.endpoint(), "Bad_Bucket", "k", "InvalidBucketName"},
        {"empty key", m_server.endpoint(), kBucket, "", "InvalidObjectName"},
        {"bad UTF-8 key", m_server.endpoint(), kBucket, "\xFF", "InvalidObjectName"},
        {"user info", "https://user:" + std::string(kSecret) + "@r1.localhost", kBucket, "k",
         "InvalidEndpoint"},
    };
    for (const Row& r : rows) {
        // Building the client with a bad endpoint is allowed; the error shows up in the outcome of
        // the first upload.
        OssClient client(r.endpoint, kKeyId, kSecret, kToken, config());
        auto outcome = client.PutObject(PutObjectRequest(r.bucket, r.key, textStream("x")));
        EXPECT_EQ(outcome.error().code(), r.code) << r.what;
        EXPECT_EQ(outcome.error().httpStatus(), 0) << r.what;
    }
    auto client = makeClient();
    client->DisableRequest();
    EXPECT_EQ(client->PutObject(PutObjectRequest(kBucket, "k", textStream("x"))).error().code(),
              "RequestDisabled");
    client->EnableRequest();
    EXPECT_TRUE(client->PutObject(PutObjectRequest(kBucket, "k", textStream("x"))).isSuccess());
    // The one request is the upload after EnableRequest. Any table row or the disabled upload
    // reaching the server would raise the count.
    EXPECT_EQ(requests().size(), 1u);
}

// Credentials come from a service's reply; a line break in one would put a
// header of its own on the wire. Refused before any request, named but never shown.
TEST_F(OssPut, CredentialsWithControlCharactersAreRefused) {
    // Sent unchecked in a header value, this would end that header and begin another. The name
    // X-Injected also serves as a marker to search the log for.
    const std::string injected = "\r\nX-Injected: yes";
    // The NUL row passes an explicit length because a string built from a plain literal stops at
    // the first NUL and would add nothing to the token.
    struct Row {
        const char* what;
        std::string keyId, secret, token;
    } rows[] = {
        {"security token", kKeyId, kSecret, kToken + injected},
        {"access key id", kKeyId + injected, kSecret, kToken},
        {"access key secret", kKeyId, std::string(kSecret) + "\n", kToken},
        {"security token", kKeyId, kSecret, kToken + std::string("\0X-Injected", 12)},
        {"security token", kKeyId, kSecret, std::string("\x1b") + kToken},
    };
    const std::string file = makeFile("a.bin", 1000);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Taken before the client is built, so the refusal is counted whether it is logged by the
        // constructor or by the first upload.
        const std::size_t before = logLines().size();
        OssClient client(m_server.endpoint(), r.keyId, r.secret, r.token, config());
        const auto put = client.PutObject(PutObjectRequest(kBucket, "k", textStream("x")));
        EXPECT_EQ(put.error().code(), "InvalidCredentials");
        EXPECT_EQ(put.error().httpStatus(), 0);
        EXPECT_EQ(put.error().message(),
                  std::string("the ") + r.what + " holds a control character");
        // The resumable upload has to be refused as well, with a valid file, so that the
        // credentials are the reason.
        const auto resumed =
            client.ResumableUploadObject(KtVoOss::UploadObjectRequest(kBucket, "k2", file));
        EXPECT_EQ(resumed.error().code(), "InvalidCredentials");
        const auto lines = logLines();
        int refused = 0;
        for (std::size_t i = before; i < lines.size(); ++i) {
            // Adds 1 for each line that holds the refusal text. Two uploads are attempted with
            // each client, yet the total must be 1: the refusal is logged once per client, not
            // once per call.
            refused += lines[i].find("client credentials refused: the " + std::string(r.what) +
                                     " holds a control character") != std::string::npos;
            EXPECT_EQ(lines[i].find("X-Injected"), std::string::npos) << lines[i];
            // The credential named in the message must not be quoted in it, and neither may the
            // token, which is part of each row.
            EXPECT_EQ(lines[i].find(kToken), std::string::npos) << lines[i];
        }
        EXPECT_EQ(refused, 1);
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(object("k").value("exists").toBool());
}

TEST_F(OssPut, TlsIsAlwaysVerified) {
    KtVoOss::ClientConfiguration cfg = config();
    // Builds a new client for every call, so a changed caFile or SSL_CERT_DIR applies to the next
    // upload and no open connection from an earlier call can hide a failed check.
    auto put = [&](const KtVoOss::ClientConfiguration& c, const std::string& endpoint) {
        OssClient client(endpoint, kKeyId, kSecret, kToken, c);
        return client.PutObject(PutObjectRequest(kBucket, "tls.txt", textStream("tls")));
    };
    EXPECT_TRUE(put(cfg, m_server.endpoint()).isSuccess());

    // The server's own certificate as the trusted file passes (partial chains are accepted).
    cfg.caFile = m_server.pki().serverCert;
    EXPECT_TRUE(put(cfg, m_server.endpoint()).isSuccess());

    // With no CA file, the system's CA folder is what is trusted.
    const QString systemDir = QString::fromStdString(m_workDir) + "/system-certs";
    QDir().mkpath(systemDir);
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(m_server.pki().caCert), systemDir + "/test-ca.pem"));
    // OpenSSL looks up certificates in a folder by names derived from the subject's hash. Rehash
    // creates those links; with just test-ca.pem in the folder the CA would not be found.
    ASSERT_TRUE(runTool({"openssl", "rehash", systemDir.toStdString()}, 20000));
    const QByteArray oldDir = qgetenv("SSL_CERT_DIR");
    qputenv("SSL_CERT_DIR", systemDir.toUtf8());
    cfg.caFile.clear();
    // EXPECT rather than ASSERT matters here: an ASSERT would leave the test at once and skip
    // restoring the environment variable below.
    EXPECT_TRUE(put(cfg, m_server.endpoint()).isSuccess());
    // A null array means the variable was unset, an empty one that it was set to nothing, and each
    // is put back as it was. This must happen before the table, where the "system store only" row
    // relies on the test CA no longer being trusted.
    if (oldDir.isNull())
        qunsetenv("SSL_CERT_DIR");
    else
        qputenv("SSL_CERT_DIR", oldDir);

    // Each row breaks one part of the check: the issuer in the first two, the host name in the
    // third, since a certificate for "*.r1.localhost" doesn't cover a host under r2, and the CA
    // file itself in the last, which must not fall back to another store.
    struct Row {
        const char* what;
        std::string caFile;
        std::string endpoint;
    } rows[] = {
        {"unrelated CA", m_server.pki().otherCaCert, m_server.endpoint()},
        {"system store only", "", m_server.endpoint()},
        {"wrong host", m_server.pki().caCert,
         "https://r2.localhost:" + std::to_string(m_server.port())},
        {"missing CA file", m_workDir + "/none.pem", m_server.endpoint()},
    };
    const std::size_t before = requests().size();
    for (const Row& r : rows) {
        cfg.caFile = r.caFile;
        auto outcome = put(cfg, r.endpoint);
        EXPECT_EQ(outcome.error().code(), "TlsError")
            << r.what << ": " << outcome.error().message();
    }
    // The failure must come during the handshake, before any request with its signature and token
    // is sent.
    EXPECT_EQ(requests().size(), before);
}

TEST_F(OssPut, SdkCountsItsUsers) {
    // SetUp holds one count; a client keeps the transport alive even past the last shutdown.
    auto client = makeClient();
    // The count goes 1, 2 here, then 1 and 0 with the next two shutdowns; the third finds nothing
    // left to release.
    KtVoOss::InitializeSdk();
    KtVoOss::ShutdownSdk();
    KtVoOss::ShutdownSdk();
    KtVoOss::ShutdownSdk();  // more shutdowns than starts do no harm
    EXPECT_TRUE(client->PutObject(PutObjectRequest(kBucket, "a", textStream("a"))).isSuccess());
    // Lets go of the last user, so the InitializeSdk that follows has to bring the transport up
    // again from nothing, and the second upload proves that it can.
    client.reset();
    KtVoOss::InitializeSdk();  // TearDown's ShutdownSdk balances this one
    EXPECT_TRUE(
        makeClient()->PutObject(PutObjectRequest(kBucket, "b", textStream("b"))).isSuccess());
}

// The layer's log at level 5 during the paths above and below holds no credential
// (checked for every test in TearDown); here: it does say what happened.
TEST_F(OssPut, LogTellsWhatHappened) {
    auto client = makeClient();
    ASSERT_TRUE(
        client->PutObject(PutObjectRequest(kBucket, "logged.txt", textStream("abc"))).isSuccess());
    // A second client with a wrong secret provides the failure whose code and request id are
    // looked for in the log; its success is not expected.
    auto wrong = makeClient("bad");
    auto outcome = wrong->PutObject(PutObjectRequest(kBucket, "logged.txt", textStream("abc")));
    // The bucket appears as part of the host name, not of the path, so the full URL in the log
    // also shows how the address was formed.
    EXPECT_TRUE(logContains("PUT https://test-bucket.r1.localhost:" +
                            std::to_string(m_server.port()) + "/logged.txt -> 200"));
    EXPECT_TRUE(logContains("SignatureDoesNotMatch"));
    EXPECT_TRUE(logContains(outcome.error().requestId()));
    EXPECT_TRUE(logContains("curl: "));  // the transport's own text lines come through the callback
}

// libcurl never writes to the process's stderr, whatever the log level.
TEST(OssQuiet, DISABLED_ChildRequests) {
    // The body is meant for the child process started by CurlStaysOffStderr. If disabled tests are
    // run directly, the role is not set and the test skips itself, as the endpoint variables would
    // be missing.
    if (KtVoTest::childRole() != "quiet") GTEST_SKIP();
    // This is a plain TEST without the fixture, so it must start and shut down the SDK itself.
    KtVoOss::InitializeSdk();
    const std::string endpoint = qEnvironmentVariable("KTVO_OSS_ENDPOINT").toStdString();
    const std::string ca = qEnvironmentVariable("KTVO_OSS_CA").toStdString();
    const std::string otherCa = qEnvironmentVariable("KTVO_OSS_OTHER_CA").toStdString();
    // Runs the same four uploads at a low and a high log level, as either one could make the
    // transport print something.
    for (int level : {0, 6}) {
        KtVoOss::SetLogLevel(level);
        KtVoOss::ClientConfiguration cfg;
        // Three of the four uploads are meant to fail, so retries would just add time.
        cfg.maxRetries = 0;
        cfg.caFile = ca;
        OssClient good(endpoint, kKeyId, kSecret, kToken, cfg);
        EXPECT_TRUE(
            good.PutObject(PutObjectRequest(kBucket, "quiet", textStream("x"))).isSuccess());
        OssClient wrongSecret(endpoint, kKeyId, "wrong", kToken, cfg);
        EXPECT_FALSE(
            wrongSecret.PutObject(PutObjectRequest(kBucket, "quiet", textStream("x"))).isSuccess());
        cfg.caFile = otherCa;
        OssClient untrusted(endpoint, kKeyId, kSecret, kToken, cfg);
        EXPECT_FALSE(
            untrusted.PutObject(PutObjectRequest(kBucket, "quiet", textStream("x"))).isSuccess());
        // substr(5) cuts "https" off the endpoint and keeps "://" and the rest, so the result is
        // the same address with the http scheme.
        OssClient plain("http" + endpoint.substr(5), kKeyId, kSecret, kToken, cfg);
        EXPECT_FALSE(
            plain.PutObject(PutObjectRequest(kBucket, "quiet", textStream("x"))).isSuccess());
    }
    KtVoOss::ShutdownSdk();
}

// Uses a child process because libcurl would write to the real stderr of its process, which can be
// captured in full from outside. The server stays in this process's fixture, and the child learns
// its address and certificates from the environment.
TEST_F(OssPut, CurlStaysOffStderr) {
    QProcessEnvironment env;
    env.insert("KTVO_OSS_ENDPOINT", QString::fromStdString(m_server.endpoint()));
    env.insert("KTVO_OSS_CA", QString::fromStdString(m_server.pki().caCert));
    env.insert("KTVO_OSS_OTHER_CA", QString::fromStdString(m_server.pki().otherCaCert));
    auto r = KtVoTest::runChild("OssQuiet.DISABLED_ChildRequests", "quiet", env);
    // Checked first, as the exit code means nothing for a child that did not end by itself.
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // GoogleTest also exits with 0 when the filter matches no test or the test is skipped; this
    // line in the output proves that the uploads really ran.
    EXPECT_TRUE(r.out.contains("[       OK ]")) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

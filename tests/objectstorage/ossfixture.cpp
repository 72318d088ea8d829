/*
 * Starts a loopback server and the storage layer before each test, and afterwards searches the
 * captured log for secrets before shutting both down. Clients take their endpoint and CA file from
 * the running server, so they can be made only once SetUp has succeeded. Tests look at the server
 * in two ways: JSON commands ask for its stored state, and its request log is read from disk. Log
 * lines arrive through a callback into a vector guarded by a mutex.
 */
#include "ossfixture.h"

#include "ktvotest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTime>

#include <cstdio>

#include <fstream>
#include <random>

namespace KtVoOssTest {

void OssFixture::SetUp() {
    KtVoOss::InitializeSdk();
    // The callback holds its own reference to the vector, but it also locks the fixture's mutex
    // through `this`. It therefore has to be removed before the fixture goes, which TearDown does
    // first.
    auto sink = m_log;
    KtVoOss::SetLogLevel(5);
    KtVoOss::SetLogCallback([this, sink](KtVoOss::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        // KTVO_OSS_TEST_ECHO=1 shows the layer's log with times, to follow a test.
        static const bool echo = qEnvironmentVariableIsSet("KTVO_OSS_TEST_ECHO");
        // Printing happens under the lock, so lines from different threads do not mix.
        if (echo)
            std::printf("%s %s\n",
                        QTime::currentTime().toString("HH:mm:ss.zzz").toUtf8().constData(),
                        line.c_str());
        sink->push_back(line);
    });
    m_workDir = (KtVoTest::tempRoot() + "/oss").toStdString();
    OssServer::Options o;
    o.workDir = m_workDir;
    o.creds = {{kKeyId, kSecret, kToken}};
    o.pageSize = pageSize();
    std::string why;
    // A failure here skips the test body, but GoogleTest still runs TearDown, which must cope with
    // a server that never started.
    ASSERT_TRUE(m_server.start(o, why)) << why;
}

void OssFixture::TearDown() {
    KtVoOss::SetLogCallback(nullptr);
    KtVoOss::SetLogLevel(0);
    // Whatever a test did, the layer's log never shows a credential or a signature.
    std::vector<std::string> secrets = {kKeyId, kSecret, kToken, "Authorization", "Signature="};
    // Signatures differ from request to request, so the values to search for come from the
    // server's own log.
    for (const QJsonObject& r : requests())
        if (r.contains("sig")) secrets.push_back(r.value("sig").toString().toStdString());
    for (const std::string& line : logLines())
        for (const std::string& s : secrets)
            EXPECT_EQ(line.find(s), std::string::npos)
                << "log line holds \"" << s << "\": " << line;
    m_server.stop();
    KtVoOss::ShutdownSdk();
}

// The CA file lets the client verify the server's test certificate. Retry delays of 20 to 100 ms
// keep tests that provoke retries short.
KtVoOss::ClientConfiguration OssFixture::config() const {
    KtVoOss::ClientConfiguration cfg;
    cfg.caFile = m_server.pki().caCert;
    cfg.connectTimeoutMs = 5000;
    cfg.lowSpeedTimeSec = 10;
    cfg.retryDelayMs = 20;
    cfg.retryMaxDelayMs = 100;
    return cfg;
}

// The key id stays fixed, so passing another secret or token gives a client whose credentials do
// not match those given to the server.
std::unique_ptr<KtVoOss::OssClient> OssFixture::makeClient(const std::string& secret,
                                                           const std::string& token) const {
    return std::make_unique<KtVoOss::OssClient>(m_server.endpoint(), kKeyId, secret, token,
                                                config());
}

std::unique_ptr<KtVoOss::OssClient> OssFixture::makeClient(
    const KtVoOss::ClientConfiguration& cfg) const {
    return std::make_unique<KtVoOss::OssClient>(m_server.endpoint(), kKeyId, kSecret, kToken, cfg);
}

std::string OssFixture::makeFile(const std::string& name, std::size_t size, unsigned seed) const {
    const std::string path = (KtVoTest::tempRoot() + "/files/").toStdString() + name;
    // The name may contain subfolders, as the whole parent path is created.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::mt19937_64 rng(seed);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // One block is 8192 * 8 = 65536 bytes, so a file of 100000 bytes is written as 65536 and then
    // 34464. The same size and seed give the same bytes again; size 0 leaves an empty file.
    std::vector<std::uint64_t> block(8192);
    std::size_t left = size;
    while (left) {
        for (auto& v : block) v = rng();
        std::size_t n = std::min(left, block.size() * sizeof(std::uint64_t));
        f.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        left -= n;
    }
    return path;
}

// Reads the file through the hash as a stream and returns lower-case hex, or an empty string when
// the file cannot be opened.
std::string OssFixture::fileMd5(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(&f);
    return h.result().toHex().toStdString();
}

std::string OssFixture::checkpointDir() const {
    return (KtVoTest::tempRoot() + "/checkpoints/lesson/file").toStdString();
}

// A folder that does not exist yet gives an empty list, the same as one without files.
std::vector<std::string> OssFixture::checkpointFiles() const {
    std::vector<std::string> out;
    for (const QString& n : QDir(QString::fromStdString(checkpointDir())).entryList(QDir::Files))
        out.push_back(n.toStdString());
    return out;
}

// A missing or unparsable reply becomes an empty object, so callers see absent members and no
// error.
QJsonObject OssFixture::command(const QString& json) {
    std::string reply = m_server.command(json.toStdString());
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
}

bool OssFixture::fault(const QString& faultJson) {
    std::string reply =
        m_server.command("{\"cmd\":\"fault\",\"fault\":" + faultJson.toStdString() + "}");
    // Only the exact empty object means the fault was accepted; a timeout yields an empty string
    // and so false.
    return reply == "{}";
}

namespace {
// Qt writes JSON documents with an array or object at the root, so the string is wrapped in an
// array and the brackets are cut off again: a"b becomes ["a\"b"] and then "a\"b", quotes included.
QString jsonText(const std::string& s) {
    return QString::fromUtf8(
               QJsonDocument(QJsonArray{QString::fromStdString(s)}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}
}  // namespace

QJsonObject OssFixture::object(const std::string& key, const std::string& bucket) {
    return command("{\"cmd\":\"object\",\"bucket\":" + jsonText(bucket) +
                   ",\"key\":" + jsonText(key) + "}");
}

QJsonArray OssFixture::uploads(const std::string& key, const std::string& bucket) {
    return command("{\"cmd\":\"uploads\",\"bucket\":" + jsonText(bucket) +
                   ",\"key\":" + jsonText(key) + "}")
        .value("uploads")
        .toArray();
}

std::vector<QJsonObject> OssFixture::requests() const {
    std::vector<QJsonObject> out;
    QFile f(QString::fromStdString(m_server.logPath()));
    if (!f.open(QIODevice::ReadOnly)) return out;
    // The log holds one JSON object per line; the final newline leaves an empty piece, which is
    // skipped.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
    return out;
}

std::vector<std::string> OssFixture::logLines() const {
    std::lock_guard<std::mutex> lock(m_logMutex);
    // Returns a copy made under the lock, so callers can walk it while the callback appends more.
    return *m_log;
}

bool OssFixture::logContains(const std::string& text) const {
    for (const std::string& l : logLines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// The result carries a plain pointer to this record, so the record must outlive the transfer that
// uses it.
KtVoOss::TransferProgress ProgressRecord::handler() {
    KtVoOss::TransferProgress tp;
    tp.userData = this;
    tp.handler = [](std::size_t inc, std::int64_t transferred, std::int64_t total, void* ud) {
        auto* self = static_cast<ProgressRecord*>(ud);
        std::lock_guard<std::mutex> lock(self->mutex);
        // Progress must strictly grow: 100 followed by 100 already clears the flag, and nothing
        // sets it again.
        if (!self->transferred.empty() && transferred <= self->transferred.back())
            self->monotonic = false;
        self->transferred.push_back(transferred);
        self->incrementSum += static_cast<std::int64_t>(inc);
        self->total = total;
    };
    return tp;
}

}  // namespace KtVoOssTest

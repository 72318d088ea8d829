#pragma once

// Fixture of the storage tests: a running loopback server, the layer's log
// captured at level 5, and helpers to look at what the server stored and logged.
#include "objectstorage.h"
#include "ossserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KtVoOssTest {

constexpr const char* kKeyId = "KTVOTESTKEY0001";
constexpr const char* kSecret = "Secret/Value+With=Signs0123456789";
constexpr const char* kToken = "SecurityToken-abcdefghijklmnopqrstuvwxyz-0123456789";
constexpr const char* kBucket = "test-bucket";

class OssFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Part-list page size of the server a fixture starts.
    virtual int pageSize() const { return 1000; }

    KtVoOss::ClientConfiguration config() const;
    std::unique_ptr<KtVoOss::OssClient> makeClient(const std::string& secret = kSecret,
                                                   const std::string& token = kToken) const;
    std::unique_ptr<KtVoOss::OssClient> makeClient(const KtVoOss::ClientConfiguration& cfg) const;

    // A file of `size` pseudo-random bytes under the test's temporary root.
    std::string makeFile(const std::string& name, std::size_t size, unsigned seed = 1) const;
    static std::string fileMd5(const std::string& path);
    std::string checkpointDir() const;
    std::vector<std::string> checkpointFiles() const;  // names in checkpointDir()

    QJsonObject command(const QString& json);
    bool fault(const QString& faultJson);
    // {exists, size, md5} of a stored object.
    QJsonObject object(const std::string& key, const std::string& bucket = kBucket);
    // Stored parts of the uploads of a key: {id, parts:[{n,size,etag}]}.
    QJsonArray uploads(const std::string& key, const std::string& bucket = kBucket);
    // The server's request log, oldest first.
    std::vector<QJsonObject> requests() const;

    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;

    OssServer m_server;
    std::string m_workDir;

private:
    mutable std::mutex m_logMutex;
    std::shared_ptr<std::vector<std::string>> m_log = std::make_shared<std::vector<std::string>>();
};

// Progress calls seen by a handler.
struct ProgressRecord {
    std::mutex mutex;
    std::vector<std::int64_t> transferred;
    std::int64_t incrementSum = 0;
    std::int64_t total = -1;
    bool monotonic = true;

    KtVoOss::TransferProgress handler();
};

}  // namespace KtVoOssTest

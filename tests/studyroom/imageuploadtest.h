#pragma once

// The image upload suites' seam: the loopback https service handing out
// credentials, the storage layer's loopback server storing (region r1) and a
// second one in region r2 playing the acceleration endpoint, a CA file
// trusted for all three, the session of lesson 12345, a coordinator made by
// the case, pictures of random bytes, and a capture of the log that must
// never show a credential or the login token.
#include "aliossuploadmanager.h"
#include "httpservice.h"
#include "logcapture.h"
#include "ossserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>

namespace ImageUploadTest {

constexpr char kKeyId[] = "KTVOIMAGEKEYID0001";
constexpr char kSecret[] = "Image/Secret+Value=0123456789abcdef";
constexpr char kSecurityToken[] = "ImageSecurityToken-0123456789-abcdefghij";
constexpr char kBucket[] = "test-bucket";
constexpr int kLesson = 12345;
// A login token with the characters that break a query pasted together by hand.
constexpr char kToken[] = "acc+tok&x=1%25 \xe4\xbb\xa4/?#";
constexpr char kCredentialPath[] = "/vo-api/vo-vantis/ossSts/getToken";

// A credential reply: {"code":"0","data":{...}} with `set` merged into "data"
// and the members named in `drop` left out.
QJsonObject credentialReply(const QJsonObject& set = {}, const QStringList& drop = {});

// A file of `size` pseudo-random bytes; its path.
QString makePicture(const QString& path, int size = 48 * 1024, unsigned seed = 1);
QString md5Of(const QString& path);

class ImageUploadFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The storage settings of the servers: domain, acceleration endpoint, CA file.
    ObjectStorageSettings settings() const;
    // Answers the credential request with `reply` (`times` times, -1 always).
    void answerCredentials(const QJsonObject& reply, int times = -1);
    // The coordinator; its first credential request goes out at once.
    CAliOSSUploadThread* start(const ObjectStorageSettings& storage);
    CAliOSSUploadThread* start() { return start(settings()); }
    // Queues a job as the manager does.
    void add(const QString& path, int type = OSSUploadInfo::UploadType_WonderfulMoment,
             const QString& activity = QString());
    // Waits until `count` results came out; false on the time-out.
    bool waitResults(int count, int ceilingMs = 30000);
    QList<OSSUploadInfo> results() const;
    // Waits until the credential service has answered `count` requests.
    bool waitCredentialRequests(int count, int ceilingMs = 20000);
    int credentialRequests();
    QJsonArray credentialRequestLog();

    // A storage server's command, and {exists, size, md5} of a stored object.
    static QJsonObject command(KtVoOssTest::OssServer& server, const QJsonObject& cmd);
    static QJsonObject object(KtVoOssTest::OssServer& server, const QString& key);
    // The keys of the successful PUTs a server logged, in order.
    static QStringList storedKeys(const KtVoOssTest::OssServer& server);
    static QList<QJsonObject> storageRequests(const KtVoOssTest::OssServer& server);
    // Makes every (count -1) or the next `count` PUTs of a server fail.
    static void failPuts(KtVoOssTest::OssServer& server, const QString& code, int status,
                         int count);
    // "https://test-bucket.<host of the server>/"
    static QString objectBase(const KtVoOssTest::OssServer& server);

    // The object key of a result's URL on a server.
    static QString keyOf(const KtVoOssTest::OssServer& server, const QString& url);
    QString pictureDir() const;

    KtVoTest::HttpService service{KtVoTest::HttpService::Mode::Https};
    KtVoOssTest::OssServer oss;
    KtVoOssTest::OssServer accelerate;
    QString caBundle;
    std::unique_ptr<KtVoTest::LogCapture> log;
    std::unique_ptr<CAliOSSUploadThread> upload;
    std::unique_ptr<QSignalSpy> finished;
};

}  // namespace ImageUploadTest

/*
 * Gives the image upload cases one ready environment: three loopback servers, a session written
 * into the shared core object, and a coordinator whose results are recorded by a signal spy. A
 * case registers credential answers, calls start, queues pictures with add, and waits on the spy
 * or on the service's request list. What reached storage is read back from each server's JSON log
 * or asked for by command. Teardown destroys the coordinator before it searches both logs for
 * secrets, then puts the core's session fields into a neutral state.
 */
#include "imageuploadtest.h"

#include "imageosslog.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>

#include <random>

namespace ImageUploadTest {

// Members of `set` replace defaults of the same name, and removal runs last, so a name given in
// both `set` and `drop` ends up missing.
QJsonObject credentialReply(const QJsonObject& set, const QStringList& drop) {
    QJsonObject data{{"accessKeyId", kKeyId},
                     {"accessKeySecret", kSecret},
                     {"bucket", kBucket},
                     {"securityToken", kSecurityToken},
                     {"region", "r1"},
                     {"expiration", "2099-01-01T00:00:00Z"}};
    for (auto it = set.begin(); it != set.end(); ++it) data.insert(it.key(), it.value());
    for (const QString& name : drop) data.remove(name);
    return QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}};
}

// The generator is seeded by the caller, so equal size and seed give equal bytes and thus an equal
// MD5. A case that needs distinct pictures must vary one of them. An empty path reports that the
// file could not be written in full.
QString makePicture(const QString& path, int size, unsigned seed) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != size)
        return QString();
    return path;
}

// An unreadable file gives an empty string, not the MD5 of no data.
QString md5Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns a bool and fills `why` because gtest's ASSERT macros need a void function; SetUp makes
// the assertion. Each server needs its own work folder.
bool startServer(KtVoOssTest::OssServer& server, const QString& dir, const char* region,
                 std::string& why) {
    KtVoOssTest::OssServer::Options options;
    options.workDir = dir.toStdString();
    options.region = region;
    options.creds = {{kKeyId, kSecret, kSecurityToken}};
    return server.start(options, why);
}

}  // namespace

void ImageUploadFixture::SetUp() {
    // The capture comes first: TearDown reads it without a null check, also after a failed
    // assertion below or the early return of a child.
    log = std::make_unique<KtVoTest::LogCapture>();
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.accessToken = QString::fromUtf8(kToken);
    core->m_courseInfo.lessonId = kLesson;
    // A child of a case works with its parent's servers.
    if (!KtVoTest::childRole().isEmpty()) return;
    std::string why;
    ASSERT_TRUE(startServer(oss, KtVoTest::tempRoot() + QStringLiteral("/oss-main"), "r1", why)) << why;
    ASSERT_TRUE(startServer(accelerate, KtVoTest::tempRoot() + QStringLiteral("/oss-accelerate"),
                            "r2", why))
        << why;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    caBundle = KtVoTest::tempRoot() + QStringLiteral("/trusted.pem");
    QFile bundle(caBundle);
    ASSERT_TRUE(bundle.open(QIODevice::WriteOnly));
    // The added newlines keep each PEM block starting on its own line, even if a certificate file
    // lacks a final one.
    bundle.write(readAll(QString::fromStdString(oss.pki().caCert)) + "\n" +
                 readAll(QString::fromStdString(accelerate.pki().caCert)) + "\n" +
                 readAll(service.caFile()));
    bundle.close();

    core->m_appConfig.urls.apiUrl = service.url(QStringLiteral("/vo-api"));
}

void ImageUploadFixture::TearDown() {
    // The spy goes before the object it watches, and both go before the logs are read, so lines
    // written while the coordinator shuts down are searched too.
    finished.reset();
    upload.reset();
    // Whatever a case did, no credential and no login token reached a log.
    const QString token = QString::fromUtf8(kToken);
    // The token is looked for raw and percent-encoded, since inside a query it would appear only
    // in the encoded form.
    const QStringList secrets = {QString::fromLatin1(kKeyId), QString::fromLatin1(kSecret),
                                 QString::fromLatin1(kSecurityToken), token,
                                 QString::fromLatin1(QUrl::toPercentEncoding(token))};
    const QString libraryLog = QString::fromUtf8(readAll(ImageOssLog::filePathForSession()));
    for (const QString& secret : secrets) {
        for (const QString& line : log->lines())
            EXPECT_FALSE(line.contains(secret)) << "log line holds a secret: " << line.toStdString();
        EXPECT_FALSE(libraryLog.contains(secret)) << "the storage log holds " << secret.toStdString();
    }
    log.reset();
    oss.stop();
    accelerate.stop();
    CKtVoCore* core = CKtVoCore::instance();
    // The core outlives the fixture, so its address must not keep naming this case's service, nor
    // its session this login and lesson.
    core->m_appConfig.urls.apiUrl = QStringLiteral("http://127.0.0.1:9/vo-api");
    core->m_loginInfo.accessToken.clear();
    core->m_courseInfo.lessonId = 0;
}

// The ports are asked for at call time, so this belongs after SetUp has started the servers.
ObjectStorageSettings ImageUploadFixture::settings() const {
    ObjectStorageSettings s;
    s.publicDomain = QStringLiteral("localhost:%1").arg(oss.port());
    s.accelerateEndpoint = QStringLiteral("r2.localhost:%1").arg(accelerate.port());
    s.caFile = caBundle;
    return s;
}

// A failed assertion here leaves only this helper; the case itself runs on.
void ImageUploadFixture::answerCredentials(const QJsonObject& reply, int times) {
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(QString::fromLatin1(kCredentialPath)),
                                KtVoTest::HttpReply(200).json(reply), times));
}

// The spy is attached after construction, which loses no result because jobs arrive only through
// add.
CAliOSSUploadThread* ImageUploadFixture::start(const ObjectStorageSettings& storage) {
    upload = std::make_unique<CAliOSSUploadThread>(nullptr, storage);
    upload->setDeleteAfterUpload(true);
    finished = std::make_unique<QSignalSpy>(upload.get(), &CAliOSSUploadThread::sigUploadFinished);
    return upload.get();
}

// Needs a preceding start, as `upload` is used without a check.
void ImageUploadFixture::add(const QString& path, int type, const QString& activity) {
    OSSUploadInfo info;
    info.uploadType = type;
    info.filePath = path;
    info.activityId = activity;
    emit upload->sigAddUploadFile(info);
}

// Without a coordinator this runs into the time-out. More results than `count` also satisfy it, so
// a case that forbids extras must check the size of results().
bool ImageUploadFixture::waitResults(int count, int ceilingMs) {
    return KtVoTest::waitFor([&] { return finished && finished->count() >= count; }, ceilingMs);
}

QList<OSSUploadInfo> ImageUploadFixture::results() const {
    QList<OSSUploadInfo> out;
    if (finished)
        for (const QList<QVariant>& args : *finished) out.append(args.at(0).value<OSSUploadInfo>());
    return out;
}

QJsonArray ImageUploadFixture::credentialRequestLog() {
    QJsonArray out;
    for (const QJsonValue& r : service.requests())
        if (r.toObject().value("path").toString() == QLatin1String(kCredentialPath)) out.append(r);
    return out;
}

// Requests still in flight are left out, so one whose reply is held back shows in
// credentialRequestLog but not in this count.
int ImageUploadFixture::credentialRequests() {
    int n = 0;
    for (const QJsonValue& r : credentialRequestLog())
        if (r.toObject().value("state").toString() != QLatin1String("in_flight")) ++n;
    return n;
}

bool ImageUploadFixture::waitCredentialRequests(int count, int ceilingMs) {
    return KtVoTest::waitFor([&] { return credentialRequests() >= count; }, ceilingMs);
}

QJsonObject ImageUploadFixture::command(KtVoOssTest::OssServer& server, const QJsonObject& cmd) {
    const std::string reply =
        server.command(QJsonDocument(cmd).toJson(QJsonDocument::Compact).toStdString());
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
}

QJsonObject ImageUploadFixture::object(KtVoOssTest::OssServer& server, const QString& key) {
    return command(server, QJsonObject{{"cmd", "object"}, {"bucket", kBucket}, {"key", key}});
}

// The log is read anew on each call, one JSON object per line. A line that does not parse still
// takes a place in the list, as an empty object.
QList<QJsonObject> ImageUploadFixture::storageRequests(const KtVoOssTest::OssServer& server) {
    QList<QJsonObject> out;
    for (const QByteArray& line : readAll(QString::fromStdString(server.logPath())).split('\n'))
        if (!line.isEmpty()) out.append(QJsonDocument::fromJson(line).object());
    return out;
}

// A key stored twice is listed twice; failed PUTs and other operations are skipped.
QStringList ImageUploadFixture::storedKeys(const KtVoOssTest::OssServer& server) {
    QStringList keys;
    for (const QJsonObject& r : storageRequests(server))
        if (r.value("op").toString() == QLatin1String("put") && r.value("status").toInt() == 200)
            keys.append(r.value("key").toString());
    return keys;
}

void ImageUploadFixture::failPuts(KtVoOssTest::OssServer& server, const QString& code, int status,
                                  int count) {
    const QJsonObject reply = command(
        server, QJsonObject{{"cmd", "fault"},
                            {"fault", QJsonObject{{"kind", "fail"}, {"op", "put"}, {"code", code},
                                                  {"status", status}, {"count", count}}}});
    EXPECT_FALSE(reply.contains("error")) << QJsonDocument(reply).toJson().toStdString();
}

QString ImageUploadFixture::objectBase(const KtVoOssTest::OssServer& server) {
    QString endpoint = QString::fromStdString(server.endpoint());
    return QStringLiteral("https://%1.%2/").arg(QLatin1String(kBucket), endpoint.mid(8));
}

// A URL of another server gives an empty key, which lets a case tell which of the two servers took
// the picture.
QString ImageUploadFixture::keyOf(const KtVoOssTest::OssServer& server, const QString& url) {
    const QString base = objectBase(server);
    return url.startsWith(base) ? url.mid(base.size()) : QString();
}

QString ImageUploadFixture::pictureDir() const {
    return KtVoTest::tempRoot() + QStringLiteral("/pictures");
}

}  // namespace ImageUploadTest

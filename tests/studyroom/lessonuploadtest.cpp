/*
 * Runs a CUploader on its own thread against a local storage server and a local HTTP API, and
 * gives upload tests their shared fixture. SetUp starts both servers and points the app's apiUrl
 * at the HTTP one. A test then queues credential replies with answer(), makes a file, builds a run
 * and compares the recorded outcomes with what the servers logged. TearDown searches logs and
 * tracking for the credentials before it stops the servers. For kill tests the same binary runs
 * again as a child process, whose SetUp starts no servers.
 */
#include "lessonuploadtest.h"

#include "api/ktnetworkrequest.h"
#include "imageosslog.h"
#include "ktstore.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "tracking/trackreporter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <random>

namespace LessonUploadTest {

namespace {

// A file that cannot be opened reads as empty, just like a file with no content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

UploaderRun::UploaderRun(const QString& file, const QString& lessonId, const QString& caFile)
    : m_uploader(new CUploader) {
    // The setters run before moveToThread, while the uploader still belongs to the calling thread.
    // The thread is not started here, so nothing is requested yet.
    m_uploader->setFilePath(file);
    m_uploader->setLessonId(lessonId);
    m_uploader->setCaFile(caFile);
    m_uploader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, m_uploader, &CUploader::requestOssInfo);
    // The uploader has no parent, so the end of its thread is what frees it.
    connect(&m_thread, &QThread::finished, m_uploader, &QObject::deleteLater);
    // Passing this as context queues the lambdas to the thread that owns the run. The lists
    // therefore need no lock, but they fill only while that thread processes events.
    connect(m_uploader, &CUploader::sigProgress, this,
            [this](const QString&, float value) { progress.append(value); });
    connect(m_uploader, &CUploader::sigUploadFinished, this,
            [this](const QString& url, const QString& filename, const QString& videoId, bool ok) {
                outcomes.append(Outcome{url, filename, videoId, ok});
            });
}

UploaderRun::~UploaderRun() {
    end();
}

bool UploaderRun::waitFinished(int ceilingMs) {
    // A failed upload also counts as finished, because any outcome ends the wait, whatever its ok
    // value.
    return KtVoTest::waitFor([this] { return !outcomes.isEmpty(); }, ceilingMs);
}

// Can be called more than once: after the first call the thread is finished or m_uploader is null,
// so the destructor's call does no harm.
void UploaderRun::end() {
    if (m_thread.isRunning()) {
        // quit() takes effect only when the running slot returns, and wait() has no time limit.
        // The upload is therefore aborted and paused uploads are woken first.
        m_uploader->abort();
        CUploader::wakePaused();
        m_thread.quit();
        m_thread.wait();
    } else if (!m_thread.isFinished()) {
        // Without a start, finished is never emitted, so deleteLater would not run.
        delete m_uploader;  // never started
    }
    m_uploader = nullptr;
    // Deferred deletes normally wait for an event loop; this carries out those pending in the
    // calling thread at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LessonUploadFixture::SetUp() {
    log = std::make_unique<KtVoTest::LogCapture>();
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();  // queued only, never sent
    QList<TrackEventNode> nodes;
    // Drops events left in the store, so TearDown checks only what this test tracked.
    KtStore::instance().takeAll(nodes);
    // An empty role is the main test process and gets servers and api. The role "kill" gets api
    // only, and other roles stop here with neither.
    if (!KtVoTest::childRole().isEmpty() && KtVoTest::childRole() != QLatin1String("kill")) return;
    if (KtVoTest::childRole().isEmpty()) {
        KtVoOssTest::OssServer::Options options;
        options.workDir = (KtVoTest::tempRoot() + QStringLiteral("/oss")).toStdString();
        options.region = "r1";
        options.creds = {{kKeyId, kSecret, kSecurityToken}};
        std::string why;
        ASSERT_TRUE(oss.start(options, why)) << why;
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
        CKtVoCore::instance()->m_appConfig.urls.apiUrl = service.url(QStringLiteral("/vo-api"));
    }
    api = std::make_unique<CKtNetworkRequest>();
}

// Also runs after a failed SetUp and in child roles. The captured log and the event queue are
// searched before log is released.
void LessonUploadFixture::TearDown() {
    api.reset();
    const QStringList secrets = {QString::fromLatin1(kKeyId), QString::fromLatin1(kSecret),
                                 QString::fromLatin1(kSecurityToken)};
    const QString libraryLog = QString::fromUtf8(readAll(ImageOssLog::videoFilePathForSession()));
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    for (const QString& secret : secrets) {
        for (const QString& line : log->lines())
            EXPECT_FALSE(line.contains(secret)) << "log line holds a secret: " << line.toStdString();
        EXPECT_FALSE(libraryLog.contains(secret)) << "the storage log holds " << secret.toStdString();
        for (const TrackEventNode& node : nodes)
            for (const QString& value : node.event.params())
                EXPECT_FALSE(value.contains(secret)) << "tracking holds " << secret.toStdString();
    }
    log.reset();
    oss.stop();
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = QStringLiteral("http://127.0.0.1:9/vo-api");
}

QJsonObject LessonUploadFixture::credentials(const QString& key, const QString& videoId,
                                             const QJsonObject& set, const QStringList& drop) const {
    QJsonObject data{{"accessKeyId", kKeyId},
                     {"accessKeySecret", kSecret},
                     {"bucket", kBucket},
                     {"securityToken", kSecurityToken},
                     {"videoId", videoId},
                     {"endpoint", QString::fromStdString(oss.endpoint())},
                     {"fileName", key}};
    // Additions come before removals, so a name in both set and drop ends up absent. For example,
    // dropping securityToken leaves six of the seven default fields, still with code "0".
    for (auto it = set.begin(); it != set.end(); ++it) data.insert(it.key(), it.value());
    for (const QString& name : drop) data.remove(name);
    return QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}};
}

void LessonUploadFixture::answer(const QString& lesson, bool refresh,
                                 const KtVoTest::HttpReply& reply, int times) {
    const QString path = QStringLiteral("/vo-api/big-live/aliyun/vod/%1/%2")
                             .arg(lesson, refresh ? QStringLiteral("refreshOSSUploadVideo")
                                                  : QStringLiteral("createOSSUploadVideo"));
    // The path must keep the /vo-api prefix set in SetUp. A failed assertion returns from this
    // helper only; the calling test goes on.
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(path), reply, times));
}

void LessonUploadFixture::answer(const QString& lesson, bool refresh, const QJsonObject& reply,
                                 int times) {
    // The HTTP status is always 200 here, so an API error has to be expressed in the JSON body.
    answer(lesson, refresh, KtVoTest::HttpReply(200).json(reply), times);
}

QList<QJsonObject> LessonUploadFixture::credentialRequests() {
    QList<QJsonObject> out;
    for (const QJsonValue& r : service.requests())
        if (r.toObject().value("path").toString().contains(QLatin1String("/aliyun/vod/")))
            out.append(r.toObject());
    return out;
}

// Returns an empty string if the file cannot be opened or written. The same seed and size give the
// same content, while a sparse file is only sized and reads as zeros.
QString LessonUploadFixture::makeFile(const QString& name, qint64 bytes, bool sparse, unsigned seed) {
    const QString path = KtVoTest::tempRoot() + QStringLiteral("/record/2023-05-01/ai_record/123/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    if (sparse) {
        file.resize(bytes);
        return path;
    }
    std::mt19937 random(seed);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 left = bytes; left > 0;) {
        auto* words = reinterpret_cast<quint32*>(chunk.data());
        for (int i = 0; i < chunk.size() / 4; ++i) words[i] = random();
        // The last chunk may be partial: 2.5 MiB is written as 1, 1 and 0.5 MiB.
        const qint64 n = qMin<qint64>(left, chunk.size());
        if (file.write(chunk.constData(), n) != n) return QString();
        left -= n;
    }
    return path;
}

std::unique_ptr<UploaderRun> LessonUploadFixture::run(const QString& file, const QString& lessonId) {
    return std::make_unique<UploaderRun>(file, lessonId, QString::fromStdString(oss.pki().caCert));
}

QJsonObject LessonUploadFixture::command(const QJsonObject& cmd) {
    // A reply that is not a JSON object comes back as an empty one.
    const std::string reply = oss.command(QJsonDocument(cmd).toJson(QJsonDocument::Compact).toStdString());
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
}

QJsonObject LessonUploadFixture::object(const QString& key) {
    return command(QJsonObject{{"cmd", "object"}, {"bucket", kBucket}, {"key", key}});
}

// Merges the part numbers of all listed uploads for the key: uploads holding {1, 2} and {2, 3}
// give {1, 2, 3}.
std::set<int> LessonUploadFixture::storedParts(const QString& key) {
    std::set<int> parts;
    const QJsonArray uploads =
        command(QJsonObject{{"cmd", "uploads"}, {"bucket", kBucket}, {"key", key}}).value("uploads").toArray();
    for (const QJsonValue& u : uploads)
        for (const QJsonValue& p : u.toObject().value("parts").toArray()) parts.insert(p.toObject().value("n").toInt());
    return parts;
}

void LessonUploadFixture::startChild(QProcess& child, const QString& test, const QProcessEnvironment& extra) {
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const QString& name : extra.keys()) all.insert(name, extra.value(name));
    // Set after extra, so a caller cannot override the role or the shared temp root.
    all.insert(QStringLiteral("KTVO_TEST_CHILD"), QStringLiteral("kill"));
    all.insert(QStringLiteral("KTVO_TEST_KEEP_ROOT"), KtVoTest::tempRoot());
    child.setProcessEnvironment(all);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
}

bool LessonUploadFixture::killChild(QProcess& child) {
    child.kill();  // SIGKILL
    // A child that exits by itself reports NormalExit and counts as not killed, since the test
    // then proved nothing about interruption.
    const bool killed = child.waitForFinished(10000) && child.exitStatus() == QProcess::CrashExit;
    EXPECT_TRUE(killed) << "the child ended before it was killed";
    // Requests from the dead child may still be in progress, so faults are cleared only after this
    // wait.
    const bool idle = oss.waitUntilIdle(30000);
    EXPECT_TRUE(idle) << "the storage server stayed busy";
    command(QJsonObject{{"cmd", "clearFaults"}});
    return killed && idle;
}

void LessonUploadFixture::fault(const QJsonObject& f) {
    const QJsonObject reply = command(QJsonObject{{"cmd", "fault"}, {"fault", f}});
    EXPECT_FALSE(reply.contains("error")) << QJsonDocument(reply).toJson().toStdString();
}

QList<QJsonObject> LessonUploadFixture::storageRequests() const {
    QList<QJsonObject> out;
    // Each log line is one JSON object; the empty piece after the final newline is skipped.
    for (const QByteArray& line : readAll(QString::fromStdString(oss.logPath())).split('\n'))
        if (!line.isEmpty()) out.append(QJsonDocument::fromJson(line).object());
    return out;
}

QString LessonUploadFixture::objectUrl(const QString& key) const {
    return QStringLiteral("https://%1.%2/%3")
        .arg(QLatin1String(kBucket), QString::fromStdString(oss.endpoint()).mid(8), key);
}

QString LessonUploadFixture::md5Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Hashes from the device in pieces, so a large file is not loaded whole.
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QString LessonUploadFixture::checkpointOf(const QString& file, const QString& lesson) const {
    return CUploader::checkpointFolderFor(CUploader::checkpointRoot(), lesson, file);
}

}  // namespace LessonUploadTest

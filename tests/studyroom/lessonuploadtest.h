#pragma once

// The lesson upload suites' seam: the loopback service API handing out
// lesson credentials, the storage layer's loopback server (region r1) with
// its CA, lesson recordings generated on disk (sparse where only the size
// matters), uploaders on threads of their own as the manager runs them, and
// a capture of the log that must never show a credential.
#include "cuploader.h"
#include "httpservice.h"
#include "logcapture.h"
#include "ossserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <set>

class CKtNetworkRequest;

namespace LessonUploadTest {

constexpr char kKeyId[] = "KTVOLESSONKEYID0001";
constexpr char kSecret[] = "Lesson/Secret+Value=0123456789abcdef";
constexpr char kSecurityToken[] = "LessonSecurityToken-0123456789-abcdefghij";
constexpr char kBucket[] = "lesson-bucket";

// What one uploader told, gathered on the main thread.
struct Outcome {
    QString url;
    QString filename;
    QString videoId;
    bool ok = false;
};

// One uploader on its own thread, wired as the manager wires it.
class UploaderRun : public QObject {
    Q_OBJECT

public:
    UploaderRun(const QString& file, const QString& lessonId, const QString& caFile);
    ~UploaderRun() override;

    CUploader* uploader() const { return m_uploader; }
    void start() { m_thread.start(); }
    // Waits for the outcome; false on the time-out.
    bool waitFinished(int ceilingMs = 60000);
    // Ends the thread (the uploader goes with it).
    void end();

    QList<Outcome> outcomes;
    QList<float> progress;

private:
    QThread m_thread;
    CUploader* m_uploader;
};

class LessonUploadFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A credential reply: {"code":"0","data":{...}} with `set` merged into
    // "data" and the members named in `drop` left out.
    QJsonObject credentials(const QString& key, const QString& videoId,
                            const QJsonObject& set = {}, const QStringList& drop = {}) const;
    // Answers "…/<lesson>/createOSSUploadVideo" (or refresh…) `times` times.
    void answer(const QString& lesson, bool refresh, const KtVoTest::HttpReply& reply,
                int times = -1);
    void answer(const QString& lesson, bool refresh, const QJsonObject& reply, int times = -1);
    // The credential requests the service saw, {"path", "body"} each.
    QList<QJsonObject> credentialRequests();

    // A recording under the fixture's record folder: random bytes, or sparse
    // (zeros) for the large ones.
    QString makeFile(const QString& name, qint64 bytes, bool sparse = false, unsigned seed = 1);
    std::unique_ptr<UploaderRun> run(const QString& file, const QString& lessonId = "123");

    // Storage server helpers.
    QJsonObject command(const QJsonObject& cmd);
    QJsonObject object(const QString& key);
    void fault(const QJsonObject& fault);
    QList<QJsonObject> storageRequests() const;
    QString objectUrl(const QString& key) const;
    // The part numbers the server holds of `key`'s open uploads.
    std::set<int> storedParts(const QString& key);

    // A child of this test program running `test` (a disabled case that acts
    // only in the child), with `extra` in its environment and this test's
    // folder as its own.
    void startChild(QProcess& child, const QString& test, const QProcessEnvironment& extra);
    // Kills the child (SIGKILL), then waits until the storage server is idle
    // and clears its faults; false (with a test failure) when the child had
    // already ended or the server stayed busy.
    bool killChild(QProcess& child);

    static QString md5Of(const QString& path);
    QString checkpointOf(const QString& file, const QString& lesson = "123") const;

    KtVoTest::HttpService service;
    KtVoOssTest::OssServer oss;
    std::unique_ptr<CKtNetworkRequest> api;
    std::unique_ptr<KtVoTest::LogCapture> log;
};

}  // namespace LessonUploadTest

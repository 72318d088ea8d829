// The download worker on its own thread: copies what is unchanged, downloads
// the rest one file at a time, checks each MD5 and stops at the first error.
#include "logcapture.h"
#include "packedbody.h"
#include "updatetest.h"

#include <QThread>

#include <atomic>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using namespace UpdateTest;

namespace {

struct WorkerResult {
    bool ended = false;
    int error = 0;
    QString finishedDir;
    QList<QPair<qint64, qint64>> progress;
};

// Runs a worker as the update does: its own thread, signals queued back here.
WorkerResult runWorker(const QString& dir, const QList<UpdateDownloadItem>& items) {
    WorkerResult r;
    auto* worker = new CUpdateDownload(dir, items);
    QThread thread;
    QObject context;
    QObject::connect(worker, &CUpdateDownload::sigDownloadProgress, &context,
                     [&](qint64 n, qint64 t) {
                         r.progress.append({n, t});
                     });
    QObject::connect(worker, &CUpdateDownload::sigDownloadError, &context, [&](int code) {
        r.ended = true;
        r.error = code;
    });
    QObject::connect(worker, &CUpdateDownload::sigDownloadFinished, &context,
                     [&](const QString& d) {
                         r.ended = true;
                         r.finishedDir = d;
                     });
    QObject::connect(&thread, &QThread::started, worker, &CUpdateDownload::onStartDownload);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    worker->moveToThread(&thread);
    thread.start();
    KtVoTest::HttpService::waitUntil([&] { return r.ended; }, 20000);
    thread.quit();
    thread.wait(5000);
    return r;
}

UpdateDownloadItem item(const QString& source, const QString& targetDir, const QString& name,
                        const QString& md5, const QString& url, qint64 size) {
    UpdateDownloadItem i;
    i.size = size;
    i.localSource = source;
    i.targetDir = targetDir;
    i.targetPath = targetDir + "/" + name;
    i.name = name;
    i.md5 = md5;
    i.url = url;
    return i;
}

}  // namespace

class UpdateDownloadWorker : public Fixture {};

TEST_F(UpdateDownloadWorker, UnchangedFilesAreCopiedAndNotCounted) {
    const QByteArray same(4000, 's');
    const QByteArray fresh(300, 'f');
    const QString installed = programDir() + "/same.dll";
    ASSERT_TRUE(writeFile(installed, same));
    service().addRule(HttpMatch().path("/files/fresh.dll"), HttpReply(200).body(fresh));
    const QString target = updatesDir();
    const WorkerResult r = runWorker(
        target, {item(installed, target, "same.dll", md5Of(same), service().url("/files/same.dll"),
                      same.size()),
                 item(programDir() + "/fresh.dll", target + "/sub", "fresh.dll", md5Of(fresh),
                      service().url("/files/fresh.dll?v=2"), fresh.size())});
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.finishedDir, target);
    EXPECT_EQ(readFile(target + "/same.dll"), same);
    EXPECT_EQ(readFile(target + "/sub/fresh.dll"), fresh);
    // Only the changed file travels, and only it makes up the total.
    const QJsonArray requests = service().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).toObject().value("path").toString(), "/files/fresh.dll");
    EXPECT_TRUE(requests.at(0).toObject().value("query").toString().startsWith("v=2&ts="));
    ASSERT_FALSE(r.progress.isEmpty());
    for (const auto& p : r.progress) EXPECT_EQ(p.second, fresh.size());
    EXPECT_LE(r.progress.last().first, fresh.size());
}

TEST_F(UpdateDownloadWorker, ErrorsStopTheWork) {
    const QByteArray body(2000, 'b');
    const QString upperMd5 = md5Of(body).toUpper();
    service().addRule(HttpMatch().path("/files/body"), HttpReply(200).body(body));
    service().addRule(HttpMatch().path("/files/gone"), HttpReply(404).body("missing"));
    service().addRule(HttpMatch().path("/files/cut"), HttpReply(200).body(body).close("mid_body"));
    ASSERT_TRUE(writeFile(parentDir() + "/plain", "a file where a folder is expected"));
    struct Row {
        const char* name;
        QString targetDir;
        QString fileName;
        QString md5;
        const char* path;
        int code;
        const char* log;
    };
    const Row rows[] = {
        {"md5 differing in letter case", updatesDir(), "a", upperMd5, "/files/body", 100011,
         "md5 mismatch"},
        {"server error leaves a wrong file", updatesDir(), "a", md5Of(body), "/files/gone", 100011,
         "update download failed"},
        {"transfer cut half-way", updatesDir(), "a", md5Of(body), "/files/cut", 100011,
         "update download failed"},
        {"folder under a regular file", parentDir() + "/plain/sub", "a", md5Of(body), "/files/body",
         100008, "create dir failed:"},
        {"target is a folder", parentDir(), "program", md5Of(body), "/files/body", 100009,
         "open update file failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoTest::LogCapture log;
        QList<UpdateDownloadItem> items{
            item(QString(), row.targetDir, row.fileName, row.md5, service().url(row.path),
                 body.size()),
            item(QString(), updatesDir(), "never", md5Of(body), service().url("/files/never"), 1)};
        const int before = service().requests().size();
        const WorkerResult r = runWorker(row.targetDir, items);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, row.code);
        EXPECT_TRUE(r.finishedDir.isEmpty());
        EXPECT_TRUE(log.contains(row.log)) << log.text().toStdString();
        // The first error ends the work: the second file is never asked for.
        for (const QJsonValue& request : service().requests(before))
            EXPECT_NE(request.toObject().value("path").toString(), "/files/never");
    }
    // What a cut transfer leaves is shorter than the file.
    QList<UpdateDownloadItem> cut{
        item(QString(), updatesDir(), "cut", md5Of(body), service().url("/files/cut"), 0)};
    EXPECT_EQ(runWorker(updatesDir(), cut).error, 100011);
    EXPECT_LT(QFileInfo(updatesDir() + "/cut").size(), body.size());
}

TEST_F(UpdateDownloadWorker, FinishWithoutAReplyAndZeroTotals) {
    CUpdateDownload idle(updatesDir(), {});
    int error = 0;
    QObject::connect(&idle, &CUpdateDownload::sigDownloadError, [&](int code) { error = code; });
    idle.onDownloadFinished();
    EXPECT_EQ(error, 100010);

    // Sizes of 0 give a total of 0; the progress still reports the bytes.
    const QByteArray body(500, 'z');
    service().addRule(HttpMatch().path("/files/z"), HttpReply(200).body(body));
    const WorkerResult r =
        runWorker(updatesDir(),
                  {item(QString(), updatesDir(), "z", md5Of(body), service().url("/files/z"), 0)});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.finishedDir, updatesDir());
    for (const auto& p : r.progress) EXPECT_EQ(p.second, 0);
}

TEST(UpdateNames, PlainNamesAndTimestamps) {
    struct Row {
        const char* name;
        bool plain;
    };
    const Row rows[] = {{"KtVoClient.exe", true},
                        {"5.1.0", true},
                        {"..a", true},
                        {"", false},
                        {".", false},
                        {"..", false},
                        {"a/b", false},
                        {"a\\b", false},
                        {"/abs", false}};
    for (const Row& row : rows)
        EXPECT_EQ(isPlainFileName(QString::fromUtf8(row.name)), row.plain) << row.name;
    EXPECT_TRUE(withTimestamp("http://h/a").startsWith("http://h/a?ts="));
    EXPECT_TRUE(withTimestamp("http://h/a?x=1").startsWith("http://h/a?x=1&ts="));
    EXPECT_TRUE(fileMd5("/nonexistent/file").isEmpty());
    EXPECT_TRUE(fileMd5(QDir::tempPath()).isEmpty());
}

// A packed file arrives unpacked; a server that stops sending ends the
// download (the transfer time-out), and no file passes the file limit.
TEST_F(UpdateDownloadWorker, PackedFilesUnpackAndTransfersTimeOut) {
    const QByteArray file(200 * 1024, 'z');
    service().addRule(HttpMatch().path("/files/packed.dll"),
                      HttpReply(200).body(KtVoTest::packed(file)).header("Content-Encoding", "gzip"));
    const QString target = updatesDir();
    const WorkerResult r = runWorker(
        target, {item(programDir() + "/packed.dll", target, "packed.dll", md5Of(file),
                      service().url("/files/packed.dll"), file.size())});
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(readFile(target + "/packed.dll"), file);

    service().addRule(HttpMatch().path("/files/held.dll"), HttpReply(200).hold(20000));
    CUpdateDownload worker(target, {item(programDir() + "/held.dll", target, "held.dll", md5Of(file),
                                         service().url("/files/held.dll"), file.size())});
    worker.onStartDownload();  // on this thread: the reply can be looked at
    expectBoundedFileTransfer(worker);
    service().release();
}

// The download side of the HTTP client: a file lands in its folder, a failed
// reply leaves none, redirects are followed on the web only.
#include "httpclient.h"

#include "tracking_testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(HttpClientDownload, FilesRedirectsAndFailures) {
    HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.addRule(HttpMatch().path("/files/notes.txt"), HttpReply(200).body("lesson notes"));
    service.addRule(HttpMatch().path("/files/moved.txt"), HttpReply(302).header("Location", "/files/final.txt"));
    service.addRule(HttpMatch().path("/files/final.txt"), HttpReply(200).body("final body"));
    service.addRule(HttpMatch().path("/files/gone.txt"), HttpReply(404).body("no"));
    service.addRule(HttpMatch().path("/files/local.txt"), HttpReply(302).header("Location", "file:///etc/hostname"));
    service.addRule(HttpMatch().path("/files/loop.txt"), HttpReply(302).header("Location", "/files/loop.txt"));

    struct Row {
        const char* path;
        const char* fileName;
        QByteArray content;  // null: no file is left
        int requests;
    };
    const Row rows[] = {
        {"/files/notes.txt", "notes.txt", "lesson notes", 1},
        {"/files/moved.txt", "moved.txt", "final body", 2},
        {"/files/gone.txt", "gone.txt", QByteArray(), 3},  // retried up to the limit
        {"/files/local.txt", "local.txt", QByteArray(), 1},
        {"/files/loop.txt", "loop.txt", QByteArray(), 11},
    };
    const QString folder = KtVoTest::tempRoot() + "/downloads/sub";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const int before = service.stats().total;
        {
            HttpClient client;
            client.downloadFile(service.url(row.path), folder, false);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString path = folder + "/" + row.fileName;
        if (row.content.isNull())
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_EQ(fileBytes(path), row.content);
        EXPECT_EQ(service.stats().total - before, row.requests);
    }

    // Nothing to fetch: no request, no file.
    const int before = service.stats().total;
    {
        HttpClient client;
        client.downloadFile(QString(), folder, false);
        client.downloadFile(service.url("/files/"), folder, false);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(service.stats().total, before);
}

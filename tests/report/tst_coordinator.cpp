// The credential coordinator and the upload worker in this process, against
// the https credential service and the storage test server, with short delays.
#include <gtest/gtest.h>

#include "aliossuploadthread.h"
#include "ktvoreport.h"
#include "ktvotest.h"
#include "reporttest.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <memory>

using namespace ReportTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

// Pause between two credential requests in milliseconds, passed to the coordinator and the
// controller alike; RetriesWaitBetweenRequests measures it.
constexpr int kRetryMs = 40;

// What a run showed from outside. When the wait runs out before the end signal, finished stays
// false and events holds whatever had arrived by then.
struct Outcome {
    // "file:<ok>:<name>" per result and "all" for the end, in arrival order.
    QStringList events;
    bool finished = false;
    qint64 elapsedMs = 0;
};

// Each test gets a new fixture, and so its own servers' world, settings and capture. The capture
// is a member, so it already records while SetUp() starts the servers, and TearDown() can search
// everything logged since then.
class CoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        // A fatal failure here makes gtest skip the test body, so no test runs against servers
        // that did not start.
        ASSERT_TRUE(m_world.start(&why)) << why.toStdString();
        m_settings.storageDomain = m_world.storageDomain();
        m_settings.caFile = m_world.caBundle();
        m_files = KtVoTest::tempRoot() + "/files";
        QDir().mkpath(m_files);
    }

    void TearDown() override {
        // Whatever happened, no message showed a token or a credential.
        for (const QString& line : m_capture.lines())
            for (const char* secret : {kToken, kSecret, kSecurityToken, kKeyId})
                EXPECT_FALSE(line.contains(QString::fromUtf8(secret)))
                    << "message holds a secret: " << line.toStdString();
    }

    // Creates the local file and derives the other two paths from its name: "a.log" gets the key
    // "voclientlogs/test/a.log" and the backup path "bak/a.log" under the files folder. The backup
    // path is just carried along to the result signal; nothing is moved there in these runs.
    ReportFileItem file(const QString& name, const QByteArray& content) {
        const QString path = m_files + "/" + name;
        EXPECT_TRUE(writeFile(path, content));
        return {path, "voclientlogs/test/" + name, m_files + "/bak/" + name};
    }

    // Drives one coordinator from construction to its end signal and returns what it emitted. The
    // signals are connected before the files are handed over, so no result can be missed.
    // timeoutMs limits a single credential request, waitMs the whole run.
    Outcome run(const QList<ReportFileItem>& items, const QString& url, int timeoutMs = 3000,
                int waitMs = 30000) {
        Outcome out;
        QElapsedTimer clock;
        clock.start();
        auto coordinator = std::make_unique<CAliOSSUploadThread>(
            url, QString::fromUtf8(kToken), nullptr, m_settings, kRetryMs, timeoutMs);
        QObject::connect(coordinator.get(), &CAliOSSUploadThread::sigFileUploadFinished,
                         [&](bool ok, const QString& local, const QString& bak) {
                             // Both paths come from the same item, so differing file names would
                             // mean that the result mixes two files.
                             EXPECT_EQ(QFileInfo(local).fileName(), QFileInfo(bak).fileName());
                             // arg() prints the bool as 1 or 0, which gives entries such as
                             // "file:1:a.log".
                             out.events << QString("file:%1:%2").arg(ok).arg(QFileInfo(local).fileName());
                         });
        QObject::connect(coordinator.get(), &CAliOSSUploadThread::sigAllUploadFinished, [&] {
            out.events << "all";
            out.finished = true;
        });
        coordinator->addUploadList(items);
        HttpService::waitUntil([&] { return out.finished; }, waitMs);
        // Read before the coordinator is destroyed, so the time its destructor takes is not part
        // of the figure.
        out.elapsedMs = clock.elapsed();
        // Both lambdas hold `out` by reference; ending the coordinator here means no signal can
        // change it while it is being returned.
        coordinator.reset();
        return out;
    }

    QJsonArray credentialRequests() { return m_world.service.requests(); }

    World m_world;
    ReportSettings m_settings;
    QString m_files;
    MessageCapture m_capture;
};

}  // namespace

TEST_F(CoordinatorTest, CompleteCredentialsUploadEveryFileInOrder) {
    m_world.service.addRule(HttpMatch().path(kCredentialPath), HttpReply(200).json(credentialReply()));
    // 3 << 20 is 3145728 bytes. Together with the empty c.dmp this puts a large and a zero-length
    // body through the same upload path.
    const QByteArray big(3 << 20, 'x');
    const QList<ReportFileItem> items = {file("a.log", "first\r\n"), file("b.txt", big),
                                         file("c.dmp", QByteArray())};
    const Outcome out = run(items, m_world.credentialUrl());
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.events, QStringList({"file:1:a.log", "file:1:b.txt", "file:1:c.dmp", "all"}));
    for (const ReportFileItem& item : items) {
        const QJsonObject stored = m_world.object(item.objectKey);
        EXPECT_TRUE(stored.value("exists").toBool()) << item.objectKey.toStdString();
        // The server's hash is compared with the local file read again after the run, which shows
        // both that the content arrived and that the local copy is unchanged.
        EXPECT_EQ(stored.value("md5").toString(), md5(readFile(item.localPath)));
        EXPECT_TRUE(QFile::exists(item.localPath));  // moving is the controller's business
    }

    const QJsonArray requests = credentialRequests();
    // Three files, one request: the credentials are fetched once and serve the whole list.
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests.at(0).toObject();
    EXPECT_EQ(request.value("method").toString(), "GET");
    EXPECT_EQ(request.value("path").toString(), kCredentialPath);
    EXPECT_TRUE(request.value("tls").toBool());
    // The token arrives whole, "+", "&", "%" and all.
    EXPECT_EQ(request.value("query_items").toArray(),
              tokenQueryItems());

    EXPECT_TRUE(m_capture.contains("requestAliOSSInfo: 0"));
    EXPECT_TRUE(m_capture.contains("upload thread start"));
    // The storage address is put together as bucket, region and storage domain, so it begins
    // "test-bucket.r1.localhost:" followed by the port. The inner quotes belong to the logged
    // text.
    EXPECT_TRUE(m_capture.contains(
        QString("upload thread: file upload successful: \"%1\" \"https://test-bucket.r1.%2/%3\"")
            .arg(items[0].localPath, m_world.storageDomain(), items[0].objectKey)));
    EXPECT_TRUE(m_capture.contains("oss upload thread:upload finished: \"" + items[1].localPath +
                                   "\" true \"" + items[1].bakPath + "\""));
}

// Runs one file through each kind of credential reply. An unusable reply of whatever kind costs
// one attempt, the fifth failure ends the run with "all" and no file result, and the first
// complete reply starts the upload.
TEST_F(CoordinatorTest, CredentialReplies) {
    struct Row {
        const char* name;
        QList<HttpReply> replies;  // one each, in order; then the default reply
        HttpReply otherwise;
        int requests;
        bool uploads;
    };
    const HttpReply complete = HttpReply(200).json(credentialReply());
    const HttpReply noToken = HttpReply(200).json(credentialReply({}, {"securityToken"}));
    // Rows that never upload expect 5 requests. The others expect one more than their failed
    // replies: two without a token and then a complete one make 3, four and a complete one make 5,
    // so the last attempt still counts. The 500 row carries complete credentials, so its status
    // alone has to sink it.
    const Row rows[] = {
        {"no securityToken", {}, noToken, 5, false},
        {"empty accessKeyId", {}, HttpReply(200).json(credentialReply({{"accessKeyId", ""}})), 5, false},
        {"no data", {}, HttpReply(200).json(QJsonObject{{"code", "0"}}), 5, false},
        {"data not an object", {}, HttpReply(200).json(QJsonObject{{"data", "x"}}), 5, false},
        {"body not JSON", {}, HttpReply(200).body("<html>oops</html>"), 5, false},
        {"JSON array", {}, HttpReply(200).json(QJsonArray{credentialReply()}), 5, false},
        {"http error with credentials", {}, HttpReply(500).json(credentialReply()), 5, false},
        {"redirect", {}, HttpReply(302).header("Location", "https://127.0.0.1:1/x"), 5, false},
        {"connection cut", {}, HttpReply(200).json(credentialReply()).close("mid_body"), 5, false},
        {"upper-case region", {}, HttpReply(200).json(credentialReply({{"region", "R1"}})), 5, false},
        {"dotted region", {}, HttpReply(200).json(credentialReply({{"region", "r1.evil"}})), 5, false},
        {"empty region", {}, HttpReply(200).json(credentialReply({{"region", ""}})), 5, false},
        {"region with a path", {}, HttpReply(200).json(credentialReply({{"region", "r1/x"}})), 5, false},
        // Whole credentials, but more than a credential reply may hold.
        {"over its bound", {},
         HttpReply(200).json(credentialReply({{"padding", QString(100 * 1024, QLatin1Char('x'))}})),
         5, false},
        {"fail then succeed", {HttpReply(503).body("busy")}, complete, 2, true},
        {"incomplete then complete", {noToken, noToken}, complete, 3, true},
        {"complete at the fifth", {noToken, noToken, noToken, noToken}, complete, 5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's rules and recorded requests; without it the request counts
        // would add up from row to row and old rules could answer first.
        ASSERT_TRUE(m_world.service.reset());
        // The 1 lets a rule answer a single request, so the listed replies are used up in turn
        // before the unlimited rule below takes over.
        for (const HttpReply& r : row.replies) m_world.service.addRule(r, 1);
        m_world.service.addRule(row.otherwise);
        // The object key is the same in every row and the storage keeps its objects, so the row's
        // name serves as content: the hash check below then cannot be met by an earlier row's
        // upload.
        const ReportFileItem item = file("one.log", QByteArray(row.name));
        // Starts at this row. The fixture's capture also holds the earlier rows, where a give-up
        // message or an upload start would spoil the checks below.
        MessageCapture capture;
        const Outcome out = run({item}, m_world.credentialUrl());
        ASSERT_TRUE(out.finished);
        EXPECT_EQ(credentialRequests().size(), row.requests);
        if (row.uploads) {
            EXPECT_EQ(out.events, QStringList({"file:1:one.log", "all"}));
            EXPECT_EQ(m_world.object(item.objectKey).value("md5").toString(), md5(row.name));
        } else {
            EXPECT_EQ(out.events, QStringList({"all"}));
            // The number at the end is 6 although the service saw five requests: what is logged is
            // one past the last attempt.
            EXPECT_TRUE(capture.contains("request 5 times failed,quit! 6"));
            EXPECT_FALSE(capture.contains("upload thread start"));
        }
    }
}

TEST_F(CoordinatorTest, RetriesWaitBetweenRequests) {
    m_world.service.addRule(HttpReply(200).json(credentialReply({}, {"securityToken"})));
    const Outcome out = run({file("a.log", "a")}, m_world.credentialUrl());
    ASSERT_TRUE(out.finished);
    const QJsonArray requests = credentialRequests();
    ASSERT_EQ(requests.size(), 5);
    for (int i = 1; i < requests.size(); ++i) {
        // Measured from the end of one request to the start of the next, so a slow answer cannot
        // pass for a pause.
        const double gap = requests[i].toObject().value("t_ms").toDouble() -
                           requests[i - 1].toObject().value("end_ms").toDouble();
        // With a delay of 40 ms a gap of 35 ms still passes; the 5 ms leave room for rounding in
        // timers and clocks.
        EXPECT_GE(gap, kRetryMs - 5) << i;
    }
    EXPECT_TRUE(m_world.storageRequests().isEmpty());
}

TEST_F(CoordinatorTest, HttpSchemeIsRequestedOverHttps) {
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    // The address has the http scheme but still the port of the TLS service, so a request sent in
    // plain text would not get an answer there. One recorded request with "tls" set shows that the
    // scheme was raised before connecting.
    const Outcome out = run({file("a.log", "a")}, m_world.credentialUrl("http"));
    EXPECT_EQ(out.events, QStringList({"file:1:a.log", "all"}));
    ASSERT_EQ(credentialRequests().size(), 1);
    EXPECT_TRUE(credentialRequests().at(0).toObject().value("tls").toBool());
}

TEST_F(CoordinatorTest, SilentServiceTimesOutAndGivesUp) {
    // The 60000 ms hold far outlasts the client's 2000 ms, so each of the five attempts ends by
    // the client's own timeout.
    m_world.service.addRule(HttpReply(200).json(credentialReply()).hold(60000));
    // Long enough for a TLS handshake on a loaded sanitizer run to reach the
    // service before the client gives up on it.
    const Outcome out = run({file("a.log", "a")}, m_world.credentialUrl(), /*timeoutMs=*/2000);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.events, QStringList({"all"}));
    EXPECT_EQ(credentialRequests().size(), 5);
    // Five timeouts take 10000 ms and the four pauses between them 160 ms. The limit of 18000 ms
    // leaves the rest for a slow machine, yet stays below the 30000 ms that run() waits.
    EXPECT_LT(out.elapsedMs, 5 * 2000 + 8000);
    EXPECT_TRUE(m_capture.contains("request timed out after 2000 ms"));
    // One closed connection per attempt: a timed-out request is dropped, not left open beside its
    // successor.
    EXPECT_TRUE(m_world.service.waitForStats([](const HttpService::Stats& s) {
        return s.clientClosed == 5;
    }));
}

TEST_F(CoordinatorTest, UntrustedServiceIsNotAsked) {
    // Without the extra CA the service's certificate is refused, never ignored.
    m_settings.caFile.clear();
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    const Outcome out = run({file("a.log", "a")}, m_world.credentialUrl());
    EXPECT_EQ(out.events, QStringList({"all"}));
    // The handshake fails before any HTTP is sent, so the service records no request and the
    // access token never leaves the client.
    EXPECT_EQ(credentialRequests().size(), 0);
    EXPECT_TRUE(m_world.storageRequests().isEmpty());
}

TEST_F(CoordinatorTest, VanishedFileIsSkippedWithoutResult) {
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    const QList<ReportFileItem> items = {file("1.log", "one"), file("2.log", "two"),
                                         file("3.log", "three")};
    // Removed after the item was built but before the upload, as when a log is cleaned up in
    // between. The item then yields neither a success nor a failure, just a message, and the run
    // goes on to 3.log.
    ASSERT_TRUE(QFile::remove(items[1].localPath));
    const Outcome out = run(items, m_world.credentialUrl());
    EXPECT_EQ(out.events, QStringList({"file:1:1.log", "file:1:3.log", "all"}));
    EXPECT_TRUE(m_capture.contains("upload thread: file is not exists: \"" + items[1].localPath + "\""));
    EXPECT_FALSE(m_world.object(items[1].objectKey).value("exists").toBool());
}

TEST_F(CoordinatorTest, FailedPutDoesNotStopTheNextFile) {
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    // The fault strikes one PUT and is then spent, so 1.log fails and 2.log goes through. The
    // reply "{}" confirms that the server took the command; without that the test would run with
    // no fault in place.
    ASSERT_EQ(m_world.oss.command(
                  R"({"cmd":"fault","fault":{"op":"put","kind":"fail","status":403,"code":"AccessDenied","message":"Denied for KTVOREPORTKEYID01"}})"),
              "{}");
    const QList<ReportFileItem> items = {file("1.log", "one"), file("2.log", "two")};
    const Outcome out = run(items, m_world.credentialUrl());
    EXPECT_EQ(out.events, QStringList({"file:0:1.log", "file:1:2.log", "all"}));
    EXPECT_FALSE(m_world.object(items[0].objectKey).value("exists").toBool());
    EXPECT_TRUE(m_world.object(items[1].objectKey).value("exists").toBool());
    EXPECT_TRUE(m_capture.contains("upload thread: file upload failed: \"" + items[0].localPath + "\""));
    // The service's own message may name the key id: it is blanked out.
    EXPECT_TRUE(m_capture.contains(
        "upload thread: PutObject fail ,code: \"AccessDenied\" ,message: \"Denied for ***\" ,requestId:"));
}

TEST_F(CoordinatorTest, RejectedCredentialsFailEveryFile) {
    // The key id and token stay valid and just the secret differs, so the server finds the key but
    // computes another signature. Requests do leave the client here, and each file gets its own
    // failed result because the run does not stop at the first refusal.
    m_world.service.addRule(HttpReply(200).json(credentialReply({{"accessKeySecret", "wrong-secret"}})));
    const QList<ReportFileItem> items = {file("1.log", "one"), file("2.log", "two"),
                                         file("3.dmp", "three")};
    const Outcome out = run(items, m_world.credentialUrl());
    EXPECT_EQ(out.events, QStringList({"file:0:1.log", "file:0:2.log", "file:0:3.dmp", "all"}));
    EXPECT_TRUE(m_capture.contains("SignatureDoesNotMatch"));
    // TearDown() searches for the regular secrets only, so the altered one needs a check of its
    // own.
    EXPECT_FALSE(m_capture.contains("wrong-secret"));
}

TEST_F(CoordinatorTest, DestructorEndsAStuckUploadWithin5000ms) {
    m_world.service.addRule(HttpReply(200).json(credentialReply()));
    // The server takes the PUT but leaves it unanswered, which keeps the worker inside its upload
    // when the destructor is called.
    ASSERT_EQ(m_world.oss.command(R"({"cmd":"fault","fault":{"op":"put","kind":"hold"}})"), "{}");
    auto coordinator = std::make_unique<CAliOSSUploadThread>(
        m_world.credentialUrl(), QString::fromUtf8(kToken), nullptr, m_settings, kRetryMs, 3000);
    coordinator->addUploadList({file("1.log", QByteArray(1 << 20, 'z')), file("2.log", "two")});
    // Waits until the storage log shows the held PUT, marked by status -1. Destroying the
    // coordinator sooner could catch it before the upload began, and the time limit below would
    // then prove nothing.
    ASSERT_TRUE(HttpService::waitUntil(
        [&] {
            for (const QJsonObject& r : m_world.storageRequests())
                if (r.value("status").toInt() == -1) return true;
            return false;
        },
        20000));
    QElapsedTimer clock;
    clock.start();
    // The destructor has to stop the worker in the middle of 1.log, with 2.log still queued; only
    // this call lies between starting and reading the clock.
    coordinator.reset();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(m_capture.contains("left behind"));
}

TEST_F(CoordinatorTest, DestroyedWhileTheCredentialRequestIsOpen) {
    // The hold of 60000 ms and the request timeout of 20000 ms keep the request open while the
    // coordinator is destroyed, so the closed connection checked at the end comes from the
    // destructor and not from a timeout.
    m_world.service.addRule(HttpReply(200).json(credentialReply()).hold(60000));
    auto coordinator = std::make_unique<CAliOSSUploadThread>(
        m_world.credentialUrl(), QString::fromUtf8(kToken), nullptr, m_settings, kRetryMs, 20000);
    bool finished = false;
    QObject::connect(coordinator.get(), &CAliOSSUploadThread::sigAllUploadFinished,
                     [&] { finished = true; });
    // No file list was handed over, yet a request arrives: constructing the coordinator is enough
    // to ask for credentials.
    ASSERT_TRUE(m_world.service.waitForRequests(1));
    coordinator.reset();
    // Runs what is still queued in this thread, so a late end signal would set the flag before it
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(m_world.service.waitForStats([](const HttpService::Stats& s) {
        return s.clientClosed == 1;
    }));
}

// The controller in this process: with a service that never answers, the
// application still quits, and the file stays where it was.
TEST_F(CoordinatorTest, ControllerEndsWithASilentService) {
    const QString program = KtVoTest::tempRoot() + "/program";
    ASSERT_TRUE(m_world.writeSettings(program));
    ASSERT_TRUE(writeFile(program + "/logs/a.log", "a"));
    m_world.service.addRule(HttpReply(200).json(credentialReply()).hold(60000));

    KtVoReport report("pro", m_world.credentialUrl(), QString::fromUtf8(kToken), "5", "3", "7",
                      /*startDelayMs=*/50, kRetryMs, /*requestTimeoutMs=*/2000, program);
    QTimer guard;
    guard.setSingleShot(true);
    // If the controller never quits, exec() returns 99 after 40 seconds and the test fails instead
    // of hanging.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(40000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // The same bound as for the coordinator alone, 18000 ms: five requests of 2000 ms and 8000 ms
    // to spare, which also covers the start delay of 50 ms.
    EXPECT_LT(clock.elapsed(), 5 * 2000 + 8000);
    EXPECT_EQ(credentialRequests().size(), 5);
    // Nothing was stored, so the log must not move into "bak": it has to remain where a later run
    // can still find it.
    EXPECT_TRUE(QFile::exists(program + "/logs/a.log"));
    EXPECT_FALSE(QFile::exists(program + "/logs/bak/a.log"));
}

// The controller in this process: a command-line value that is no id or
// environment name never shapes an object key; it is logged and taken as
// missing, so "null", "unknow" or the "preclass" layout stand in for it.
TEST_F(CoordinatorTest, ControllerKeysTakeOnlyIdCharacters) {
    m_world.service.addRule(HttpMatch().path(kCredentialPath), HttpReply(200).json(credentialReply()));
    // One command line and the key prefix it must lead to. `logged` counts the rejected values,
    // not the runs: "5/.." and "7/8" in one row make 2.
    struct Row {
        QString environment, classId, lessonId, userId;
        QString prefix;  // %1: the date
        int logged;
    };
    // The last folder is lesson, underscore, class: lesson "30" and class "51" give "30_51". One
    // unfit id of the pair is enough for "preclass", as the lesson "3 " with its trailing space
    // shows, while an unfit user id changes just its own folder to "null".
    const QList<Row> rows = {
        {"pro", "5", "3", "7", "voclientlogs/pro/%1/7/3_5", 0},
        {"fat-2_B", "51", "30", "Ab-9_z", "voclientlogs/fat-2_B/%1/Ab-9_z/30_51", 0},
        {"pro", "5", "3", "../../other", "voclientlogs/pro/%1/null/3_5", 1},
        {"pro", "5", "3", "7\nx", "voclientlogs/pro/%1/null/3_5", 1},
        {"pro", "5", "3", QString::fromUtf8("\xe7\x94\xa8\xe6\x88\xb7"),
         "voclientlogs/pro/%1/null/3_5", 1},
        {"../pro", "5", "3", "7", "voclientlogs/unknow/%1/7/3_5", 1},
        {"pro", "5/..", "3", "7/8", "voclientlogs/pro/%1/null/preclass", 2},
        {"pro", "5", "3 ", "7", "voclientlogs/pro/%1/7/preclass", 1},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        SCOPED_TRACE(QString("%1 %2 %3 %4")
                         .arg(row.environment, row.classId, row.lessonId, row.userId)
                         .toStdString());
        // A folder of its own per row, so neither settings nor logs left by the previous
        // controller take part in this one.
        const QString program = KtVoTest::tempRoot() + QString("/program%1").arg(i);
        ASSERT_TRUE(m_world.writeSettings(program));
        ASSERT_TRUE(writeFile(program + "/logs/a.log", "a"));
        // The storage is not emptied between rows, so the row's upload is recognised by the count
        // growing by one and by being the last key.
        const int storedBefore = m_world.storedKeys().size();
        // The controller puts the date into the key at a moment the test cannot see. Taking the
        // date before and after the run and accepting either keeps the test valid across midnight.
        const QString dayBefore = QDate::currentDate().toString("yyyy_MM_dd");
        MessageCapture capture;
        {
            KtVoReport report(row.environment, m_world.credentialUrl(), QString::fromUtf8(kToken),
                              row.classId, row.lessonId, row.userId, /*startDelayMs=*/0, kRetryMs,
                              /*requestTimeoutMs=*/3000, program);
            // Lives in the same block as the controller, so a guard that is still armed goes away
            // with it and cannot end the event loop of the next row.
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
            guard.start(40000);
            ASSERT_EQ(QCoreApplication::exec(), 0);
        }
        const QStringList stored = m_world.storedKeys();
        ASSERT_EQ(stored.size(), storedBefore + 1);
        const QString dayAfter = QDate::currentDate().toString("yyyy_MM_dd");
        EXPECT_TRUE(stored.last() == row.prefix.arg(dayBefore) + "/a.log" ||
                    stored.last() == row.prefix.arg(dayAfter) + "/a.log")
            << stored.last().toStdString();
        EXPECT_EQ(capture.lines().filter("is not fit for an object key").size(), row.logged)
            << capture.lines().join('\n').toStdString();
    }
}

// A line break in a credential would be a request header of its own: the
// storage client refuses it, so no request leaves and every file fails.
TEST_F(CoordinatorTest, CredentialsWithLineBreaksNeverReachTheStorage) {
    const QString injected = "\r\nX-Injected: yes";
    // The token begins with the accepted value and is otherwise complete, so the credential reply
    // itself passes and the refusal happens later, once per file, when the upload is attempted.
    m_world.service.addRule(HttpReply(200).json(
        credentialReply({{"securityToken", QString::fromUtf8(kSecurityToken) + injected}})));
    const QList<ReportFileItem> items = {file("1.log", "one"), file("2.log", "two")};
    const Outcome out = run(items, m_world.credentialUrl());
    EXPECT_EQ(out.events, QStringList({"file:0:1.log", "file:0:2.log", "all"}));
    // Sets this apart from a signature refused by the server: there the requests arrive and are
    // denied, here the log stays empty.
    EXPECT_TRUE(m_world.storageRequests().isEmpty());
    // Two files, two refusals: the error is reported for each file and not once for the run.
    EXPECT_EQ(m_capture.lines().filter("\"InvalidCredentials\"").size(), 2)
        << m_capture.lines().join('\n').toStdString();
    // TearDown() looks for the regular token, not for the text added to it, so the appended part
    // is searched for here.
    for (const QString& line : m_capture.lines()) EXPECT_FALSE(line.contains("X-Injected")) << line;
}

// The image uploads against real peers: credentials from the loopback https
// service, pictures stored by the storage layer's loopback server (and its
// second one as the acceleration endpoint). The queue's edges, the failures
// and their bounded retries, cut and killed uploads, bad input and TLS.
#include "imageuploadtest.h"

#include "imageosslog.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <functional>

#include <signal.h>
#include <sys/stat.h>

using namespace ImageUploadTest;

namespace {

// The empty subclasses only give the shared fixture four suite names, so that a group can be
// picked with --gtest_filter.
class ImageUploadQueue : public ImageUploadFixture {};
class ImageUploadFailures : public ImageUploadFixture {};
class ImageUploadCut : public ImageUploadFixture {};
class ImageUploadBadInput : public ImageUploadFixture {};

// The folder 12345, a lower-case UUID without braces and ".png", anchored so that nothing may
// stand before or after. A picture named moment.jpg must match as well: the key takes neither its
// name nor its extension from the file.
const QRegularExpression kLessonKey(QRegularExpression::anchoredPattern(
    QStringLiteral("12345/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.png")));

}  // namespace

// The job is added while there are no credentials, must stay unsent, and goes out after the second
// request brings them.
TEST_F(ImageUploadQueue, AJobBeforeTheCredentialsIsStoredOnceTheyCome) {
    // No rule yet: the service's default reply carries no credentials.
    start();
    ASSERT_TRUE(waitCredentialRequests(1));
    // The request reaching the service does not mean its reply was handled here; the running poll
    // timer does. Changing the service's answer before that could let the first reply carry
    // credentials.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->pollTimer()->isActive(); }, 5000));
    EXPECT_EQ(upload->pollTimer()->interval(), 5000);
    const QString picture = makePicture(pictureDir() + QStringLiteral("/moment.jpg"));
    const QString md5 = md5Of(picture);
    add(picture, OSSUploadInfo::UploadType_Answer, QStringLiteral("q-7"));
    // Events run for a while so that an upload started too early would have the time to show up in
    // the count below.
    KtVoTest::runEventsFor(200);
    EXPECT_EQ(finished->count(), 0);

    answerCredentials(credentialReply());
    // Calling the slot by hand saves the five seconds. The timer is stopped first, or it could
    // fire as well and make a third request where two are expected.
    upload->pollTimer()->stop();
    upload->requestToken();  // the 5000 ms slot
    ASSERT_TRUE(waitResults(1)) << log->text().toStdString();
    const OSSUploadInfo result = results().first();
    const QString key = keyOf(oss, result.url);
    EXPECT_TRUE(kLessonKey.match(key).hasMatch()) << result.url.toStdString();
    EXPECT_EQ(result.uploadType, int(OSSUploadInfo::UploadType_Answer));
    EXPECT_EQ(result.filePath, picture);
    EXPECT_EQ(result.activityId, QStringLiteral("q-7"));
    // Comparing whole lists shows that exactly one object was stored and that the reported address
    // names it; the checksum then covers its bytes.
    EXPECT_EQ(storedKeys(oss), QStringList{key});
    EXPECT_EQ(object(oss, key).value("md5").toString(), md5);
    EXPECT_FALSE(QFileInfo::exists(picture)) << "an uploaded picture goes";
    EXPECT_EQ(credentialRequests(), 2);
    EXPECT_TRUE(storedKeys(accelerate).isEmpty());
}

// Results come in the order of the jobs, so a file that is gone must still produce one, with an
// empty address, or the second job would be reported at the wrong index.
TEST_F(ImageUploadQueue, AMissingFileGivesAnEmptyAddressAndTheNextJobRuns) {
    answerCredentials(credentialReply());
    start();
    const QString missing = pictureDir() + QStringLiteral("/gone.png");
    const QString picture = makePicture(pictureDir() + QStringLiteral("/next.png"));
    add(missing);
    add(picture);
    ASSERT_TRUE(waitResults(2)) << log->text().toStdString();
    EXPECT_EQ(results().at(0).filePath, missing);
    EXPECT_TRUE(results().at(0).url.isEmpty());
    EXPECT_EQ(results().at(1).filePath, picture);
    EXPECT_TRUE(kLessonKey.match(keyOf(oss, results().at(1).url)).hasMatch());
    EXPECT_TRUE(log->contains(QStringLiteral("==CUploadThread::ossUploadFile file do not exist")));
    EXPECT_EQ(storedKeys(oss).size(), 1);
}

// Replies that leave a value out or cannot be read: nothing is uploaded, the
// picture waits, one line says why, and the 5000 ms slot asks again.
TEST_F(ImageUploadBadInput, CredentialRepliesThatCannotServeAskAgainAtTheSlot) {
    // The padding alone is 1 << 20 = 1048576 characters, so the JSON around it takes the body past
    // 1 MiB. The credentials in it are complete, which leaves the size as the only reason to
    // refuse it.
    const QByteArray huge =
        QJsonDocument(credentialReply({{"padding", QString(1 << 20, QLatin1Char('x'))}}))
            .toJson(QJsonDocument::Compact);
    // Each row pairs a reply with a piece of the log line it must cause. The first argument of
    // credentialReply() replaces values and the second leaves keys out. The 500 row carries full
    // credentials, so only its status can stop it.
    const struct Row {
        const char* name;
        KtVoTest::HttpReply reply;
        const char* logged;
    } rows[] = {
        {"no region", KtVoTest::HttpReply(200).json(credentialReply({}, {"region"})), "incomplete"},
        {"no bucket", KtVoTest::HttpReply(200).json(credentialReply({}, {"bucket"})), "incomplete"},
        {"empty token", KtVoTest::HttpReply(200).json(credentialReply({{"securityToken", ""}})),
         "incomplete"},
        {"region a/b", KtVoTest::HttpReply(200).json(credentialReply({{"region", "a/b"}})),
         "the region is not one DNS label"},
        {"not JSON", KtVoTest::HttpReply(200).body("{\"data\": {\"accessKeyId\": "),
         "not a JSON object"},
        {"1 MiB", KtVoTest::HttpReply(200).body(huge), "reply too large"},
        {"a server error", KtVoTest::HttpReply(500).json(credentialReply()), "pReply is not open"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row's rule must be gone before this row's is added, or the old reply could
        // still be the one served.
        ASSERT_TRUE(service.reset());
        ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(QString::fromLatin1(kCredentialPath)),
                                    row.reply));
        log.reset();  // captures nest: the old one goes first
        log = std::make_unique<KtVoTest::LogCapture>();
        start();
        const QString picture = makePicture(pictureDir() + QStringLiteral("/wait.png"));
        add(picture);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->pollTimer()->isActive(); }, 10000));
        EXPECT_EQ(upload->pollTimer()->interval(), 5000);
        EXPECT_TRUE(log->contains(QString::fromLatin1(row.logged))) << log->text().toStdString();
        upload->pollTimer()->stop();
        upload->requestToken();
        ASSERT_TRUE(waitCredentialRequests(2));
        // The timer was stopped by hand above, so finding it active again proves that the second
        // bad reply was also handled and refused, not merely received.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->pollTimer()->isActive(); }, 10000));
        EXPECT_EQ(finished->count(), 0);
        EXPECT_TRUE(storageRequests(oss).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(picture));
        // Ends this row's uploader, with its job still waiting, before the next row resets the
        // service and replaces the log.
        upload.reset();
    }
}

// Job paths that are no regular file: one line, an empty address, nothing
// read or removed, and the worker goes on with the next job.
TEST_F(ImageUploadBadInput, PathsThatAreNoRegularFileAreLeftAlone) {
    answerCredentials(credentialReply());
    start();
    const QString dir = pictureDir();
    const QString target = makePicture(dir + QStringLiteral("/target.png"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/folder.png")));
    // Opening a FIFO for reading normally blocks until a writer comes, so a worker that tried it
    // would hang and the next job would never report.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/fifo.png")).constData(), 0600), 0);
    // The link leads to a good picture, so following it would upload without any error; only the
    // empty address and the count of stored keys would show it.
    ASSERT_TRUE(QFile::link(target, dir + QStringLiteral("/link.png")));
    const struct Row {
        const char* name;
        const char* logged;
    } rows[] = {{"folder.png", "is a folder"},
                {"fifo.png", "is not a regular file"},
                {"link.png", "is a symbolic link"}};
    // Counts the results due so far, two per row, and also numbers the good pictures: next-0,
    // next-2 and next-4.
    int expected = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir + QLatin1Char('/') + QLatin1String(row.name);
        const QString next = makePicture(dir + QStringLiteral("/next-%1.png").arg(expected));
        add(path);
        add(next);
        expected += 2;
        ASSERT_TRUE(waitResults(expected)) << log->text().toStdString();
        // The bad path reports first and its good neighbour second: in the fifo row expected is 4,
        // so they are results 2 and 3.
        const OSSUploadInfo bad = results().at(expected - 2);
        EXPECT_EQ(bad.filePath, path);
        EXPECT_TRUE(bad.url.isEmpty());
        EXPECT_TRUE(log->contains(path + QStringLiteral(" ") + QLatin1String(row.logged)))
            << log->text().toStdString();
        EXPECT_FALSE(results().at(expected - 1).url.isEmpty()) << "the worker goes on";
        // exists() follows a link and would be false if the target were gone, so the link itself
        // is asked for separately.
        EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
    }
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/link.png")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target)) << "a link is neither followed nor removed";
    // Three rows, three good pictures; a fourth key would mean that one of the bad paths had been
    // stored.
    EXPECT_EQ(storedKeys(oss).size(), 3);
}

// A secret with a control character: the layer refuses to sign with it, so
// nothing is sent; the picture stays and new credentials are awaited.
TEST_F(ImageUploadBadInput, AControlCharacterInTheSecretSendsNothing) {
    // The reply is complete and readable, so it passes the checks on credentials and the trouble
    // shows only when a request has to be signed.
    answerCredentials(credentialReply({{"accessKeySecret", "Image/Secret\u0001Value"}}));
    start();
    const QString picture = makePicture(pictureDir() + QStringLiteral("/kept.png"));
    add(picture);
    // Here it is the refresh timer that runs, not the poll timer: credentials did arrive, but the
    // upload made with them failed.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->refreshTimer()->isActive(); }, 20000))
        << log->text().toStdString();
    EXPECT_TRUE(log->contains(QStringLiteral("code:InvalidCredentials")));
    EXPECT_EQ(finished->count(), 0);
    EXPECT_TRUE(storageRequests(oss).isEmpty());
    EXPECT_TRUE(storageRequests(accelerate).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(picture));
}

// A refused key ends the round at once: the job stays at the head, nothing goes to the second
// endpoint, and both jobs run after the next credentials.
TEST_F(ImageUploadFailures, AnExpiredKeyAsksOnceMoreAndKeepsTheJobFirst) {
    answerCredentials(credentialReply());
    // The last argument is how many puts fail. With 1, only the first attempt at first.png is
    // refused and the retry goes through.
    failPuts(oss, QStringLiteral("InvalidAccessKeyId"), 403, 1);
    start();
    const QString first = makePicture(pictureDir() + QStringLiteral("/first.png"), 30000, 1);
    const QString second = makePicture(pictureDir() + QStringLiteral("/second.png"), 30000, 2);
    add(first);
    add(second);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->refreshTimer()->isActive(); }, 20000))
        << log->text().toStdString();
    EXPECT_EQ(upload->refreshTimer()->interval(), 5000);
    EXPECT_EQ(finished->count(), 0);
    // Still the request from the start: the failure only sets the timer, and new credentials are
    // asked for when its slot runs.
    EXPECT_EQ(credentialRequests(), 1);
    upload->refreshTimer()->stop();
    upload->requestToken();  // the refresh's slot
    ASSERT_TRUE(waitResults(2)) << log->text().toStdString();
    EXPECT_EQ(credentialRequests(), 2);
    EXPECT_EQ(results().at(0).filePath, first);
    EXPECT_EQ(results().at(1).filePath, second);
    // The comparison is ordered, so the key of first.png must come before that of second.png
    // although its first attempt failed.
    EXPECT_EQ(storedKeys(oss), (QStringList{keyOf(oss, results().at(0).url),
                                            keyOf(oss, results().at(1).url)}));
    EXPECT_TRUE(storageRequests(accelerate).isEmpty()) << "an expired key is not accelerated";
    // A success sets the count back to zero, so a later failure starts again from the shortest
    // wait.
    EXPECT_EQ(upload->failedRounds(), 0);
}

// Both attempts belong to one round: the put refused by the first server is repeated at the second
// with the same credentials, hence one credential request in all.
TEST_F(ImageUploadFailures, AnotherErrorGoesToTheAccelerationEndpointOnce) {
    answerCredentials(credentialReply());
    failPuts(oss, QStringLiteral("AccessDenied"), 403, 1);
    start();
    const QString picture = makePicture(pictureDir() + QStringLiteral("/fast.png"));
    const QString md5 = md5Of(picture);
    add(picture);
    ASSERT_TRUE(waitResults(1)) << log->text().toStdString();
    // The reported address must belong to the server that really stored the picture, here the
    // second one.
    const QString key = keyOf(accelerate, results().first().url);
    ASSERT_TRUE(kLessonKey.match(key).hasMatch()) << results().first().url.toStdString();
    EXPECT_EQ(storedKeys(accelerate), QStringList{key});
    EXPECT_EQ(storageRequests(accelerate).size(), 1);
    EXPECT_EQ(object(accelerate, key).value("md5").toString(), md5);
    EXPECT_TRUE(storedKeys(oss).isEmpty());
    EXPECT_EQ(credentialRequests(), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("UploadThread PutObject fail,code:AccessDenied")));
    EXPECT_TRUE(log->contains(QStringLiteral("==UploadThread PutObject success(accelerate)")));
    // The failure opened the storage layer's log, in the logs folder, the
    // owner's alone.
    const QString logPath = ImageOssLog::filePathForSession();
    EXPECT_EQ(QFileInfo(logPath).absolutePath(), QDir(KtVoTest::programDir() + QStringLiteral("/logs")).absolutePath());
    QFile storageLog(logPath);
    ASSERT_TRUE(storageLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(storageLog.readAll().contains("\r\n"));
    // Masks out all but the read bits of group and others, which must leave nothing: 0600 passes,
    // while 0640 would leave ReadGroup.
    EXPECT_EQ(storageLog.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(ImageUploadFailures, BothFailingAskAgainAndTheJobIsRetried) {
    answerCredentials(credentialReply());
    // One fault on each server is used up by the first round, so the second round succeeds at the
    // first server and never needs the other.
    failPuts(oss, QStringLiteral("AccessDenied"), 403, 1);
    failPuts(accelerate, QStringLiteral("AccessDenied"), 403, 1);
    start();
    const QString picture = makePicture(pictureDir() + QStringLiteral("/again.png"));
    add(picture);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->refreshTimer()->isActive(); }, 20000))
        << log->text().toStdString();
    EXPECT_TRUE(log->contains(QStringLiteral("UploadThread PutObject fail(accelerate),code:AccessDenied")));
    EXPECT_EQ(finished->count(), 0);
    upload->refreshTimer()->stop();
    upload->requestToken();
    ASSERT_TRUE(waitResults(1)) << log->text().toStdString();
    EXPECT_TRUE(kLessonKey.match(keyOf(oss, results().first().url)).hasMatch());
    EXPECT_EQ(credentialRequests(), 2);
    // The picture is removed only after a put succeeds; it had to outlive the failed round to be
    // sent again.
    EXPECT_FALSE(QFileInfo::exists(picture));
}

// Three failed rounds give a job up: an empty address, its picture kept, the
// next job's turn; the waits before new credentials double from 5 s.
TEST_F(ImageUploadFailures, ThreeFailedRoundsGiveTheJobUpAndTheNextGoesOn) {
    answerCredentials(credentialReply());
    // With -1 the fault has no end, so each round fails on both servers until clearFaults is sent
    // further down.
    failPuts(oss, QStringLiteral("AccessDenied"), 403, -1);
    failPuts(accelerate, QStringLiteral("AccessDenied"), 403, -1);
    start();
    const QString lost = makePicture(pictureDir() + QStringLiteral("/lost.png"), 20000, 1);
    const QString next = makePicture(pictureDir() + QStringLiteral("/next.png"), 20000, 2);
    add(lost);
    add(next);
    QList<int> waits;
    // Waits out one failed round, notes its delay and starts the next. It returns false on a
    // timeout because gtest's ASSERT macros work only in functions returning void.
    auto nextRound = [&] {
        if (!KtVoTest::waitFor([&] { return upload->refreshTimer()->isActive(); }, 20000)) return false;
        waits.append(upload->refreshTimer()->interval());
        // Besides preventing a second request, this lets the next waitFor see a fresh start of the
        // timer and not the one already running.
        upload->refreshTimer()->stop();
        upload->requestToken();
        return true;
    };
    // These two calls start rounds two and three after waits of 5000 and 10000 ms; the third
    // failure then gives up lost.png.
    ASSERT_TRUE(nextRound());
    ASSERT_TRUE(nextRound());
    ASSERT_TRUE(waitResults(1)) << log->text().toStdString();
    EXPECT_EQ(results().first().filePath, lost);
    EXPECT_TRUE(results().first().url.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(lost)) << "a given-up picture stays";
    EXPECT_TRUE(log->contains(QStringLiteral("==UploadThread gave up ") + lost));
    // The next job fails its first round too: the wait goes on doubling.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->refreshTimer()->isActive(); }, 20000));
    waits.append(upload->refreshTimer()->interval());
    // Giving a job up does not clear the count of failed rounds: the third wait is 20000 ms, not
    // 5000 again.
    EXPECT_EQ(waits, (QList<int>{5000, 10000, 20000}));
    // One request for each of the three rounds of lost.png; the fourth is made only below, once
    // the faults are cleared.
    EXPECT_EQ(credentialRequests(), 3);
    upload->refreshTimer()->stop();
    command(oss, QJsonObject{{"cmd", "clearFaults"}});
    upload->requestToken();
    ASSERT_TRUE(waitResults(2)) << log->text().toStdString();
    EXPECT_EQ(results().at(1).filePath, next);
    EXPECT_FALSE(results().at(1).url.isEmpty());
    EXPECT_EQ(upload->failedRounds(), 0);
}

TEST_F(ImageUploadFailures, RefreshWaitsDoubleUpToAMinute) {
    // The wait is 5000 ms doubled for each round after the first and capped: round 4 gives 40000,
    // round 5 would give 80000 and gets 60000. Round 40 guards the arithmetic, as 39 doublings of
    // 5000 do not fit in a 32-bit int.
    const int rows[][2] = {{1, 5000}, {2, 10000}, {3, 20000}, {4, 40000},
                           {5, 60000}, {6, 60000}, {40, 60000}};
    for (const auto& row : rows) EXPECT_EQ(ImageUpload::refreshDelayMs(row[0]), row[1]) << row[0];
}

TEST_F(ImageUploadFailures, AnHttpBaseStillAsksOverHttps) {
    QString base = service.url(QStringLiteral("/vo-api"));
    base.replace(0, 5, QStringLiteral("http"));
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = base;
    answerCredentials(credentialReply());
    start();
    ASSERT_TRUE(waitCredentialRequests(1));
    const QJsonObject request = credentialRequestLog().first().toObject();
    EXPECT_TRUE(request.value("tls").toBool());
    EXPECT_EQ(request.value("method").toString(), QStringLiteral("GET"));
    // An array comparison, so the order counts too: the token first, then an empty key.
    EXPECT_EQ(request.value("query_items").toArray(),
              (QJsonArray{QJsonArray{"access_token", QString::fromUtf8(kToken)}, QJsonArray{"key", ""}}));
    // The parsed items cannot tell "key" from "key="; the raw query shows that the equals sign is
    // sent.
    EXPECT_TRUE(request.value("query").toString().endsWith(QStringLiteral("&key=")))
        << request.value("query").toString().toStdString();
    // The token blanked in the log, whatever its characters.
    EXPECT_TRUE(log->contains(QStringLiteral("==requestToken https://127.0.0.1:%1/vo-api/vo-vantis/"
                                             "ossSts/getToken?access_token=&key=")
                                  .arg(service.port())))
        << log->text().toStdString();
}

// Credentials are fetched normally, then the put fails in the TLS handshake and counts as a failed
// round: no result, and the picture stays.
TEST_F(ImageUploadFailures, ACaOfAnotherAuthorityStoresNothing) {
    answerCredentials(credentialReply());
    ObjectStorageSettings storage = settings();
    storage.caFile = KtVoTest::tempRoot() + QStringLiteral("/other.pem");
    QFile other(storage.caFile);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    QFile serviceCa(service.caFile()), otherCa(QString::fromStdString(oss.pki().otherCaCert));
    ASSERT_TRUE(serviceCa.open(QIODevice::ReadOnly) && otherCa.open(QIODevice::ReadOnly));
    // The service's own CA is in the bundle as well, so that the credential request still succeeds
    // and the refusal can come only from the storage server.
    other.write(otherCa.readAll() + "\n" + serviceCa.readAll());
    // Closing flushes the bundle to disk before the uploader opens it by its path.
    other.close();
    start(storage);
    const QString picture = makePicture(pictureDir() + QStringLiteral("/untrusted.png"));
    add(picture);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return upload->refreshTimer()->isActive(); }, 30000))
        << log->text().toStdString();
    EXPECT_TRUE(log->contains(QStringLiteral("code:TlsError"))) << log->text().toStdString();
    EXPECT_EQ(finished->count(), 0);
    EXPECT_TRUE(storedKeys(oss).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(picture));
}

TEST_F(ImageUploadCut, ABodyCutMidwayIsSentAgainWhole) {
    answerCredentials(credentialReply());
    // The connection drops after 20000 of the picture's 200000 bytes, well inside the body, and
    // only once, so the repeat can finish.
    command(oss, QJsonObject{{"cmd", "fault"},
                             {"fault", QJsonObject{{"kind", "drop"}, {"op", "put"},
                                                   {"afterBytes", 20000}, {"count", 1}}}});
    start();
    const QString picture = makePicture(pictureDir() + QStringLiteral("/cut.png"), 200000);
    const QString md5 = md5Of(picture);
    add(picture);
    ASSERT_TRUE(waitResults(1)) << log->text().toStdString();
    const QString key = keyOf(oss, results().first().url);
    ASSERT_FALSE(key.isEmpty()) << results().first().url.toStdString();
    // The checksum is that of the whole file, so a repeat that carried on from where the first
    // body broke off would fail here.
    EXPECT_EQ(object(oss, key).value("md5").toString(), md5);
    int cut = 0;
    // Adds one for each request logged with status 0, the mark of one that ended without an
    // answer. Exactly one shows that the fault really struck.
    for (const QJsonObject& r : storageRequests(oss)) cut += r.value("status").toInt() == 0;
    EXPECT_EQ(cut, 1);
}

// Deleting the coordinator is what the manager's release does at quit.
TEST_F(ImageUploadCut, AReleaseWithAnUploadInFlightReturnsInTime) {
    answerCredentials(credentialReply());
    // The put is held without end, so the release has to break it off; waiting for it to finish
    // would never return.
    command(oss, QJsonObject{{"cmd", "fault"},
                             {"fault", QJsonObject{{"kind", "hold"}, {"op", "put"}, {"count", -1}}}});
    start();
    const QString picture = makePicture(pictureDir() + QStringLiteral("/held.png"));
    add(picture);
    // Status -1 marks a put that has arrived but is not answered yet. Without this wait the
    // release might come before the upload had begun and would prove nothing.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            for (const QJsonObject& r : storageRequests(oss))
                if (r.value("op") == "put" && r.value("status").toInt() == -1) return true;
            return false;
        },
        20000));
    // Taken while the uploader still exists; it turns null by itself when the thread object is
    // deleted.
    QPointer<QThread> thread = upload->workerThread();
    QElapsedTimer clock;
    clock.start();
    // The counter of results goes before the object it listens to.
    finished.reset();
    upload.reset();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(thread.isNull()) << "the worker's thread is gone";
    EXPECT_TRUE(QFileInfo::exists(picture));
}

// A client killed with an upload in flight: its picture stays, the server
// holds nothing under the key, and the next run stores the picture whole.
TEST_F(ImageUploadCut, AKilledClientLeavesItsPictureForTheNextRun) {
    // Parent and child both work out this path, and it has to be the same file; the parent hands
    // its tempRoot() down for that.
    const QString picture = pictureDir() + QStringLiteral("/killed.png");
    if (KtVoTest::childRole() == QLatin1String("killed-upload")) {
        // The child talks to the parent's servers, so their addresses and the CA file reach it as
        // JSON in the environment.
        const QJsonObject world =
            QJsonDocument::fromJson(qgetenv("KTVO_IMAGE_UPLOAD_WORLD")).object();
        CKtVoCore::instance()->m_appConfig.urls.apiUrl = world.value("api").toString();
        ObjectStorageSettings storage;
        storage.publicDomain = world.value("domain").toString();
        storage.accelerateEndpoint = world.value("accelerate").toString();
        storage.caFile = world.value("ca").toString();
        start(storage);
        add(picture);
        // Events have to run for the upload to proceed. If the time did run out, the child would
        // end normally and the parent's check for CrashExit would fail.
        KtVoTest::runEventsFor(120000);  // until the parent kills it
        return;
    }
    answerCredentials(credentialReply());
    // Holds one put only, the child's; the parent's own upload at the end has to pass.
    command(oss, QJsonObject{{"cmd", "fault"},
                             {"fault", QJsonObject{{"kind", "hold"}, {"op", "put"}, {"count", 1}}}});
    ASSERT_FALSE(makePicture(picture, 150000).isEmpty());
    const QString md5 = md5Of(picture);
    const ObjectStorageSettings storage = settings();
    const QJsonObject world{{"api", service.url(QStringLiteral("/vo-api"))},
                            {"domain", storage.publicDomain},
                            {"accelerate", storage.accelerateEndpoint},
                            {"ca", storage.caFile}};
    // Starts from the parent's environment, so that whatever else the tests need from it reaches
    // the child too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KTVO_TEST_CHILD"), QStringLiteral("killed-upload"));
    env.insert(QStringLiteral("KTVO_TEST_KEEP_ROOT"), KtVoTest::tempRoot());
    env.insert(QStringLiteral("KTVO_IMAGE_UPLOAD_WORLD"),
               QString::fromUtf8(QJsonDocument(world).toJson(QJsonDocument::Compact)));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The filter must spell this test's name exactly; after a rename the child would run nothing
    // and no put would ever be held.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ImageUploadCut.AKilledClientLeavesItsPictureForTheNextRun")});
    ASSERT_TRUE(child.waitForStarted(KtVoTest::scaledMs(10000)));
    QString heldKey;
    // Also ends when the child has exited, to fail at once and not after the full wait. held is
    // true in that case too, which is why the check below asks for heldKey as well.
    const bool held = KtVoTest::waitFor(
        [&] {
            for (const QJsonObject& r : storageRequests(oss))
                if (r.value("op") == "put" && r.value("status").toInt() == -1)
                    heldKey = r.value("key").toString();
            return !heldKey.isEmpty() || child.state() == QProcess::NotRunning;
        },
        30000);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // The exit status is known only once the child has been waited for.
    child.waitForFinished(KtVoTest::scaledMs(10000));
    ASSERT_TRUE(held && !heldKey.isEmpty()) << child.readAllStandardOutput().toStdString();
    // On Unix, QProcess reports death by a signal as CrashExit; NormalExit would mean that the
    // child had finished by itself.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(md5Of(picture), md5) << "the picture is still on disk";
    // The server may still be dealing with the broken connection; what it holds under the key is
    // settled only when it is idle.
    ASSERT_TRUE(oss.waitUntilIdle(KtVoTest::scaledMs(10000)));
    const QJsonObject leftOver = object(oss, heldKey);
    // Either nothing is there or the whole picture is; a truncated object under the key is the one
    // outcome refused.
    EXPECT_TRUE(!leftOver.value("exists").toBool() || leftOver.value("md5").toString() == md5);

    // The next run: the same file, stored whole under a key of its own.
    start();
    add(picture);
    ASSERT_TRUE(waitResults(1)) << log->text().toStdString();
    const QString key = keyOf(oss, results().first().url);
    ASSERT_TRUE(kLessonKey.match(key).hasMatch()) << results().first().url.toStdString();
    // The key is made anew for each upload and not derived from the file, so the same picture gets
    // a different one.
    EXPECT_NE(key, heldKey);
    EXPECT_EQ(object(oss, key).value("md5").toString(), md5);
}

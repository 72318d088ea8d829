// The lesson file uploader against the loopback service API and the storage
// layer's loopback server: checkpoint folders and their video id, the
// credential requests, part sizes, progress, the object's address, failures
// (each keeping what was on disk), pause, continue and stop, and a resume
// after the uploading process was killed.
#include "lessonuploadtest.h"

#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>

#include <set>

using namespace LessonUploadTest;

namespace {

// The assertion ends only this helper, so a caller goes on without the file if it cannot be
// opened.
void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Writes each logged part request as "number:bytes", for example "2:8388608", in log order. The
// status is not looked at, so failed parts are listed as well.
QStringList partRequests(const QList<QJsonObject>& requests) {
    QStringList out;
    for (const QJsonObject& r : requests)
        if (r.value("op").toString() == QLatin1String("part"))
            out.append(QStringLiteral("%1:%2").arg(r.value("part").toInt()).arg(r.value("bodyBytes").toInt()));
    return out;
}

}  // namespace

// The accepted ids are plain digits, at most 18 of them, which also keeps path pieces such as
// "../1" out of the folder name. Backslashes separate folders just as slashes do. The extension is
// dropped, and of "a.b.flv" only "b" remains.
TEST(LessonCheckpoint, FolderOfALessonFile) {
    const QString root = QStringLiteral("/data/upload/CheckpointDir");
    struct Row {
        const char* lesson;
        const char* file;
        const char* folder;  // empty: refused
    } rows[] = {
        {"123", "/rec/2023-05-01/window_record/123/2023-05-01_10-00-00.flv",
         "/data/upload/CheckpointDir/123/2023-05-01_10-00-00"},
        {"123", "C:\\rec\\123\\2023-05-01_10-00-00.mp4",
         "/data/upload/CheckpointDir/123/2023-05-01_10-00-00"},
        {"123456789012345678", "/rec/a.b.flv", "/data/upload/CheckpointDir/123456789012345678/b"},
        {"1234567890123456789", "/rec/a.flv", ""},  // 19 digits
        {"../1", "/rec/a.flv", ""},
        {"12a", "/rec/a.flv", ""},
        {"", "/rec/a.flv", ""},
        {"-1", "/rec/a.flv", ""},
        {"123", "/rec/123/.flv", ""},  // no base name
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.lesson) + " " + row.file);
        QString why;
        const QString folder = CUploader::checkpointFolderFor(root, row.lesson, row.file, &why);
        EXPECT_EQ(folder.toStdString(), row.folder);
        // The reason must be set exactly when the folder is empty: a refusal without a reason
        // fails, and so does a reason beside a valid folder.
        EXPECT_EQ(why.isEmpty(), folder.size() > 0);
    }
    EXPECT_EQ(CUploader::checkpointRoot(),
              CKtVoCore::instance()->getDataPath() + "/upload/CheckpointDir");
}

// The stored video id as the checkpoint folder tells it, or a refusal.
TEST(LessonCheckpoint, StoredVideoIdTable) {
    // `usable` is the expected return value. A folder without an id is usable and gives an empty
    // string, whereas a file of 8200 bytes, a damaged one or a link is refused. Each `prepare`
    // receives a folder that already exists.
    struct Row {
        const char* name;
        std::function<void(const QString& folder)> prepare;
        bool usable;
        const char* videoId;
    } rows[] = {
        {"none", [](const QString&) {}, true, ""},
        {"stored", [](const QString& f) { writeText(f + "/videoId.ini", "videoId=v-7\n"); }, true,
         "v-7"},
        {"first ini lacks the key",
         [](const QString& f) {
             // "A.ini" sorts before "videoId.ini" and alone decides: the missing key gives an
             // empty id, and v-8 is not looked up in the second file.
             writeText(f + "/A.ini", "other=1\n");
             writeText(f + "/videoId.ini", "videoId=v-8\n");
         },
         true, ""},
        {"upper-case ini comes first by name",
         [](const QString& f) {
             // The extension matches in either case, so "B.INI" counts and comes before "c.ini".
             writeText(f + "/B.INI", "videoId=v-9\n");
             writeText(f + "/c.ini", "videoId=v-10\n");
         },
         true, "v-9"},
        {"other files and folders are passed over",
         [](const QString& f) {
             // Both decoys sort before "videoId.ini", one with another extension and one a folder
             // with a matching name, so neither may end the search.
             writeText(f + "/0.bin", "x");
             QDir().mkpath(f + "/1.ini");
             writeText(f + "/videoId.ini", "videoId=v-11\n");
         },
         true, "v-11"},
        {"huge",
         [](const QString& f) { writeText(f + "/videoId.ini", "videoId=" + QByteArray(8192, 'x')); },
         false, ""},
        {"a link",
         [](const QString& f) {
             // The target is a well-formed file with an id, so the refusal can come only from its
             // being reached through a link.
             writeText(f + "/../elsewhere.ini", "videoId=v-12\n");
             QFile::link(f + "/../elsewhere.ini", f + "/videoId.ini");
         },
         false, ""},
        {"damaged", [](const QString& f) { writeText(f + "/videoId.ini", "[videoId\nvideoId=v\n"); },
         false, ""},
        {"a folder link",
         [](const QString& f) {
             // The real folder has to go first, because a link cannot be created over an existing
             // path.
             QDir(f).removeRecursively();
             QDir().mkpath(f + "-real");
             QFile::link(f + "-real", f);
         },
         false, ""},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CUploader uploader;
        // The counter gives each row its own recording name and so its own checkpoint folder;
        // nothing prepared for one row is seen by the next.
        const QString file = QStringLiteral("/rec/2023-05-01_10-00-0%1.flv").arg(n++);
        uploader.setFilePath(file);
        uploader.setLessonId("321");
        const QString folder = CUploader::checkpointFolderFor(CUploader::checkpointRoot(), "321", file);
        QDir().mkpath(folder);
        row.prepare(folder);
        // Captured from here on, the log holds this row's lines only, so the refusal found below
        // belongs to this read.
        KtVoTest::LogCapture log;
        // The old text proves that a successful read overwrites the argument, also with an empty
        // string when no id is stored.
        QString videoId = "left over";
        EXPECT_EQ(uploader.checkpointVideoId(true, videoId), row.usable);
        if (row.usable) EXPECT_EQ(videoId.toStdString(), row.videoId);
        if (!row.usable) EXPECT_TRUE(log.contains("==CUploader")) << log.text().toStdString();
    }
}

// The first argument of checkpointVideoId selects the direction: false stores the id, true reads
// it. The test creates no folder itself, and checks the file through QSettings as well, so a
// matching mistake in storing and reading would not go unnoticed.
TEST(LessonCheckpoint, StoringTheVideoIdMakesTheFolder) {
    CUploader uploader;
    uploader.setFilePath("/rec/2023-05-01_11-00-00.flv");
    uploader.setLessonId("654");
    QString id = "v-21";
    ASSERT_TRUE(uploader.checkpointVideoId(false, id));
    EXPECT_EQ(uploader.checkpointFolder(),
              CUploader::checkpointRoot() + "/654/2023-05-01_11-00-00");
    QSettings ini(uploader.checkpointFolder() + "/videoId.ini", QSettings::IniFormat);
    EXPECT_EQ(ini.value("videoId").toString(), "v-21");
    QString read;
    ASSERT_TRUE(uploader.checkpointVideoId(true, read));
    EXPECT_EQ(read, "v-21");
}

TEST_F(LessonUploadFixture, UploadsWithNewCredentialsAndGivesTheAddress) {
    // Three full MiB and 100 bytes, 3145828 in all, so that a report can fall at about 33.33,
    // 66.66 and 100.00 percent.
    const QString file = makeFile("2023-05-01_10-00-00.flv", 3 * 1048576 + 100);
    // The second argument picks the request being answered: false for createOSSUploadVideo, true
    // for refreshOSSUploadVideo. With no id on disk the uploader must use the first.
    answer("123", false, credentials("lessons/123/a.flv", "v-1"));
    auto r = run(file);
    r->start();
    ASSERT_TRUE(r->waitFinished());
    ASSERT_EQ(r->outcomes.size(), 1);
    const Outcome& o = r->outcomes.first();
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.url, objectUrl("lessons/123/a.flv"));
    EXPECT_EQ(o.filename, file);
    EXPECT_EQ(o.videoId, "v-1");
    const QJsonObject stored = object("lessons/123/a.flv");
    EXPECT_TRUE(stored.value("exists").toBool());
    EXPECT_EQ(stored.value("md5").toString(), md5Of(file));
    // The folder of the checkpoint went with the success; the file stays.
    EXPECT_FALSE(QFileInfo::exists(checkpointOf(file)));
    EXPECT_TRUE(QFileInfo::exists(file));
    const QList<QJsonObject> requests = credentialRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("path").toString(),
              "/vo-api/big-live/aliyun/vod/123/createOSSUploadVideo");
    // At most one report per MiB, at least a MiB apart, rising, two decimals.
    const double mib = 100.0 * 1048576 / QFileInfo(file).size();
    EXPECT_GE(r->progress.size(), 2);
    EXPECT_LE(r->progress.size(), 3);
    for (int i = 0; i < r->progress.size(); ++i) {
        const float p = r->progress[i];
        // Rounding to two decimals must leave the value unchanged.
        EXPECT_FLOAT_EQ(p, QString::number(p, 'f', 2).toFloat());
        // Report i may not come before i + 1 MiB are through. The 0.01 allows for one rounded
        // value; the difference below involves two, hence 0.02.
        EXPECT_GE(p, (i + 1) * mib - 0.01);
        if (i > 0) EXPECT_GE(p - r->progress[i - 1], mib - 0.02);
    }
    EXPECT_TRUE(log->contains("== oss addr :"));
    EXPECT_TRUE(log->contains("getOssJson:"));
}

TEST_F(LessonUploadFixture, AStoredVideoIdAsksForFreshCredentialsOfThatVideo) {
    const QString file = makeFile("2023-05-01_10-00-00.flv", 200 * 1024);
    // The id has to be on disk before the run, since its presence is what turns the request into a
    // refresh.
    writeText(checkpointOf(file) + "/videoId.ini", "videoId=v-77\n");
    answer("123", true, credentials("lessons/123/b.flv", "v-77"));
    auto r = run(file);
    r->start();
    ASSERT_TRUE(r->waitFinished());
    EXPECT_TRUE(r->outcomes.first().ok);
    EXPECT_EQ(r->outcomes.first().videoId, "v-77");
    const QList<QJsonObject> requests = credentialRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("path").toString(),
              "/vo-api/big-live/aliyun/vod/123/refreshOSSUploadVideo");
    // Compared as text, so the body must be compact JSON with this single member.
    EXPECT_EQ(requests[0].value("body").toString(), R"({"fileId":"v-77"})");
    // Half a MiB is never reported; its outcome is.
    EXPECT_TRUE(r->progress.isEmpty());
}

// Each ends the file failed, with nothing stored and nothing lost on disk.
TEST_F(LessonUploadFixture, CredentialFailuresEndTheFile) {
    struct Row {
        const char* name;
        KtVoTest::HttpReply reply;
        const char* logged;
    };
    // Starts from a complete credential reply and changes or drops one member, so each such row
    // can fail for one reason only.
    auto with = [&](const QJsonObject& set, const QStringList& drop = {}) {
        return KtVoTest::HttpReply(200).json(credentials("lessons/123/c.flv", "v-2", set, drop));
    };
    const Row rows[] = {
        {"service error", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "500"}, {"message", "no"}}),
         "the credential request failed"},
        {"dropped connection", KtVoTest::HttpReply(200).close(), "the credential request failed"},
        {"not an object", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", "text"}}),
         "holds no object"},
        {"no endpoint", with({}, {"endpoint"}), "has no endpoint"},
        {"no bucket", with({}, {"bucket"}), "has no bucket"},
        {"no key", with({}, {"fileName"}), "has no fileName"},
        {"plain http", with({{"endpoint", "http://r1.localhost:1"}}), "endpoint is not https"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(service.reset());
        const QString file = makeFile(QStringLiteral("2023-05-01_12-00-0%1.flv").arg(n++), 2048);
        // A stored id makes the uploader ask for a refresh, which is why the answer below is
        // registered with true.
        writeText(checkpointOf(file) + "/videoId.ini", "videoId=v-old\n");
        answer("123", true, row.reply);
        // The log capture spans all rows, and the first two expect the same message. Searching
        // only the lines after this mark keeps an earlier row from satisfying a later one.
        const int mark = log->lines().size();
        auto r = run(file);
        r->start();
        ASSERT_TRUE(r->waitFinished(20000));
        ASSERT_EQ(r->outcomes.size(), 1);
        EXPECT_FALSE(r->outcomes.first().ok);
        EXPECT_TRUE(r->outcomes.first().url.isEmpty());
        // The reported id is the stored one, even in the rows whose reply carries "v-2".
        EXPECT_EQ(r->outcomes.first().videoId, "v-old");
        const QString logged = log->lines().mid(mark).join('\n');
        EXPECT_TRUE(logged.contains(row.logged)) << logged.toStdString();
        EXPECT_TRUE(QFileInfo::exists(checkpointOf(file) + "/videoId.ini"));
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_TRUE(partRequests(storageRequests()).isEmpty());
    // The storage server saw no request of any kind: every row ended while the credentials were
    // being fetched or checked, before the transfer began.
    EXPECT_TRUE(storageRequests().isEmpty());
}

TEST_F(LessonUploadFixture, NoAnswerInTimeEndsTheFile) {
    const QString file = makeFile("2023-05-01_13-00-00.flv", 2048);
    // The reply is held for 20 s while the run must end within 10 s, so only the uploader's own
    // limit of 300 ms can finish it in time.
    answer("123", false, KtVoTest::HttpReply(200).hold(20000));
    auto r = run(file);
    r->uploader()->setCredentialWaitMs(300);
    r->start();
    ASSERT_TRUE(r->waitFinished(10000));
    EXPECT_FALSE(r->outcomes.first().ok);
    EXPECT_TRUE(log->contains("no credential answer in time"));
    // Lets the held reply go instead of leaving it pending for the rest of its 20 s.
    service.release();
}

TEST_F(LessonUploadFixture, RefusedLessonIdsAndNamesAskNothing) {
    // The name has an extension and nothing before it. Its row uses the valid lesson 123, so the
    // refusal there is due to the file name alone.
    const QString noBase = makeFile(".flv", 2048);
    const struct {
        QString lesson;
        QString file;
    } rows[] = {{"../1", makeFile("2023-05-01_14-00-00.flv", 10)},
                {"12a", makeFile("2023-05-01_14-00-01.flv", 10)},
                {"123", noBase}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lesson.toStdString() + " " + row.file.toStdString());
        auto r = run(row.file, row.lesson);
        r->start();
        ASSERT_TRUE(r->waitFinished(10000));
        EXPECT_FALSE(r->outcomes.first().ok);
    }
    // The refusal has to come before the network: no answer is registered, and not even an attempt
    // may be logged.
    EXPECT_TRUE(credentialRequests().isEmpty());
    // Nothing was made for a refused id, in the root or beside it.
    const QString root = CUploader::checkpointRoot();
    EXPECT_FALSE(QFileInfo::exists(root + "/12a"));
    // "../1" would resolve to a folder next to the root, so that place is checked too.
    EXPECT_FALSE(QFileInfo::exists(root + "/../1"));
}

TEST_F(LessonUploadFixture, AStoredFailureAfterTheRetryKeepsTheCheckpoint) {
    const QString file = makeFile("2023-05-01_15-00-00.flv", 3 * 1048576);
    answer("123", false, credentials("lessons/123/d.flv", "v-3"));
    // With count -1 the fault does not wear off, so the retry meets it as well.
    fault(QJsonObject{{"kind", "fail"}, {"op", "part"}, {"code", "InternalError"}, {"status", 403},
                      {"count", -1}});
    auto r = run(file);
    r->start();
    ASSERT_TRUE(r->waitFinished());
    const Outcome& o = r->outcomes.first();
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.url.isEmpty());
    EXPECT_EQ(o.videoId, "v-3");
    // One line for the first attempt and one for the single retry.
    EXPECT_EQ(log->lines().filter("== oss fail:").size(), 2);
    QSettings ini(checkpointOf(file) + "/videoId.ini", QSettings::IniFormat);
    // The new id is on disk although no part got through, so a later run can ask for the same
    // video again.
    EXPECT_EQ(ini.value("videoId").toString(), "v-3");
    EXPECT_TRUE(QFileInfo::exists(file));
    // The first failure switched the storage layer's own log on, in the logs folder.
    EXPECT_TRUE(QFileInfo::exists(ImageOssLog::videoFilePathForSession()));
}

// Exactly 200 MiB keeps the layer's parts; one byte more gets 2 MiB parts, 5 at once.
TEST_F(LessonUploadFixture, PartSizesByFileSize) {
    // The limit itself still counts as small. 200 MiB in parts of 8 MiB make 25 parts, three of
    // them under way at once; one byte more gives 100 parts of 2 MiB and a last one of a single
    // byte.
    struct Row {
        qint64 bytes;
        int inFlight;
        int partBytes;
    } rows[] = {{CUploader::kLargeFileBytes, 3, 8 << 20}, {CUploader::kLargeFileBytes + 1, 5, 2 << 20}};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        ASSERT_TRUE(service.reset());
        // The delay set by the previous row has no end of its own and must be removed before this
        // row adds another.
        command(QJsonObject{{"cmd", "clearFaults"}});
        const QString key = QStringLiteral("lessons/123/big%1.flv").arg(n);
        const QString file = makeFile(QStringLiteral("2023-05-01_16-00-0%1.flv").arg(n++), row.bytes, true);
        answer("123", false, credentials(key, "v-big"));
        // Replies held back: what is logged meanwhile is what is in flight.
        fault(QJsonObject{{"kind", "delay"}, {"op", "part"}, {"ms", 4000}, {"count", -1}});
        // Resetting the service does not empty the storage server's log, so the previous row's
        // parts are counted here and skipped below.
        const int before = partRequests(storageRequests()).size();
        auto r = run(file);
        r->start();
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return partRequests(storageRequests()).size() - before >= row.inFlight; }, 30000));
        // The wait above proves only the lower bound. These 300 ms, well within the 4 s delay,
        // give a surplus part time to show up before the count is compared.
        KtVoTest::runEventsFor(300);
        const QStringList parts = partRequests(storageRequests()).mid(before);
        EXPECT_EQ(parts.size(), row.inFlight) << parts.join(' ').toStdString();
        // Only the first parts are in flight, so the short last part cannot appear here and every
        // size must be the full one.
        for (const QString& part : parts) EXPECT_TRUE(part.endsWith(QStringLiteral(":%1").arg(row.partBytes))) << part.toStdString();
        if (row.bytes > CUploader::kLargeFileBytes) EXPECT_TRUE(log->contains("file size is : 200 MB"));
        // The size check is done, so the run is ended without waiting for the whole file to go
        // through.
        r->end();
    }
}

TEST_F(LessonUploadFixture, PauseHoldsTheTransferUntilContinue) {
    const QString file = makeFile("2023-05-01_17-00-00.flv", 3 * 1048576);
    answer("123", false, credentials("lessons/123/e.flv", "v-4"));
    auto r = run(file);
    // Pausing before the start removes a race: the transfer cannot be over before the pause is
    // requested. The state changes at once, although the transfer halts only later.
    r->uploader()->pauseUpload();  // takes effect at the first MiB
    EXPECT_EQ(r->uploader()->state(), CUploader::State::Disable);
    EXPECT_EQ(r->uploader()->resumeFlag(), CUploader::ResumeFlag::Resume);
    r->start();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !r->progress.isEmpty(); }, 30000));
    // Progress for the first MiB comes out before the transfer stops, so the log line is awaited
    // separately.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log->contains("==in DisableRequest"); }, 5000));
    // Half a second in which a transfer that was not really held would report a second MiB or
    // finish.
    KtVoTest::runEventsFor(500);
    EXPECT_TRUE(r->outcomes.isEmpty());
    EXPECT_EQ(r->progress.size(), 1);
    // Two steps: continueUpload changes this uploader's state, and the static wakePaused wakes the
    // waiting transfer, which should then find the new state.
    r->uploader()->continueUpload();
    CUploader::wakePaused();
    ASSERT_TRUE(r->waitFinished());
    EXPECT_TRUE(r->outcomes.first().ok) << log->text().toStdString();
    EXPECT_TRUE(log->contains("==in EnableRequest"));
    EXPECT_EQ(r->uploader()->state(), CUploader::State::Normal);
    // An equal MD5 shows that the pause neither lost nor repeated any bytes.
    EXPECT_EQ(object("lessons/123/e.flv").value("md5").toString(), md5Of(file));
}

TEST_F(LessonUploadFixture, StopFailsAfterTheRetryAndKeepsTheCheckpoint) {
    const QString file = makeFile("2023-05-01_18-00-00.flv", 3 * 1048576);
    answer("123", false, credentials("lessons/123/f.flv", "v-5"));
    auto r = run(file);
    // Cancelled before the start, the uploader still fetches credentials and stores the video id;
    // it is the transfer that fails, once and then again on the retry.
    r->uploader()->cancelUpload();
    r->start();
    ASSERT_TRUE(r->waitFinished());
    EXPECT_FALSE(r->outcomes.first().ok);
    EXPECT_EQ(log->lines().filter("== oss fail:").size(), 2);
    EXPECT_TRUE(QFileInfo::exists(checkpointOf(file) + "/videoId.ini"));
    EXPECT_FALSE(object("lessons/123/f.flv").value("exists").toBool());
}

// The child uploads until the parent kills it; its environment names the
// parent's service, the file and the storage CA.
TEST_F(LessonUploadFixture, DISABLED_UploadUntilKilled) {
    // Run by hand, without the role the parent assigns, the case would have no service to talk to,
    // so it skips.
    if (KtVoTest::childRole() != QLatin1String("kill")) GTEST_SKIP();
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = qEnvironmentVariable("KTVO_LESSON_API");
    // The request object is made anew once the address points to the parent's service. The reset
    // destroys the old one before the new one is constructed.
    api.reset();
    api = std::make_unique<CKtNetworkRequest>();
    UploaderRun r(qEnvironmentVariable("KTVO_LESSON_FILE"), "123", qEnvironmentVariable("KTVO_LESSON_CA"));
    r.start();
    // Longer than the 90 s the parent waits for parts, so the child does not give up first.
    r.waitFinished(120000);  // killed before
}

TEST_F(LessonUploadFixture, AKilledUploadResumesWithTheSameVideoAndOnlyMissingParts) {
    constexpr qint64 kPart = 8 << 20;
    // 6 * 8388608 + 4321 = 50335969 bytes: six full parts and a seventh of 4321 bytes.
    const qint64 size = 6 * kPart + 4321;  // 7 parts of the layer's default size
    const QString file = makeFile("2023-05-01_19-00-00.flv", size);
    const QString key = "lessons/123/killed.flv";
    // The create request is answered once, for the child. The second run has to find the stored id
    // and use the refresh answer.
    answer("123", false, credentials(key, "v-kill"), 1);
    answer("123", true, credentials(key, "v-kill"));
    // Slows each part by 200 ms, so that the kill falls in the middle of the transfer.
    fault(QJsonObject{{"kind", "delay"}, {"op", "part"}, {"ms", 200}, {"count", -1}});

    QProcessEnvironment env;
    env.insert("KTVO_LESSON_API", service.url("/vo-api"));
    env.insert("KTVO_LESSON_FILE", file);
    env.insert("KTVO_LESSON_CA", QString::fromStdString(oss.pki().caCert));
    QProcess child;
    startChild(child, "LessonUploadFixture.DISABLED_UploadUntilKilled", env);
    // Three parts are enough to make a resume visible. A child that ends early also stops the
    // wait, and the checks that follow then report it.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return storedParts(key).size() >= 3 || child.state() != QProcess::Running; }, 90000));
    // Throughout: the local file and the stored video id.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(checkpointOf(file) + "/videoId.ini"));
    ASSERT_TRUE(killChild(child));
    // Taken after the kill, because until then the child may still add parts.
    const std::set<int> onServer = storedParts(key);
    EXPECT_TRUE(QFileInfo::exists(file));
    QSettings ini(checkpointOf(file) + "/videoId.ini", QSettings::IniFormat);
    EXPECT_EQ(ini.value("videoId").toString(), "v-kill");

    // The storage log already holds the child's requests; those past this mark belong to the
    // resumed run.
    const int mark = storageRequests().size();
    auto r = run(file);
    r->start();
    ASSERT_TRUE(r->waitFinished());
    ASSERT_TRUE(r->outcomes.first().ok) << log->text().toStdString();
    EXPECT_EQ(r->outcomes.first().videoId, "v-kill");
    const QList<QJsonObject> requests = credentialRequests();
    // The child's create request and this run's refresh, in that order.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[1].value("path").toString().endsWith("refreshOSSUploadVideo"));
    EXPECT_EQ(requests[1].value("body").toString(), R"({"fileId":"v-kill"})");
    // A set, so a part that was sent twice within the resumed run counts once.
    std::set<int> sent;
    for (const QJsonObject& q : storageRequests().mid(mark))
        if (q.value("op").toString() == QLatin1String("part")) sent.insert(q.value("part").toInt());
    int again = 0;
    for (int n : sent) again += onServer.count(n) ? 1 : 0;
    EXPECT_EQ(again, 0) << "parts the server had were sent again";
    // With no overlap, the two sizes add up to 7 only if every part is accounted for: parts 1 to 3
    // on the server, for example, leave 4 to 7 to be sent, and 4 + 3 = 7.
    EXPECT_EQ(sent.size() + onServer.size(), 7u);
    EXPECT_EQ(object(key).value("md5").toString(), md5Of(file));
}

TEST_F(LessonUploadFixture, TwoUploadersAtOnce) {
    // The sizes differ by two bytes, so the files cannot be equal and a mix-up would show in the
    // MD5s.
    const QString a = makeFile("2023-05-01_20-00-00.flv", 2 * 1048576 + 7, false, 3);
    const QString b = makeFile("2023-05-01_20-30-00.flv", 2 * 1048576 + 9, false, 4);
    // Both uploaders send the same create request for lesson 123, and each answer serves one of
    // them. Which file gets which key depends on who asks first.
    answer("123", false, credentials("lessons/123/twin-a.flv", "v-ta"), 1);
    answer("123", false, credentials("lessons/123/twin-b.flv", "v-tb"), 1);
    auto first = run(a);
    auto second = run(b);
    // Both are started before either is waited for, so the transfers can overlap.
    first->start();
    second->start();
    ASSERT_TRUE(first->waitFinished());
    ASSERT_TRUE(second->waitFinished());
    EXPECT_TRUE(first->outcomes.first().ok);
    EXPECT_TRUE(second->outcomes.first().ok);
    QStringList md5s{object("lessons/123/twin-a.flv").value("md5").toString(),
                     object("lessons/123/twin-b.flv").value("md5").toString()};
    QStringList local{md5Of(a), md5Of(b)};
    // Sorting removes the chance assignment of keys: each file must be stored intact once, under
    // either name.
    md5s.sort();
    local.sort();
    EXPECT_EQ(md5s, local);
}

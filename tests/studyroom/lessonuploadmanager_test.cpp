// The recorded-lesson upload manager: the record folders it reads, a lesson's
// files, the lesson progress and its estimate, whole lessons against the
// loopback service and storage server (every file ok, one failed, none at
// all), stop, pause, continue and the end of the application; and the
// upload prompt's layout and buttons.
#include "aliossuploadmanager.h"
#include "cuploadermanager.h"
#include "lessonrecordings.h"
#include "lessonuploadtest.h"
#include "progressboard.h"
#include "uploadpopup.h"

#include "ktstore.h"
#include "objectstoragesettings.h"
#include "session/ktvocore.h"
#include "ktvotest.h"
#include "widgettest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTest>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <set>

using namespace LessonUploadTest;

namespace {

// The manager is one object for the whole process, so what a test leaves in it would reach the
// next one; the fixture resets it both before and after a test.
CUploaderManager* manager() {
    return CUploaderManager::instance();
}

// Lesson-end tracking of the store: "<id> <ifSuccess>" for each
// "videoLocalUploadSuccess", and the other ids as they are.
QStringList takeTracked() {
    // Reading empties the store: the row ids gathered in the loop are cleared at the end, so a
    // second call returns just what was tracked since the first. Tests use one call to drop old
    // events and a later one to read their own.
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> rows;
    QStringList out;
    for (const TrackEventNode& n : nodes) {
        rows << n.rowId;
        const QString id = n.event.eid();
        // These two become "id lessonId ifSuccess videoContentType" joined by single spaces. A
        // missing parameter leaves an empty place, so a start event, which has no ifSuccess, shows
        // two spaces in a row: "videoLocalUploadStart 44  json_int|2".
        if (id == QLatin1String("videoLocalUploadSuccess") || id == QLatin1String("videoLocalUploadStart"))
            out << id + ' ' + n.event.params().value("lessonId") + ' ' +
                       n.event.params().value("ifSuccess") + ' ' +
                       n.event.params().value("videoContentType");
        else
            out << id;
    }
    // Cleared by the ids that were read, so an event stored in the meantime is left for the next
    // call.
    KtStore::instance().clearNodesByIds(rows, true);
    return out;
}

// Joins the loopback servers of the base fixture to the shared manager. The order matters: the
// base is set up first because its storage server supplies the CA, and TearDown undoes the steps
// in reverse, with the base last.
class ManagerFixture : public LessonUploadFixture {
protected:
    void SetUp() override {
        LessonUploadFixture::SetUp();
        manager()->resetForTests();
        // Set after the reset, so whatever the reset does to the folder, the test runs with its
        // own temporary one.
        manager()->setRecordDir(m_records.path());
        // The result is dropped on purpose: events left by an earlier test must not show up in
        // this one's lists.
        takeTracked();
        // The uploaders the manager makes trust the storage CA of the program's settings.
        QSettings settings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
        // The value lands in the program's own settings file, which outlives the test, so TearDown
        // has to remove it. The local QSettings writes it out when it is destroyed at the end of
        // SetUp, before the test body runs.
        settings.setValue(ObjectStorageSettings::caFileSetting(),
                          QString::fromStdString(oss.pki().caCert));
    }
    void TearDown() override {
        // A temporary QSettings writes its change when it is destroyed at the end of the
        // statement, so the key is gone from the file before the manager is reset.
        QSettings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat)
            .remove(ObjectStorageSettings::caFileSetting());
        manager()->resetForTests();
        LessonUploadFixture::TearDown();
    }

    // Makes one recording and returns its path. As the expected paths below show, it lies at
    // "<day>/<type folder>/<lesson>/<name>", with "window_record" for replay, "ai_record" for ai
    // and "studyroom_record" for studyRoom.
    QString record(const QString& lesson, const QString& type, const QString& day,
                   const QString& name, qint64 bytes = 1) {
        return KtVoTest::makeLessonRecording(m_records.path(), lesson, type, day, name, bytes);
    }
    // Returns what the spy holds once the first end signal has come or the time is up. After a
    // timeout the list is empty, which is why callers assert a size of 1 before they index it.
    static QList<QVariantList> waitLessonEnd(QSignalSpy& spy, int ceilingMs = 60000) {
        KtVoTest::waitFor([&] { return !spy.isEmpty(); }, ceilingMs);
        return QList<QVariantList>(spy.begin(), spy.end());
    }

    // GoogleTest builds a new fixture object for each test, so every test gets an empty folder,
    // removed with the object after TearDown.
    QTemporaryDir m_records;
};

}  // namespace

TEST_F(ManagerFixture, LessonListsFromTheRecordFolders) {
    // The same lesson on two days gives two entries: the replay list below holds "123" once for
    // each day folder, while the folder lookup must settle on one of them, 2023-05-02.
    record("123", "replay", "2023-05-01", "2023-05-01_10-00-00.flv");
    record("123", "replay", "2023-05-02", "2023-05-02_09-00-00.flv");
    record("7", "ai", "2023-05-01", "2023-05-01_10-00-00.flv");
    record("8", "studyRoom", "2023-05-01", "2023-05-01_10-00-00.mp4");
    // Folders without a recording, and a lesson folder that is a link, count for nothing.
    QDir().mkpath(m_records.path() + "/2023-05-01/ai_record/9");
    // The links point at a real recording, kept under a name that is not a day folder. Were a link
    // followed, lesson 10 would be listed, so its absence shows that links are skipped and not
    // merely found empty.
    KtVoTest::makeLessonRecording(m_records.path() + "/elsewhere", "10", "ai");
    QFile::link(m_records.path() + "/elsewhere/2023-05-01/ai_record/10",
                m_records.path() + "/2023-05-01/ai_record/10");
    // The second kind of link: here the day folder is real and the whole type folder inside it is
    // the link.
    QDir().mkpath(m_records.path() + "/2023-05-03");
    QFile::link(m_records.path() + "/elsewhere/2023-05-01/ai_record",
                m_records.path() + "/2023-05-03/ai_record");
    // Lessons 11 and 12 do have a file in a real folder, but these names belong to the data kept
    // beside a recording, so neither lesson counts as having one.
    record("11", "replay", "2023-05-01", "record.ini");
    record("12", "studyRoom", "2023-05-01", "dotinfo.json");

    manager()->loadLessonFiles(m_records.path());
    EXPECT_EQ(manager()->replayLessons(), (QStringList{"123", "123"}));
    EXPECT_EQ(manager()->aiLessons(), QStringList{"7"});
    EXPECT_EQ(manager()->studyRoomLessons(), QStringList{"8"});
    // Lesson and type count together: "123" is there as replay but not as ai, and "7" has a
    // recording but not under the unknown type "video".
    struct Row {
        const char* lesson;
        const char* type;
        bool has;
    } rows[] = {{"123", "replay", true}, {"123", "ai", false}, {"7", "ai", true},
                {"8", "studyRoom", true}, {"9", "ai", false},  {"10", "ai", false},
                {"11", "replay", false},  {"12", "studyRoom", false}, {"7", "video", false}};
    for (const Row& row : rows)
        EXPECT_EQ(manager()->hasUploadItem(row.lesson, row.type), row.has) << row.lesson << " " << row.type;
    // The later day of a lesson found twice.
    EXPECT_EQ(manager()->findLessonFolder("123", "replay"),
              m_records.path() + "/2023-05-02/window_record/123");
    // An empty string means no folder, both for a type the lesson lacks and for an id that is more
    // than a plain folder name.
    EXPECT_EQ(manager()->findLessonFolder("123", "studyRoom"), QString());
    EXPECT_EQ(manager()->findLessonFolder("../123", "replay"), QString());
    // A load replaces the earlier lists and does not add to them, so a root that does not exist
    // leaves them empty.
    manager()->loadLessonFiles(m_records.path() + "/none");
    EXPECT_TRUE(manager()->replayLessons().isEmpty());
}

// Seven entries go into the folder and three come out. "record.ini" in either case, the dot report
// and the link are left out; a recording whose name is not a time stays in the list, at its end.
TEST_F(ManagerFixture, ALessonsFilesAreItsRecordings) {
    const QString day = "2023-05-01";
    record("123", "replay", day, "2023-05-01_10-00-00.flv");
    record("123", "replay", day, "2023-05-01_11-00-00.flv");
    record("123", "replay", day, "record.ini");
    record("123", "replay", day, "RECORD.INI");
    record("123", "replay", day, "dotinfo_report.json");
    record("123", "replay", day, "not-a-time.flv");
    const QString folder = m_records.path() + "/2023-05-01/window_record/123";
    // The link has a well-formed time as its name and a real recording as its target, so nothing
    // but its being a link can keep it out.
    QFile::link(folder + "/2023-05-01_10-00-00.flv", folder + "/2023-05-01_12-00-00.flv");
    manager()->collectLessonFiles(folder);
    const QList<UploadFileItem> files = manager()->lessonFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].filePath, folder + "/2023-05-01_10-00-00.flv");
    // The name is read as UTC: 2023-05-01 00:00:00 is 1682899200, and ten hours add 36000. The
    // next file, an hour later, is 3600 more.
    EXPECT_EQ(files[0].startTime, 1682935200u);
    EXPECT_EQ(files[1].startTime, 1682938800u);
    EXPECT_EQ(files[2].filePath, folder + "/not-a-time.flv");
    // The largest quint32 marks a name without a usable time. It also sorts such a file behind
    // those with a real start time.
    EXPECT_EQ(files[2].startTime, 4294967295u);
    for (const UploadFileItem& f : files) {
        // Collecting only lists the files. An item is not started and has no video id until an
        // upload gives it one.
        EXPECT_FALSE(f.started);
        EXPECT_TRUE(f.videoId.isEmpty());
    }
    // The edges of the range: month 13 is no date, 1969-12-31 23:59:59 would be -1, and 2106-02-07
    // 06:28:15 is 4294967295, the very number that marks no time. One second earlier, 4294967294,
    // is therefore the last time that can be told apart.
    struct Row {
        const char* path;
        quint32 time;
    } rows[] = {{"/a/2023-05-01_10-00-00.flv", 1682935200u},
                {"/a/2023-13-01_10-00-00.flv", 4294967295u},
                {"/a/1969-12-31_23-59-59.flv", 4294967295u},
                {"/a/2106-02-07_06-28-15.flv", 4294967295u},
                {"/a/2106-02-07_06-28-14.flv", 4294967294u},
                {"/a/.flv", 4294967295u}};
    for (const Row& row : rows) EXPECT_EQ(CUploaderManager::startTimeOfPath(row.path), row.time) << row.path;
}

TEST_F(ManagerFixture, LessonProgressAndItsEstimate) {
    qint64 now = 1000000;
    // The lambda holds `now` by reference, so adding to the variable moves the manager's time on
    // without any waiting.
    manager()->setClockForTests([&] { return now; });
    QSignalSpy progress(manager(), &CUploaderManager::sigShowLessonProgress);
    manager()->startUpload("999", "replay");  // no files here: the table only starts afresh
    // Drops whatever the start itself reported, so that the indexes below count from this test's
    // own reports.
    progress.clear();
    manager()->onShowProgress("a", 10);
    manager()->onShowProgress("b", 30);
    EXPECT_TRUE(progress.isEmpty());  // each file's first report is only noted
    now += 60000;
    // File "b" now stands at 25 and "a" is still at 10, so the lesson shows 10: it is only as far
    // as its slowest file.
    manager()->onShowProgress("b", 25);
    ASSERT_EQ(progress.size(), 1);
    // The smaller of the two files.
    EXPECT_FLOAT_EQ(progress[0][0].toFloat(), 10);
    manager()->onShowProgress("a", 25);
    ASSERT_EQ(progress.size(), 2);
    EXPECT_FLOAT_EQ(progress[1][0].toFloat(), 25);
    const CKtTime time = progress[1][1].value<CKtTime>();
    // Traced: the first reports came at 1000000 ms, and 60000 ms later both files stand at 25. If
    // 25 % took 60 s, the other 75 % take three times that, 180 s. The estimate counts from 0 and
    // not from the first report: 15 % gained in 60 s would have given 300 s. Summing the parts
    // makes the check independent of how they are split.
    EXPECT_EQ(time.minutes() * 60000 + time.seconds() * 1000 + time.msecs(), 180000);
    EXPECT_EQ(time.hours(), 0);
    // Nothing to estimate from 0.
    manager()->onShowProgress("a", 0);
    // The smaller value is now 0, and dividing by it would give no time, so no signal goes out at
    // all.
    EXPECT_EQ(progress.size(), 2);
    // Rounded to whole numbers.
    manager()->onShowProgress("a", 33.6f);
    manager()->onShowProgress("b", 40.2f);
    // Two more reports: with "a" at 33.6 the smaller is still the 25 of "b", and once "b" is at
    // 40.2 the smaller is 33.6, shown as 34.
    ASSERT_EQ(progress.size(), 4);
    EXPECT_FLOAT_EQ(progress[3][0].toFloat(), 34);
}

TEST_F(ManagerFixture, UnknownTypesAndAbsentLessonsStartNothing) {
    record("5", "replay", "2023-05-01", "2023-05-01_10-00-00.flv");
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    // Lesson 5 has a recording, so here the type alone stops the upload; in the next call the type
    // is known and the lesson is absent. Neither call signals an end, so a caller must not wait
    // for one.
    manager()->uploadLesson("5", "video");
    manager()->uploadLesson("6", "replay");
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(manager()->uploadThreads().isEmpty());
    EXPECT_TRUE(credentialRequests().isEmpty());
}

TEST_F(ManagerFixture, ALessonWithoutFilesShowsThePromptAndEndsFailed) {
    // The lesson's folder exists but is empty, which is the case that leads to the prompt.
    QDir().mkpath(m_records.path() + "/2023-05-01/studyroom_record/44");
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    // Called directly, because uploadLesson starts nothing for a lesson without recordings, as the
    // test above shows. The end is signalled inside this call, so no wait is needed before the
    // size is checked.
    manager()->startUpload("44", "studyRoom");
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended[0][0].toBool());
    EXPECT_EQ(ended[0][1].toString(), QString());
    UploadPopup* popup = manager()->noVideoPopup();
    ASSERT_NE(popup, nullptr);
    // The window is the panel plus 10 pixels on each side, so 400 x 170 is a panel of 380 x 150.
    EXPECT_EQ(popup->size(), QSize(400, 170));
    EXPECT_EQ(popup->titleLabel()->text(), "视频文件不存在，可能已被删除");
    EXPECT_TRUE(popup->leftButton()->isHidden());
    EXPECT_EQ(popup->rightButton()->text(), "知道了");
    // With the left button hidden, the right one moves to the middle: 130 + 120 + 130 is the
    // panel's width of 380.
    EXPECT_EQ(popup->rightButton()->geometry(), QRect(130, 80, 120, 40));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(manager()->uploadThreads().isEmpty());
    // The last part of the lesson events is the type as a number: 2 for a study room here, 1 for
    // ai and 0 for replay in the tests below.
    EXPECT_EQ(takeTracked(), (QStringList{"videoLocalUploadStart 44  json_int|2", "lotclst",
                                          "videoLocalUploadSuccess 44 0 json_int|2", "lotsuc"}));
    popup->rightButton()->click();
    // The click also drops the manager's hold on the prompt at once, so a null here means no
    // prompt is open.
    EXPECT_EQ(manager()->noVideoPopup(), nullptr);
}

TEST_F(ManagerFixture, RefusedLessonIdsEndFailedWithoutRequests) {
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    // A path part, a letter, and nineteen digits. The last would still fit a signed 64-bit number,
    // so it is not overflow that has it refused.
    for (const char* id : {"../1", "12a", "1234567890123456789"}) {
        // Each id is judged by its own end signal; without the clear, the size would grow from id
        // to id.
        ended.clear();
        manager()->startUpload(id, "replay");
        ASSERT_EQ(ended.size(), 1) << id;
        EXPECT_FALSE(ended[0][0].toBool());
        // The prompt is kept for lessons whose files are missing. A refused id ends the lesson
        // failed but shows nothing.
        EXPECT_EQ(manager()->noVideoPopup(), nullptr);
    }
    EXPECT_TRUE(credentialRequests().isEmpty());
}

TEST_F(ManagerFixture, AllFilesUploadedEndTheLessonWell) {
    const QString a = record("123", "ai", "2023-05-01", "2023-05-01_10-00-00.flv", 300 * 1024);
    const QString b = record("123", "ai", "2023-05-01", "2023-05-01_11-00-00.flv", 1200 * 1024);
    record("123", "ai", "2023-05-01", "record.ini");
    // Each answer is given once, so the two files get different video ids. Which file gets which
    // depends on whose request comes first, so the test sorts the ids before it compares them and
    // ties none to a file.
    answer("123", false, credentials("lessons/123/1.flv", "v-a"), 1);
    answer("123", false, credentials("lessons/123/2.flv", "v-b"), 1);
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("123", "ai");
    // Checked straight after the call, with no wait: both uploads are counted by then, and
    // "record.ini" is not one of them.
    EXPECT_EQ(manager()->runningUploads(), 2);
    ASSERT_EQ(manager()->uploadThreads().size(), 2);
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_TRUE(end[0][0].toBool());
    EXPECT_EQ(end[0][1].toString(), QString());
    // The count is already back to 0 when the end signal is seen, so a listener may take the
    // signal as the end of the last upload.
    EXPECT_EQ(manager()->runningUploads(), 0);
    // Every file's checkpoint went, and so did the lesson's folder of them.
    EXPECT_FALSE(QFileInfo::exists(CUploader::checkpointRoot() + "/123"));
    QStringList ids;
    for (const UploadFileItem& f : manager()->lessonFiles()) ids << f.videoId;
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"v-a", "v-b"}));
    // The AI videos for the lesson's report, one per file, with their times.
    const QJsonArray videos = manager()->aiRecordedVideos();
    // One entry for each uploaded file. The list waits in the manager until the lesson is
    // reported, which empties it.
    ASSERT_EQ(videos.size(), 2);
    for (const QJsonValue& v : videos) {
        EXPECT_TRUE(v.toObject().value("videoUrl").toString().startsWith("https://lesson-bucket."));
        EXPECT_TRUE(v.toObject().contains("startTS"));
    }
    const QStringList tracked = takeTracked();
    EXPECT_TRUE(tracked.contains("videoLocalUploadSuccess 123 1 json_int|1")) << tracked.join('|').toStdString();
    EXPECT_TRUE(tracked.contains("finishAiVideoUpload"));
    // A finished upload leaves the recordings on disk; just the checkpoints are removed.
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
}

TEST_F(ManagerFixture, AFailedFileEndsTheLessonFailedAndKeepsItsCheckpoint) {
    record("321", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 100 * 1024);
    record("321", "replay", "2023-05-01", "2023-05-01_11-00-00.flv", 100 * 1024);
    // The failure is told by the code in the body, with an HTTP status of 200, so the status alone
    // must not count as success. Whichever upload asks first gets this answer, hence the test
    // never says which of the two files fails.
    answer("321", false, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "500"}}), 1);
    answer("321", false, credentials("lessons/321/ok.flv", "v-ok"), 1);
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("321", "replay");
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    // One failed file is enough to end the whole lesson failed, even though the other was stored.
    EXPECT_FALSE(end[0][0].toBool());
    EXPECT_EQ(end[0][1].toString(), QString());
    EXPECT_TRUE(manager()->allSucceeded());  // back for the next lesson
    // A lesson's checkpoint folder has one subfolder for each recording. The stored file's was
    // removed and the failed one's is kept for a later try, so one is left.
    EXPECT_EQ(QDir(CUploader::checkpointRoot() + "/321").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(takeTracked().contains("videoLocalUploadSuccess 321 0 json_int|0"));
}

TEST_F(ManagerFixture, ContinueWithNothingPausedShowsTheBoard) {
    QSignalSpy board(manager(), &CUploaderManager::sigShowUploadBoard);
    QSignalSpy cont(manager(), &CUploaderManager::sigContinueUpload);
    // With no upload running, the call must still give both signals, once each: the board is shown
    // and the continue is passed on.
    manager()->onUploadBoardContinueUpload();
    EXPECT_EQ(board.size(), 1);
    EXPECT_EQ(cont.size(), 1);
}

TEST_F(ManagerFixture, PauseContinueAndTheEndWhilePaused) {
    // 3 << 20 is 3 MiB.
    record("77", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 3 << 20);
    answer("77", false, credentials("lessons/77/p.flv", "v-p"));
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("77", "replay");
    // Asserted before first() is called, which must not be used on an empty list.
    ASSERT_EQ(manager()->uploadThreads().size(), 1);
    CUploader* uploader = manager()->uploadThreads().first().uploader;
    // Every uploader's state, straight from the manager's thread.
    manager()->onUploadBoardResumeUpload();
    // Despite its name, onUploadBoardResumeUpload is the call that pauses: it puts the uploader in
    // Disable with the Resume flag, and onUploadBoardContinueUpload is what sets it going again.
    // Both values are seen without a wait, so the call sets them itself and does not leave them to
    // the upload thread's event loop.
    EXPECT_EQ(uploader->state(), CUploader::State::Disable);
    EXPECT_EQ(uploader->resumeFlag(), CUploader::ResumeFlag::Resume);
    int reports = 0;
    // With a receiver given, the lambda runs in the receiver's thread, this one, even when the
    // signal comes from an upload thread, so a plain int is enough. Declared after `reports`, it
    // is destroyed first, which ends the connection before the counter goes.
    QObject receiver;
    QObject::connect(uploader, &CUploader::sigProgress, &receiver, [&] { ++reports; });
    // A report shows that the upload really began with the pause set. The 300 ms of events after
    // it would then let an end signal through if the pause did not hold.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return reports > 0; }, 30000));
    KtVoTest::runEventsFor(300);
    EXPECT_TRUE(ended.isEmpty());
    // The end of the application does not wait on the pause.
    QElapsedTimer timer;
    timer.start();
    manager()->shutdown();
    // A shutdown that waited for the pause to be lifted would never return, as nobody here
    // continues the upload. The limit is generous for a loaded machine.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(manager()->runningUploads(), 0);
    // The checkpoint lies at "<lesson>/<recording's name without suffix>/videoId.ini" and outlives
    // the shutdown, so that a later run can go on with the same video.
    EXPECT_TRUE(QFileInfo::exists(CUploader::checkpointRoot() + "/77/2023-05-01_10-00-00/videoId.ini"));
}

TEST_F(ManagerFixture, ContinueWakesAPausedLesson) {
    record("78", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 3 << 20);
    answer("78", false, credentials("lessons/78/p.flv", "v-q"));
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("78", "replay");
    CUploader* uploader = manager()->uploadThreads().first().uploader;
    manager()->onUploadBoardResumeUpload();
    int reports = 0;
    QObject receiver;
    QObject::connect(uploader, &CUploader::sigProgress, &receiver, [&] { ++reports; });
    // Continue is sent after the first report, so it meets an upload that is under way with its
    // pause set and not one that has yet to begin.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return reports > 0; }, 30000));
    manager()->onUploadBoardContinueUpload();
    // The end can come only after the wake-up: the upload was paused before its first report was
    // counted, and the test above shows that a paused one signals no end.
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_TRUE(end[0][0].toBool()) << log->text().toStdString();
}

TEST_F(ManagerFixture, StopEndsTheLessonFailed) {
    record("79", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 3 << 20);
    answer("79", false, credentials("lessons/79/s.flv", "v-s"));
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("79", "replay");
    // The stop comes right after the start, so it may meet the upload at an early stage. The
    // lesson's end is still told by the signal, which is why the test waits for it.
    manager()->onUploadBoardCancelUpload();
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_FALSE(end[0][0].toBool());
    // A stopped lesson keeps its checkpoint with the video id, as a failed one does, and only
    // success removes it.
    EXPECT_TRUE(QFileInfo::exists(CUploader::checkpointRoot() + "/79/2023-05-01_10-00-00/videoId.ini"));
}

TEST(UploadPrompt, LayoutByHeightAndOneSignalPerButton) {
    struct Row {
        int w;
        int h;
        // The title takes the height left over: h - 120 gives 30 for 150 and 90 for 210. A panel
        // of 154 has 30 as well, and one of 100 has 0 where the sum would be -20.
        int titleHeight;
    } rows[] = {{380, 154, 30}, {380, 150, 30}, {520, 210, 90}, {300, 100, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.h);
        UploadPopup popup(row.w, row.h);
        // The panel sits 10 pixels inside the window on all sides; the geometries checked below
        // are relative to the panel and not to the window.
        EXPECT_EQ(popup.size(), QSize(row.w + 20, row.h + 20));
        EXPECT_EQ(popup.panel()->geometry(), QRect(10, 10, row.w, row.h));
        EXPECT_EQ(popup.panel()->objectName(), "MainWidget");
        EXPECT_EQ(popup.titleLabel()->geometry(), QRect(20, 30, row.w - 40, row.titleHeight));
        EXPECT_EQ(popup.leftButton()->geometry(), QRect(70, row.h - 70, 110, 40));
        // The right button ends 70 pixels from the panel's right edge, as far as the left one
        // starts from the left edge. At a width of 380 they cover 70 to 180 and 200 to 310.
        EXPECT_EQ(popup.rightButton()->geometry(), QRect(row.w - 180, row.h - 70, 110, 40));
        EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(popup.leftButton()->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(popup.rightButton()->cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy left(&popup, &UploadPopup::sigLeftBtClicked);
        QSignalSpy right(&popup, &UploadPopup::sigRightBtClicked);
        // Both spies are checked after each click, so a button that also gave the other's signal,
        // or gave its own twice, would be found.
        popup.leftButton()->click();
        EXPECT_EQ(left.size(), 1);
        EXPECT_EQ(right.size(), 0);
        popup.rightButton()->click();
        EXPECT_EQ(left.size(), 1);
        EXPECT_EQ(right.size(), 1);
    }
}

TEST(UploadPromptXvfb, LooksOnTheScreen) {
    KTVO_ON_X_DISPLAY();
    // Without a Chinese font the title could not be drawn properly, and the count of dark pixels
    // below would say nothing about the prompt.
    ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "no CJK font on this machine";
    UploadPopup popup(380, 154);
    popup.titleLabel()->setText(QStringLiteral("确定要取消上传吗？"));
    popup.leftButton()->setText(QStringLiteral("取消上传"));
    popup.rightButton()->setText(QStringLiteral("继续上传"));
    popup.move(80, 80);
    popup.show();
    // The picture is taken only after the window is exposed and the pending events have run, so
    // that sizes and styles are settled by then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    WidgetTest::flushEvents();
    QTest::qWait(WidgetTest::scaled(30));
    // One fixed pixel format, so the colour comparisons do not depend on the format the grab comes
    // in.
    const QImage image = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    WidgetTest::keepScreenshot(image, QStringLiteral("upload_prompt"));
    // The white panel, the red right button, the red-edged left one and dark title text.
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(20, 20, 360, 20), Qt::white, 8), 5000);
    // The button's place in the window is the 10 pixel margin plus its place in the panel: 380 -
    // 180 = 200 across and 154 - 70 = 84 down. Its 110 x 40 area has 4400 pixels, so 2500 asks for
    // more than half and leaves room for the text.
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(10 + 200, 10 + 84, 110, 40), QColor(239, 76, 79), 10), 2500);
    // Only the edge is red here, a thin line whose pixels blend with what is around them, so the
    // colour may differ more and far fewer pixels are asked for.
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(10 + 70, 10 + 84, 110, 40), QColor(239, 76, 79), 60), 30);
    // The title's own rectangle, (20, 30) in the panel, moved by the margin.
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(30, 40, 340, 30), QColor(51, 51, 51), 60), 40);
}

// ---- The lesson reports ------------------------------------------------------

namespace {

// Paths as the loopback service logs them. The dot information goes to the first, a study room's
// status to the second and an AI lesson's videos to the third. The replay report has the lesson id
// within its path, so its test writes that path out.
constexpr char kDotPath[] = "/vo-api/vo-lec/kelmar-client-tr/api/aiVideo/uploadAiVideo";
constexpr char kStatusPath[] = "/vo-api/vo-lec/selfStudyRoom/update/recordUploadStatus";
constexpr char kAiReportPath[] = "/vo-api/vo-lec/lesson/live_record/saveLiveRecordVideo";

// Adds what the lesson reports need and guards two things that belong to the whole process: the
// working folder and the current course. Both are saved in SetUp and put back in TearDown, so
// tests may change the course freely.
class ReportFixture : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        m_savedDir = QDir::currentPath();
        // The first frame's picture lies under the working folder.
        ASSERT_TRUE(QDir::setCurrent(KtVoTest::tempRoot()));
        // A copy of the whole structure, so any field a test sets later is undone.
        m_savedCourse = CKtVoCore::instance()->m_courseInfo;
    }
    void TearDown() override {
        CKtVoCore::instance()->m_courseInfo = m_savedCourse;
        // Leaves the temporary folder again, so that later tests and the removal of that folder do
        // not find the process still inside it.
        QDir::setCurrent(m_savedDir);
        ManagerFixture::TearDown();
    }

    // The bodies the service got on `path`, as JSON objects.
    QList<QJsonObject> bodiesTo(const QString& path) {
        // There is one object for each request. A body that is not JSON gives an empty object and
        // still counts, so the size of the list is the number of requests.
        QList<QJsonObject> out;
        for (const QJsonValue& r : service.requests())
            if (r.toObject().value("path").toString() == path)
                out.append(QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object());
        return out;
    }
    // The count is that of all requests since the service's log began, not of new ones, so a
    // second wait in the same test has to ask for 2.
    bool waitRequestTo(const QString& path, int count = 1) {
        return KtVoTest::waitFor([&] { return bodiesTo(path).size() >= count; }, 20000);
    }
    // Six seconds of red, green and blue with key frames at 0, 2 and 4 s.
    QString video(const QString& path) {
        // The output's folder must exist before ffmpeg runs, because it does not make one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QStringList args{"-hide_banner", "-loglevel", "error", "-y"};
        for (const char* colour : {"red", "lime", "blue"})
            args << "-f" << "lavfi" << "-i" << QStringLiteral("color=c=%1:s=320x180:r=10:d=2").arg(colour);
        // The long group size and the huge scene-change limit keep the encoder from adding key
        // frames of its own. At 10 frames a second the film has 60 frames, far below 1000, so the
        // three forced key frames are the only ones.
        args << "-filter_complex" << "[0][1][2]concat=n=3:v=1:a=0" << "-c:v" << "mpeg4" << "-g" << "1000"
             << "-sc_threshold" << "1000000000" << "-force_key_frames" << "0,2,4" << "-pix_fmt"
             << "yuv420p" << path;
        const KtVoTest::ChildResult r = KtVoTest::runProgram(
            QStringLiteral("/usr/bin/ffmpeg"), args, QProcessEnvironment::systemEnvironment(), 60000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return path;
    }
    // A study-room lesson of one video and, unless null, its "dotinfo.json".
    QString studyRoomLesson(const QString& lesson, const QByteArray& dotInfo) {
        const QString folder = m_records.path() + "/2023-05-01/studyroom_record/" + lesson;
        const QString file = video(folder + "/2023-05-01_10-00-00.mp4");
        // Null and empty differ here: a null array writes no file at all, while an empty one that
        // is not null would write a file without content.
        if (!dotInfo.isNull()) {
            QFile dot(folder + "/dotinfo.json");
            EXPECT_TRUE(dot.open(QIODevice::WriteOnly));
            dot.write(dotInfo);
        }
        answer(lesson, false, credentials("lessons/" + lesson + "/room.mp4", "v-room"), 1);
        // The lists are read last, when the files are on disk, so that uploadLesson finds the new
        // lesson.
        manager()->loadLessonFiles(m_records.path());
        return file;
    }
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // True only if the file opened and the write took every byte. Truncate lets a test write
        // the same file again with shorter content.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    QString m_savedDir;
    CourseInfo m_savedCourse;
};

}  // namespace

TEST_F(ReportFixture, LessonReportsByTypeAndTheirReplies) {
    QSignalSpy outcome(manager(), &CUploaderManager::sigIfUploadSuccess);
    // A failed lesson is only told, and a study room's success at once.
    manager()->reportLessonUpload("5", "ai", false);
    manager()->reportLessonUpload("6", "studyRoom", true);
    // Both are told within the call itself, so no events need to run before the check.
    ASSERT_EQ(outcome.size(), 2);
    EXPECT_EQ(outcome[0], (QVariantList{"5", "ai", false}));
    EXPECT_EQ(outcome[1], (QVariantList{"6", "studyRoom", true}));
    // Events run for a while before the log is read, so a report that was merely queued would have
    // been seen.
    KtVoTest::runEventsFor(100);
    EXPECT_TRUE(bodiesTo(kAiReportPath).isEmpty());

    // Replay: the files in the order they were recorded, whatever their names' order.
    record("321", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 100 * 1024);
    // The earlier recording is made second, so the order of making the files cannot pass for the
    // order of recording.
    record("321", "replay", "2023-05-01", "2023-05-01_09-00-00.flv", 100 * 1024);
    answer("321", false, credentials("lessons/321/a.flv", "v-1"), 1);
    answer("321", false, credentials("lessons/321/b.flv", "v-2"), 1);
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("321", "replay");
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    ASSERT_TRUE(end[0][0].toBool()) << "both files are uploaded";
    // Which video id went to which file depends on whose request came first, so the ids are looked
    // up by file name after the upload.
    QString early, late;
    for (const UploadFileItem& f : manager()->lessonFiles())
        (f.filePath.endsWith("09-00-00.flv") ? early : late) = f.videoId;
    ASSERT_FALSE(early.isEmpty());
    ASSERT_FALSE(late.isEmpty());
    // Drops the two outcomes from the start of the test, so that index 0 is the replay's.
    outcome.clear();
    manager()->reportLessonUpload("321", "replay", true);
    const QString replayPath = "/vo-api/big-live/lesson/live/321/uploadLessonLiveRecord";
    ASSERT_TRUE(waitRequestTo(replayPath));
    EXPECT_EQ(bodiesTo(replayPath).first().value("fileIds").toArray(), (QJsonArray{early, late}));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !outcome.isEmpty(); }, 10000));
    EXPECT_EQ(outcome[0], (QVariantList{"321", "replay", true}));
}

TEST_F(ReportFixture, AnAiLessonReportsItsVideosOnceAndOnlyCodeZeroCounts) {
    record("123", "ai", "2023-05-01", "2023-05-01_10-00-00.flv", 100 * 1024);
    QDir().mkpath(m_records.path() + "/2023-05-01/ai_record/123");
    // The section is named after the recording it belongs to. Both offsets are above 4294967295,
    // the most that 32 bits hold, so a narrowed number would not pass the checks on the times
    // below.
    ASSERT_TRUE(writeFile(m_records.path() + "/2023-05-01/ai_record/123/record.ini",
                          "[2023-05-01_10-00-00.flv]\noffset_start_time=5000000000\noffset_end_time=6000000000\n"));
    answer("123", false, credentials("lessons/123/1.flv", "v-a"), 1);
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("123", "ai");
    ASSERT_EQ(waitLessonEnd(ended).size(), 1);
    // A copy taken before the report, because the report empties the manager's list and the sent
    // times are compared with these.
    const QJsonArray videos = manager()->aiRecordedVideos();
    ASSERT_EQ(videos.size(), 1);

    QSignalSpy outcome(manager(), &CUploaderManager::sigIfUploadSuccess);
    // This rule answers once, so the second report further down meets its own rule with another
    // code.
    service.addRule(KtVoTest::HttpMatch().path(kAiReportPath),
                    KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}), 1);
    manager()->reportLessonUpload("123", "ai", true);
    // The list is empty as soon as the call returns, before any reply, so the same videos cannot
    // be sent with a later report.
    EXPECT_TRUE(manager()->aiRecordedVideos().isEmpty());
    ASSERT_TRUE(waitRequestTo(kAiReportPath));
    const QJsonObject body = bodiesTo(kAiReportPath).first();
    EXPECT_EQ(body.value("lessonId").toString(), "123");
    ASSERT_EQ(body.value("recordVideos").toArray().size(), 1);
    const QJsonObject v = body.value("recordVideos").toArray().first().toObject();
    EXPECT_EQ(v.value("videoId").toString(), "v-a");
    EXPECT_TRUE(v.value("videoUrl").toString().startsWith("https://lesson-bucket."));
    // 64-bit times survive the text.
    EXPECT_EQ(v.value("startTS").toVariant().toLongLong(), videos[0].toObject().value("startTS").toVariant().toLongLong());
    EXPECT_EQ(v.value("endTS").toVariant().toLongLong(), videos[0].toObject().value("endTS").toVariant().toLongLong());
    // The end time goes beyond the 6000000000 from "record.ini": the offset is added to something
    // and is not the time itself.
    EXPECT_GT(v.value("endTS").toVariant().toLongLong(), 6000000000LL);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !outcome.isEmpty(); }, 10000));
    EXPECT_EQ(outcome[0], (QVariantList{"123", "ai", true}));

    // Any other answer tells nothing.
    outcome.clear();
    service.addRule(KtVoTest::HttpMatch().path(kAiReportPath),
                    KtVoTest::HttpReply(200).json(QJsonObject{{"code", "1"}}), 1);
    // The video list is empty by now, yet the report still goes out, as the second request shows.
    manager()->reportLessonUpload("123", "ai", true);
    ASSERT_TRUE(waitRequestTo(kAiReportPath, 2));
    // The request has arrived, but its reply has still to be handled. Checking at once would pass
    // even if the code "1" led to a signal.
    KtVoTest::runEventsFor(300);
    EXPECT_TRUE(outcome.isEmpty());
}

TEST_F(ReportFixture, DotInformationThatCannotBePostedEndsNothingButFalse) {
    const QString folder = m_records.path() + "/dots";
    QDir().mkpath(folder);
    const QString videoPath = folder + "/room.mp4";
    ASSERT_TRUE(writeFile(videoPath, "v"));
    ASSERT_TRUE(writeFile(m_records.path() + "/elsewhere.json", "{\"a\":1}"));
    // One byte over 16 MiB, with spaces between a pair of braces. That is a valid empty JSON
    // object, so its size is the only thing that can have it refused.
    QByteArray big(16 * 1024 * 1024 + 1, ' ');
    big[0] = '{';
    big[big.size() - 1] = '}';
    // `make` puts one kind of obstacle at the path it is given, and `line` is the log line that
    // this obstacle must add exactly once.
    struct Row {
        const char* what;
        std::function<void(const QString& dot)> make;
        const char* line;
    } rows[] = {
        {"missing", [](const QString&) {}, "dotinfo.json not exists"},
        {"a folder", [](const QString& dot) { QDir().mkpath(dot); }, "open dotinfo.json failed(modify)"},
        {"a link", [&](const QString& dot) { QFile::link(m_records.path() + "/elsewhere.json", dot); },
         "open dotinfo.json failed(modify)"},
        {"oversized", [&](const QString& dot) { writeFile(dot, big); }, "open dotinfo.json failed(modify)"},
        {"empty", [](const QString& dot) { writeFile(dot, ""); }, "dotinfo.json is empty(modify)"},
        {"not JSON", [](const QString& dot) { writeFile(dot, "{\"a\":"); }, "dotinfo.json analysis failed"},
        {"an array", [](const QString& dot) { writeFile(dot, "[1,2]"); }, "dotinfo.json analysis failed"},
    };
    for (const Row& row : rows) {
        const QString dot = folder + "/dotinfo.json";
        // The two calls clear what the previous row left: the first removes a file or a link
        // without touching the link's target, the second a folder. When nothing is there, neither
        // does harm.
        QFile::remove(dot);
        QDir(dot).removeRecursively();
        row.make(dot);
        // Three rows share the same log line, so the number of lines is compared before and after;
        // a plain search would be satisfied by an earlier row.
        const int before = log->count(QString::fromLatin1(row.line));
        StudyRoomVideoInfo info;
        info.id = "8";
        info.playUrl = "https://b.example/room.mp4";
        // The dot file is looked for beside this path, and so is the report file written, while
        // playUrl is the address that gets posted.
        info.localText = videoPath;
        EXPECT_FALSE(manager()->postDotInfo(info)) << row.what;
        EXPECT_EQ(log->count(QString::fromLatin1(row.line)), before + 1) << row.what;
        // The report file is a copy of what was posted, so none may appear when nothing was.
        EXPECT_FALSE(QFileInfo::exists(folder + "/dotinfo_report.json")) << row.what;
    }
    KtVoTest::runEventsFor(100);
    EXPECT_TRUE(bodiesTo(kDotPath).isEmpty());
    // The refused cases leave the recording where it is.
    EXPECT_TRUE(QFileInfo::exists(videoPath));

    // Posted: "videoPath" becomes the video's address, the other keys stay;
    // without it the text goes as written. The posted text is kept beside.
    struct Posted {
        QByteArray written;
        QJsonObject sent;
    } posted[] = {
        {"{\"videoPath\":\"C:/x.mp4\",\"dots\":[{\"t\":3}],\"n\":7}",
         QJsonObject{{"videoPath", "https://b.example/room.mp4"}, {"dots", QJsonArray{QJsonObject{{"t", 3}}}}, {"n", 7}}},
        {"{\"dots\":[]}", QJsonObject{{"dots", QJsonArray{}}}},
    };
    // Counts the posts over both rows, because waitRequestTo looks at the total: the first row
    // waits for 1 and the second for 2.
    int n = 0;
    for (const Posted& p : posted) {
        ASSERT_TRUE(writeFile(folder + "/dotinfo.json", p.written));
        StudyRoomVideoInfo info;
        info.playUrl = "https://b.example/room.mp4";
        info.localText = videoPath;
        // True means the text was handed over for sending. The request reaches the service later,
        // hence the wait.
        ASSERT_TRUE(manager()->postDotInfo(info));
        ASSERT_TRUE(waitRequestTo(kDotPath, ++n));
        EXPECT_EQ(bodiesTo(kDotPath).last(), p.sent);
        QFile report(folder + "/dotinfo_report.json");
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        // Both sides are compared as objects, so neither key order nor spacing matters.
        EXPECT_EQ(QJsonDocument::fromJson(report.readAll()).object(), p.sent);
    }
}

TEST_F(ReportFixture, AStudyRoomLessonPostsItsDotsThenItsThumbnailAndStatus) {
    // The lesson being uploaded is also the current course, and the status further down must carry
    // the same id, as a number.
    CKtVoCore::instance()->m_courseInfo.lessonId = 8;
    const QString file = studyRoomLesson("8", "{\"videoPath\":\"\",\"dots\":[]}");
    takeTracked();
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    // The spy catches the job as it is queued. The test then plays the image upload's part by
    // emitting the finished signal itself, with an address of its choice.
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(), &CAliOSSUploadThread::sigAddUploadFile);
    manager()->uploadLesson("8", "studyRoom");
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_EQ(end[0], (QVariantList{true, QString()}));
    const QString url = objectUrl("lessons/8/room.mp4");
    EXPECT_EQ(bodiesTo(kDotPath).value(0).value("videoPath").toString(), url);
    QStringList tracked = takeTracked();
    for (const char* id : {"lz_upload_video_success", "lz_dot_success", "lz_upload_dot_success"})
        EXPECT_TRUE(tracked.contains(id)) << id << tracked.join('|').toStdString();
    // A study room with a recording has its own "lz_" events in place of this one. The lesson
    // without files above did track it.
    EXPECT_FALSE(tracked.join('|').contains("videoLocalUploadSuccess"));

    // The 4 s key frame (blue) as a 165 x 93 picture, queued as a first-frame job.
    ASSERT_EQ(jobs.size(), 1);
    const OSSUploadInfo job = jobs[0][0].value<OSSUploadInfo>();
    EXPECT_EQ(job.uploadType, int(OSSUploadInfo::UploadType_StudyRoomFirstFrame));
    const QImage picture(job.filePath, "JPEG");
    ASSERT_FALSE(picture.isNull()) << job.filePath.toStdString();
    // The 320 x 180 film scaled to a width of 165: 165 * 180 / 320 is 92.8, rounded to 93.
    EXPECT_EQ(picture.size(), QSize(165, 93));
    // JPEG changes colours slightly, so the pixel is held to limits and not to pure blue.
    const QColor middle = picture.pixelColor(82, 46);
    EXPECT_GT(middle.blue(), 200);
    EXPECT_LT(middle.red(), 60);
    // The lesson has ended, but its report stays pending until the thumbnail's address is known.
    ASSERT_EQ(manager()->studyRoomReports().size(), 1);
    // Three colours of two seconds each.
    EXPECT_EQ(manager()->studyRoomReports()[0].durationSeconds, 6);

    // Other uploads are not its; the first-frame one sends the status.
    emit CAliOSSUploadManager::instance()->sigUploadFinished(
        OSSUploadInfo{OSSUploadInfo::UploadType_Screenshot, job.filePath, "https://img/other.jpg", ""});
    // The path is the same as in the signal above, so only the upload type tells the two apart.
    // This one takes the report off the list and sends the status.
    emit CAliOSSUploadManager::instance()->sigUploadFinished(
        OSSUploadInfo{OSSUploadInfo::UploadType_StudyRoomFirstFrame, job.filePath, "https://img/first.jpg", ""});
    EXPECT_TRUE(manager()->studyRoomReports().isEmpty());
    ASSERT_TRUE(waitRequestTo(kStatusPath));
    const QJsonObject status = bodiesTo(kStatusPath).first();
    // The whole object is compared, so an extra key fails the test just as a missing one does.
    EXPECT_EQ(status, (QJsonObject{{"id", 8}, {"liveRecordUploadStatus", 2}, {"playUrl", url},
                                   {"thumbnailImage", "https://img/first.jpg"}, {"durationSeconds", 6},
                                   {"voSource", "1039"}}));
    // Each try empties the store as it looks, so the event has to be found by the same call that
    // takes it out. Other events lost on the way are not needed any more.
    ASSERT_TRUE(KtVoTest::waitFor([] { return takeTracked().contains("lz_finished"); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).absolutePath() + "/dotinfo_report.json"));
}

TEST_F(ReportFixture, StudyRoomFailuresEndTheLessonWithTheDotError) {
    struct Row {
        const char* what;
        QByteArray dotInfo;  // null: none
        KtVoTest::HttpReply dotReply;
        const char* event;
    } rows[] = {
        {"no dot file", QByteArray(), KtVoTest::HttpReply(200), "lz_dot_failed"},
        {"rejected", "{}", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "1"}}), "lz_upload_dot_failed"},
        {"cut", "{}", KtVoTest::HttpReply(200).body("{\"code\":\"0\""), "lz_upload_dot_failed"},
        {"dropped", "{}", KtVoTest::HttpReply(200).close(), "lz_upload_dot_failed"},
    };
    // A new id for each row, 81 to 84, keeps a row clear of the folders and checkpoints of those
    // before it.
    int lesson = 80;
    for (const Row& row : rows) {
        const QString id = QString::number(++lesson);
        const QString file = studyRoomLesson(id, row.dotInfo);
        service.addRule(KtVoTest::HttpMatch().path(kDotPath), row.dotReply, 1);
        takeTracked();
        QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
        manager()->uploadLesson(id, "studyRoom");
        const QList<QVariantList> end = waitLessonEnd(ended);
        ASSERT_EQ(end.size(), 1) << row.what;
        // The text is the same for every row; the tracked event tells the causes apart.
        // "lz_dot_failed" means nothing could be posted, "lz_upload_dot_failed" that the post was
        // not accepted. A reply cut off after its code "0" is no success, because it does not
        // parse.
        EXPECT_EQ(end[0], (QVariantList{false, QStringLiteral("上报打点信息失败")})) << row.what;
        EXPECT_TRUE(takeTracked().contains(row.event)) << row.what;
        // The flag is back to true after the failure, so the next row's lesson does not start as a
        // failed one.
        EXPECT_TRUE(manager()->allSucceeded()) << row.what;
        EXPECT_TRUE(QFileInfo::exists(file)) << row.what;
    }
}

TEST_F(ReportFixture, AThumbnailPathThatDoesNotFitQueuesNoJob) {
    CKtVoCore::instance()->m_courseInfo.lessonId = 9;
    studyRoomLesson("9", "{}");
    // Sixteen bytes are too few for the picture's path, so the frame step gives up before it has a
    // picture.
    manager()->setFramePathBytesForTests(16);
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(), &CAliOSSUploadThread::sigAddUploadFile);
    manager()->uploadLesson("9", "studyRoom");
    ASSERT_EQ(waitLessonEnd(ended).size(), 1);
    EXPECT_TRUE(log->contains("does not fit its buffer"));
    // No job means no finished signal for a first frame, and that signal is what sends the status,
    // so the report below stays on the list.
    EXPECT_EQ(jobs.size(), 0);
    EXPECT_EQ(manager()->studyRoomReports().size(), 1);  // pending for the rest of the run
}

TEST_F(ReportFixture, LessonOverStatusAndTheAbnormalLessonCheck) {
    CKtVoCore::instance()->m_courseInfo.lessonId = 4321;
    manager()->reportStudyRoomLessonOver();
    ASSERT_TRUE(waitRequestTo(kStatusPath));
    const QJsonObject status = bodiesTo(kStatusPath).first();
    // No lesson was uploaded here, so the id can only come from the current course. The empty
    // address and the status 3 set this report apart from the 2 of an uploaded lesson.
    EXPECT_EQ(status.value("id").toVariant().toLongLong(), 4321);
    EXPECT_EQ(status.value("liveRecordUploadStatus").toInt(), 3);
    EXPECT_EQ(status.value("playUrl").toString(), QString());

    record("456", "ai", "2023-05-01", "2023-05-01_10-00-00.flv");
    // Within this test the spy's name hides the fixture's answer() function.
    QSignalSpy answer(manager(), &CUploaderManager::sigReportAbnormalLesson);
    // Ids may come as numbers or as strings and go back as strings, with one entry for each id
    // asked about, even for 123, which has no recording. The lists were not loaded before, so the
    // check reads the record folder itself.
    manager()->doCheckAbnormalLesson("[123, \"456\"]", "uuid-1");
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer[0][0].toString(),
              "[{\"ai\":false,\"id\":\"123\",\"replay\":false,\"studyRoom\":false},"
              "{\"ai\":true,\"id\":\"456\",\"replay\":false,\"studyRoom\":false}]");
    EXPECT_EQ(answer[0][1].toString(), "uuid-1");
    // Text that is cut off, not JSON or empty gets no answer at all, not even an empty list, so
    // the size stays at 1.
    for (const char* bad : {"[123,", "not json", ""}) manager()->doCheckAbnormalLesson(bad, "uuid-2");
    EXPECT_EQ(answer.size(), 1);
}

TEST_F(ReportFixture, UploadOffers) {
    // A reference to the shared course, so the changes are seen by the manager at once; TearDown
    // puts the old course back.
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.lessonId = 77;
    course.lessonName = QStringLiteral("化学.PM4");
    QSignalSpy offers(manager(), &CUploaderManager::sigRecordNormalLesson);
    struct Row {
        bool aiNeedsUpload;
        bool isNormal;
        // An offer is made just when both flags are false: the recording was not normal and the
        // course has no AI upload waiting.
        int offers;
    } rows[] = {{false, false, 1}, {false, true, 0}, {true, false, 0}, {true, true, 0}};
    for (const Row& row : rows) {
        offers.clear();
        course.aiLessonNeedUpload = row.aiNeedsUpload;
        manager()->onIsRecordNormalHandle("77", row.isNormal);
        ASSERT_EQ(offers.size(), row.offers) << row.aiNeedsUpload << row.isNormal;
        if (row.offers) EXPECT_EQ(offers[0], (QVariantList{"77", "replay", QStringLiteral("化学.PM4")}));
    }
    offers.clear();
    manager()->onThisTeacherLessonState(QVariantList{
        QVariantMap{{"lessonId", 77}, {"aiLessonNeedUpload", true}},
        QVariantMap{{"lessonId", "78"}, {"aiLessonNeedUpload", true}},
        QVariantMap{{"lessonId", "77"}, {"aiLessonNeedUpload", false}},
        QVariantMap{{"lessonId", "77"}, {"aiLessonNeedUpload", true}},
        QVariant(5)});
    // Two of the five entries count: lesson 77 with the flag set, once with its id as a number and
    // once as a string. The other lesson, the one with the flag off and the plain number 5 are
    // passed over.
    ASSERT_EQ(offers.size(), 2);
    EXPECT_EQ(offers[0], (QVariantList{"77", "ai", QStringLiteral("化学.PM4")}));
}

// The home window's path: a study room's row on the board, its upload, dots,
// thumbnail and status, then "上传成功" and the row gone.
TEST_F(ReportFixture, AStudyRoomRowFromItsFolderToItsSuccess) {
    CKtVoCore::instance()->m_courseInfo.lessonId = 8;
    const QString file = studyRoomLesson("8", "{\"videoPath\":\"\"}");
    ProgressBoard board;
    QSignalSpy allDone(&board, &ProgressBoard::sigUploadAllFinished);
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(), &CAliOSSUploadThread::sigAddUploadFile);
    QSignalSpy reported(manager(), &CUploaderManager::sigIfUploadSuccess);
    board.addUploadItem("8", "studyRoom", "Room");
    ASSERT_EQ(board.itemCount(), 1);
    // Adding the row starts the upload by itself, without a call to uploadLesson here.
    EXPECT_EQ(manager()->runningUploads(), 1);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return jobs.size() == 1; }, 60000)) << log->text().toStdString();
    ProgressBar* row = board.bars().value(0);
    ASSERT_NE(row, nullptr);
    // The row shows success while the status has yet to be sent: the board does not wait for the
    // thumbnail.
    EXPECT_EQ(row->statusLabel()->text(), QStringLiteral("上传成功"));
    EXPECT_EQ(row->progressBar()->value(), 100);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], (QVariantList{"8", "studyRoom", true}));
    const OSSUploadInfo job = jobs[0][0].value<OSSUploadInfo>();
    emit CAliOSSUploadManager::instance()->sigUploadFinished(
        OSSUploadInfo{OSSUploadInfo::UploadType_StudyRoomFirstFrame, job.filePath, "https://img/8.jpg", ""});
    ASSERT_TRUE(waitRequestTo(kStatusPath));
    EXPECT_EQ(bodiesTo(kStatusPath).first().value("thumbnailImage").toString(), "https://img/8.jpg");
    // The dots were posted once over the whole path and not again with the status.
    EXPECT_EQ(bodiesTo(kDotPath).size(), 1);
    board.removeFinishedRow();  // the 2000 ms slot
    EXPECT_EQ(board.itemCount(), 0);
    EXPECT_EQ(allDone.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(file));
}

// The recording gone by the time the dots are accepted: the first frame is
// read from the video's address instead, verified against the storage CA
// setting. The demo's storage names cannot be looked up by the media library,
// so no frame comes: the job goes without a picture, the status with an
// empty thumbnail, and the board still shows the lesson's success.
TEST_F(ReportFixture, ARecordingGoneBeforeItsFirstFrameLeavesAnEmptyThumbnail) {
    CKtVoCore::instance()->m_courseInfo.lessonId = 10;
    const QString file = studyRoomLesson("10", "{\"videoPath\":\"\"}");
    // The late reply makes the gap this test needs: the request arrives, the recording is removed,
    // and only then does the service accept the dots.
    service.addRule(KtVoTest::HttpMatch().path(kDotPath),
                    KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(KtVoTest::scaledMs(1000)), 1);
    ProgressBoard board;
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(), &CAliOSSUploadThread::sigAddUploadFile);
    board.addUploadItem("10", "studyRoom", "Room");
    ASSERT_TRUE(waitRequestTo(kDotPath)) << log->text().toStdString();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return jobs.size() == 1; }, 60000)) << log->text().toStdString();
    EXPECT_TRUE(log->contains("is gone; the frame is read from https://"));
    const OSSUploadInfo job = jobs[0][0].value<OSSUploadInfo>();
    EXPECT_EQ(job.uploadType, int(OSSUploadInfo::UploadType_StudyRoomFirstFrame));
    // A job is queued even without a picture. It has to be, since its finished signal is what
    // sends the status.
    EXPECT_TRUE(job.filePath.isEmpty()) << job.filePath.toStdString();
    ProgressBar* row = board.bars().value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->statusLabel()->text(), QStringLiteral("上传成功"));
    // The image upload reports a job without a picture with no address.
    emit CAliOSSUploadManager::instance()->sigUploadFinished(
        OSSUploadInfo{OSSUploadInfo::UploadType_StudyRoomFirstFrame, QString(), QString(), ""});
    ASSERT_TRUE(waitRequestTo(kStatusPath));
    const QJsonObject status = bodiesTo(kStatusPath).first();
    EXPECT_EQ(status.value("thumbnailImage").toString(), QString());
    EXPECT_EQ(status.value("liveRecordUploadStatus").toInt(), 2);
    EXPECT_EQ(status.value("playUrl").toString(), objectUrl("lessons/10/room.mp4"));
}

// The killed client of the case below: its board runs the study room's row
// until the parent kills it. Its environment names the parent's service, the
// record folder, the lesson and the storage CA.
TEST_F(ReportFixture, DISABLED_BoardUntilKilled) {
    // The DISABLED_ prefix keeps the test out of normal runs, and the role check skips it when
    // disabled tests are run by hand. It does its work only when the parent test starts it.
    if (KtVoTest::childRole() != QLatin1String("kill")) GTEST_SKIP();
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = qEnvironmentVariable("KTVO_LESSON_API");
    // The old object goes before the new one is made, and the new one is made after the address
    // was changed, so it is built with the parent's service in place.
    api.reset();
    api = std::make_unique<CKtNetworkRequest>();
    // SetUp stored the CA of this process's own storage server. The uploads go to the parent's, so
    // its CA has to take that place.
    QSettings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat)
        .setValue(ObjectStorageSettings::caFileSetting(), qEnvironmentVariable("KTVO_LESSON_CA"));
    manager()->resetForTests();
    manager()->loadLessonFiles(qEnvironmentVariable("KTVO_LESSON_RECORDS"));
    ProgressBoard board;
    board.addUploadItem(qEnvironmentVariable("KTVO_LESSON_ID"), "studyRoom", "Room");
    KtVoTest::runEventsFor(120000);  // killed before
}

// A client killed while a study room's row runs: the next client's
// abnormal-lesson check offers the lesson again, and its row goes on from
// the checkpoint with the same video id and only the missing parts; the dots
// and the status are posted once, the stored object is the file, and the
// lesson folder stays whole throughout.
TEST_F(ReportFixture, AKilledClientsLessonIsOfferedAgainAndResumes) {
    // The row's lesson is also the current course, as in the other tests that wait for a status.
    CKtVoCore::instance()->m_courseInfo.lessonId = 12;
    const QString folder = m_records.path() + "/2023-05-01/studyroom_record/12";
    const QString file = video(folder + "/2023-05-01_10-00-00.mp4");
    // Padded with a free box to six parts of the layer's 8 MiB (sparse).
    constexpr qint64 kPart = 8 << 20;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Five full parts and 1234 bytes, 41944274 in all. With the short film in front, the file
        // ends within the sixth part, and the size still fits the 32-bit field of an MP4 box.
        const qint64 box = 5 * kPart + 1234;
        const quint32 size = static_cast<quint32>(box);
        // An MP4 box starts with its size, highest byte first, and a four-letter type. Readers
        // skip "free", so the film still plays.
        const char head[8] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size), 'f', 'r', 'e', 'e'};
        ASSERT_TRUE(f.seek(f.size()));
        f.write(head, 8);
        // The box's size includes its 8 byte head, which is already written, so the file grows by
        // box - 8. Nothing is written for the new bytes, which leaves them as a hole on disk.
        ASSERT_TRUE(f.resize(f.size() - 8 + box));
    }
    // Rounded up, so a last part that is not full still counts.
    const qint64 parts = (QFileInfo(file).size() + kPart - 1) / kPart;
    ASSERT_TRUE(writeFile(folder + "/dotinfo.json", "{\"videoPath\":\"\",\"dotList\":[]}"));
    const QString key = "lessons/12/room.mp4";
    answer("12", false, credentials(key, "v-12"), 1);
    // The credentials for going on with a known video, which name the same object and video id as
    // the first ones. The resumed upload must ask for these.
    answer("12", true, credentials(key, "v-12"));
    // Slows down each part, so that the kill can fall after the second part is stored and before
    // the last.
    fault(QJsonObject{{"kind", "delay"}, {"op", "part"}, {"ms", 200}, {"count", -1}});

    QProcessEnvironment env;
    env.insert("KTVO_LESSON_API", service.url("/vo-api"));
    env.insert("KTVO_LESSON_RECORDS", m_records.path());
    env.insert("KTVO_LESSON_ID", "12");
    env.insert("KTVO_LESSON_CA", QString::fromStdString(oss.pki().caCert));
    QProcess child;
    startChild(child, "ReportFixture.DISABLED_BoardUntilKilled", env);
    const QStringList lessonFiles = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The wait also ends when the child stops early, so a broken child shows at once and not after
    // 90 seconds.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return storedParts(key).size() >= 2 || child.state() != QProcess::Running; },
                                  90000));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), lessonFiles);
    ASSERT_TRUE(killChild(child));
    // Read after the child is dead, so the set no longer grows. The next line makes sure there is
    // something left to send.
    const std::set<int> onServer = storedParts(key);
    ASSERT_LT(onServer.size(), static_cast<size_t>(parts));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), lessonFiles);
    // The dots are posted only after the video is stored, so the killed client cannot have sent
    // them.
    EXPECT_TRUE(bodiesTo(kDotPath).isEmpty());
    // The killed client shared this one's settings file.
    QSettings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat)
        .setValue(ObjectStorageSettings::caFileSetting(), QString::fromStdString(oss.pki().caCert));

    // The next client: the home page's check, then the row.
    QSignalSpy held(manager(), &CUploaderManager::sigReportAbnormalLesson);
    manager()->doCheckAbnormalLesson("[\"12\"]", "uuid-k");
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0][0].toString(), "[{\"ai\":false,\"id\":\"12\",\"replay\":false,\"studyRoom\":true}]");
    // Remembers how many storage requests there were, so that only those of the next client are
    // looked at below.
    const int mark = storageRequests().size();
    ProgressBoard board;
    QSignalSpy jobs(CAliOSSUploadManager::instance()->uploadThread(), &CAliOSSUploadThread::sigAddUploadFile);
    board.addUploadItem("12", "studyRoom", "Room");
    ASSERT_TRUE(KtVoTest::waitFor([&] { return jobs.size() == 1; }, 90000)) << log->text().toStdString();
    ProgressBar* row = board.bars().value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->statusLabel()->text(), QStringLiteral("上传成功"));
    const QList<QJsonObject> asked = credentialRequests();
    // One request came from the killed client and one from this one. The second must go to the
    // refresh path with the kept id; a new upload would have been given another video.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].value("path").toString().endsWith("/12/refreshOSSUploadVideo"));
    EXPECT_EQ(asked[1].value("body").toString(), R"({"fileId":"v-12"})");
    // The parts sent now and those already stored must not overlap and must together make the
    // file: with two of six stored, the other four are sent.
    std::set<int> sent;
    for (const QJsonObject& q : storageRequests().mid(mark))
        if (q.value("op").toString() == QLatin1String("part")) sent.insert(q.value("part").toInt());
    for (int n : sent) EXPECT_EQ(onServer.count(n), 0u) << "part " << n << " was sent again";
    EXPECT_EQ(static_cast<qint64>(sent.size() + onServer.size()), parts);
    // The object was put together from the parts of two processes, so its checksum shows that each
    // landed in its right place.
    EXPECT_EQ(object(key).value("md5").toString(), md5Of(file));
    EXPECT_EQ(bodiesTo(kDotPath).size(), 1);
    const OSSUploadInfo job = jobs[0][0].value<OSSUploadInfo>();
    emit CAliOSSUploadManager::instance()->sigUploadFinished(
        OSSUploadInfo{OSSUploadInfo::UploadType_StudyRoomFirstFrame, job.filePath, "https://img/12.jpg", ""});
    ASSERT_TRUE(waitRequestTo(kStatusPath));
    // Gives a second status time to arrive before the requests are counted.
    KtVoTest::runEventsFor(300);
    ASSERT_EQ(bodiesTo(kStatusPath).size(), 1);
    EXPECT_EQ(bodiesTo(kStatusPath).first().value("thumbnailImage").toString(), "https://img/12.jpg");
    EXPECT_EQ(bodiesTo(kStatusPath).first().value("playUrl").toString(), objectUrl(key));
    for (const QString& name : lessonFiles) EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();
}

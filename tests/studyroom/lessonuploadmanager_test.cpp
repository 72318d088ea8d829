// The recorded-lesson upload manager: the record folders it reads, a lesson's
// files, the lesson progress and its estimate, whole lessons against the
// loopback service and storage server (every file ok, one failed, none at
// all), stop, pause, continue and the end of the application; and the
// upload prompt's layout and buttons.
#include "cuploadermanager.h"
#include "lessonrecordings.h"
#include "lessonuploadtest.h"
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
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace LessonUploadTest;

namespace {

CUploaderManager* manager() {
    return CUploaderManager::instance();
}

// Lesson-end tracking of the store: "<id> <ifSuccess>" for each
// "videoLocalUploadSuccess", and the other ids as they are.
QStringList takeTracked() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> rows;
    QStringList out;
    for (const TrackEventNode& n : nodes) {
        rows << n.rowId;
        const QString id = n.event.eid();
        if (id == QLatin1String("videoLocalUploadSuccess") || id == QLatin1String("videoLocalUploadStart"))
            out << id + ' ' + n.event.params().value("lessonId") + ' ' +
                       n.event.params().value("ifSuccess") + ' ' +
                       n.event.params().value("videoContentType");
        else
            out << id;
    }
    KtStore::instance().clearNodesByIds(rows, true);
    return out;
}

class ManagerFixture : public LessonUploadFixture {
protected:
    void SetUp() override {
        LessonUploadFixture::SetUp();
        manager()->resetForTests();
        manager()->setRecordDir(m_records.path());
        takeTracked();
        // The uploaders the manager makes trust the storage CA of the program's settings.
        QSettings settings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
        settings.setValue(ObjectStorageSettings::caFileSetting(),
                          QString::fromStdString(oss.pki().caCert));
    }
    void TearDown() override {
        QSettings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat)
            .remove(ObjectStorageSettings::caFileSetting());
        manager()->resetForTests();
        LessonUploadFixture::TearDown();
    }

    QString record(const QString& lesson, const QString& type, const QString& day,
                   const QString& name, qint64 bytes = 1) {
        return KtVoTest::makeLessonRecording(m_records.path(), lesson, type, day, name, bytes);
    }
    static QList<QVariantList> waitLessonEnd(QSignalSpy& spy, int ceilingMs = 60000) {
        KtVoTest::waitFor([&] { return !spy.isEmpty(); }, ceilingMs);
        return QList<QVariantList>(spy.begin(), spy.end());
    }

    QTemporaryDir m_records;
};

}  // namespace

TEST_F(ManagerFixture, LessonListsFromTheRecordFolders) {
    record("123", "replay", "2023-05-01", "2023-05-01_10-00-00.flv");
    record("123", "replay", "2023-05-02", "2023-05-02_09-00-00.flv");
    record("7", "ai", "2023-05-01", "2023-05-01_10-00-00.flv");
    record("8", "studyRoom", "2023-05-01", "2023-05-01_10-00-00.mp4");
    // Folders without a recording, and a lesson folder that is a link, count for nothing.
    QDir().mkpath(m_records.path() + "/2023-05-01/ai_record/9");
    KtVoTest::makeLessonRecording(m_records.path() + "/elsewhere", "10", "ai");
    QFile::link(m_records.path() + "/elsewhere/2023-05-01/ai_record/10",
                m_records.path() + "/2023-05-01/ai_record/10");
    QDir().mkpath(m_records.path() + "/2023-05-03");
    QFile::link(m_records.path() + "/elsewhere/2023-05-01/ai_record",
                m_records.path() + "/2023-05-03/ai_record");
    record("11", "replay", "2023-05-01", "record.ini");
    record("12", "studyRoom", "2023-05-01", "dotinfo.json");

    manager()->loadLessonFiles(m_records.path());
    EXPECT_EQ(manager()->replayLessons(), (QStringList{"123", "123"}));
    EXPECT_EQ(manager()->aiLessons(), QStringList{"7"});
    EXPECT_EQ(manager()->studyRoomLessons(), QStringList{"8"});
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
    EXPECT_EQ(manager()->findLessonFolder("123", "studyRoom"), QString());
    EXPECT_EQ(manager()->findLessonFolder("../123", "replay"), QString());
    manager()->loadLessonFiles(m_records.path() + "/none");
    EXPECT_TRUE(manager()->replayLessons().isEmpty());
}

TEST_F(ManagerFixture, ALessonsFilesAreItsRecordings) {
    const QString day = "2023-05-01";
    record("123", "replay", day, "2023-05-01_10-00-00.flv");
    record("123", "replay", day, "2023-05-01_11-00-00.flv");
    record("123", "replay", day, "record.ini");
    record("123", "replay", day, "RECORD.INI");
    record("123", "replay", day, "dotinfo_report.json");
    record("123", "replay", day, "not-a-time.flv");
    const QString folder = m_records.path() + "/2023-05-01/window_record/123";
    QFile::link(folder + "/2023-05-01_10-00-00.flv", folder + "/2023-05-01_12-00-00.flv");
    manager()->collectLessonFiles(folder);
    const QList<UploadFileItem> files = manager()->lessonFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].filePath, folder + "/2023-05-01_10-00-00.flv");
    EXPECT_EQ(files[0].startTime, 1682935200u);
    EXPECT_EQ(files[1].startTime, 1682938800u);
    EXPECT_EQ(files[2].filePath, folder + "/not-a-time.flv");
    EXPECT_EQ(files[2].startTime, 4294967295u);
    for (const UploadFileItem& f : files) {
        EXPECT_FALSE(f.started);
        EXPECT_TRUE(f.videoId.isEmpty());
    }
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
    manager()->setClockForTests([&] { return now; });
    QSignalSpy progress(manager(), &CUploaderManager::sigShowLessonProgress);
    manager()->startUpload("999", "replay");  // no files here: the table only starts afresh
    progress.clear();
    manager()->onShowProgress("a", 10);
    manager()->onShowProgress("b", 30);
    EXPECT_TRUE(progress.isEmpty());  // each file's first report is only noted
    now += 60000;
    manager()->onShowProgress("b", 25);
    ASSERT_EQ(progress.size(), 1);
    // The smaller of the two files.
    EXPECT_FLOAT_EQ(progress[0][0].toFloat(), 10);
    manager()->onShowProgress("a", 25);
    ASSERT_EQ(progress.size(), 2);
    EXPECT_FLOAT_EQ(progress[1][0].toFloat(), 25);
    const CKtTime time = progress[1][1].value<CKtTime>();
    EXPECT_EQ(time.minutes() * 60000 + time.seconds() * 1000 + time.msecs(), 180000);
    EXPECT_EQ(time.hours(), 0);
    // Nothing to estimate from 0.
    manager()->onShowProgress("a", 0);
    EXPECT_EQ(progress.size(), 2);
    // Rounded to whole numbers.
    manager()->onShowProgress("a", 33.6f);
    manager()->onShowProgress("b", 40.2f);
    ASSERT_EQ(progress.size(), 4);
    EXPECT_FLOAT_EQ(progress[3][0].toFloat(), 34);
}

TEST_F(ManagerFixture, UnknownTypesAndAbsentLessonsStartNothing) {
    record("5", "replay", "2023-05-01", "2023-05-01_10-00-00.flv");
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("5", "video");
    manager()->uploadLesson("6", "replay");
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(manager()->uploadThreads().isEmpty());
    EXPECT_TRUE(credentialRequests().isEmpty());
}

TEST_F(ManagerFixture, ALessonWithoutFilesShowsThePromptAndEndsFailed) {
    QDir().mkpath(m_records.path() + "/2023-05-01/studyroom_record/44");
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->startUpload("44", "studyRoom");
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended[0][0].toBool());
    EXPECT_EQ(ended[0][1].toString(), QString());
    UploadPopup* popup = manager()->noVideoPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->size(), QSize(400, 170));
    EXPECT_EQ(popup->titleLabel()->text(), "视频文件不存在，可能已被删除");
    EXPECT_TRUE(popup->leftButton()->isHidden());
    EXPECT_EQ(popup->rightButton()->text(), "知道了");
    EXPECT_EQ(popup->rightButton()->geometry(), QRect(130, 80, 120, 40));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(manager()->uploadThreads().isEmpty());
    EXPECT_EQ(takeTracked(), (QStringList{"videoLocalUploadStart 44  json_int|2", "lotclst",
                                          "videoLocalUploadSuccess 44 0 json_int|2", "lotsuc"}));
    popup->rightButton()->click();
    EXPECT_EQ(manager()->noVideoPopup(), nullptr);
}

TEST_F(ManagerFixture, RefusedLessonIdsEndFailedWithoutRequests) {
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    for (const char* id : {"../1", "12a", "1234567890123456789"}) {
        ended.clear();
        manager()->startUpload(id, "replay");
        ASSERT_EQ(ended.size(), 1) << id;
        EXPECT_FALSE(ended[0][0].toBool());
        EXPECT_EQ(manager()->noVideoPopup(), nullptr);
    }
    EXPECT_TRUE(credentialRequests().isEmpty());
}

TEST_F(ManagerFixture, AllFilesUploadedEndTheLessonWell) {
    const QString a = record("123", "ai", "2023-05-01", "2023-05-01_10-00-00.flv", 300 * 1024);
    const QString b = record("123", "ai", "2023-05-01", "2023-05-01_11-00-00.flv", 1200 * 1024);
    record("123", "ai", "2023-05-01", "record.ini");
    answer("123", false, credentials("lessons/123/1.flv", "v-a"), 1);
    answer("123", false, credentials("lessons/123/2.flv", "v-b"), 1);
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("123", "ai");
    EXPECT_EQ(manager()->runningUploads(), 2);
    ASSERT_EQ(manager()->uploadThreads().size(), 2);
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_TRUE(end[0][0].toBool());
    EXPECT_EQ(end[0][1].toString(), QString());
    EXPECT_EQ(manager()->runningUploads(), 0);
    // Every file's checkpoint went, and so did the lesson's folder of them.
    EXPECT_FALSE(QFileInfo::exists(CUploader::checkpointRoot() + "/123"));
    QStringList ids;
    for (const UploadFileItem& f : manager()->lessonFiles()) ids << f.videoId;
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"v-a", "v-b"}));
    // The AI videos for the lesson's report, one per file, with their times.
    const QJsonArray videos = manager()->aiRecordedVideos();
    ASSERT_EQ(videos.size(), 2);
    for (const QJsonValue& v : videos) {
        EXPECT_TRUE(v.toObject().value("videoUrl").toString().startsWith("https://lesson-bucket."));
        EXPECT_TRUE(v.toObject().contains("startTS"));
    }
    const QStringList tracked = takeTracked();
    EXPECT_TRUE(tracked.contains("videoLocalUploadSuccess 123 1 json_int|1")) << tracked.join('|').toStdString();
    EXPECT_TRUE(tracked.contains("finishAiVideoUpload"));
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
}

TEST_F(ManagerFixture, AFailedFileEndsTheLessonFailedAndKeepsItsCheckpoint) {
    record("321", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 100 * 1024);
    record("321", "replay", "2023-05-01", "2023-05-01_11-00-00.flv", 100 * 1024);
    answer("321", false, KtVoTest::HttpReply(200).json(QJsonObject{{"code", "500"}}), 1);
    answer("321", false, credentials("lessons/321/ok.flv", "v-ok"), 1);
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("321", "replay");
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_FALSE(end[0][0].toBool());
    EXPECT_EQ(end[0][1].toString(), QString());
    EXPECT_TRUE(manager()->allSucceeded());  // back for the next lesson
    EXPECT_EQ(QDir(CUploader::checkpointRoot() + "/321").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(takeTracked().contains("videoLocalUploadSuccess 321 0 json_int|0"));
}

TEST_F(ManagerFixture, ContinueWithNothingPausedShowsTheBoard) {
    QSignalSpy board(manager(), &CUploaderManager::sigShowUploadBoard);
    QSignalSpy cont(manager(), &CUploaderManager::sigContinueUpload);
    manager()->onUploadBoardContinueUpload();
    EXPECT_EQ(board.size(), 1);
    EXPECT_EQ(cont.size(), 1);
}

TEST_F(ManagerFixture, PauseContinueAndTheEndWhilePaused) {
    record("77", "replay", "2023-05-01", "2023-05-01_10-00-00.flv", 3 << 20);
    answer("77", false, credentials("lessons/77/p.flv", "v-p"));
    manager()->loadLessonFiles(m_records.path());
    QSignalSpy ended(manager(), &CUploaderManager::sigLessonUploadFinished);
    manager()->uploadLesson("77", "replay");
    ASSERT_EQ(manager()->uploadThreads().size(), 1);
    CUploader* uploader = manager()->uploadThreads().first().uploader;
    // Every uploader's state, straight from the manager's thread.
    manager()->onUploadBoardResumeUpload();
    EXPECT_EQ(uploader->state(), CUploader::State::Disable);
    EXPECT_EQ(uploader->resumeFlag(), CUploader::ResumeFlag::Resume);
    int reports = 0;
    QObject receiver;
    QObject::connect(uploader, &CUploader::sigProgress, &receiver, [&] { ++reports; });
    ASSERT_TRUE(KtVoTest::waitFor([&] { return reports > 0; }, 30000));
    KtVoTest::runEventsFor(300);
    EXPECT_TRUE(ended.isEmpty());
    // The end of the application does not wait on the pause.
    QElapsedTimer timer;
    timer.start();
    manager()->shutdown();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(manager()->runningUploads(), 0);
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
    ASSERT_TRUE(KtVoTest::waitFor([&] { return reports > 0; }, 30000));
    manager()->onUploadBoardContinueUpload();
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
    manager()->onUploadBoardCancelUpload();
    const QList<QVariantList> end = waitLessonEnd(ended);
    ASSERT_EQ(end.size(), 1);
    EXPECT_FALSE(end[0][0].toBool());
    EXPECT_TRUE(QFileInfo::exists(CUploader::checkpointRoot() + "/79/2023-05-01_10-00-00/videoId.ini"));
}

TEST(UploadPrompt, LayoutByHeightAndOneSignalPerButton) {
    struct Row {
        int w;
        int h;
        int titleHeight;
    } rows[] = {{380, 154, 30}, {380, 150, 30}, {520, 210, 90}, {300, 100, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.h);
        UploadPopup popup(row.w, row.h);
        EXPECT_EQ(popup.size(), QSize(row.w + 20, row.h + 20));
        EXPECT_EQ(popup.panel()->geometry(), QRect(10, 10, row.w, row.h));
        EXPECT_EQ(popup.panel()->objectName(), "MainWidget");
        EXPECT_EQ(popup.titleLabel()->geometry(), QRect(20, 30, row.w - 40, row.titleHeight));
        EXPECT_EQ(popup.leftButton()->geometry(), QRect(70, row.h - 70, 110, 40));
        EXPECT_EQ(popup.rightButton()->geometry(), QRect(row.w - 180, row.h - 70, 110, 40));
        EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(popup.leftButton()->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(popup.rightButton()->cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy left(&popup, &UploadPopup::sigLeftBtClicked);
        QSignalSpy right(&popup, &UploadPopup::sigRightBtClicked);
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
    ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "no CJK font on this machine";
    UploadPopup popup(380, 154);
    popup.titleLabel()->setText(QStringLiteral("确定要取消上传吗？"));
    popup.leftButton()->setText(QStringLiteral("取消上传"));
    popup.rightButton()->setText(QStringLiteral("继续上传"));
    popup.move(80, 80);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    WidgetTest::flushEvents();
    QTest::qWait(WidgetTest::scaled(30));
    const QImage image = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    WidgetTest::keepScreenshot(image, QStringLiteral("upload_prompt"));
    // The white panel, the red right button, the red-edged left one and dark title text.
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(20, 20, 360, 20), Qt::white, 8), 5000);
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(10 + 200, 10 + 84, 110, 40), QColor(239, 76, 79), 10), 2500);
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(10 + 70, 10 + 84, 110, 40), QColor(239, 76, 79), 60), 30);
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(30, 40, 340, 30), QColor(51, 51, 51), 60), 40);
}

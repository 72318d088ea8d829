// The clean-up of old logs, dumps and recording day folders.
#include "cuploader.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "recordfilehandle.h"
#include "session/ktvocore.h"
#include "sysinfo_probes.h"
#include "voclientglobal.h"
#include "studyroomshell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <atomic>

namespace {

// Writes a one-byte file at the path, making the folders above it first, and hands the path back
// so that a call can stand inside a list of paths. Without a valid date the file keeps the time of
// writing, so it counts as fresh today.
QString touch(const QString& path, const QDateTime& modified = QDateTime()) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();  // a later write would stamp the file again
    if (modified.isValid()) {
        // Setting a file time needs the file to be open, so this happens before `f` closes at the
        // end of the function.
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    return path;
}

// QSettings cannot be copied, so the returned object is built directly in the caller. Used as a
// temporary it is destroyed at the end of the statement, which writes a changed value to the file.
QSettings userSettings() {
    return QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
}

// The name of a day folder, counted back from `today`: 16 days before 2024-03-01 gives
// "2024-02-14". A negative count names a day in the future.
QString dayName(const QDateTime& today, int daysAgo) {
    return today.date().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"));
}

// A recording's upload checkpoint where the uploader keeps it.
void makeCheckpoint(const QString& lessonId, const QString& file) {
    // The folder comes from the uploader's own function, so that the test and the clean-up cannot
    // disagree about where a checkpoint for this lesson and file belongs.
    const QString folder = CUploader::checkpointFolderFor(CUploader::checkpointRoot(), lessonId, file);
    // A fatal assertion leaves only this helper: the calling test is marked as failed but carries
    // on.
    ASSERT_FALSE(folder.isEmpty());
    touch(folder + QStringLiteral("/videoId.ini"));
}

// `QFileInfo::exists` follows links and answers false for a link whose target is gone. The second
// check makes such a dangling link count as present.
bool exists(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

}  // namespace

// Each row stores a raw value, builds a new handle and checks three things: the days it reports,
// whether one warning names the key, and what the file holds afterwards. Only a missing value is
// replaced by the default in the file; an unusable one falls back to 15 but stays as the user left
// it.
TEST(RecordFileHandle, DaysToKeepFromTheUserSettings) {
    const QString key = QStringLiteral("user_data/deleteLogDays");
    struct Row {
        const char* what;
        QVariant stored;  // invalid: missing
        int keep;
        QVariant after;
        bool logged;
    } rows[] = {
        {"missing: 15, written", QVariant(), 15, 15, false},
        {"3", 3, 3, 3, false},
        {"0", 0, 0, 0, false},
        {"not a number: 15, left as it is", QStringLiteral("abc"), 15, QStringLiteral("abc"), true},
        {"negative: 15", -2, 15, -2, true},
        {"a fraction: 15", QStringLiteral("1.5"), 15, QStringLiteral("1.5"), true},
    };
    for (const Row& r : rows) {
        {
            // The inner block destroys this object, and so writes the value out, before the handle
            // below is built.
            QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
            if (r.stored.isValid())
                s.setValue(key, r.stored);
            else
                s.remove(key);
        }
        // The capture starts before the handle exists, so a warning counts whether it comes from
        // the constructor or from `keepDays()`.
        KtVoTest::LogCapture log;
        CRecordFileHandle handle;
        EXPECT_EQ(handle.keepDays(), r.keep) << r.what;
        EXPECT_EQ(log.warnings().filter(QStringLiteral("deleteLogDays")).size(), r.logged ? 1 : 0) << r.what;
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        // Compared as text, because an INI file may give a number back as a string: a stored -2
        // and a read "-2" must match.
        EXPECT_EQ(s.value(key).toString(), r.after.toString()) << r.what;
    }
}

// The limit itself is still kept: with 15 days on 2024-03-01, 2024-02-15 stays and 2024-02-14 is
// old. With 0 days only today and later stay. An invalid date is not old even then, so something
// without a readable date is not deleted.
TEST(RecordFileHandle, AgeInCalendarDays) {
    const QDate today(2024, 3, 1);
    struct Row {
        QDate then;
        int keep;
        bool old;
    } rows[] = {
        {today, 15, false},
        {today.addDays(-15), 15, false},
        {today.addDays(-16), 15, true},
        {today.addDays(-1), 0, true},
        {today, 0, false},
        {today.addDays(10), 3, false},  // the future is never old
        {QDate(), 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CRecordFileHandle::isOld(r.then, today, r.keep), r.old)
            << r.then.toString().toStdString() << " keep " << r.keep;
}

// Runs both clean-ups over the same ages and limits, on each side of the boundary: 15 days with a
// limit of 15 stays, 16 goes.
TEST(RecordFileHandle, FilesAndDayFoldersOlderThanTheDaysGo) {
    const QString logs = KtVoTest::tempRoot() + QStringLiteral("/logs");
    const QString records = KtVoTest::tempRoot() + QStringLiteral("/records");
    const QString checkpoints = CUploader::checkpointRoot();
    // One moment serves for making the names and for judging them, so a midnight passing during
    // the test cannot shift an age by a day.
    const QDateTime now = QDateTime::currentDateTime();
    struct Row {
        int daysAgo;
        int keep;
        bool stays;
    } rows[] = {{0, 15, true}, {15, 15, true}, {16, 15, false}, {40, 15, false},
                {3, 3, true},  {4, 3, false},  {0, 0, true},    {1, 0, false}};
    for (const Row& r : rows) {
        // A log's age is its modification time, so the file is stamped with the row's age.
        const QString file = touch(QStringLiteral("%1/d%2.log").arg(logs).arg(r.daysAgo), now.addDays(-r.daysAgo));
        const QString day = records + QLatin1Char('/') + dayName(now, r.daysAgo);
        // The recordings are written with the current time and only the folder's name carries the
        // age. A row of 16 days with a limit of 15 therefore shows that the name decides, not the
        // times of the files inside.
        touch(day + QStringLiteral("/window_record/123/2023-05-01_10-00-00.mp4"));
        touch(day + QStringLiteral("/ai_record/77/2023-05-01_11-00-00.flv"));
        CRecordFileHandle::deleteOldFiles(logs, r.keep, now);
        CRecordFileHandle::deleteOldFolders(records, r.keep, now, checkpoints);
        EXPECT_EQ(QFile::exists(file), r.stays) << r.daysAgo << " days, keep " << r.keep;
        EXPECT_EQ(QDir(day).exists(), r.stays) << r.daysAgo << " days, keep " << r.keep;
        // Both trees are emptied because ages repeat between rows: 0 days occurs with a limit of
        // 15 and again with a limit of 0.
        QDir(logs).removeRecursively();
        QDir(records).removeRecursively();
    }
    touch(logs + "/sub/old-in-sub.log", now.addDays(-40));
    CRecordFileHandle::deleteOldFiles(logs, 15, now);
    EXPECT_TRUE(QFile::exists(logs + "/sub/old-in-sub.log")) << "subfolders are left alone";
    CRecordFileHandle::deleteOldFiles(logs + "/missing", 15, now);  // skipped silently
}

// An old day folder is held back only by a checkpoint that matches both the lesson and the
// recording's path. All the folders here are past the limit of 15 days, so one that stays does so
// because of its upload.
TEST(RecordFileHandle, DayFoldersWithAnUploadUnderWayStay) {
    const QString records = KtVoTest::tempRoot() + QStringLiteral("/records");
    const QString checkpoints = CUploader::checkpointRoot();
    const QDateTime now = QDateTime::currentDateTime();
    // The folder above the file, 123, is the lesson's number; a checkpoint made for 456 with the
    // same path must not protect the day.
    const QString recording = QStringLiteral("window_record/123/2023-05-01_10-00-00.mp4");
    struct Row {
        const char* what;
        const char* checkpointLesson;  // null: none
        bool stays;
    } rows[] = {
        {"its own checkpoint", "123", true},
        {"another lesson's checkpoint", "456", false},
        {"no checkpoint", nullptr, false},
    };
    for (const Row& r : rows) {
        const QString day = records + QLatin1Char('/') + dayName(now, 30);
        touch(day + QLatin1Char('/') + recording);
        if (r.checkpointLesson)
            makeCheckpoint(QLatin1String(r.checkpointLesson), day + QLatin1Char('/') + recording);
        KtVoTest::LogCapture log;
        CRecordFileHandle::deleteOldFolders(records, 15, now, checkpoints);
        EXPECT_EQ(QDir(day).exists(), r.stays) << r.what;
        EXPECT_EQ(log.lines().filter(QStringLiteral("lesson 123 has an upload under way")).size(), r.stays ? 1 : 0)
            << r.what;
        // The rows use the same day and recording. If the first row's checkpoint for lesson 123
        // were left, it would also hold the folder in the row that expects none.
        QDir(checkpoints).removeRecursively();
        QDir(records).removeRecursively();
    }

    // Once the upload succeeded (its checkpoint gone) the next run deletes the day.
    const QString day = records + QLatin1Char('/') + dayName(now, 30);
    touch(day + QLatin1Char('/') + recording);
    makeCheckpoint(QStringLiteral("123"), day + QLatin1Char('/') + recording);
    // The first pass must keep the day, or the deletion after the checkpoint is removed would
    // prove nothing.
    CRecordFileHandle::deleteOldFolders(records, 15, now, checkpoints);
    ASSERT_TRUE(QDir(day).exists());
    QDir(checkpoints + QStringLiteral("/123")).removeRecursively();
    CRecordFileHandle::deleteOldFolders(records, 15, now, checkpoints);
    EXPECT_FALSE(QDir(day).exists());

    // One lesson in two days: only the day holding the checkpointed file stays.
    const QString held = records + QLatin1Char('/') + dayName(now, 20);
    const QString other = records + QLatin1Char('/') + dayName(now, 21);
    // Both days, 20 and 21 days back, are over the limit and belong to lesson 123, so a check by
    // lesson alone would wrongly keep the two of them.
    touch(held + QStringLiteral("/window_record/123/2023-05-02_09-00-00.mp4"));
    touch(other + QStringLiteral("/window_record/123/2023-05-01_09-00-00.mp4"));
    makeCheckpoint(QStringLiteral("123"), held + QStringLiteral("/window_record/123/2023-05-02_09-00-00.mp4"));
    CRecordFileHandle::deleteOldFolders(records, 15, now, checkpoints);
    EXPECT_TRUE(QDir(held).exists());
    EXPECT_FALSE(QDir(other).exists());
}

// Only a real folder whose whole name is a valid, zero-padded date may go, and deleting it must
// not reach through a link to files elsewhere.
TEST(RecordFileHandle, OnlyDayFoldersOfOursGoAndLinksAreNotFollowed) {
    const QString records = KtVoTest::tempRoot() + QStringLiteral("/records");
    const QString checkpoints = CUploader::checkpointRoot();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addDays(-100);
    // The names fail in different ways: no date at all, a month 13, a 30 February, a suffix,
    // missing zeros, a day ten days ahead, and plain files. Each path has its own entry directly
    // under `records`, which the count further down relies on: eight here plus two more.
    const QStringList staying = {
        touch(records + QStringLiteral("/Documents/a.txt"), old),
        touch(records + QStringLiteral("/2023-13-40/a.mp4"), old),
        touch(records + QStringLiteral("/2023-02-30/a.mp4"), old),
        touch(records + QStringLiteral("/2023-05-01-old/a.mp4"), old),
        touch(records + QStringLiteral("/2023-5-1/a.mp4"), old),
        touch(records + QLatin1Char('/') + dayName(now, -10) + QStringLiteral("/window_record/1/a.mp4")),
        touch(records + QStringLiteral("/old-plain-file.mp4"), old),
        touch(records + QStringLiteral("/2001-01-02"), old),  // a file with a day's name
    };
    // A link with a day's name, pointing at a folder with files.
    const QString target = touch(KtVoTest::tempRoot() + QStringLiteral("/elsewhere/keep.mp4"), old);
    // The name is a valid old date, so only the check for a link keeps this entry from being
    // treated as a day folder.
    ASSERT_TRUE(QFile::link(QFileInfo(target).absolutePath(), records + QStringLiteral("/2001-01-01")));
    // A link inside an old day folder: removed as an entry.
    const QString day = records + QStringLiteral("/2001-01-03");
    const QString linkTarget = touch(KtVoTest::tempRoot() + QStringLiteral("/linked/keep.mp4"), old);
    touch(day + QStringLiteral("/window_record/1/a.mp4"), old);
    ASSERT_TRUE(QFile::link(QFileInfo(linkTarget).absolutePath(), day + QStringLiteral("/window_record/1/link")));
    // A long name in another script stays like any other folder.
    touch(records + QLatin1Char('/') + QString(80, QChar(0x8bfe)) + QStringLiteral("/a.mp4"), old);

    CRecordFileHandle::deleteOldFolders(records, 15, now, checkpoints);
    for (const QString& path : staying) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(records + QStringLiteral("/2001-01-01")).isSymLink());
    EXPECT_TRUE(QFile::exists(target));
    // The helper is used here so that a link left under this name would also be noticed.
    EXPECT_FALSE(exists(day));
    EXPECT_TRUE(QFile::exists(linkTarget)) << "a link's target is never deleted";
    // What stays, the day-named link and the long-named folder; nothing else.
    EXPECT_EQ(QDir(records).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
              staying.size() + 2)
        << QDir(records).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();

    // No record directory: logged, nothing happens.
    for (const QString& missing : {QString(), KtVoTest::tempRoot() + QStringLiteral("/missing")}) {
        // A new capture for each directory, so that each must give its own single warning: the
        // empty path and the path that does not exist.
        KtVoTest::LogCapture log;
        CRecordFileHandle::deleteOldFolders(missing, 15, now, checkpoints);
        EXPECT_EQ(log.warnings().filter(QStringLiteral("no record directory")).size(), 1);
    }
}

// Runs the clean-up as the program starts it, with the limit and the record directory read from
// the user settings. With 3 days, the files and the day folder aged 5 days go, while the folder
// aged exactly 3 days stays.
TEST(RecordFileHandle, StartedCleanUpRunsOnceOnItsThreadAndEnds) {
    userSettings().setValue("user_data/deleteLogDays", 3);
    const QString records = KtVoTest::tempRoot() + QStringLiteral("/records");
    QDir().mkpath(records);
    userSettings().setValue("config/record_dir", records);
    const QList<KtVoPlatform::SysInfo::Volume> none;
    // The override is given the address of a local list, so it is taken back at the end of the
    // test. The checks in between are non-fatal, so a failed one cannot skip that.
    KtVoPlatform::SysInfo::setVolumesOverride(&none);
    const QString program = KtVoTest::programDir();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addDays(-5);
    const QStringList oldFiles = {touch(program + "/logs/a.log", old), touch(program + "/logs/bak/b.log", old),
                                  touch(program + "/logs/crashes/c.dmp", old),
                                  touch(program + "/logs/crashes/bak/d.dmp", old),
                                  touch(program + "/log/obs_logs/e.txt", old)};
    // Old by its folder name only; the recording itself has just been written.
    const QString oldDay = touch(records + QLatin1Char('/') + dayName(now, 5) + "/window_record/1/a.mp4");
    const QString fresh = touch(program + "/logs/today.log");
    const QString freshDay = touch(records + QLatin1Char('/') + dayName(now, 3) + "/window_record/1/a.mp4");

    // Which thread the clean-up logs from.
    static std::atomic<QThread*> cleanedOn{nullptr};
    // Static, like the thread pointer above, because a message handler must be a plain function
    // pointer and a lambda that captures anything cannot become one. The thread pointer is atomic
    // since it is written on the clean-up's thread and read on this one.
    static QtMessageHandler previous = nullptr;
    auto runOnce = [] {
        KtVoTest::LogCapture log;
        // Installed after the capture is made, so the handler it replaces is the one in place at
        // that point, and that one is kept for forwarding.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QStringLiteral("record clean-up: recordings in")))
                cleanedOn = QThread::currentThread();
            // Each message is passed on; if it stopped here, the wait below would not see the
            // closing line and would run to its deadline.
            previous(type, context, message);
        });
        VoClientGlobal::startRecordFileCleanup();
        QDeadlineTimer deadline(KtVoTest::scaledMs(20000));
        // Events are processed while waiting, so that anything the clean-up's thread queues for
        // this thread is delivered. The deadline keeps a thread that never ends from hanging the
        // test.
        while (!log.contains(QStringLiteral("==quit CRecordFileHandle")) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        // The earlier handler goes back before `log` is destroyed at the end of the lambda.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(log.contains(QStringLiteral("==enter CRecordFileHandle")));
        EXPECT_TRUE(log.contains(QStringLiteral("==quit CRecordFileHandle"))) << "the one-pass thread ends";
        // `processEvents()` called outside an event loop leaves `deleteLater()` requests waiting,
        // so they are carried out here, before the next run starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    runOnce();
    // Checked first, because a null pointer would also differ from the current thread and let the
    // next check pass without the message having been seen.
    EXPECT_NE(cleanedOn.load(), nullptr);
    EXPECT_NE(cleanedOn.load(), QThread::currentThread()) << "off the GUI thread";
    for (const QString& f : oldFiles) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFile::exists(oldDay));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(freshDay));
    // A valid setting is only read: the run must not put the default of 15 in its place.
    EXPECT_EQ(userSettings().value("user_data/deleteLogDays").toInt(), 3);

    // A second run in the same process finds nothing more to delete.
    runOnce();
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(freshDay));
    KtVoPlatform::SysInfo::setVolumesOverride(nullptr);
}

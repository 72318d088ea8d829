// The clean-up of old logs, dumps and recording day folders.
#include "ktvotest.h"
#include "logcapture.h"
#include "recordfilehandle.h"
#include "session/ktvocore.h"
#include "sysinfo_probes.h"
#include "voclientglobal.h"
#include "voclientshell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

namespace {

QString touch(const QString& path, const QDateTime& modified = QDateTime()) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();  // a later write would stamp the file again
    if (modified.isValid()) {
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    return path;
}

QSettings userSettings() {
    return QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
}

}  // namespace

TEST(RecordFileHandle, DaysToKeepFromTheUserSettings) {
    const QString key = QStringLiteral("user_data/deleteLogDays");
    struct Row {
        const char* what;
        QVariant stored;  // invalid: missing
        int keep;
        QVariant after;
    } rows[] = {
        {"missing: 15, written", QVariant(), 15, 15},
        {"3", 3, 3, 3},
        {"0", 0, 0, 0},
        {"not a number: 15, left as it is", QStringLiteral("abc"), 15, QStringLiteral("abc")},
        {"negative: 15", -2, 15, -2},
    };
    for (const Row& r : rows) {
        {
            QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
            if (r.stored.isValid())
                s.setValue(key, r.stored);
            else
                s.remove(key);
        }
        CRecordFileHandle handle;
        EXPECT_EQ(handle.keepDays(), r.keep) << r.what;
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        EXPECT_EQ(s.value(key).toString(), r.after.toString()) << r.what;
    }
}

TEST(RecordFileHandle, FilesOlderThanTheDaysGo) {
    const QString dir = KtVoTest::tempRoot() + QStringLiteral("/logs");
    const QDateTime now = QDateTime::currentDateTime();
    struct Row {
        const char* name;
        int daysAgo;
        bool stays;
    } rows[] = {{"today.log", 0, true}, {"d15.log", 15, true}, {"d16.log", 16, false}, {"old.dmp", 40, false}};
    for (const Row& r : rows) touch(dir + "/" + r.name, now.addDays(-r.daysAgo));
    touch(dir + "/sub/old-in-sub.log", now.addDays(-40));
    CRecordFileHandle::deleteOldFiles(dir, 15, now);
    for (const Row& r : rows) EXPECT_EQ(QFile::exists(dir + "/" + r.name), r.stays) << r.name;
    EXPECT_TRUE(QFile::exists(dir + "/sub/old-in-sub.log")) << "subfolders are left alone";
    CRecordFileHandle::deleteOldFiles(dir + "/missing", 15, now);  // skipped silently
}

TEST(RecordFileHandle, DayFoldersByCreationTime) {
    const QString records = KtVoTest::tempRoot() + QStringLiteral("/records");
    touch(records + "/2024-01-01/lesson-1/window.mp4");
    touch(records + "/2024-01-02/ai/a.flv");
    touch(records + "/loose-file.txt");
    const QString outside = touch(KtVoTest::tempRoot() + "/elsewhere/keep.mp4");
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), records + "/linked"));
    // The folders were made now: seen from 15 days later they stay, from 16 days later they go.
    const QDateTime now = QDateTime::currentDateTime();
    CRecordFileHandle::deleteOldFolders(records, 15, now.addDays(15));
    EXPECT_TRUE(QDir(records + "/2024-01-01").exists());
    CRecordFileHandle::deleteOldFolders(records, 15, now.addDays(16));
    EXPECT_FALSE(QDir(records + "/2024-01-01").exists());
    EXPECT_FALSE(QDir(records + "/2024-01-02").exists());
    EXPECT_TRUE(QFile::exists(records + "/loose-file.txt"));
    EXPECT_TRUE(QFile::exists(outside)) << "a link is not followed";
}

TEST(RecordFileHandle, StartedCleanUpRunsOnceOnItsThreadAndEnds) {
    userSettings().setValue("user_data/deleteLogDays", 3);
    const QList<KtVoPlatform::SysInfo::Volume> none;
    KtVoPlatform::SysInfo::setVolumesOverride(&none);
    const QString program = KtVoTest::programDir();
    const QDateTime old = QDateTime::currentDateTime().addDays(-5);
    const QStringList oldFiles = {touch(program + "/logs/a.log", old), touch(program + "/logs/bak/b.log", old),
                                  touch(program + "/logs/crashes/c.dmp", old),
                                  touch(program + "/logs/crashes/bak/d.dmp", old),
                                  touch(program + "/log/obs_logs/e.txt", old)};
    const QString fresh = touch(program + "/logs/today.log");

    KtVoTest::LogCapture log;
    VoClientGlobal::startRecordFileCleanup();
    QDeadlineTimer deadline(20000);
    while (!log.contains(QStringLiteral("==quit CRecordFileHandle")) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("==enter CRecordFileHandle")));
    EXPECT_TRUE(log.contains(QStringLiteral("==quit CRecordFileHandle"))) << "the one-pass thread ends";
    for (const QString& f : oldFiles) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(userSettings().value("user_data/deleteLogDays").toInt(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KtVoPlatform::SysInfo::setVolumesOverride(nullptr);
}

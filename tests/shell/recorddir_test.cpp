// The record directory over made-up volumes: each volume root is a folder of
// the test, so the existence and creation tests run for real.
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "sysinfo_probes.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace SysInfo = KtVoPlatform::SysInfo;

namespace {

// The fixture for VoClientGlobal::getRecordDir: a test builds volumes with volume(), puts them in
// place with setVolumesOverride, and compares the answer with systemFolder() or a folder on one of
// the made-up roots. stored() tells what the call has remembered in the user settings.
class RecordDir : public ::testing::Test {
protected:
    // The list given to the override is local to a test body, so it must not stay in force for the
    // next test.
    void TearDown() override { SysInfo::setVolumesOverride(nullptr); }

    // A fixed, writable volume whose root is a folder of the test.
    SysInfo::Volume volume(const char* name, qint64 free, bool system = false) {
        SysInfo::Volume v;
        // The root ends in a slash, as a drive root does; "d" gives .../vol-d/, and the record
        // folder on it is .../vol-d/vo_record_files.
        v.rootPath = KtVoTest::tempRoot() + QStringLiteral("/vol-") + QString::fromUtf8(name) + QLatin1Char('/');
        QDir().mkpath(v.rootPath);
        v.device = QStringLiteral("/dev/vd") + QString::fromUtf8(name);
        v.bytesAvailable = free;
        v.fixedDrive = true;
        v.systemDrive = system;
        return v;
    }
    static QString systemFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/KtVoClient/vo_record_files");
    }
    static QString stored() {
        // A new QSettings reads the user file itself, so this shows what was saved and not what
        // the call returned. A missing key gives an empty string.
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        return s.value(QStringLiteral("config/record_dir")).toString();
    }
};

}  // namespace

// Free space decides among usable volumes, but the system folder is the answer when the system
// drive wins, when there is one volume, or when none is usable.
TEST_F(RecordDir, ChoiceOverVolumes) {
    // The ll suffix keeps the product in 64 bits; 900 * GB is far beyond the range of an int.
    const qint64 GB = 1000ll * 1000 * 1000;
    // The unusable volumes claim 900 GB against the 10 GB of "d", so a missed check would make one
    // of them win.
    SysInfo::Volume readOnly = volume("ro", 900 * GB);
    readOnly.readOnly = true;
    SysInfo::Volume removable = volume("usb", 900 * GB);
    removable.fixedDrive = false;
    SysInfo::Volume broken = volume("broken", 900 * GB);
    // Its root lies under a file, so no folder can be made there.
    QFile blocker(KtVoTest::tempRoot() + "/blocker");
    // Opening for writing creates the file, which then stands where a parent folder would be
    // needed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    broken.rootPath = blocker.fileName() + QStringLiteral("/root/");
    SysInfo::Volume noSpace = volume("full", 0);

    const QString d = KtVoTest::tempRoot() + QStringLiteral("/vol-d/vo_record_files");
    struct Row {
        const char* what;
        QList<SysInfo::Volume> volumes;
        QString folder;
    } rows[] = {
        {"C: 50 GB, D: 200 GB", {volume("sys", 50 * GB, true), volume("d", 200 * GB)}, d},
        {"system drive largest", {volume("sys", 500 * GB, true), volume("d", 200 * GB)}, systemFolder()},
        {"one volume only", {volume("d", 200 * GB)}, systemFolder()},
        {"tie: the first listed", {volume("d", 200 * GB), volume("e", 200 * GB)}, d},
        {"read-only, removable, unusable and full volumes skipped",
         {readOnly, removable, broken, noSpace, volume("d", 10 * GB)}, d},
        {"nothing usable", {readOnly, removable}, systemFolder()},
    };
    for (const Row& r : rows) {
        // The former row's choice was stored and would be taken as the configured folder. The
        // temporary QSettings writes on destruction, at the end of this statement, before
        // getRecordDir reads.
        QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat).remove("config/record_dir");
        SysInfo::setVolumesOverride(&r.volumes);
        EXPECT_EQ(VoClientGlobal::getRecordDir(), r.folder) << r.what;
        EXPECT_TRUE(QDir(r.folder).exists()) << r.what;
        EXPECT_EQ(stored(), r.folder) << r.what;
        // The creation test of a volume not chosen leaves nothing behind.
        EXPECT_FALSE(QDir(KtVoTest::tempRoot() + "/vol-sys/vo_record_files").exists()) << r.what;
        // Several rows expect the same folder; removing it makes the existence check prove a new
        // creation each time.
        QDir(r.folder).removeRecursively();
    }
}

// This volume is the largest, 300 against 200, and its systemDrive flag is false, so the root's
// name alone must mark it as the system drive.
TEST_F(RecordDir, ALargestRootNamedCIsTheSystemDrive) {
    // A Windows-style root, relative to the working folder of the test.
    const QString saved = QDir::currentPath();
    // Where "C:/" is a relative path, a folder made on it would land in the temp root, which is
    // where the last check looks.
    ASSERT_TRUE(QDir::setCurrent(KtVoTest::tempRoot()));
    SysInfo::Volume c = volume("c", 300);
    c.rootPath = QStringLiteral("C:/");
    const QList<SysInfo::Volume> volumes = {c, volume("d", 200)};
    SysInfo::setVolumesOverride(&volumes);
    EXPECT_EQ(VoClientGlobal::getRecordDir(), systemFolder());
    EXPECT_FALSE(QDir(KtVoTest::tempRoot() + "/C:/vo_record_files").exists());
    // The working folder belongs to the whole process, so later tests need the old one back.
    QDir::setCurrent(saved);
}

// The configured folder lies on neither listed volume, and "d" has plenty of space, yet the
// setting wins as long as its folder exists.
TEST_F(RecordDir, AConfiguredFolderThatExistsStays) {
    const QList<SysInfo::Volume> volumes = {volume("sys", 10, true), volume("d", 1000)};
    SysInfo::setVolumesOverride(&volumes);
    const QString small = KtVoTest::tempRoot() + QStringLiteral("/small-drive/recordings");
    ASSERT_TRUE(QDir().mkpath(small));
    QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat).setValue("config/record_dir", small);
    EXPECT_EQ(VoClientGlobal::getRecordDir(), small);

    // Once it has gone, a folder is chosen again and remembered.
    QDir(small).removeRecursively();
    // The setting still names the removed folder here, so existence is tested on each call; "d"
    // then wins with 1000 against 10.
    const QString chosen = VoClientGlobal::getRecordDir();
    EXPECT_EQ(chosen, KtVoTest::tempRoot() + QStringLiteral("/vol-d/vo_record_files"));
    EXPECT_EQ(stored(), chosen);
}

// One volume leads to the system folder, as in ChoiceOverVolumes; that cannot be made here, which
// leaves the program folder as the last resort.
TEST_F(RecordDir, FolderThatCannotBeMadeFallsBackToTheProgramFolder) {
    const QList<SysInfo::Volume> volumes = {volume("d", 1000)};
    SysInfo::setVolumesOverride(&volumes);
    // "KtVoClient" in the data folder is a file: nothing can be made below it.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Other tests may have left a real folder of this name, and a file cannot be opened for
    // writing over a folder.
    QDir(base + "/KtVoClient").removeRecursively();
    QFile file(base + "/KtVoClient");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = VoClientGlobal::getRecordDir();
    EXPECT_EQ(folder, KtVoTest::programDir() + QStringLiteral("/vo_record_files"));
    EXPECT_TRUE(QDir(folder).exists());
}

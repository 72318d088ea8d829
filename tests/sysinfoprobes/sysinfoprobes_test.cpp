// Free memory, processor times, volumes and version numbers, from fixture
// texts and from this machine.
#include "ktvotest.h"
#include "sysinfo.h"
#include "sysinfo_probes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/utsname.h>
#include <unistd.h>

namespace SysInfo = KtVoPlatform::SysInfo;

namespace {

QString writeFixture(const QString& name, const QByteArray& text) {
    const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

}  // namespace

TEST(SysInfoMemory, MeminfoFieldsInBytes) {
    const QByteArray meminfo = "MemTotal:       16303388 kB\nMemFree:         1000000 kB\n"
                               "MemAvailable:    8000000 kB\nBuffers:  12\nOdd: 12 MB\n";
    struct Row {
        const char* key;
        quint64 bytes;
    } rows[] = {{"MemAvailable", 8000000ull * 1024}, {"MemFree", 1000000ull * 1024},
                {"Buffers", 12}, {"Odd", 0}, {"Missing", 0}, {"MemAvail", 0}};
    for (const Row& r : rows) EXPECT_EQ(SysInfo::parseMemInfoBytes(meminfo, r.key), r.bytes) << r.key;
    EXPECT_EQ(SysInfo::parseMemInfoBytes("MemAvailable: 99999999999999999999 kB\n", "MemAvailable"), 0u);
    // The installed memory of the device report reads the same way.
    EXPECT_EQ(SysInfo::parseMemTotal(meminfo), 16303388ull * 1024);
    EXPECT_EQ(SysInfo::parseMemTotal("MemTotal: 12 kB extra\n"), 0u);
}

TEST(SysInfoMemory, AvailableFromMemAvailableElseMemFree) {
    struct Row {
        const char* what;
        QByteArray text;
        quint64 bytes;
    } rows[] = {
        {"MemAvailable", "MemFree: 10 kB\nMemAvailable: 20 kB\n", 20 * 1024},
        {"old kernel", "MemTotal: 50 kB\nMemFree: 10 kB\n", 10 * 1024},
        {"unreadable", "nothing", 0},
    };
    for (const Row& r : rows) {
        SysInfo::setMemInfoFile(writeFixture("meminfo", r.text));
        EXPECT_EQ(SysInfo::availableMemoryBytes(), r.bytes) << r.what;
    }
    SysInfo::setMemInfoFile(QString());
    const quint64 real = SysInfo::availableMemoryBytes();
    EXPECT_GT(real, 0u);
    EXPECT_LE(real, SysInfo::totalMemoryBytes());
}

TEST(SysInfoTimes, CpuLineInHundredNanosecondUnits) {
    // user nice system idle iowait irq softirq steal guest guest_nice
    const QByteArray stat = "cpu  100 20 30 400 50 6 7 8 90 10\ncpu0 1 2 3 4 5 6 7 8 9 10\nintr 1\n";
    SysInfo::SystemTimes t;
    ASSERT_TRUE(SysInfo::parseProcStat(stat, 100, &t));
    const quint64 tick = 100000;  // 100-ns units in 1/100 s
    EXPECT_EQ(t.idle, (400u + 50u) * tick);
    EXPECT_EQ(t.kernel, (30u + 6u + 7u + 8u + 400u + 50u) * tick);
    EXPECT_EQ(t.user, (100u + 20u) * tick);

    struct Row {
        const char* what;
        QByteArray text;
        bool ok;
    } rows[] = {
        {"four fields of an old kernel", "cpu 1 2 3 4\n", true},
        {"too few fields", "cpu 1 2 3\n", false},
        {"no cpu line", "cpu0 1 2 3 4 5\n", false},
        {"not a number", "cpu 1 x 3 4 5\n", false},
        {"empty", "", false},
    };
    for (const Row& r : rows) {
        SysInfo::SystemTimes out;
        EXPECT_EQ(SysInfo::parseProcStat(r.text, 100, &out), r.ok) << r.what;
    }
    EXPECT_FALSE(SysInfo::parseProcStat(stat, 0, &t));

    SysInfo::SystemTimes real;
    ASSERT_TRUE(SysInfo::systemTimes(&real));
    EXPECT_GT(real.kernel + real.user, 0u);
    EXPECT_GE(real.kernel, real.idle);
}

TEST(SysInfoTimes, FixtureFileReplacesProcStat) {
    SysInfo::setProcStatFile(writeFixture("stat", "cpu 1 0 1 2 0 0 0 0\n"));
    SysInfo::SystemTimes t;
    ASSERT_TRUE(SysInfo::systemTimes(&t));
    const quint64 tick = 10000000ull / static_cast<quint64>(::sysconf(_SC_CLK_TCK));
    EXPECT_EQ(t.user, tick);
    EXPECT_EQ(t.kernel, 3 * tick);
    SysInfo::setProcStatFile(QString());
}

TEST(SysInfoVolumes, SystemDriveAndFixedDevices) {
    struct Root {
        const char* root;
        bool system;
    } roots[] = {{"/", true}, {"C:/", true}, {"c:\\", true}, {"/home/", false}, {"D:/", false}, {"", false}};
    for (const Root& r : roots) EXPECT_EQ(SysInfo::isSystemDriveRoot(QString::fromUtf8(r.root)), r.system) << r.root;

    EXPECT_FALSE(SysInfo::isFixedDevice(QStringLiteral("/dev/null")));  // a character device
    EXPECT_FALSE(SysInfo::isFixedDevice(QStringLiteral("tmpfs")));
    EXPECT_FALSE(SysInfo::isFixedDevice(QString()));
    EXPECT_FALSE(SysInfo::isFixedDevice(KtVoTest::tempRoot()));  // a folder

    bool sawRoot = false;
    for (const SysInfo::Volume& v : SysInfo::mountedVolumes()) {
        EXPECT_TRUE(v.rootPath.endsWith('/')) << v.rootPath.toStdString();
        EXPECT_EQ(v.systemDrive, v.rootPath == QLatin1String("/")) << v.rootPath.toStdString();
        if (v.fixedDrive) {
            EXPECT_TRUE(v.device.startsWith(QLatin1String("/dev/"))) << v.device.toStdString();
        }
        sawRoot = sawRoot || v.rootPath == QLatin1String("/");
    }
    EXPECT_TRUE(sawRoot);

    const QList<SysInfo::Volume> fixed = {{QStringLiteral("D:/"), QStringLiteral("x"), false, 5, true, false}};
    SysInfo::setVolumesOverride(&fixed);
    ASSERT_EQ(SysInfo::mountedVolumes().size(), 1);
    EXPECT_EQ(SysInfo::mountedVolumes().first().rootPath, QStringLiteral("D:/"));
    SysInfo::setVolumesOverride(nullptr);
}

TEST(SysInfoVolumes, ABlockDeviceIsFixedUnlessRemovable) {
    // Any block device node this machine has.
    QString node;
    for (const QFileInfo& e : QDir(QStringLiteral("/sys/class/block")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (QFileInfo::exists(QStringLiteral("/dev/") + e.fileName())) {
            node = QStringLiteral("/dev/") + e.fileName();
            break;
        }
    }
    if (node.isEmpty()) GTEST_SKIP() << "no block device node here";
    QFile removable(QStringLiteral("/sys/class/block/") + QFileInfo(node).fileName() + QStringLiteral("/removable"));
    const bool isRemovable = removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1";
    EXPECT_EQ(SysInfo::isFixedDevice(node), !isRemovable) << node.toStdString();
}

TEST(SysInfoVersion, KernelReleaseNumbers) {
    struct Row {
        const char* release;
        int major, minor, build;
    } rows[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.0", 5, 15, 0}, {"6.18", 6, 18, 0},
        {"4.19.112+", 4, 19, 112},   {"abc", 0, 0, 0},     {"", 0, 0, 0},
        {"10.0.19041.1234", 10, 0, 19041},
    };
    for (const Row& r : rows) {
        const SysInfo::VersionNumbers v = SysInfo::parseKernelRelease(r.release);
        EXPECT_EQ(v.major, r.major) << r.release;
        EXPECT_EQ(v.minor, r.minor) << r.release;
        EXPECT_EQ(v.build, r.build) << r.release;
        EXPECT_EQ(v.revision, 0) << r.release;
    }
    struct utsname name {};
    ASSERT_EQ(::uname(&name), 0);
    const SysInfo::VersionNumbers running = SysInfo::kernelVersion();
    EXPECT_EQ(running.major, SysInfo::parseKernelRelease(name.release).major);
    EXPECT_GT(running.major, 0);

    const SysInfo::VersionNumbers file = SysInfo::kernelFileVersion();
    EXPECT_EQ(file.major + file.minor + file.build + file.revision, 0);
    const SysInfo::VersionNumbers fixed{10, 0, 19042, 0};
    SysInfo::setKernelVersionOverride(&fixed);
    EXPECT_EQ(SysInfo::kernelVersion().build, 19042);
    SysInfo::setKernelVersionOverride(nullptr);
}

// The system probes: power notices, processor load, free memory, ping delay
// and the system version.
#include "cpuinfo.h"
#include "ktvotest.h"
#include "memoryinfo.h"
#include "net.h"
#include "networkinfo.h"
#include "power.h"
#include "registry.h"
#include "shelltest.h"
#include "sysinfo.h"
#include "sysinfo_probes.h"
#include "windowsversion.h"
#include "winsystemmonitor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace SysInfo = KtVoPlatform::SysInfo;
namespace Power = KtVoPlatform::Power;

namespace {

// Makes the folders on the way; answers the path.
QString writeFileWithDirs(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
}

// A ping program standing in for the system's: prints out/<host> (then, for
// a host listed in slow/, keeps running) and logs its arguments.
class FakePing {
public:
    FakePing() {
        m_dir = KtVoTest::tempRoot() + QStringLiteral("/fakeping");
        writeFileWithDirs(m_dir + "/ping",
                          "#!/bin/sh\n"
                          "dir=$(dirname \"$0\")\n"
                          "printf '%s\\n' \"$*\" >> \"$dir/calls.log\"\n"
                          "for a; do host=\"$a\"; done\n"
                          "[ -f \"$dir/out/$host\" ] && cat \"$dir/out/$host\"\n"
                          "[ -f \"$dir/slow/$host\" ] && exec sleep 30\n"
                          "exit 0\n");
        QFile::setPermissions(m_dir + "/ping", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        KtVoPlatform::Net::setPingProgram(m_dir + "/ping");
    }
    ~FakePing() { KtVoPlatform::Net::setPingProgram(QString()); }
    void reply(const QString& host, const QByteArray& output, bool slow = false) {
        writeFileWithDirs(m_dir + "/out/" + host, output);
        if (slow) writeFileWithDirs(m_dir + "/slow/" + host, "");
    }
    QStringList calls() const {
        QFile f(m_dir + "/calls.log");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString m_dir;
};

double delayOf(const QString& host, int waitMs) {
    NetworkInfo info(host, waitMs);
    QSignalSpy spy(&info, &NetworkInfo::sigNetworkDelay);
    info.checkNetworkDelay();
    EXPECT_EQ(spy.count(), 1) << host.toStdString();
    return spy.isEmpty() ? -1.0 : spy.first().first().toDouble();
}

}  // namespace

TEST(PowerMonitor, NoticesAlternate) {
    Power::setSystemNoticesEnabled(false);
    struct Row {
        const char* what;
        QList<int> events;
        QStringList notices;
    } rows[] = {
        {"two sleeps", {4, 4}, {"sleep"}},
        {"wake without sleep", {18}, {}},
        {"sleep, wake, wake", {4, 18, 18}, {"sleep", "wake"}},
        {"two rounds", {4, 18, 4, 18}, {"sleep", "wake", "sleep", "wake"}},
        {"other power events", {10, 7, 4, 32787, 18}, {"sleep", "wake"}},
    };
    for (const Row& r : rows) {
        WINSystemMonitor monitor;
        QStringList seen;
        QObject::connect(&monitor, &WINSystemMonitor::sigSystemWillSleep, [&] { seen << "sleep"; });
        QObject::connect(&monitor, &WINSystemMonitor::sigSystemWakeUp, [&] { seen << "wake"; });
        for (int e : r.events) Power::deliver(e);
        EXPECT_EQ(seen, r.notices) << r.what;
        long result = 0;
        EXPECT_FALSE(monitor.nativeEventFilter("xcb_generic_event_t", nullptr, &result));
    }
    // A monitor that is gone hears nothing.
    Power::deliver(Power::kSuspend);
}

TEST(CpuLoad, ReportsTheFirstLoadStrictlyBetweenZeroAndHundred) {
    KTVO_IN_FRESH_PROCESS();
    const QString stat = KtVoTest::tempRoot() + QStringLiteral("/stat");
    SysInfo::setProcStatFile(stat);
    struct Row {
        const char* what;
        QByteArray text;  // empty: unreadable
        const char* report;  // null: nothing
    } rows[] = {
        {"first sample: since start", "cpu 100 0 0 100 0 0 0 0\n", "50.00"},
        {"no time passed", "cpu 100 0 0 100 0 0 0 0\n", nullptr},
        {"only idle time: 0", "cpu 100 0 0 200 0 0 0 0\n", nullptr},
        {"no idle time: 100", "cpu 200 0 0 200 0 0 0 0\n", nullptr},
        {"busy 40 of 100", "cpu 230 0 10 260 0 0 0 0\n", "40.00"},
        {"unreadable: no sample", QByteArray(), nullptr},
        {"measured from the last sample taken", "cpu 260 0 10 290 0 0 0 0\n", "50.00"},
        {"iowait counts as idle, irq as kernel", "cpu 260 0 10 300 10 5 5 0\n", "33.33"},
    };
    for (const Row& r : rows) {
        QFile::remove(stat);
        if (!r.text.isEmpty()) writeFileWithDirs(stat, r.text);
        CPUInfo sampler;
        QSignalSpy spy(&sampler, &CPUInfo::sigSendCPUInfo);
        sampler.getCPUInfo();
        if (!r.report) {
            EXPECT_TRUE(spy.isEmpty()) << r.what;
            EXPECT_TRUE(sampler.isSampling()) << r.what;
            continue;
        }
        ASSERT_EQ(spy.count(), 1) << r.what;
        EXPECT_EQ(spy.first().first().toString(), QString::fromUtf8(r.report)) << r.what;
        EXPECT_FALSE(sampler.isSampling()) << r.what << ": reports once";
    }
    SysInfo::setProcStatFile(QString());
}

TEST(CpuLoad, TheSystemsLoadIsReportedOnce) {
    KTVO_IN_FRESH_PROCESS();
    CPUInfo sampler;
    QSignalSpy spy(&sampler, &CPUInfo::sigSendCPUInfo);
    ASSERT_TRUE(spy.wait(WidgetTest::scaled(3000)));
    bool ok = false;
    const double load = spy.first().first().toString().toDouble(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GT(load, 0.0);
    EXPECT_LT(load, 100.0);
    EXPECT_FALSE(spy.wait(700));
    EXPECT_EQ(spy.count(), 1);
}

TEST(FreeMemory, ReportedOnceAfterASecond) {
    // 1.5 GiB available.
    SysInfo::setMemInfoFile(
        writeFileWithDirs(KtVoTest::tempRoot() + "/meminfo",
                          "MemTotal: 8388608 kB\nMemFree: 10 kB\nMemAvailable: 1572864 kB\n"));
    QElapsedTimer clock;
    clock.start();
    MemoryInfo info;
    QSignalSpy spy(&info, &MemoryInfo::sigSendMemoryInfo);
    ASSERT_TRUE(spy.wait(WidgetTest::scaled(5000)));
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_EQ(spy.first().first().toString(), QStringLiteral("1.50"));
    EXPECT_FALSE(spy.wait(300));
    SysInfo::setMemInfoFile(QString());
}

TEST(PingDelay, FirstReplyTimeOrEightHundred) {
    FakePing ping;
    ping.reply("win.example", "Reply from 10.0.0.1: bytes=32 time=12ms TTL=57\nReply from 10.0.0.1: bytes=32 time=30ms TTL=57\n");
    ping.reply("lan.example", "Reply from 192.168.1.1: bytes=32 time<1ms TTL=64\n");
    ping.reply("linux.example", "64 bytes from 10.0.0.2: icmp_seq=1 ttl=64 time=0.049 ms\n");
    ping.reply("ms.example", "PING ms.example (10.0.0.3): 56 data bytes\n64 bytes from 10.0.0.3: time=21 ms\n");
    ping.reply("lost.example", "Request timed out.\n\n--- 4 packets transmitted, 0 received, 100% packet loss\n");
    ping.reply("late.example", "64 bytes from 10.0.0.4: time=30 ms\n", true);
    struct Row {
        const char* host;
        double delay;
    } rows[] = {
        {"win.example", 12}, {"lan.example", 1}, {"linux.example", 0.049}, {"ms.example", 21},
        {"lost.example", 800}, {"silent.example", 800}, {"late.example", 30},
    };
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(delayOf(QString::fromUtf8(r.host), 1500), r.delay) << r.host;
    // Four echoes, the host as the last argument.
    const QStringList calls = ping.calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.first().contains(QStringLiteral("-c 4"))) << calls.first().toStdString();
    EXPECT_TRUE(calls.first().endsWith(QStringLiteral(" win.example")));
}

TEST(PingDelay, AHostThatIsNoPlainNameStartsNothing) {
    FakePing ping;
    for (const char* host : {"-f", "-c 100 127.0.0.1", "127.0.0.1; touch x", "", "a b"})
        EXPECT_DOUBLE_EQ(delayOf(QString::fromUtf8(host), 1500), 800.0) << host;
    EXPECT_TRUE(ping.calls().isEmpty());
}

TEST(PingDelay, LoopbackAnswersOnAWorkerThread) {
    if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty()) GTEST_SKIP() << "no ping program";
    auto* info = new NetworkInfo(QStringLiteral("127.0.0.1"), WidgetTest::scaled(10000));
    QThread worker;
    info->moveToThread(&worker);
    QObject::connect(&worker, &QThread::started, info, &NetworkInfo::checkNetworkDelay);
    QObject::connect(&worker, &QThread::finished, info, &QObject::deleteLater);
    // The result crosses to this thread queued, as it does for the callers.
    QObject receiver;
    QList<double> delays;
    QObject::connect(info, &NetworkInfo::sigNetworkDelay, &receiver, [&delays](double d) { delays.append(d); },
                     Qt::QueuedConnection);
    worker.start();
    const bool reported = WidgetTest::waitUntil([&] { return !delays.isEmpty(); }, 15000);
    worker.quit();
    worker.wait();
    ASSERT_TRUE(reported);
    EXPECT_EQ(delays.size(), 1);
    EXPECT_GE(delays.first(), 0.0);
    EXPECT_LT(delays.first(), 800.0);
}

TEST(SystemVersion, GreatestOfTheThreeSources) {
    struct Row {
        const char* what;
        WindowsVersion registry, kernel, file, chosen;
    } rows[] = {
        {"build decides before revision", {10, 0, 19041, 1234}, {10, 0, 19042, 0}, {0, 0, 0, 0}, {10, 0, 19042, 0}},
        {"revision when the rest is equal", {10, 0, 19042, 1}, {10, 0, 19042, 0}, {0, 0, 0, 0}, {10, 0, 19042, 1}},
        {"file version greatest", {6, 1, 7601, 0}, {6, 2, 9200, 0}, {6, 3, 9600, 5}, {6, 3, 9600, 5}},
        {"nothing known", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) EXPECT_TRUE(chooseWindowsVersion(r.registry, r.kernel, r.file) == r.chosen) << r.what;
}

TEST(SystemVersion, RegistryValuesThenKernelOnce) {
    KTVO_IN_FRESH_PROCESS();
    KtVoPlatform::Registry::setRootFolderOverride(KtVoTest::tempRoot() + "/registry");
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    EXPECT_TRUE(registryWindowsVersion() == (WindowsVersion{0, 0, 0, 0})) << "no key: all 0";
    ASSERT_TRUE(KtVoPlatform::Registry::setValue(key, "CurrentMajorVersionNumber", 10));
    ASSERT_TRUE(KtVoPlatform::Registry::setValue(key, "CurrentMinorVersionNumber", 0));
    ASSERT_TRUE(KtVoPlatform::Registry::setValue(key, "CurrentBuildNumber", "19041"));
    ASSERT_TRUE(KtVoPlatform::Registry::setValue(key, "UBR", 1234));
    EXPECT_TRUE(registryWindowsVersion() == (WindowsVersion{10, 0, 19041, 1234}));

    const SysInfo::VersionNumbers kernel{10, 0, 19042, 77};
    SysInfo::setKernelVersionOverride(&kernel);
    WindowsVersion v;
    getWindowsVersion(&v);
    EXPECT_TRUE(v == (WindowsVersion{10, 0, 19042, 0})) << v.major << "." << v.minor << "." << v.build << "." << v.revision;
    getWindowsVersion(nullptr);  // nothing to fill
    // Computed once per process.
    const SysInfo::VersionNumbers later{11, 0, 0, 0};
    SysInfo::setKernelVersionOverride(&later);
    WindowsVersion again;
    getWindowsVersion(&again);
    EXPECT_TRUE(again == v);
}

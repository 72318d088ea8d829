// The uploader started by the core's own launcher, as the client starts it:
// the token travels in the environment, the client's open log is the one sent.
#include <gtest/gtest.h>

#include "internal/programdir.h"
#include "ktvotest.h"
#include "log/ktlog.h"
#include "log/voclientcore.h"
#include "reportkey.h"
#include "reporttest.h"
#include "session/ktvocore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>

#include <csignal>
#include <unistd.h>

using namespace ReportTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

// The running uploader of a program folder, found through /proc.
qint64 findProgram(const QString& path) {
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == path) return pid;
    }
    return -1;
}

QList<QByteArray> nulSeparated(const QString& file) {
    QList<QByteArray> parts = readFile(file).split('\0');
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    return parts;
}

// Ends the program if the test leaves early.
struct KillGuard {
    qint64 pid = -1;
    ~KillGuard() {
        if (pid > 0 && QFileInfo::exists(QString("/proc/%1").arg(pid))) ::kill(pid_t(pid), SIGKILL);
    }
};

}  // namespace

TEST(ReportLauncher, StartLogsReportHandsOverTheTokenAndTheClientLog) {
    World world;
    QString why;
    ASSERT_TRUE(world.start(&why)) << why.toStdString();
    const QString dir = KtVoCore::Internal::programDir();
    ASSERT_EQ(dir, KtVoTest::programDir());
    const QString program = installProgram(dir);
    ASSERT_FALSE(program.isEmpty());
    // Both sides read the same non-default scramble key from the settings file.
    ASSERT_TRUE(world.writeSettings(dir, {{KtVoReportKey::scrambleKeySetting(), "Zq9#x"}}));

    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.environment = "test";
    core->m_appConfig.urls.apiUrl = world.service.baseUrl();
    core->m_loginInfo.accessToken = QString::fromUtf8(kToken);
    core->m_loginInfo.selfUser.userId = "7";
    core->m_courseInfo.classId = 5;
    core->m_courseInfo.lessonId = 3;

    // The client's log: created (and held open for writing) where the core puts it.
    const QString logName = CKtLog::instance()->getLogFileName();
    const QString logPath = dir + "/logs/" + logName;
    ASSERT_TRUE(QFileInfo::exists(logPath)) << logPath.toStdString();

    world.service.addRule(HttpMatch().path(kCredentialPath),
                          HttpReply(200).json(credentialReply()).hold(30000));
    const QDate before = QDate::currentDate();
    VoClientCore::startLogsReport();
    ASSERT_TRUE(world.service.waitForRequests(1, 30000));
    KillGuard guard;
    guard.pid = findProgram(program);
    ASSERT_GT(guard.pid, 0);

    // The token reached the service; the command line holds no form of it.
    const QJsonObject request = world.service.requests().at(0).toObject();
    EXPECT_EQ(request.value("query_items").toArray(),
              tokenQueryItems());
    const QString scrambled = KtVoReportKey::scramble(QString::fromUtf8(kToken), "Zq9#x");
    const QList<QByteArray> args = nulSeparated(QString("/proc/%1/cmdline").arg(guard.pid));
    EXPECT_TRUE(args.contains("--user_id=7"));
    EXPECT_TRUE(args.contains("--class_id=5"));
    for (const QByteArray& arg : args) {
        EXPECT_FALSE(arg.contains(QString::fromUtf8(kToken).toUtf8())) << arg.toStdString();
        EXPECT_FALSE(arg.contains(scrambled.toLatin1())) << arg.toStdString();
        EXPECT_FALSE(arg.startsWith("--request_key")) << arg.toStdString();
    }
    EXPECT_TRUE(nulSeparated(QString("/proc/%1/environ").arg(guard.pid))
                    .contains(KtVoReportKey::requestKeyVariable().toLatin1() + "=" + scrambled.toLatin1()));

    ASSERT_TRUE(world.service.release());
    ASSERT_TRUE(HttpService::waitUntil(
        [&] { return !QFileInfo::exists(QString("/proc/%1").arg(guard.pid)); }, 60000));

    bool stored = false;
    for (const QString& date : {before.toString("yyyy_MM_dd"), QDate::currentDate().toString("yyyy_MM_dd")})
        stored = stored || world.object("voclientlogs/test/" + date + "/7/3_5/" + logName)
                               .value("exists")
                               .toBool();
    EXPECT_TRUE(stored);
    // Still being written by this process: sent, but left in place.
    EXPECT_TRUE(QFileInfo::exists(logPath));
    EXPECT_FALSE(QFileInfo::exists(dir + "/logs/bak/" + logName));
}

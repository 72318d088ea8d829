// The /proc process table and the forced end, against copies of a harmless
// program; the fake table for what the system cannot show on demand.
#include "harmlessprocess.h"
#include "process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace Process = KtVoPlatform::Process;
using KtVoTest::HarmlessProcesses;

namespace {

bool listed(qint64 pid, Process::Entry* found = nullptr) {
    for (const Process::Entry& e : Process::list())
        if (e.pid == pid) {
            if (found) *found = e;
            return true;
        }
    return false;
}

class FakeTable : public ::testing::Test {
protected:
    void TearDown() override { Process::setProcessTableOverride(nullptr); }
};

}  // namespace

TEST(ProcessTable, ShowsOwnProcessAndCopiesByTheirFileName) {
    Process::Entry self;
    ASSERT_TRUE(listed(QCoreApplication::applicationPid(), &self));
    EXPECT_EQ(self.name, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(self.uid, Process::currentUid());
    EXPECT_EQ(Process::currentExecutableName(), self.name);
    EXPECT_EQ(Process::currentPid(), QCoreApplication::applicationPid());

    HarmlessProcesses copies("list");
    ASSERT_TRUE(copies.ready());
    QProcess* p = copies.start();
    ASSERT_NE(p, nullptr);
    Process::Entry child;
    ASSERT_TRUE(listed(p->processId(), &child));
    EXPECT_EQ(child.name, copies.name());  // the full name, not the 15-character "comm"
    EXPECT_GT(copies.name().size(), 15);
    EXPECT_EQ(child.path, QFileInfo(copies.path()).canonicalFilePath());
    EXPECT_EQ(self.path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(ProcessTable, NameFallsBackToCommandLineAndComm) {
    const QString dir = KtVoTest::tempRoot() + QStringLiteral("/fakeproc");
    struct Row {
        const char* what;
        QByteArray cmdline, comm;
        const char* name;
    } rows[] = {
        {"first word of the command line", QByteArray("/opt/x/KtVoClient\0--is_dump=1\0", 31), "kthread\n",
         "KtVoClient"},
        {"comm of a kernel thread", QByteArray(), "kworker/0:1\n", "kworker/0:1"},
        {"gone", QByteArray(), QByteArray(), ""},
    };
    for (const Row& r : rows) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        if (!r.cmdline.isNull()) {
            QFile f(dir + "/cmdline");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.cmdline);
        }
        if (!r.comm.isEmpty()) {
            QFile f(dir + "/comm");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.comm);
        }
        EXPECT_EQ(Process::readProcessName(dir), QString::fromUtf8(r.name)) << r.what;
        EXPECT_TRUE(Process::readProcessPath(dir).isEmpty()) << r.what;
    }
    // A program replaced on disk while it runs keeps its path.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    ASSERT_TRUE(QFile::link(QStringLiteral("/opt/ktvo/KtVoRecord (deleted)"), dir + "/exe"));
    EXPECT_EQ(Process::readProcessPath(dir), QStringLiteral("/opt/ktvo/KtVoRecord"));
    EXPECT_EQ(Process::readProcessName(dir), QStringLiteral("KtVoRecord"));
}

TEST(ProcessEnd, EndsTheListedCopyOnly) {
    HarmlessProcesses copies("end");
    ASSERT_TRUE(copies.ready());
    QProcess* target = copies.start();
    QProcess* other = copies.start();
    ASSERT_TRUE(target && other);
    Process::Entry entry;
    ASSERT_TRUE(listed(target->processId(), &entry));

    // An entry that no longer matches (an id taken over by another program or
    // user) is not touched.
    Process::Entry renamed = entry;
    renamed.name += QStringLiteral("-other");
    EXPECT_FALSE(Process::terminate(renamed));
    Process::Entry otherUser = entry;
    otherUser.uid += 1;
    EXPECT_FALSE(Process::terminate(otherUser));
    Process::Entry otherFolder = entry;
    otherFolder.path = QStringLiteral("/elsewhere/") + entry.name;
    EXPECT_FALSE(Process::terminate(otherFolder));
    EXPECT_EQ(target->state(), QProcess::Running);

    EXPECT_TRUE(Process::terminate(entry));
    EXPECT_TRUE(HarmlessProcesses::waitEnded(target));
    EXPECT_EQ(target->exitStatus(), QProcess::CrashExit);  // ended by signal
    EXPECT_EQ(other->state(), QProcess::Running);

    target->waitForFinished(1000);
    EXPECT_FALSE(Process::terminate(entry)) << "a reaped id is gone";
}

TEST_F(FakeTable, ListsTheTableAndRecordsEnds) {
    const QList<Process::Entry> table = {{10, 1000, QStringLiteral("a")},
                                         {11, 0, QStringLiteral("b"), QStringLiteral("/opt/b")}};
    Process::setProcessTableOverride(&table);
    const QList<Process::Entry> seen = Process::list();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(1).name, QStringLiteral("b"));
    EXPECT_EQ(seen.at(1).path, QStringLiteral("/opt/b"));
    EXPECT_TRUE(seen.at(0).path.isEmpty());
    EXPECT_TRUE(Process::terminate(table.at(0)));
    EXPECT_EQ(Process::fakeTerminations(), QList<qint64>{10});
}

// Programs of the client family start with an argument list: what a shell
// would expand reaches the program as it is written.
TEST(ProcessStart, ArgumentsReachTheProgramUnexpanded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(Process::programFileName(QStringLiteral("Portivo")));
    EXPECT_EQ(QFileInfo(program).fileName(), QStringLiteral("Portivo"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\" && "
                 "mv \"$0.tmp\" \"$0.rec\"\n");
    script.close();
    // A downloaded file cannot run until it is made runnable.
    EXPECT_FALSE(Process::startDetached(program, {}, dir.path()));
    ASSERT_TRUE(Process::makeRunnable(program));
    EXPECT_FALSE(Process::makeRunnable(dir.filePath(QStringLiteral("missing"))));

    const QStringList args{QStringLiteral("/client_start"), QStringLiteral("$(touch pwned)"),
                           QStringLiteral("a b;c")};
    ASSERT_TRUE(Process::startDetached(program, args, dir.path()));
    const QString rec = program + QStringLiteral(".rec");
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(rec) && timer.elapsed() < 10000) QThread::msleep(10);
    QFile record(rec);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    EXPECT_EQ(lines.value(0), QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(lines.mid(1), args);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
}

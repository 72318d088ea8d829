// The /proc process table and the forced end, against copies of a harmless
// program; the fake table for what the system cannot show on demand.
#include "harmlessprocess.h"
#include "process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    }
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
    EXPECT_EQ(target->state(), QProcess::Running);

    EXPECT_TRUE(Process::terminate(entry));
    EXPECT_TRUE(HarmlessProcesses::waitEnded(target));
    EXPECT_EQ(target->exitStatus(), QProcess::CrashExit);  // ended by signal
    EXPECT_EQ(other->state(), QProcess::Running);

    target->waitForFinished(1000);
    EXPECT_FALSE(Process::terminate(entry)) << "a reaped id is gone";
}

TEST_F(FakeTable, ListsTheTableAndRecordsEnds) {
    const QList<Process::Entry> table = {{10, 1000, QStringLiteral("a")}, {11, 0, QStringLiteral("b")}};
    Process::setProcessTableOverride(&table);
    const QList<Process::Entry> seen = Process::list();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(1).name, QStringLiteral("b"));
    EXPECT_TRUE(Process::terminate(table.at(0)));
    EXPECT_EQ(Process::fakeTerminations(), QList<qint64>{10});
}

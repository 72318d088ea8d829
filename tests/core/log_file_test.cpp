/*
 * Runs the client's log in child processes and checks what reaches the file and the copy. A test
 * body has two halves: the parent starts the same test again through runChild with a role name,
 * and the child, recognising its role, prepares the session, starts the log and writes entries.
 * The parent then reads the file left in the logs folder. Session, clock and sink are set before
 * initLog, and a failed check in the child reaches the parent as its exit code.
 */
#include <gtest/gtest.h>

#include "ktvotest.h"
#include "log/ktlog.h"
#include "log/logformat.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <functional>
#include <vector>

#include <sys/stat.h>

// Each case runs the log in a child process: the log and its message handler
// are process-wide and live until the process ends.
namespace {

// The 7 milliseconds are chosen to show the format: they appear as "-7" without padding, while the
// seconds appear as "02".
QDateTime fixedTime() {
    return QDateTime(QDate(2024, 3, 15), QTime(9, 15, 2, 7));
}

// Messages may come from any thread, so the sink and the checks take the same lock around the
// list.
QMutex g_sinkMutex;
QStringList g_sinkLines;
void captureSink(const QString& line) {
    QMutexLocker lock(&g_sinkMutex);
    g_sinkLines << line;
}
// Drops the copy, for tests that look at the file alone.
void silentSink(const QString&) {}

// The file name is made from these two values: TEACHER gives "log_20240315_091502_t.log", and
// STUDENT ends in "_s.log". They must be set before the log is started.
void prepareRoleSession(const char* role) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.sessionTimeStamp = QStringLiteral("20240315_091502");
    core->m_loginInfo.role = QString::fromLatin1(role);
}

QString logsDir() {
    return KtVoTest::programDir() + "/logs";
}

// A file that cannot be opened reads as empty, so a missing log fails the caller's text checks.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT in a helper leaves the helper alone; the calling test goes on to its own checks. The
// child's output is printed to show which check failed there.
void expectChildPassed(const KtVoTest::ChildResult& child) {
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
}

}  // namespace

TEST(LogFile, NameFolderEntriesFiltersAndDebuggerCopy) {
    // The name passed to runChild below has to match this test's name, or the child would not
    // arrive in this branch.
    if (KtVoTest::childRole() == "entries") {
        prepareRoleSession("TEACHER");
        KtVoCore::Internal::setLogClock(fixedTime);
        KtVoCore::Internal::setLogOutputSink(captureSink);
        CKtLog* log = CKtLog::instance();
        ASSERT_EQ(log->getLogFileName(), "log_20240315_091502_t.log");
        log->initLog();
        // The backslash path is cut to "log.cpp", while "src/a.cpp" below stays whole. In the same
        // way "void CKtLog::initLog(void)" becomes "CKtLog::initLog", but the plain main signature
        // is kept as it is.
        QMessageLogger("C:\\src\\core\\log.cpp", 12, "void CKtLog::initLog(void)").debug("first");
        QMessageLogger(nullptr, 0, nullptr).debug("QPainter::setRenderHint: dropped");
        QMessageLogger(nullptr, 0, nullptr).warning("libpng warning: dropped");
        QMessageLogger(nullptr, 0, nullptr).info("libpng kept");
        QMessageLogger("src/a.cpp", 3, "int main(int,char *[])")
            .warning("%s", "\xe4\xb8\xad\xe6\x96\x87");
        QMutexLocker lock(&g_sinkMutex);
        // Three of the five messages remain. This is an ASSERT because the lines below index the
        // list.
        ASSERT_EQ(g_sinkLines.size(), 3);
        EXPECT_EQ(g_sinkLines[0],
                  "[Debug][2024-03-15 09:15:02-7][log.cpp][12][CKtLog::initLog] first\r\n");
        EXPECT_EQ(g_sinkLines[1], "[Info][2024-03-15 09:15:02-7][][0][] libpng kept\r\n");
        EXPECT_EQ(g_sinkLines[2],
                  QString::fromUtf8("[Warning][2024-03-15 09:15:02-7][src/a.cpp][3]"
                                    "[int main(int,char *[])] \xe4\xb8\xad\xe6\x96\x87\r\n"));
        return;
    }
    expectChildPassed(
        KtVoTest::runChild("LogFile.NameFolderEntriesFiltersAndDebuggerCopy", "entries"));
    // Comparing the whole listing also shows that no second file was made.
    EXPECT_EQ(QDir(logsDir()).entryList(QDir::Files), QStringList{"log_20240315_091502_t.log"});
    const QByteArray expected =
        "[Debug][2024-03-15 09:15:02-7][log.cpp][12][CKtLog::initLog] first\r\n\r\n"
        "[Info][2024-03-15 09:15:02-7][][0][] libpng kept\r\n\r\n"
        "[Warning][2024-03-15 09:15:02-7][src/a.cpp][3][int main(int,char *[])] "
        "\xe4\xb8\xad\xe6\x96\x87\r\n\r\n";
    // Byte for byte: UTF-8 under the C locale, CRLF CRLF after each entry.
    EXPECT_EQ(readAll(logsDir() + "/log_20240315_091502_t.log"), expected);
}

TEST(LogFile, DefaultCopyGoesToStandardErrorAsUtf8) {
    if (KtVoTest::childRole() == "stderr") {
        prepareRoleSession("STUDENT");
        KtVoCore::Internal::setLogClock(fixedTime);
        // No sink is set here, which leaves the log's default copy in place.
        CKtLog::instance()->initLog();
        qDebug("%s", "\xe4\xb8\xad\xe6\x96\x87 on stderr");
        return;
    }
    const auto child = KtVoTest::runChild("LogFile.DefaultCopyGoesToStandardErrorAsUtf8", "stderr");
    expectChildPassed(child);
    EXPECT_TRUE(child.err.contains("[Debug][2024-03-15 09:15:02-7]"));
    EXPECT_TRUE(child.err.contains("] \xe4\xb8\xad\xe6\x96\x87 on stderr\r\n"));
    // One line break on the copy, two in the file.
    EXPECT_FALSE(child.err.contains("on stderr\r\n\r\n"));
    EXPECT_TRUE(readAll(logsDir() + "/log_20240315_091502_s.log").endsWith("on stderr\r\n\r\n"));
}

TEST(LogFile, SameSecondAndRoleAppends) {
    if (KtVoTest::childRole() == "append") {
        prepareRoleSession("TEACHER");
        KtVoCore::Internal::setLogOutputSink(silentSink);
        CKtLog::instance()->initLog();
        qDebug("run %s", qgetenv("KTVO_LOG_RUN").constData());
        return;
    }
    // The children run one after the other, so the second finds the file of the first. Both play
    // the same role, and the environment tells them which text to write.
    for (const char* run : {"one", "two"}) {
        QProcessEnvironment env;
        env.insert("KTVO_LOG_RUN", run);
        expectChildPassed(KtVoTest::runChild("LogFile.SameSecondAndRoleAppends", "append", env));
    }
    const QByteArray text = readAll(logsDir() + "/log_20240315_091502_t.log");
    EXPECT_TRUE(text.contains("] run one\r\n\r\n"));
    EXPECT_TRUE(text.contains("] run two\r\n\r\n"));
    // A missing text gives index -1 and could pass this comparison; the two checks above rule that
    // out.
    EXPECT_LT(text.indexOf("run one"), text.indexOf("run two"));
}

TEST(LogFile, FileIsReadableByItsOwnerOnly) {
    if (KtVoTest::childRole() == "mode") {
        ::umask(0);  // the most open a user may have set
        prepareRoleSession("TEACHER");
        KtVoCore::Internal::setLogOutputSink(silentSink);
        CKtLog::instance()->initLog();
        qDebug("lesson 42 of user 7");
        return;
    }
    expectChildPassed(KtVoTest::runChild("LogFile.FileIsReadableByItsOwnerOnly", "mode"));
    const QString path = logsDir() + "/log_20240315_091502_t.log";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask removes the file type and keeps the permission bits along with setuid, setgid and
    // sticky.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(readAll(path).contains("] lesson 42 of user 7\r\n\r\n"));
}

// What another user may have planted where the log goes: a link (to a file
// of ours or to nowhere), a pipe, a folder. Nothing is written through it, the
// client still runs, and an older log of ours is made private again.
TEST(LogFile, PlantedLinksAndNonFilesAreNotWrittenThrough) {
    if (KtVoTest::childRole() == "planted") {
        ::umask(0);
        prepareRoleSession("TEACHER");
        KtVoCore::Internal::setLogOutputSink(silentSink);
        CKtLog::instance()->initLog();
        qDebug("lesson 42 of user 7");
        return;
    }
    const QString path = logsDir() + "/log_20240315_091502_t.log";
    const QString target = KtVoTest::tempRoot() + "/victim.txt";
    const QByteArray cpath = QFile::encodeName(path);
    struct Row {
        const char* what;
        std::function<void()> plant;
        bool written;
    } rows[] = {
        {"link to a file", [&] { QFile::link(target, path); }, false},
        {"dangling link", [&] { QFile::link(target + ".none", path); }, false},
        {"pipe", [&] { ::mkfifo(cpath.constData(), 0666); }, false},
        {"folder", [&] { QDir().mkpath(path); }, false},
        {"own older log, open to all", [&] {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.setPermissions(QFileDevice::Permissions(0x6666));
         }, true},
    };
    // A row starts from an empty folder and a fresh victim file, so nothing planted earlier can
    // affect it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(logsDir()).removeRecursively();
        QFile::remove(target);
        QFile::remove(target + ".none");
        ASSERT_TRUE(QDir().mkpath(logsDir()));
        // Qt writes permissions as hex digits for owner, user, group and other, so 0x7777 is mode
        // 0777. The folder starts open to everyone, and the later 0700 check then shows that the
        // log closed it.
        ASSERT_TRUE(QFile(logsDir()).setPermissions(QFileDevice::Permissions(0x7777)));
        {
            // The inner block closes the file, so its text is on disk before the child starts.
            QFile victim(target);
            ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
            victim.write("untouched");
        }
        r.plant();
        // For the pipe this also checks that the child ends: opening a pipe for writing normally
        // blocks until someone reads.
        expectChildPassed(KtVoTest::runChild("LogFile.PlantedLinksAndNonFilesAreNotWrittenThrough", "planted"));
        // Writing through the link would have changed this text; through the dangling one it would
        // have created the ".none" file.
        EXPECT_EQ(readAll(target), "untouched");
        EXPECT_FALSE(QFileInfo::exists(target + ".none"));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(logsDir()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << "the folder is the owner's alone";
        // In the first four rows the path still holds the planted entry, so there is no log file
        // to examine. lstat looks at the entry itself and does not follow a link.
        if (!r.written) continue;
        ASSERT_EQ(::lstat(cpath.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(readAll(path).contains("lesson 42 of user 7"));
    }
}

TEST(LogFile, UnopenableFileStillReachesTheCopy) {
    if (KtVoTest::childRole() == "nofile") {
        prepareRoleSession("TEACHER");
        KtVoCore::Internal::setLogOutputSink(captureSink);
        CKtLog::instance()->initLog();
        qWarning("still shown");
        QMutexLocker lock(&g_sinkMutex);
        // Crash handling cannot make "logs/crashes" either, and says so.
        ASSERT_EQ(g_sinkLines.size(), 2);
        EXPECT_TRUE(g_sinkLines[0].contains("] Failed to set dump path which not exists: " +
                                            KtVoTest::programDir() + "/logs/crashes\r\n"));
        EXPECT_TRUE(g_sinkLines[1].endsWith("] still shown\r\n"));
        return;
    }
    // A plain file where the folder should be: neither folder nor file can be made.
    QFile blocker(logsDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    expectChildPassed(KtVoTest::runChild("LogFile.UnopenableFileStillReachesTheCopy", "nofile"));
    EXPECT_TRUE(QFileInfo(logsDir()).isFile());
}

TEST(LogFile, ThreadsNeverInterleaveWithinAnEntry) {
    // Declared above the branch because both halves need them: the child writes 8 * 300 = 2400
    // entries and the parent counts them.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 300;
    if (KtVoTest::childRole() == "threads") {
        prepareRoleSession("TEACHER");
        KtVoCore::Internal::setLogOutputSink(silentSink);
        CKtLog::instance()->initLog();
        std::vector<QThread*> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value, since the loop moves on while the thread
            // runs. It also picks the letter: thread 2 writes 200 times "c".
            threads.push_back(QThread::create([t] {
                const QString body = QString(200, QChar('a' + t));
                for (int i = 0; i < kPerThread; ++i) qDebug("T%d #%d %s", t, i, qPrintable(body));
            }));
            threads.back()->start();
        }
        for (QThread* th : threads) {
            // The child may not return before its threads are done, and a QThread must have
            // finished before it is deleted.
            th->wait();
            delete th;
        }
        return;
    }
    expectChildPassed(KtVoTest::runChild("LogFile.ThreadsNeverInterleaveWithinAnEntry", "threads"));
    const QByteArray text = readAll(logsDir() + "/log_20240315_091502_t.log");
    // An entry ends in CRLF CRLF, so splitting gives its text with a trailing "\r", then a lone
    // "\r"; the file's end gives an empty piece. The loop skips the last two kinds.
    const QList<QByteArray> entries = text.split('\n');
    // Anchored at both ends, so a line holding parts of two entries does not match. The single
    // digit and the letters a to h fit eight threads; more would need a wider pattern.
    const QRegularExpression entry(
        "^\\[Debug\\]\\[[0-9: -]+\\]\\[[^\\]]*\\]\\[\\d+\\]\\[[^\\]]*\\] T(\\d) #(\\d+) "
        "([a-h]{200})\\r$");
    int count = 0;
    // Holds the number expected next from each thread; entries of other threads may come between.
    std::vector<int> next(kThreads, 0);
    for (const QByteArray& raw : entries) {
        if (raw.isEmpty() || raw == "\r") continue;
        const auto m = entry.match(QString::fromUtf8(raw));
        ASSERT_TRUE(m.hasMatch()) << raw.toStdString();
        const int t = m.captured(1).toInt();
        EXPECT_EQ(m.captured(3), QString(200, QChar('a' + t)));
        // Each thread's entries keep their order.
        EXPECT_EQ(m.captured(2).toInt(), next[t]++);
        ++count;
    }
    // Catches lost entries at a thread's end, which the order check cannot see.
    EXPECT_EQ(count, kThreads * kPerThread);
}

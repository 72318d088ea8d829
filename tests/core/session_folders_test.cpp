// The folders the programs make are the owner's alone (or, the program's own,
// readable by all) whatever the umask: made through makeFolder only, which a
// check over the tree holds every other way of making a folder to.
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "sourcescan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The mode bits of a path, -1 when it is not there.
int modeOf(const QString& path) {
    struct stat state {};
    if (::lstat(QFile::encodeName(path).constData(), &state) != 0) return -1;
    return int(state.st_mode & 07777);
}

// Sets the umask for the scope of a case: a process-wide setting.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

using KtVoCore::FolderAccess;

TEST(Folders, EachFolderMadeHasItsModeWhateverTheUmask) {
    const QString root = KtVoTest::tempRoot() + QStringLiteral("/folders");
    ASSERT_TRUE(QDir().mkpath(root));
    ::chmod(QFile::encodeName(root).constData(), 0751);
    struct Row {
        const char* what;
        const char* path;  // under root
        FolderAccess access;
        mode_t umask;
        const char* made[3];  // under root, each made with the access's mode
        bool ok;
    } rows[] = {
        {"three levels, umask 000", "a/b/c", FolderAccess::Owner, 000, {"a", "a/b", "a/b/c"}, true},
        {"the program's own, umask 000", "p/q", FolderAccess::Program, 000, {"p", "p/q"}, true},
        {"the program's own, umask 077", "r", FolderAccess::Program, 077, {"r"}, true},
        {"a parent that is there keeps its mode", "a/b/d", FolderAccess::Program, 000,
         {"a/b/d"}, true},
        {"with dots", "s/./t/../u", FolderAccess::Owner, 000, {"s", "s/u"}, true},
        {"a file in the way", "file/x", FolderAccess::Owner, 000, {}, false},
    };
    QFile file(root + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        bool ok = false;
        {
            const Umask mask(r.umask);
            ok = KtVoCore::makeFolder(root + QLatin1Char('/') + QLatin1String(r.path), r.access);
        }
        EXPECT_EQ(ok, r.ok);
        const int mode = r.access == FolderAccess::Program ? 0755 : 0700;
        for (const char* made : r.made) {
            if (!made) break;
            EXPECT_EQ(modeOf(root + QLatin1Char('/') + QLatin1String(made)), mode) << made;
        }
    }
    EXPECT_EQ(modeOf(root), 0751) << "a folder that was there keeps its mode";
    EXPECT_EQ(modeOf(root + QStringLiteral("/a")), 0700);
    EXPECT_FALSE(KtVoCore::makeFolder(QString()));
}

// Uploads of one lesson start on threads of their own and make the same
// checkpoint folders at once: one that another thread made meanwhile is no
// file in the way.
TEST(Folders, ThreadsMakingTheSameFoldersAtOnceAllSucceed) {
    const QString root = KtVoTest::tempRoot() + QStringLiteral("/racing");
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> arrived{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                // All threads start a round together.
                arrived.fetch_add(1);
                while (arrived.load() < (round + 1) * kThreads) std::this_thread::yield();
                const QString path = QStringLiteral("%1/%2/lesson/file").arg(root).arg(round);
                if (!KtVoCore::makeFolder(path)) failures.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/0/lesson/file")).isDir());
    EXPECT_EQ(modeOf(root + QStringLiteral("/0/lesson")), 0700);
}

TEST(Folders, TheUserFileFolderIsTheOwnersUnderUmask000) {
    const QString top = KtVoTest::dataHome() + QStringLiteral("/KtVoClient");
    QDir(top).removeRecursively();
    QString path;
    {
        const Umask mask(000);
        path = CKtVoCore::instance()->getUserInfoFilePath();
    }
    EXPECT_EQ(QFileInfo(path).absolutePath(), top + QStringLiteral("/config"));
    EXPECT_EQ(modeOf(top), 0700);
    EXPECT_EQ(modeOf(top + QStringLiteral("/config")), 0700);
    EXPECT_EQ(modeOf(path), 0600);
}

// Qt's own ways make folders with the umask's modes.
const QRegularExpression kOtherFolderMaking(
    QStringLiteral(R"(\bmkpath\s*\(|\.mkdir\s*\(|::mkdir\s*\(|\bmkdir\s*\()"));

const SourceScan::Rules kFolderRules = {{&kOtherFolderMaking, "a folder made without makeFolder"}};

int otherWays(const char* code) {
    return SourceScan::find(QString::fromUtf8(code), kFolderRules).size();
}

TEST(Folders, TheRuleFindsTheOtherWays) {
    EXPECT_EQ(otherWays("QDir().mkpath(folder);"), 1);
    EXPECT_EQ(otherWays("if (!dir.mkpath(path)) return;"), 1);
    EXPECT_EQ(otherWays("QDir(root).mkdir(\"x\");"), 1);
    EXPECT_EQ(otherWays("::mkdir(p, 0777);"), 1);
    EXPECT_EQ(otherWays("KtVoCore::makeFolder(folder);"), 0);
    EXPECT_EQ(otherWays("qWarning() << \"mkpath failed\"; // mkpath(x)"), 0);
}

TEST(Folders, TheProgramsMakeFoldersOnlyThroughMakeFolder) {
    const QStringList allowed = {
        QStringLiteral("core/session/makefolder.cpp"),
        // The fuzz target's seed writer is a tool of its own.
        QStringLiteral("client/board/annotation/fuzz/annotation_seeds.cpp"),
        // The probe's frame folder, a relative one of the working folder.
        QStringLiteral("client/common/mediaprobe.cpp"),
    };
    const QStringList problems = SourceScan::problems(
        {"client", "core", "report", "web", "socket", "agora", "effects", "supporttool"}, allowed,
        kFolderRules);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

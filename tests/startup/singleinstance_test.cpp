// The one-instance guard: a second guard of the same name in the folder asks
// the holder, which answers from this thread's event loop while the second
// waits on a thread of its own.
#include "singleinstance.h"
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace SI = KtVoPlatform::SingleInstance;

namespace {

struct SecondStart {
    SI::Claim claim = SI::Claim::First;
    bool endedOthers = false;
    bool holdsLock = false;
};

// Runs a second start on its own thread while this thread's loop answers.
SecondStart secondStart(const QString& folder, int waitMs,
                        const std::function<void()>& endOthers = nullptr) {
    std::promise<SecondStart> promise;
    std::future<SecondStart> result = promise.get_future();
    std::thread worker([&] {
        SI::Guard guard(SI::instanceName(), folder);
        SecondStart out;
        out.claim = guard.claim([] { return true; },
                                [&] {
                                    out.endedOthers = true;
                                    if (endOthers) endOthers();
                                },
                                waitMs);
        out.holdsLock = guard.holdsLock();
        promise.set_value(out);
    });
    KtVoTest::waitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        waitMs * 4 + 10000);
    worker.join();
    return result.get();
}

}  // namespace

TEST(SingleInstance, SecondStartRaisesTheFirstOrTakesOver) {
    const struct {
        bool firstHasWindow;
        SI::Claim claim;
        bool endedOthers;
    } rows[] = {{true, SI::Claim::FirstRaised, false}, {false, SI::Claim::TookOver, true}};
    for (const auto& row : rows) {
        const QString folder =
            KtVoTest::tempRoot() + QStringLiteral("/run-%1").arg(row.firstHasWindow);
        SI::Guard first(SI::instanceName(), folder);
        int asked = 0;
        ASSERT_EQ(first.claim(
                      [&] {
                          ++asked;
                          return row.firstHasWindow;
                      },
                      nullptr),
                  SI::Claim::First);
        EXPECT_TRUE(first.holdsLock());
        const SecondStart second = secondStart(folder, KtVoTest::scaledMs(3000));
        EXPECT_EQ(second.claim, row.claim) << "window " << row.firstHasWindow;
        EXPECT_EQ(second.endedOthers, row.endedOthers);
        // A holder that is still alive (here: in this process) keeps its lock.
        EXPECT_FALSE(second.holdsLock);
        EXPECT_EQ(asked, 1);
    }
}

TEST(SingleInstance, HolderThatDoesNotAnswerIsTakenOver) {
    const QString folder = KtVoTest::tempRoot() + QStringLiteral("/hung");
    QDir().mkpath(folder);
    // A holder with its lock but no server: a client that hangs at start.
    SI::Guard probe(SI::instanceName(), folder);
    QLockFile hung(probe.lockFilePath());
    ASSERT_TRUE(hung.tryLock(0));
    // Ending it lets its lock go.
    const SecondStart second =
        secondStart(folder, KtVoTest::scaledMs(500), [&hung] { hung.unlock(); });
    EXPECT_EQ(second.claim, SI::Claim::TookOver);
    EXPECT_TRUE(second.endedOthers);
    EXPECT_TRUE(second.holdsLock);
}

TEST(SingleInstance, ServerIsForThisUserOnly) {
    const QString folder = KtVoTest::tempRoot() + QStringLiteral("/mode");
    SI::Guard first(SI::instanceName(), folder);
    ASSERT_EQ(first.claim([] { return false; }, nullptr), SI::Claim::First);
    const QFile::Permissions perms = QFileInfo(first.serverPath()).permissions();
    EXPECT_FALSE(perms &
                 (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup))
        << std::hex << int(perms);
}

#include <gtest/gtest.h>

#include "ktvotest.h"
#include "namedevent.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <thread>

using KtVoPlatform::NamedEvent;

TEST(NamedEvent, SetWakesTheOwnerOnce) {
    NamedEvent owner("KtVoClient_QuitCrashServer");
    ASSERT_EQ(owner.create(), NamedEvent::CreateResult::Created);
    const QString path = NamedEvent::socketPath("KtVoClient_QuitCrashServer");
    EXPECT_EQ(path, qEnvironmentVariable("XDG_RUNTIME_DIR") + "/KtVoClient_QuitCrashServer.event");
    EXPECT_TRUE(QFileInfo::exists(path));

    EXPECT_FALSE(owner.wait(50));  // nobody set it yet
    std::thread setter([] { EXPECT_TRUE(NamedEvent::set("KtVoClient_QuitCrashServer")); });
    EXPECT_TRUE(owner.wait(5000));
    setter.join();
    EXPECT_FALSE(owner.wait(50));
}

TEST(NamedEvent, OneOwnerPerName) {
    auto first = std::make_unique<NamedEvent>("ev");
    ASSERT_EQ(first->create(), NamedEvent::CreateResult::Created);
    NamedEvent second("ev");
    EXPECT_EQ(second.create(), NamedEvent::CreateResult::AlreadyExists);
    EXPECT_FALSE(second.wait(10));
    // The probe of the second one does not count as a set.
    EXPECT_FALSE(first->wait(100));
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(NamedEvent::socketPath("ev")));
    EXPECT_EQ(second.create(), NamedEvent::CreateResult::Created);
}

TEST(NamedEvent, SetWithoutOwnerReturnsAtOnce) {
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(NamedEvent::set("nobody"));
    // A socket file nobody listens on any more, as a killed owner leaves it.
    {
        NamedEvent gone("stale");
        ASSERT_EQ(gone.create(), NamedEvent::CreateResult::Created);
        const QString path = NamedEvent::socketPath("stale");
        // Keep the file: rename it away and back around the owner's removal.
        ASSERT_EQ(::rename(QFile::encodeName(path).constData(),
                           QFile::encodeName(path + ".keep").constData()),
                  0);
    }
    const QString stale = NamedEvent::socketPath("stale");
    ASSERT_EQ(::rename(QFile::encodeName(stale + ".keep").constData(),
                       QFile::encodeName(stale).constData()),
              0);
    EXPECT_FALSE(NamedEvent::set("stale"));
    EXPECT_LT(t.elapsed(), 1000);

    // A new owner replaces the stale socket.
    NamedEvent next("stale");
    EXPECT_EQ(next.create(), NamedEvent::CreateResult::Created);
    std::thread setter([] { NamedEvent::set("stale"); });
    EXPECT_TRUE(next.wait(5000));
    setter.join();
}

TEST(NamedEvent, NamesAndFoldersAreChecked) {
    // Only plain characters reach the file name.
    EXPECT_TRUE(NamedEvent::socketPath("../x/y z").endsWith("/.._x_y_z.event"));

    // Something that is not a socket is never removed.
    const QString path = NamedEvent::socketPath("plainfile");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    NamedEvent owner("plainfile");
    EXPECT_EQ(owner.create(), NamedEvent::CreateResult::Failed);
    EXPECT_TRUE(QFile::exists(path));

    // A runtime folder open to others is not used; the private fallback is.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    ::chmod(runtime.constData(), 0777);
    const QString fallback = NamedEvent::socketPath("ev");
    ::chmod(runtime.constData(), 0700);
    EXPECT_FALSE(fallback.startsWith(QString::fromLocal8Bit(runtime)));
    EXPECT_TRUE(fallback.contains("/ktvo-"));
}

/*
 * Seals byte strings with protect(), opens them with unprotect(), and looks at the key file that
 * appears on disk in between. protect() makes a missing key, while unprotect() must fail without
 * one. Tests that need keys take differently named files from keyIn(), so none relies on a key
 * that another test made. The failure cases also check what is left in the output buffer and on
 * disk.
 */
#include <gtest/gtest.h>

#include "dataprotection.h"
#include "ktvotest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QVector>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace {

QString keyIn(const QString& name) { return KtVoTest::tempRoot() + "/keys/" + name; }

// The mask keeps the permission, set-id and sticky bits and drops the file type, so a regular
// file's 0100600 becomes 0600. A path that can't be read gives -1, which equals no expected mode.
int modeOf(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

// Creates the key if the file doesn't exist yet. A failure is recorded but doesn't end the test,
// and the caller then gets whatever the buffer holds.
QByteArray seal(const QByteArray& plain, const QString& keyFile) {
    QByteArray sealed;
    EXPECT_TRUE(KtVoDataProtection::protect(plain, &sealed, keyFile));
    return sealed;
}

}  // namespace

TEST(DataProtection, DefaultKeyLivesInTheUsersDataFolder) {
    const QString key = KtVoDataProtection::defaultKeyFile();
    EXPECT_EQ(key, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       "/KtVoClient/keys/dataprotection.key");
    EXPECT_TRUE(key.startsWith(KtVoTest::dataHome()));
}

TEST(DataProtection, RoundTripsAndHidesThePlainText) {
    const QString keyFile = keyIn("a.key");
    for (const QByteArray& plain :
         {QByteArray(), QByteArray("x"), QByteArray("secret-password-1234"),
          QString::fromUtf8(u8"密码 пароль").toUtf8(), QByteArray(5000, 'q')}) {
        const QByteArray sealed = seal(plain, keyFile);
        // Holds for the empty value as well, so even that has a sealed form with some length.
        EXPECT_GT(sealed.size(), plain.size());
        // One byte can turn up in sealed data by chance, and an empty array is contained in any
        // array, so the check would mean nothing for short values.
        if (plain.size() >= 4) {
            EXPECT_FALSE(sealed.contains(plain));
        }
        // Filled beforehand so that the empty value proves something: a call that reported success
        // without writing would leave "untouched" here.
        QByteArray back("untouched");
        ASSERT_TRUE(KtVoDataProtection::unprotect(sealed, &back, keyFile));
        EXPECT_EQ(back, plain);
    }
    // A fresh nonce every time: equal secrets never look alike.
    EXPECT_NE(seal("same", keyFile), seal("same", keyFile));
}

TEST(DataProtection, KeyFileIsPrivateAndMadeOnce) {
    const QString keyFile = keyIn("sub/dir/b.key");
    seal("p", keyFile);
    ASSERT_TRUE(QFileInfo::exists(keyFile));
    EXPECT_EQ(modeOf(keyFile), 0600);
    EXPECT_EQ(modeOf(QFileInfo(keyFile).absolutePath()), 0700);
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();
    EXPECT_EQ(key.size(), 32);
    EXPECT_NE(key, QByteArray(32, '\0'));
    // A second use must read the existing key. Replacing it would make the values sealed earlier
    // impossible to open.
    seal("q", keyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
    // No temporary files are left beside the key.
    EXPECT_EQ(QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files), QStringList{"b.key"});
}

TEST(DataProtection, EveryChangedByteFailsClosed) {
    const QString keyFile = keyIn("c.key");
    const QByteArray sealed = seal("hunter2-hunter2", keyFile);
    for (int i = 0; i < sealed.size(); ++i) {
        QByteArray bad = sealed;
        // Flipping the lowest bit changes any byte value, 0x41 to 0x40 for instance, so no round
        // of the loop tests an unchanged copy.
        bad[i] = char(bad[i] ^ 0x01);
        QByteArray out("untouched");
        EXPECT_FALSE(KtVoDataProtection::unprotect(bad, &out, keyFile)) << "byte " << i;
        EXPECT_EQ(out, QByteArray("untouched"));
    }
    QByteArray out;
    EXPECT_FALSE(KtVoDataProtection::unprotect(sealed.left(sealed.size() - 1), &out, keyFile));
    EXPECT_FALSE(KtVoDataProtection::unprotect(sealed + "x", &out, keyFile));
    EXPECT_FALSE(KtVoDataProtection::unprotect(QByteArray(), &out, keyFile));
    EXPECT_FALSE(KtVoDataProtection::unprotect(sealed.left(10), &out, keyFile));
}

TEST(DataProtection, ValueOfAnotherKeyFailsAndMissingKeyIsNotCreated) {
    const QByteArray sealed = seal("pw", keyIn("d.key"));
    QByteArray out;
    // Sealing something else first creates e.key, so the failure below comes from the wrong key
    // and not from a missing one.
    seal("other", keyIn("e.key"));
    EXPECT_FALSE(KtVoDataProtection::unprotect(sealed, &out, keyIn("e.key")));

    const QString missing = keyIn("missing.key");
    // A newly made key could not open an old value, so a failed call must not leave one behind.
    EXPECT_FALSE(KtVoDataProtection::unprotect(sealed, &out, missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(DataProtection, UnusableKeyFilesAreRefused) {
    QByteArray sealed;
    QByteArray out;
    // A folder where the key should be: nothing can be sealed.
    const QString asDir = keyIn("dir.key");
    ASSERT_TRUE(QDir().mkpath(asDir));
    EXPECT_FALSE(KtVoDataProtection::protect("pw", &sealed, asDir));
    EXPECT_TRUE(sealed.isEmpty());

    // A key file of the wrong size is not used.
    const QString shortKey = keyIn("short.key");
    {
        QFile f(shortKey);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    EXPECT_FALSE(KtVoDataProtection::protect("pw", &sealed, shortKey));

    // A symbolic link is not followed.
    const QString real = keyIn("real.key");
    // Sealed under the real file, so this value would open with that key. Only the link can be the
    // cause of the refusal below.
    const QByteArray good = seal("pw", real);
    const QString link = keyIn("link.key");
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_FALSE(KtVoDataProtection::unprotect(good, &out, link));
    EXPECT_FALSE(KtVoDataProtection::protect("pw", &sealed, QString()));
}

TEST(DataProtection, ConcurrentFirstUseAgreesOnOneKey) {
    const QString keyFile = keyIn("race.key");
    constexpr int kThreads = 8;
    QVector<QByteArray> sealed(kThreads);
    // The threads spin on this flag until all of them exist, so that their first calls overlap as
    // far as possible. Each writes only its own element, and the vector isn't resized while they
    // run.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            // The result is not checked here: a failed call shows up below, when its value doesn't
            // open.
            KtVoDataProtection::protect(QByteArray::number(i), &sealed[i], keyFile);
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        QByteArray out;
        // Had two threads kept different keys, only values sealed with the key now in the file
        // would open, and the others would fail here.
        ASSERT_TRUE(KtVoDataProtection::unprotect(sealed[i], &out, keyFile)) << i;
        EXPECT_EQ(out, QByteArray::number(i));
    }
}

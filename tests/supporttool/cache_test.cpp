// Emptying the client's browser caches.
#include <QPushButton>

#include "ktvotest.h"
#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

class SupportToolCache : public Fixture {
protected:
    QStringList cacheFolders() const {
        return {m_clientData + "/cache", m_clientData + "/QtWebEngine",
                m_program + "/CefData/Cache", m_program + "/CefData/User Data"};
    }
    // Clicks "清除" and returns the texts of the boxes it showed.
    QStringList clickClear(KtVoSupportTool* w) {
        m_boxes->boxes.clear();
        auto* button = controlAt<QPushButton>(cover(w), 195, 100);
        EXPECT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "清除");
        button->click();
        for (const SeenBox& b : m_boxes->boxes) {
            EXPECT_EQ(b.title, "提示");
            EXPECT_EQ(b.parent, w);
        }
        return m_boxes->texts();
    }
    // Visible entries left below `path`.
    static QStringList visible(const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
};

const QStringList kCleared = {"清除成功"};
const QStringList kNotCleared = {"清除失败"};

}  // namespace

TEST_F(SupportToolCache, NoFoldersIsSuccess) {
    auto w = makeWindow();
    EXPECT_EQ(clickClear(w.get()), kCleared);
    for (const QString& f : cacheFolders()) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(SupportToolCache, NestedContentGoesTheFoldersStay) {
    for (const QString& f : cacheFolders()) {
        writeFile(f + "/top.bin", "x");
        writeFile(f + "/a/b/c/deep.txt", "deep");
        QDir().mkpath(f + "/empty/sub");
    }
    // Hidden entries are not listed and stay, keeping their folder without a failure.
    writeFile(m_clientData + "/cache/.keep", "k");
    writeFile(m_clientData + "/cache/held/.hidden", "h");
    writeFile(m_clientData + "/cache/held/gone.txt", "g");

    auto w = makeWindow();
    EXPECT_EQ(clickClear(w.get()), kCleared);
    for (const QString& f : cacheFolders()) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(QFileInfo(f).isDir());
        const QStringList left = f.endsWith("/cache") ? QStringList{"held"} : QStringList();
        EXPECT_EQ(visible(f), left);
    }
    EXPECT_TRUE(QFile::exists(m_clientData + "/cache/.keep"));
    EXPECT_TRUE(QFile::exists(m_clientData + "/cache/held/.hidden"));
    EXPECT_FALSE(QFile::exists(m_clientData + "/cache/held/gone.txt"));
    // Nothing else of the data folder is touched.
    EXPECT_TRUE(QFileInfo(m_clientData).isDir());
}

TEST_F(SupportToolCache, LinksGoAsLinksTheirTargetsStay) {
    const QString outside = KtVoTest::tempRoot() + "/outside";
    writeFile(outside + "/precious.txt", "p");
    writeFile(outside + "/sub/more.txt", "m");
    const QString cache = m_clientData + "/cache";
    QDir().mkpath(cache + "/nested");
    ASSERT_TRUE(QFile::link(outside, cache + "/dirlink"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", cache + "/nested/filelink"));

    auto w = makeWindow();
    EXPECT_EQ(clickClear(w.get()), kCleared);
    EXPECT_TRUE(visible(cache).isEmpty()) << visible(cache).join(',').toStdString();
    EXPECT_FALSE(QFileInfo(cache + "/dirlink").isSymLink());
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    EXPECT_TRUE(QFile::exists(outside + "/sub/more.txt"));
}

TEST_F(SupportToolCache, ACacheFolderThatIsALinkIsLeft) {
    const QString outside = KtVoTest::tempRoot() + "/outside";
    writeFile(outside + "/precious.txt", "p");
    QDir().mkpath(m_program + "/CefData");
    ASSERT_TRUE(QFile::link(outside, m_program + "/CefData/Cache"));
    writeFile(m_clientData + "/QtWebEngine/gone.txt", "g");

    auto w = makeWindow();
    EXPECT_EQ(clickClear(w.get()), kNotCleared);
    EXPECT_TRUE(QFileInfo(m_program + "/CefData/Cache").isSymLink());
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    // The other folders are still emptied.
    EXPECT_FALSE(QFile::exists(m_clientData + "/QtWebEngine/gone.txt"));
}

TEST_F(SupportToolCache, ClearDirectoryLeavesAFileInPlaceOfTheFolder) {
    writeFile(m_clientData + "/cache", "not a folder");
    auto w = makeWindow();
    EXPECT_TRUE(w->clearDirectory(m_clientData + "/cache"));
    EXPECT_TRUE(QFileInfo(m_clientData + "/cache").isFile());
}

// Permission bits stop nothing for root, so this runs under an unprivileged uid.
TEST_F(SupportToolCache, AnEntryThatCannotBeRemovedFails) {
    QString why;
    switch (runUnprivileged(&why)) {
        case Unprivileged::Unavailable:
            GTEST_SKIP() << why.toStdString();
        case Unprivileged::Done:
            return;
        case Unprivileged::RunHere:
            break;
    }

    const QString locked = m_clientData + "/cache/locked";
    writeFile(locked + "/stuck.txt", "s");
    writeFile(m_clientData + "/cache/gone.txt", "g");
    writeFile(m_program + "/CefData/User Data/gone.txt", "g");
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    auto w = makeWindow();
    EXPECT_EQ(clickClear(w.get()), kNotCleared);
    EXPECT_TRUE(QFile::exists(locked + "/stuck.txt"));
    EXPECT_FALSE(QFile::exists(m_clientData + "/cache/gone.txt"));
    EXPECT_FALSE(QFile::exists(m_program + "/CefData/User Data/gone.txt"));
    EXPECT_FALSE(w->clearDirectory(locked));

    // Once the entry can go, the same folders clear.
    ASSERT_TRUE(
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(clickClear(w.get()), kCleared);
    EXPECT_TRUE(visible(m_clientData + "/cache").isEmpty());
}

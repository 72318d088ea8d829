// Registry keys as INI files under a redirected folder.
#include "ktvotest.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace Registry = KtVoPlatform::Registry;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = KtVoTest::tempRoot() + QStringLiteral("/registry");
        Registry::setRootFolderOverride(m_root);
    }
    void TearDown() override { Registry::setRootFolderOverride(QString()); }
    QString m_root;
};

}  // namespace

TEST_F(RegistryTest, KeyPathsMapToFilesUnderTheRoot) {
    struct Row {
        const char* key;
        const char* file;  // relative to the root; empty: refused
    } rows[] = {
        {"HKEY_CURRENT_USER\\Software\\KtVo\\Client", "HKEY_CURRENT_USER/Software/KtVo/Client.ini"},
        {"HKCU\\Software\\KtVo", "HKEY_CURRENT_USER/Software/KtVo.ini"},
        {"hkey_local_machine\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
         "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Windows NT/CurrentVersion.ini"},
        {"HKEY_CURRENT_USER\\Software\\..\\..\\..\\etc", ""},
        {"HKEY_CURRENT_USER\\Software\\a/b", ""},
        {"HKEY_CURRENT_USER\\\\Software", ""},
        {"HKEY_NOWHERE\\Software", ""},
        {"HKEY_CURRENT_USER", ""},
        {"", ""},
    };
    for (const Row& r : rows) {
        const QString expected = *r.file ? m_root + QLatin1Char('/') + QString::fromUtf8(r.file) : QString();
        EXPECT_EQ(Registry::keyFile(QString::fromUtf8(r.key)), expected) << r.key;
    }
}

TEST_F(RegistryTest, ValuesRoundTripAndDefaultWhenMissing) {
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\KtVo\\Client");
    EXPECT_EQ(Registry::value(key, "Path", "none").toString(), QStringLiteral("none"));
    EXPECT_FALSE(QFileInfo::exists(Registry::keyFile(key))) << "a read creates nothing";

    ASSERT_TRUE(Registry::setValue(key, "Path", "/opt/ktvo/KtVoClient"));
    ASSERT_TRUE(Registry::setValue(key, "UBR", 1234));
    EXPECT_EQ(Registry::value(key, "Path").toString(), QStringLiteral("/opt/ktvo/KtVoClient"));
    EXPECT_EQ(Registry::value(key, "UBR").toInt(), 1234);
    EXPECT_EQ(Registry::value(key, "Other", 7).toInt(), 7);

    // Names that would reach into a group or the path are refused.
    EXPECT_FALSE(Registry::setValue(key, "a/b", 1));
    EXPECT_FALSE(Registry::setValue(key, "", 1));
    EXPECT_EQ(Registry::value(key, "a/b", "d").toString(), QStringLiteral("d"));
    EXPECT_FALSE(Registry::setValue("HKEY_CURRENT_USER\\..\\x", "v", 1));
    EXPECT_FALSE(QFileInfo::exists(m_root + "/x.ini"));
}

TEST(RegistryRoot, DefaultsToTheUsersConfigurationFolder) {
    Registry::setRootFolderOverride(QString());
    EXPECT_EQ(Registry::rootFolder(), KtVoTest::tempRoot() + QStringLiteral("/config/KtVoClient/registry"));
}

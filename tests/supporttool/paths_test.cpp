// The files the tool names, from the data location and the program folder.
#include <QStandardPaths>

#include "supporttoolpaths.h"
#include "supporttooltest.h"

using namespace SupportToolTest;

// Pins the file paths the tool uses, first as plain string results and then through a real window.
// The first test needs no files, and its program folder with and without a trailing slash must
// give the same path. The second runs in the fixture's folders, changes two settings and reads
// them back from the paths that the functions name.
TEST(SupportToolPaths, FormedFromTheDataLocationAndProgramFolder) {
    const QString data = "/home/u/.local/share";
    EXPECT_EQ(KtVoSupportToolPaths::clientDataDir(data), "/home/u/.local/share/KtVoClient");
    EXPECT_EQ(KtVoSupportToolPaths::userInfoFilePath(data),
              "/home/u/.local/share/KtVoClient/config/userinfo.ini");
    EXPECT_EQ(KtVoSupportToolPaths::recordConfigFilePath(data),
              "/home/u/.local/share/KtVoClient/config/obsrecord_local.ini");
    EXPECT_EQ(KtVoSupportToolPaths::localSettingsFilePath("/opt/ktvo"),
              "/opt/ktvo/config/setting_core.ini");
    EXPECT_EQ(KtVoSupportToolPaths::localSettingsFilePath("/opt/ktvo/"),
              "/opt/ktvo/config/setting_core.ini");
    EXPECT_EQ(KtVoSupportToolPaths::toolSettingsFilePath("/opt/ktvo"),
              "/opt/ktvo/KtVoSupportTool.ini");
}

class SupportToolWindowPaths : public Fixture {};

TEST_F(SupportToolWindowPaths, TheProgramFolderIsTheCurrentDirectory) {
    // The expected side is canonical, so a program folder reached through a symbolic link has to
    // be reported with the link resolved.
    EXPECT_EQ(KtVoSupportToolPaths::programDir(), QDir(m_program).canonicalPath());
    // The window writes where the paths say.
    auto w = makeWindow();
    // The call goes by name through the meta-object, so a renamed slot or a changed argument type
    // still compiles and fails at run time.
    QMetaObject::invokeMethod(w.get(), "onUseChromeFlagsChanged", Q_ARG(QString, "使用"));
    QMetaObject::invokeMethod(w.get(), "onVideoFPSChange", Q_ARG(int, 12));
    // The whole map is compared, so an additional key in the file fails the test too.
    EXPECT_EQ(readRawIni(KtVoSupportToolPaths::userInfoFilePath(m_data)),
              (RawIni{{"app_config/use_chrome_flags", "1"}}));
    EXPECT_EQ(readRawIni(KtVoSupportToolPaths::recordConfigFilePath(m_data)),
              (RawIni{{"AppConfig/fps", "12"}}));
}

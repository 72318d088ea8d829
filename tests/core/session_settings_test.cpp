#include "session_testutil.h"
#include "session/ktvopaths.h"

#include <QDateTime>
#include <QSet>
#include <QRegularExpression>
#include <QUrl>

using namespace SessionTest;

class SessionSettings : public SessionFixture {};

namespace {

// Member name in the dump -> key of the program settings file.
const QList<QPair<QString, QString>> kUrlKeys = {
    {"socketIoUrl", "network_url/socketio_url"},
    {"appConfigUrl", "network_url/get_app_config_url"},
    {"buyCourseUrl", "network_url/buy_course_url"},
    {"loginUrl", "network_url/login_url"},
    {"homeUrl", "network_url/home_url"},
    {"roomUrl", "network_url/room_url"},
    {"chatUrl", "network_url/chat_url"},
    {"littleBlackBoardUrl", "network_url/littleBlackBoardUrl"},
    {"apiUrl", "network_url/vo_api_url"},
    {"replayUrl", "network_url/replay_url"},
    {"workOrderChatUrl", "network_url/work_order_chat_url"},
    {"trackerUrl", "network_url/tracker_url"},
    {"checkUpdateUrl", "network_url/check_update_url"},
    {"shopWindowUrl", "network_url/shop_window_url"},
    {"goodsBoxUrl", "network_url/goods_box_url"},
};

QString builtIn(const QString& key) {
    QSettings s(":/core_res/setting_core.ini", QSettings::IniFormat);
    return s.value(key).toString();
}

// Member defaults of the switches the built-in file does not hold.
const Dump kSwitchDefaults = {
    {"useConfigLoginForTest", "false"}, {"showGuidePage", "true"},   {"hideWebLoading", "false"},
    {"testVerifyImageFailure", "false"}, {"showSelfStudyTip", "true"}, {"showPkTip", "true"},
    {"stuApplyIn", "false"},             {"stuApplyLessonId", "0"},    {"stuApplyDrillRoomId", ""},
    {"obsLogOpen", "false"},             {"studyRoomAutoQuitTime", "0"}, {"beautyEnabled", "false"},
};

}  // namespace

TEST_F(SessionSettings, BuiltInDefaultHoldsTheKeysWithPlaceholderHosts) {
    QFile f(":/core_res/setting_core.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(raw.contains("\r\n"));
    EXPECT_EQ(raw.count('\n'), raw.count("\r\n"));

    EXPECT_EQ(builtIn("login/role"), "TEACHER");
    EXPECT_EQ(builtIn("app_config/version"), "1.1.12");
    EXPECT_EQ(builtIn("app_config/demand_version"), "2.4");
    EXPECT_EQ(builtIn("app_config/environment"), "pro");
    EXPECT_EQ(builtIn("app_config/rtc_fallback_app_id"), "7d2e90c4b15a3f86e0d9c27b4a6f1358");
    QSettings s(":/core_res/setting_core.ini", QSettings::IniFormat);
    EXPECT_FALSE(s.contains("network_url/buy_course_url"));
    s.beginGroup("app_config");
    EXPECT_EQ(s.childKeys().size(), 4);
    s.endGroup();
    const QStringList groups = s.childGroups();
    EXPECT_EQ(QSet<QString>(groups.begin(), groups.end()), (QSet<QString>{"login", "app_config", "network_url"}));

    const QMap<QString, QString> paths = {
        {"network_url/get_app_config_url", "/config/pro/appconfig.json"},
        {"network_url/home_url", "/home-server/"},
        {"network_url/login_url", "/login-server/"},
        {"network_url/room_url", "/room-server/"},
        {"network_url/chat_url", "/room-server/chat"},
        {"network_url/littleBlackBoardUrl", "/room-server/smallblackboard"},
        {"network_url/work_order_chat_url", "/room-server/workchat"},
        {"network_url/vo_api_url", "/vo-api"},
        {"network_url/replay_url", "/home-server/replay"},
        {"network_url/tracker_url", "/tracker/recordBatch"},
        {"network_url/check_update_url", "/vo-api/vo-client-setup-out/setup/sync"},
        {"network_url/shop_window_url", "/room-server/shopwindow"},
        {"network_url/goods_box_url", "/room-server/goodsbox"},
    };
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const QUrl url(builtIn(it.key()));
        EXPECT_EQ(url.scheme(), "https") << it.key().toStdString();
        EXPECT_TRUE(url.host().endsWith(".example.invalid")) << it.key().toStdString();
        EXPECT_TRUE(url.path().endsWith(it.value())) << it.key().toStdString();
    }
    // The lesson pages and the service API share one server.
    EXPECT_EQ(QUrl(builtIn("network_url/vo_api_url")).host(), QUrl(builtIn("network_url/home_url")).host());
    const QUrl socket(builtIn("network_url/socketio_url"));
    EXPECT_EQ(socket.scheme(), "wss");
    EXPECT_TRUE(socket.host().endsWith(".example.invalid"));
}

TEST_F(SessionSettings, WithoutProgramFileTheBuiltInValuesHold) {
    SESSION_CHILD_ENTRY();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const Dump d = initInChild(currentTestName(), false);
    EXPECT_EQ(d.value("role"), "TEACHER");
    EXPECT_EQ(d.value("loginType"), "TEACHER");
    EXPECT_EQ(d.value("version"), "1.1.12");
    EXPECT_EQ(d.value("demandVersion"), "2.4");
    EXPECT_EQ(d.value("environment"), "pro");
    EXPECT_EQ(d.value("rtcFallbackAppId"), "7d2e90c4b15a3f86e0d9c27b4a6f1358");
    for (const auto& k : kUrlKeys) EXPECT_EQ(d.value(k.first), builtIn(k.second)) << k.first.toStdString();
    EXPECT_TRUE(d.value("buyCourseUrl").isEmpty());
    for (auto it = kSwitchDefaults.cbegin(); it != kSwitchDefaults.cend(); ++it)
        EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();

    const QDateTime stamp = QDateTime::fromString(d.value("sessionTimeStamp"), "yyyyMMdd_hhmmss");
    ASSERT_TRUE(stamp.isValid()) << d.value("sessionTimeStamp").toStdString();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentDateTime().addSecs(1));

    // Reading creates no program settings file.
    EXPECT_FALSE(QFileInfo::exists(programSettingsFile()));
    EXPECT_FALSE(QFileInfo::exists(KtVoTest::programDir() + "/config"));
}

TEST_F(SessionSettings, ProgramFileWithOnlyTheRoleChangesNothingElse) {
    SESSION_CHILD_ENTRY();
    // Written as the installer does: BOM and CRLF.
    writeRaw(programSettingsFile(), "\xEF\xBB\xBF[login]\r\nrole=STUDENT\r\n");
    const Dump d = initInChild(currentTestName(), false);
    EXPECT_EQ(d.value("role"), "STUDENT");
    EXPECT_EQ(d.value("loginType"), "STUDENT");
    EXPECT_EQ(d.value("version"), "1.1.12");
    EXPECT_EQ(d.value("demandVersion"), "2.4");
    EXPECT_EQ(d.value("environment"), "pro");
    for (const auto& k : kUrlKeys) EXPECT_EQ(d.value(k.first), builtIn(k.second)) << k.first.toStdString();
    for (auto it = kSwitchDefaults.cbegin(); it != kSwitchDefaults.cend(); ++it)
        EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();
    // The file is read, never rewritten.
    EXPECT_EQ(fileBytes(programSettingsFile()), QByteArray("\xEF\xBB\xBF[login]\r\nrole=STUDENT\r\n"));
}

TEST_F(SessionSettings, EveryProgramKeyOverridesItsMember) {
    SESSION_CHILD_ENTRY();
    QMap<QString, QVariant> values = {
        {"login/role", "TEACHER"},
        {"login/use_config_login_for_test", "1"},
        {"app_config/version", "9.9.9"},
        {"app_config/demand_version", "3.0"},
        {"app_config/environment", "test"},
        {"app_config/rtc_fallback_app_id", "0123456789abcdef0123456789abcdef"},
        {"app_config/show_guide_page", "false"},
        {"app_config/hide_web_loading", "true"},
        {"app_config/test_verify_image_failure", "true"},
        {"app_config/show_self_study_tip", "0"},
        {"app_config/show_pk_tip", "false"},
        {"drillroom/stu_apply_in", "true"},
        {"drillroom/stu_apply_lid", "4000000000"},
        {"drillroom/stu_apply_drid", "room-7"},
        {"app_config/obs_log_open", "true"},
        {"study_room/auto_quit_time", "90"},
    };
    for (const auto& k : kUrlKeys) values.insert(k.second, "https://127.0.0.1/" + k.first);
    writeIni(programSettingsFile(), values);
    const Dump d = initInChild(currentTestName(), false);
    const Dump expected = {
        {"role", "TEACHER"},          {"useConfigLoginForTest", "true"}, {"version", "9.9.9"},
        {"demandVersion", "3.0"},     {"environment", "test"},           {"showGuidePage", "false"},
        {"hideWebLoading", "true"},   {"testVerifyImageFailure", "true"}, {"showSelfStudyTip", "false"},
        {"showPkTip", "false"},       {"stuApplyIn", "true"},            {"stuApplyLessonId", "4000000000"},
        {"stuApplyDrillRoomId", "room-7"}, {"obsLogOpen", "true"},       {"studyRoomAutoQuitTime", "90"},
        {"rtcFallbackAppId", "0123456789abcdef0123456789abcdef"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();
    for (const auto& k : kUrlKeys) EXPECT_EQ(d.value(k.first), "https://127.0.0.1/" + k.first);
}

TEST_F(SessionSettings, ValuesOfTheWrongTypeConvertAsQtDoes) {
    SESSION_CHILD_ENTRY();
    writeRaw(programSettingsFile(),
             "[app_config]\nshow_guide_page=0\nobs_log_open=1\n"
             "[drillroom]\nstu_apply_lid=abc\n[study_room]\nauto_quit_time=-5\n");
    const Dump d = initInChild(currentTestName(), false);
    EXPECT_EQ(d.value("showGuidePage"), "false");
    EXPECT_EQ(d.value("obsLogOpen"), "true");
    EXPECT_EQ(d.value("stuApplyLessonId"), "0");
    EXPECT_EQ(d.value("studyRoomAutoQuitTime"), "0");
    EXPECT_EQ(d.value("version"), "1.1.12");
}

TEST_F(SessionSettings, StudentClientOnATeacherInstallationReadsTheStudentGroup) {
    SESSION_CHILD_ENTRY();
    writeIni(programSettingsFile(), {{"login/role", "TEACHER"}});
    writeIni(userInfoFile(), {{"teacher_login/mobile", "111"},
                              {"teacher_login/lastLoginUid", "t-1"},
                              {"student_login/mobile", "222"},
                              {"student_login/lastLoginUid", "s-2"},
                              {"user_data/isBeautyOpen", true}});
    const Dump s = initInChild(currentTestName(), true);
    EXPECT_EQ(s.value("role"), "STUDENT");
    EXPECT_EQ(s.value("loginType"), "TEACHER");
    EXPECT_EQ(s.value("mobile"), "222");
    EXPECT_EQ(s.value("uuid"), "s-2");
    EXPECT_EQ(s.value("selfUserId"), "s-2");
    EXPECT_EQ(s.value("beautyEnabled"), "true");

    const Dump t = initInChild(currentTestName(), false);
    EXPECT_EQ(t.value("role"), "TEACHER");
    EXPECT_EQ(t.value("mobile"), "111");
    EXPECT_EQ(t.value("selfUserId"), "t-1");
}

// The per-user file holds the phone number, the login ids and the encrypted
// password: it is its owner's alone, made so before the first write and
// closed again when an older one was open to others.
TEST_F(SessionSettings, UserFileIsTheOwnersAlone) {
    const mode_t saved = ::umask(0);
    const QByteArray path = QFile::encodeName(userInfoFile());
    struct stat st {};
    QFile::remove(userInfoFile());
    core()->m_loginInfo.mobile = "13800000000";
    core()->saveUserLoginData();
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    core()->getUserUuid();
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::umask(saved);
}

TEST_F(SessionSettings, FilesLandBesideTheProgramAndInTheUsersDataFolder) {
    CKtVoCore* c = core();
    const QString program = KtVoTest::programDir();
    EXPECT_EQ(c->getDataPath(), program + "/Resources");
    EXPECT_EQ(c->getExeConfigDir(), program + "/config");
    EXPECT_EQ(c->getSkinPath(), program + "/Resources/skin");
    EXPECT_EQ(c->getLocalSettingsFilePath(), program + "/config/setting_core.ini");
    EXPECT_EQ(c->getUserConfigDir(), KtVoTest::dataHome() + "/KtVoClient/config");
    EXPECT_EQ(c->getUserInfoFilePath(), KtVoTest::dataHome() + "/KtVoClient/config/userinfo.ini");

    // What the core writes lands there.
    c->saveUserLoginData();
    c->getUserUuid();
    EXPECT_TRUE(QFileInfo::exists(userInfoFile()));
    writeIni(programSettingsFile(), {{"login/role", "TEACHER"}});
    c->setShowToolPKTip(false);
    EXPECT_EQ(readIniValue(programSettingsFile(), "app_config/show_pk_tip"), "false");
    c->m_appConfig.showPkTip = true;
}

TEST_F(SessionSettings, FlagSettersWriteOnlyAnExistingProgramFile) {
    CKtVoCore* c = core();
    c->setShowGuidePage(false);
    c->setShowSelfStudyTip(false);
    c->setShowToolPKTip(false);
    c->saveStudentApplyStatus(true, 42, "dr-1");
    EXPECT_FALSE(c->m_appConfig.showGuidePage);
    EXPECT_FALSE(c->isShowSelfStudyTip());
    EXPECT_FALSE(c->isShowToolPKTip());
    EXPECT_TRUE(c->m_appConfig.stuApplyIn);
    EXPECT_EQ(c->m_appConfig.stuApplyLessonId, 42u);
    EXPECT_EQ(c->m_appConfig.stuApplyDrillRoomId, "dr-1");
    EXPECT_FALSE(QFileInfo::exists(programSettingsFile()));
    EXPECT_FALSE(QFileInfo::exists(KtVoTest::programDir() + "/config"));

    writeIni(programSettingsFile(), {{"login/role", "STUDENT"}});
    c->setShowGuidePage(true);
    c->setShowSelfStudyTip(false);
    c->setShowToolPKTip(true);
    c->saveStudentApplyStatus(true, 4000000001u, "dr-2");
    QSettings s(programSettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("login/role").toString(), "STUDENT");
    EXPECT_TRUE(s.value("app_config/show_guide_page").toBool());
    EXPECT_FALSE(s.value("app_config/show_self_study_tip").toBool());
    EXPECT_TRUE(s.value("app_config/show_pk_tip").toBool());
    EXPECT_TRUE(s.value("drillroom/stu_apply_in").toBool());
    EXPECT_EQ(s.value("drillroom/stu_apply_lid").toUInt(), 4000000001u);
    EXPECT_EQ(s.value("drillroom/stu_apply_drid").toString(), "dr-2");
}

TEST_F(SessionSettings, WrittenFlagsAreReadAtTheNextStart) {
    SESSION_CHILD_ENTRY();
    writeIni(programSettingsFile(), {{"login/role", "TEACHER"}});
    CKtVoCore* c = core();
    c->setShowGuidePage(false);
    c->saveStudentApplyStatus(true, 3000000000u, "dr-9");
    const Dump d = initInChild(currentTestName(), false);
    EXPECT_EQ(d.value("showGuidePage"), "false");
    EXPECT_EQ(d.value("stuApplyIn"), "true");
    EXPECT_EQ(d.value("stuApplyLessonId"), "3000000000");
    EXPECT_EQ(d.value("stuApplyDrillRoomId"), "dr-9");
}

TEST_F(SessionSettings, UserUuidIsStableAndWrittenOnce) {
    CKtVoCore* c = core();
    const QString first = c->getUserUuid();
    EXPECT_TRUE(QRegularExpression("^win-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(first)
                    .hasMatch())
        << first.toStdString();
    EXPECT_EQ(readIniValue(userInfoFile(), "config/uuid"), first);
    const QByteArray bytes = fileBytes(userInfoFile());
    const QDateTime modified = QFileInfo(userInfoFile()).lastModified();
    // The second call reads; it neither changes nor rewrites the file.
    QFile::setPermissions(userInfoFile(), QFile::ReadOwner);
    EXPECT_EQ(c->getUserUuid(), first);
    EXPECT_EQ(fileBytes(userInfoFile()), bytes);
    EXPECT_EQ(QFileInfo(userInfoFile()).lastModified(), modified);
    QFile::setPermissions(userInfoFile(), QFile::ReadOwner | QFile::WriteOwner);

    // A stored value is taken as it is.
    writeIni(userInfoFile(), {{"config/uuid", "win-kept"}});
    EXPECT_EQ(c->getUserUuid(), "win-kept");
}

TEST(SessionPaths, JoinPathCleansRelativeParts) {
    const QList<std::tuple<QString, QString, QString>> cases = {
        {"/opt/kt/Resources", "./../config/setting_core.ini", "/opt/kt/config/setting_core.ini"},
        {"/opt/kt/Resources", "./../logs", "/opt/kt/logs"},
        {"/opt/kt/Resources/", "./../logs/", "/opt/kt/logs"},
        {"C:/Program Files/kt/Resources", "./../logs/crashes", "C:/Program Files/kt/logs/crashes"},
        {"/opt/kt", "", "/opt/kt"},
        {"/opt/kt/./x/..", "", "/opt/kt"},
        {"", "a/./b", "a/b"},
        {"/opt//kt", "skin//1", "/opt/kt/skin/1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KtVoCore::joinPath(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
            << std::get<0>(c).toStdString() << " + " << std::get<1>(c).toStdString();
    }
}

// Role and environment switches in the program settings file.
#include <QComboBox>
#include <QUrl>

#include "supporttoolenvironments.h"
#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

const QStringList kNetworkKeys = {
    "get_app_config_url",
    "socketio_url",
    "home_url",
    "login_url",
    "room_url",
    "chat_url",
    "littleBlackBoardUrl",
    "work_order_chat_url",
    "vo_api_url",
    "replay_url",
    "tracker_url",
    "check_update_url",
    "shop_window_url",
    "goods_box_url",
};

// Path of every key but the two that differ per environment.
const QMap<QString, QString> kPaths = {
    {"home_url", "/home-server/"},
    {"login_url", "/login-server/"},
    {"room_url", "/room-server/"},
    {"chat_url", "/room-server/chat"},
    {"littleBlackBoardUrl", "/room-server/smallblackboard"},
    {"work_order_chat_url", "/room-server/workchat"},
    {"vo_api_url", "/vo-api"},
    {"replay_url", "/home-server/replay"},
    {"tracker_url", "/tracker/recordBatch"},
    {"check_update_url", "/vo-api/vo-client-setup-out/setup/sync"},
    {"shop_window_url", "/room-server/shopwindow"},
    {"goods_box_url", "/room-server/goodsbox"},
};

const QByteArray kProgram =
    "[login]\nrole=TEACHER\n"
    "[app_config]\nenvironment=pro\nversion=1.0.0\n"
    "[network_url]\ncdn_url=https://cdn.example.invalid/keep\n";

class SupportToolSwitches : public Fixture {
protected:
    RawIni networkUrls() const {
        RawIni urls;
        const RawIni all = readRawIni(m_settingCore);
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it.key().startsWith("network_url/")) urls.insert(it.key().mid(12), it.value());
        return urls;
    }
    void expectEnvironment(const QString& env) {
        const RawIni ini = readRawIni(m_settingCore);
        EXPECT_EQ(ini.value("app_config/environment"), env);
        const RawIni urls = networkUrls();
        EXPECT_EQ(urls.value("cdn_url"), "https://cdn.example.invalid/keep");
        QSet<QString> hosts;
        for (const QString& key : kNetworkKeys) {
            SCOPED_TRACE((env + " " + key).toStdString());
            ASSERT_TRUE(urls.contains(key));
            const QUrl url(urls.value(key));
            ASSERT_TRUE(url.isValid());
            EXPECT_EQ(url.scheme(), key == "socketio_url" ? "wss" : "https");
            EXPECT_TRUE(url.host().endsWith(".invalid")) << url.host().toStdString();
            if (kPaths.contains(key)) {
                EXPECT_EQ(url.path(), kPaths.value(key));
            }
            hosts << url.host();
        }
        EXPECT_TRUE(
            urls.value("get_app_config_url").endsWith("/config/" + env + "/appconfig.json"));
        const QUrl socket(urls.value("socketio_url"));
        const auto host = [&](const char* key) { return QUrl(urls.value(key)).host(); };
        if (env == "gray") {
            EXPECT_EQ(socket.path(), "/room-server/");
            // One server for everything but the configuration bucket.
            hosts.remove(host("get_app_config_url"));
            EXPECT_EQ(hosts.size(), 1);
        } else {
            EXPECT_EQ(socket.path(), "");
            EXPECT_NE(socket.host(), host("room_url"));
            EXPECT_NE(host("tracker_url"), host("room_url"));
            // UAT has an API server of its own; FAT's room server answers the API.
            EXPECT_EQ(host("vo_api_url") == host("room_url"), env == "fat");
            EXPECT_EQ(host("check_update_url"), host("vo_api_url"));
        }
    }
};

}  // namespace

TEST_F(SupportToolSwitches, TheTableWritesTheKeysInOrder) {
    EXPECT_EQ(KtVoSupportToolEnvironments::networkUrlKeys(), kNetworkKeys);
    for (const char* name : {"FAT", "UAT", "GRAY"}) {
        const auto* env = KtVoSupportToolEnvironments::find(name);
        ASSERT_NE(env, nullptr);
        QStringList keys;
        for (const auto& e : env->endpoints) keys << e.first;
        EXPECT_EQ(keys, kNetworkKeys) << name;
    }
    EXPECT_EQ(KtVoSupportToolEnvironments::find("PRO"), nullptr);
    EXPECT_EQ(KtVoSupportToolEnvironments::find("fat"), nullptr);
}

TEST_F(SupportToolSwitches, TestEnvironmentsWriteTheirEndpoints) {
    for (const char* name : {"FAT", "UAT", "GRAY"}) {
        SCOPED_TRACE(name);
        resetFiles();
        writeFile(m_settingCore, kProgram);
        const RawIni before = readRawIni(m_settingCore);
        auto w = makeWindow();
        ASSERT_TRUE(
            QMetaObject::invokeMethod(w.get(), "onEnvironmentTextChanged", Q_ARG(QString, name)));
        expectEnvironment(QString(name).toLower());
        // Nothing else of the file moved.
        RawIni after = readRawIni(m_settingCore);
        after.insert("app_config/environment", "pro");
        for (const QString& key : kNetworkKeys) after.remove("network_url/" + key);
        EXPECT_EQ(after, before);
    }
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolSwitches, ProRemovesTheFourteenAndGrayWritesThemAgain) {
    writeFile(m_settingCore, kProgram);
    auto w = makeWindow();
    auto* env = controlAt<QComboBox>(w.get(), 195, 60);
    ASSERT_EQ(env->currentText(), "PRO");
    env->setCurrentText("GRAY");
    expectEnvironment("gray");
    const RawIni gray = readRawIni(m_settingCore);

    env->setCurrentText("PRO");
    RawIni pro = gray;
    pro.insert("app_config/environment", "pro");
    for (const QString& key : kNetworkKeys) pro.remove("network_url/" + key);
    EXPECT_EQ(readRawIni(m_settingCore), pro);
    EXPECT_EQ(networkUrls().keys(), QStringList{"cdn_url"});

    env->setCurrentText("GRAY");
    EXPECT_EQ(readRawIni(m_settingCore), gray);

    // Away and back to the first item writes the first item's values.
    env->setCurrentText("UAT");
    expectEnvironment("uat");
    env->setCurrentText("FAT");
    expectEnvironment("fat");
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolSwitches, OtherTextChangesNothing) {
    writeFile(m_settingCore, kProgram);
    const auto before = state();
    auto w = makeWindow();
    for (const char* text : {"fat", "Pro", "", "DEV"})
        QMetaObject::invokeMethod(w.get(), "onEnvironmentTextChanged", Q_ARG(QString, text));
    for (const char* text : {"TEACHER", "老师 ", ""})
        QMetaObject::invokeMethod(w.get(), "onRoleTextChanged", Q_ARG(QString, text));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolSwitches, EnvironmentWithoutProgramFileFails) {
    const auto before = state();
    auto w = makeWindow();
    controlAt<QComboBox>(w.get(), 195, 60)->setCurrentText("UAT");
    ASSERT_EQ(m_boxes->boxes.size(), 1);
    EXPECT_EQ(m_boxes->boxes[0].title, "提示");
    EXPECT_EQ(m_boxes->boxes[0].text, "修改失败");
    EXPECT_EQ(m_boxes->boxes[0].parent, w.get());
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(QFileInfo::exists(m_program + "/config"));
}

TEST_F(SupportToolSwitches, EnvironmentWriteThatCannotLandFails) {
    ASSERT_TRUE(QDir().mkpath(m_settingCore));  // a folder where the file should be
    auto w = makeWindow();
    QMetaObject::invokeMethod(w.get(), "onEnvironmentTextChanged", Q_ARG(QString, "GRAY"));
    EXPECT_EQ(m_boxes->texts(), QStringList{"修改失败"});
    EXPECT_TRUE(QFileInfo(m_settingCore).isDir());
}

TEST_F(SupportToolSwitches, RoleWritesOnlyTheRole) {
    writeFile(m_settingCore, kProgram);
    const RawIni before = readRawIni(m_settingCore);
    auto w = makeWindow();
    auto* role = controlAt<QComboBox>(w.get(), 195, 20);
    ASSERT_EQ(role->currentText(), "老师");
    role->setCurrentText("学生");
    RawIni expected = before;
    expected.insert("login/role", "STUDENT");
    EXPECT_EQ(readRawIni(m_settingCore), expected);
    role->setCurrentText("老师");
    EXPECT_EQ(readRawIni(m_settingCore), before);
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolSwitches, RoleWithoutTheKeyFails) {
    for (bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists ? "file without login/role" : "no file");
        resetFiles();
        m_boxes->boxes.clear();
        if (fileExists)
            writeFile(m_settingCore, "[login]\nuser=7\n[app_config]\nenvironment=fat\n");
        const auto before = state();
        auto w = makeWindow();
        controlAt<QComboBox>(w.get(), 195, 20)->setCurrentText("学生");
        ASSERT_EQ(m_boxes->boxes.size(), 1);
        EXPECT_EQ(m_boxes->boxes[0].title, "提示");
        EXPECT_EQ(m_boxes->boxes[0].text, "修改失败");
        EXPECT_EQ(state(), before);
    }
}

// No elevation: a program folder the user cannot write is a failed write.
TEST_F(SupportToolSwitches, UnwritableProgramFolderFails) {
    QString why;
    switch (runUnprivileged(&why)) {
        case Unprivileged::Unavailable:
            GTEST_SKIP() << why.toStdString();
        case Unprivileged::Done:
            return;
        case Unprivileged::RunHere:
            break;
    }
    writeFile(m_settingCore, kProgram);
    const QString config = m_program + "/config";
    ASSERT_TRUE(QFile::setPermissions(m_settingCore, QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner));
    const auto before = state();
    {
        auto w = makeWindow();
        controlAt<QComboBox>(w.get(), 195, 20)->setCurrentText("学生");
        controlAt<QComboBox>(w.get(), 195, 60)->setCurrentText("UAT");
        EXPECT_EQ(m_boxes->texts(), (QStringList{"修改失败", "修改失败"}));
        for (const SeenBox& b : m_boxes->boxes) EXPECT_EQ(b.title, "提示");
    }
    EXPECT_EQ(state(), before);
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

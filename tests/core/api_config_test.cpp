// The configuration fetch: request shape, the property fill of the server
// switches with its quirks, the checks that stop it, the side outputs, the
// local override group and the registration of the instance.
#include "api_testutil.h"

#include "api/serverconfigfill.h"

#include <QSettings>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

const char* const kConfigPath = "/vo-api/vo-config/config/whole/sync";

QJsonObject configReply(const QJsonObject& items, const QJsonValue& code = QStringLiteral("0")) {
    return QJsonObject{{"code", code},
                       {"data", QJsonObject{{"config", QJsonObject{{"items", items}}}}}};
}

class ApiConfig : public ApiFixture {
protected:
    // Runs one fetch against `reply` and waits until its reply was handled:
    // the signal of a valid reply, or a short while after the service answered.
    void fetch(const HttpReply& reply) {
        service.addRule(HttpMatch().path(kConfigPath), reply);
        SignalRecorder<const QByteArray&> win7(api.get(), &CKtNetworkRequest::sigWin7Remind);
        api->getAppConfig();
        ASSERT_TRUE(service.waitForRequests(1));
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
            [&] { return service.requests().at(0).toObject()["state"].toString() != "in_flight"; },
            5000));
        KtVoTest::HttpService::waitUntil([&] { return win7.count() > 0; }, 500);
        win7Count = win7.count();
        if (win7Count > 0) win7Bytes = std::get<0>(win7.calls.at(0));
    }

    int win7Count = 0;
    QByteArray win7Bytes;
};

TEST_F(ApiConfig, RequestIsIndentedJsonPostWithVersionUuidAndProductId) {
    fetch(HttpReply(200).json(configReply({})));
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "POST");
    EXPECT_EQ(r["path"].toString(), kConfigPath);
    EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
    const QString body = r["body"].toString();
    EXPECT_TRUE(body.contains('\n')) << "indented JSON text expected: " << body.toStdString();
    EXPECT_EQ(
        parseObject(body),
        (QJsonObject{{"cltVersion", "1.1.12"}, {"uuid", "win-fixed-uuid"}, {"pid", "11783"}}));
}

TEST_F(ApiConfig, EmptyLoginUuidSendsTheDeviceUuid) {
    core()->m_loginInfo.uuid.clear();
    fetch(HttpReply(200).json(configReply({})));
    const QString deviceUuid = QSettings(core()->getUserInfoFilePath(), QSettings::IniFormat)
                                   .value("config/uuid")
                                   .toString();
    ASSERT_FALSE(deviceUuid.isEmpty());
    EXPECT_EQ(parseObject(onlyRequest()["body"].toString())["uuid"].toString(), deviceUuid);
}

// Each row: an item as the server sends it, and what the switch reads after.
TEST_F(ApiConfig, FillsSwitchesByPropertyNameWithTheServerQuirks) {
    ServerAppConfig& c = serverConfig();
    c.setOpenBlackBoard(false);
    c.setWhiteboardNoCb(false);
    struct Row {
        const char* name;
        QJsonValue item;
        QVariant expected;
    };
    const Row rows[] = {
        {"openBlackBoard", "1", true},   // text 1
        {"whiteboardNoCb", 1, true},     // number 1
        {"openBeautyWin", true, false},  // the JSON literal true
        {"netJudgeGreyPoly", "0", false},
        {"netJudgeUseRtcStatsV2", "true", false},  // only "1" counts
        {"openVideoPK", 2, false},
        {"seekTimeWin", "30", 30},
        {"maxSeekCountWin", 7, 7},
        {"myGroupAswRankTime", "abc", 5},  // does not convert: unchanged
        {"groupsAswRankTime", 1e12, 15},   // outside int: unchanged
        {"autoDeviceDetectionLimit", QJsonValue::Null, 10080},
        {"selectDeviceDetectionLimit", QJsonObject{{"a", 1}}, 1440},
        {"doubleValueTest", 2.5, 2.5},
        {"userCustomConfigUrl", "https://cfg.example.invalid/users",
         "https://cfg.example.invalid/users"},
        {"deviceDetectionLimit", 42, "42"},
        {"objectName", "renamedByServer", "renamedByServer"},
    };
    QJsonObject items;
    for (const Row& r : rows) items.insert(r.name, r.item);
    items.insert("notASwitch", "1");

    fetch(HttpReply(200).json(configReply(items)));

    for (const Row& r : rows) {
        const QVariant v = c.property(r.name);
        EXPECT_EQ(v, r.expected) << r.name << " = " << v.toString().toStdString();
    }
    EXPECT_EQ(c.objectName(), "renamedByServer");
    // Not named: built-in values stay.
    EXPECT_FALSE(c.getVideoPlayerModeGL());
    EXPECT_EQ(c.getAiPlayerType(), 0);
    EXPECT_TRUE(c.getUploadTeacherLogs());
    EXPECT_FALSE(c.property("notASwitch").isValid());
}

TEST_F(ApiConfig, SideOutputsOfAValidReply) {
    const QJsonArray patterns{QJsonObject{{"pattern", "^\\d+$"}, {"patternTip", "digits"}},
                              QJsonObject{{"pattern", "only"}}, 5};
    fetch(HttpReply(200).json(
        configReply({{"AIClassHandsUpTip", "hands up"},
                     {"AIClassSwitchThemeTip", "theme"},
                     {"useSystemProxy", "1"},
                     {"win7RemindType", "{\"type\":2}"},
                     {"workOrderPattern", QString::fromUtf8(QJsonDocument(patterns).toJson())}})));

    EXPECT_EQ(core()->m_aiTips.handsUpTip, "hands up");
    EXPECT_EQ(core()->m_aiTips.switchThemeTip, "theme");
    EXPECT_EQ(SessionTest::readIniValue(core()->getUserInfoFilePath(),
                                        "app_config/use_system_proxy_server"),
              "1");
    EXPECT_EQ(win7Count, 1);
    EXPECT_EQ(win7Bytes, QByteArray("{\"type\":2}"));
    ASSERT_EQ(core()->m_workOrderPatterns.size(), 1);
    EXPECT_EQ(core()->m_workOrderPatterns.at(0).pattern, "^\\d+$");
    EXPECT_EQ(core()->m_workOrderPatterns.at(0).patternTip, "digits");
}

TEST_F(ApiConfig, MissingItemsEmptyTipsKeepProxyAndStillSignal) {
    core()->m_aiTips.handsUpTip = "old";
    core()->m_aiTips.switchThemeTip = "old";
    PatternData kept;
    kept.pattern = "p";
    kept.patternTip = "t";
    core()->m_workOrderPatterns = {kept};
    SessionTest::writeIni(core()->getUserInfoFilePath(),
                          {{"app_config/use_system_proxy_server", "0"}});

    fetch(HttpReply(200).json(
        configReply({{"useSystemProxy", ""}, {"workOrderPattern", "[{\"pattern\":\"no tip\"}]"}})));

    EXPECT_TRUE(core()->m_aiTips.handsUpTip.isEmpty());
    EXPECT_TRUE(core()->m_aiTips.switchThemeTip.isEmpty());
    EXPECT_EQ(SessionTest::readIniValue(core()->getUserInfoFilePath(),
                                        "app_config/use_system_proxy_server"),
              "0");
    EXPECT_EQ(win7Count, 1);
    EXPECT_TRUE(win7Bytes.isEmpty());
    ASSERT_EQ(core()->m_workOrderPatterns.size(), 1);  // no usable pattern: list kept
    EXPECT_EQ(core()->m_workOrderPatterns.at(0).pattern, "p");
}

TEST_F(ApiConfig, CodeAsNumberZeroPasses) {
    fetch(HttpReply(200).json(configReply({{"seekTimeWin", 12}}, 0)));
    EXPECT_EQ(serverConfig().getSeekTimeWin(), 12);
    EXPECT_EQ(win7Count, 1);
}

// Replies that must apply nothing: no switch, no tip, no file, no signal.
TEST_F(ApiConfig, InvalidRepliesApplyNothing) {
    const QJsonObject items{{"seekTimeWin", 99},
                            {"AIClassHandsUpTip", "new"},
                            {"useSystemProxy", "1"},
                            {"obsRecordSetting", "{\"Settings\":{\"G\":{\"k\":1}}}"}};
    QJsonObject noCode = configReply(items);
    noCode.remove("code");
    struct Row {
        const char* what;
        HttpReply reply;
    };
    const Row rows[] = {
        {"code 1", HttpReply(200).json(configReply(items, "1"))},
        {"no code", HttpReply(200).json(noCode)},
        {"code true", HttpReply(200).json(configReply(items, true))},
        {"HTTP 500 with a valid body", HttpReply(500).json(configReply(items))},
        {"not JSON", HttpReply(200).body("<html>")},
        {"array", HttpReply(200).json(QJsonArray{1, 2})},
        {"empty data", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonObject{}}})},
        {"data not an object", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", "x"}})},
        {"empty config", HttpReply(200).json(QJsonObject{
                             {"code", "0"}, {"data", QJsonObject{{"config", QJsonObject{}}}}})},
        {"empty items", HttpReply(200).json(configReply({}))},
        {"connection closed", HttpReply(200).close()},
    };
    const QString obsFile = core()->getUserConfigDir() + "/obsrecord.ini";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        serverConfig().setSeekTimeWin(3);
        core()->m_aiTips.handsUpTip = "kept";
        SessionTest::writeRaw(obsFile, "[Old]\nk=1\n");
        fetch(row.reply);
        EXPECT_EQ(serverConfig().getSeekTimeWin(), 3);
        EXPECT_EQ(core()->m_aiTips.handsUpTip, "kept");
        EXPECT_EQ(win7Count, 0);
        EXPECT_TRUE(SessionTest::readIniValue(core()->getUserInfoFilePath(),
                                              "app_config/use_system_proxy_server")
                        .isEmpty());
        EXPECT_TRUE(QFileInfo::exists(obsFile));
    }
}

TEST_F(ApiConfig, LocalServerConfigGroupOverridesTheServer) {
    fetch(HttpReply(200).json(
        configReply({{"seekTimeWin", "30"}, {"openBlackBoard", "1"}, {"AiPlayerType", 2}})));
    ASSERT_EQ(serverConfig().getSeekTimeWin(), 30);
    ASSERT_TRUE(serverConfig().getOpenBlackBoard());

    SessionTest::writeIni(core()->getUserInfoFilePath(),
                          {{"server_config/seekTimeWin", 45},
                           {"server_config/openBlackBoard", false},
                           {"server_config/maxSeekCountWin", "not a number"},
                           {"server_config/noSuchSwitch", 1}});
    KtVoCore::Api::applyServerConfigGroup(serverConfig(), core()->getUserInfoFilePath());

    EXPECT_EQ(serverConfig().getSeekTimeWin(), 45);
    EXPECT_FALSE(serverConfig().getOpenBlackBoard());
    EXPECT_EQ(serverConfig().getAiPlayerType(), 2);  // not in the group: the server's value
    EXPECT_EQ(serverConfig().getMaxSeekCountWin(), 0);
    EXPECT_FALSE(serverConfig().property("noSuchSwitch").isValid());
}

TEST(ApiInstance, NullBeforeConstructionAndAfterDestruction) {
    EXPECT_EQ(CKtNetworkRequest::instance(), nullptr);
    {
        CKtNetworkRequest first;
        EXPECT_EQ(CKtNetworkRequest::instance(), &first);
        auto second = std::make_unique<CKtNetworkRequest>();
        EXPECT_EQ(CKtNetworkRequest::instance(), second.get());  // a later one replaces it
        second.reset();
        EXPECT_EQ(CKtNetworkRequest::instance(), nullptr);
    }
    EXPECT_EQ(CKtNetworkRequest::instance(), nullptr);

    auto parent = std::make_unique<QObject>();
    auto* child = new CKtNetworkRequest(parent.get());
    EXPECT_EQ(CKtNetworkRequest::instance(), child);
    parent.reset();  // destroyed with its parent, as at the end of a run
    EXPECT_EQ(CKtNetworkRequest::instance(), nullptr);
}

TEST(ApiInstance, DestroyingAnOlderObjectKeepsTheNewerRegistration) {
    auto first = std::make_unique<CKtNetworkRequest>();
    CKtNetworkRequest second;
    first.reset();
    EXPECT_EQ(CKtNetworkRequest::instance(), &second);
}

TEST(ApiInstance, QuitDoesNothing) {
    CKtNetworkRequest api;
    api.quit();
    EXPECT_EQ(CKtNetworkRequest::instance(), &api);
}

}  // namespace

// Teacher preferences, the goods shop switch and the exam-paper requests.
#include "api_groupb_testutil.h"

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

class ApiTeachingProps : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        if (HasFatalFailure()) return;
        saved = {config().praiseEffectEnabled, config().videoMirrorEnabled,
                 config().answerAutoForbidChat, config().orxAnswerAutoForbidChat,
                 config().goodsShopEnabled};
        core()->m_courseInfo.lessonId = 6061;
    }
    void TearDown() override {
        setPrefs(saved);
        config().goodsShopEnabled = saved[4];
        ApiFixture::TearDown();
    }

    AppConfig& config() { return core()->m_appConfig; }
    // praise, mirror, silence in questions, silence in learning-platform questions
    std::vector<bool> prefs() {
        return {config().praiseEffectEnabled, config().videoMirrorEnabled,
                config().answerAutoForbidChat, config().orxAnswerAutoForbidChat};
    }
    void setPrefs(const std::vector<bool>& v) {
        config().praiseEffectEnabled = v[0];
        config().videoMirrorEnabled = v[1];
        config().answerAutoForbidChat = v[2];
        config().orxAnswerAutoForbidChat = v[3];
    }

    std::vector<bool> saved;
};

TEST_F(ApiTeachingProps, RequestShapes) {
    NetTestReceiver receiver;
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* method;
        const char* path;
        const char* body;  // exact text; nullptr: checked by types below
        QMap<QString, QString> types;
    };
    const Row rows[] = {
        {"teacher preferences",
         [&] { api->queryCommonTeacherProperties(); },
         "POST",
         "/vo-api/vo-lec/teacherProperties/queryCommonTeacherProperties",
         "",
         {}},
        {"set a preference",
         [&] {
             api->setCommonTeacherProperties("defaultMirrorEnabled", true, &receiver,
                                             kReceiverSlot);
         },
         "POST",
         "/vo-api/vo-lec/teacherProperties/setCommonTeacherProperties",
         R"({"propertiesKey":["defaultMirrorEnabled"],"value":[true]})",
         {}},
        {"set a numeric preference",
         [&] {
             api->setCommonTeacherProperties("defaultLikeBeepEnabled", 0, &receiver, kReceiverSlot);
         },
         "POST",
         "/vo-api/vo-lec/teacherProperties/setCommonTeacherProperties",
         R"({"propertiesKey":["defaultLikeBeepEnabled"],"value":[0]})",
         {}},
        {"goods shop",
         [&] { api->queryCommonGoodSpuProperties(); },
         "GET",
         "/vo-api/vo-corvel/outer/goods/window/config",
         "",
         {}},
        {"exam paper snapshot",
         [&] { api->saveExamPaperSnapshot(314, "FINAL", &receiver, kReceiverSlot); },
         "POST",
         "/vo-api/vo-lec/voExamPaper/saveExamPaperSnapshot",
         nullptr,
         {{"ctlVersion", "string"},
          {"id", "number"},
          {"paperType", "string"},
          {"pid", "string"},
          {"platform", "string"},
          {"timestamp", "string"},
          {"voSource", "string"}}},
        {"exam papers of the lesson",
         [&] { api->getExamSettingInfo(&receiver, kReceiverSlot); },
         "GET",
         "/vo-api/vo-lec/voExamPaper/boundExamPapers4QT/6061",
         "",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        row.call();
        const QJsonObject r = onlyRequest();
        EXPECT_EQ(r["method"].toString(), row.method);
        EXPECT_EQ(r["path"].toString(), row.path);
        EXPECT_EQ(queryItems(r), (QList<QPair<QString, QString>>{{"access_token", kToken}}));
        EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
        if (row.body) {
            EXPECT_EQ(r["body"].toString(), row.body);
        } else {
            EXPECT_EQ(typesText(jsonTypes(bodyObject(r))), typesText(row.types));
        }
    }
    // The caller's slot got the setter, snapshot and exam-list answers.
    EXPECT_TRUE(waitFor([&] { return receiver.answers.size() == 4; }));
}

TEST_F(ApiTeachingProps, SnapshotValuesByRole) {
    for (const Role& role : kRoles) {
        SCOPED_TRACE(std::string(role.client) + "/" + role.self);
        ASSERT_TRUE(service.reset());
        setRole(role);
        api->saveExamPaperSnapshot(-7, "MID", nullptr, nullptr);
        const QJsonObject body = bodyObject(onlyRequest());
        EXPECT_EQ(body["ctlVersion"].toString(), "1.1.12");
        EXPECT_EQ(body["id"].toDouble(), -7);
        EXPECT_EQ(body["paperType"].toString(), "MID");
        EXPECT_EQ(body["pid"].toString(), "11783");
        EXPECT_EQ(body["platform"].toString(), "QT");
        EXPECT_TRUE(isRecentSeconds(body["timestamp"]));
        EXPECT_EQ(body["voSource"].toString(), role.voSource);
    }
}

TEST_F(ApiTeachingProps, SetterLogsItsBodyWithoutTheToken) {
    LogCapture log;
    api->setCommonTeacherProperties("defaultSilentInOrx", false, nullptr, nullptr);
    onlyRequest();
    const QStringList lines = log.all().filter("CKtNetworkRequest::setCommonTeacherProperties");
    ASSERT_EQ(lines.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(
        lines.at(0).contains(R"( data: {"propertiesKey":["defaultSilentInOrx"],"value":[false]})"))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).contains("access_token=")) << lines.at(0).toStdString();
    EXPECT_FALSE(log.contains("secret")) << log.text().toStdString();
}

TEST_F(ApiTeachingProps, PreferenceAnswers) {
    const std::vector<bool> start{true, false, false, true};
    struct Row {
        const char* what;
        HttpReply reply;
        std::vector<bool> expected;  // praise, mirror, silence questions, silence orx
        const char* logPart;
    };
    auto ok = [](const QJsonValue& data) {
        return HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", data}});
    };
    const Row rows[] = {
        {"all ones",
         ok(QJsonObject{{"defaultLikeBeepEnabled", 1},
                        {"defaultMirrorEnabled", 1},
                        {"defaultSilentInQuestionHandle", 1},
                        {"defaultSilentInOrx", 1}}),
         {true, true, true, true},
         nullptr},
        {"all zeros",
         ok(QJsonObject{{"defaultLikeBeepEnabled", 0},
                        {"defaultMirrorEnabled", 0},
                        {"defaultSilentInQuestionHandle", 0},
                        {"defaultSilentInOrx", 0}}),
         {false, false, false, false},
         nullptr},
        {"mirror 2 is off",
         ok(QJsonObject{{"defaultMirrorEnabled", 2}}),
         {true, false, false, true},
         nullptr},
        {"mirror 1.0 is on",
         ok(QJsonObject{{"defaultMirrorEnabled", 1.0}}),
         {true, true, false, true},
         nullptr},
        {"texts and booleans read as the defaults",
         ok(QJsonObject{{"defaultLikeBeepEnabled", true},
                        {"defaultMirrorEnabled", "1"},
                        {"defaultSilentInQuestionHandle", false},
                        {"defaultSilentInOrx", "0"}}),
         {false, false, true, true},
         nullptr},
        {"null and 1.5 read as the defaults",
         ok(QJsonObject{{"defaultLikeBeepEnabled", QJsonValue()}, {"defaultSilentInOrx", 1.5}}),
         {false, false, false, true},
         nullptr},
        {"missing keys keep their values", ok(QJsonObject{{"other", 1}}), start, nullptr},
        {"data not an object", ok(QJsonArray{1}), start, "the data is not an object"},
        {"service error", HttpReply(200).json(QJsonObject{{"code", "500"}, {"message", "down"}}),
         start, "CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished"},
        {"HTTP failure", HttpReply(502).body("bad gateway"), start,
         "CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(row.reply);
        setPrefs(start);
        LogCapture log;
        api->queryCommonTeacherProperties();
        ASSERT_TRUE(service.waitForRequests(1));
        // No signal marks the end: the slot's log line does.
        const char* mark =
            row.logPart ? row.logPart : "CKtNetworkRequest::onQueryCommonTeacherPropertiesFinished";
        EXPECT_TRUE(waitFor([&] { return log.contains(mark); })) << log.text().toStdString();
        EXPECT_EQ(prefs(), row.expected);
        EXPECT_FALSE(log.contains(kToken));
    }
}

TEST_F(ApiTeachingProps, GoodsAnswers) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool start;
        bool expected;
        bool signal;
    };
    auto ok = [](const QJsonValue& data) {
        return HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", data}});
    };
    const Row rows[] = {
        {"open", ok(QJsonObject{{"open", true}}), false, true, true},
        {"closed", ok(QJsonObject{{"open", false}}), true, false, true},
        {"the number 1 closes", ok(QJsonObject{{"open", 1}}), true, false, true},
        {"the text true closes", ok(QJsonObject{{"open", "true"}}), true, false, true},
        {"no member closes", ok(QJsonObject()), true, false, true},
        {"data not an object closes", ok(QJsonValue("open")), true, false, true},
        {"service error keeps", HttpReply(200).json(QJsonObject{{"code", "9"}}), true, true, false},
        {"HTTP failure keeps", HttpReply(500).body(""), true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(HttpMatch().path("/vo-api/vo-corvel/outer/goods/window/config"), row.reply);
        config().goodsShopEnabled = row.start;
        LogCapture log;
        bool valueAtSignal = !row.expected;
        SignalRecorder<> finished(api.get(),
                                  &CKtNetworkRequest::sigQueryCommonGoodSpuPropertiesFinished);
        auto c =
            QObject::connect(api.get(), &CKtNetworkRequest::sigQueryCommonGoodSpuPropertiesFinished,
                             [&] { valueAtSignal = config().goodsShopEnabled; });
        api->queryCommonGoodSpuProperties();
        if (row.signal) {
            ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
            EXPECT_EQ(valueAtSignal, row.expected);  // set before the signal
        } else {
            EXPECT_TRUE(waitFor([&] {
                return log.contains("CKtNetworkRequest::onQueryCommonGoodSpuPropertiesFinished");
            }));
        }
        settle(50);
        QObject::disconnect(c);
        EXPECT_EQ(finished.count(), row.signal ? 1 : 0);
        EXPECT_EQ(config().goodsShopEnabled, row.expected);
    }
}

TEST_F(ApiTeachingProps, CallerAnswersAreTheTransportsResponse) {
    service.addRule(HttpMatch().path("/vo-api/vo-lec/voExamPaper/boundExamPapers4QT/6061"),
                    HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonArray{1, 2}}}));
    service.addRule(HttpMatch().pathPrefix("/vo-api/vo-lec/voExamPaper/saveExamPaperSnapshot"),
                    HttpReply(200).json(QJsonObject{{"code", "4001"}, {"message", "dup"}}));
    NetTestReceiver receiver;
    LogCapture log;
    api->getExamSettingInfo(&receiver, kReceiverSlot);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
    api->saveExamPaperSnapshot(1, "A", &receiver, kReceiverSlot);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 2; }));
    EXPECT_EQ(receiver.answers.at(0).response.code(), 0);
    EXPECT_EQ(receiver.answers.at(0).response.data().toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(receiver.answers.at(1).response.code(), 4001);
    EXPECT_EQ(receiver.answers.at(1).response.message(), "dup");
    EXPECT_TRUE(log.all().filter("CKtNetworkRequest::on").isEmpty()) << log.text().toStdString();
}

}  // namespace

// Chat emoticon lists: the two requests, who answers them and what the own
// slots keep in the session.
#include "api_groupb_testutil.h"

#include "api/allemotionparams.h"

#include <QThread>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

const char* const kAllPath = "/vo-api/vo-lec/chat/findAllEmoticonList";
const char* const kMinePath = "/vo-api/vo-lec/chat/findOperationEmoticonList";

class ApiEmotion : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        if (HasFatalFailure()) return;
        core()->m_chatEmotionSeries.clear();
        core()->m_mineChatEmotions.clear();
        core()->m_courseInfo.lessonId = 4242;
    }
    void TearDown() override {
        core()->m_chatEmotionSeries.clear();
        core()->m_mineChatEmotions.clear();
        ApiFixture::TearDown();
    }

    static ChatEmotion emotion(int id, int series, const QString& content, const QString& preview,
                               const QString& alt) {
        ChatEmotion e;
        e.id = id;
        e.seriesId = series;
        e.content = content;
        e.previewContent = preview;
        e.alt = alt;
        return e;
    }
    static std::string describe(const ChatEmotion& e) {
        return QString("%1/%2/%3/%4/%5")
            .arg(e.id)
            .arg(e.seriesId)
            .arg(e.content, e.previewContent, e.alt)
            .toStdString();
    }
    template <typename L>
    static std::vector<std::string> describe(const L& list) {
        std::vector<std::string> out;
        for (const ChatEmotion& e : list) out.push_back(describe(e));
        return out;
    }

    // Both requests without a receiver; waits until both own slots have logged.
    void fetchBoth(const HttpReply& all, const HttpReply& mine, LogCapture& log) {
        EXPECT_TRUE(service.reset());
        service.addRule(HttpMatch().path(kAllPath), all);
        service.addRule(HttpMatch().path(kMinePath), mine);
        api->getAllEmotion(nullptr, nullptr);
        api->getMineEmotion(nullptr, nullptr);
        EXPECT_TRUE(waitFor([&] {
            return log.all().filter("onRequestGetAllEmotionFinished").size() >= 1 &&
                   log.all().filter("onRequestGetMineEmotionFinished").size() >= 1;
        })) << log.text().toStdString();
    }
};

TEST_F(ApiEmotion, RequestShapesByRole) {
    for (const Role& role : kRoles) {
        SCOPED_TRACE(std::string(role.client) + "/" + role.self);
        ASSERT_TRUE(service.reset());
        setRole(role);
        api->getAllEmotion(nullptr, nullptr);
        api->getMineEmotion(nullptr, nullptr);
        ASSERT_TRUE(service.waitForRequests(2));
        QJsonObject all, mine;
        for (const QJsonValue& v : service.requests()) {
            const QJsonObject r = v.toObject();
            (r["path"].toString() == kAllPath ? all : mine) = r;
        }
        for (const QJsonObject& r : {all, mine}) {
            EXPECT_EQ(r["method"].toString(), "POST");
            EXPECT_EQ(queryItems(r), (QList<QPair<QString, QString>>{{"access_token", kToken}}));
            EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
            EXPECT_FALSE(r["body"].toString().contains(' '));
        }
        EXPECT_EQ(mine["path"].toString(), kMinePath);

        const QJsonObject a = bodyObject(all);
        EXPECT_EQ(typesText(jsonTypes(a)),
                  "ctlVersion:string pid:string platform:string "
                  "timestamp:string voSource:string");
        EXPECT_EQ(a["ctlVersion"].toString(), "1.1.12");
        EXPECT_EQ(a["pid"].toString(), "11783");
        EXPECT_EQ(a["platform"].toString(), "Windows_NT");
        EXPECT_TRUE(isRecentSeconds(a["timestamp"]));
        EXPECT_EQ(a["voSource"].toString(), role.voSource);

        const QJsonObject m = bodyObject(mine);
        EXPECT_EQ(typesText(jsonTypes(m)), "lessonId:number userId:string voSource:string");
        EXPECT_EQ(m["userId"].toString(), "12345");
        EXPECT_EQ(m["lessonId"].toDouble(), 4242);
        EXPECT_EQ(m["voSource"].toString(), role.voSource);
    }
}

TEST_F(ApiEmotion, ParamsBodyStandsAlone) {
    AllEmotionParams p;
    p.version = "9.9";
    const QJsonObject body = QJsonDocument::fromJson(p.toJson().toUtf8()).object();
    EXPECT_EQ(body["ctlVersion"].toString(), "9.9");
    EXPECT_EQ(AllEmotionParams::fromSession().version, "1.1.12");
}

TEST_F(ApiEmotion, OwnSlotsStoreTheLists) {
    const QJsonObject data{
        {"emoticons",
         QJsonArray{
             QJsonObject{{"id", 3},
                         {"seriesId", 1},
                         {"content", "c.png"},
                         {"previewContent", "p.png"},
                         {"alt", "[smile]"}},
             QJsonValue(5),
             QJsonObject{{"id", "4"}, {"seriesId", 2.5}, {"content", 7}, {"alt", QJsonValue()}},
             QJsonObject{{"id", 6.0}, {"seriesId", -1}, {"content", QString::fromUtf8("图")}},
         }}};
    const HttpReply reply = HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", data}});
    LogCapture log;
    fetchBoth(reply, reply, log);
    EXPECT_EQ(
        describe(core()->m_chatEmotionSeries),
        (std::vector<std::string>{"3/1/c.png//[smile]", "0/0///", "0/0///",
                                  describe(emotion(6, -1, QString::fromUtf8("图"), "", ""))}));
    EXPECT_EQ(
        describe(core()->m_mineChatEmotions),
        (std::vector<std::string>{"3/1/c.png/p.png/[smile]", "0/0///", "0/0///",
                                  describe(emotion(6, -1, QString::fromUtf8("图"), "", ""))}));
    EXPECT_FALSE(log.all().filter("onRequestGetAllEmotionFinished").filter("4").isEmpty());
}

TEST_F(ApiEmotion, RepliesWithoutAListAndFailures) {
    const QJsonObject one{{"emoticons", QJsonArray{QJsonObject{{"id", 1}, {"content", "x"}}}}};
    auto ok = [](const QJsonValue& data) {
        return HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", data}});
    };
    struct Row {
        const char* what;
        HttpReply reply;
        bool kept;  // else emptied
    };
    const Row rows[] = {
        {"no emoticons member", ok(QJsonObject{{"other", 1}}), false},
        {"emoticons not an array", ok(QJsonObject{{"emoticons", "x"}}), false},
        {"data not an object", ok(QJsonArray{one}), false},
        {"no data", HttpReply(200).json(QJsonObject{{"code", "0"}}), false},
        {"service error code", HttpReply(200).json(QJsonObject{{"code", "2001"}, {"message", "m"}}),
         true},
        {"HTTP 404", HttpReply(404).body("missing"), true},
        {"broken connection",
         HttpReply(200)
             .json(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"emoticons", QJsonArray()}}}})
             .close("mid_body"),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            LogCapture log;
            fetchBoth(ok(one), ok(one), log);
        }
        ASSERT_EQ(core()->m_chatEmotionSeries.size(), 1);
        ASSERT_EQ(core()->m_mineChatEmotions.size(), 1);
        LogCapture log;
        fetchBoth(row.reply, row.reply, log);
        EXPECT_EQ(core()->m_chatEmotionSeries.size(), row.kept ? 1 : 0);
        EXPECT_EQ(core()->m_mineChatEmotions.size(), row.kept ? 1 : 0);
        if (row.kept) {
            EXPECT_EQ(log.all().filter("error : ").size(), 2) << log.text().toStdString();
        } else {
            EXPECT_EQ(log.all().filter("no \"emoticons\" array").size(), 2)
                << log.text().toStdString();
        }
        EXPECT_FALSE(log.contains(kToken));
    }
}

TEST_F(ApiEmotion, ReceiverGetsTheAnswerOnlyWithASlot) {
    const QJsonObject data{{"emoticons", QJsonArray{QJsonObject{{"id", 8}, {"content", "r"}}}}};
    service.addRule(HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", data}}));
    NetTestReceiver receiver;
    LogCapture log;
    api->getAllEmotion(&receiver, kReceiverSlot);
    api->getMineEmotion(&receiver, kReceiverSlot);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 2; }));
    settle(50);
    // The receiver stores nothing here; the own slots did not run.
    EXPECT_TRUE(core()->m_chatEmotionSeries.isEmpty());
    EXPECT_TRUE(core()->m_mineChatEmotions.isEmpty());
    EXPECT_TRUE(log.all().filter("Emotion").isEmpty()) << log.text().toStdString();
    EXPECT_EQ(CKtNetworkRequest::parseAllEmotions(receiver.answers.at(0).response.data()).size(),
              1);

    // A receiver without a slot: the own slot answers.
    api->getAllEmotion(&receiver, nullptr);
    api->getMineEmotion(nullptr, kReceiverSlot);
    ASSERT_TRUE(waitFor([&] {
        return core()->m_chatEmotionSeries.size() == 1 && core()->m_mineChatEmotions.size() == 1;
    }));
    settle(50);
    EXPECT_EQ(receiver.answers.size(), 2);
    EXPECT_EQ(core()->m_chatEmotionSeries.at(0).id, 8);
}

TEST_F(ApiEmotion, TimestampIsTakenWhenTheRequestIsBuilt) {
    // Two held requests fill the transport, so the list request waits in its queue.
    service.addRule(HttpMatch().path("/held"), HttpReply(200).hold(20000));
    NetTestReceiver held;
    api->getNetworkFile(service.url("/held"), &held, kReceiverSlot);
    api->getNetworkFile(service.url("/held"), &held, kReceiverSlot);
    ASSERT_TRUE(service.waitForRequests(2));
    const qint64 built = QDateTime::currentSecsSinceEpoch();
    api->getAllEmotion(nullptr, nullptr);
    settle(2100);
    EXPECT_EQ(service.requests().size(), 2);  // still waiting
    ASSERT_TRUE(service.release());
    ASSERT_TRUE(service.waitForRequests(3));
    const QJsonObject body = bodyObject(service.requests().at(2).toObject());
    const qint64 stamp = body["timestamp"].toString().toLongLong();
    EXPECT_GE(stamp, built);
    // Sent at least two seconds later, which would read built + 2 or more.
    EXPECT_LE(stamp, built + 1);
}

TEST_F(ApiEmotion, ParsersDirectly) {
    EXPECT_TRUE(CKtNetworkRequest::parseAllEmotions(QJsonValue()).isEmpty());
    EXPECT_TRUE(CKtNetworkRequest::parseMineEmotions(QJsonArray{QJsonObject{{"id", 1}}}).isEmpty());
    const QJsonObject data{{"emoticons", QJsonArray{QJsonObject{{"previewContent", "p"}}}}};
    EXPECT_TRUE(CKtNetworkRequest::parseAllEmotions(data).at(0).previewContent.isEmpty());
    EXPECT_EQ(CKtNetworkRequest::parseMineEmotions(data).at(0).previewContent, "p");
}

}  // namespace

// Account, file, object-storage, skin, logout, device-check and custom
// configuration requests as the service sees them.
#include "api_testutil.h"

#include "api/requestconventions.h"
#include "net_test_receiver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QNetworkAccessManager>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

// Both ends count as near. The slack is in the unit of the value: 30 for timestamps in seconds,
// 30000 for those in milliseconds.
bool near(qint64 value, qint64 now, qint64 slack) {
    return value >= now - slack && value <= now + slack;
}

// Adds waits for the two kinds of receiver used below: one collects parsed answers, the other
// counts slot calls and keeps the raw body. Both waits end at n or more, so they prove that an
// answer came but not that no further one follows. They return false on timeout, hence the
// ASSERT_TRUE around them.
class ApiAccount : public ApiFixture {
protected:
    bool waitAnswers(NetTestReceiver& r, int n) {
        return KtVoTest::HttpService::waitUntil([&] { return r.answers.size() >= n; }, 10000);
    }
    bool waitCalls(ReplyReceiver& r, int n) {
        return KtVoTest::HttpService::waitUntil([&] { return r.calls >= n; }, 10000);
    }
};

// ---- buyCourse --------------------------------------------------------------

TEST_F(ApiAccount, BuyCourseBodyAndSuccess) {
    core()->m_loginInfo.reserved5 = "prod-9";
    // Twelve digits do not fit 32 bits, so an id narrowed to int on its way into the JSON number
    // would show up in the body below.
    core()->m_loginInfo.selfUser.userId = "123456789012";
    service.addRule(HttpMatch().path("/buy/course"),
                    HttpReply(200).json(QJsonObject{
                        {"code", "0"}, {"data", QJsonObject{{"classId", 12}, {"lessonId", 34}}}}));
    // Recorders are connected before the request starts, so the signal cannot be missed.
    SignalRecorder<bool> finished(api.get(), &CKtNetworkRequest::sigBuyCourseFinished);
    api->buyCourse();
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return finished.count() == 1; }, 10000));

    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "POST");
    EXPECT_EQ(r["path"].toString(), "/buy/course");
    EXPECT_TRUE(r["query"].toString().isEmpty());
    EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
    // Compact JSON with the user id as a number.
    EXPECT_EQ(r["body"].toString(),
              R"({"mobile":"13800000000","prodId":"prod-9","userId":123456789012})");
    EXPECT_TRUE(std::get<0>(finished.calls.at(0)));
    EXPECT_EQ(core()->m_courseInfo.classId, 12);
    EXPECT_EQ(core()->m_courseInfo.lessonId, 34);
}

// Separates answers that overwrite the course ids from those that leave them alone. The ids start
// at 5 and 6: a success without usable ids turns them into 0 and 0, while a failure has to keep 5
// and 6. Starting from 0 would make the two outcomes look the same.
TEST_F(ApiAccount, BuyCourseAnswers) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool success;
        int classId;
        int lessonId;
    };
    const Row rows[] = {
        {"no data: ids 0, still true", HttpReply(200).json(QJsonObject{{"code", "0"}}), true, 0, 0},
        {"ids as text read 0",
         HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"classId", "12"}}}}),
         true, 0, 0},
        {"server error code", HttpReply(200).json(QJsonObject{{"code", "1001"}, {"message", "no"}}),
         false, 5, 6},
        {"HTTP 500", HttpReply(500).body("down"), false, 5, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        // Set again for every row, because the success rows leave 0 behind.
        core()->m_courseInfo.classId = 5;
        core()->m_courseInfo.lessonId = 6;
        service.addRule(HttpMatch().path("/buy/course"), row.reply);
        SignalRecorder<bool> finished(api.get(), &CKtNetworkRequest::sigBuyCourseFinished);
        api->buyCourse();
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return finished.count() == 1; }, 10000));
        EXPECT_EQ(std::get<0>(finished.calls.at(0)), row.success);
        EXPECT_EQ(core()->m_courseInfo.classId, row.classId);
        EXPECT_EQ(core()->m_courseInfo.lessonId, row.lessonId);
    }
}

TEST_F(ApiAccount, ErrorLineNamesTheSlotAndLeavesTheTokenOut) {
    // The token comes in by two ways, in the query of the request URL and in the message of the
    // server's answer, and either could carry it into the log.
    core()->m_appConfig.urls.buyCourseUrl = service.url("/buy/course?access_token=SECRET42&x=1");
    service.addRule(HttpMatch().path("/buy/course"),
                    HttpReply(500).json(
                        QJsonObject{{"code", "500"}, {"message", "bad access_token=SECRET42"}}));
    LogCapture log;
    SignalRecorder<bool> finished(api.get(), &CKtNetworkRequest::sigBuyCourseFinished);
    api->buyCourse();
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return finished.count() == 1; }, 10000));
    const QStringList lines = log.all().filter("CKtNetworkRequest::onRequestBuyCourseFinished");
    ASSERT_EQ(lines.size(), 1) << log.text().toStdString();
    // The parameter's name and the start of the message must survive. Without these two checks, a
    // log that dropped the whole text would pass as well.
    EXPECT_TRUE(lines.at(0).contains("access_token=")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).contains("error : bad")) << lines.at(0).toStdString();
    EXPECT_FALSE(log.contains("SECRET42")) << log.text().toStdString();
}

// ---- transport requests answered to the caller -------------------------------

TEST_F(ApiAccount, NetworkStateQueryByRole) {
    struct Row {
        const char* role;
        const char* selfRole;
        const char* voSource;
    };
    // A role set on the user itself wins over the login role: TEACHER with STUDENT gives 1040. An
    // empty one falls back to the login role, and TUTOR gives the same value as TEACHER.
    const Row rows[] = {
        {"STUDENT", "", "1040"},
        {"TEACHER", "", "1039"},
        {"TEACHER", "TUTOR", "1039"},
        {"TEACHER", "STUDENT", "1040"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.role) + "/" + row.selfRole);
        ASSERT_TRUE(service.reset());
        core()->m_loginInfo.role = row.role;
        core()->m_loginInfo.selfUser.role = row.selfRole;
        NetTestReceiver receiver;
        api->getNetworkState(&receiver, kDoneSlot);
        ASSERT_TRUE(waitAnswers(receiver, 1));
        EXPECT_EQ(receiver.answers.at(0).response.code(), 0);
        const QJsonObject r = onlyRequest();
        EXPECT_EQ(r["method"].toString(), "GET");
        EXPECT_EQ(r["path"].toString(), "/vo-api/oauth/test");
        EXPECT_TRUE(r["body"].toString().isEmpty());
        // The items are compared by position, so their order is part of what is checked, and the
        // count of five rules out extra ones.
        const auto items = queryItems(r);
        ASSERT_EQ(items.size(), 5);
        EXPECT_EQ(items.at(0), qMakePair(QString("cltVersion"), QString("1.1.12")));
        EXPECT_EQ(items.at(1), qMakePair(QString("pid"), QString("11783")));
        EXPECT_EQ(items.at(2), qMakePair(QString("platform"), QString("QT")));
        EXPECT_EQ(items.at(3).first, "timestamp");
        // This timestamp is in seconds; the logout body further down carries milliseconds.
        EXPECT_TRUE(near(items.at(3).second.toLongLong(), QDateTime::currentSecsSinceEpoch(), 30))
            << items.at(3).second.toStdString();
        EXPECT_EQ(items.at(4), qMakePair(QString("voSource"), QString(row.voSource)));
    }
}

TEST_F(ApiAccount, QueryValuesArriveExactly) {
    // "+", "&", "=", "#" and "%41" inside a value stay that value.
    core()->m_appConfig.version = "1.0+b&c=d#e%41 f";
    NetTestReceiver receiver;
    api->getNetworkState(&receiver, kDoneSlot);
    ASSERT_TRUE(waitAnswers(receiver, 1));
    const auto items = queryItems(onlyRequest());
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.at(0).second, "1.0+b&c=d#e%41 f");
}

TEST_F(ApiAccount, OssCredentialRequests) {
    NetTestReceiver receiver;
    api->getOssInfo("recorded", &receiver, kDoneSlot);
    api->refreshOssInfo("recorded", "file-7", &receiver, kDoneSlot);
    ASSERT_TRUE(waitAnswers(receiver, 2));
    ASSERT_TRUE(service.waitForRequests(2));
    QJsonObject create, refresh;
    // The two requests are in flight together and may arrive in either order, so they are told
    // apart by path and not by index. Whatever does not end in createOSSUploadVideo lands in
    // `refresh`, and the path checks below then catch a wrong one.
    for (const QJsonValue& v : service.requests()) {
        const QJsonObject r = v.toObject();
        (r["path"].toString().endsWith("createOSSUploadVideo") ? create : refresh) = r;
    }
    EXPECT_EQ(create["method"].toString(), "POST");
    EXPECT_EQ(create["path"].toString(),
              "/vo-api/big-live/aliyun/vod/recorded/createOSSUploadVideo");
    EXPECT_EQ(create["body"].toString(), R"({"":""})");
    EXPECT_EQ(refresh["method"].toString(), "POST");
    EXPECT_EQ(refresh["path"].toString(),
              "/vo-api/big-live/aliyun/vod/recorded/refreshOSSUploadVideo");
    EXPECT_EQ(refresh["body"].toString(), R"({"fileId":"file-7"})");
    for (const auto& a : receiver.answers) EXPECT_EQ(a.response.code(), 0);
}

TEST_F(ApiAccount, PathSegmentStaysOneSegment) {
    // A segment with "/", "?", "#" and "%2" reaches the service as one encoded segment.
    NetTestReceiver receiver;
    // The segment already holds "%2e", so its percent sign has to be encoded too and becomes
    // "%252e"; otherwise the service would decode it to a dot. A bare "/" would add a path level
    // and a bare "?" would start a query, which the last check would see.
    api->getOssInfo("a/b?c#d%2e f", &receiver, kDoneSlot);
    ASSERT_TRUE(waitAnswers(receiver, 1));
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["path"].toString(),
              "/vo-api/big-live/aliyun/vod/a%2Fb%3Fc%23d%252e%20f/createOSSUploadVideo");
    EXPECT_TRUE(r["query"].toString().isEmpty());
}

TEST_F(ApiAccount, SkinInfoCarriesTheTokenInTheQuery) {
    core()->m_loginInfo.role = "STUDENT";
    NetTestReceiver receiver;
    api->getSkinInfo(&receiver, kDoneSlot);
    ASSERT_TRUE(waitAnswers(receiver, 1));
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "POST");
    EXPECT_EQ(r["path"].toString(), "/vo-api/vo-lec/mgmt/virtual_commodity/queryUserUsingSkin");
    const auto items = queryItems(r);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0), qMakePair(QString("access_token"), QString(kToken)));
    // Compared as whole text, so key order and value kinds count: deviceType is a number, while
    // userId is text here, unlike in the buyCourse body.
    EXPECT_EQ(r["body"].toString(), R"({"deviceType":1,"userId":"12345","voSource":"1040"})");
}

TEST_F(ApiAccount, NetworkFileIsAPlainGetOfTheUrl) {
    service.addRule(HttpMatch().path("/files/a.json"), HttpReply(200).body("[1,2]"));
    NetTestReceiver receiver;
    // The query is already encoded and must not be encoded again, which would turn "%20" into
    // "%2520".
    api->getNetworkFile(service.url("/files/a.json?v=3&w=x%20y"), &receiver, kDoneSlot);
    ASSERT_TRUE(waitAnswers(receiver, 1));
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "GET");
    EXPECT_EQ(r["query"].toString(), "v=3&w=x%20y");
    EXPECT_TRUE(r["body"].toString().isEmpty());
    // The body is an array with no "code" field, and the receiver still gets its bytes unchanged.
    EXPECT_EQ(receiver.answers.at(0).response.raw(), QByteArray("[1,2]"));
}

// ---- direct requests ----------------------------------------------------------

TEST_F(ApiAccount, LogoutBodyTypesAndTokenFreeLog) {
    // The echo puts the body, token included, into the logged reply text.
    service.addRule(HttpMatch().path("/vo-api/oauth/v2/logout"), HttpReply(200).echo());
    core()->m_loginInfo.role = "STUDENT";
    LogCapture log;
    api->requestLogout();
    const QJsonObject r = onlyRequest();
    // The request reaching the service does not mean that the reply has been handled, so the log
    // checks wait for the line the reply handler writes.
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
        [&] { return log.contains("onRequestLogoutFinished data:"); }, 10000));
    EXPECT_EQ(r["method"].toString(), "POST");
    EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
    const QString bodyText = r["body"].toString();
    // A line break shows indented JSON, so this body is parsed and checked by field instead of
    // being compared as text like the compact ones.
    EXPECT_TRUE(bodyText.contains('\n'));
    const QJsonObject body = parseObject(bodyText);
    // QJsonObject::keys() is sorted, so the expected list is in that order; comparing the whole
    // list also catches a field too many.
    EXPECT_EQ(body.keys(),
              (QStringList{"access_token", "accountNumber", "cltVersion", "demandVersion", "pid",
                           "platform", "timestamp", "versionCode", "voSource"}));
    EXPECT_EQ(body["access_token"], QJsonValue(kToken));
    EXPECT_EQ(body["accountNumber"], QJsonValue("acc-7"));
    EXPECT_EQ(body["cltVersion"], QJsonValue("1.1.12"));
    EXPECT_EQ(body["demandVersion"], QJsonValue("2.4"));
    EXPECT_EQ(body["pid"], QJsonValue("11783"));
    // The body names another platform than the query of getNetworkState, which sends "QT".
    EXPECT_EQ(body["platform"], QJsonValue("Windows_NT"));
    ASSERT_TRUE(body["timestamp"].isDouble());
    EXPECT_TRUE(
        near(qint64(body["timestamp"].toDouble()), QDateTime::currentMSecsSinceEpoch(), 30000));
    EXPECT_EQ(body["versionCode"], QJsonValue(1));
    EXPECT_EQ(body["voSource"], QJsonValue("1040"));
    // The echo has no "code": logged as an error, and nowhere the token.
    EXPECT_TRUE(log.contains("onRequestLogoutFinished error:"));
    EXPECT_FALSE(log.contains("secret")) << log.text().toStdString();
}

// Success needs the text "0": the number 0, another code and a reply that is not JSON are each
// logged as an error. The service is not asked for more than the one reply, so the log is where
// the outcome is read.
TEST_F(ApiAccount, LogoutSuccessOnlyForTheCodeText) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool error;
    };
    const Row rows[] = {
        {"code text 0", HttpReply(200).json(QJsonObject{{"code", "0"}}), false},
        {"code number 0", HttpReply(200).json(QJsonObject{{"code", 0}}), true},
        {"code 1", HttpReply(200).json(QJsonObject{{"code", "1"}}), true},
        {"not JSON", HttpReply(200).body("ok"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(row.reply);
        // A new capture for each row keeps the wait below from ending on the line of the row
        // before. The error line is looked up as soon as the data line is seen, so the handler has
        // to write both before control returns to the wait.
        LogCapture log;
        api->requestLogout();
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
            [&] { return log.contains("onRequestLogoutFinished data:"); }, 10000));
        EXPECT_EQ(log.contains("onRequestLogoutFinished error:"), row.error)
            << log.text().toStdString();
    }
}

TEST_F(ApiAccount, PreClassDetectionIdentityGoesToTheCallersSlot) {
    service.addRule(HttpMatch().path("/vo-api/big-live/agora/rtc/obtainAgoraTokenInfo"),
                    HttpReply(200).body("{\"code\":\"0\",\"data\":{\"appId\":\"a\"}}"));
    ReplyReceiver receiver;
    api->getAgoraPreClassDetectionAppid(&receiver, SLOT(onReply()));
    ASSERT_TRUE(waitCalls(receiver, 1));
    EXPECT_EQ(receiver.body, QByteArray("{\"code\":\"0\",\"data\":{\"appId\":\"a\"}}"));
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "POST");
    EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
    const QJsonObject body = parseObject(r["body"].toString());
    EXPECT_EQ(body.keys(), (QStringList{"bizType", "channel", "uid"}));
    EXPECT_EQ(body["bizType"], QJsonValue("inspection"));
    EXPECT_EQ(body["uid"], QJsonValue("0"));
    // The channel is the current time in milliseconds sent as text. A number would make toString()
    // empty and the time 0, so the kind is checked first.
    ASSERT_TRUE(body["channel"].isString());
    EXPECT_TRUE(
        near(body["channel"].toString().toLongLong(), QDateTime::currentMSecsSinceEpoch(), 30000));
}

TEST_F(ApiAccount, DirectReplyWithoutReceiverIsReleased) {
    // No receiver: nothing to answer, and the reply does not stay behind.
    api->getAgoraPreClassDetectionAppid(nullptr, nullptr);
    ASSERT_TRUE(service.waitForRequests(1));
    settle(200);
    // QNetworkAccessManager is the parent of the replies it creates, so a reply nobody deleted
    // would still be found among its children. The search is repeated because deletion may be put
    // off to the event loop.
    QNetworkAccessManager* manager = api->getNetworkAccessManager();
    EXPECT_TRUE(KtVoTest::HttpService::waitUntil(
        [&] { return manager->findChildren<QNetworkReply*>().isEmpty(); }, 5000));
}

TEST_F(ApiAccount, CustomConfigNeedsUserAndUrl) {
    struct Row {
        const char* what;
        const char* userId;
        const char* base;  // "@" = the service
    };
    // Each row leaves out one of the two things needed and supplies the other, so either lack must
    // be enough to stop the request.
    const Row rows[] = {
        {"no user id (before login)", "", "@"},
        {"no configuration URL", "12345", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        core()->m_loginInfo.selfUser.userId = row.userId;
        serverConfig().setUserCustomConfigUrl(QString(row.base) == "@" ? service.url("/cfg")
                                                                       : row.base);
        ReplyReceiver receiver;
        api->getOSSUserCustomConfig(&receiver, SLOT(onReply()));
        // That nothing happens can only be shown by giving it time: a request sent or a slot
        // called by mistake would turn up within this wait.
        settle(300);
        EXPECT_EQ(receiver.calls, 0);
        EXPECT_EQ(service.requests().size(), 0);
    }
}

TEST_F(ApiAccount, CustomConfigIsADirectGetBelowTheConfiguredUrl) {
    // The space and the slash must stay inside one path segment, so "u 1/2" arrives as "u%201%2F2"
    // between the configured base and the file name.
    core()->m_loginInfo.selfUser.userId = "u 1/2";
    serverConfig().setUserCustomConfigUrl(service.url("/cfg/users"));
    service.addRule(HttpReply(200).body("{\"configs\":[]}"));
    ReplyReceiver receiver;
    api->getOSSUserCustomConfig(&receiver, SLOT(onReply()));
    ASSERT_TRUE(waitCalls(receiver, 1));
    EXPECT_EQ(receiver.body, QByteArray("{\"configs\":[]}"));
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "GET");
    EXPECT_EQ(r["path"].toString(), "/cfg/users/u%201%2F2/custom_config.json");
    EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
}

TEST_F(ApiAccount, FileGetReturnsTheReplyOfTheUnchangedUrl) {
    service.addRule(HttpReply(200).body("bytes"));
    // "%2F" in the query has to arrive as written, not decoded to a slash.
    QNetworkReply* reply = api->requestNetworkGetFile(service.url("/f/x.png?a=1&b=%2F"));
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil([&] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->readAll(), QByteArray("bytes"));
    // The reply belongs to the caller, who reads it and then deletes it.
    delete reply;
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["path"].toString(), "/f/x.png");
    EXPECT_EQ(r["query"].toString(), "a=1&b=%2F");
}

// The two getters return the same manager, but getNetworkAccessManager() also switches it back to
// accessible. The test turns access off by hand through the first getter and checks that the
// second undoes it.
TEST_F(ApiAccount, NetworkAccessManagerIsMadeAccessible) {
    QNetworkAccessManager* manager = api->networkAccessManager();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    manager->setNetworkAccessible(QNetworkAccessManager::NotAccessible);
    EXPECT_EQ(api->getNetworkAccessManager(), manager);
    EXPECT_EQ(manager->networkAccessible(), QNetworkAccessManager::Accessible);
    // The (void) is a cast that drops the result of isDeviceOnline(), not an argument:
    // QT_WARNING_POP takes none.
    QT_WARNING_POP(void) api->isDeviceOnline();  // answers without a network change
}

// ---- schemes of fetched URLs --------------------------------------------------

// Head-picture and configuration URLs come from servers: the three fetch
// helpers go out over https, and over http only while the service itself is
// plain http. Anything else fails from the event loop with one log line.
TEST_F(ApiAccount, FetchHelpersTakeOnlyWebSchemes) {
    KtVoTest::HttpService tls(KtVoTest::HttpService::Mode::Https);
    ASSERT_TRUE(tls.start()) << tls.errorString().toStdString();
    tls.trustCa();
    // getOSSUserCustomConfig appends the user id and this file name to its base by itself. Using
    // the same path for the other two helpers lets one rule and one local file serve all three; it
    // needs the fixture's user id to be 12345.
    const QString file = "/12345/custom_config.json";
    for (KtVoTest::HttpService* s : {&service, &tls})
        ASSERT_TRUE(s->addRule(HttpMatch().path(file), HttpReply(200).body("remote")));
    // A local file each helper would read if it took "file:".
    const QString localDir = KtVoTest::tempRoot() + "/local";
    ASSERT_TRUE(QDir().mkpath(localDir + "/12345"));
    {
        QFile f(localDir + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // If a helper did read the file, this text would come back as the body instead of an empty
        // one.
        f.write("local secret");
    }
    // Where an ftp client would connect.
    QTcpServer ftp;
    // Without a port argument the system picks a free one, which the ftp row below reads back.
    ASSERT_TRUE(ftp.listen(QHostAddress::LocalHost));
    int ftpConnections = 0;
    QObject::connect(&ftp, &QTcpServer::newConnection, [&] {
        ++ftpConnections;
        delete ftp.nextPendingConnection();
    });

    struct Row {
        const char* what;
        QString base;        // the helpers fetch base + file
        bool httpsService;   // the configured service address is https
        bool allowed;
    };
    // URL schemes are case-insensitive, so a plain text comparison with "https" would wrongly
    // refuse this address.
    const QString upper = "HTTPS://127.0.0.1:" + QString::number(tls.port());
    // The same http address appears twice with opposite results, since http is allowed only by the
    // scheme of the configured service. The row without a scheme points at the running http
    // server, so a helper that filled one in would reach it and be counted.
    const Row rows[] = {
        {"file", "file://" + localDir, false, false},
        {"ftp", "ftp://127.0.0.1:" + QString::number(ftp.serverPort()), false, false},
        {"data", "data:text/plain,local", false, false},
        {"qrc", "qrc:/local", false, false},
        {"no scheme", "//127.0.0.1:" + QString::number(service.port()), false, false},
        {"http against an https service", service.baseUrl(), true, false},
        {"http against an http service", service.baseUrl(), false, true},
        {"https against an http service", tls.baseUrl(), false, true},
        {"https against an https service", tls.baseUrl(), true, true},
        {"https in capitals", upper, true, true},
    };
    // Brings three different interfaces down to one pair, success and body, so that a single loop
    // can check them against every row. On a timeout two of them return a text such as "no
    // answer", which keeps a helper that never answers from passing as a refusal with its empty
    // body.
    struct Helper {
        const char* name;
        std::function<QPair<bool, QByteArray>(const QString& base)> fetch;
    };
    const Helper helpers[] = {
        {"getNetworkFile",
         [&](const QString& base) {
             NetTestReceiver receiver;
             api->getNetworkFile(base + file, &receiver, kDoneSlot);
             // Never from inside the call.
             EXPECT_TRUE(receiver.answers.isEmpty());
             if (!waitAnswers(receiver, 1)) return qMakePair(false, QByteArray("no answer"));
             const KtVoCore::Response& r = receiver.answers.at(0).response;
             if (r.code() != 0) {
                 EXPECT_EQ(r.code(), KtVoCore::Response::TransportError);
             }
             return qMakePair(r.code() == 0, r.raw());
         }},
        {"requestNetworkGetFile",
         [&](const QString& base) {
             QNetworkReply* reply = api->requestNetworkGetFile(base + file);
             if (!reply) return qMakePair(false, QByteArray("no reply"));
             // Even a refused fetch hands back a reply that is still unfinished, which leaves the
             // caller time to connect to it before it reports the failure.
             EXPECT_FALSE(reply->isFinished());
             const bool done = KtVoTest::HttpService::waitUntil([&] { return reply->isFinished(); }, 10000);
             const auto out = qMakePair(done && reply->error() == QNetworkReply::NoError, reply->readAll());
             delete reply;
             return out;
         }},
        {"getOSSUserCustomConfig",
         [&](const QString& base) {
             // Takes the base alone, because the helper builds the rest of the path itself.
             serverConfig().setUserCustomConfigUrl(base);
             ReplyReceiver receiver;
             api->getOSSUserCustomConfig(&receiver, SLOT(onReply()));
             if (!waitCalls(receiver, 1)) return qMakePair(false, QByteArray("no answer"));
             return qMakePair(receiver.error == QNetworkReply::NoError, receiver.body);
         }},
    };
    for (const Helper& helper : helpers) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(helper.name) + ", " + row.what);
            // The scheme of this address decides whether http is allowed, so it is set anew for
            // each row.
            core()->m_appConfig.urls.apiUrl = (row.httpsService ? tls : service).url("/vo-api");
            // Both servers are added up, so a request to the wrong one is noticed too: an allowed
            // fetch raises the sum by exactly one, a refused one leaves it as it was.
            const int before = service.stats().total + tls.stats().total;
            LogCapture log;
            const auto [ok, body] = helper.fetch(row.base);
            // Leaves a moment for a stray second request or a late log line to show up before the
            // counts are compared.
            settle(20);
            EXPECT_EQ(ok, row.allowed);
            EXPECT_EQ(body, row.allowed ? QByteArray("remote") : QByteArray());
            EXPECT_EQ(service.stats().total + tls.stats().total, before + (row.allowed ? 1 : 0));
            EXPECT_EQ(log.count("refused to fetch"), row.allowed ? 0 : 1) << log.text().toStdString();
        }
    }
    EXPECT_EQ(ftpConnections, 0);
}

// ---- helpers ------------------------------------------------------------------

TEST(ApiConventions, FormatIsFilledInOnePass) {
    using KtVoCore::Api::formatOnce;
    EXPECT_EQ(formatOnce("%1/a/%2/%3", {"http://h/x%2y", "%3", "c"}), "http://h/x%2y/a/%3/c");
    // A marker without a value and a lone percent sign at the end stay as they are.
    EXPECT_EQ(formatOnce("%1-%4-%", {"a"}), "a-%4-%");
    // Joins with "&" when the URL already has a query and with "?" when it has none. A plus
    // becomes "%2B", since many servers read a bare one as a space.
    EXPECT_EQ(KtVoCore::Api::withQuery("http://h/p?x=1", {{"k", "v w"}}), "http://h/p?x=1&k=v%20w");
    EXPECT_EQ(KtVoCore::Api::withQuery("http://h/p", {{"k", "+"}}), "http://h/p?k=%2B");
}

}  // namespace

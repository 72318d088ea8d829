// Screenshot uploads and saves, report screenshots, image downloads and the
// image compliance check as the service sees them.
#include "api_shape_testutil.h"

#include "net/storageauthority.h"
#include "net_test_receiver.h"
#include "testpictures.h"

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

const char kSavePath[] = "/vo-api/vo-device/workOrder/saveScreenShot";
const char kReportPath[] = "/vo-api/vo-bc/courseReport/newReport/saveReportScreenShot";

class ApiScreenshot : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        core()->m_courseInfo.lessonId = 778899;
        core()->m_courseInfo.classId = 4455;
        core()->m_loginInfo.selfUser.role = "TEACHER";
    }
    static bool waitFor(const std::function<bool()>& done) {
        return HttpService::waitUntil(done, 10000);
    }
};

TEST_F(ApiScreenshot, UploadScreenShot) {
    const QString image = "data:image/png;base64,iVBORw0KGgo+/=";
    for (const char* role : {"TEACHER", "STUDENT"}) {
        SCOPED_TRACE(role);
        ASSERT_TRUE(service.reset());
        core()->m_loginInfo.selfUser.role = role;
        service.addRule(HttpReply(200).json(
            QJsonObject{{"code", "0"}, {"data", "https://img.example.invalid/a.png"}}));
        NetTestReceiver receiver;
        api->uploadScreenShot(image, &receiver, kDoneSlot);
        ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
        EXPECT_EQ(receiver.answers.at(0).response.data(),
                  QJsonValue("https://img.example.invalid/a.png"));
        const QJsonObject r = onlyRequest();
        expectTokenPost(r, "/vo-api/vo-lec/lessonHelp/uploadScreenShot", kToken);
        expectBody(requestBody(r),
                   QJsonObject{{"bu", "5"},
                               {"classId", "4455"},
                               {"file", image},
                               {"lessonId", "778899"},
                               {"pid", "11783"},
                               {"platform", "QT"},
                               {"voSource",
                                QLatin1String(role) == QLatin1String("STUDENT") ? "1040" : "1039"}},
                   {"timestamp"});
    }
}

TEST_F(ApiScreenshot, LessonAndClassIdsAreUnsigned) {
    core()->m_courseInfo.lessonId = -1;
    core()->m_courseInfo.classId = -2;
    NetTestReceiver receiver;
    api->uploadScreenShot("x", &receiver, kDoneSlot);
    const QJsonObject body = requestBody(onlyRequest());
    EXPECT_EQ(body["lessonId"], QJsonValue("4294967295"));
    EXPECT_EQ(body["classId"], QJsonValue("4294967294"));
}

TEST_F(ApiScreenshot, SaveScreenShotAcksThenAsksForCategories) {
    service.addRule(
        HttpMatch().path(kSavePath),
        HttpReply(200).body(QString::fromUtf8(R"({"code":"0","data":"saved 好"})").toUtf8()), 1);
    SignalRecorder<QString> ack(api.get(), &CKtNetworkRequest::sigScreenShotAck);
    api->saveScreenShot("https://img.example.invalid/a.png");
    ASSERT_TRUE(service.waitForRequests(2));
    ASSERT_TRUE(waitFor([&] { return ack.count() == 1; }));
    EXPECT_EQ(std::get<0>(ack.calls.at(0)), QString::fromUtf8(R"({"code":"0","data":"saved 好"})"));

    const QJsonArray all = service.requests();
    ASSERT_EQ(all.size(), 2);
    const QJsonObject save = all.at(0).toObject();
    expectTokenPost(save, kSavePath, kToken);
    const QJsonObject body = requestBody(save);
    // "type" is a number and there is no "voSource".
    expectBody(body,
               QJsonObject{{"lessonUid", "778899"},
                           {"pid", "11783"},
                           {"platform", "QT"},
                           {"type", 4},
                           {"url", "https://img.example.invalid/a.png"},
                           {"userId", "12345"}},
               {"timestamp"});
    // The confirm-category request follows on the same path.
    const QJsonObject categories = all.at(1).toObject();
    expectTokenPost(categories, kSavePath, kToken);
    EXPECT_TRUE(requestBody(categories).contains("ctlVersion"));
}

TEST_F(ApiScreenshot, FailedSaveStillAsksForCategories) {
    service.addRule(HttpMatch().path(kSavePath),
                    HttpReply(500).json(QJsonObject{{"code", "500"}, {"message", "full"}}), 1);
    service.addRule(
        HttpMatch().path(kSavePath),
        HttpReply(200).json(QJsonObject{
            {"code", "0"}, {"data", QJsonArray{QJsonObject{{"id", 4}, {"name", "n"}}}}}));
    LogCapture log;
    SignalRecorder<QString> ack(api.get(), &CKtNetworkRequest::sigScreenShotAck);
    api->saveScreenShot("u");
    ASSERT_TRUE(waitFor([&] { return core()->m_confirmCategories.size() == 1; }));
    EXPECT_EQ(ack.count(), 0);
    EXPECT_EQ(log.all()
                  .filter("CKtNetworkRequest::onRequestSaveScreenShotFinished")
                  .filter("error : full")
                  .size(),
              1)
        << log.text().toStdString();
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_EQ(core()->m_confirmCategories.at(0).id, 4);
}

TEST_F(ApiScreenshot, ImageDownloadSendsTheUrlUnchanged) {
    const QByteArray png("\x89PNG\r\n\x1a\n\0\x01", 10);
    service.addRule(HttpReply(200).body(png).contentType("image/png"));
    NetTestReceiver receiver;
    const QString url =
        service.url("/cdn/shots/a%20b.png?x-oss-process=image/resize,w_100&sig=abc");
    api->requestScreenshotImageWithUrl(url, &receiver, kDoneSlot);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
    EXPECT_EQ(receiver.answers.at(0).response.raw(), png);
    const QJsonObject r = onlyRequest();
    EXPECT_EQ(r["method"].toString(), "GET");
    EXPECT_EQ(r["path"].toString(), "/cdn/shots/a%20b.png");
    EXPECT_EQ(r["query"].toString(), "x-oss-process=image/resize,w_100&sig=abc");
    EXPECT_TRUE(r["body"].toString().isEmpty());
}

// Two https services, each with a per-run CA of its own (their certificates
// name 127.0.0.1 and localhost): a chat picture on the object storage's host
// loads under the storage's CA only.
class ApiStoragePicture : public ApiScreenshot {
protected:
    static void SetUpTestSuite() {
        for (auto* tls : {&own(), &other()}) {
            *tls = std::make_unique<HttpService>(HttpService::Mode::Https);
            ASSERT_TRUE((*tls)->start()) << (*tls)->errorString().toStdString();
        }
    }
    static void TearDownTestSuite() {
        own().reset();
        other().reset();
    }
    void TearDown() override {
        KtVoCore::setStorageAuthority({}, {});
        ApiScreenshot::TearDown();
    }
    static std::unique_ptr<HttpService>& own() {
        static std::unique_ptr<HttpService> s;
        return s;
    }
    static std::unique_ptr<HttpService>& other() {
        static std::unique_ptr<HttpService> s;
        return s;
    }
};

TEST_F(ApiStoragePicture, LoadsUnderTheStorageCaOnItsHostsOnly) {
    ASSERT_TRUE(own());
    const QByteArray png = KtVoTest::colourPng(24, 16);
    own()->addRule(HttpMatch().path("/shots/a.png"), HttpReply(200).body(png).contentType("image/png"));
    const int port = own()->port();
    const QString hostAndPort = QStringLiteral("localhost:%1").arg(port);
    const QString picture = QStringLiteral("https://localhost:%1/shots/a.png").arg(port);
    struct Row {
        const char* what;
        QStringList hosts;
        QString caFile;
        QString url;
        bool loads;
    } rows[] = {
        {"the storage's host and CA", {hostAndPort}, own()->caFile(), picture, true},
        {"the domain of a wildcard host", {QStringLiteral("*.localhost:%1").arg(port)},
         own()->caFile(), picture, false},
        {"no storage CA", {}, QString(), picture, false},
        {"another CA configured", {hostAndPort}, other()->caFile(), picture, false},
        {"not a storage host", {QStringLiteral("127.0.0.1:%1").arg(port)}, own()->caFile(), picture,
         false},
        {"another port", {QStringLiteral("localhost:%1").arg(port + 1)}, own()->caFile(), picture,
         false},
        {"a file without certificates", {hostAndPort}, QStringLiteral("/nonexistent/ca.pem"), picture,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtVoCore::setStorageAuthority(row.hosts, row.caFile);
        // A connection of its own: an open one is taken again without a handshake.
        api = std::make_unique<CKtNetworkRequest>();
        NetTestReceiver receiver;
        api->requestScreenshotImageWithUrl(row.url, &receiver, kDoneSlot);
        ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
        const KtVoCore::Response& response = receiver.answers.at(0).response;
        if (row.loads) {
            EXPECT_EQ(response.code(), 0) << response.message().toStdString();
            EXPECT_EQ(response.raw(), png);
        } else {
            // Refused in the handshake: nothing reached the service.
            EXPECT_NE(response.code(), 0);
            EXPECT_TRUE(response.raw().isEmpty());
        }
    }
    // Only the trusted row's request was answered; the refused ones failed in TLS.
    const QJsonArray asked = own()->requests();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).toObject().value("path").toString(), "/shots/a.png");
    EXPECT_GE(own()->stats().tlsFailures, 1);
}

TEST_F(ApiScreenshot, ComplianceCheckWritesItsIdFirst) {
    service.addRule(
        HttpReply(200).json(QJsonObject{{"code", "10001"}, {"message", "risky image"}}).delay(100));
    NetTestReceiver receiver;
    int idSeenAtAnswer = -1;
    int requestId = -1;
    receiver.onAnswer = [&](const KtVoCore::Request& request, const KtVoCore::Response&) {
        idSeenAtAnswer = requestId;
        EXPECT_EQ(request.id(), requestId);
    };
    api->verifyImageCompliance("https://img.example.invalid/b.png", &receiver, kDoneSlot,
                               requestId);
    EXPECT_GT(requestId, 0);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
    EXPECT_EQ(idSeenAtAnswer, requestId);
    // The verdict reaches the caller as it came.
    EXPECT_EQ(receiver.answers.at(0).response.code(), 10001);
    EXPECT_EQ(receiver.answers.at(0).response.message(), "risky image");
    const QJsonObject r = onlyRequest();
    expectTokenPost(r, "/vo-api/vo-lec/chat/aliyunGreen/image/scan", kToken);
    expectBody(requestBody(r), QJsonObject{{"imageUrl", "https://img.example.invalid/b.png"},
                                           {"voSource", "1039"}});

    int second = -1;
    api->verifyImageCompliance("c", &receiver, kDoneSlot, second);
    EXPECT_GT(second, requestId);
}

TEST_F(ApiScreenshot, ReportScreenShotBody) {
    struct Row {
        const char* what;
        QStringList ids;
        QStringList names;
        bool sent;
    };
    const Row rows[] = {
        {"ids and names", {"11", "12"}, {"Ann", QString::fromUtf8("小明")}, true},
        {"ids without names", {"11"}, {}, true},
        {"more names than ids", {"11"}, {"a", "b", "c"}, true},
        {"no ids, names given", {}, {"Ann"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        api->requestSaveReportScreenShot("praise", "https://img.example.invalid/r.png", row.ids,
                                         row.names);
        if (!row.sent) {
            settle(200);
            EXPECT_EQ(service.requests().size(), 0);
            continue;
        }
        const QJsonObject r = onlyRequest();
        expectTokenPost(r, kReportPath, kToken);
        // A direct post: indented JSON.
        EXPECT_TRUE(r["body"].toString().contains('\n'));
        expectBody(requestBody(r), QJsonObject{{"lessonId", "778899"},
                                               {"shotType", "praise"},
                                               {"shotUrl", "https://img.example.invalid/r.png"},
                                               {"stuIds", QJsonArray::fromStringList(row.ids)},
                                               {"stuName", QJsonArray::fromStringList(row.names)}});
    }
}

TEST_F(ApiScreenshot, ReportAnswersCarryTheirOwnCall) {
    // The first report's answer comes last.
    service.addRule(HttpMatch().path(kReportPath),
                    HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(400), 1);
    service.addRule(HttpMatch().path(kReportPath), HttpReply(200).json(QJsonObject{{"code", "0"}}),
                    1);
    SignalRecorder<QString, QStringList> done(api.get(),
                                              &CKtNetworkRequest::sigSaveReportScreenShotFinished);
    api->requestSaveReportScreenShot("first", "u1", {"1", "2"}, {});
    ASSERT_TRUE(service.waitForRequests(1));
    api->requestSaveReportScreenShot("second", "u2", {"3"}, {"c"});
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    EXPECT_EQ(std::get<0>(done.calls.at(0)), "second");
    EXPECT_EQ(std::get<1>(done.calls.at(0)), QStringList({"3"}));
    EXPECT_EQ(std::get<0>(done.calls.at(1)), "first");
    EXPECT_EQ(std::get<1>(done.calls.at(1)), QStringList({"1", "2"}));
}

TEST_F(ApiScreenshot, ReportFailures) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool logged;
    };
    const Row rows[] = {
        {"code as the number 0", HttpReply(200).json(QJsonObject{{"code", 0}}), true},
        {"code 1",
         HttpReply(200).json(QJsonObject{{"code", "1"}, {"message", "no access_token=zzz"}}), true},
        {"not JSON", HttpReply(200).body("<html>busy</html>"), true},
        {"an array", HttpReply(200).json(QJsonArray{QJsonObject{{"code", "0"}}}), true},
        {"HTTP 500", HttpReply(500).json(QJsonObject{{"code", "0"}}), false},
        {"connection closed", HttpReply(200).close("before_reply"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(HttpMatch().path(kReportPath), row.reply);
        LogCapture log;
        SignalRecorder<QString, QStringList> done(
            api.get(), &CKtNetworkRequest::sigSaveReportScreenShotFinished);
        api->requestSaveReportScreenShot("t", "u", {"1"}, {"n"});
        if (row.logged) {
            ASSERT_TRUE(waitFor([&] {
                return log.contains("onRequestSaveReportScreenShot error:");
            })) << log.text().toStdString();
        } else {
            ASSERT_TRUE(service.waitForRequests(1));
            settle(300);
            EXPECT_FALSE(log.contains("onRequestSaveReportScreenShot error:"));
        }
        EXPECT_EQ(done.count(), 0);
        EXPECT_FALSE(log.contains("zzz")) << log.text().toStdString();
    }
}

}  // namespace

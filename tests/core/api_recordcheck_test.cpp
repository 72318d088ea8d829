// Recorded-lesson checks and reports: the direct posts as the service sees
// them, and the signals each reply handler gives for sound and broken replies.
#include "api_groupb_testutil.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

const char* const kRecordPath = "/vo-api/big-live/lesson/live/88/checkLiveRecordNormal";
const char* const kAiPath = "/vo-api/vo-lec/courseLesson/v2/selectUploadFailedVodLesson";
const char* const kAiSavePath = "/vo-api/vo-lec/lesson/live_record/saveLiveRecordVideo";
const char* const kDotPath = "/vo-api/vo-lec/kelmar-client-tr/api/aiVideo/uploadAiVideo";

// Takes the dot-info reply as the upload pipeline does.
class DotReceiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    QString key;
    QByteArray body;
public slots:
    void onPostDotInfoTo1V1Finished() {
        auto* reply = qobject_cast<QNetworkReply*>(sender());
        ++calls;
        if (!reply) return;
        key = reply->property("reportKey").toString();
        body = reply->readAll();
        reply->deleteLater();
    }
};

class ApiRecordCheck : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        if (HasFatalFailure()) return;
        core()->m_courseInfo.lessonId = 88;
    }

    void invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(api.get(), slot)); }

    // One record check answered with `reply`; the lesson is left before the answer comes.
    std::vector<std::tuple<QString, bool>> recordCheck(const HttpReply& reply) {
        EXPECT_TRUE(service.reset());
        service.addRule(HttpMatch().path(kRecordPath), HttpReply(reply).delay(100));
        core()->m_courseInfo.lessonId = 88;
        SignalRecorder<QString, bool> normal(api.get(),
                                             &CKtNetworkRequest::sigIsRemoteRecordNormal);
        invoke("onRequestIsRecordNormal");
        core()->m_courseInfo = CourseInfo();  // the classroom is left at once
        EXPECT_TRUE(waitFor([&] { return normal.count() >= 1; }));
        settle(50);
        return normal.calls;
    }

    // A tag-upload reply with its file path, handled by the service API's slot.
    std::vector<std::tuple<bool, QString, QString>> tagResult(const HttpReply& reply) {
        EXPECT_TRUE(service.reset());
        service.addRule(HttpMatch().path("/tag"), reply);
        SignalRecorder<bool, QString, QString> done(api.get(),
                                                    &CKtNetworkRequest::sigAddTagFinished);
        QNetworkReply* r =
            api->getNetworkAccessManager()->post(QNetworkRequest(QUrl(service.url("/tag"))), "x");
        r->setProperty("filePath", "/tmp/mark-1.png");
        EXPECT_TRUE(
            QObject::connect(r, SIGNAL(finished()), api.get(), SLOT(onFileUploadFinished())));
        EXPECT_TRUE(waitFor([&] { return done.count() >= 1; }));
        settle(50);
        return done.calls;
    }
};

TEST_F(ApiRecordCheck, DirectPostShapes) {
    DotReceiver dot;
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* path;
        bool token;
        QByteArray body;
    };
    const Row rows[] = {
        {"record check", [&] { invoke("onRequestIsRecordNormal"); }, kRecordPath, false,
         "{\n    \"\": \"\"\n}\n"},
        {"failed AI uploads", [&] { invoke("onRequestIsAiNormal"); }, kAiPath, true,
         "{\n    \"voSource\": \"1039\"\n}\n"},
        {"replay files",
         [&] {
             ASSERT_TRUE(QMetaObject::invokeMethod(
                 api.get(), "onSendFileList", Q_ARG(QList<QString>, (QList<QString>{"f1", "2"})),
                 Q_ARG(QString, "321")));
         },
         "/vo-api/big-live/lesson/live/321/uploadLessonLiveRecord", true,
         "{\n    \"fileIds\": [\n        \"f1\",\n        \"2\"\n    ]\n}\n"},
        {"no replay files",
         [&] {
             ASSERT_TRUE(QMetaObject::invokeMethod(
                 api.get(), "onSendFileList", Q_ARG(QList<QString>, {}), Q_ARG(QString, "a/b?c")));
         },
         "/vo-api/big-live/lesson/live/a%2Fb%3Fc/uploadLessonLiveRecord", true,
         "{\n    \"fileIds\": [\n    ]\n}\n"},
        {"AI lesson info",
         [&] { api->onSendAiLessonInfo(R"({"lessonId": "5" ,"recordVideos":[]})", "5"); },
         kAiSavePath, true, R"({"lessonId": "5" ,"recordVideos":[]})"},
        {"dot info",
         [&] {
             api->postDotInfoTo1V1("\x01raw dot\xff", "key-7", &dot,
                                   SLOT(onPostDotInfoTo1V1Finished()));
         },
         kDotPath, true, "\x01raw dot\xff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        row.call();
        const QJsonObject r = onlyRequest();
        EXPECT_EQ(r["method"].toString(), "POST");
        EXPECT_EQ(r["path"].toString(), row.path);
        if (row.token)
            EXPECT_EQ(queryItems(r), (QList<QPair<QString, QString>>{{"access_token", kToken}}));
        else
            EXPECT_TRUE(r["query"].toString().isEmpty()) << r["query"].toString().toStdString();
        EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
        EXPECT_EQ(QByteArray::fromBase64(r["body_b64"].toString().toLatin1()), row.body);
    }
    ASSERT_TRUE(waitFor([&] { return dot.calls == 1; }));
    EXPECT_EQ(dot.key, "key-7");
}

// A server that takes a direct post and closes without a reply gets it once:
// the handler sees a failed reply, never a second copy of the report.
TEST_F(ApiRecordCheck, DirectPostsAreNeverSentTwice) {
    ASSERT_TRUE(service.addRule(HttpMatch().path("/vo-api/big-live/lesson/live/9/uploadLessonLiveRecord"),
                                HttpReply(200).json(QJsonObject{{"code", "0"}})));
    ASSERT_TRUE(service.addRule(HttpMatch().path(kAiSavePath), HttpReply(200).close()));
    ASSERT_TRUE(service.addRule(HttpMatch().path(kRecordPath), HttpReply(200).close()));
    SignalRecorder<QString, QString> sent(api.get(), &CKtNetworkRequest::sigSendFinished);
    SignalRecorder<QString, bool> normal(api.get(), &CKtNetworkRequest::sigIsRemoteRecordNormal);
    // The first one leaves a kept-alive connection for the next ones to reuse.
    ASSERT_TRUE(QMetaObject::invokeMethod(api.get(), "onSendFileList",
                                          Q_ARG(QList<QString>, {"f"}), Q_ARG(QString, "9")));
    ASSERT_TRUE(waitFor([&] { return sent.count() == 1; }));
    api->onSendAiLessonInfo(R"({"lessonId":"88"})", "88");
    invoke("onRequestIsRecordNormal");
    ASSERT_TRUE(waitFor([&] { return normal.count() == 1; }));
    settle(300);
    EXPECT_EQ(service.stats().total, 3);
    EXPECT_EQ(sent.count(), 1);
    // A check that could not be read asks for the upload.
    EXPECT_FALSE(std::get<1>(normal.calls.at(0)));
}

TEST_F(ApiRecordCheck, RecordCheckAnswers) {
    auto data = [](const QJsonValue& v) {
        return HttpReply(200).json(
            QJsonObject{{"code", "0"}, {"data", QJsonObject{{"liveRecordNormal", v}}}});
    };
    struct Row {
        const char* what;
        HttpReply reply;
        bool normal;
        const char* logPart;
    };
    const Row rows[] = {
        {"true", data(true), true, nullptr},
        {"false", data(false), false, nullptr},
        {"number 1", data(1), true, nullptr},
        {"number 0", data(0), false, nullptr},
        {"text yes", data("yes"), true, nullptr},
        {"text FALSE", data("FALSE"), false, nullptr},
        {"text 0", data("0"), false, nullptr},
        {"empty text", data(""), false, nullptr},
        {"null", data(QJsonValue()), false, nullptr},
        {"no member", HttpReply(200).json(QJsonObject{{"data", QJsonObject{{"x", true}}}}), false,
         nullptr},
        {"no data", HttpReply(200).json(QJsonObject{{"code", "0"}}), false, nullptr},
        {"data not an object", HttpReply(200).json(QJsonObject{{"data", true}}), false, nullptr},
        // A check that cannot be read never reports the recording as sound.
        {"not JSON", HttpReply(200).body("<html>"), false, "error_from_json"},
        {"empty body", HttpReply(200).body(""), false, "error_from_json"},
        {"JSON array", HttpReply(200).json(QJsonArray{true}), false, "not_json"},
        {"HTTP 500",
         HttpReply(500).json(QJsonObject{{"data", QJsonObject{{"liveRecordNormal", true}}}}), false,
         "error :"},
        {"connection closed", HttpReply(200).close(), false, "error :"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LogCapture log;
        const auto calls = recordCheck(row.reply);
        ASSERT_EQ(calls.size(), 1u);
        // The checked lesson, though the lesson record was cleared meanwhile.
        EXPECT_EQ(std::get<0>(calls.at(0)), "88");
        EXPECT_EQ(std::get<1>(calls.at(0)), row.normal);
        if (row.logPart) {
            EXPECT_TRUE(log.contains(row.logPart)) << log.text().toStdString();
        }
    }
}

TEST_F(ApiRecordCheck, FailedUploadLessons) {
    const QJsonArray lessons{QJsonObject{{"lessonId", 88}, {"aiLessonNeedUpload", true}},
                             QJsonObject{{"lessonId", "7"}}};
    struct Row {
        const char* what;
        HttpReply reply;
        int emits;
        QVariantList list;
        const char* logPart;
    };
    const Row rows[] = {
        {"code text 0", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", lessons}}), 1,
         lessons.toVariantList(), "==onRequestIsAiNormalFinished"},
        {"code number 0", HttpReply(200).json(QJsonObject{{"code", 0}, {"data", lessons}}), 1,
         lessons.toVariantList(), "==onRequestIsAiNormalFinished"},
        {"data not an array",
         HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"a", 1}}}}), 1,
         QVariantList(), "==onRequestIsAiNormalFinished"},
        {"no data", HttpReply(200).json(QJsonObject{{"code", 0.0}}), 1, QVariantList(),
         "==onRequestIsAiNormalFinished"},
        {"code 1",
         HttpReply(200).json(QJsonObject{{"code", "1"}, {"data", lessons}}),
         0,
         {},
         "==onRequestIsAiNormalFinished"},
        {"no code",
         HttpReply(200).json(QJsonObject{{"data", lessons}}),
         0,
         {},
         "==onRequestIsAiNormalFinished"},
        {"not JSON", HttpReply(200).body("{bad"), 0, {}, "==parse json error"},
        {"empty object", HttpReply(200).body("{}"), 0, {}, "==parse json null or empty"},
        {"HTTP 502",
         HttpReply(502).json(QJsonObject{{"code", "0"}, {"data", lessons}}),
         0,
         {},
         "error :"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(HttpMatch().path(kAiPath), row.reply);
        LogCapture log;
        SignalRecorder<QList<QVariant>> state(api.get(),
                                              &CKtNetworkRequest::sigThisTeacherLessonState);
        invoke("onRequestIsAiNormal");
        EXPECT_TRUE(waitFor([&] { return log.contains(row.logPart); })) << log.text().toStdString();
        settle(50);
        EXPECT_TRUE(log.contains("==onRequestIsAiNormal"));
        ASSERT_EQ(state.count(), row.emits);
        if (row.emits) {
            EXPECT_EQ(std::get<0>(state.calls.at(0)), row.list);
        }
    }
}

TEST_F(ApiRecordCheck, SendResults) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool accepted;
    };
    const Row rows[] = {
        {"code text 0", HttpReply(200).json(QJsonObject{{"code", "0"}}), true},
        {"code number 0", HttpReply(200).json(QJsonObject{{"code", 0}}), false},
        {"code 1", HttpReply(200).json(QJsonObject{{"code", "1"}}), false},
        {"not JSON", HttpReply(200).body("ok"), false},
        {"JSON array", HttpReply(200).json(QJsonArray{"0"}), false},
        {"HTTP 500", HttpReply(500).json(QJsonObject{{"code", "0"}}), false},
    };
    for (const Row& row : rows) {
        for (bool ai : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (ai ? " ai" : " replay"));
            ASSERT_TRUE(service.reset());
            service.addRule(row.reply);
            LogCapture log;
            SignalRecorder<QString, QString> sent(api.get(), &CKtNetworkRequest::sigSendFinished);
            if (ai)
                api->onSendAiLessonInfo(R"({"lessonId":"L-9","recordVideos":[]})", "L-9");
            else
                ASSERT_TRUE(QMetaObject::invokeMethod(api.get(), "onSendFileList",
                                                      Q_ARG(QList<QString>, {"f"}),
                                                      Q_ARG(QString, "L-9")));
            // Every way out of the handler signals or names the handler in the log.
            const char* slot = ai ? "CKtNetworkRequest::onAiSendFinished"
                                  : "CKtNetworkRequest::onReplaySendFinished";
            EXPECT_TRUE(waitFor([&] { return sent.count() > 0 || log.contains(slot); }))
                << log.text().toStdString();
            settle(50);
            ASSERT_EQ(sent.count(), row.accepted ? 1 : 0);
            if (row.accepted) {
                EXPECT_EQ(std::get<0>(sent.calls.at(0)), "L-9");
                EXPECT_EQ(std::get<1>(sent.calls.at(0)), ai ? "ai" : "replay");
                EXPECT_TRUE(log.contains(ai ? "==send ai finished code = 0"
                                            : "==send replay finished code = 0"))
                    << log.text().toStdString();
            }
        }
    }
}

TEST_F(ApiRecordCheck, TagUploadResults) {
    struct Row {
        const char* what;
        HttpReply reply;
        bool ok;
        const char* message;
        const char* path;
    };
    const Row rows[] = {
        {"accepted", HttpReply(200).json(QJsonObject{{"code", "0"}, {"message", "ok"}}), true, "ok",
         "/tmp/mark-1.png"},
        {"refused", HttpReply(200).json(QJsonObject{{"code", "1"}, {"message", "x"}}), false, "x",
         "/tmp/mark-1.png"},
        {"code as a number", HttpReply(200).json(QJsonObject{{"code", 0}, {"message", 5}}), false,
         "", "/tmp/mark-1.png"},
        {"server error page",
         HttpReply(200).body("<html><h1>HTTP Status 500 – Internal Server Error</h1></html>"),
         false, "Server Error", "/tmp/mark-1.png"},
        {"other page", HttpReply(200).body("<html>http status 500</html>"), false, "",
         "/tmp/mark-1.png"},
        {"JSON array", HttpReply(200).json(QJsonArray{1}), false, "", "/tmp/mark-1.png"},
        {"HTTP 500", HttpReply(500).body("HTTP Status 500"), false, "", ""},
        {"connection closed", HttpReply(200).close(), false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LogCapture log;
        const auto calls = tagResult(row.reply);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<0>(calls.at(0)), row.ok);
        EXPECT_EQ(std::get<1>(calls.at(0)), row.message);
        EXPECT_EQ(std::get<2>(calls.at(0)), row.path);
    }
}

TEST_F(ApiRecordCheck, HandlersWithoutAReplyDoNotCrash) {
    SignalRecorder<QString, bool> normal(api.get(), &CKtNetworkRequest::sigIsRemoteRecordNormal);
    SignalRecorder<bool, QString, QString> tag(api.get(), &CKtNetworkRequest::sigAddTagFinished);
    SignalRecorder<QString, QString> sent(api.get(), &CKtNetworkRequest::sigSendFinished);
    SignalRecorder<QList<QVariant>> state(api.get(), &CKtNetworkRequest::sigThisTeacherLessonState);
    LogCapture log;
    for (const char* slot : {"onRequestIsRecordNormalFinished", "onRequestIsAiNormalFinished",
                             "onReplaySendFinished", "onAiSendFinished", "onFileUploadFinished"})
        invoke(slot);
    // Failure outcomes: the record check needs an upload, the tag upload failed.
    ASSERT_EQ(normal.count(), 1);
    EXPECT_EQ(std::get<0>(normal.calls.at(0)), "88");
    EXPECT_FALSE(std::get<1>(normal.calls.at(0)));
    ASSERT_EQ(tag.count(), 1);
    EXPECT_FALSE(std::get<0>(tag.calls.at(0)));
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(log.all().filter("called without a network reply").size(), 5);
}

TEST_F(ApiRecordCheck, LogsLeaveTheTokenOut) {
    service.addRule(HttpReply(500).body("access_token=SECRET9 in page"));
    LogCapture log;
    api->onSendAiLessonInfo(R"({"access_token":"SECRET9","lessonId":"1"})", "1");
    api->postDotInfoTo1V1("{}", "k", nullptr, nullptr);
    invoke("onRequestIsAiNormal");
    ASSERT_TRUE(service.waitForRequests(3));
    EXPECT_TRUE(waitFor([&] { return log.all().filter("error :").size() >= 2; }))
        << log.text().toStdString();
    EXPECT_TRUE(log.contains("==onSendAiLessonInfo"));
    EXPECT_TRUE(log.contains("== postDotInfoTo1V1 key: k"));
    EXPECT_FALSE(log.contains("SECRET9")) << log.text().toStdString();
    EXPECT_FALSE(log.contains("secret")) << log.text().toStdString();
}

}  // namespace

#include "api_recordcheck_test.moc"

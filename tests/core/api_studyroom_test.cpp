// Self-study room and micro-lecture requests as the service sees them.
#include "api_groupb_testutil.h"

#include "api/microlecturesnapshotparams.h"

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

class ApiStudyRoom : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        if (HasFatalFailure()) return;
        core()->m_courseInfo.lessonId = 8123;
    }

    static MicroLecture lecture(int videoId) {
        MicroLecture m;
        m.videoId = videoId;
        m.videoName = "name-" + QString::number(videoId);
        m.videoUrl = "https://v.test/" + QString::number(videoId);
        m.videoDuration = 61;
        m.videoImage = "img";
        return m;
    }
    static StudyRoomVideoInfo video(const QString& id) {
        StudyRoomVideoInfo v;
        v.id = id;
        v.playUrl = "https://play.test/v.m3u8";
        v.thumbnailImage = "https://img.test/t.png";
        v.localText = "LOCAL-KEY";
        v.liveRecordUploadStatus = 2;
        v.durationSeconds = 1800;
        return v;
    }
};

TEST_F(ApiStudyRoom, RequestShapes) {
    NetTestReceiver receiver;
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* method;
        const char* path;
        QList<QPair<QString, QString>> query;
        const char* types;
    };
    const int status = 2;
    const QList<QPair<QString, QString>> token{{"access_token", kToken}};
    const Row rows[] = {
        {"room status", [&] { api->setStudyRoomStatus(status, &receiver, kReceiverSlot); }, "POST",
         "/vo-api/vo-lec/selfStudyRoom/update/roomStatus", token,
         "id:number status:number voSource:string"},
        {"upload status",
         [&] { api->sendStudyRoomUploadStatus(video("8123"), &receiver, kReceiverSlot); }, "POST",
         "/vo-api/vo-lec/selfStudyRoom/update/recordUploadStatus", token,
         "durationSeconds:number id:number liveRecordUploadStatus:number playUrl:string "
         "thumbnailImage:string voSource:string"},
        {"micro lectures",
         [&] { api->getMicroLectureList(&receiver, kReceiverSlot); },
         "GET",
         "/vo-api/vo-lec/selfStudyRoom/micro/lesson/list",
         {{"lessonId", "8123"}, {"access_token", kToken}},
         ""},
        {"snapshot",
         [&] {
             api->saveMicroLectureSnapshot(8123, {lecture(5), lecture(-1)}, &receiver,
                                           kReceiverSlot);
         },
         "POST", "/vo-api/vo-lec/selfStudyRoom/micro/snapshot/add", token,
         "ctlVersion:string lessonId:number lessonItemSnapshotDtos:array pid:string "
         "platform:string "
         "timestamp:string voSource:string"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        row.call();
        const QJsonObject r = onlyRequest();
        EXPECT_EQ(r["method"].toString(), row.method);
        EXPECT_EQ(r["path"].toString(), row.path);
        EXPECT_EQ(queryItems(r), row.query);
        EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
        if (QString(row.method) == "GET") {
            EXPECT_TRUE(r["body"].toString().isEmpty());
        } else {
            EXPECT_FALSE(r["body"].toString().contains(' '));
            EXPECT_EQ(typesText(jsonTypes(bodyObject(r))), row.types);
        }
    }
    EXPECT_TRUE(waitFor([&] { return receiver.answers.size() == 4; }));
}

TEST_F(ApiStudyRoom, BodyValues) {
    setRole(kRoles[0]);  // a student: only the room status follows the role
    api->setStudyRoomStatus(3, nullptr, nullptr);
    QJsonObject body = bodyObject(onlyRequest());
    EXPECT_EQ(body["id"].toDouble(), 8123);
    EXPECT_EQ(body["status"].toDouble(), 3);
    EXPECT_EQ(body["voSource"].toString(), "1040");

    ASSERT_TRUE(service.reset());
    api->sendStudyRoomUploadStatus(video("8123"), nullptr, nullptr);
    const QJsonObject r = onlyRequest();
    body = bodyObject(r);
    EXPECT_EQ(body["id"].toDouble(), 8123);
    EXPECT_EQ(body["liveRecordUploadStatus"].toDouble(), 2);
    EXPECT_EQ(body["playUrl"].toString(), "https://play.test/v.m3u8");
    EXPECT_EQ(body["thumbnailImage"].toString(), "https://img.test/t.png");
    EXPECT_EQ(body["durationSeconds"].toDouble(), 1800);
    EXPECT_EQ(body["voSource"].toString(), "1039");
    EXPECT_FALSE(r["body"].toString().contains("LOCAL-KEY"));

    ASSERT_TRUE(service.reset());
    api->saveMicroLectureSnapshot(77, {lecture(5), lecture(-1), lecture(12)}, nullptr, nullptr);
    const QJsonObject s = onlyRequest();
    body = bodyObject(s);
    EXPECT_EQ(body["ctlVersion"].toString(), "1.1.12");
    EXPECT_EQ(body["lessonId"].toDouble(), 77);  // the argument, not the session's lesson
    EXPECT_EQ(body["pid"].toString(), "11783");
    EXPECT_EQ(body["platform"].toString(), "QT");
    EXPECT_TRUE(isRecentSeconds(body["timestamp"]));
    EXPECT_EQ(body["voSource"].toString(), "1039");
    EXPECT_EQ(
        QJsonDocument(body["lessonItemSnapshotDtos"].toArray()).toJson(QJsonDocument::Compact),
        R"([{"joinLessonId":5},{"joinLessonId":-1},{"joinLessonId":12}])");
    // The duration as a value (":61"): the bare digits can be in the timestamp.
    for (const char* hidden : {"name-5", "v.test", "img", ":61"})
        EXPECT_FALSE(s["body"].toString().contains(hidden)) << hidden;
}

TEST_F(ApiStudyRoom, RoomStatusVoSourceByRole) {
    for (const Role& role : kRoles) {
        SCOPED_TRACE(std::string(role.client) + "/" + role.self);
        ASSERT_TRUE(service.reset());
        setRole(role);
        api->setStudyRoomStatus(2, nullptr, nullptr);
        api->sendStudyRoomUploadStatus(video("1"), nullptr, nullptr);
        api->saveMicroLectureSnapshot(1, {}, nullptr, nullptr);
        ASSERT_TRUE(service.waitForRequests(3));
        for (const QJsonValue& v : service.requests()) {
            const QJsonObject r = v.toObject();
            const bool room = r["path"].toString().endsWith("roomStatus");
            EXPECT_EQ(bodyObject(r)["voSource"].toString(), room ? role.voSource : "1039")
                << r["path"].toString().toStdString();
        }
    }
}

TEST_F(ApiStudyRoom, UploadStatusIdReadAsDecimal) {
    struct Row {
        const char* id;
        double sent;
    };
    const Row rows[] = {{"8123", 8123},
                        {"", 0},
                        {"abc", 0},
                        {"12abc", 0},
                        {"0x10", 0},
                        {"-4", -4},
                        {"4294967296", 4294967296.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(service.reset());
        api->sendStudyRoomUploadStatus(video(row.id), nullptr, nullptr);
        const QJsonObject body = bodyObject(onlyRequest());
        EXPECT_TRUE(body["id"].isDouble());
        EXPECT_EQ(body["id"].toDouble(), row.sent);
    }
}

TEST_F(ApiStudyRoom, EmptySnapshotAndParams) {
    api->saveMicroLectureSnapshot(9, {}, nullptr, nullptr);
    const QJsonObject body = bodyObject(onlyRequest());
    EXPECT_TRUE(body["lessonItemSnapshotDtos"].isArray());
    EXPECT_TRUE(body["lessonItemSnapshotDtos"].toArray().isEmpty());

    const MicroLectureSnapshotParams p("2.0", 3, {lecture(4)});
    const QJsonObject own = QJsonDocument::fromJson(p.toJson().toUtf8()).object();
    EXPECT_EQ(own["ctlVersion"].toString(), "2.0");
    EXPECT_EQ(own["lessonId"].toDouble(), 3);
}

TEST_F(ApiStudyRoom, LogsLeaveTheTokenOut) {
    LogCapture log;
    StudyRoomVideoInfo v = video("31");
    v.playUrl = "https://play.test/v.m3u8?access_token=PLAYSECRET";
    api->sendStudyRoomUploadStatus(v, nullptr, nullptr);
    api->getMicroLectureList(nullptr, nullptr);
    ASSERT_TRUE(service.waitForRequests(2));
    const QStringList upload = log.all().filter("== sendStudyRoomUploadStatus");
    ASSERT_EQ(upload.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(upload.at(0).contains("31 2 https://play.test/v.m3u8?access_token="))
        << upload.at(0).toStdString();
    const QStringList list = log.all().filter("CKtNetworkRequest::getMicroLectureList");
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(
        list.at(0).contains("/vo-lec/selfStudyRoom/micro/lesson/list?lessonId=8123&access_token="))
        << list.at(0).toStdString();
    EXPECT_FALSE(log.contains("PLAYSECRET"));
    EXPECT_FALSE(log.contains("secret"));
}

TEST_F(ApiStudyRoom, AnswersReachTheCallerAsTheTransportGivesThem) {
    service.addRule(HttpMatch().path("/vo-api/vo-lec/selfStudyRoom/micro/lesson/list"),
                    HttpReply(200).json(QJsonObject{
                        {"code", "0"}, {"data", QJsonArray{QJsonObject{{"videoId", 1}}}}}));
    service.addRule(HttpMatch().path("/vo-api/vo-lec/selfStudyRoom/update/roomStatus"),
                    HttpReply(503).body("busy"));
    NetTestReceiver receiver;
    api->getMicroLectureList(&receiver, kReceiverSlot);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
    api->setStudyRoomStatus(2, &receiver, kReceiverSlot);
    ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 2; }));
    EXPECT_EQ(receiver.answers.at(0).response.code(), 0);
    EXPECT_EQ(receiver.answers.at(0).response.data().toArray().size(), 1);
    EXPECT_EQ(receiver.answers.at(1).response.code(), 10002);
}

}  // namespace

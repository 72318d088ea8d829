// Course resources: the request as the service sees it, and what an answer
// leaves in the session's courseware record and signals.
#include "api_groupb_testutil.h"

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

const char* const kPath = "/vo-api/vo-lec/preClass/courseLesson/selectLessonBeforeLive";

class ApiCourseResource : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        if (HasFatalFailure()) return;
        CourseInfo& c = core()->m_courseInfo;
        c.classId = 501;
        c.lessonId = 9001;
        c.reserved17 = 77;
        c.lessonName = QString::fromUtf8("数学 \"第1课\"");
        core()->m_loginInfo.reserved5 = "prod-42";
    }

    // Signals of one answer, in the order they came.
    struct Seen {
        QStringList order;
        QList<QPair<bool, bool>> lecture;
        QList<int> errors;
        QList<bool> loadedDuringSignals;
    };

    // Sends one operation, answers it with `reply` and waits for its last signal.
    Seen answer(bool syncOrx, const HttpReply& reply) {
        Seen seen;
        EXPECT_TRUE(service.reset());
        service.addRule(HttpMatch().path(kPath), reply);
        CourseWareInfo* info = &core()->m_courseWareInfo;
        QList<QMetaObject::Connection> c;
        c << QObject::connect(api.get(), &CKtNetworkRequest::sigLectureResult, [&](bool b, bool a) {
            seen.order << "lecture";
            seen.lecture << qMakePair(b, a);
            seen.loadedDuringSignals << info->resourcesLoaded;
        });
        c << QObject::connect(api.get(), &CKtNetworkRequest::sigCourseRequestFinished, [&] {
            seen.order << "finished";
            seen.loadedDuringSignals << info->resourcesLoaded;
        });
        c << QObject::connect(api.get(), &CKtNetworkRequest::sigCourseRequestSyncOrxFinished, [&] {
            seen.order << "syncOrx";
            seen.loadedDuringSignals << info->resourcesLoaded;
        });
        c << QObject::connect(api.get(), &CKtNetworkRequest::sigCourseRequestError, [&](int code) {
            seen.order << "error";
            seen.errors << code;
        });
        if (syncOrx)
            api->queryCourseResourceInfoSyncOrx();
        else
            api->queryCourseResourceInfo();
        const QString last = syncOrx ? "syncOrx" : "finished";
        EXPECT_TRUE(
            waitFor([&] { return seen.order.contains(last) || seen.order.contains("error"); }));
        settle(50);  // nothing more may follow
        for (const auto& conn : c) QObject::disconnect(conn);
        return seen;
    }

    static QJsonObject fullData() {
        return QJsonObject{
            {"coursewareForTeacherDtoList",
             QJsonArray{
                 QJsonObject{{"id", "d1"},
                             {"tessonId", "t1"},
                             {"name", "Lesson.PDF"},
                             {"lesHash", "h1"},
                             {"docContent", "a,b,c"}},
                 QJsonObject{
                     {"id", "d2"}, {"name", "slides.pptx"}, {"lesHash", "h2"}, {"docContent", ""}},
                 QJsonValue(17),
             }},
            {"beforePdfData", QJsonObject{{"name", "before.pdf"},
                                          {"lesHash", "hb"},
                                          {"docContentList", QJsonArray{"p1", "p2", "p3", "p4"}}}},
            {"coursewareVideos",
             QJsonArray{
                 QJsonObject{{"deleted", true},
                             {"fileName", "intro"},
                             {"status", 2},
                             {"id", 7},
                             {"lessonId", "9001"},
                             {"videoFile", "https://v.test/a/intro.MP4?sig=x?y"},
                             {"videoFileFormat", "mp4"}},
                 QJsonObject{{"videoFile", "https://v.test/song.mp3"},
                             {"id", "8"},
                             {"status", 1.5},
                             {"deleted", 1}},
             }},
            {"eduLiveOrxDto", QJsonObject{{"content", "orx-content"},
                                          {"coursewareHfiveId", 4321},
                                          {"name", "orx"},
                                          {"stuCoursewareId", 99}}},
            {"classType", 5},
            {"orxUrl", "https://orx.test/x"},
        };
    }

    static HttpReply ok(const QJsonValue& data) {
        QJsonObject body{{"code", "0"}, {"message", "ok"}};
        if (!data.isUndefined()) body["data"] = data;
        return HttpReply(200).json(body);
    }
};

TEST_F(ApiCourseResource, RequestShapeOfBothOperations) {
    struct Row {
        bool syncOrx;
        Role role;
    };
    const Row rows[] = {
        {false, kRoles[0]}, {true, kRoles[1]}, {false, kRoles[2]}, {true, kRoles[3]}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.syncOrx ? "syncOrx " : "plain ") + row.role.client + "/" +
                     row.role.self);
        ASSERT_TRUE(service.reset());
        setRole(row.role);
        if (row.syncOrx)
            api->queryCourseResourceInfoSyncOrx();
        else
            api->queryCourseResourceInfo();
        const QJsonObject r = onlyRequest();
        EXPECT_EQ(r["method"].toString(), "POST");
        EXPECT_EQ(r["path"].toString(), kPath);
        EXPECT_EQ(queryItems(r), (QList<QPair<QString, QString>>{{"access_token", kToken}}));
        EXPECT_EQ(KtVoTest::HttpService::header(r, "Content-Type"), "application/json");
        const QString text = r["body"].toString();
        EXPECT_FALSE(text.contains('\n'));
        const QJsonObject body = bodyObject(r);
        const QMap<QString, QString> types{{"classId", "string"},       {"ctlVersion", "string"},
                                           {"demandVersion", "string"}, {"lessonId", "string"},
                                           {"eduLessonId", "string"},   {"lessonName", "string"},
                                           {"pid", "string"},           {"platform", "string"},
                                           {"timestamp", "string"},     {"voSource", "string"}};
        EXPECT_EQ(typesText(jsonTypes(body)), typesText(types));
        EXPECT_EQ(body["classId"].toString(), "501");
        EXPECT_EQ(body["lessonId"].toString(), "9001");
        EXPECT_EQ(body["eduLessonId"].toString(), "77");
        EXPECT_EQ(body["ctlVersion"].toString(), "1.1.12");
        EXPECT_EQ(body["demandVersion"].toString(), "2.4");
        EXPECT_EQ(body["lessonName"].toString(), QString::fromUtf8("数学 \"第1课\""));
        // The login's product, not the fixed "11783" of the other requests.
        EXPECT_EQ(body["pid"].toString(), "prod-42");
        EXPECT_EQ(body["platform"].toString(), "Windows_NT");
        EXPECT_TRUE(isRecentSeconds(body["timestamp"])) << text.toStdString();
        EXPECT_EQ(body["voSource"].toString(), row.role.voSource);
    }
}

TEST_F(ApiCourseResource, IdsAreSentAsUnsignedText) {
    core()->m_courseInfo.classId = -2;
    core()->m_courseInfo.lessonId = 0;
    core()->m_courseInfo.reserved17 = -1;
    api->queryCourseResourceInfo();
    const QJsonObject body = bodyObject(onlyRequest());
    EXPECT_EQ(body["classId"].toString(), "4294967294");
    EXPECT_EQ(body["lessonId"].toString(), "0");
    EXPECT_EQ(body["eduLessonId"].toString(), "4294967295");
}

TEST_F(ApiCourseResource, StudentAnswerFillsTheCoursewareRecord) {
    setRole(kRoles[0]);
    core()->m_courseWareInfo.orxInfo.pageNo = 12;
    core()->m_courseWareInfo.orxInfo.page = 5;
    core()->m_courseWareInfo.whiteboardType = 2;
    core()->m_courseWareInfo.pageNo = 3;
    const Seen seen = answer(false, ok(fullData()));
    EXPECT_EQ(seen.order, (QStringList{"lecture", "finished"}));
    ASSERT_EQ(seen.lecture.size(), 1);
    EXPECT_EQ(seen.lecture.at(0), qMakePair(false, true));  // no after-class handout

    const CourseWareInfo& info = core()->m_courseWareInfo;
    ASSERT_EQ(info.documents.size(), 3);
    const CourseWareForTeacher& d1 = info.documents.at(0);
    EXPECT_EQ(d1.id, "d1");
    EXPECT_EQ(d1.tessonId, "t1");
    EXPECT_EQ(d1.name, "Lesson.PDF");
    EXPECT_EQ(d1.docType, 1);
    EXPECT_EQ(d1.lesHash, "h1");
    EXPECT_EQ(d1.docContent, "a,b,c");
    EXPECT_EQ(d1.pageTotal, 3);
    EXPECT_EQ(d1.page, 1);
    EXPECT_FALSE(d1.current);
    EXPECT_EQ(d1.currentTime, 0);
    EXPECT_EQ(QJsonDocument::fromJson(d1.rawJson.toUtf8()).object(),
              fullData()["coursewareForTeacherDtoList"].toArray().at(0).toObject());
    EXPECT_FALSE(d1.rawJson.contains('\n'));
    const CourseWareForTeacher& d2 = info.documents.at(1);
    EXPECT_EQ(d2.docType, 0);
    EXPECT_EQ(d2.pageTotal, 1);  // an empty docContent is one page
    EXPECT_TRUE(d2.tessonId.isEmpty());
    // An element that is not an object still adds an empty document.
    const CourseWareForTeacher& d3 = info.documents.at(2);
    EXPECT_TRUE(d3.id.isEmpty() && d3.name.isEmpty() && d3.lesHash.isEmpty());
    EXPECT_EQ(d3.pageTotal, 1);
    EXPECT_EQ(d3.rawJson, "{}");

    EXPECT_EQ(info.beforeClassDoc.name, "before.pdf");
    EXPECT_EQ(info.beforeClassDoc.lesHash, "hb");
    EXPECT_EQ(info.beforeClassDoc.pageTotal, 4);
    EXPECT_EQ(info.beforeClassDoc.docType, 1);
    EXPECT_TRUE(info.beforeClassDoc.id.isEmpty());
    EXPECT_TRUE(info.beforeClassDoc.docContent.isEmpty());
    EXPECT_TRUE(info.afterClassDoc.lesHash.isEmpty());
    EXPECT_EQ(info.afterClassDoc.pageTotal, CourseWareForTeacher().pageTotal);

    ASSERT_EQ(info.videos.size(), 2);
    const CourseWareVideo& v1 = info.videos.at(0);
    EXPECT_TRUE(v1.deleted);  // stored like any other
    EXPECT_EQ(v1.fileName, "intro");
    EXPECT_EQ(v1.status, 2);
    EXPECT_EQ(v1.id, 7);
    EXPECT_EQ(v1.lessonId, "9001");
    EXPECT_EQ(v1.videoFile, "https://v.test/a/intro.MP4");
    EXPECT_EQ(v1.mediaKind, 3);
    EXPECT_EQ(v1.videoFileFormat, "mp4");
    EXPECT_TRUE(v1.rawJson.contains('\n'));  // indented
    EXPECT_EQ(QJsonDocument::fromJson(v1.rawJson.toUtf8()).object()["videoFile"].toString(),
              "https://v.test/a/intro.MP4?sig=x?y");
    const CourseWareVideo& v2 = info.videos.at(1);
    EXPECT_EQ(v2.mediaKind, 2);
    EXPECT_EQ(v2.id, 0);       // text id
    EXPECT_EQ(v2.status, 0);   // not a whole number
    EXPECT_FALSE(v2.deleted);  // a number is no boolean

    EXPECT_EQ(info.orxInfo.page, 1);
    EXPECT_EQ(info.orxInfo.pageNo, 12);  // kept across answers
    EXPECT_EQ(info.orxInfo.content, "orx-content");
    EXPECT_EQ(info.orxInfo.coursewareHfiveId, 4321);
    EXPECT_EQ(info.orxInfo.stuCoursewareId, 99);
    EXPECT_EQ(info.orxInfo.name, "orx");
    EXPECT_EQ(info.orxUrl, "https://orx.test/x");
    EXPECT_EQ(core()->m_courseInfo.classType, 5);
    EXPECT_TRUE(info.resourcesLoaded);
    // Members that belong to the board are left alone.
    EXPECT_EQ(info.whiteboardType, 2);
    EXPECT_EQ(info.pageNo, 3);
}

TEST_F(ApiCourseResource, HandoutsByRoleAndProgress) {
    struct Row {
        const char* what;
        Role role;
        const char* progress;
        const char* beforeHash;
        int beforePages;
        QPair<bool, bool> lecture;
    };
    const Row rows[] = {
        {"student", kRoles[0], "PRE_LESSON", "hb", 4, {false, false}},
        {"tutor", kRoles[2], "IN_LESSON", "hb", 4, {false, false}},
        {"teacher before the lesson: first document",
         kRoles[1],
         "PRE_LESSON",
         "h1",
         3,
         {false, true}},
        {"teacher in the lesson: default handout", kRoles[1], "IN_LESSON", "", 1, {true, true}},
    };
    QJsonObject data = fullData();
    data["afterPdfData"] = QJsonObject{{"name", "after.doc"}, {"lesHash", "ha"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setRole(row.role);
        core()->m_courseInfo.progress = row.progress;
        core()->m_courseWareInfo = CourseWareInfo();
        const Seen seen = answer(false, ok(data));
        const CourseWareInfo& info = core()->m_courseWareInfo;
        EXPECT_EQ(info.beforeClassDoc.lesHash, row.beforeHash);
        EXPECT_EQ(info.beforeClassDoc.pageTotal, row.beforePages);
        const bool teacher =
            QString(row.role.client) == "TEACHER" && QString(row.role.self).isEmpty();
        EXPECT_EQ(info.afterClassDoc.lesHash, teacher ? "" : "ha");
        if (!teacher) {
            EXPECT_EQ(info.afterClassDoc.docType, 0);
            EXPECT_EQ(info.afterClassDoc.pageTotal, 0);  // no "docContentList"
        }
        if (row.lecture.first || row.lecture.second) {
            EXPECT_EQ(seen.order, (QStringList{"lecture", "finished"}));
            EXPECT_EQ(seen.lecture.value(0), row.lecture);
        } else {
            EXPECT_EQ(seen.order, (QStringList{"finished"}));
        }
    }
}

TEST_F(ApiCourseResource, SyncOrxSignalsInOrderAndLoadedFlagAfterThem) {
    setRole(kRoles[0]);
    Seen seen = answer(true, ok(fullData()));
    EXPECT_EQ(seen.order, (QStringList{"lecture", "finished", "syncOrx"}));
    EXPECT_EQ(seen.loadedDuringSignals, (QList<bool>{false, false, false}));
    EXPECT_TRUE(core()->m_courseWareInfo.resourcesLoaded);

    seen = answer(false, ok(fullData()));
    EXPECT_EQ(seen.order, (QStringList{"lecture", "finished"}));
    EXPECT_EQ(seen.loadedDuringSignals, (QList<bool>{true, true}));  // earlier value
}

TEST_F(ApiCourseResource, AnswerWithoutUsableDataResetsEverything) {
    const QJsonValue datas[] = {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null),
                                QJsonValue("text"), QJsonArray{1, 2}, QJsonObject()};
    for (const QJsonValue& data : datas) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"d", data}}).toJson().toStdString());
        setRole(kRoles[0]);
        core()->m_courseInfo.classType = 4;
        answer(false, ok(fullData()));
        ASSERT_FALSE(core()->m_courseWareInfo.documents.isEmpty());

        LogCapture log;
        const Seen seen = answer(false, ok(data));
        const CourseWareInfo& info = core()->m_courseWareInfo;
        EXPECT_EQ(seen.order, (QStringList{"lecture", "finished"}));
        EXPECT_EQ(seen.lecture.value(0), qMakePair(true, true));
        EXPECT_TRUE(info.documents.isEmpty());
        EXPECT_TRUE(info.videos.isEmpty());
        EXPECT_TRUE(info.beforeClassDoc.name.isEmpty());
        EXPECT_TRUE(info.orxInfo.content.isEmpty());
        EXPECT_EQ(info.orxInfo.coursewareHfiveId, 0);
        EXPECT_TRUE(info.orxUrl.isEmpty());
        EXPECT_EQ(core()->m_courseInfo.classType, 0);
        EXPECT_TRUE(log.contains("in QueryCourseResourseResponseBody:"));
        if (!data.isObject()) {
            EXPECT_TRUE(log.contains("the data is not an object")) << log.text().toStdString();
        }
    }
}

TEST_F(ApiCourseResource, FailedAnswersOnlyReportTheCode) {
    struct Row {
        const char* what;
        HttpReply reply;
        int code;
    };
    const Row rows[] = {
        {"service code", HttpReply(200).json(QJsonObject{{"code", "1001"}, {"message", "no"}}),
         1001},
        {"err code", HttpReply(200).json(QJsonObject{{"code", "ERR_X"}}), 10000},
        {"HTTP 500 without JSON", HttpReply(500).body("oops"), 10002},
        {"closed connection", HttpReply(200).close(), 10002},
    };
    setRole(kRoles[0]);
    answer(false, ok(fullData()));
    const int documents = core()->m_courseWareInfo.documents.size();
    for (const Row& row : rows) {
        for (bool syncOrx : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (syncOrx ? " syncOrx" : ""));
            LogCapture log;
            const Seen seen = answer(syncOrx, row.reply);
            EXPECT_EQ(seen.order, (QStringList{"error"}));
            EXPECT_EQ(seen.errors.value(0), row.code);
            EXPECT_EQ(core()->m_courseWareInfo.documents.size(), documents);
            EXPECT_EQ(core()->m_courseInfo.classType, 5);
            const char* slot = syncOrx
                                   ? "CKtNetworkRequest::onRequestCourseResourceInfoSyncOrxFinished"
                                   : "CKtNetworkRequest::onRequestCourseResourceInfoFinished";
            EXPECT_EQ(log.all().filter(slot).size(), 1) << log.text().toStdString();
            EXPECT_FALSE(log.contains(kToken)) << log.text().toStdString();
        }
    }
}

TEST_F(ApiCourseResource, RawJsonDropsEscapes) {
    setRole(kRoles[0]);
    QJsonObject data{{"coursewareForTeacherDtoList",
                      QJsonArray{QJsonObject{{"name", "say \"hi\""}, {"docContent", "c:\\x"}}}},
                     {"eduLiveOrxDto", QJsonObject{{"content", "{\"q\":1}"}}}};
    answer(false, ok(data));
    const CourseWareInfo& info = core()->m_courseWareInfo;
    ASSERT_EQ(info.documents.size(), 1);
    EXPECT_EQ(info.documents.at(0).name, "say \"hi\"");
    EXPECT_EQ(info.documents.at(0).rawJson, R"({"docContent":"c:\x","name":"say "hi""})");
    EXPECT_EQ(info.orxInfo.rawJson, R"({"content":"{"q":1}"})");
}

TEST_F(ApiCourseResource, NumbersAreWholeJsonNumbersOnly) {
    struct Row {
        QJsonValue value;
        int expected;
    };
    const Row rows[] = {{12, 12},
                        {12.0, 12},
                        {-3, -3},
                        {3.5, 0},
                        {"12", 0},
                        {1e12, 0},
                        {QJsonValue(QJsonValue::Null), 0},
                        {true, 0},
                        {2147483647.0, 2147483647}};
    setRole(kRoles[0]);
    for (const Row& row : rows) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"v", row.value}}).toJson().toStdString());
        answer(false, ok(QJsonObject{{"classType", row.value},
                                     {"eduLiveOrxDto", QJsonObject{{"coursewareHfiveId", row.value},
                                                                   {"name", "after"}}}}));
        EXPECT_EQ(core()->m_courseInfo.classType, row.expected);
        EXPECT_EQ(core()->m_courseWareInfo.orxInfo.coursewareHfiveId, row.expected);
        // A null or text value never spills into the next member.
        EXPECT_EQ(core()->m_courseWareInfo.orxInfo.name, "after");
    }
}

}  // namespace

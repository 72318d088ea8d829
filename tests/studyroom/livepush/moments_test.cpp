// The automatic screenshots from the classroom window (offscreen): the limit
// of five saved pictures, a tile still waiting for its first frame, who never
// takes a picture, and the results by upload type at the loopback service
// and the scripted Socket.IO server.
#include "momentfixture.h"

#include "core/csocketcontrol.h"
#include "logcapture.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <rapidjson/document.h>

#include <algorithm>

using namespace MomentTest;

namespace {

using WonderfulMoment = MomentFixture;

constexpr char kReportPath[] = "/vo-bc/courseReport/newReport/saveReportScreenShot";

// The report requests the service received, their bodies in order.
QList<QJsonObject> reports(KtVoTest::HttpService& http) {
    QList<QJsonObject> out;
    for (const QJsonValue& r : http.requests())
        if (r.toObject().value("path").toString() == QLatin1String(kReportPath))
            out.append(QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object());
    return out;
}

}  // namespace

TEST_F(WonderfulMoment, NeedsCaptureFollowsTheSavedCounts) {
    CWonderfulMoment moment;
    const struct Row {
        const char* name;
        QMap<QString, int> saved;  // ON_TABLE pictures the service saved, by student
        QStringList ids;
        bool needed;
    } rows[] = {
        {"an empty list", {}, {}, false},
        {"all at five", {{"a", 5}, {"b", 5}}, {"a", "b"}, false},
        {"one at four", {{"a", 5}, {"b", 4}}, {"a", "b"}, true},
        {"one without a count", {{"a", 5}}, {"a", "b"}, true},
        {"beyond five", {{"a", 7}}, {"a"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CWonderfulMoment counted;
        for (auto it = row.saved.begin(); it != row.saved.end(); ++it)
            for (int i = 0; i < it.value(); ++i)
                counted.onSaveReportScreenShotFinished(QStringLiteral("ON_TABLE"), {it.key()});
        EXPECT_EQ(counted.needsCapture(QStringLiteral("ON_TABLE"), row.ids), row.needed);
        // The counts are per kind: a wall picture still counts for everyone.
        EXPECT_EQ(counted.needsCapture(QStringLiteral("ON_WALL"), row.ids), !row.ids.isEmpty());
    }
    moment.onSaveReportScreenShotFinished(QStringLiteral("PRAISE"), {"s1", "s2"});
    moment.onSaveReportScreenShotFinished(QStringLiteral("PRAISE"), {"s1"});
    EXPECT_EQ(moment.savedCount(QStringLiteral("s1"), QStringLiteral("PRAISE")), 2);
    EXPECT_EQ(moment.savedCount(QStringLiteral("s2"), QStringLiteral("PRAISE")), 1);
    EXPECT_EQ(moment.savedCount(QStringLiteral("s2"), QStringLiteral("ON_TABLE")), 0);
}

TEST_F(WonderfulMoment, AWaitingTileIsReportedButNoPictureIsTaken) {
    KtVoTest::LogCapture log;
    windowWithTiles(ClassroomTest::Role::Teacher, {"A", "B", "wD"});
    ASSERT_NE(moment(), nullptr);
    showFrames({"A", "wD"});  // B still waits
    clearTracked();
    moment()->onStudentFirstImageDisplay(VoClientGlobal::TABLE, QStringLiteral("A"));
    const QStringList ids = trackedIds();
    EXPECT_EQ(ids.count(QStringLiteral("on_table_auto_screen")), 1);
    EXPECT_EQ(ids.count(QStringLiteral("on_wall_auto_screen")), 1);
    EXPECT_TRUE(moment()->pendingPictures().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("==grabWindowImage filePath")));
    for (CCameraDisplayWidget* tile : window()->studentCameras())
        EXPECT_FALSE(tile->isAutoScreenshotTaken()) << tile->userId().toStdString();
}

// Only the teacher holding the class takes pictures: reported, not taken.
TEST_F(WonderfulMoment, NoPictureWithoutTheTeacherHoldingTheClass) {
    const struct Row {
        const char* name;
        ClassroomTest::Role role;
        const char* progress;
        QStringList tiles;
    } rows[] = {
        {"a student", ClassroomTest::Role::Student, "IN_LESSON", {"A"}},
        {"the teacher before the lesson", ClassroomTest::Role::Teacher, "PRE_LESSON", {"A"}},
        {"a tutor holding it", ClassroomTest::Role::Tutor, "PRE_LESSON", {"A"}},
        {"no tiles", ClassroomTest::Role::Teacher, "IN_LESSON", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoTest::LogCapture log;
        windowWithTiles(row.role, row.tiles, QString::fromLatin1(row.progress));
        showFrames(row.tiles);
        if (row.role != ClassroomTest::Role::Teacher)
            EXPECT_EQ(moment(), nullptr) << "only a teacher's window makes the object";
        // One made by hand on that window takes none either.
        CWonderfulMoment* made = moment() ? moment() : new CWonderfulMoment(window());
        clearTracked();
        PraiseInfo praise;
        PraiseUserInfo praised;
        praised.userId = QStringLiteral("A");
        praise.praiseInfos.append(praised);
        made->captureMoment(praise);
        EXPECT_EQ(trackedCount(QStringLiteral("thumbs_up_auto_screen")), 1);
        EXPECT_TRUE(made->pendingPictures().isEmpty());
        EXPECT_FALSE(log.contains(QStringLiteral("==grabWindowImage filePath")));
    }
}

// A stage picture's result: one report per remembered moment, the address
// as it comes; a report confirmed with the text "0" counts once per student
// and kind, any other answer not at all.
TEST_F(WonderfulMoment, APictureIsReportedPerMomentAndConfirmedOnesCount) {
    ASSERT_TRUE(startHttp());
    const struct Row {
        const char* name;
        KtVoTest::HttpReply reply;
        const char* url;
        int counted;
    } rows[] = {
        {"confirmed", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "0"}}),
         "https://test-bucket.r1.example/4242/p.png", 1},
        {"a number code", KtVoTest::HttpReply(200).json(QJsonObject{{"code", 0}}),
         "https://test-bucket.r1.example/4242/q.png", 0},
        {"refused", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "500"}}), "", 0},
        {"a server error", KtVoTest::HttpReply(502).json(QJsonObject{{"code", "0"}}), "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(http->reset());
        ASSERT_TRUE(http->addRule(KtVoTest::HttpMatch().path(QString::fromLatin1(kReportPath)),
                                  row.reply));
        CAulinMainWindow* w = windowWithTiles(ClassroomTest::Role::Teacher, {"A", "wB"});
        w->show();
        showFrames({"A", "wB"});
        WidgetTest::flushEvents();
        moment()->onStudentFirstImageDisplay(VoClientGlobal::TABLE, QStringLiteral("A"));
        const QMap<QString, QList<WonderfulMomentEvent>> pending = moment()->pendingPictures();
        ASSERT_EQ(pending.size(), 1) << "the offscreen window is grabbed";
        const QString path = pending.firstKey();
        OSSUploadInfo result;
        result.uploadType = OSSUploadInfo::UploadType_WonderfulMoment;
        result.filePath = path;
        result.url = QString::fromLatin1(row.url);
        moment()->onOSSImageUploadFinished(result);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return reports(*http).size() >= 2; }, 10000))
            << "both moments are reported";
        // The two requests go out together: the service may take either first.
        QList<QJsonObject> sent = reports(*http);
        ASSERT_EQ(sent.size(), 2);
        std::sort(sent.begin(), sent.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("shotType").toString() < b.value("shotType").toString();
        });
        EXPECT_EQ(sent[0].value("shotType").toString(), QStringLiteral("ON_TABLE"));
        EXPECT_EQ(sent[0].value("stuIds").toArray(), QJsonArray{"A"});
        EXPECT_EQ(sent[0].value("stuName").toArray(), QJsonArray{"A"});
        EXPECT_EQ(sent[1].value("shotType").toString(), QStringLiteral("ON_WALL"));
        EXPECT_EQ(sent[1].value("stuIds").toArray(), QJsonArray{"wB"});
        for (const QJsonObject& body : sent) {
            EXPECT_EQ(body.value("shotUrl").toString(), QString::fromLatin1(row.url));
            EXPECT_EQ(body.value("lessonId").toString(), QStringLiteral("4242"));
        }
        EXPECT_TRUE(moment()->pendingPictures().isEmpty());
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return http->stats().inFlight == 0; }, 5000));
        KtVoTest::runEventsFor(100);  // the replies reach the moment
        EXPECT_EQ(moment()->savedCount(QStringLiteral("A"), QStringLiteral("ON_TABLE")), row.counted);
        EXPECT_EQ(moment()->savedCount(QStringLiteral("wB"), QStringLiteral("ON_WALL")), row.counted);
        // The same result again is nobody's any more.
        moment()->onOSSImageUploadFinished(result);
        KtVoTest::runEventsFor(100);
        EXPECT_EQ(reports(*http).size(), 2);
        QFile::remove(path);
    }
}

// Answer pictures go to the signalling server by their scene; without an
// activity, and for the other kinds, nothing is sent.
TEST_F(WonderfulMoment, AnswerPicturesGoToTheServerByTheirScene) {
    windowWithTiles(ClassroomTest::Role::Teacher, {}, QStringLiteral("IN_LESSON"), true);
    ASSERT_NE(moment(), nullptr);
    const size_t mark = serverMark();
    const struct Row {
        int type;
        const char* activity;
    } rows[] = {{OSSUploadInfo::UploadType_Answer, "a-1"},
                {OSSUploadInfo::UploadType_AnswerOrx, "q-9"},
                {OSSUploadInfo::UploadType_Answer, ""},
                {OSSUploadInfo::UploadType_Screenshot, "s-3"},
                {OSSUploadInfo::UploadType_StudyRoomFirstFrame, "f-4"}};
    for (const Row& row : rows) {
        OSSUploadInfo result;
        result.uploadType = row.type;
        result.filePath = QStringLiteral("/tmp/answer.png");
        result.url = QStringLiteral("https://b.r1.example/4242/%1.png").arg(row.type);
        result.activityId = QString::fromLatin1(row.activity);
        moment()->onOSSImageUploadFinished(result);
    }
    // A last request makes sure every earlier one arrived.
    CSocketControl::instance()->wallUsers(-1);
    ASSERT_TRUE(waitServerEvent("wall_users#1.15.0", mark));
    QStringList sent;
    for (const KtVoSioTest::Record& r : syncedRecords()) {
        if (r.ev() != "event" || r.str("name") != "interact_scene_screenshot") continue;
        const rapidjson::Value* args = r.get("args");
        ASSERT_TRUE(args && args->IsArray() && !args->Empty() && (*args)[0].IsObject());
        const rapidjson::Value& body = (*args)[0];
        sent << QStringLiteral("%1 %2 %3")
                    .arg(QString::fromUtf8(body["screenshotUrl"].GetString()),
                         QString::fromUtf8(body["activityId"].GetString()),
                         QString::fromUtf8(body["sceneType"].GetString()));
    }
    EXPECT_EQ(sent, (QStringList{"https://b.r1.example/4242/2.png a-1 QUESTION_MACHINE",
                                 "https://b.r1.example/4242/3.png q-9 ORX_EXAM"}));
}

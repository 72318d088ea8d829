// The media bridge's events in the classroom window: the RTC engine
// stand-in's users' frames and levels reach the tiles of their users, state
// codes and statistics become hints, flags, tracking and the device state the
// server gets, link reports drive the network handling, and the own join
// posts the device report to the loopback HTTP service.
#include "classroomtest.h"
#include "pktest.h"

#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cktagoracontrol.h"
#include "core/csocketcontrol.h"
#include "crealtimevoicewidget.h"
#include "cslidemsgwidget.h"
#include "cstudentheaditem.h"
#include "cvideopkmanager.h"
#include "net/networkdetection.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <vector>

using namespace ClassroomTest;

namespace {

constexpr char kAppId[] = "0123456789abcdef0123456789abcdef";

KtUserInfo stageUser(const QString& id, const QString& role = QStringLiteral("STUDENT")) {
    KtUserInfo u;
    u.userId = id;
    u.name = QStringLiteral("U") + id;
    u.role = role;
    u.online = true;
    u.onMic = true;
    u.onVideo = true;
    return u;
}

KtRtcTest::RemoteUser remote(uint uid, int width, int height, int level) {
    KtRtcTest::RemoteUser r;
    r.uid = uid;
    r.width = width;
    r.height = height;
    r.fps = 30;
    r.audioLevel = level;
    return r;
}

}  // namespace

class MediaEvents : public ClassroomFixture {
protected:
    // A student tile in the window's list. The window's own stage path makes
    // them once the stage area lands; here the list is filled directly.
    CCameraDisplayWidget* addStudentTile(const QString& id, int positionKind) {
        auto* tile = new CCameraDisplayWidget(1, positionKind, stageUser(id), window(), window());
        auto& tiles = const_cast<QList<CCameraDisplayWidget*>&>(window()->studentCameras());
        tiles.append(tile);
        return tile;
    }

    static void join(uint uid) {
        CKtAgoraControl* bridge = CKtAgoraControl::instance();
        if (!bridge->isInitialized()) {
            ASSERT_TRUE(bridge->initAgoraSDK(QString::fromLatin1(kAppId), true));
        }
        RtcRoomInfo room;
        room.roomId = 4712;
        room.uid = static_cast<int>(uid);
        room.appId = QString::fromLatin1(kAppId);
        room.token = QStringLiteral("tok-rtc");
        bridge->joinChannel(room);
        ASSERT_TRUE(KtVoTest::waitFor([bridge] { return bridge->isInChannel(); }, 10000));
    }

    // The audio, video and network flags of every device state the server
    // got from `from` on, waiting for the window's marker request first so
    // that nothing sent before it is still on the way.
    std::vector<DeviceState> deviceStatesAtServer(size_t from) {
        const size_t marker = serverMark();
        window()->onObtainMastery();
        EXPECT_TRUE(waitServerEvent("obtain_mastery", marker));
        std::vector<DeviceState> out;
        const auto all = syncedRecords();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].ev() != "event" || all[i].str("name") != "emit_to_role") continue;
            const rapidjson::Value* args = all[i].get("args");
            if (!args || !args->IsArray() || args->Empty() || !(*args)[0].IsObject()) continue;
            const rapidjson::Value& body = (*args)[0];
            if (!body.HasMember("eventName") || !body["eventName"].IsString() ||
                std::string(body["eventName"].GetString()) != "device_state_change")
                continue;
            const rapidjson::Value& data = body["data"];
            DeviceState s;
            s.audio = data["audio"].GetBool();
            s.video = data["video"].GetBool();
            s.network = data["network"].GetBool();
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(MediaEvents, StandInUsersFramesAndLevelsReachOnlyTheirTiles) {
    beforeWindow = [] {
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
    };
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    // The lecturer 501 and two students; 399 is on stage without media.
    KtRtcTest::addRemoteUser(remote(501, 320, 100, 128));
    KtRtcTest::addRemoteUser(remote(301, 320, 240, 255));
    KtRtcTest::addRemoteUser(remote(302, 640, 360, 0));
    CCameraDisplayWidget* s301 = addStudentTile(QStringLiteral("301"), 0);
    CCameraDisplayWidget* s302 = addStudentTile(QStringLiteral("302"), 1);
    CCameraDisplayWidget* s399 = addStudentTile(QStringLiteral("399"), 0);
    CCameraDisplayWidget* lecturer = w->lecturerCamera();
    ASSERT_NE(lecturer, nullptr);
    w->createRealTimeVoiceWidget();
    // Voice heads of 301 and, to show that the lecturer's level stays out,
    // of the lecturer's id too.
    {
        KtSimpleUserInfo v301;
        v301.userId = QStringLiteral("301");
        KtSimpleUserInfo v501;
        v501.userId = QStringLiteral("501");
        w->realTimeVoiceWidget()->updateVoiceUsers({v301, v501});
    }
    // A running PK seats 301 and, to show that the lecturer's media stay
    // out, the lecturer's id too.
    PkTest::pkIn(CVideoPKManager::RUNNING, PkTest::pkUsers({"301"}), PkTest::pkUsers({"501"}));
    CCameraDisplayWidget* seat301 = PkTest::pkSeat(QStringLiteral("301"))->videoTile();
    CCameraDisplayWidget* seat501 = PkTest::pkSeat(QStringLiteral("501"))->videoTile();
    ASSERT_NE(seat301, nullptr);
    ASSERT_NE(seat501, nullptr);

    join(100);
    w->assignLecturer(stageUser(QStringLiteral("501"), QStringLiteral("TEACHER")));
    ASSERT_EQ(lecturer->userId(), QStringLiteral("501"));
    CKtAgoraControl::instance()->subscribeControl(
        KtGlobal::SubscribeType::USER_LIST,
        {stageUser(QStringLiteral("301")), stageUser(QStringLiteral("302"))});

    const auto scaled = [](CCameraDisplayWidget* t, int width, int height) {
        return QSize(t->frameView()->width(), height * t->frameView()->width() / width);
    };
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            return s301->isFirstImageShown() && s302->isFirstImageShown() &&
                   s301->volumeLevel() == 10 && lecturer->volumeLevel() == 5 &&
                   seat301->isFirstImageShown() && seat301->volumeLevel() == 10 &&
                   lecturer->frameView()->image().size() == scaled(lecturer, 320, 100);
        },
        10000))
        << s301->volumeLevel() << " " << lecturer->volumeLevel();
    EXPECT_EQ(s301->frameView()->image().size(), scaled(s301, 320, 240));
    EXPECT_EQ(s302->frameView()->image().size(), scaled(s302, 640, 360));
    EXPECT_EQ(s302->volumeLevel(), 0);
    EXPECT_FALSE(s399->isFirstImageShown());
    EXPECT_TRUE(s399->frameView()->image().isNull());
    EXPECT_EQ(s399->volumeLevel(), 0);

    // The students' media also go to the PK seats and the voice panel; the
    // lecturer's never do.
    EXPECT_EQ(seat301->frameView()->image().size(), scaled(seat301, 320, 240));
    EXPECT_FALSE(seat501->isFirstImageShown());
    EXPECT_EQ(seat501->volumeLevel(), 0);
    const auto litBars = [&](const char* id) {
        int lit = 0;
        CStudentHeadItem* item = w->realTimeVoiceWidget()->findVoiceItem(QLatin1String(id));
        if (!item) return -1;
        for (QLabel* bar : item->levelBars())
            if (bar->styleSheet().contains(QLatin1String("#44D27D"))) ++lit;
        return lit;
    };
    EXPECT_EQ(litBars("301"), 5);
    EXPECT_EQ(litBars("501"), 0);

    // Without a PK the seats get nothing.
    CVideoPKManager::instance()->setPKState(CVideoPKManager::IDLE);
    const QImage shown = seat301->frameView()->image();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    emit CKtAgoraControl::instance()->sigAgoraImageRender(301, picture);
    QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    EXPECT_EQ(seat301->frameView()->image(), shown);
}

TEST_F(MediaEvents, StateCodesByRoleAndLesson) {
    constexpr int kNone = -1;
    struct Row {
        Role role;
        bool flexibleAi;
        int code;
        const char* text;
        int slide;  // hint kind shown, or kNone
        bool audioBefore, audioAfter;
        bool videoBefore, videoAfter;
        bool networkBefore, networkAfter;
        const char* tracked;  // ids in order, comma-joined
        const char* errno_;   // "agoraErrno" or "err" of the last event, or null
        int reports;          // device states the server gets
    } rows[] = {
        {Role::Teacher, false, 0, "", CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL, true, true, true,
         true, true, true, "", nullptr, 0},
        {Role::Student, false, 1, "", CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL, true, true, true,
         true, true, true, "", nullptr, 0},
        {Role::Tutor, false, 2, "", CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL, true, true, true, true,
         true, true, "", nullptr, 0},
        {Role::Student, false, 3, "", CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL, true, true, true,
         true, true, true, "", nullptr, 0},
        {Role::Student, false, 5, "", kNone, false, true, true, true, true, true,
         "rpsuccess,revpublish", nullptr, 1},
        {Role::Teacher, false, 5, "", kNone, false, true, true, true, true, true,
         "rpsuccess,revpublish", nullptr, 0},
        {Role::Student, false, 4, "1234", kNone, true, false, true, true, true, true,
         "rpfailure,revpublish", "1234", 1},
        {Role::Student, false, 6, "7", kNone, true, true, true, false, true, true,
         "rpfailure,revpublish", "7", 1},
        {Role::Student, false, 7, "", kNone, true, true, false, true, true, true,
         "rpsuccess,revpublish", nullptr, 1},
        {Role::Student, false, 8, "", CSlideMsgWidget::SLIDE_NETWORK_FAIR, true, true, true, true,
         false, true, "", nullptr, 1},
        {Role::Student, false, 9, "", kNone, true, true, true, true, false, true, "", nullptr, 1},
        {Role::Student, false, 10, "", kNone, true, true, true, true, true, true, "", nullptr, 1},
        {Role::Student, false, 11, "uid:3", kNone, true, true, true, true, true, true,
         "rsfailure,revsubscribe", "uid:3", 0},
        {Role::Student, false, 14, "", kNone, true, true, true, true, true, true,
         "rssuccess,revsubscribe", nullptr, 0},
        {Role::Student, false, 15, "", kNone, false, false, true, true, true, true, "", nullptr,
         0},
        {Role::Student, false, -1, "", kNone, false, false, true, true, true, true, "", nullptr,
         0},
        {Role::Student, true, 5, "", kNone, false, false, true, true, true, true, "", nullptr, 0},
        {Role::Student, true, 3, "", kNone, true, true, true, true, true, true, "", nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " role " << static_cast<int>(r.role)
                                        << " flexible " << r.flexibleAi);
        beforeWindow = [&r] { CKtVoCore::instance()->m_courseInfo.flexibleRoom = r.flexibleAi; };
        CAulinMainWindow* w =
            makeWindow(r.role, r.flexibleAi ? Lesson::Ai : Lesson::Small, true, true);
        DeviceState& own = CKtVoCore::instance()->m_courseInfo.deviceState;
        own.audio = r.audioBefore;
        own.video = r.videoBefore;
        own.network = r.networkBefore;
        const size_t mark = serverMark();
        clearTracked();
        emit CKtAgoraControl::instance()->sigAgoraStateChanged(r.code, QString::fromUtf8(r.text));

        if (r.slide == kNone) {
            EXPECT_EQ(w->slideMsgWidget(), nullptr);
        } else {
            ASSERT_NE(w->slideMsgWidget(), nullptr);
            EXPECT_EQ(w->slideMsgWidget()->currentType(), r.slide);
        }
        EXPECT_EQ(own.audio, r.audioAfter);
        EXPECT_EQ(own.video, r.videoAfter);
        EXPECT_EQ(own.network, r.networkAfter);
        const QList<Tracked> events = tracked();
        QStringList ids;
        for (const Tracked& t : events) ids.append(t.id);
        EXPECT_EQ(ids.join(','), QString::fromLatin1(r.tracked));
        if (!events.isEmpty()) {
            const QMap<QString, QString>& params = events.last().params;
            const QString key = r.code >= 11 ? QStringLiteral("err") : QStringLiteral("agoraErrno");
            EXPECT_EQ(params.value(key), QString::fromUtf8(r.errno_ ? r.errno_ : ""));
            EXPECT_EQ(params.contains(key), r.errno_ != nullptr);
            const char* action = r.code == 11                ? "remoteAudio"
                                 : r.code == 4 || r.code == 5 ? "localAudio"
                                 : r.code == 6 || r.code == 7 ? "localVideo"
                                                              : "";
            EXPECT_EQ(params.value(QStringLiteral("action")), QString::fromLatin1(action));
        }
        const std::vector<DeviceState> states = deviceStatesAtServer(mark);
        ASSERT_EQ(states.size(), static_cast<size_t>(r.reports));
        if (r.reports) {
            EXPECT_EQ(states.back().audio, r.audioAfter);
            EXPECT_EQ(states.back().video, r.videoAfter);
            EXPECT_EQ(states.back().network, r.networkAfter);
        }
    }
}

TEST_F(MediaEvents, StatisticsBecomeTrackingEvents) {
    struct Row {
        int code;
        const char* text;
        const char* id;  // event sent, or null for none
        std::vector<std::pair<const char*, const char*>> params;
        bool stampsJoinTime;
    } rows[] = {
        {0, "u-9|1234", "joincsuccess", {{"user_id", "u-9"}, {"time", "json_int|1234"}}, true},
        {0, "u-9", nullptr, {}, false},
        {1, "room|100", "joinc", {{"info", "room|100"}}, false},
        {2, "e2", "local_videoStats", {{"state", "jsonbool|false"}, {"error", "e2"}}, false},
        {3, "e3", "local_audioStats", {{"state", "jsonbool|false"}, {"error", "e3"}}, false},
        {4, "e4", "remote_videoStats", {{"state", "jsonbool|false"}, {"error", "e4"}}, false},
        {5, "e5", "remote_audioStats", {{"state", "jsonbool|false"}, {"error", "e5"}}, false},
        {6, "3|4", "net_quality", {{"txQuality", "json_int|3"}, {"rxQuality", "json_int|4"}},
         false},
        {6, "3|", nullptr, {}, false},
        {6, "1|2|3", nullptr, {}, false},
        {7, "20|40", "net_test", {{"lastmileDelay", "json_int|20"}, {"gatewayRtt", "json_int|40"}},
         false},
        {8, "1003|bad device", "agora_error",
         {{"error", "json_int|1003"}, {"result", "bad device"}, {"api", ""}}, true},
        {9, "17", "channel_joinError", {{"code", "17"}}, false},
        {10, "0|5", "net_stats", {{"code", "json_int|0"}, {"type", "5"}}, false},
        {10, "1", nullptr, {}, false},
        {11, "a|b", nullptr, {}, false},
        {-1, "a|b", nullptr, {}, false},
    };
    makeWindow(Role::Teacher, Lesson::Small, false);
    CKtVoCore* core = CKtVoCore::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " text " << r.text);
        core->m_trackInfo.lastRtcEventMs = 0;
        clearTracked();
        emit CKtAgoraControl::instance()->sigAgoraTrackStatic(r.code, QString::fromUtf8(r.text));
        const QList<Tracked> events = tracked();
        if (!r.id) {
            EXPECT_TRUE(events.isEmpty());
        } else {
            ASSERT_EQ(events.size(), 1);
            EXPECT_EQ(events[0].id, QString::fromLatin1(r.id));
            QMap<QString, QString> want;
            for (const auto& p : r.params)
                want.insert(QString::fromLatin1(p.first), QString::fromUtf8(p.second));
            EXPECT_EQ(events[0].params, want);
        }
        EXPECT_EQ(core->m_trackInfo.lastRtcEventMs != 0, r.stampsJoinTime);
    }
}

TEST_F(MediaEvents, ARepeatedNetworkStateReportsOnce) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, true, true);
    DeviceState& own = CKtVoCore::instance()->m_courseInfo.deviceState;
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    struct Step {
        KtGlobal::NetworkState state;
        bool network;  // the flag afterwards
        size_t reports;
    } steps[] = {
        {KtGlobal::NetworkState::UNKNOWN, true, 0},   // the state the window starts from
        {KtGlobal::NetworkState::GOOD, true, 1},
        {KtGlobal::NetworkState::GOOD, true, 0},
        {KtGlobal::NetworkState::VERY_BAD, false, 1},
        {KtGlobal::NetworkState::UNKNOWN, false, 1},  // leaves the flag
        {KtGlobal::NetworkState::BAD, true, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.state));
        const size_t mark = serverMark();
        emit bridge->sigNetworkState(s.state);
        EXPECT_EQ(w->lastNetworkState(), static_cast<int>(s.state));
        EXPECT_EQ(own.network, s.network);
        const std::vector<DeviceState> states = deviceStatesAtServer(mark);
        ASSERT_EQ(states.size(), s.reports);
        if (s.reports) {
            EXPECT_EQ(states.back().network, s.network);
        }
    }
}

TEST_F(MediaEvents, NetworkDetectionCountsOnlyOutsideTheChannel) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, true, false);
    // The tiles connect to the window's signal by its text.
    EXPECT_GE(w->metaObject()->indexOfSignal("sigHideBeautyPanel()"), 0);
    QSignalSpy beauty(w, SIGNAL(sigHideBeautyPanel()));
    CNetworkDetection* detection = CNetworkDetection::instance();
    CKtAgoraControl* bridge = CKtAgoraControl::instance();

    emit detection->sigNetworkStatusChanged(false);
    EXPECT_FALSE(w->networkAvailable());
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_NO_NETWORK);
    EXPECT_EQ(beauty.count(), 1);

    // In the channel the bridge's own reports decide.
    join(100);
    emit detection->sigNetworkStatusChanged(true);
    EXPECT_FALSE(w->networkAvailable());
    emit bridge->sigAgoraNetworkTypeChanged(true);
    EXPECT_TRUE(w->networkAvailable());
    EXPECT_TRUE(detection->getCurNetworkStatus());
    EXPECT_EQ(beauty.count(), 1);
    // Coming back refreshes the class, which leaves the channel and connects
    // again later; until then detection counts again.
    // Without the grey policy, which would ask the liveness check off the loopback.
    ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
    const bool grey = server.getNetJudgeGreyPoly();
    server.setNetJudgeGreyPoly(false);
    emit bridge->sigAgoraNetworkTypeChanged(false);
    server.setNetJudgeGreyPoly(grey);
    EXPECT_FALSE(w->networkAvailable());
    EXPECT_EQ(beauty.count(), 2);
}

TEST_F(MediaEvents, TheOwnJoinPostsTheDeviceReport) {
    ASSERT_TRUE(startHttp());
    beforeWindow = [] { CKtVoCore::instance()->m_loginInfo.selfUser.userId = QStringLiteral("100"); };
    makeWindow(Role::Student, Lesson::Small, false);
    const QString path = QStringLiteral("/vo-device/device/pushDeviceInfo");
    const auto deviceReports = [&] {
        QJsonArray out;
        for (const QJsonValue& v : http->requests())
            if (v.toObject().value(QStringLiteral("path")).toString().endsWith(path)) out.append(v);
        return out;
    };
    // Another user's join reports nothing.
    emit CKtAgoraControl::instance()->sigAgoraTrackStatic(0, QStringLiteral("555|10"));
    clearTracked();
    join(100);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !deviceReports().isEmpty(); }, 10000));
    EXPECT_EQ(trackedParams(QStringLiteral("joincsuccess")).value(QStringLiteral("user_id")),
              QStringLiteral("100"));
    EXPECT_NE(CKtVoCore::instance()->m_trackInfo.lastRtcEventMs, 0);

    const QJsonArray reports = deviceReports();
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(
            reports[0].toObject().value(QStringLiteral("body")).toString().toUtf8())
            .object()
            .value(QStringLiteral("data"))
            .toObject();
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    const struct {
        const char* key;
        KtGlobal::MediaType type;
        QString name;
    } kinds[] = {{"voiceInfo", KtGlobal::MediaType::MIC, bridge->getCurMicName()},
                 {"speakerInfo", KtGlobal::MediaType::SPEAKER, bridge->getCurSpeakerName()},
                 {"videoInfo", KtGlobal::MediaType::VIDEO, bridge->getCurCameraName()}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.key);
        const QJsonObject info = body.value(QLatin1String(k.key)).toObject();
        EXPECT_EQ(info.value(QStringLiteral("currentid")).toString(),
                  bridge->getCurDeviceID(k.type));
        EXPECT_EQ(info.value(QStringLiteral("currentname")).toString(), k.name);
    }
}

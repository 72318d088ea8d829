// The core requests as the server receives them: event name with its suffix,
// keys, JSON types (integers without, doubles with a fraction) and values, all
// in the exact packet text; and the requests that send nothing.
#include "corerequests_testutil.h"

#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

class CoreRequests : public CoreRequestsTest {
protected:
    void SetUp() override {
        CoreRequestsTest::SetUp();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseWareInfo.clear();
        core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        core->setInDrillRoom(false);
    }
};

struct Row {
    const char* label;
    std::function<void(CSocketControl*)> call;
    std::vector<const char*> packets;  // empty: nothing is sent
    bool ack = true;
};

MediaInfo sampleMedia() {
    MediaInfo m;
    m.mediaId = QStringLiteral("m1");
    m.mediaUrl = QStringLiteral("http://127.0.0.1/v.mp4");
    m.mediaName = QStringLiteral("v");
    m.left = 0.5;
    m.top = 12.25;
    m.width = 1234567.0;
    m.height = 0.1;
    m.fullScreen = true;
    m.paused = false;
    m.mediaProgress = 7;
    m.mediaProgressMillis = 7005;
    return m;
}

UserOnWallPos samplePos() {
    UserOnWallPos p;
    p.x = 10;
    p.y = 20;
    p.scaleLeft = 0.25f;
    p.scaleTop = 0.5f;
    p.scaleWidth = 0.75f;
    p.scaleHeight = 1.0f;
    return p;
}

const char kWallPos[] =
    R"("scaleHeight":1.0,"scaleLeft":0.25,"scaleTop":0.5,"scaleWidth":0.75,"x":10,"y":20})";

std::string wall(const char* event, const char* where) {
    return std::string(R"([")") + event + R"(",{"position":{"position":")" + where + "\"," +
           kWallPos + R"(,"userId":"u1"}])";
}

}  // namespace

TEST_F(CoreRequests, EveryRequestOnTheWire) {
    using MT = KtGlobal::MediaType;
    static const std::string onWall = wall("on_wall", "wall");
    static const std::string moveToTable = wall("move_position", "table");
    const MediaInfo media = sampleMedia();
    const UserOnWallPos pos = samplePos();
    ChatEmotion emotion;
    emotion.id = 3;
    emotion.seriesId = 1;
    emotion.content = QStringLiteral("http://127.0.0.1/e.png");
    emotion.previewContent = QStringLiteral("http://127.0.0.1/e-small.png");
    emotion.alt = QStringLiteral("smile");
    OrxSyncInfo sync;
    sync.orxInfo.coursewareHfiveId = 11;
    sync.orxInfo.stuCoursewareId = 22;
    sync.orxInfo.content = QStringLiteral("c");
    sync.orxInfo.name = QStringLiteral("n");
    sync.orxUrl = QStringLiteral("u");
    DeviceState state;
    state.audio = false;
    state.network = false;

    const std::vector<Row> rows = {
        {"initConnect",
         [](CSocketControl* c) { c->initConnect(true); },
         {R"(["init_connect",{}])"}},
        {"singleRequestInitConnect",
         [](CSocketControl* c) { c->singleRequestInitConnect(); },
         {R"(["init_connect",{}])"}},
        {"getCurrentUserConnect teacher",
         [](CSocketControl* c) { c->getCurrentUserConnect(true); },
         {R"(["current_user_connect",{"realm":"TEACHER"}])"}},
        {"getCurrentUserConnect tutor",
         [](CSocketControl* c) { c->getCurrentUserConnect(false); },
         {R"(["current_user_connect",{"realm":"TUTOR"}])"}},
        {"refreshCurrentUserConnect",
         [](CSocketControl* c) { c->refreshCurrentUserConnect(false); },
         {R"(["current_user_connect",{"realm":"TUTOR"}])"}},
        {"getRtcRoomParam",
         [](CSocketControl* c) { c->getRtcRoomParam(); },
         {R"(["rtc_room_param",{}])"}},
        {"pushAddr", [](CSocketControl* c) { c->pushAddr(); }, {R"(["push_addr"])"}},
        {"obtainMastery",
         [](CSocketControl* c) { c->obtainMastery(); },
         {R"(["obtain_mastery",{}])"}},
        {"startLesson", [](CSocketControl* c) { c->startLesson(); }, {R"(["start_lesson",{}])"}},
        {"endLesson", [](CSocketControl* c) { c->endLesson(); }, {R"(["end_lesson",{}])"}},
        {"closeRoom", [](CSocketControl* c) { c->closeRoom(); }, {R"(["close_room",{}])"}},
        {"switchToTutor",
         [](CSocketControl* c) { c->switchToTutor(); },
         {R"(["switch_to_tutor",{}])"}},
        {"agreeSwitchToTutor",
         [](CSocketControl* c) { c->agreeSwitchToTutor(); },
         {R"(["agree_switch_to_tutor",{}])"}},
        {"lecturerStatus",
         [](CSocketControl* c) { c->lecturerStatus(); },
         {R"(["lecturer_status",{}])"}},
        {"currentActivity",
         [](CSocketControl* c) { c->currentActivity(); },
         {R"(["current_activity"])"}},
        {"teacherResolution",
         [](CSocketControl* c) { c->teacherResolution(); },
         {R"(["emit_to_room_without_self",{"client":"QT","eventName":"teacher_resolution"}])"}},
        {"currWhiteboardData",
         [](CSocketControl* c) { c->currWhiteboardData(); },
         {R"(["current_whiteboard_data"])"}},
        {"handsUp", [](CSocketControl* c) { c->handsUp(); }, {R"(["hands_up"])"}},
        {"handsDown", [](CSocketControl* c) { c->handsDown(); }, {R"(["hands_down"])"}},
        {"signOn", [](CSocketControl* c) { c->signOn(); }, {R"(["sign_on"])"}},
        {"getReputations",
         [](CSocketControl* c) { c->getReputations(); },
         {R"(["get_reputations"])"}},
        {"resumeLiveRecord",
         [](CSocketControl* c) { c->resumeLiveRecord(); },
         {R"(["resume_live_record"])"}},
        {"suspendLiveRecord",
         [](CSocketControl* c) { c->suspendLiveRecord(); },
         {R"(["suspend_live_record"])"}},
        {"imitationLiveMeta",
         [](CSocketControl* c) { c->imitationLiveMeta(); },
         {R"(["imitation_live_meta"])"}},
        {"resetSpuList",
         [](CSocketControl* c) { c->resetSpuList(); },
         {R"(["reset_spu_list",{}])"}},
        {"rankGroupShow",
         [](CSocketControl* c) { c->rankGroupShow(); },
         {R"(["rank_group_show",{"appendSelfGroupRank":true}])"}},
        {"flexibleBlackboardData", [](CSocketControl* c) { c->flexibleBlackboardData(); }, {}},
        {"offChatList", [](CSocketControl* c) { c->offChatList(); }, {R"(["off_chat_list",{}])"}},
        {"virtualCommodityList",
         [](CSocketControl* c) { c->virtualCommodityList(); },
         {R"(["virtual_commodity_list"])"}},
        {"timerClose", [](CSocketControl* c) { c->timerClose(); }, {R"(["timer_close",{}])"}},
        {"praise users",
         [](CSocketControl* c) {
             c->praise({QStringLiteral("u1"), QStringLiteral("u2")}, 3, QStringLiteral("fly"),
                       QPoint(3, 4), QStringLiteral("THUMB"), QStringLiteral("quiz"));
         },
         {R"(["praise",{"moveType":"fly","posX":3.0,"posY":4.0,"praiseType":"THUMB","praiseUserIds":["u1","u2"],"scene":"quiz"}])"}},
        {"praise group, no scene",
         [](CSocketControl* c) {
             c->praise({}, 2, QStringLiteral("fly"), QPoint(0, -5), QStringLiteral("THUMB"),
                       QString());
         },
         {R"(["praise",{"groupSeq":2,"moveType":"fly","posX":0.0,"posY":-5.0,"praiseType":"THUMB"}])"}},
        {"praise nobody", [](CSocketControl* c) { c->praise({}, -1, {}, QPoint(), {}, {}); }, {}},
        {"onTable user and group",
         [](CSocketControl* c) { c->onTable(QStringLiteral("u1"), 3); },
         {R"(["on_table",{"userId":"u1"}])"}},
        {"onTable group 0",
         [](CSocketControl* c) { c->onTable(QString(), 0); },
         {R"(["on_table",{"groupSeq":0}])"}},
        {"onTable nobody -1", [](CSocketControl* c) { c->onTable(QString(), -1); }, {}},
        {"onTable nobody -2", [](CSocketControl* c) { c->onTable(QString(), -2); }, {}},
        {"offTable nobody -1", [](CSocketControl* c) { c->offTable(QString(), -1); }, {}},
        {"offTable group -2",
         [](CSocketControl* c) { c->offTable(QString(), -2); },
         {R"(["off_table",{"groupSeq":-2}])"}},
        {"onWall",
         [&](CSocketControl* c) { c->onWall(QStringLiteral("u1"), pos); },
         {onWall.c_str()}},
        {"offWall",
         [](CSocketControl* c) { c->offWall(QStringLiteral("u1")); },
         {R"(["off_wall",{"userId":"u1"}])"}},
        {"movePosition to table",
         [&](CSocketControl* c) { c->movePosition(QStringLiteral("u1"), true, pos); },
         {moveToTable.c_str()}},
        {"wallUsers group",
         [](CSocketControl* c) { c->wallUsers(2); },
         {R"(["wall_users#1.15.0",{"groupSeq":2}])"}},
        {"wallUsers -1",
         [](CSocketControl* c) { c->wallUsers(-1); },
         {R"(["wall_users#1.15.0",{"groupSeq":null}])"}},
        {"openRTVoice user",
         [](CSocketControl* c) { c->openRTVoice(QStringLiteral("u1"), 5); },
         {R"(["open_rt_voice",{"userId":"u1"}])"}},
        {"openRTVoice group",
         [](CSocketControl* c) { c->openRTVoice(QString(), 4); },
         {R"(["open_rt_voice",{"groupSeq":4}])"}},
        {"openRTVoice nobody", [](CSocketControl* c) { c->openRTVoice(QString(), -1); }, {}},
        {"closeRTVoice",
         [](CSocketControl* c) { c->closeRTVoice(QStringLiteral("u1")); },
         {R"(["close_rt_voice",{"userId":"u1"}])"}},
        {"student mic off by ids",
         [](CSocketControl* c) {
             c->mediaControlStudent(MT::MIC, true, {QStringLiteral("u1")}, -1);
         },
         {R"(["off_user_mic",{"userIds":["u1"]}])"}},
        {"student mic v2 on by group",
         [](CSocketControl* c) { c->mediaControlStudent(MT::MIC_V2, false, {}, 2); },
         {R"(["on_user_mic#2.3.0",{"groupSeq":2}])"}},
        {"student video off by group",
         [](CSocketControl* c) { c->mediaControlStudent(MT::VIDEO, true, {}, 0); },
         {R"(["off_user_video",{"groupSeq":0}])"}},
        {"student speaker",
         [](CSocketControl* c) {
             c->mediaControlStudent(MT::SPEAKER, true, {QStringLiteral("u1")}, 1);
         },
         {}},
        {"student nobody",
         [](CSocketControl* c) { c->mediaControlStudent(MT::MIC, true, {}, -1); },
         {}},
        {"teacher mic off",
         [](CSocketControl* c) { c->mediaControlTeacher(MT::MIC, true); },
         {R"(["off_teacher_mic",{}])"}},
        {"teacher video on",
         [](CSocketControl* c) { c->mediaControlTeacher(MT::VIDEO, false); },
         {R"(["on_teacher_video",{}])"}},
        {"teacher speaker",
         [](CSocketControl* c) { c->mediaControlTeacher(MT::SPEAKER, true); },
         {}},
        {"deviceStateChange",
         [&](CSocketControl* c) { c->deviceStateChange(QStringLiteral("u1"), state); },
         {R"(["emit_to_role",{"data":{"audio":false,"network":false,"userId":"u1","video":true},"eventName":"device_state_change","role":"LECTURER"}])"}},
        {"handsUpList",
         [](CSocketControl* c) { c->handsUpList(true); },
         {R"(["hands_up_list",{"readOnly":true}])"}},
        {"roster page 0",
         [](CSocketControl* c) { c->getMusterRoster(false, 0, "t1", {}, {}, {}, {}); },
         {}},
        {"roster with filters",
         [](CSocketControl* c) {
             c->getMusterRoster(false, 2, QStringLiteral("t1"), QString(), QStringLiteral("0"),
                                QString(), QStringLiteral("NAME"));
         },
         {R"(["muster_roster_list",{"pageNum":2,"searchOnline":false,"searchSignOnState":null,"searchTutorId":"t1","searchUA":null,"sortType":"NAME"}])"}},
        {"roster imitation, online FALSE",
         [](CSocketControl* c) {
             c->getMusterRoster(true, 1, QStringLiteral("t1"), QStringLiteral("PC"),
                                QStringLiteral("FALSE"), QStringLiteral("SIGNED"), QString());
         },
         {R"(["imitation_muster_roster_list",{"pageNum":1,"searchOnline":false,"searchSignOnState":"SIGNED","searchUA":"PC","sortType":null}])"}},
        {"roster online text",
         [](CSocketControl* c) {
             c->getMusterRoster(true, 1, {}, {}, QStringLiteral("yes"), {}, {});
         },
         {R"(["imitation_muster_roster_list",{"pageNum":1,"searchOnline":true,"searchSignOnState":null,"searchUA":null,"sortType":null}])"}},
        {"openMedia",
         [&](CSocketControl* c) { c->openMedia(media); },
         {R"(["open_media",{"fullScreen":true,"height":"0.1","left":"0.5","mediaId":"m1","mediaName":"v","mediaProgress":7,"mediaProgressMillis":7005,"mediaUrl":"http://127.0.0.1/v.mp4","paused":false,"top":"12.25","width":"1.23457e+06"}])"}},
        {"adjustMediaPosition",
         [&](CSocketControl* c) { c->adjustMediaPosition(media); },
         {R"(["adjust_media_position",{"fullScreen":1,"height":"0.1","left":"0.5","mediaId":"m1","top":"12.25","width":"1.23457e+06"}])"}},
        {"refreshMediaProgress",
         [](CSocketControl* c) {
             c->refreshMediaProgress(QStringLiteral("m1"), 3, 3100, true, false);
         },
         {R"(["refresh_media_progress",{"broadcast":true,"forceExec":false,"mediaId":"m1","mediaProgress":3,"mediaProgressMillis":3100}])"}},
        {"resumeMedia",
         [](CSocketControl* c) { c->resumeMedia(QStringLiteral("m1"), 3, 3100); },
         {R"(["resume_media",{"mediaId":"m1","mediaProgress":3,"mediaProgressMillis":3100}])"}},
        {"pauseMedia",
         [](CSocketControl* c) { c->pauseMedia(QStringLiteral("m1"), 3, 3100, false); },
         {R"(["pause_media",{"broadcast":false,"mediaId":"m1","mediaProgress":3,"mediaProgressMillis":3100}])"}},
        {"closeMedia",
         [](CSocketControl* c) { c->closeMedia(QStringLiteral("m1")); },
         {R"(["close_media","m1"])"}},
        {"timerBegin",
         [](CSocketControl* c) { c->timerBegin(60); },
         {R"(["timer_begin",{"remainTime":60}])"}},
        {"timerPause",
         [](CSocketControl* c) { c->timerPause(30); },
         {R"(["timer_pause",{"remainTime":30}])"}},
        {"timerContinue",
         [](CSocketControl* c) { c->timerContinue(30); },
         {R"(["timer_continue",{"remainTime":30}])"}},
        {"imitationUserConnectPage",
         [](CSocketControl* c) { c->imitationUserConnectPage(QStringLiteral("TEACHER"), 2); },
         {R"(["imitation_user_connect_page",{"groupType":"TEACHER","pageNum":2}])"}},
        {"imitationLiveMediaProgress",
         [](CSocketControl* c) {
             c->imitationLiveMediaProgress({QStringLiteral("u1")}, QStringLiteral("STUDENT"));
         },
         {R"(["imitation_live_media_progress",{"role":"STUDENT","userIds":["u1"]}])"}},
        {"setSpuList",
         [](CSocketControl* c) {
             c->setSpuList({QStringLiteral("s1"), QStringLiteral("s2")});
         },
         {R"(["set_spu_list",{"spuIds":["s1","s2"]}])"}},
        {"spuWindowSwitch",
         [](CSocketControl* c) { c->spuWindowSwitch(true); },
         {R"(["spu_window_switch",{"switchOn":true}])"}},
        {"rankShow",
         [](CSocketControl* c) { c->rankShow(false); },
         {R"(["rank_show",{"selfClazz":false}])"}},
        {"afterClassPKRank",
         [](CSocketControl* c) { c->afterClassPKRank(true); },
         {R"(["rank_group_show",{"appendSelfGroupRank":true,"scene":"after_lesson"}])"}},
        {"openFlexibleBlackboard 0",
         [](CSocketControl* c) { c->openFlexibleBlackboard(0); },
         {R"(["open_flexible_blackboard",{}])"}},
        {"openFlexibleBlackboard 3",
         [](CSocketControl* c) { c->openFlexibleBlackboard(3); },
         {R"(["open_flexible_blackboard",{"seq":3}])"}},
        {"closeFlexibleBlackboard",
         [](CSocketControl* c) { c->closeFlexibleBlackboard(3); },
         {R"(["close_flexible_blackboard",{"seq":3}])"}},
        {"switchFlexibleBlackboardPage",
         [](CSocketControl* c) { c->switchFlexibleBlackboardPage(3, 2); },
         {R"(["switch_flexible_blackboard_page",{"pageNum":2,"seq":3}])"}},
        {"flexibleBlackboardPage",
         [](CSocketControl* c) { c->flexibleBlackboardPage(3, 2); },
         {R"(["flexible_blackboard_page",{"pageNum":2,"seq":3}])"}},
        {"teacherSyncOrx",
         [&](CSocketControl* c) { c->teacherSyncOrx(sync); },
         {R"(["teacher_sync_orx",{"orxCoursewareSyncData":{"orxDto":{"content":"c","coursewareHfiveId":11,"name":"n","stuCoursewareId":22},"orxUrl":"u"}}])"}},
        {"switchUserGroupView tutor",
         [](CSocketControl* c) { c->switchUserGroupView(true); },
         {R"(["switch_user_group_view",{"viewType":"TUTOR_VIEW"}])"}},
        {"switchUserGroupView teacher",
         [](CSocketControl* c) { c->switchUserGroupView(false); },
         {R"(["switch_user_group_view",{"viewType":"TEACHER_VIEW"}])"}},
        {"sendScreenImage",
         [](CSocketControl* c) {
             c->sendScreenImage(QStringLiteral("http://127.0.0.1/s.png"), QStringLiteral("a1"),
                                QStringLiteral("QUIZ"));
         },
         {R"(["interact_scene_screenshot",{"activityId":"a1","sceneType":"QUIZ","screenshotUrl":"http://127.0.0.1/s.png"}])"}},
        {"sendEmotion",
         [&](CSocketControl* c) { c->sendEmotion(emotion, false); },
         {R"(["chat_message",{"content":"http://127.0.0.1/e.png","emoticonAlt":"smile","emoticonId":"3","emoticonSeriesId":"1","type":"CHAT_EMOTICON"}])"}},
        {"sendEmotion with image",
         [&](CSocketControl* c) { c->sendEmotion(emotion, true); },
         {R"(["chat_message",{"content":"http://127.0.0.1/e.png","emoticonAlt":"smile","emoticonId":"3","emoticonSeriesId":"1","specialContent":"{\"img_url\":\"http://127.0.0.1/e-small.png\"}","type":"CHAT_OPERATION_EMOTICON"}])"}},
        {"onChat user",
         [](CSocketControl* c) { c->onChat(QStringLiteral("u1"), false); },
         {R"(["on_chat",{"userId":"u1"}])"}},
        {"onChat room",
         [](CSocketControl* c) { c->onChat(QStringLiteral("u1"), true); },
         {R"(["on_chat",{"wholeRoom":true}])"}},
        {"offChat user",
         [](CSocketControl* c) { c->offChat(QStringLiteral("u2"), false); },
         {R"(["off_chat",{"userId":"u2"}])"}},
        {"test", [](CSocketControl* c) { c->test(); }, {}},
        // Page relays: a JSON array spreads into arguments, anything else gives none.
        {"whiteboard relay array",
         [](CSocketControl* c) {
             c->whiteboardDataWhithCallback(QStringLiteral("wb_ev"),
                                            QStringLiteral(R"([1,{"a":2.5},"x"])"),
                                            QStringLiteral("cb1"));
         },
         {R"(["wb_ev",1,{"a":2.5},"x"])"}},
        {"chat relay object",
         [](CSocketControl* c) {
             c->chatMessageWhithCallback(QStringLiteral("chat_ev"), QStringLiteral(R"({"a":1})"),
                                         QStringLiteral("cb2"));
         },
         {R"(["chat_ev"])"}},
        {"blackboard relay bad text",
         [](CSocketControl* c) {
             c->littleBlackBoardDataWhithCallback(
                 QStringLiteral("lb_ev"), QStringLiteral("not json"), QStringLiteral("cb3"));
         },
         {R"(["lb_ev"])"}},
        {"screenshot relay",
         [](CSocketControl* c) {
             c->chatScreenshotWhithCallback(QStringLiteral("chat_message"),
                                            QStringLiteral(R"([{"k":1}])"), QStringLiteral("id1"));
         },
         {R"(["chat_message",{"k":1}])"}},
        {"relay without callback",
         [](CSocketControl* c) {
             c->whiteboardDataNoCallback(QStringLiteral("wb_plain"), QStringLiteral("[true,null]"),
                                         QStringLiteral("t"));
         },
         {R"(["wb_plain",true,null])"},
         false},
        {"whiteboardData draft",
         [](CSocketControl* c) { c->whiteboardData(2); },
         {R"(["whiteboard_data",[0,0,-1,"!load-slides",["draftboard",1,1,"draftboard"],true]])"}},
        {"whiteboardData courseware",
         [](CSocketControl* c) {
             CKtVoCore::instance()->m_courseWareInfo.orxInfo.coursewareHfiveId = 77;
             c->whiteboardData(0);
         },
         {R"(["whiteboard_data",[0,0,-1,"!load-slides",["77",1,1,"77"],true]])"}},
        {"whiteboardData documents without any",
         [](CSocketControl* c) { c->whiteboardData(1); },
         {}},
        {"whiteboardData unknown board", [](CSocketControl* c) { c->whiteboardData(5); }, {}},
        {"whiteboardPageSwith draft page 0",
         [](CSocketControl* c) {
             CKtVoCore::instance()->m_courseWareInfo.pageNo = 0;
             c->whiteboardPageSwith(2);
         },
         {R"(["whiteboard_data",[0,0,-1,"!switch-slide",[0],true]])"}},
        {"whiteboardPageSwith courseware page 4",
         [](CSocketControl* c) {
             CKtVoCore::instance()->m_courseWareInfo.orxInfo.page = 4;
             c->whiteboardPageSwith(0);
         },
         {R"(["whiteboard_data",[0,0,-1,"!switch-slide",[3],true]])"}},
        {"whiteboardPageSwith documents, none chosen",
         [](CSocketControl* c) { c->whiteboardPageSwith(1); },
         {R"(["whiteboard_data",[0,0,-1,"!switch-slide",[0],true]])"}},
        {"sendOrxDoAnswer four elements",
         [](CSocketControl* c) { c->sendOrxDoAnswer(QStringLiteral(R"([0,0,-1,"x"])")); },
         {}},
        {"sendOrxDoAnswer no operation",
         [](CSocketControl* c) {
             c->sendOrxDoAnswer(QStringLiteral(R"([0,0,-1,"x",["q",{"questionId":"q1"}]])"));
         },
         {}},
        {"sendOrxDoAnswer",
         [](CSocketControl* c) {
             c->sendOrxDoAnswer(QStringLiteral(
                 R"([0,0,-1,"orxMessage",["questionOperation",{"questionId":"q1","role":"student","operation":{"doAnswer":true,"notShowModal":true,"tag":"submit"}}]])"));
         },
         {R"(["whiteboard_data",[0,0,-1,"orxMessage",["questionOperation",{"operation":{"doAnswer":true,"hasAnswered":false,"notShowModal":true,"showAnswer":false,"tag":"submit"},"questionId":"q1","role":"student"}]]])"}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<WirePacket> sent = sentBy([&] { row.call(control()); });
        ASSERT_EQ(sent.size(), row.packets.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].json, row.packets[i]);
            EXPECT_EQ(sent[i].ack, row.ack);
        }
    }
    // The only codes raised on the calling thread: the sample user of test().
    EXPECT_EQ(recorder->count(SignalEventType::USER_CONNECT), 1u);
}

TEST_F(CoreRequests, InitConnectRemembersWhetherItWasAskedDuringTheLesson) {
    cannedAck("init_connect", R"([{"success":true,"data":{}}])");
    for (bool inLesson : {true, false}) {
        const size_t mark = recorder->size();
        control()->initConnect(inLesson);
        settle();
        const int at = recorder->waitFor(SignalEventType::INIT_CONNECT_RESULT, 5000ms, mark);
        ASSERT_GE(at, 0);
        EXPECT_EQ(recorder->entries()[at].text,
                  inLesson ? QStringLiteral("ZuvevozgRequest") : QStringLiteral("InitRequest"));
    }
}

TEST_F(CoreRequests, VoiceRequestsKeepTheVoiceList) {
    StuStatusStatistics& stats = CKtVoCore::instance()->m_courseInfo.stuStatus;
    stats.clear();
    sentBy([&] { control()->openRTVoice(QStringLiteral("u7"), 2); });
    EXPECT_EQ(stats.rtVoiceUserIds, QStringList{QStringLiteral("u7")});
    // A whole group's invitation names nobody yet.
    sentBy([&] { control()->openRTVoice(QString(), 2); });
    EXPECT_EQ(stats.rtVoiceUserIds, QStringList{QStringLiteral("u7")});
    sentBy([&] { control()->closeRTVoice(QStringLiteral("u7")); });
    EXPECT_TRUE(stats.rtVoiceUserIds.isEmpty());
}

TEST_F(CoreRequests, TeacherMediaInADrillRoomGoesToTheRoom) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    core->setInDrillRoom(true);
    core->m_drillRoomActivity.roomRealm = QStringLiteral("room-9");
    const auto sent =
        sentBy([&] { control()->mediaControlTeacher(KtGlobal::MediaType::MIC, true); });
    for (const WirePacket& p : sent)
        EXPECT_EQ(p.json.find("teacher_mic"), std::string::npos) << p.json;
    EXPECT_TRUE(log->contains(QStringLiteral("socket request: DrillRoom::mediaControlTeacher-")));
    // Other media types take the plain path; a speaker sends nothing at all.
    EXPECT_TRUE(sentBy([&] {
                    control()->mediaControlTeacher(KtGlobal::MediaType::SPEAKER, true);
                }).empty());
    core->setInDrillRoom(false);
}

TEST_F(CoreRequests, DocumentBoardChoiceByPhaseAndRole) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareInfo& ware = core->m_courseWareInfo;
    auto doc = [](const char* hash, bool current, qint64 time, int page) {
        CourseWareForTeacher d;
        d.lesHash = QLatin1String(hash);
        d.current = current;
        d.currentTime = time;
        d.page = page;
        return d;
    };
    const std::string loadA = R"(["whiteboard_data",[0,0,-1,"!load-slides",["hA",1,1,"hA"],true]])";
    const std::string loadB = R"(["whiteboard_data",[0,0,-1,"!load-slides",["hB",1,1,"hB"],true]])";
    auto only = [&](const std::function<void()>& call) {
        const auto sent = sentBy(call);
        return sent.size() == 1 ? sent[0].json
                                : std::string("<" + std::to_string(sent.size()) + ">");
    };

    // Teacher: the current document shown last; a later, not current one does not count.
    core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    ware.documents = {doc("hA", true, 10, 2), doc("hB", true, 20, 3), doc("hC", false, 30, 5)};
    EXPECT_EQ(only([&] { control()->whiteboardData(1); }), loadB);
    EXPECT_EQ(only([&] { control()->whiteboardPageSwith(1); }),
              R"(["whiteboard_data",[0,0,-1,"!switch-slide",[2],true]])");

    // Nothing current during the lesson: the first document, now marked current.
    ware.documents = {doc("hA", false, 0, 1), doc("hB", false, 0, 1)};
    EXPECT_EQ(only([&] { control()->whiteboardData(1); }), loadA);
    EXPECT_TRUE(ware.documents[0].current);
    EXPECT_FALSE(ware.documents[1].current);

    // Tutor before the lesson: the pre-lesson document, and no fallback.
    core->m_loginInfo.selfUser.role = QStringLiteral("TUTOR");
    core->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
    ware.documents = {doc("hA", false, 0, 1)};
    ware.beforeClassDoc = doc("hPre", false, 0, 6);
    EXPECT_EQ(only([&] { control()->whiteboardData(1); }),
              R"(["whiteboard_data",[0,0,-1,"!load-slides",["hPre",1,1,"hPre"],true]])");
    EXPECT_EQ(only([&] { control()->whiteboardPageSwith(1); }),
              R"(["whiteboard_data",[0,0,-1,"!switch-slide",[5],true]])");
    ware.beforeClassDoc = CourseWareForTeacher();
    EXPECT_EQ(only([&] { control()->whiteboardData(1); }), "<0>");
    EXPECT_FALSE(ware.documents[0].current);

    // Tutor after the lesson: the after-lesson document.
    core->m_courseInfo.progress = QStringLiteral("AFTER_LESSON");
    ware.afterClassDoc = doc("hAfter", false, 0, 1);
    EXPECT_EQ(only([&] { control()->whiteboardData(1); }),
              R"(["whiteboard_data",[0,0,-1,"!load-slides",["hAfter",1,1,"hAfter"],true]])");
    core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
}

TEST_F(CoreRequests, LecturerStatusNeedsALiveConnection) {
    // Through a proxy that can cut the link while the client keeps its queue.
    KtVoSioTest::TcpProxy proxy(server.port());
    connectTo(QString::fromStdString(proxy.url()));
    const size_t mark = recorder->size();
    proxy.setMode(KtVoSioTest::TcpProxy::Mode::Cut);
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_RECONNECTING, 10000ms, mark), 0);
    ASSERT_FALSE(control()->isSocketOpened());
    const size_t records = server.recordCount();
    // Other requests of the outage are queued and go out on reconnect; this one is dropped.
    control()->lecturerStatus();
    control()->startLesson();
    proxy.setMode(KtVoSioTest::TcpProxy::Mode::Pass);
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CONNECTED, 15000ms, mark), 0);
    ASSERT_TRUE(waitServerEvent("start_lesson", records));
    sentBy([] {});
    EXPECT_TRUE(serverEvents("lecturer_status", records).empty());
    control()->quit(SocketQuitType::MANUAL);
}

TEST_F(CoreRequests, UnansweredRequestsRaiseNothing) {
    const size_t mark = recorder->size();
    control()->startLesson();
    control()->initConnect(false);
    control()->getCurrentUserConnect(true);
    control()->whiteboardDataWhithCallback(QStringLiteral("wb_ev"), QStringLiteral("[]"),
                                           QStringLiteral("cb"));
    ASSERT_TRUE(waitServerEvent("wb_ev"));
    pumpFor(200ms);
    EXPECT_EQ(recorder->codes(mark), std::vector<int>{});
    // Closing drops the callbacks still waiting (LSan checks they are freed).
    control()->quit(SocketQuitType::MANUAL);
    EXPECT_EQ(recorder->count(SignalEventType::START_LESSON_ACK, mark), 0u);
    EXPECT_EQ(recorder->count(SignalEventType::INIT_CONNECT_RESULT, mark), 0u);
}

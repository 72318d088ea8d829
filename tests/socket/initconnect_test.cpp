// The answers that put a user into the lesson, through canned acknowledgements
// of the reference server: init_connect, its single-request form,
// current_user_connect (both), rtc_room_param and lecturer_status.
#include "corerequests_testutil.h"

#include "core/records/lecturerstatusinfo.h"
#include "session/ktvocore.h"

#include <QMetaObject>

using namespace KtVoSocketTest;

namespace {

class InitConnect : public CoreRequestsTest {
protected:
    void SetUp() override {
        CoreRequestsTest::SetUp();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo = CourseInfo();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    }

    // Sends the request with the server answering `answerJson` (a JSON array
    // of arguments) and returns the codes raised by the answer.
    std::vector<int> answer(const char* event, const std::string& answerJson,
                            const std::function<void()>& request) {
        cannedAck(event, answerJson);
        mark = recorder->size();
        request();
        settle();
        return recorder->codes(mark);
    }
    const SignalRecorder::Entry entry(size_t i) const { return recorder->entries().at(mark + i); }

    size_t mark = 0;
};

const char kFullAnswer[] = R"([{"success":true,"data":{
  "rtcRoom":{"roomId":1234,"uid":4294967295,"appId":"","token":"tk-1"},
  "onWallStudents":[{"userId":"s1","name":"A","position":{"position":"wall"}},
                    {"userId":"s2","name":"B","position":{"position":"table"}},
                    {"userId":"s1","name":"again"}],
  "progress":"IN_LESSON","realmStage":"STAGE_2","holderName":"Holder","enterTime":1700,
  "showStartBtn":true,"showFinishBtn":false,"showSwitchTutorBtn":true,"flexibleRoom":true,
  "showSwitchToTutorDialog":true,
  "switchTutorPanel":{"singleTutor":true,"status":"WAIT","tutorSwitchInfos":[{"tutorId":"t1","tutorName":"T","tutorStatus":"ON"}]},
  "timerStatus":"RUNNING","timerRemainSeconds":30,"timerSettingDuration":60,
  "selectorOpen":true,"selectorUserId":"s2","selectorUserAllNames":["A","",5,"B"],
  "spuIds":["p1",2],
  "switchOn":false,
  "autoForbidChat":true,
  "onChat":false,
  "offChatClassTutorIds":["t1",7],
  "stuPicChatSwitchOn":true}}])";

}  // namespace

TEST_F(InitConnect, FullAnswerWritesTheSessionAndRaisesInOrderWithTheResultLast) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.rtcRoom.appId = QStringLiteral("old-app");
    std::vector<bool> picChat;
    const auto connection = QObject::connect(control(), &CSocketControl::sigStuPicChatSwitch,
                                             [&](bool on) { picChat.push_back(on); });
    const size_t records = server.recordCount();
    const std::vector<int> codes =
        answer("init_connect", kFullAnswer, [&] { control()->initConnect(false); });
    QObject::disconnect(connection);

    using S = SignalEventType;
    EXPECT_EQ(codes, (std::vector<int>{S::PROPOSE_SWITCH_TO_TUTOR, S::SWITCH_TO_TUTOR_ACK,
                                       S::CURRENT_TIMER, S::CURRENT_SELECTOR, S::SPU_LIST,
                                       S::SPU_WINDOW_SWITCH, S::AUTO_FORBID_CHAT, S::OFF_CHAT,
                                       S::OFF_CHAT_CLASS_TUTORS, S::INIT_CONNECT_RESULT}))
        << qPrintable(SignalRecorder::describe(codes));
    ASSERT_EQ(codes.size(), 10u);
    EXPECT_EQ(picChat, std::vector<bool>{true});

    const CourseInfo& course = core->m_courseInfo;
    EXPECT_EQ(course.rtcRoom.roomId, 1234);
    EXPECT_EQ(static_cast<quint32>(course.rtcRoom.uid), 4294967295u);
    EXPECT_EQ(course.rtcRoom.appId, QStringLiteral("old-app"));  // an empty one keeps it
    EXPECT_EQ(course.rtcRoom.token, QStringLiteral("tk-1"));
    EXPECT_EQ(course.progress, QStringLiteral("IN_LESSON"));
    EXPECT_EQ(course.realmStage, QStringLiteral("STAGE_2"));
    EXPECT_EQ(course.holderName, QStringLiteral("Holder"));
    EXPECT_EQ(course.enterTime, 1700);
    EXPECT_TRUE(course.showStartBtn);
    EXPECT_FALSE(course.showFinishBtn);
    EXPECT_TRUE(course.showSwitchTutorBtn);
    EXPECT_TRUE(course.flexibleRoom);
    // The duplicate goes in once; the teacher's statistics follow every entry,
    // so the second s1 (not placed) takes s1 off the stage list.
    ASSERT_EQ(course.onTableUsers.size(), 2);
    EXPECT_EQ(course.onTableUsers[0].name, QStringLiteral("A"));
    EXPECT_EQ(course.onTableUsers[1].userId, QStringLiteral("s2"));
    EXPECT_EQ(course.onWallUsers.size(), 2);
    EXPECT_EQ(course.stuStatus.onTableUserIds, QStringList{QStringLiteral("s2")});

    const TutorSwitchInfo* panel = recorder->payload<TutorSwitchInfo>(mark + 1);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->singleTutor);
    ASSERT_EQ(panel->tutorSwitchInfos.size(), 1);
    EXPECT_EQ(panel->tutorSwitchInfos[0].tutorName, QStringLiteral("T"));
    const TimerInfo* timer = recorder->payload<TimerInfo>(mark + 2);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->timerStatus, QStringLiteral("RUNNING"));
    EXPECT_EQ(timer->timerRemainSeconds, 30);
    EXPECT_EQ(timer->timerSettingDuration, 60);
    const RandomSelectionInfo* selector = recorder->payload<RandomSelectionInfo>(mark + 3);
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->selectorUser.userId, QStringLiteral("s2"));
    EXPECT_EQ(selector->selectorUserAllNames,
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    const QStringList* spu = recorder->payload<QStringList>(mark + 4);
    ASSERT_TRUE(spu);
    EXPECT_EQ(*spu, (QStringList{QStringLiteral("p1"), QString()}));
    EXPECT_EQ(entry(5).value, 0);
    EXPECT_EQ(recorder->payload<OffChatInfo>(mark + 7), nullptr);
    const QStringList* tutors = recorder->payload<QStringList>(mark + 8);
    ASSERT_TRUE(tutors);
    EXPECT_EQ(*tutors, (QStringList{QStringLiteral("t1"), QString()}));
    EXPECT_EQ(entry(9).text, QStringLiteral("InitRequest"));
    EXPECT_EQ(entry(9).value, 0);
    // The goods window state goes back to the server.
    ASSERT_TRUE(waitServerEvent("spu_window_switch", records));
    EXPECT_NE(serverEvents("spu_window_switch", records).at(0).line.find(R"("switchOn":false)"),
              std::string::npos);
}

TEST_F(InitConnect, AnEmptyDataObjectOnlyEndsTheRequest) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.showStartBtn = course.showFinishBtn = course.showSwitchTutorBtn = course.flexibleRoom =
        true;
    course.progress = QStringLiteral("AFTER_LESSON");
    course.onTableUsers.append(KtUserInfo());
    const auto codes = answer("init_connect", R"([{"success":true,"data":{}}])",
                              [&] { control()->initConnect(true); });
    EXPECT_EQ(codes, std::vector<int>{SignalEventType::INIT_CONNECT_RESULT});
    EXPECT_EQ(entry(0).text, QStringLiteral("ZuvevozgRequest"));
    EXPECT_EQ(entry(0).value, 0);
    EXPECT_FALSE(course.showStartBtn || course.showFinishBtn || course.showSwitchTutorBtn ||
                 course.flexibleRoom);
    EXPECT_TRUE(course.progress.isEmpty() && course.realmStage.isEmpty() &&
                course.holderName.isEmpty());
    // Without "onWallStudents" the stage list stays.
    EXPECT_EQ(course.onTableUsers.size(), 1);
}

TEST_F(InitConnect, SelectorNeedsNamesAndSwitchesFollowTheirValues) {
    const auto codes = answer(
        "init_connect",
        R"([{"success":true,"data":{"selectorOpen":true,"selectorUserAllNames":[],"switchOn":true,"autoForbidChat":false,"onChat":true,"offChatClassTutorIds":"t1"}}])",
        [&] { control()->initConnect(false); });
    using S = SignalEventType;
    EXPECT_EQ(codes, (std::vector<int>{S::SPU_WINDOW_SWITCH, S::AUTO_CANCEL_FORBID_CHAT, S::ON_CHAT,
                                       S::OFF_CHAT_CLASS_TUTORS, S::INIT_CONNECT_RESULT}))
        << qPrintable(SignalRecorder::describe(codes));
    EXPECT_EQ(entry(0).value, 1);
    const QStringList* tutors = recorder->payload<QStringList>(mark + 3);
    ASSERT_TRUE(tutors);
    EXPECT_TRUE(tutors->isEmpty());
}

TEST_F(InitConnect, StudentsDoNotFeedTheStatistics) {
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    CKtVoCore::instance()->m_courseInfo.stuStatus.onTableUserIds =
        QStringList{QStringLiteral("old")};
    answer(
        "init_connect",
        R"([{"success":true,"data":{"onWallStudents":[{"userId":"s1","position":{"position":"wall"}}]}}])",
        [&] { control()->initConnect(false); });
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    EXPECT_EQ(course.onTableUsers.size(), 1);
    EXPECT_TRUE(course.stuStatus.onTableUserIds.isEmpty());
}

// One table of malformed and refused answers for the handlers that test the
// reply shape themselves.
TEST_F(InitConnect, RefusedAndMalformedAnswers) {
    struct Case {
        const char* label;
        const char* answer;
        int init;  // integer of code 15
        int single;
        int rtc;
        int users;  // current_user_connect
        bool page;  // with a StudentPage
    };
    const Case cases[] = {
        {"refused with desc", R"([{"success":false,"desc":"no room","msg":"m"}])", -1, -1, -1, -1,
         false},
        {"refused with msg", R"([{"success":false,"desc":"","msg":"m"}])", -1, -1, -1, -1, false},
        {"no arguments", "[]", -1, -1, -1, -1, false},
        {"a text", R"(["ok"])", -1, -1, -1, -1, false},
        {"success 1", R"([{"success":1,"data":{}}])", -1, -1, -1, -1, false},
        {"data is an array", R"([{"success":true,"data":[1]}])", -1, -1, -1, 0, false},
        {"no data", R"([{"success":true}])", -1, -1, -1, 0, false},
        {"success", R"([{"success":true,"data":{"currPageNum":2}}])", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto codes = answer("init_connect", c.answer, [&] { control()->initConnect(false); });
        ASSERT_EQ(codes, std::vector<int>{SignalEventType::INIT_CONNECT_RESULT});
        EXPECT_EQ(entry(0).value, c.init);
        EXPECT_EQ(entry(0).text, QStringLiteral("InitRequest"));
        codes = answer("init_connect", c.answer, [&] { control()->singleRequestInitConnect(); });
        ASSERT_EQ(codes, std::vector<int>{SignalEventType::SINGLE_REQUEST_INIT_CONNECT_ACK});
        EXPECT_EQ(entry(0).value, c.single);
        codes = answer("rtc_room_param", c.answer, [&] { control()->getRtcRoomParam(); });
        ASSERT_EQ(codes, std::vector<int>{SignalEventType::RTC_ROOM_PARAM_ACK});
        EXPECT_EQ(entry(0).value, c.rtc);
        for (bool refresh : {false, true}) {
            codes = answer("current_user_connect", c.answer, [&] {
                if (refresh)
                    control()->refreshCurrentUserConnect(true);
                else
                    control()->getCurrentUserConnect(true);
            });
            ASSERT_EQ(codes,
                      std::vector<int>{refresh ? SignalEventType::REFRESH_CURRENT_USER_CONNECT_ACK
                                               : SignalEventType::CURRENT_USER_CONNECT_ACK});
            EXPECT_EQ(entry(0).value, c.users);
            EXPECT_EQ(entry(0).text, QString());
            const StudentPage* page = recorder->payload<StudentPage>(mark);
            EXPECT_EQ(page != nullptr, c.page);
            if (page) {
                EXPECT_EQ(page->currPageNum, 2);
            }
        }
        // lecturer_status raises nothing on any of these but a success with data.
        codes = answer("lecturer_status", c.answer, [&] { control()->lecturerStatus(); });
        EXPECT_EQ(codes.size(), c.page ? 1u : 0u);
    }
    EXPECT_TRUE(log->contains(QStringLiteral("on_init_connect_ack error: \"no room\"")));
    EXPECT_TRUE(log->contains(QStringLiteral("on_rtc_room_param_ack error: \"no room\"")));
}

TEST_F(InitConnect, RtcRoomParamTakesAnEmptyAppId) {
    RtcRoomInfo& room = CKtVoCore::instance()->m_courseInfo.rtcRoom;
    room.appId = QStringLiteral("old-app");
    answer("rtc_room_param",
           R"([{"success":true,"data":{"roomId":7,"uid":3000000000,"appId":"","token":"t2"}}])",
           [&] { control()->getRtcRoomParam(); });
    EXPECT_EQ(room.roomId, 7);
    EXPECT_EQ(static_cast<quint32>(room.uid), 3000000000u);
    EXPECT_TRUE(room.appId.isEmpty());
    EXPECT_EQ(room.token, QStringLiteral("t2"));
    answer("init_connect", R"([{"success":true,"data":{"rtcRoom":{"appId":"new-app"}}}])",
           [&] { control()->initConnect(false); });
    EXPECT_EQ(room.appId, QStringLiteral("new-app"));
    EXPECT_TRUE(room.token.isEmpty());  // the token is always taken
}

TEST_F(InitConnect, CurrentUsersFillTheLecturersAndThePage) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const auto codes = answer("current_user_connect",
                              R"([{"success":true,"data":{"teacher":{"userId":"T1","name":"Teach"},
            "tutors":[{"userId":"tu1","name":"First"},{"userId":"tu2"}],
            "totalPage":4,"stuCount":31,"currPageNum":2,
            "studentGroups":[{"seq":1,"name":"g1","students":[{"userId":"s1","position":{"position":"table"}}]},"bad"]}}])",
                              [&] { control()->getCurrentUserConnect(true); });
    ASSERT_EQ(codes, std::vector<int>{SignalEventType::CURRENT_USER_CONNECT_ACK});
    EXPECT_EQ(entry(0).value, 0);
    EXPECT_EQ(course.teacher.name, QStringLiteral("Teach"));
    ASSERT_EQ(course.tutors.size(), 2);
    EXPECT_EQ(course.tutor.name, QStringLiteral("First"));
    EXPECT_EQ(course.totalPage, 4);
    EXPECT_EQ(course.stuCount, 31);
    const StudentPage* page = recorder->payload<StudentPage>(mark);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currPageNum, 2);
    ASSERT_EQ(page->studentGroups.size(), 1);
    ASSERT_EQ(page->studentGroups[0].students.size(), 1);
    EXPECT_EQ(course.stuStatus.onTableUserIds, QStringList{QStringLiteral("s1")});

    // An empty tutor list keeps the tutor; the refresh leaves teacher and tutors alone.
    answer("current_user_connect", R"([{"success":true,"data":{"tutors":[]}}])",
           [&] { control()->getCurrentUserConnect(false); });
    EXPECT_TRUE(course.tutors.isEmpty());
    EXPECT_EQ(course.tutor.name, QStringLiteral("First"));
    EXPECT_EQ(course.stuCount, 31);  // no "stuCount": kept
    answer(
        "current_user_connect",
        R"([{"success":true,"data":{"teacher":{"userId":"T2"},"tutors":[{"userId":"x"}],"stuCount":2}}])",
        [&] { control()->refreshCurrentUserConnect(true); });
    EXPECT_EQ(course.teacher.userId, QStringLiteral("T1"));
    EXPECT_TRUE(course.tutors.isEmpty());
    EXPECT_EQ(course.stuCount, 2);
}

TEST_F(InitConnect, LecturerStatusReBasesTheClock) {
    CSocketControl* c = control();
    const quint64 before = c->getServerTime();
    const auto codes = answer(
        "lecturer_status",
        R"([{"success":true,"data":{"time":1000000000000,"teacherOnline":true,"tutorOnline":false,
            "lecturerStartTime":1700000000123,"groupStudentCapacity":8,"tutors":[{"userId":"tu1"}]}}])",
        [&] { c->lecturerStatus(); });
    ASSERT_EQ(codes, std::vector<int>{SignalEventType::LECTURER_STATUS_ACK});
    const quint64 rebased = c->getServerTime();
    EXPECT_GE(rebased, 1000000000000ull);
    EXPECT_LT(rebased, 1000000000000ull + 10000);
    const LecturerStatusInfo* status = recorder->payload<LecturerStatusInfo>(mark);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->teacherOnline);
    EXPECT_FALSE(status->tutorOnline);
    EXPECT_EQ(status->lecturerStartTime, 1700000000123);
    EXPECT_EQ(status->groupStudentCapacity, 8);
    ASSERT_EQ(status->tutors.size(), 1);
    EXPECT_NE(before, rebased);

    // A time of 0 leaves the clock running on its own.
    answer("lecturer_status", R"([{"success":true,"data":{"time":0}}])",
           [&] { c->lecturerStatus(); });
    EXPECT_LT(c->getServerTime(), 1000000000000ull + 10000);
    EXPECT_GE(c->getServerTime(), rebased);
    // Nor does one before the epoch (as unsigned it would be far in the future),
    // or a time that is no integer; the status is still raised.
    for (const char* data :
         {R"({"time":-5})", R"({"time":1500000000000.5})", R"({"time":"1700000000000"})"}) {
        SCOPED_TRACE(data);
        const auto codes =
            answer("lecturer_status", std::string(R"([{"success":true,"data":)") + data + "}]",
                   [&] { c->lecturerStatus(); });
        EXPECT_EQ(codes, std::vector<int>{SignalEventType::LECTURER_STATUS_ACK});
        EXPECT_LT(c->getServerTime(), 1000000000000ull + 10000);
        EXPECT_GE(c->getServerTime(), rebased);
    }
    EXPECT_TRUE(log->contains(QStringLiteral("on_lecturer_status_ack: server time ignored: -5")));

    // A refusal for a destroyed lesson closes it and raises nothing.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    EXPECT_TRUE(answer("lecturer_status",
                       R"([{"success":false,"desc":"x","msg":"lesson_destroyed"}])",
                       [&] { c->lecturerStatus(); })
                    .empty());
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.progress, QStringLiteral("CLOSE_LESSON"));
    EXPECT_TRUE(
        log->contains(QStringLiteral("on_lecturer_status_ack error, msg: \"lesson_destroyed\"")));
}

// Classroom state snapshot ("current_activity"): the acknowledgement handler
// driven with message trees (codes, payloads and the CKtVoCore writes, as a
// table of snapshots), and one snapshot over the wire through a canned
// acknowledgement.
#include "classroomstate_util.h"
#include "socket_testutil.h"

#include "session/ktvocore.h"

#include <functional>
#include <limits>
#include <mutex>

using namespace KtVoSocketTest;

namespace {

constexpr int kExamSignal = -1;  // sigClassroomExamStatusChanged in the trail

class Snapshot : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        CKtVoCore* core = CKtVoCore::instance();
        savedRole = core->m_loginInfo.selfUser.role;
        savedBlackBoard = core->m_appConfig.serverConfig.getOpenBlackBoard();
        resetCore();
        examConn = QObject::connect(
            control(), &CSocketControl::sigClassroomExamStatusChanged, control(),
            [this] {
                std::lock_guard<std::mutex> lock(mutex);
                examAt.push_back(recorder->size());
            },
            Qt::DirectConnection);
    }
    void TearDown() override {
        QObject::disconnect(examConn);
        resetCore();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser.role = savedRole;
        core->m_appConfig.serverConfig.setOpenBlackBoard(savedBlackBoard);
        SocketSessionTest::TearDown();
    }

    static void resetCore() {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.signOnCount = 0;
        core->m_courseInfo.stuStatus.clear();
        core->m_currentQuestion.clear();
        core->m_classroomExam.clear();
        core->m_flexibleBlackboard = LittleBlackBoard();
        core->m_drillRoomActivity = DrillRoomActivityInfo();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        core->m_appConfig.serverConfig.setOpenBlackBoard(true);
    }

    // Codes from `from` on, with the exam signal in its place.
    std::vector<int> trail(size_t from = 0) const {
        std::vector<size_t> exams;
        {
            std::lock_guard<std::mutex> lock(mutex);
            exams = examAt;
        }
        const std::vector<int> codes = recorder->codes();
        std::vector<int> out;
        size_t e = 0;
        for (size_t i = 0; i <= codes.size(); ++i) {
            while (e < exams.size() && exams[e] == i) {
                if (i >= from) out.push_back(kExamSignal);
                ++e;
            }
            if (i < codes.size() && i >= from) out.push_back(codes[i]);
        }
        return out;
    }
    size_t mark() const { return recorder->size(); }

    // Runs a successful snapshot with this "data" member.
    void snapshot(const std::string& data) {
        impl()->on_current_activity_ack(ackOf(R"({"success":true,"data":)" + data + "}"));
    }
    // Index of the first delivery of `code` from `from` on.
    size_t indexOf(int code, size_t from) const {
        const std::vector<int> codes = recorder->codes();
        for (size_t i = from; i < codes.size(); ++i)
            if (codes[i] == code) return i;
        ADD_FAILURE() << "no code " << code;
        return 0;
    }

    QString savedRole;
    bool savedBlackBoard = true;
    QMetaObject::Connection examConn;
    mutable std::mutex mutex;
    std::vector<size_t> examAt;  // recorder size when the exam signal came
};

using V = std::vector<int>;
constexpr int kAbsent[] = {SignalEventType::CURRENT_DRILL_ROOM_NONE,
                           SignalEventType::CURRENT_STUDY_ROOM_NONE,
                           SignalEventType::CURRENT_PK_NONE};

// The codes of the three absent rooms after `codes`.
V withAbsent(V codes) {
    codes.insert(codes.end(), std::begin(kAbsent), std::end(kAbsent));
    return codes;
}

}  // namespace

TEST_F(Snapshot, EmptySnapshotAndRefusedAnswers) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_flexibleBlackboard.seq = 9;
    core->m_flexibleBlackboard.opened = true;
    core->m_courseInfo.signOnCount = 4;
    snapshot("{}");
    EXPECT_EQ(trail(), withAbsent({}));
    for (const auto& e : recorder->entries()) {
        EXPECT_EQ(e.payload, nullptr);
        EXPECT_TRUE(e.text.isEmpty());
        EXPECT_EQ(e.value, 0);
    }
    EXPECT_EQ(core->m_flexibleBlackboard.seq, -1);
    EXPECT_FALSE(core->m_flexibleBlackboard.opened);
    EXPECT_EQ(core->m_courseInfo.signOnCount, 4);
    EXPECT_TRUE(log->contains(QStringLiteral("socket ack: on_current_activity_ack")));

    // Nothing happens for these, the blackboard included.
    core->m_flexibleBlackboard.seq = 9;
    const size_t from = mark();
    const char* refused[] = {
        R"({"success":false,"desc":"not in lesson","data":{}})",
        R"({"success":true,"data":[]})",
        R"({"success":true})",
        R"({"success":1,"data":{}})",
        R"("text")",
    };
    for (const char* ack : refused) impl()->on_current_activity_ack(ackOf(ack));
    impl()->on_current_activity_ack(sio::message::list());
    EXPECT_EQ(trail(from), V{});
    EXPECT_EQ(core->m_flexibleBlackboard.seq, 9);
    EXPECT_TRUE(log->contains(QStringLiteral("on_current_activity_ack error: \"not in lesson\"")));
}

TEST_F(Snapshot, EdgeCases) {
    CKtVoCore* core = CKtVoCore::instance();
    struct Case {
        const char* name;
        const char* data;
        std::function<void()> before;
        V codes;
        std::function<void(size_t from)> check;
    };
    const auto board = [core](int seq, int page, bool opened) {
        EXPECT_EQ(core->m_flexibleBlackboard.seq, seq);
        EXPECT_EQ(core->m_flexibleBlackboard.pageNum, page);
        EXPECT_EQ(core->m_flexibleBlackboard.opened, opened);
    };
    const Case cases[] = {
        {"sign-on", R"({"currSignOn":{"signOnCount":4294967308}})", nullptr,
         withAbsent({SignalEventType::CURRENT_SIGN_ON}),
         [&](size_t) { EXPECT_EQ(core->m_courseInfo.signOnCount, 12); }},
        {"sign-on not an object", R"({"currSignOn":12})",
         [&] { core->m_courseInfo.signOnCount = 4; }, withAbsent({}),
         [&](size_t) { EXPECT_EQ(core->m_courseInfo.signOnCount, 4); }},
        {"voice without users", R"({"currRTVoice":{}})", nullptr,
         withAbsent({SignalEventType::OPEN_RT_VOICE}),
         [&](size_t from) { EXPECT_EQ(recorder->entries()[from].payload, nullptr); }},
        {"voice with an empty list", R"({"currRTVoice":{"rtVoiceUserInfos":[]}})", nullptr,
         withAbsent({SignalEventType::OPEN_RT_VOICE}),
         [&](size_t from) { EXPECT_EQ(recorder->entries()[from].payload, nullptr); }},
        {"voice, teacher", R"({"currRTVoice":{"rtVoiceUserInfos":[1,{"userId":"u2","name":"N",
            "avatar":"A"}]}})",
         nullptr, withAbsent({SignalEventType::OPEN_RT_VOICE}),
         [&](size_t from) {
             const auto* users = recorder->payload<QList<KtSimpleUserInfo>>(from);
             ASSERT_NE(users, nullptr);
             ASSERT_EQ(users->size(), 2);
             EXPECT_TRUE(users->at(0).userId.isEmpty());
             EXPECT_TRUE(users->at(0).name.isEmpty());
             EXPECT_TRUE(users->at(0).onRtVoice);
             EXPECT_EQ(users->at(1).userId, QStringLiteral("u2"));
             EXPECT_EQ(users->at(1).name, QStringLiteral("N"));
             EXPECT_EQ(users->at(1).avatar, QStringLiteral("A"));
             EXPECT_TRUE(users->at(1).onRtVoice);
             EXPECT_EQ(core->m_courseInfo.stuStatus.rtVoiceUserIds,
                       QStringList{QStringLiteral("u2")});
         }},
        {"voice, student", R"({"currRTVoice":{"rtVoiceUserInfos":[{"userId":"u2"}]}})",
         [&] { core->m_loginInfo.selfUser.role = QStringLiteral("STUDENT"); },
         withAbsent({SignalEventType::OPEN_RT_VOICE}),
         [&](size_t from) {
             ASSERT_NE(recorder->payload<QList<KtSimpleUserInfo>>(from), nullptr);
             EXPECT_TRUE(core->m_courseInfo.stuStatus.rtVoiceUserIds.isEmpty());
         }},
        {"media", R"({"currMedia":{"mediaInfos":[{"mediaId":"m1","mediaUrl":"u","mediaName":"n",
            "left":0.25,"top":1,"width":"w","height":0.5,"fullScreen":true,"mediaProgress":5000000000,
            "mediaProgressMillis":7},3,{"mediaId":"m2","paused":true}]}})",
         nullptr, withAbsent({SignalEventType::OPEN_MEDIA, SignalEventType::OPEN_MEDIA}),
         [&](size_t from) {
             const auto* m1 = recorder->payload<MediaInfo>(from);
             const auto* m2 = recorder->payload<MediaInfo>(from + 1);
             ASSERT_TRUE(m1 && m2);
             EXPECT_EQ(m1->mediaId, QStringLiteral("m1"));
             EXPECT_EQ(m1->mediaUrl, QStringLiteral("u"));
             EXPECT_EQ(m1->mediaName, QStringLiteral("n"));
             EXPECT_DOUBLE_EQ(m1->left, 0.25);
             EXPECT_DOUBLE_EQ(m1->top, 1.0);  // an integer read as a double
             EXPECT_DOUBLE_EQ(m1->width, 0.0);
             EXPECT_DOUBLE_EQ(m1->height, 0.5);
             EXPECT_TRUE(m1->fullScreen);
             EXPECT_FALSE(m1->paused);  // missing: false, unlike a new record
             EXPECT_EQ(m1->mediaProgress, Q_INT64_C(5000000000));
             EXPECT_EQ(m1->mediaProgressMillis, 7);
             EXPECT_EQ(m2->mediaId, QStringLiteral("m2"));
             EXPECT_TRUE(m2->paused);
         }},
        {"media not an array", R"({"currMedia":{"mediaInfos":{"mediaId":"m"}}})", nullptr,
         withAbsent({}), nullptr},
        {"question without rate", R"({"currQuestion":{"seq":5,"category":"SINGLE",
            "questionInfos":[{"index":0,"type":"SINGLE_CHOICE_QUESTION"}]}})",
         [&] { core->m_currentQuestion.questionSeq = 3; },
         withAbsent({SignalEventType::CURRENT_QUESTION}),
         [&](size_t from) {
             const auto* q = recorder->payload<CurrentQuestionInfo>(from);
             ASSERT_NE(q, nullptr);
             EXPECT_EQ(q->questionSeq, 5);
             EXPECT_EQ(q->category, QStringLiteral("SINGLE"));
             EXPECT_TRUE(q->questionEnded);
             EXPECT_FALSE(q->questionPublished);
             EXPECT_FALSE(q->questionSubmitted);
             EXPECT_TRUE(q->questions.isEmpty());
             EXPECT_TRUE(q->proofResults.isEmpty());
             EXPECT_EQ(core->m_currentQuestion.questionSeq, -1);  // only cleared
         }},
        {"question with rate and submission", R"({"currQuestion":{"averCorrectRate":50,
            "questionEnded":false,"questionPublished":true,"questionSubmitted":"yes",
            "questionInfos":[{"index":0,"type":"SINGLE_CHOICE_QUESTION","options":["A","B"],
              "normOptions":["A"],"submittedOptions":["B"],"correct":false,"awardCoin":2},"x",
              {"index":1,"type":"MULTIPLE_CHOICE_QUESTION"}]}})",
         nullptr, withAbsent({SignalEventType::CURRENT_QUESTION}),
         [&](size_t from) {
             const auto* q = recorder->payload<CurrentQuestionInfo>(from);
             ASSERT_NE(q, nullptr);
             EXPECT_EQ(q->questionSeq, -1);
             EXPECT_FALSE(q->questionEnded);
             EXPECT_TRUE(q->questionPublished);
             EXPECT_TRUE(q->questionSubmitted);  // present but not a boolean: true
             ASSERT_EQ(q->questions.size(), 2);
             EXPECT_EQ(q->questions[0].type, QStringLiteral("SINGLE_CHOICE_QUESTION"));
             EXPECT_EQ(q->questions[0].options,
                       (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
             EXPECT_EQ(q->questions[1].index, 1);
             ASSERT_EQ(q->proofResults.size(), 2);
             EXPECT_EQ(q->proofResults[0].submittedOptions, QStringList{QStringLiteral("B")});
             EXPECT_EQ(q->proofResults[0].awardCoin, 2);
             EXPECT_EQ(q->proofResults[1].question.index, 1);
         }},
        {"question not an object", R"({"currQuestion":3})",
         [&] { core->m_currentQuestion.questionSeq = 3; }, withAbsent({}),
         [&](size_t) { EXPECT_EQ(core->m_currentQuestion.questionSeq, -1); }},
        {"competition with a version", R"({"currCompetitiveAnswer":{"status":"BEGIN",
            "version":"v7","remainTime":5000000000,"competeSuccess":true}})",
         nullptr, withAbsent({SignalEventType::CURRENT_COMPETITIVE_ANSWER}),
         [&](size_t from) {
             const auto* c = recorder->payload<CompetitiveAnswerInfo>(from);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->version, QStringLiteral("v7"));
             EXPECT_EQ(c->status, QStringLiteral("BEGIN"));
             EXPECT_EQ(c->remainTime, Q_INT64_C(5000000000));
             EXPECT_TRUE(c->competeSuccess);
         }},
        {"competition without a version", R"({"currCompetitiveAnswer":{"status":"BEGIN",
            "version":""}})",
         nullptr, withAbsent({}), nullptr},
        {"competition not an object", R"({"currCompetitiveAnswer":[{"version":"v"}]})", nullptr,
         withAbsent({}), nullptr},
        {"ended exam", R"({"currDoorExam":{"examId":7,"status":"end"}})",
         [&] { core->m_classroomExam.examTypeName = QStringLiteral("old"); }, withAbsent({}),
         [&](size_t) {
             EXPECT_EQ(core->m_classroomExam.status, 3);
             EXPECT_EQ(core->m_classroomExam.examId, 7);
             EXPECT_TRUE(core->m_classroomExam.examTypeName.isEmpty());  // cleared first
         }},
        {"ended exam reopened", R"({"currDoorExam":{"examId":7,"status":"end","onReOpen":true,
            "examTemplateId":8,"examTypeId":"t","examTypeName":"Quiz"}})",
         nullptr, withAbsent({kExamSignal}),
         [&](size_t) {
             EXPECT_TRUE(core->m_classroomExam.onReOpen);
             EXPECT_EQ(core->m_classroomExam.examTemplateId, 8);
             EXPECT_EQ(core->m_classroomExam.examTypeId, QStringLiteral("t"));
             EXPECT_EQ(core->m_classroomExam.examTypeName, QStringLiteral("Quiz"));
         }},
        {"started exam without id", R"({"currDoorExam":{"status":"START"}})", nullptr,
         withAbsent({}),
         [&](size_t) {
             EXPECT_EQ(core->m_classroomExam.status, 1);
             EXPECT_EQ(core->m_classroomExam.examId, -1);
         }},
        {"exam statuses", R"({"currDoorExam":{"examId":0,"status":"commit"}})", nullptr,
         withAbsent({kExamSignal}), [&](size_t) { EXPECT_EQ(core->m_classroomExam.status, 2); }},
        {"exam closed", R"({"currDoorExam":{"examId":1,"status":"Close"}})", nullptr,
         withAbsent({kExamSignal}), [&](size_t) { EXPECT_EQ(core->m_classroomExam.status, 4); }},
        {"exam unknown status", R"({"currDoorExam":{"examId":1,"status":"PAUSED"}})", nullptr,
         withAbsent({kExamSignal}), [&](size_t) { EXPECT_EQ(core->m_classroomExam.status, -1); }},
        {"exam without status", R"({"currDoorExam":{"examId":1,"examTypeId":"t"}})", nullptr,
         withAbsent({}), [&](size_t) { EXPECT_EQ(core->m_classroomExam.examId, 1); }},
        {"exam not an object", R"({"currDoorExam":"READY"})",
         [&] { core->m_classroomExam.examId = 5; }, withAbsent({}),
         [&](size_t) {
             EXPECT_EQ(core->m_classroomExam.examId, -1);
             EXPECT_EQ(core->m_classroomExam.status, -1);
         }},
        {"blackboard: first of equal sequences", R"({"currFlexibleBlackboard":{
            "flexibleBlackboardInfos":[{"seq":2,"pageNum":1},{"seq":5,"pageNum":6,"opened":true},
              {"seq":5,"pageNum":7},"x",{"seq":3,"pageNum":8}]}})",
         nullptr, withAbsent({SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD}),
         [&](size_t) {
             board(5, 6, true);
             EXPECT_TRUE(log->contains(QStringLiteral("==blackBoard_ptr")));
         }},
        {"blackboard: negative and zero sequences", R"({"currFlexibleBlackboard":{
            "flexibleBlackboardInfos":[{"seq":-4,"pageNum":1,"opened":true},{"seq":0,"pageNum":2}]}})",
         nullptr, withAbsent({SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD}),
         [&](size_t) { board(0, 2, false); }},
        {"blackboard without entries", R"({"currFlexibleBlackboard":null})",
         [&] { core->m_flexibleBlackboard.seq = 4; },
         withAbsent({SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD}),
         [&](size_t) { board(-1, -1, false); }},
        {"blackboard switched off", R"({"currFlexibleBlackboard":{
            "flexibleBlackboardInfos":[{"seq":5,"pageNum":6,"opened":true}]}})",
         [&] {
             core->m_appConfig.serverConfig.setOpenBlackBoard(false);
             core->m_flexibleBlackboard.seq = 4;
         },
         withAbsent({}), [&](size_t) { board(-1, -1, false); }},
        {"drill room partly given", R"({"currDrillRoom":{"roomRealm":"r1","studentCapacity":9}})",
         [&] { core->m_drillRoomActivity.studentCapacity = 3; },
         V{SignalEventType::CURRENT_DRILL_ROOM, SignalEventType::CURRENT_STUDY_ROOM_NONE,
           SignalEventType::CURRENT_PK_NONE},
         [&](size_t from) {
             const auto* room = recorder->payload<DrillRoomActivityInfo>(from);
             ASSERT_NE(room, nullptr);
             EXPECT_TRUE(room->roomRealm.isEmpty());
             EXPECT_EQ(room->studentCapacity, 0);
             EXPECT_TRUE(room->onTeacherVideo);
             EXPECT_TRUE(room->onTeacherMic);
             EXPECT_EQ(core->m_drillRoomActivity.studentCapacity, 0);
             EXPECT_TRUE(core->m_drillRoomActivity.onTeacherMic);
         }},
        {"drill room",
         R"({"currDrillRoom":{"roomRealm":"r1","inDrillRoom":true,"ts":1700000000123.9,
            "studentCapacity":8,"onTeacherVideo":true}})",
         nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM, SignalEventType::CURRENT_STUDY_ROOM_NONE,
           SignalEventType::CURRENT_PK_NONE},
         [&](size_t from) {
             const auto* room = recorder->payload<DrillRoomActivityInfo>(from);
             ASSERT_NE(room, nullptr);
             EXPECT_EQ(room->roomRealm, QStringLiteral("r1"));
             EXPECT_TRUE(room->inDrillRoom);
             EXPECT_FALSE(room->hasAppliedToJoin);
             EXPECT_EQ(room->ts, Q_INT64_C(1700000000123));
             EXPECT_EQ(room->studentCapacity, 8);
             EXPECT_TRUE(room->onTeacherVideo);
             EXPECT_FALSE(room->onTeacherMic);  // missing reads as false here
             EXPECT_EQ(core->m_drillRoomActivity.roomRealm, QStringLiteral("r1"));
             EXPECT_EQ(core->m_drillRoomActivity.ts, Q_INT64_C(1700000000123));
         }},
        {"drill room time stamps", R"({"currDrillRoom":{"roomRealm":"r","inDrillRoom":false,
            "ts":-2.7}})",
         nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM, SignalEventType::CURRENT_STUDY_ROOM_NONE,
           SignalEventType::CURRENT_PK_NONE},
         [&](size_t from) {
             const auto* room = recorder->payload<DrillRoomActivityInfo>(from);
             ASSERT_NE(room, nullptr);
             EXPECT_EQ(room->ts, -2);  // toward zero
         }},
        {"drill room beyond the range", R"({"currDrillRoom":{"roomRealm":"r","inDrillRoom":true,
            "ts":1e300}})",
         nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM, SignalEventType::CURRENT_STUDY_ROOM_NONE,
           SignalEventType::CURRENT_PK_NONE},
         [&](size_t from) {
             const auto* room = recorder->payload<DrillRoomActivityInfo>(from);
             ASSERT_NE(room, nullptr);
             EXPECT_EQ(room->ts, std::numeric_limits<qint64>::max());
         }},
        {"drill room given as text", R"({"currDrillRoom":"x"})",
         [&] { core->m_drillRoomActivity.roomRealm = QStringLiteral("kept"); },
         V{SignalEventType::CURRENT_STUDY_ROOM_NONE, SignalEventType::CURRENT_PK_NONE},
         [&](size_t) { EXPECT_EQ(core->m_drillRoomActivity.roomRealm, QStringLiteral("kept")); }},
        {"drill room null", R"({"currDrillRoom":null})", nullptr, withAbsent({}), nullptr},
        {"study room", R"({"currStudyRoom":{"id":31,"status":"OPEN","uiStatus":"SHOW",
            "microLesson":{"id":4,"exist":true},"studyRoomExam":{"id":9,"exist":true,
            "examStatus":"E","examUIStatus":"U","studentStatus":"S"},"selfStudy":{"exist":true}}})",
         nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM_NONE, SignalEventType::CURRENT_STUDY_ROOM,
           SignalEventType::CURRENT_PK_NONE},
         [&](size_t from) {
             const auto* room = recorder->payload<CurrentStudyRoomInfo>(from + 1);
             ASSERT_NE(room, nullptr);
             EXPECT_EQ(room->studyRoomId, 31);
             EXPECT_EQ(room->status, QStringLiteral("OPEN"));
             EXPECT_EQ(room->uiStatus, QStringLiteral("SHOW"));
             EXPECT_EQ(room->microLesson.id, 4);
             EXPECT_TRUE(room->microLesson.exist);
             EXPECT_EQ(room->studyRoomExam.id, 9);
             EXPECT_TRUE(room->studyRoomExam.exist);
             EXPECT_EQ(room->studyRoomExam.examStatus, QStringLiteral("E"));
             EXPECT_EQ(room->studyRoomExam.examUIStatus, QStringLiteral("U"));
             EXPECT_EQ(room->studyRoomExam.studentStatus, QStringLiteral("S"));
             EXPECT_TRUE(room->selfStudy.exist);
         }},
        {"study room sparse", R"({"currStudyRoom":{"microLesson":3,"studyRoomExam":{}}})", nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM_NONE, SignalEventType::CURRENT_STUDY_ROOM,
           SignalEventType::CURRENT_PK_NONE},
         [&](size_t from) {
             const auto* room = recorder->payload<CurrentStudyRoomInfo>(from + 1);
             ASSERT_NE(room, nullptr);
             EXPECT_EQ(room->studyRoomId, -1);
             EXPECT_EQ(room->microLesson.id, -1);
             EXPECT_EQ(room->studyRoomExam.id, 0);  // present object: "id" defaults to 0
             EXPECT_FALSE(room->studyRoomExam.exist);
         }},
        {"study room null", R"({"currStudyRoom":null})", nullptr, withAbsent({}), nullptr},
        {"study room given as a number", R"({"currStudyRoom":5})", nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM_NONE, SignalEventType::CURRENT_PK_NONE}, nullptr},
        {"PK", R"({"currPK":{"state":"BEGIN","pkId":4294967303}})", nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM_NONE, SignalEventType::CURRENT_STUDY_ROOM_NONE,
           SignalEventType::CURRENT_PK},
         [&](size_t from) {
             const auto e = recorder->entries()[from + 2];
             EXPECT_EQ(e.text, QStringLiteral("BEGIN"));
             EXPECT_EQ(e.value, 7);
             EXPECT_EQ(e.payload, nullptr);
         }},
        {"PK without an id", R"({"currPK":{"state":"BEGIN"}})", nullptr,
         V{SignalEventType::CURRENT_DRILL_ROOM_NONE, SignalEventType::CURRENT_STUDY_ROOM_NONE},
         nullptr},
        {"PK null", R"({"currPK":null})", nullptr, withAbsent({}), nullptr},
        {"PK as text", R"({"currPK":"BEGIN"})", nullptr, withAbsent({}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCore();
        if (c.before) c.before();
        const size_t from = mark();
        snapshot(c.data);
        EXPECT_EQ(trail(from), c.codes)
            << qPrintable(SignalRecorder::describe(recorder->codes(from)));
        if (c.check && trail(from) == c.codes) c.check(from);
    }
}

TEST_F(Snapshot, EveryActivityInStepOrder) {
    const char* full = R"({"currPK":{"state":"END","pkId":2},
        "currStudyRoom":{"id":1},"currDrillRoom":{"roomRealm":"r","inDrillRoom":true},
        "currFlexibleBlackboard":{"flexibleBlackboardInfos":[{"seq":1,"pageNum":1}]},
        "currDoorExam":{"examId":3,"status":"START"},
        "currCompetitiveAnswer":{"version":"v1"},
        "currQuestion":{"seq":2},
        "currMedia":{"mediaInfos":[{"mediaId":"a"},{"mediaId":"b"}]},
        "currRTVoice":{"rtVoiceUserInfos":[{"userId":"u"}]},
        "currSignOn":{"signOnCount":3}})";
    snapshot(full);
    EXPECT_EQ(trail(),
              (V{SignalEventType::CURRENT_SIGN_ON, SignalEventType::OPEN_RT_VOICE,
                 SignalEventType::OPEN_MEDIA, SignalEventType::OPEN_MEDIA,
                 SignalEventType::CURRENT_QUESTION, SignalEventType::CURRENT_COMPETITIVE_ANSWER,
                 kExamSignal, SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD,
                 SignalEventType::CURRENT_DRILL_ROOM, SignalEventType::CURRENT_STUDY_ROOM,
                 SignalEventType::CURRENT_PK}));
    const auto* a = recorder->payload<MediaInfo>(2);
    const auto* b = recorder->payload<MediaInfo>(3);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mediaId, QStringLiteral("a"));
    EXPECT_EQ(b->mediaId, QStringLiteral("b"));
}

TEST_F(Snapshot, OverTheWire) {
    connectTo();
    ASSERT_TRUE(cannedAck(server, "current_activity", R"([{"success":true,"data":{
        "currSignOn":{"signOnCount":21},
        "currMedia":{"mediaInfos":[{"mediaId":"m1","mediaProgress":12}]},
        "currDoorExam":{"examId":5,"status":"COMMIT"},
        "currFlexibleBlackboard":{"flexibleBlackboardInfos":[{"seq":4,"pageNum":2,"opened":true}]},
        "currDrillRoom":null,
        "currStudyRoom":{"id":8,"status":"ING"},
        "currPK":{"state":"READY","pkId":11}}}])"));
    const size_t from = mark();
    const size_t serverFrom = server.recordCount();
    control()->currentActivity();
    ASSERT_GE(recorder->waitFor(SignalEventType::CURRENT_PK, 10000ms, from), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes(from)));
    ASSERT_TRUE(waitServerEvent("current_activity", serverFrom));
    const auto sent = serverEvents("current_activity", serverFrom);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].line.find(R"("args":[])"), std::string::npos) << sent[0].line;

    EXPECT_EQ(trail(from), (V{SignalEventType::CURRENT_SIGN_ON, SignalEventType::OPEN_MEDIA,
                              kExamSignal, SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD,
                              SignalEventType::CURRENT_DRILL_ROOM_NONE,
                              SignalEventType::CURRENT_STUDY_ROOM, SignalEventType::CURRENT_PK}));
    CKtVoCore* core = CKtVoCore::instance();
    EXPECT_EQ(core->m_courseInfo.signOnCount, 21);
    EXPECT_EQ(core->m_classroomExam.status, 2);
    EXPECT_EQ(core->m_classroomExam.examId, 5);
    EXPECT_EQ(core->m_flexibleBlackboard.seq, 4);
    EXPECT_EQ(core->m_flexibleBlackboard.pageNum, 2);
    EXPECT_TRUE(core->m_flexibleBlackboard.opened);
    const size_t media = indexOf(SignalEventType::OPEN_MEDIA, from);
    const auto* m = recorder->payload<MediaInfo>(media);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mediaId, QStringLiteral("m1"));
    EXPECT_EQ(m->mediaProgress, 12);
    const auto* room =
        recorder->payload<CurrentStudyRoomInfo>(indexOf(SignalEventType::CURRENT_STUDY_ROOM, from));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->studyRoomId, 8);
    EXPECT_EQ(room->status, QStringLiteral("ING"));
    const auto pk = recorder->entries()[indexOf(SignalEventType::CURRENT_PK, from)];
    EXPECT_EQ(pk.text, QStringLiteral("READY"));
    EXPECT_EQ(pk.value, 11);
}

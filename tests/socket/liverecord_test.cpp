// Live record, AI-lesson replay and answer results: the handlers driven with
// message trees, and "exam_result" (whole-list form) over the wire.
#include "classroomstate_util.h"
#include "socket_testutil.h"

#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

// Most tests here call a handler directly with a message built from JSON and read the recorder
// right after the call, without a connection or a wait. The exam result test is the exception: it
// connects and lets the server emit. Results show up as recorder entries and, for the lecture
// data, as state in the shared core, which is why tests set that state before they rely on it.
class LiveRecord : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        // The stage decides whether an exam result is raised at all, and it lives in the shared
        // core, so each test starts from the same value.
        CKtVoCore::instance()->m_answerStatistics.answerStage = 1;
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a row that stops the exam test at stage 2
        // does not leave that stage behind.
        CKtVoCore::instance()->m_answerStatistics.answerStage = 1;
        SocketSessionTest::TearDown();
    }

    // Every handler gets the same event name, "ev", so tests that use this do not cover which
    // server event is bound to which handler.
    void event(CSocketControlImpl::EventHandler handler, const std::string& json) {
        callEvent(impl(), handler, "ev", json);
    }

    // Emits "exam_result" with these arguments and waits until it is handled:
    // a version notice behind it marks the end. The codes it raised.
    std::vector<int> examResult(const std::string& jsonArgs) {
        // The mark also makes waitFor() pass over the version notice of an earlier call, which
        // would otherwise end the wait at once.
        const size_t mark = recorder->size();
        // The arguments are pasted into the JSON array as text, so a row can send none, one or
        // several: "5, true" becomes [5, true] and an empty text becomes [].
        EXPECT_TRUE(
            server.command(R"({"cmd":"emit","event":"exam_result","args":[)" + jsonArgs + "]}"));
        EXPECT_TRUE(serverEmit("version_obsolete", R"({"alertMsg":"end"})"));
        const int end = recorder->waitFor(SignalEventType::VERSION_OBSOLETE, 10000ms, mark);
        EXPECT_GE(end, 0);
        std::vector<int> codes = recorder->codes(mark);
        // The version notice is the last code and no part of the result. The check for empty
        // covers a wait that ran out with nothing raised, where pop_back() would be undefined.
        if (!codes.empty()) codes.pop_back();
        return codes;
    }
};

}  // namespace

// Separates two cases: without the key nothing is raised, but a key that holds an unexpected type
// still raises the code, with 0 in place of the number.
TEST_F(LiveRecord, RtcInfoAndLiveProgressRefresh) {
    using I = CSocketControlImpl;
    event(&I::on_imitation_refresh_rtc_info_event, R"({"other":1})");
    event(&I::on_imitation_refresh_rtc_info_event, R"([{"rtcLecturerUid":1}])");
    EXPECT_EQ(recorder->size(), 0u);

    // This is 2^32 + 1. The uid is delivered as text, so it arrives whole, where a 32-bit integer
    // would keep just 1.
    event(&I::on_imitation_refresh_rtc_info_event, R"({"rtcLecturerUid":4294967297})");
    event(&I::on_imitation_refresh_rtc_info_event, R"({"rtcLecturerUid":"77"})");
    event(&I::on_imitation_refresh_live_progress_event, R"({"liveProgress":5000000000})");
    event(&I::on_imitation_refresh_live_progress_event, R"({"liveProgress":-3})");
    event(&I::on_imitation_refresh_live_progress_event, R"({"liveProgress":1.5})");
    event(&I::on_imitation_refresh_live_progress_event, R"({"nothing":1})");

    const auto e = recorder->entries();
    // Six calls leave five entries, because the object without "liveProgress" raises nothing.
    ASSERT_EQ(e.size(), 5u) << qPrintable(SignalRecorder::describe(recorder->codes()));
    EXPECT_EQ(e[0].code, SignalEventType::IMITATION_REFRESH_RTC_INFO);
    EXPECT_EQ(e[0].text, QStringLiteral("4294967297"));
    EXPECT_EQ(e[0].value, 0);
    // Present with another type: the default 0.
    EXPECT_EQ(e[1].text, QStringLiteral("0"));
    EXPECT_EQ(e[2].code, SignalEventType::IMITATION_REFRESH_LIVE_PROGRESS);
    // Progress travels in the integer of the signal and is cut to 32 bits: 5000000000 - 4294967296
    // = 705032704.
    EXPECT_EQ(e[2].value, 705032704);  // the low 32 bits of 5000000000
    EXPECT_TRUE(e[2].text.isEmpty());
    EXPECT_EQ(e[3].value, -3);
    EXPECT_EQ(e[4].value, 0);  // a fraction reads as 0
    EXPECT_TRUE(log->contains(QStringLiteral("socket event: on_imitation_refresh_rtc_info_event")));
    EXPECT_TRUE(
        log->contains(QStringLiteral("socket event: on_imitation_refresh_live_progress_event")));
}

// The refresh needs an array under "liveMediaInfos" and delivers a list, while the switch needs an
// object and delivers one user.
TEST_F(LiveRecord, LiveMediaRefreshAndSwitch) {
    using I = CSocketControlImpl;
    event(&I::on_imitation_refresh_live_media_progress_event, R"({"liveMediaInfos":{"a":1}})");
    event(&I::on_imitation_refresh_live_media_progress_event, R"("text")");
    event(&I::on_imitation_switch_live_media_event, R"([1])");
    // Nothing is raised for an object in place of the array, a bare text, or an array given to the
    // switch.
    EXPECT_EQ(recorder->size(), 0u);

    // The 3 between the users is skipped, so three elements give two records. The progress
    // 4294967301 is 2^32 + 5 and ends up as 5.
    event(&I::on_imitation_refresh_live_media_progress_event,
          R"({"liveMediaInfos":[{"userId":"u1","role":"STUDENT","liveVideoUrl":"http://v/1",
              "liveProgress":4294967301},3,{"userId":"u2"}]})");
    // An empty array is still valid: the code comes with a list that is empty but not null, which
    // a receiver can tell from a malformed event, as that raises nothing.
    event(&I::on_imitation_refresh_live_media_progress_event, R"({"liveMediaInfos":[]})");
    event(&I::on_imitation_switch_live_media_event, R"({"userId":"u9","liveProgress":5})");

    ASSERT_EQ(recorder->codes(),
              (std::vector<int>{SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS,
                                SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS,
                                SignalEventType::IMITATION_SWITCH_LIVE_MEDIA}));
    const auto* list = recorder->payload<QList<UserVedioInfo>>(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).userId, QStringLiteral("u1"));
    EXPECT_EQ(list->at(0).role, QStringLiteral("STUDENT"));
    EXPECT_EQ(list->at(0).liveVideoUrl, QStringLiteral("http://v/1"));
    EXPECT_EQ(list->at(0).liveProgress, 5);
    EXPECT_EQ(list->at(1).userId, QStringLiteral("u2"));
    EXPECT_TRUE(list->at(1).role.isEmpty());
    const auto* empty = recorder->payload<QList<UserVedioInfo>>(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
    const auto* one = recorder->payload<UserVedioInfo>(2);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->userId, QStringLiteral("u9"));
    EXPECT_TRUE(one->role.isEmpty());
    EXPECT_TRUE(one->liveVideoUrl.isEmpty());
    EXPECT_EQ(one->liveProgress, 0);  // not read by the switch
}

// The arguments are judged by position: an integer first, then a boolean that picks the YES or the
// NO code.
TEST_F(LiveRecord, ExamResultAsAWholeList) {
    // The events come from the server in this test, so the session has to be connected first.
    connectTo();
    struct Case {
        const char* args;
        int answerStage;
        int code;  // 0: nothing
        int value;
    };
    // The sign is checked after the number has been cut to 32 bits, and 0 still counts. So
    // 4294967301, which is 2^32 + 5, gives 5, while 4294967295 turns into -1 and raises nothing. A
    // third argument is ignored, but a missing or swapped one silences the event, as do stages 3
    // and 4.
    const Case cases[] = {
        {"5, true", 1, SignalEventType::EXAM_RESULT_YES, 5},
        {"5, false", 2, SignalEventType::EXAM_RESULT_NO, 5},
        {"0, true", 1, SignalEventType::EXAM_RESULT_YES, 0},
        {"4294967301, true", 1, SignalEventType::EXAM_RESULT_YES, 5},
        {"5, true, \"more\"", 1, SignalEventType::EXAM_RESULT_YES, 5},
        {"-1, true", 1, 0, 0},
        {"4294967295, true", 1, 0, 0},  // low 32 bits: -1
        {"5, true", 3, 0, 0},           // a blank-question type
        {"5, true", 4, 0, 0},
        {"5", 1, 0, 0},
        {"", 1, 0, 0},
        {"5.5, true", 1, 0, 0},
        {"\"5\", true", 1, 0, 0},
        {"5, 1", 1, 0, 0},
        {"true, 5", 1, 0, 0},
        {"{\"a\":5}, true", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " stage " + std::to_string(c.answerStage));
        // Set before the event is sent, because the stage that counts is the one in the core when
        // the result is handled.
        CKtVoCore::instance()->m_answerStatistics.answerStage = c.answerStage;
        const auto codes = examResult(c.args);
        if (c.code == 0) {
            EXPECT_TRUE(codes.empty()) << qPrintable(SignalRecorder::describe(codes));
            continue;
        }
        ASSERT_EQ(codes, std::vector<int>{c.code});
        const auto all = recorder->entries();
        // examResult() strips the version notice from the codes it returns, not from the recorder.
        // The notice is therefore the last entry and the exam result the one before it.
        const auto e = all[all.size() - 2];
        EXPECT_EQ(e.value, c.value);
        EXPECT_TRUE(e.text.isEmpty());
        EXPECT_EQ(e.payload, nullptr);
    }
}

// Both acknowledgements follow one rule: a successful answer with a positive whole "ts" raises the
// code with the clock as text, and anything else raises nothing, not even a failure code.
TEST_F(LiveRecord, ResumeAndSuspendCarryTheServerClock) {
    struct Case {
        const char* ack;
        const char* text;  // null: nothing raised
    };
    // The clock exceeds 32 bits (5000000000 already does), so it is compared as text while the
    // integer stays 0. The refused answer has a usable "ts" of 9, which must not be picked up.
    const Case cases[] = {
        {R"({"success":true,"data":{"ts":1700000000123}})", "1700000000123"},
        {R"({"success":true,"data":{"ts":5000000000}})", "5000000000"},
        {R"({"success":true,"data":{"ts":0}})", nullptr},
        {R"({"success":true,"data":{"ts":-7}})", nullptr},
        {R"({"success":true,"data":{"ts":12.5}})", nullptr},
        {R"({"success":true,"data":{}})", nullptr},
        {R"({"success":true,"data":[1]})", nullptr},
        {R"({"success":false,"desc":"no","data":{"ts":9}})", nullptr},
        {R"("text")", nullptr},
    };
    for (const bool resume : {true, false}) {
        const int code = resume ? SignalEventType::RESUME_LIVE_RECORD_ACK
                                : SignalEventType::SUSPEND_LIVE_RECORD_ACK;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(resume ? "resume " : "suspend ") + c.ack);
            const size_t mark = recorder->size();
            if (resume)
                impl()->on_resume_live_record_ack(ackOf(c.ack));
            else
                impl()->on_suspend_live_record_ack(ackOf(c.ack));
            const auto codes = recorder->codes(mark);
            if (!c.text) {
                EXPECT_TRUE(codes.empty());
                continue;
            }
            ASSERT_EQ(codes, std::vector<int>{code});
            EXPECT_EQ(recorder->entries().back().text, QLatin1String(c.text));
            EXPECT_EQ(recorder->entries().back().value, 0);
        }
    }
    // An acknowledgement without any argument has to be survived; the codes after it are not
    // checked.
    impl()->on_resume_live_record_ack(sio::message::list());
    EXPECT_TRUE(log->contains(QStringLiteral("on_suspend_live_record_ack error:")));
}

// Unlike resume and suspend, this acknowledgement raises its code for failures too, so five calls
// must leave five entries, and the value and payload tell them apart.
TEST_F(LiveRecord, StudentGroupPage) {
    impl()->on_imitation_user_connect_page_ack(ackOf(R"({"success":false,"desc":"busy"})"));
    impl()->on_imitation_user_connect_page_ack(ackOf(R"({"success":true,"data":"x"})"));
    // The 7 between the groups is skipped, which leaves two groups.
    impl()->on_imitation_user_connect_page_ack(ackOf(R"({"success":true,"data":{
        "currPageNum":3,"totalPage":9,"studentGroups":[
            {"seq":2,"name":"g2","students":[{"userId":"s1"},{"userId":"s2"}]},7,
            {"seq":4,"name":"g4"}]}})"));
    impl()->on_imitation_user_connect_page_ack(sio::message::list());
    impl()->on_imitation_user_connect_page_ack(ackOf("[1]"));

    const auto e = recorder->entries();
    ASSERT_EQ(e.size(), 5u);
    for (const auto& entry : e)
        EXPECT_EQ(entry.code, SignalEventType::IMITATION_USER_CONNECT_PAGE_ACK);
    EXPECT_EQ(e[0].value, -1);
    EXPECT_EQ(e[0].payload, nullptr);
    EXPECT_TRUE(
        log->contains(QStringLiteral("on_imitation_user_connect_page_ack error: \"busy\"")));
    EXPECT_EQ(e[1].value, 0);
    // Success with data that is no object keeps value 0 but has no page, so a receiver cannot rely
    // on the value alone.
    EXPECT_EQ(e[1].payload, nullptr);
    EXPECT_EQ(e[2].value, 0);
    const auto* page = recorder->payload<StudentPage>(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currPageNum, 3);
    ASSERT_EQ(page->studentGroups.size(), 2);
    EXPECT_EQ(page->studentGroups[0].seq, 2);
    ASSERT_EQ(page->studentGroups[0].students.size(), 2);
    // Students are held through pointers, whereas the groups are held by value.
    EXPECT_EQ(page->studentGroups[0].students[1]->userId, QStringLiteral("s2"));
    EXPECT_EQ(page->studentGroups[1].name, QStringLiteral("g4"));
    // An empty list and an argument that is no object both count as failures.
    EXPECT_EQ(e[3].value, -1);
    EXPECT_EQ(e[4].value, -1);
}

// A successful answer replaces the stored lecture as a whole and also updates two separate fields
// of the core, the video URL and the progress base, which have to stay in step with it.
TEST_F(LiveRecord, LiveMetaReplacesTheLectureEveryTime) {
    CKtVoCore* core = CKtVoCore::instance();
    // Starts from a nonzero value so that the reset to 0 can be seen.
    core->m_liveProgressBase = 777;
    impl()->on_imitation_live_meta_ack(ackOf(R"({"success":true,"data":{
        "rtcLecturerUid":4294967396,"currGroupType":"A","currGroupPageNum":2,
        "recordDegree":"RAW_RECORD","liveVideoUrl":"http://v/a","liveProgress":6000000000}})"));
    ASSERT_EQ(recorder->codes(), std::vector<int>{SignalEventType::IMITATION_LIVE_META_ACK});
    // The uid (2^32 + 100) and the progress of 6000000000 must come through uncut, so both fields
    // need 64 bits, unlike the progress refresh event above.
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.rtcLecturerUid, Q_INT64_C(4294967396));
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.recordDegree, QStringLiteral("RAW_RECORD"));
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.liveVideoUrl, QStringLiteral("http://v/a"));
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.liveProgress, Q_INT64_C(6000000000));
    EXPECT_EQ(core->m_liveVideoUrl, QStringLiteral("http://v/a"));
    // The base goes to 0, not to the progress that came with the answer.
    EXPECT_EQ(core->m_liveProgressBase, 0);

    // A failure changes nothing; the next meta replaces all four values (missing keys: defaults).
    core->m_liveProgressBase = 5;
    impl()->on_imitation_live_meta_ack(ackOf(R"({"success":false,"msg":"later"})"));
    EXPECT_EQ(recorder->size(), 1u);
    EXPECT_EQ(core->m_liveProgressBase, 5);
    impl()->on_imitation_live_meta_ack(
        ackOf(R"({"success":true,"data":{"recordDegree":"INTACT_RECORD","liveProgress":1.5}})"));
    EXPECT_EQ(recorder->size(), 2u);
    // The second answer has no uid and no URL, so the values of the first must be gone; merging
    // the two would leave them. Its progress of 1.5 is no whole number and reads as 0.
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.rtcLecturerUid, 0);
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.recordDegree, QStringLiteral("INTACT_RECORD"));
    EXPECT_TRUE(core->m_courseInfo.aiLiveMeta.liveVideoUrl.isEmpty());
    EXPECT_EQ(core->m_courseInfo.aiLiveMeta.liveProgress, 0);
    EXPECT_TRUE(core->m_liveVideoUrl.isEmpty());
    EXPECT_EQ(core->m_liveProgressBase, 0);
    // The core is shared between tests, so the lecture is cleared again.
    core->m_courseInfo.aiLiveMeta = AiLessonLiveMeta();
}

// Raising needs both success and an array under "liveMediaInfos"; a refusal is silent even when it
// brings a usable list.
TEST_F(LiveRecord, LiveMediaProgressAcknowledgement) {
    impl()->on_imitation_live_media_progress_ack(
        ackOf(R"({"success":true,"data":{"liveMediaInfos":{"userId":"u"}}})"));
    impl()->on_imitation_live_media_progress_ack(
        ackOf(R"({"success":false,"data":{"liveMediaInfos":[{"userId":"u"}]}})"));
    impl()->on_imitation_live_media_progress_ack(ackOf(R"({"success":true,"data":{}})"));
    EXPECT_EQ(recorder->size(), 0u);
    impl()->on_imitation_live_media_progress_ack(
        ackOf(R"({"success":true,"data":{"liveMediaInfos":[]}})"));
    impl()->on_imitation_live_media_progress_ack(ackOf(
        R"({"success":true,"data":{"liveMediaInfos":[null,{"userId":"u7","liveProgress":12}]}})"));
    ASSERT_EQ(recorder->codes(),
              (std::vector<int>{SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK,
                                SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK}));
    ASSERT_NE(recorder->payload<QList<UserVedioInfo>>(0), nullptr);
    // An empty array raises the code with an empty list rather than a null payload.
    EXPECT_TRUE(recorder->payload<QList<UserVedioInfo>>(0)->isEmpty());
    const auto* list = recorder->payload<QList<UserVedioInfo>>(1);
    ASSERT_NE(list, nullptr);
    // The null element is skipped, so one user remains of two elements.
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0).userId, QStringLiteral("u7"));
    EXPECT_EQ(list->at(0).liveProgress, 12);
    EXPECT_TRUE(
        log->contains(QStringLiteral("CSocketControlImpl::on_imitation_live_media_progress_ack")));
}

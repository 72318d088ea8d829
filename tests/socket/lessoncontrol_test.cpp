// Lesson control: the acknowledgements of the lesson requests as one table of
// canned answers, the push address, the tutor switch, and the server's
// lesson-control events.
#include "corerequests_testutil.h"

#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

// Tests send a canned acknowledgement or a server event through the session and read what the
// recorder gathered past a mark. Request tests go through answer(), which demands exactly one code
// per acknowledgement, while the event test emits and settles by itself, because an event may
// raise nothing. The mark has to be taken before anything is sent, since the recorder keeps
// growing during a test.
class LessonControl : public CoreRequestsTest {
protected:
    // When the request did not raise exactly one code, the defaults come back: code -1 with value
    // 0. The value alone therefore looks like a success, and only the code and the failed
    // expectation inside answer() tell the two apart.
    struct Raised {
        int code = -1;
        QString text;
        int value = 0;
        // Recorder position of the code, needed to fetch the payload delivered with it.
        size_t index = 0;
    };
    // The one code the request's answer raises.
    Raised answer(const char* event, const std::string& answerJson,
                  const std::function<void()>& request) {
        // The answer has to be in place before the request goes out, because the server replies
        // with it.
        cannedAck(event, answerJson);
        const size_t mark = recorder->size();
        request();
        settle();
        const auto codes = recorder->codes(mark);
        EXPECT_EQ(codes.size(), 1u) << qPrintable(SignalRecorder::describe(codes));
        // EXPECT_EQ records a failure but carries on, so this return keeps at(mark) from being
        // reached when there is no entry.
        if (codes.size() != 1) return {};
        const auto e = recorder->entries().at(mark);
        return {int(e.code), e.text, e.value, mark};
    }
};

}  // namespace

// Runs 5 requests against 7 answers, 35 combinations, because these acknowledgements share one
// rule: only a boolean true in "success" gives value 0. Everything else gives -1, with the text
// taken from "desc", or from "msg" when "desc" is empty.
TEST_F(LessonControl, PlainAcknowledgements) {
    struct Request {
        const char* event;
        SignalEventType code;
        std::function<void(CSocketControl*)> send;
    };
    const Request requests[] = {
        {"close_room", SignalEventType::CLOSE_ROOM_ACK, [](CSocketControl* c) { c->closeRoom(); }},
        {"start_lesson", SignalEventType::START_LESSON_ACK,
         [](CSocketControl* c) { c->startLesson(); }},
        {"end_lesson", SignalEventType::END_LESSON_ACK, [](CSocketControl* c) { c->endLesson(); }},
        {"obtain_mastery", SignalEventType::OBTAIN_MASTERY_ACK,
         [](CSocketControl* c) { c->obtainMastery(); }},
        {"agree_switch_to_tutor", SignalEventType::AGREE_SWITCH_TO_TUTOR_ACK,
         [](CSocketControl* c) { c->agreeSwitchToTutor(); }},
    };
    struct Answer {
        const char* label;
        const char* json;
        const char* text;
        int value;
    };
    // A successful answer drops its "desc", so the text stays empty. The number 1 in the last row
    // is not a boolean true and counts as a failure without a text.
    const Answer answers[] = {
        {"success with data", R"([{"success":true,"data":{"x":1},"desc":"ignored"}])", "", 0},
        {"success, data an array", R"([{"success":true,"data":[1,2]}])", "", 0},
        {"failure with desc", R"([{"success":false,"desc":"not allowed","msg":"m"}])",
         "not allowed", -1},
        {"empty desc, msg", R"([{"success":false,"desc":"","msg":"room closed"}])", "room closed",
         -1},
        {"no arguments", "[]", "", -1},
        {"a text", R"(["success"])", "", -1},
        {"success 1", R"([{"success":1}])", "", -1},
    };
    for (const Request& r : requests) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(r.event) + ": " + a.label);
            const Raised got = answer(r.event, a.json, [&] { r.send(control()); });
            EXPECT_EQ(got.code, int(r.code));
            EXPECT_EQ(got.text, QString::fromUtf8(a.text));
            EXPECT_EQ(got.value, a.value);
        }
    }
    // Stems from the close_room request with the "empty desc, msg" row, so the logged text falls
    // back to "msg" as well.
    EXPECT_TRUE(log->contains(QStringLiteral("on_close_room_ack error: room closed")));
}

TEST_F(LessonControl, TutorSwitchCarriesThePanelWhenThereIsOne) {
    // The stray "x" is no tutor object and is skipped, so one of the two array elements is left.
    Raised got = answer(
        "switch_to_tutor",
        R"([{"success":true,"data":{"singleTutor":false,"status":"WAITING","tutorSwitchInfos":[{"tutorId":"t1","tutorName":"A","tutorStatus":"ONLINE"},"x"]}}])",
        [&] { control()->switchToTutor(); });
    EXPECT_EQ(got.code, int(SignalEventType::SWITCH_TO_TUTOR_ACK));
    EXPECT_EQ(got.value, 0);
    const TutorSwitchInfo* info = recorder->payload<TutorSwitchInfo>(got.index);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, QStringLiteral("WAITING"));
    ASSERT_EQ(info->tutorSwitchInfos.size(), 1);
    EXPECT_EQ(info->tutorSwitchInfos[0].tutorStatus, QStringLiteral("ONLINE"));

    got = answer("switch_to_tutor", R"([{"success":true}])", [&] { control()->switchToTutor(); });
    EXPECT_EQ(got.value, 0);
    // Value 0 does not promise a panel: success without data delivers a null payload, so a
    // receiver has to test the pointer.
    EXPECT_EQ(recorder->payload<TutorSwitchInfo>(got.index), nullptr);
    got = answer("switch_to_tutor", R"([{"success":false,"desc":"busy"}])",
                 [&] { control()->switchToTutor(); });
    EXPECT_EQ(got.value, -1);
    EXPECT_EQ(got.text, QStringLiteral("busy"));
    EXPECT_EQ(recorder->payload<TutorSwitchInfo>(got.index), nullptr);
}

// The acknowledgement is both raised as a code and stored in the core's course info, so the test
// follows the two side by side.
TEST_F(LessonControl, PushAddress) {
    // A reference into the shared core, so each check below sees what the latest answer left
    // there.
    LivePushInfo& push = CKtVoCore::instance()->m_courseInfo.livePush;
    push = LivePushInfo();
    Raised got = answer(
        "push_addr",
        R"([{"success":true,"data":{"liveSupplier":"S1","livepushUrl":"rtmp://127.0.0.1/p","resolveIPS":["1.1.1.1",2,"2.2.2.2",null]}}])",
        [&] { control()->pushAddr(); });
    EXPECT_EQ(got.code, int(SignalEventType::PUSH_ADDR_ACK));
    EXPECT_EQ(got.value, 0);
    EXPECT_EQ(push.liveSupplier, QStringLiteral("S1"));
    // Entries that are no text are dropped and the others keep their order, so four elements leave
    // two addresses.
    EXPECT_EQ(push.resolveIps,
              (QList<QString>{QStringLiteral("1.1.1.1"), QStringLiteral("2.2.2.2")}));

    // A failed or malformed answer leaves what was stored.
    for (const char* bad :
         {R"([{"success":false,"desc":"x"}])", "[]", R"([{"success":true,"data":[]}])"}) {
        SCOPED_TRACE(bad);
        got = answer("push_addr", bad, [&] { control()->pushAddr(); });
        // The last of these answers says success, but its data is an array instead of an object,
        // which fails too.
        EXPECT_EQ(got.value, -1);
        EXPECT_EQ(push.livepushUrl, QStringLiteral("rtmp://127.0.0.1/p"));
        EXPECT_EQ(push.resolveIps.size(), 2);
    }
    // Success without a push URL stores the supplier and the empty URL, empties the list, and
    // fails.
    got = answer(
        "push_addr",
        R"([{"success":true,"data":{"liveSupplier":"S2","livepushUrl":"","resolveIPS":["3.3.3.3"]}}])",
        [&] { control()->pushAddr(); });
    EXPECT_EQ(got.value, -1);
    // Here -1 does not mean that nothing was stored, unlike the refused answers above.
    EXPECT_EQ(push.liveSupplier, QStringLiteral("S2"));
    EXPECT_TRUE(push.livepushUrl.isEmpty());
    EXPECT_TRUE(push.resolveIps.isEmpty());
}

TEST_F(LessonControl, ServerEvents) {
    struct Case {
        const char* event;
        const char* body;
        int code;  // -1: nothing raised
        const char* text;
        // A null skips the log check for the row; it does not assert that nothing was logged.
        const char* logLine;  // nullptr: none
    };
    // The "compel_" forms raise the same codes as the plain ones. "agree_switch_to_tutor" passes
    // on a body that is a plain JSON text, while an object gives an empty text.
    // "switch_live_lecturer" with 5 is logged as received but raises no code.
    const Case cases[] = {
        {"close_room", "{}", SignalEventType::CLOSE_ROOM, "", nullptr},
        {"compel_close_room", "1", SignalEventType::CLOSE_ROOM, "", nullptr},
        {"start_lesson", "{}", SignalEventType::START_LESSON, "", nullptr},
        {"end_lesson", "{}", SignalEventType::END_LESSON, "", nullptr},
        {"compel_end_lesson", "{}", SignalEventType::END_LESSON, "", nullptr},
        {"switch_to_teacher", "{}", SignalEventType::SWITCH_TO_TEACHER, "",
         "received on_switch_to_teacher_event"},
        {"switch_to_tutor", "{}", SignalEventType::SWITCH_TO_TUTOR, "",
         "received on_switch_to_tutor_event"},
        {"compel_switch_to_tutor", "{}", SignalEventType::SWITCH_TO_TUTOR, "",
         "received on_switch_to_tutor_event"},
        {"propose_switch_to_tutor", "{}", SignalEventType::PROPOSE_SWITCH_TO_TUTOR, "",
         "received on_propose_switch_to_tutor_event"},
        {"agree_switch_to_tutor", R"("tutor-7")", SignalEventType::AGREE_SWITCH_TO_TUTOR, "tutor-7",
         "received on_agree_switch_to_tutor_event"},
        {"agree_switch_to_tutor", R"({"tutorId":"t"})", SignalEventType::AGREE_SWITCH_TO_TUTOR, "",
         nullptr},
        {"near_finish", "{}", SignalEventType::NEAR_FINISH, "", "received on_near_finish_event"},
        {"authority_revoked", "{}", SignalEventType::AUTHORITY_REVOKED, "",
         "received on_authority_revoked_event"},
        {"switch_live_lecturer", "5", -1, "", "received on_switch_live_lecturer_event"},
        {"switch_live_lecturer", R"({"userId":"L1","name":"Lect"})",
         SignalEventType::SWITCH_LIVE_LECTURER, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.body);
        const size_t mark = recorder->size();
        // Rows can share a log line, as "switch_to_tutor" and "compel_switch_to_tutor" do, so the
        // check is that the count grows by one, not that the line exists.
        const int logs = c.logLine ? log->count(QLatin1String(c.logLine)) : 0;
        ASSERT_TRUE(serverEmit(c.event, c.body));
        // The answer to a later request comes after the event: then it was handled.
        settle();
        const auto codes = recorder->codes(mark);
        if (c.code < 0) {
            EXPECT_TRUE(codes.empty()) << qPrintable(SignalRecorder::describe(codes));
        } else {
            // ASSERT_EQ ends the test on a mismatch, so at(mark) below has an entry to read.
            ASSERT_EQ(recorder->codes(mark), std::vector<int>{c.code});
            const auto e = recorder->entries().at(mark);
            EXPECT_EQ(e.text, QLatin1String(c.text));
            EXPECT_EQ(e.value, 0);
            if (c.code == SignalEventType::SWITCH_LIVE_LECTURER) {
                const KtUserInfo* lecturer = recorder->payload<KtUserInfo>(mark);
                ASSERT_TRUE(lecturer);
                EXPECT_EQ(lecturer->name, QStringLiteral("Lect"));
            }
        }
        if (c.logLine) {
            EXPECT_EQ(log->count(QLatin1String(c.logLine)), logs + 1);
        }
    }
}

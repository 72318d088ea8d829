// Fill-in-blank correction of the classroom exam channel against the
// reference server: the requests riding in the whiteboard data stream, the
// detail and user-answer requests, their acknowledgements and the overview
// events.
#include "examstudy_testutil.h"

#include <functional>

using namespace KtVoSocketTest;

namespace {
// Adds nothing to ExamStudyTest; it gives these tests their own name. The request tests note the
// server's record count, send, flush, and then compare what the server received after the mark, so
// they check refused calls as well as sent ones.
class BlankCorrection : public ExamStudyTest {};
}  // namespace

TEST_F(BlankCorrection, WhiteboardBorneRequestsCarryTheExactOrxMessage) {
    const QString q = QStringLiteral("q1"), s = QStringLiteral("s1");
    const size_t mark = server.recordCount();
    // Of these six calls two go out. An empty question id, an empty result list and an empty
    // student id each make the call drop silently.
    control()->getBlankAnswerInfo(QString());
    control()->getBlankAnswerInfo(q);
    control()->correctAnswer(q, s, {});
    control()->correctAnswer(QString(), s, {QStringLiteral("right")});
    control()->correctAnswer(q, QString(), {QStringLiteral("right")});
    control()->correctAnswer(q, s, {QStringLiteral("wrong"), QStringLiteral("part \"right\"")});
    // The flush ends with a doorexam_record request, which is why that name closes the expected
    // list. Once it has arrived, a refused call that had been sent after all would show up before
    // it.
    flushRequests(mark);
    EXPECT_EQ(receivedNames(mark),
              (std::vector<std::string>{"whiteboard_data", "whiteboard_data", "doorexam_record"}));
    // Both sides are compared with sorted keys, so only content and array order matter. The order
    // of the array elements, such as the leading 0, 0, -1, is part of the format and must match.
    const std::vector<std::string> want{
        sortedJson(R"([[0,0,-1,"orxMessage",["sendClickAnswerDetail",)"
                   R"({"questionId":"q1","role":"teacher"}]]])"),
        sortedJson(R"([[0,0,-1,"orxMessage",["teacherCorrection",{"bizLine":"vo",)"
                   R"("operation":{"correctionResult":["wrong","part \"right\""],"sid":"s1"},)"
                   R"("questionId":"q1","role":"teacher"}]]])"),
    };
    // Two requests share the event name whiteboard_data; the receiver tells them apart by the
    // inner name, sendClickAnswerDetail or teacherCorrection.
    EXPECT_EQ(receivedArgs("whiteboard_data", mark), want);
    // Refused requests are dropped without a code.
    EXPECT_EQ(recorder->count(SignalEventType::ACK_ERROR), 0u);
}

TEST_F(BlankCorrection, DetailRequestsNeedTheirTexts) {
    const QString q = QStringLiteral("q1"), u = QStringLiteral("t1");
    const size_t mark = server.recordCount();
    control()->getBlankAnswerCorrectInfo(q, u, 8, -1);  // page numbers go unchecked
    // An empty user id or question id stops either detail request, so one of each kind reaches the
    // server out of the six calls.
    control()->getBlankAnswerCorrectInfo(q, QString(), 8, 1);
    control()->getBlankAnswerCorrectInfo(QString(), u, 8, 1);
    control()->getUserCorrectInfo(q, QString());
    control()->getUserCorrectInfo(QString(), u);
    control()->getUserCorrectInfo(q, QStringLiteral("u2"));
    flushRequests(mark);
    EXPECT_EQ(receivedNames(mark),
              (std::vector<std::string>{"orx_fbquestion_answer_detail",
                                        "orx_fbquestion_user_answer", "doorexam_record"}));
    EXPECT_EQ(receivedArgs("orx_fbquestion_answer_detail", mark),
              std::vector<std::string>{
                  sortedJson(R"([{"pageSize":8,"pageNo":-1,"questionId":"q1","userId":"t1"}])")});
    EXPECT_EQ(receivedArgs("orx_fbquestion_user_answer", mark),
              std::vector<std::string>{sortedJson(R"([{"questionId":"q1","userId":"u2"}])")});
}

TEST_F(BlankCorrection, AcknowledgementsBecomeCodes) {
    const QString q = QStringLiteral("q1"), u = QStringLiteral("u1");
    // The lambdas capture the ids by value, so the rows can hold them and issue the request
    // whenever the row runs.
    auto detail = [=](CSocketControl* c) { c->getBlankAnswerCorrectInfo(q, u, 10, 1); };
    auto answers = [=](CSocketControl* c) { c->getUserCorrectInfo(q, u); };
    auto marks = [=](CSocketControl* c) { c->correctAnswer(q, u, {QStringLiteral("right")}); };
    auto overview = [=](CSocketControl* c) { c->getBlankAnswerInfo(q); };
    // A row reads: label, request name, canned reply, the call that sends the request, then the
    // expected code, text and value, and a payload check or null. The failure value is not
    // uniform: failed user answers give 0, while a failed detail or correction gives -1.
    const std::vector<AckRow> rows = {
        {"user answers failed", "orx_fbquestion_user_answer",
         R"([{"success":false,"desc":"busy"}])", answers,
         SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK, "busy", 0, nullptr},
        {"user answers not a list", "orx_fbquestion_user_answer", R"([{"success":true,"data":{}}])",
         answers, SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK, "", 0, nullptr},
        {"user answers", "orx_fbquestion_user_answer",
         R"([{"success":true,"data":[{"answer":"a","rightAnswer":"b"},1,)"
         R"({"correctionResult":"right","answer":2}]}])",
         answers, SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<UserAnswerInfo>(i);
             ASSERT_NE(p, nullptr);
             // The reply list has three elements; the bare 1 is skipped, leaving two answers. The
             // last element becomes answers[1], and its numeric answer 2 reads as empty text.
             ASSERT_EQ(p->answers.size(), 2);
             EXPECT_EQ(p->answers[0].answer, QStringLiteral("a"));
             EXPECT_EQ(p->answers[0].rightAnswer, QStringLiteral("b"));
             EXPECT_TRUE(p->answers[0].correctionResult.isEmpty());
             EXPECT_TRUE(p->answers[1].answer.isEmpty());
             EXPECT_EQ(p->answers[1].correctionResult, QStringLiteral("right"));
         }},
        {"answer detail", "orx_fbquestion_answer_detail",
         R"([{"success":true,"data":{"desc":"d","questionId":"q1","total":3,"curPageSize":2,)"
         R"("pageData":[{"userId":"u1","reviewed":1,"rightCount":2,"timerCountRaw":"01:02"},"x",)"
         R"({"userName":"N","reviewed":true,"timeCost":1.5}]}}])",
         detail, SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK, "d", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamCorrectInfo>(i);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->questionId, QStringLiteral("q1"));
             EXPECT_EQ(p->total, 3);
             EXPECT_EQ(p->curPageSize, 2);
             // The string "x" between the two objects is skipped as well, so rows[1] is the third
             // element of pageData.
             ASSERT_EQ(p->rows.size(), 2);
             EXPECT_EQ(p->rows[0].userId, QStringLiteral("u1"));
             EXPECT_FALSE(p->rows[0].reviewed);  // an integer is not a boolean
             EXPECT_EQ(p->rows[0].rightCount, 2);
             EXPECT_EQ(p->rows[0].timerCountRaw, QStringLiteral("01:02"));
             EXPECT_EQ(p->rows[1].userName, QStringLiteral("N"));
             EXPECT_TRUE(p->rows[1].reviewed);
             // timeCost was sent as 1.5; a fractional number is not taken as an integer and is not
             // rounded, so the field stays 0.
             EXPECT_EQ(p->rows[1].timeCost, 0);
         }},
        {"answer detail without object", "orx_fbquestion_answer_detail",
         R"([{"success":true,"data":[1]}])", detail,
         SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK, "", 0, nullptr},
        {"answer detail failed", "orx_fbquestion_answer_detail",
         R"([{"success":false,"msg":"later"}])", detail,
         SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK, "later", -1, nullptr},
        {"marks", "whiteboard_data", R"([{"success":true,"data":{"desc":"done"}}])", marks,
         SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK, "done", 0, nullptr},
        {"marks failed", "whiteboard_data", R"([{"success":false,"desc":"no"}])", marks,
         SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK, "no", -1, nullptr},
        {"overview request failed", "whiteboard_data", R"([{"success":false,"msg":"m"}])", overview,
         SignalEventType::ACK_ERROR, "m", -1, nullptr},
    };
    // The last three rows answer the same whiteboard_data event, yet their codes differ by
    // request: a correction reports its own code either way, and a failed overview request reports
    // ACK_ERROR. So the acknowledgement has to be tied to the request that was sent, not to the
    // event name.
    runAckRows(rows);

    // A successful overview request raises nothing.
    cannedAck("whiteboard_data", R"([{"success":true,"data":{"desc":"x"}}])");
    // Taken after the rows above, so that codes(mark) holds only what this one request and the
    // flush raise.
    const size_t mark = recorder->size();
    control()->getBlankAnswerInfo(q);
    flushAcks();
    // The single code belongs to the request made by flushAcks. Its arrival shows that the
    // overview reply had its turn and stayed silent.
    EXPECT_EQ(recorder->codes(mark),
              std::vector<int>{static_cast<int>(SignalEventType::DOOREXAM_RECORD_ACK)});
}

TEST_F(BlankCorrection, OverviewEvents) {
    // One pushed event with the value and payload expected from it.
    struct Row {
        const char* what;
        const char* event;
        const char* args;
        int value;
        std::function<void(const BlankAnswerInfo*)> check;  // null: no payload
    };
    // A missing question id gives the value -1 but still delivers the object, here with its title.
    // Arguments that hold no object also give -1, without a payload. A usable id gives 0.
    const Row rows[] = {
        {"no question id", "orx_fbquestion_answer_basic", R"([{"questionId":"","title":"T"}])", -1,
         [](const BlankAnswerInfo* p) {
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->title, QStringLiteral("T"));
         }},
        {"a number", "orx_fbquestion_answer_basic", "[5]", -1, nullptr},
        {"no argument", "orx_fbquestion_answer_basic", "[]", -1, nullptr},
        {"update", "orx_fbquestion_answer_basic_update",
         R"([{"questionId":"q1","questionEnd":true,"submitCount":3,"reviewedCount":1,)"
         R"("allUserCount":9,"title":4}])",
         0,
         [](const BlankAnswerInfo* p) {
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->questionId, QStringLiteral("q1"));
             EXPECT_TRUE(p->questionEnd);
             EXPECT_EQ(p->submitCount, 3);
             EXPECT_EQ(p->reviewedCount, 1);
             EXPECT_EQ(p->allUserCount, 9);
             // The title was sent as the number 4, and a value of the wrong type reads as empty
             // text without spoiling the other fields.
             EXPECT_TRUE(p->title.isEmpty());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Two marks are needed, since the recorder and the trail are separate lists with their own
        // lengths.
        const size_t codes = recorder->size();
        const size_t from = trail->size();
        emitArgs(row.event, row.args);
        const auto items = settle(from);
        // The expected code follows from the event name: orx_fbquestion_answer_basic_update ends
        // in _update, the other rows do not.
        const SignalEventType code = QByteArray(row.event).endsWith("_update")
                                         ? SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE
                                         : SignalEventType::ORX_FBQUESTION_ANSWER_BASIC;
        // Exactly one item per event, so a duplicate delivery fails here too; the message lists
        // what was found.
        ASSERT_EQ(items.size(), 1u) << qPrintable(describe(items).join('\n'));
        EXPECT_FALSE(items[0].page);
        EXPECT_EQ(items[0].code, static_cast<int>(code));
        EXPECT_EQ(items[0].value, row.value);
        // The search starts at the mark. The first three rows raise the same code, and without it
        // a later row would find the entry of an earlier one.
        const int i = recorder->waitFor(code, 1000ms, codes);
        ASSERT_GE(i, 0);
        if (row.check)
            row.check(recorder->payload<BlankAnswerInfo>(i));
        else
            EXPECT_EQ(recorder->entries()[i].payload, nullptr);
    }
}

// The classroom exam channel against the reference server: the exam family
// chosen by the self-study flag, refused requests, acknowledgements turned
// into records, status changes and the page forwards with their codes.
#include "examstudy_testutil.h"

#include "session/ktvocore.h"

#include <functional>

using namespace KtVoSocketTest;

namespace {

// These tests drive the classroom control's exam requests and feed it exam events from the
// reference server, then compare what comes out. Requests are judged by the server's own record
// and by the codes the recorder caught; events are judged by the trail, which holds page forwards
// and codes in one sequence. The recorder, the trail and the server record keep growing during a
// test, so a position is taken before an action and later reads start from it. The self-study flag
// lives on the shared CKtVoCore instance, so its value decides which event names a request goes
// out under.
class ExamChannel : public ExamStudyTest {};

std::string sorted(const char* json) {
    return sortedJson(json);
}

}  // namespace

// Both families are given the same replies before any request is made, so a request sent to the
// wrong family would still be answered with the expected code. Only the names the server received
// tell the two apart.
TEST_F(ExamChannel, TheSelfStudyFlagPicksTheExamFamily) {
    for (const char* event : {"doorexam_list", "studyexam_std_list"})
        cannedAck(event, R"([{"success":true,"data":{}}])");
    // The id 4 is there to be found again: it goes in as examId and is read back below from
    // examTemplateId.
    for (const char* event : {"doorexam_ready", "studyexam_std_ready"})
        cannedAck(event, R"([{"success":true,"data":{"examId":4}}])");

    struct Family {
        bool selfStudy;
        const char* list;
        const char* ready;
    };
    // Both rounds run on one connection with the flag changed in between, so the family has to be
    // picked when a request is made, not when the connection is set up.
    for (const Family& f : {Family{true, "studyexam_std_list", "studyexam_std_ready"},
                            Family{false, "doorexam_list", "doorexam_ready"}}) {
        SCOPED_TRACE(f.selfStudy ? "self-study exam" : "door exam");
        CKtVoCore::instance()->m_inSelfStudyRoomExam = f.selfStudy;
        // Both positions are taken before the requests. The two rounds raise the same DOOREXAM
        // codes, so without them the second round would find the acknowledgements of the first and
        // pass on stale entries.
        const size_t mark = server.recordCount();
        const size_t codes = recorder->size();
        control()->getExamSettingInfo();
        control()->lssueExamPaper(3, QStringLiteral("t1"), 60);
        // The wait gives the index of the matching entry, which is then used for both the entry
        // and its payload. A negative index means the code never came, hence the assertions before
        // anything is indexed.
        const int list = recorder->waitFor(SignalEventType::DOOREXAM_LIST_ACK, 10000ms, codes);
        const int ready = recorder->waitFor(SignalEventType::DOOREXAM_READY_ACK, 10000ms, codes);
        ASSERT_GE(list, 0);
        ASSERT_GE(ready, 0);

        // The server's record of a request may come in after its reply.
        const std::vector<std::string> names{f.list, f.ready};
        // Waiting for at least two names, not exactly two, lets a surplus request end the wait as
        // well; the exact comparison that follows then reports it.
        eventually([&] { return receivedNames(mark).size() >= names.size(); });
        EXPECT_EQ(receivedNames(mark), names);
        // The list request carries no argument at all, which is not the same as carrying an empty
        // object.
        EXPECT_EQ(receivedArgs(f.list, mark), std::vector<std::string>{"[]"});
        EXPECT_EQ(receivedArgs(f.ready, mark),
                  std::vector<std::string>{
                      sorted(R"([{"durationTime":60,"examTemplateId":3,"examTypeId":"t1"}])")});
        const auto entries = recorder->entries();
        EXPECT_EQ(entries[list].value, 0);
        ASSERT_NE(recorder->payload<ExamSettingInfo>(list), nullptr);
        EXPECT_EQ(entries[ready].value, 0);
        ASSERT_NE(recorder->payload<LssueExamInfo>(ready), nullptr);
        // The issued exam's id sits in the record's first member.
        EXPECT_EQ(recorder->payload<LssueExamInfo>(ready)->examTemplateId, 4);
        // The acknowledgement is named after the family in the log.
        EXPECT_TRUE(log->contains(QStringLiteral("parseCommonAck : ") + f.list));
        EXPECT_TRUE(log->contains(QStringLiteral("parseCommonAck : ") + f.ready));
    }
}

// Each row breaks one argument and leaves the others valid, so the error can only come from that
// argument. The accepted calls at the end fix the other side of the limit: -1 is refused, 0 is
// not.
TEST_F(ExamChannel, BadArgumentsAreRefusedAndNothingIsSent) {
    struct Row {
        const char* what;
        std::function<void(CSocketControl*)> call;
        const char* text;
    };
    const Row rows[] = {
        {"empty type id", [](CSocketControl* c) { c->lssueExamPaper(3, QString(), 60); },
         "failed to lssue exam paper"},
        {"template id -1",
         [](CSocketControl* c) { c->lssueExamPaper(-1, QStringLiteral("t1"), 60); },
         "failed to lssue exam paper"},
        {"duration -1", [](CSocketControl* c) { c->lssueExamPaper(3, QStringLiteral("t1"), -1); },
         "failed to lssue exam paper"},
        {"exam id -1", [](CSocketControl* c) { c->getExamCommittedList(-1); },
         "failed to get exam committed list"},
    };
    // Taken before the refused calls on purpose: the list of names compared at the end covers them
    // too, so a refused request that was sent after all would show up there as an extra name.
    const size_t mark = server.recordCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t before = recorder->size();
        row.call(control());
        // Refused at once, on the caller's thread.
        ASSERT_EQ(recorder->size(), before + 1);
        // The new entry sits at the old size: with 5 entries before the call there must be 6 after
        // it, and the one to look at has index 5.
        const auto e = recorder->entries()[before];
        EXPECT_EQ(e.code, SignalEventType::ACK_ERROR);
        EXPECT_EQ(e.text, QString::fromLatin1(row.text));
        EXPECT_EQ(e.value, 0);
        EXPECT_EQ(e.payload, nullptr);
    }
    // Exam id 0 and template id 0 are valid.
    control()->getExamCommittedList(0);
    // A duration of 0 is accepted too, so only the negative value and the empty type id are
    // refused for this request.
    control()->lssueExamPaper(0, QStringLiteral("t"), 0);
    // Neither call above asks for the exam records, so the doorexam_record expected last is the
    // flush's own request. The expected names belong to the door family, so the self-study flag
    // has to be false when this test starts.
    flushRequests(mark);
    EXPECT_EQ(receivedNames(mark), (std::vector<std::string>{"doorexam_committed_list",
                                                             "doorexam_ready", "doorexam_record"}));
    EXPECT_EQ(receivedArgs("doorexam_committed_list", mark),
              std::vector<std::string>{R"([{"examId":0}])"});
}

// A row gives a label, the event, the canned reply, the request, then the expected code, text and
// value and a check of the record, or nullptr for no such check. The value is 0 on success and -1
// on failure or a missing reply. The text's source differs by request: a failed paper list takes
// msg, failed records take only desc, and a successful committed list ignores the desc in its
// data.
TEST_F(ExamChannel, AcknowledgementsBecomeRecords) {
    // The replies are canned, so the arguments in these four calls only have to get past the
    // checks that refuse a request locally.
    auto list = [](CSocketControl* c) { c->getExamSettingInfo(); };
    auto records = [](CSocketControl* c) { c->getExamRecordInfo(); };
    auto ready = [](CSocketControl* c) { c->lssueExamPaper(1, QStringLiteral("t"), 5); };
    auto committed = [](CSocketControl* c) { c->getExamCommittedList(2); };
    const std::vector<AckRow> rows = {
        {"paper list", "doorexam_list",
         R"([{"success":true,"data":{"desc":"ok","examContents":[{"title":"A","online":"yes"},7],)"
         R"("examTypes":[{"id":"t1","seq":2,"name":"Unit"},{"seq":1.5}]}}])",
         list, SignalEventType::DOOREXAM_LIST_ACK, "ok", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamSettingInfo>(i);
             ASSERT_NE(p, nullptr);
             // The reply lists two contents, but the bare 7 is not an object and is dropped, which
             // leaves one.
             ASSERT_EQ(p->examContents.size(), 1);
             const ExamContent& c = p->examContents[0];
             EXPECT_EQ(c.title, QStringLiteral("A"));
             EXPECT_TRUE(c.online);  // a present non-boolean reads as true
             EXPECT_FALSE(c.deleted);
             EXPECT_EQ(c.sumScore, 0.0);
             // An absent template id reads as 0 here, while the exam records below give -1 for the
             // same missing key. The defaults belong to the record type and are not
             // interchangeable.
             EXPECT_EQ(c.examTemplateId, 0);
             ASSERT_EQ(p->examTypes.size(), 2);
             EXPECT_EQ(p->examTypes[0].id, QStringLiteral("t1"));
             // The sequence number has three outcomes: 2 is taken as it is, 1.5 gives 0, and a
             // missing key gives -1, as the next row shows.
             EXPECT_EQ(p->examTypes[0].seq, 2);
             EXPECT_EQ(p->examTypes[0].name, QStringLiteral("Unit"));
             EXPECT_EQ(p->examTypes[1].seq, 0);  // present, not an integer
         }},
        {"paper list with contents that are no array", "doorexam_list",
         R"([{"success":true,"data":{"examContents":{"title":"A"},"examTypes":[{"name":"N"}]}}])",
         list, SignalEventType::DOOREXAM_LIST_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamSettingInfo>(i);
             ASSERT_NE(p, nullptr);
             // An object where an array belongs counts as an empty list, and the types next to it
             // are still read: one malformed field does not discard the record.
             EXPECT_TRUE(p->examContents.isEmpty());
             ASSERT_EQ(p->examTypes.size(), 1);
             EXPECT_EQ(p->examTypes[0].seq, -1);  // absent
         }},
        {"paper list whose data is an array", "doorexam_list", R"([{"success":true,"data":[]}])",
         list, SignalEventType::DOOREXAM_LIST_ACK, "", 0, nullptr},
        {"paper list failed", "doorexam_list", R"([{"success":false,"msg":"no papers"}])", list,
         SignalEventType::DOOREXAM_LIST_ACK, "no papers", -1, nullptr},
        {"paper list without reply", "doorexam_list", "[]", list,
         SignalEventType::DOOREXAM_LIST_ACK, "", -1, nullptr},
        {"records failed: desc only", "doorexam_record", R"([{"success":false,"msg":"m"}])",
         records, SignalEventType::DOOREXAM_RECORD_ACK, "", -1, nullptr},
        {"records failed with desc", "doorexam_record", R"([{"success":false,"desc":"d"}])",
         records, SignalEventType::DOOREXAM_RECORD_ACK, "d", -1, nullptr},
        {"records without data", "doorexam_record", R"([{"success":true}])", records,
         SignalEventType::DOOREXAM_RECORD_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamRecordInfo>(i);
             ASSERT_NE(p, nullptr);
             // Success without data still delivers a record, only an empty one, so a receiver gets
             // a payload to read in this case.
             EXPECT_TRUE(p->records.isEmpty());
         }},
        {"records", "doorexam_record",
         R"([{"success":true,"data":[{"examTitle":"E","examId":5,"examTemplateId":1.5,)"
         R"("examTypeName":"Unit","status":"END"},"x",{"durationTime":30}]}])",
         records, SignalEventType::DOOREXAM_RECORD_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamRecordInfo>(i);
             ASSERT_NE(p, nullptr);
             // The string "x" between the two objects is skipped without leaving a gap, so the
             // third entry of the reply becomes record 1.
             ASSERT_EQ(p->records.size(), 2);
             const ExamRecord& a = p->records[0];
             EXPECT_EQ(a.examTitle, QStringLiteral("E"));
             EXPECT_EQ(a.examId, 5);
             EXPECT_EQ(a.examTemplateId, 0);  // a fraction is not an integer
             EXPECT_EQ(a.examTypeName, QStringLiteral("Unit"));
             EXPECT_EQ(a.status, QStringLiteral("END"));
             // A missing duration is 0, unlike the missing ids of the next record, which are -1.
             EXPECT_EQ(a.durationTime, 0);
             const ExamRecord& b = p->records[1];
             EXPECT_EQ(b.examId, -1);
             EXPECT_EQ(b.examTemplateId, -1);
             // isNull is stricter than isEmpty: a missing status has to stay a null string, not
             // become an empty one.
             EXPECT_TRUE(b.status.isNull());
             EXPECT_EQ(b.durationTime, 30);
         }},
        {"records, not an object", "doorexam_record", R"(["x"])", records,
         SignalEventType::DOOREXAM_RECORD_ACK, "", -1, nullptr},
        {"issued paper", "doorexam_ready",
         R"([{"success":true,"data":{"examId":12,"totalScore":100,"notice":["a","",5],)"
         R"("examLessonTitle":"L","commitCount":2}}])",
         ready, SignalEventType::DOOREXAM_READY_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<LssueExamInfo>(i);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->examTemplateId, 12);
             EXPECT_EQ(p->totalScore, 100.0);  // an integer is taken as a double
             // Three entries come in and two are left. QString treats null and empty as equal, so
             // the second expected entry matches either kind.
             EXPECT_EQ(p->notice, (QList<QString>{QStringLiteral("a"), QString()}));
             EXPECT_EQ(p->examLessonTitle, QStringLiteral("L"));
             EXPECT_EQ(p->commitCount, 2);
             EXPECT_EQ(p->durationTime, 0);
         }},
        {"issued paper with desc, no exam id", "doorexam_ready",
         R"([{"success":true,"data":{"desc":"issued"}}])", ready,
         SignalEventType::DOOREXAM_READY_ACK, "issued", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<LssueExamInfo>(i);
             ASSERT_NE(p, nullptr);
             // Without an examId the member stays at -1, so the receiver can tell it from exam 0,
             // which is a valid id.
             EXPECT_EQ(p->examTemplateId, -1);
         }},
        {"issue failed", "doorexam_ready", R"([{"success":false,"desc":"closed"}])", ready,
         SignalEventType::DOOREXAM_READY_ACK, "closed", -1, nullptr},
        {"committed list", "doorexam_committed_list",
         R"([{"success":true,"data":{"desc":"x","userIds":["u1","u2",3]}}])", committed,
         SignalEventType::GET_EXAM_COMMITTED_LIST_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamCommittedInfo>(i);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->examId, -1);
             EXPECT_EQ(p->examTemplateId, -1);
             // The number 3 is not dropped here, as non-objects are in the other lists: it reads
             // as an empty string and becomes a key of its own. Each listed user maps to true,
             // since being on the list means having committed.
             const QMap<QString, bool> want{
                 {QStringLiteral("u1"), true}, {QStringLiteral("u2"), true}, {QString(), true}};
             EXPECT_EQ(p->userIds, want);
         }},
        {"committed list with ids", "doorexam_committed_list",
         R"([{"success":true,"data":{"examId":8,"examTemplateId":"t"}}])", committed,
         SignalEventType::GET_EXAM_COMMITTED_LIST_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<ExamCommittedInfo>(i);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->examId, 8);
             EXPECT_EQ(p->examTemplateId, 0);  // present, not an integer
             EXPECT_TRUE(p->userIds.isEmpty());
         }},
        {"committed list failed", "doorexam_committed_list", R"([{"success":false,"desc":"busy"}])",
         committed, SignalEventType::GET_EXAM_COMMITTED_LIST_ACK, "busy", -1, nullptr},
    };
    runAckRows(rows);
}

// The server sends these changes unasked, either for one user or as a chunk of several. Both forms
// end up in the same record type, with the user ids mapped to whether they committed.
TEST_F(ExamChannel, StatusChangesOfOneExam) {
    using Map = QMap<QString, bool>;
    // For a row that is not delivered, examId and userIds are placeholders that the loop does not
    // read.
    struct Row {
        const char* what;
        const char* event;
        const char* args;
        bool delivered;
        int examId;
        Map userIds;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), u1 = QStringLiteral("u1");
    // The chunk rows show that the exam id comes from the first entry alone: entries for exams 7
    // and 9 give 7, with both users in the map. If the first entry is no object the id is -1, even
    // though the next one names exam 9. A single change without an id gives 0 instead, so the two
    // forms differ in their default.
    const Row rows[] = {
        {"commit", "doorexam_status_change", R"([{"examId":7,"userId":"u1","commit":true}])", true,
         7, Map{{u1, true}}},
        {"no exam id, no commit", "doorexam_status_change", R"([{"userId":"u1"}])", true, 0,
         Map{{u1, false}}},
        {"not an object", "doorexam_status_change", R"(["text"])", false, 0, {}},
        {"no argument", "doorexam_status_change", "[]", false, 0, {}},
        {"empty chunk", "doorexam_status_change_chunk", "[[]]", false, 0, {}},
        {"chunk that is no array",
         "doorexam_status_change_chunk",
         R"([{"userId":"a"}])",
         false,
         0,
         {}},
        {"chunk: the first entry's exam", "doorexam_status_change_chunk",
         R"([[{"examId":7,"userId":"a","commit":true},"x",{"examId":9,"userId":"b"}]])", true, 7,
         Map{{a, true}, {b, false}}},
        {"chunk: first entry no object", "doorexam_status_change_chunk",
         R"([["x",{"examId":9,"userId":"b","commit":true}]])", true, -1, Map{{b, true}}},
        {"chunk: a later entry of a user wins", "doorexam_status_change_chunk",
         R"([[{"examId":1,"userId":"a","commit":true},{"userId":"a","commit":false}]])", true, 1,
         Map{{a, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t codes = recorder->size();
        // Two positions are needed because the trail shows what was raised and in which order,
        // while the payload is fetched from the recorder.
        const size_t from = trail->size();
        emitArgs(row.event, row.args);
        const auto items = settle(from);
        // Nothing goes to the page.
        const bool chunk = QByteArray(row.event).endsWith("_chunk");
        // The expected code follows from the event name: doorexam_status_change_chunk ends in
        // _chunk and so must raise the chunk code, the plain name the other one.
        const SignalEventType code = chunk ? SignalEventType::DOOREXAM_STATUS_CHANGE_CHUNK
                                           : SignalEventType::DOOREXAM_STATUS_CHANGE;
        if (!row.delivered) {
            // An empty trail rules out both a code and a page forward, so malformed input has to
            // vanish completely.
            EXPECT_TRUE(items.empty()) << qPrintable(describe(items).join('\n'));
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << qPrintable(describe(items).join('\n'));
        EXPECT_FALSE(items[0].page);
        EXPECT_EQ(items[0].code, static_cast<int>(code));
        EXPECT_EQ(items[0].value, 0);
        EXPECT_TRUE(items[0].text.isEmpty());
        // The trail has already shown that the code was raised; this looks up the same code in the
        // recorder to reach its payload.
        const int i = recorder->waitFor(code, 1000ms, codes);
        ASSERT_GE(i, 0);
        const auto* p = recorder->payload<ExamCommittedInfo>(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->examId, row.examId);
        // None of the events carries a template id, so it keeps its default of -1 in each
        // delivered row.
        EXPECT_EQ(p->examTemplateId, -1);
        EXPECT_EQ(p->userIds, row.userIds);
    }
}

// Each event must reach the page under its own name, and where it also has a code, the forward has
// to come first. A receiver of the code can then count on the forward having been raised already.
TEST_F(ExamChannel, PageForwardsComeBeforeTheirCodes) {
    struct Row {
        const char* event;
        int code;  // 0: forward only
    };
    // The two ready events differ: doorexam_ready raises a code after its forward,
    // studyexam_std_ready is forwarded only, even with the self-study flag set.
    const Row rows[] = {
        {"doorexam_start", 0},
        {"studyexam_std_start", 0},
        {"doorexam_ready", static_cast<int>(SignalEventType::DOOREXAM_READY)},
        {"studyexam_std_ready", 0},
        {"doorexam_stat_completed", 0},
        {"doorexam_completed", 0},
        {"doorexam_rank_show", static_cast<int>(SignalEventType::DOOREXAM_RANK_SHOW)},
        {"doorexam_rank_close", static_cast<int>(SignalEventType::DOOREXAM_RANK_CLOSE)},
        {"doorexam_commit_count", 0},
        {"doorexam_end", 0},
        {"doorexam_reopenview", 0},
        {"doorexam_question_detail", 0},
        {"doorexam_update_student_answer_review", 0},
        {"doorexam_entered_stu_count", 0},
        {"orx_fbquestion_teacher_correction", 0},
    };
    // Both families are bound whatever the flag says.
    CKtVoCore::instance()->m_inSelfStudyRoomExam = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Each event is sent once with an object and once with no argument. The object has its
        // keys out of order and a quote inside a string, so the forwarded text shows both the
        // reordering and that the escape survives.
        for (const char* args : {R"([{"rank":[1],"b":"x\"y"}])", "[]"}) {
            const size_t from = trail->size();
            emitArgs(row.event, args);
            const auto items = settle(from);
            // The exact count matters in both directions: a row without a code must not raise one,
            // and a row with a code must not forward twice.
            ASSERT_EQ(items.size(), row.code ? 2u : 1u) << qPrintable(describe(items).join('\n'));
            EXPECT_TRUE(items[0].page);
            EXPECT_EQ(items[0].name, QString::fromLatin1(row.event));
            // Compact, keys in order; no argument gives the empty text.
            EXPECT_EQ(
                items[0].text,
                QString::fromLatin1(std::string(args) == "[]" ? "" : R"({"b":"x\"y","rank":[1]})"));
            // Index 1 is the entry after the forward, so this also checks the order. The code
            // carries neither text nor value; the event's data travels only in the forward.
            if (row.code) {
                EXPECT_FALSE(items[1].page);
                EXPECT_EQ(items[1].code, row.code);
                EXPECT_TRUE(items[1].text.isEmpty());
                EXPECT_EQ(items[1].value, 0);
            }
        }
    }
    // Rows with a code of their own log their line.
    EXPECT_TRUE(
        log->contains(QStringLiteral("CClassroomExamSocket::on_door_exam_rank_show_event")));
    // This event raises no code, yet its handler is expected to leave a line in the log as well.
    EXPECT_TRUE(
        log->contains(QStringLiteral("CClassroomExamSocket::on_doorexam_entered_stu_count_event")));
}

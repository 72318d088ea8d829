// The self-study room channel against the reference server: request bodies
// and refusals, the acknowledgements of codes 200 to 209, and the events that
// become codes and page messages.
#include "examstudy_testutil.h"

#include "session/ktvocore.h"

#include <functional>

using namespace KtVoSocketTest;

namespace {

// Adds no members of its own, so the tests get their server, recorder, trail, log and control()
// from what the included header provides.
class SelfStudyChannel : public ExamStudyTest {};

// Sets ids and ready flags independently, so a row can pair a flag with the id -1, or a valid id
// with a flag that is off. Both combinations matter below. The two ints and the bools convert into
// each other silently, so keep the order: lesson id, lesson flag, exam id, exam flag.
StartStudyRoomInfo startInfo(bool freeStudy, int microLessonId, bool microReady, int examId,
                             bool examReady) {
    StartStudyRoomInfo info;
    info.useFreeStudy = freeStudy;
    info.microLessonId = microLessonId;
    info.isMicroLessonReady = microReady;
    info.doorExamId = examId;
    info.isDoorExamReady = examReady;
    return info;
}

// Derives the descriptive fields from the id, so an expected body can be worked out by hand: id 2
// gives the name "V2", the duration 60 * 2 = 120 and the image "img2". The URL and the exists flag
// stay separate because they help decide whether a lecture is offered.
MicroLecture lecture(int id, const QString& url, bool exists = true) {
    MicroLecture l;
    l.videoId = id;
    l.videoName = QStringLiteral("V%1").arg(id);
    l.videoUrl = url;
    l.videoDuration = 60 * id;
    l.videoImage = QStringLiteral("img%1").arg(id);
    l.videoExist = exists;
    return l;
}

}  // namespace

// Refusal and body follow different rules. The first row has valid ids but no part switched on and
// is refused. The fourth has the same exam 7, also not ready, yet goes out because the micro
// lesson flag is on, although that lesson is left out of the body for its id -1. The third row
// shows that an exam id of 0 is left out too. A part that is sent carries its ready flag even when
// that is false.
TEST_F(SelfStudyChannel, StartSendsOnlyTheChosenParts) {
    struct Row {
        const char* what;
        StartStudyRoomInfo info;
        const char* body;  // null: refused
    };
    const Row rows[] = {
        {"nothing ready", startInfo(false, 5, false, 7, false), nullptr},
        {"free study only", startInfo(true, -1, false, -1, false), R"({"useFreeStudy":true})"},
        {"micro lesson, exam id 0", startInfo(true, 5, true, 0, false),
         R"({"useFreeStudy":true,"microLessonId":5,"isMicroLessonReady":true})"},
        {"exam only, micro lesson flag without id", startInfo(false, -1, true, 7, false),
         R"({"useFreeStudy":false,"doorExamId":7,"isDoorExamReady":false})"},
        {"all parts", startInfo(false, 5, false, 7, true),
         R"({"useFreeStudy":false,"microLessonId":5,"isMicroLessonReady":false,)"
         R"("doorExamId":7,"isDoorExamReady":true})"},
    };
    // Taken before the first request, so that the later lookups see just what this test sent.
    const size_t mark = server.recordCount();
    std::vector<std::string> want;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Taken anew for each row: a refusal is then the entry at exactly this index.
        const size_t before = recorder->size();
        control()->startStudyRoom(row.info);
        if (row.body) {
            // The request arrives as an argument array holding one object, hence the added
            // brackets. sortedJson lets the row list its keys in reading order and still match the
            // received text.
            want.push_back(sortedJson(std::string("[") + row.body + "]"));
            continue;
        }
        // No events are run between the call and this check, so the refusal has to be raised
        // inside startStudyRoom itself, not by a later answer.
        ASSERT_EQ(recorder->size(), before + 1);
        const auto e = recorder->entries()[before];
        EXPECT_EQ(e.code, SignalEventType::ACK_ERROR);
        EXPECT_EQ(e.text, QStringLiteral("failed to start study room"));
        EXPECT_EQ(e.value, 0);
        EXPECT_EQ(e.payload, nullptr);
    }
    flushRequests(mark);
    // The refused row added nothing to the wanted list, so five rows must give four bodies. A
    // refused request that still went out would show here as an extra one.
    EXPECT_EQ(receivedArgs("studyroom_start", mark), want);
}

// Of these requests, reopenStudyRoom is shown to refuse ids below 1. The status list passes on
// room 0 and the basic info passes on room -4 unchanged, so a shared id check for all of them
// would break this test.
TEST_F(SelfStudyChannel, OtherRequestBodies) {
    const size_t mark = server.recordCount();
    // Zero is the border case and -2 an ordinary negative id; 3 below is the accepted counterpart.
    for (int id : {0, -2}) {
        const size_t before = recorder->size();
        control()->reopenStudyRoom(id);
        // The entry must be there as soon as the call returns, and there must be exactly one. The
        // ASSERT also guards the index used on the next line.
        ASSERT_EQ(recorder->size(), before + 1) << id;
        const auto e = recorder->entries()[before];
        EXPECT_EQ(e.code, SignalEventType::ACK_ERROR);
        EXPECT_EQ(e.text, QStringLiteral("failed to reopen study room"));
        EXPECT_EQ(e.value, 0);
    }
    control()->reopenStudyRoom(3);
    control()->getStudyRoomStatusList(0);
    control()->studyroomGetBasicInfo(-4);
    control()->microlessonGetBasicInfo(8);
    control()->microlessonViewAcc(8, 42, 10, 300, true);
    flushRequests(mark);
    // The names are compared in sending order. One studyroom_reopen for three calls shows that the
    // two refusals sent nothing. The closing doorexam_record belongs to no call above: it comes
    // with flushRequests and marks the end of the requests.
    EXPECT_EQ(receivedNames(mark),
              (std::vector<std::string>{"studyroom_reopen", "studyroom_status_list",
                                        "studyroom_get_basic_info", "microlesson_get_basic_info",
                                        "microlesson_view_acc", "doorexam_record"}));
    // A body with a single key has no key order to settle, so it is compared without sortedJson.
    EXPECT_EQ(receivedArgs("studyroom_reopen", mark),
              std::vector<std::string>{R"([{"studyRoomId":3}])"});
    EXPECT_EQ(receivedArgs("studyroom_status_list", mark),
              std::vector<std::string>{R"([{"studyRoomId":0}])"});
    EXPECT_EQ(receivedArgs("studyroom_get_basic_info", mark),
              std::vector<std::string>{R"([{"studyRoomId":-4}])"});
    EXPECT_EQ(receivedArgs("microlesson_get_basic_info", mark),
              std::vector<std::string>{R"([{"microLessonId":8}])"});
    // The five arguments all have different values, so two swapped numbers would show up under the
    // wrong keys.
    EXPECT_EQ(receivedArgs("microlesson_view_acc", mark),
              std::vector<std::string>{
                  sortedJson(R"([{"microLessonId":8,"videoId":42,"curTime":10,"curDuration":300,)"
                             R"("inProgress":true}])")});
}

// Calls microLessonReady three times with different lists in the core. A list with no entries
// sends nothing, while a list whose entries are all unsuitable still sends a request with an empty
// videoInfos.
TEST_F(SelfStudyChannel, MicroLessonReadyOffersTheUsefulLectures) {
    CKtVoCore* core = CKtVoCore::instance();
    const size_t mark = server.recordCount();
    // Empty list: only the log lines.
    core->m_studyRoomData.clear();
    control()->microLessonReady();
    EXPECT_TRUE(log->contains(QStringLiteral("micro lecture list is empty")));
    // The first has no URL, the third is deleted: only the second goes out.
    core->m_studyRoomData = {lecture(1, QString()), lecture(2, QStringLiteral("http://v/2")),
                             lecture(3, QStringLiteral("http://v/3"), false)};
    control()->microLessonReady();
    // None useful: an empty list is still offered.
    core->m_studyRoomData = {lecture(0, QStringLiteral("http://v/0"))};
    // This lecture has a URL and exists, so its id 0 is the one thing that rules it out.
    control()->microLessonReady();
    flushRequests(mark);
    // Two requests for three calls: the call on the empty list must leave no trace on the server.
    EXPECT_EQ(
        receivedNames(mark),
        (std::vector<std::string>{"microlesson_ready", "microlesson_ready", "doorexam_record"}));
    // The duration 120 comes from 60 * 2 in lecture(). The videoExist flag decides about sending
    // but is not itself part of the body.
    const std::vector<std::string> want{
        sortedJson(R"([{"videoInfos":[{"videoId":2,"videoName":"V2","videoUrl":"http://v/2",)"
                   R"("videoDuration":120,"videoImage":"img2"}]}])"),
        R"([{"videoInfos":[]}])"};
    EXPECT_EQ(receivedArgs("microlesson_ready", mark), want);
}

// Each row pairs a canned server answer with the request that fetches it, and names the code,
// text, value and payload that must follow. The lambdas are the requests; several rows share one,
// since just the answer differs.
TEST_F(SelfStudyChannel, AcknowledgementsBecomeCodes) {
    // Works with a default StartStudyRoomInfo as long as startStudyRoom accepts it. A refused
    // request would never reach the server, and the start rows would wait for an answer in vain.
    auto start = [](CSocketControl* c) { c->startStudyRoom(StartStudyRoomInfo()); };
    auto reopen = [](CSocketControl* c) { c->reopenStudyRoom(3); };
    // Fills the list on each run, because microLessonReady sends nothing for an empty one. Lecture
    // 2 has a URL, an id above 0 and exists, so it is also one that gets offered.
    auto ready = [](CSocketControl* c) {
        CKtVoCore::instance()->m_studyRoomData = {lecture(2, QStringLiteral("http://v/2"))};
        c->microLessonReady();
    };
    auto statusList = [](CSocketControl* c) { c->getStudyRoomStatusList(3); };
    auto videos = [](CSocketControl* c) { c->microlessonGetBasicInfo(8); };
    // The answer's effect flag ends up in the code's value: true gives 1, while the integer 1 is
    // no boolean and gives 0. Without the key, or with success false, no code is raised.
    auto viewAcc = [](CSocketControl* c) { c->microlessonViewAcc(8, 1, 2, 3, false); };
    // The title ends up in the code's text. A title that is not text, such as 5, still raises the
    // code with an empty text, but an answer without the key raises none.
    auto roomInfo = [](CSocketControl* c) { c->studyroomGetBasicInfo(3); };
    const SignalEventType none = SignalEventType::ACK_ERROR;
    // Builds a payload check for the given ids. It captures them by value because the check runs
    // long after this call has returned. An id absent from the answer is expected as -1 and one
    // that is present but no integer as 0: the "reopened" row sends 5.5 as exam id and expects 0.
    auto startAck = [](int room, int lesson, int exam) -> Check {
        return [=](const SignalRecorder& r, int i) {
            const auto* p = r.payload<StartStudyRoomAck>(i);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->studyRoomId, room);
            EXPECT_EQ(p->microLessonId, lesson);
            EXPECT_EQ(p->studyExamId, exam);
        };
    };
    // Columns: label, event, answer, request, expected code, text, value and payload check, which
    // may be null. For start, reopen and micro lesson ready, success gives the value 0 and a
    // failure -1, with the text taken from the answer's "msg" or "desc". A failed status list or
    // progress answer raises no code at all. A start that succeeds without "data" still raises its
    // code.
    const std::vector<AckRow> rows = {
        {"started", "studyroom_start", R"([{"success":true,"data":{"desc":"go","studyRoomId":9}}])",
         start, SignalEventType::STUDYROOM_START_ACK, "go", 0, startAck(9, -1, -1)},
        {"start failed", "studyroom_start", R"([{"success":false,"msg":"m"}])", start,
         SignalEventType::STUDYROOM_START_ACK, "m", -1, nullptr},
        {"start without data", "studyroom_start", R"([{"success":true}])", start,
         SignalEventType::STUDYROOM_START_ACK, "", 0, nullptr},
        {"reopened", "studyroom_reopen",
         R"([{"success":true,"data":{"studyRoomId":3,"microLessonId":4,"studyExamId":5.5}}])",
         reopen, SignalEventType::STUDYROOM_REOPEN_ACK, "", 0, startAck(3, 4, 0)},
        {"reopen failed", "studyroom_reopen", R"([{"success":false,"desc":"closed"}])", reopen,
         SignalEventType::STUDYROOM_REOPEN_ACK, "closed", -1, nullptr},
        {"micro lesson ready", "microlesson_ready",
         R"([{"success":true,"data":{"microLessonId":4}}])", ready,
         SignalEventType::MICROLESSON_READY_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<MicroLessonReadyInfo>(i);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->microLessonId, 4);
         }},
        {"micro lesson failed", "microlesson_ready", R"([{"success":false,"desc":"d"}])", ready,
         SignalEventType::MICROLESSON_READY_ACK, "d", -1, nullptr},
        {"status list keeps each status", "studyroom_status_list",
         R"([{"success":true,"data":{"userModes":[{"userId":"u1","mode":"exam","status":"PAUSE"},)"
         R"(7,{"userId":"u2","mode":"micro_lesson","status":"ON"},{"userId":"u3"}]}}])",
         statusList, SignalEventType::STUDYROOM_STATUS_LIST_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<QList<StudyRoomModuleStatusInfo>>(i);
             ASSERT_NE(p, nullptr);
             // Four elements were sent, and the bare 7 is skipped because it is no object. The
             // ASSERT stops the check before it indexes a shorter list.
             ASSERT_EQ(p->size(), 3);
             EXPECT_EQ((*p)[0].userId, QStringLiteral("u1"));
             EXPECT_EQ((*p)[0].mode, QStringLiteral("exam"));
             EXPECT_EQ((*p)[0].status, QStringLiteral("PAUSE"));
             // Index 1 is u2, as the skipped 7 leaves no gap.
             EXPECT_EQ((*p)[1].status, QStringLiteral("ON"));
             // An entry with nothing but a user id is kept, with its missing fields empty.
             EXPECT_TRUE((*p)[2].status.isEmpty());
         }},
        {"status list without modes", "studyroom_status_list",
         R"([{"success":true,"data":{"userModes":{}}}])", statusList, none, "", 0, nullptr},
        {"status list failed", "studyroom_status_list", R"([{"success":false,"desc":"d"}])",
         statusList, none, "", 0, nullptr},
        {"videos not a list", "microlesson_get_basic_info",
         R"([{"success":true,"data":{"basicInfo":{"videoId":1}}}])", videos,
         SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<QList<StartStudyMicroUserVideo>>(i);
             ASSERT_NE(p, nullptr);
             // A basicInfo of the wrong type still raises the code, with an empty list, whereas a
             // missing basicInfo raises none. The status list differs: a userModes that is no
             // array raises nothing.
             EXPECT_TRUE(p->isEmpty());
         }},
        {"videos", "microlesson_get_basic_info",
         R"([{"success":true,"data":{"basicInfo":[{"videoId":42,"videoName":"V","videoUrl":"u",)"
         R"("videoDuration":90,"videoImage":"i","userId":"s","curViewTime":1.5,"accTime":30,)"
         R"("viewCompleted":true},"x",{"videoId":"7"},{}]}}])",
         videos, SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK, "", 0,
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<QList<StartStudyMicroUserVideo>>(i);
             ASSERT_NE(p, nullptr);
             // Of the four elements the text "x" is dropped and the empty object kept, which
             // leaves three.
             ASSERT_EQ(p->size(), 3);
             const StartStudyMicroUserVideo& v = (*p)[0];
             // The id comes as a number and is held as text.
             EXPECT_EQ(v.videoId, QStringLiteral("42"));
             EXPECT_EQ(v.videoName, QStringLiteral("V"));
             EXPECT_EQ(v.videoUrl, QStringLiteral("u"));
             EXPECT_EQ(v.videoDuration, 90);
             EXPECT_EQ(v.videoImage, QStringLiteral("i"));
             EXPECT_EQ(v.userId, QStringLiteral("s"));
             // 1.5 was sent: a number that is not whole becomes 0 here and is not rounded.
             EXPECT_EQ(v.curViewTime, 0);
             EXPECT_EQ(v.accTime, 30);
             EXPECT_TRUE(v.viewCompleted);
             EXPECT_EQ((*p)[1].videoId, QStringLiteral("0"));  // not an integer
             EXPECT_TRUE((*p)[2].videoId.isEmpty());           // absent
         }},
        {"videos without key", "microlesson_get_basic_info", R"([{"success":true,"data":{}}])",
         videos, none, "", 0, nullptr},
        {"progress counted", "microlesson_view_acc", R"([{"success":true,"data":{"effect":true}}])",
         viewAcc, SignalEventType::MICROLESSON_VIEW_ACC_ACK, "", 1, nullptr},
        {"progress, effect an integer", "microlesson_view_acc",
         R"([{"success":true,"data":{"effect":1}}])", viewAcc,
         SignalEventType::MICROLESSON_VIEW_ACC_ACK, "", 0, nullptr},
        {"progress without effect", "microlesson_view_acc", R"([{"success":true,"data":{}}])",
         viewAcc, none, "", 0, nullptr},
        {"progress failed", "microlesson_view_acc", R"([{"success":false,"data":{"effect":true}}])",
         viewAcc, none, "", 0, nullptr},
        {"room info", "studyroom_get_basic_info",
         R"([{"success":true,"data":{"studyExamTitle":"Unit 3"}}])", roomInfo,
         SignalEventType::STUDYROOM_GET_BASIC_INFO_ACK, "Unit 3", 0, nullptr},
        {"room info, title no text", "studyroom_get_basic_info",
         R"([{"success":true,"data":{"studyExamTitle":5}}])", roomInfo,
         SignalEventType::STUDYROOM_GET_BASIC_INFO_ACK, "", 0, nullptr},
        {"room info without title", "studyroom_get_basic_info",
         R"([{"success":true,"data":{"title":"x"}}])", roomInfo, none, "", 0, nullptr},
    };
    // ACK_ERROR rows raise nothing at all.
    runAckRows(rows, none);
}

// Sends server events and compares what comes out, in order, on both paths: codes for the recorder
// and messages for the page. An event may use both, one or neither.
TEST_F(SelfStudyChannel, EventsBecomeCodesAndPageMessages) {
    using List = QList<StudyRoomModuleStatusInfo>;
    // Plain ints, because the expected trail spells the code as a number in its text.
    const int statusChange = static_cast<int>(SignalEventType::STUDYROOM_STATUS_CHANGE);
    const int chunk = static_cast<int>(SignalEventType::STUDYROOM_STATUS_CHANGE_CHUNK);
    const int started = static_cast<int>(SignalEventType::STUDYROOM_START);
    struct Row {
        const char* what;
        const char* event;
        const char* args;
        std::vector<QString> trail;  // "code N" or "page <text>", in order
        std::function<void(const SignalRecorder&, int)> check;  // of the code, if any
    };
    // Page texts list the keys alphabetically, whatever order the event used: userId was sent
    // first and is expected last. A status change without argument reaches the page with an empty
    // text and raises no code. A chunk raises a code and never a page message, and one that is no
    // array does nothing. A start whose argument is a text goes to the page in its JSON quotes,
    // without a code.
    const Row rows[] = {
        {"status change",
         "studyroom_status_change",
         R"([{"userId":"u1","mode":"exam","status":"PAUSE"}])",
         {QStringLiteral("code %1").arg(statusChange),
          QStringLiteral(R"(page {"mode":"exam","status":"PAUSE","userId":"u1"})")},
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<List>(i);
             ASSERT_NE(p, nullptr);
             // A single change arrives as a list of one, so a receiver can read it with the same
             // payload type as a chunk.
             ASSERT_EQ(p->size(), 1);
             EXPECT_EQ((*p)[0].status, QStringLiteral("PAUSE"));
             EXPECT_EQ((*p)[0].userId, QStringLiteral("u1"));
         }},
        {"status change without argument",
         "studyroom_status_change",
         "[]",
         {QStringLiteral("page ")},
         nullptr},
        {"status chunk",
         "studyroom_status_change_chunk",
         R"([[{"userId":"a","status":"ON"},3,{"userId":"b","mode":"micro_lesson"}]])",
         {QStringLiteral("code %1").arg(chunk)},
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<List>(i);
             ASSERT_NE(p, nullptr);
             // The bare 3 between the two objects is skipped.
             ASSERT_EQ(p->size(), 2);
             EXPECT_EQ((*p)[0].status, QStringLiteral("ON"));
             EXPECT_EQ((*p)[1].mode, QStringLiteral("micro_lesson"));
             EXPECT_TRUE((*p)[1].status.isEmpty());
         }},
        {"empty status chunk",
         "studyroom_status_change_chunk",
         "[[]]",
         {QStringLiteral("code %1").arg(chunk)},
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<List>(i);
             ASSERT_NE(p, nullptr);
             // An empty chunk is still reported, with a list that is present but empty.
             EXPECT_TRUE(p->isEmpty());
         }},
        {"status chunk no array",
         "studyroom_status_change_chunk",
         R"([{"userId":"a"}])",
         {},
         nullptr},
        {"room started",
         "studyroom_start",
         R"([{"studyRoomId":9,"studyExamId":2}])",
         {QStringLiteral("code %1").arg(started),
          QStringLiteral(R"(page {"studyExamId":2,"studyRoomId":9})")},
         [](const SignalRecorder& r, int i) {
             const auto* p = r.payload<StartStudyRoomAck>(i);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->studyRoomId, 9);
             // The event names no micro lesson, which must read as -1 and not as 0.
             EXPECT_EQ(p->microLessonId, -1);
             EXPECT_EQ(p->studyExamId, 2);
         }},
        {"room started, a text",
         "studyroom_start",
         R"(["x"])",
         {QStringLiteral(R"(page "x")")},
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both positions are taken before the event goes out; taken later, they could already lie
        // behind its results.
        const size_t codes = recorder->size();
        const size_t from = trail->size();
        emitArgs(row.event, row.args);
        const auto items = settle(from);
        std::vector<QString> got;
        // Zero stands for no code. The rows expect at most one code each, so keeping the last one
        // seen is enough.
        int code = 0;
        for (const auto& item : items) {
            if (item.page) {
                EXPECT_EQ(item.name, QString::fromLatin1(row.event));
                got.push_back(QStringLiteral("page ") + item.text);
            } else {
                got.push_back(QStringLiteral("code %1").arg(item.code));
                // Codes raised by these events carry their data in the payload, so text and value
                // stay empty and 0.
                EXPECT_TRUE(item.text.isEmpty());
                EXPECT_EQ(item.value, 0);
                code = item.code;
            }
        }
        EXPECT_EQ(got, row.trail);
        // Without a code there is no payload to look at; a code that was expected but did not come
        // has already failed the trail comparison.
        if (row.check && code) {
            // The search starts at this row's first entry. The two chunk rows raise the same code,
            // and a search from the beginning would hand the second row the payload of the first.
            const int i = recorder->waitFor(static_cast<SignalEventType>(code), 1000ms, codes);
            ASSERT_GE(i, 0);
            row.check(*recorder, i);
        }
    }

    // The room and study-exam events only go to the page.
    for (const char* event :
         {"studyroom_close", "studyroom_end", "studyroom_reopen", "studyexam_std_rank_show",
          "studyexam_std_rank_close", "studyexam_std_question_detail",
          "studyexam_std_update_student_answer_review"}) {
        SCOPED_TRACE(event);
        const size_t from = trail->size();
        emitArgs(event, R"([{"rank":[{"u":"a"}]}])");
        const auto items = settle(from);
        // Exactly one item, so a code raised beside the page message would fail here too.
        ASSERT_EQ(items.size(), 1u) << qPrintable(describe(items).join('\n'));
        EXPECT_TRUE(items[0].page);
        EXPECT_EQ(items[0].name, QString::fromLatin1(event));
        // The page gets the first argument itself, without the array around it.
        EXPECT_EQ(items[0].text, QStringLiteral(R"({"rank":[{"u":"a"}]})"));
    }
    EXPECT_TRUE(log->contains(QStringLiteral("send to web : ")));
}

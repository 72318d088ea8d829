// The courseware page tied to a live session: the real signalling facade
// against the npm Socket.IO server, the page over the sink recorder. The
// page's signalling calls reach the server with or without acknowledgement
// as the page and the server's switch ask, acknowledgements come back in the
// form the page waits for, the study room's answers set the student's flags,
// the server's page events and exam changes reach the page, and an exam
// closes the teacher's running selection and competitive answer.
#include "webpanelstest.h"

#include "ccompetitiveanswermanager.h"
#include "core/csocketcontrol.h"
#include "crandomselectionmanager.h"
#include "cstudyroommanager.h"
#include "quizenums.h"
#include "records/rankrecords.h"
#include "session/ktvocore.h"

using namespace WebPanelsTest;

namespace {

class CoursewareSession : public CoursewareSessionFixture {
protected:
    bool waitCalls(int n) const {
        return KtVoTest::waitFor([this, n] { return sink()->calls().size() >= n; }, 5000);
    }
    static void setNoCallback(bool on) {
        CKtVoCore::instance()->m_appConfig.serverConfig.setWhiteboardNoCb(on);
    }
};

TEST_F(CoursewareSession, TheDefaultCourseIsAskedOfTheServer) {
    makeCourseware(true);
    clearTrace();
    const size_t from = mark();
    sink()->pageToQt(QStringLiteral("getDefaultCourse"));
    ASSERT_TRUE(waitReceived("current_whiteboard_data", from));
    EXPECT_EQ(received(from), std::vector<std::string>{"current_whiteboard_data (ack) []"});
    // The palette is asked for its state; the room window's load is not.
    EXPECT_EQ(trace(), QStringList{"sigGetCurrentPalettMsg"});
    EXPECT_EQ(changed(), QStringList{"courseInfoRequested=1"});
}

// Which request the server sees for each page call: channel x callback x the
// page's "no callback" x the server's switch; and whether the action joins
// the list whose acknowledgements answer the page's callback.
TEST_F(CoursewareSession, RelaysReachTheServerAsThePageAndTheSwitchAsk) {
    struct Row {
        const char* label;
        bool channel;
        bool callback;
        int withoutCallback;
        bool noCallbackSwitch;
        const char* action;
        const char* atServer;  // empty: nothing
        bool listed;
        QStringList raised;
    } rows[] = {
        {"plain",
         true,
         false,
         0,
         true,
         "doorexam_commit",
         R"(doorexam_commit (ack) [{"examId":3}])",
         false,
         {}},
        {"callback",
         true,
         true,
         0,
         true,
         "doorexam_commit",
         R"(doorexam_commit (ack) [{"examId":3}])",
         true,
         {}},
        {"callback, none wanted",
         true,
         true,
         1,
         true,
         "doorexam_commit",
         R"(doorexam_commit [{"examId":3}])",
         false,
         {}},
        {"callback, none wanted, switch off",
         true,
         true,
         1,
         false,
         "doorexam_commit",
         R"(doorexam_commit (ack) [{"examId":3}])",
         true,
         {}},
        {"callback, switch off",
         true,
         true,
         0,
         false,
         "orx_event",
         R"(orx_event (ack) [{"examId":3}])",
         true,
         {}},
        // A recorded-lesson room's page reaches no server; its door exam
        // goes to the room window.
        {"no channel, plain", false, false, 0, true, "doorexam_commit", "", false, {}},
        {"no channel, callback", false, true, 0, true, "orx_event", "", false, {}},
        {"no channel, door exam",
         false,
         true,
         0,
         true,
         "doorexam_commit",
         "",
         true,
         {"sigClassroomExamAction|doorexam_commit|m-1"}},
        {"no channel, door exam, none wanted",
         false,
         true,
         1,
         true,
         "doorexam_commit",
         "",
         false,
         {"sigClassroomExamAction|doorexam_commit|m-1"}},
        {"no channel, door exam, switch off",
         false,
         true,
         1,
         false,
         "doorexam_commit",
         "",
         true,
         {"sigClassroomExamAction|doorexam_commit|m-1"}},
        {"no channel, door exam in other case",
         false,
         true,
         0,
         true,
         "DOOREXAM_commit",
         "",
         false,
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        makeCourseware(r.channel);
        setNoCallback(r.noCallbackSwitch);
        clearTrace();
        const size_t from = mark();
        if (r.callback)
            sink()->pageCall("aulin_socket", r.action, R"([{"examId":3}])", "m-1",
                             r.withoutCallback);
        else
            sink()->page("aulin_socket", r.action, R"([{"examId":3}])");
        sentinel();
        const std::vector<std::string> want =
            *r.atServer ? std::vector<std::string>{r.atServer} : std::vector<std::string>{};
        EXPECT_EQ(receivedBeforeSentinel(from), want);
        EXPECT_EQ(courseware()->callbackActions(),
                  r.listed ? QStringList{r.action} : QStringList());
        EXPECT_EQ(trace(), r.raised);
    }
}

TEST_F(CoursewareSession, AcknowledgementsComeBackAsThePageWaitsForThem) {
    ASSERT_TRUE(command(
        R"({"cmd":"ack","event":"doorexam_commit","args":[{"success":true,"data":{"count":2}}]})"));
    makeCourseware(true);
    clearTrace();
    const QString ack = R"({"data":{"count":2},"success":true})";
    // Never sent with a callback: a plain message.
    sink()->page("aulin_socket", "doorexam_commit", "[]");
    ASSERT_TRUE(waitCalls(1));
    // Once with a callback, every later acknowledgement of that name answers
    // one, with the id its call carried.
    sink()->pageCall("aulin_socket", "doorexam_commit", "[]", "m-1");
    ASSERT_TRUE(waitCalls(2));
    sink()->page("aulin_socket", "doorexam_commit", "[]");
    ASSERT_TRUE(waitCalls(3));
    EXPECT_EQ(
        orderedTexts(sink()->calls()),
        (QStringList{"sendMessageToJs|aulin_socket|doorexam_commit|" + ack,
                     "sendMessageToJsWithCallback|aulin_socket|doorexam_commit|" + ack + "|m-1",
                     "sendMessageToJsWithCallback|aulin_socket|doorexam_commit|" + ack + "|"}));
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_TRUE(sink()->allOnMainThread());
}

// The study room's basic information, once asked with a callback, tells
// what the student does; as a plain answer it only reaches the page.
TEST_F(CoursewareSession, TheStudyRoomsBasicInfoSetsTheStudentsFlags) {
    struct Row {
        const char* label;
        const char* answer;  // the acknowledgement's first value
        bool callback;
        QStringList flags;
        bool before;  // both flags on before
    } rows[] = {
        {"exam", R"({"data":{"stuCurrentMode":"exam"}})", true, {"inExam=1"}, false},
        {"micro lesson",
         R"({"data":{"stuCurrentMode":"MICRO_LESSON"}})",
         true,
         {"microLesson=1"},
         false},
        {"none", R"({"data":{"stuCurrentMode":"non"}})", true, {}, true},
        {"other",
         R"({"data":{"stuCurrentMode":"free"}})",
         true,
         {"microLesson=1", "inExam=1"},
         true},
        {"no data", R"({"success":true})", true, {}, false},
        {"not asked with a callback", R"({"data":{"stuCurrentMode":"exam"}})", false, {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        ASSERT_TRUE(
            command(std::string(R"({"cmd":"ack","event":"studyroom_get_basic_info","args":[)") +
                    r.answer + "]}"));
        makeCourseware(true);
        resetSession();
        CStudyRoomManager* rooms = CStudyRoomManager::instance();
        rooms->setStudentInExam(r.before);
        rooms->setStudentInMicroLesson(r.before);
        clearTrace();
        if (r.callback)
            sink()->pageCall("aulin_socket", "studyroom_get_basic_info", R"([{"studyRoomId":31}])",
                             "m-1");
        else
            sink()->page("aulin_socket", "studyroom_get_basic_info", R"([{"studyRoomId":31}])");
        ASSERT_TRUE(waitCalls(1));
        EXPECT_EQ(sink()->calls().first().op,
                  r.callback ? "sendMessageToJsWithCallback" : "sendMessageToJs");
        EXPECT_EQ(changed(), r.flags);
    }
}

// "studyroom_mode_stu_begin" and "_stop" set the student's flags by what
// their data names, after the call went to the server.
TEST_F(CoursewareSession, StudyModeCallsSetTheStudentsFlags) {
    struct Row {
        const char* action;
        const char* data;
        int withoutCallback;
        bool before;  // both flags on before
        QStringList flags;
    } rows[] = {
        {"studyroom_mode_stu_begin", R"([{"mode":"micro_lesson"}])", 0, false, {"microLesson=1"}},
        {"studyroom_mode_stu_begin", R"([{"mode":"exam"}])", 0, false, {"inExam=1"}},
        {"studyroom_mode_stu_begin",
         R"([{"mode":"exam","then":"micro_lesson"}])",
         0,
         false,
         {"microLesson=1"}},
        {"studyroom_mode_stu_BEGIN", R"([{"mode":"exam"}])", 1, false, {"inExam=1"}},
        {"studyroom_mode_stu_begin", R"([{"mode":"EXAM"}])", 0, false, {}},
        {"studyroom_mode_stu_stop", R"([{"mode":"micro_lesson"}])", 0, true, {"inExam=1"}},
        {"studyroom_mode_stu_stop", R"([{"mode":"exam"}])", 1, true, {"microLesson=1"}},
        {"studyroom_mode_stu_STOP", R"([{"mode":"exam"}])", 0, true, {"microLesson=1", "inExam=1"}},
        {"STUDYROOM_MODE_STU_BEGIN", R"([{"mode":"exam"}])", 0, false, {}},
        {"studyroom_mode_stu_pause",
         R"([{"mode":"exam"}])",
         0,
         true,
         {"microLesson=1", "inExam=1"}},
    };
    makeCourseware(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.action << " " << r.data);
        resetSession();
        CStudyRoomManager* rooms = CStudyRoomManager::instance();
        rooms->setStudentInExam(r.before);
        rooms->setStudentInMicroLesson(r.before);
        const size_t from = mark();
        sink()->pageCall("aulin_socket", r.action, r.data, "m-1", r.withoutCallback);
        sentinel();
        ASSERT_EQ(receivedBeforeSentinel(from).size(), 1u);
        EXPECT_EQ(changed(), r.flags);
    }
}

TEST_F(CoursewareSession, ServerEventsReachThePage) {
    makeCourseware(true);
    clearTrace();
    struct Row {
        const char* event;
        const char* json;
    } rows[] = {
        {"doorexam_start", R"({"examId":3,"duration":600})"},
        {"doorexam_end", R"({"examId":3})"},
        {"studyroom_close", R"({"studyRoomId":31})"},
    };
    QStringList want;
    for (const Row& r : rows) {
        ASSERT_TRUE(serverEmit(r.event, std::string("[") + r.json + "]"));
        want << QStringLiteral("sendMessageToJs|sendMessageToJs|%1|%2")
                    .arg(r.event, orderedJson(r.json));
    }
    ASSERT_TRUE(waitCalls(want.size()));
    EXPECT_EQ(orderedTexts(sink()->callsOf("sendMessageToJs")), want);
    EXPECT_TRUE(sink()->allOnMainThread());
}

// The facade's exam change reaches the page widget's own signal once, and
// with it the close of the tools an exam may not run beside: the class
// holder's running random selection and competitive answer, while a teacher
// holds the exam.
TEST_F(CoursewareSession, AnExamClosesTheTeachersRunningTools) {
    struct Row {
        const char* label;
        int examStatus;
        const char* role;
        const char* progress;
        bool selection;
        bool competition;
        std::vector<std::string> atServer;
    } rows[] = {
        {"both running",
         1,
         "TEACHER",
         "IN_LESSON",
         true,
         true,
         {"selector_close (ack) []", "competitive_answer_closed (ack) []"}},
        {"selection", 1, "TEACHER", "IN_LESSON", true, false, {"selector_close (ack) []"}},
        {"competition",
         1,
         "TEACHER",
         "IN_LESSON",
         false,
         true,
         {"competitive_answer_closed (ack) []"}},
        {"nothing running", 1, "TEACHER", "IN_LESSON", false, false, {}},
        {"exam completed", 2, "TEACHER", "IN_LESSON", true, true, {}},
        {"no exam", -1, "TEACHER", "IN_LESSON", true, true, {}},
        {"teacher not holding the class", 1, "TEACHER", "PRE_LESSON", true, true, {}},
        {"tutor holding the class", 1, "TUTOR", "PRE_LESSON", true, true, {}},
        {"student", 1, "STUDENT", "IN_LESSON", true, true, {}},
    };
    makeCourseware(true);
    CKtVoCore* core = CKtVoCore::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        resetSession();
        setSelf(QString::fromLatin1(r.role));
        core->m_courseInfo.progress = QString::fromLatin1(r.progress);
        core->m_classroomExam.status = r.examStatus;
        if (r.selection)
            CRandomSelectionManager::instance()->showRandomSelection(0, RandomSelectionInfo(),
                                                                     QRect(), nullptr);
        if (r.competition)
            CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(CompeteStatus(), nullptr,
                                                                         QRect(), nullptr);
        clearTrace();
        const size_t from = mark();
        emit CSocketControl::instance()->sigClassroomExamStatusChanged();
        sentinel();
        EXPECT_EQ(receivedBeforeSentinel(from), r.atServer);
        EXPECT_EQ(raised, QStringList{"sigClassroomExamStatusChanged"});
    }
    core->m_courseInfo.progress = CourseInfo().progress;
}

// The page's own door exam closes the same tools.
TEST_F(CoursewareSession, ThePagesExamStartClosesThemToo) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    makeCourseware(true);
    CRandomSelectionManager::instance()->showRandomSelection(0, RandomSelectionInfo(), QRect(),
                                                             nullptr);
    clearTrace();
    const size_t from = mark();
    sink()->pageToQt(QStringLiteral("doorexam_start"));
    sentinel();
    EXPECT_EQ(receivedBeforeSentinel(from), std::vector<std::string>{"selector_close (ack) []"});
    EXPECT_EQ(raised, QStringList{"sigClassroomExamStatusChanged"});
    core->m_courseInfo.progress = CourseInfo().progress;
}

// Bad relays reach no server and join no list.
TEST_F(CoursewareSession, BadRelaysSendNothing) {
    makeCourseware(true);
    clearTrace();
    KtVoTest::LogCapture log;
    const size_t from = mark();
    sink()->page("aulin_socket", "doorexam_commit", R"({"examId":3})");
    sink()->pageCall("aulin_socket", "doorexam_commit", "not json", "m-1");
    sink()->pageCall("aulin_socket", "", "[]", "m-2");
    sentinel();
    EXPECT_TRUE(receivedBeforeSentinel(from).empty());
    EXPECT_TRUE(courseware()->callbackActions().isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("CCoursewareWidget page message dropped")), 3);
    EXPECT_EQ(trace(), QStringList());
}

}  // namespace

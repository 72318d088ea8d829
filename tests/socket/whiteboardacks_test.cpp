// The class's board state from "current_whiteboard_data" by role and lesson
// phase (the handler called with message trees), and the board publishing
// round trip through the server.
#include "corerequests_testutil.h"

#include "core/messageconvert.h"
#include "session/ktvocore.h"

#include <QDateTime>

#include <limits>

using namespace KtVoSocketTest;

namespace {

// Checks how the answer about the current board changes the stored courseware state and which
// signals it raises. Most tests bypass the server: a JSON answer is turned into socket messages,
// passed straight to the handler, and the lines that the signal trail gained are compared,
// followed by the stored pages and flags. Role and lesson phase are read from the shared core
// object, so they have to be set before the handler runs. Pages count from 0 on the wire and from
// 1 in the stored state and the signals. The remaining tests send real requests and look at the
// server's records or the trail.
class WhiteboardAcks : public CoreRequestsTest {
protected:
    void SetUp() override {
        // The base class prepares first, and the state is cleared afterwards so that nothing it
        // may have left there reaches the test.
        CoreRequestsTest::SetUp();
        CKtVoCore::instance()->m_courseWareInfo.clear();
    }
    // The handler's signals for one answer (a JSON array of arguments).
    QStringList handle(const std::string& answerJson) {
        sio::message::list ack;
        // The outer array is taken apart, so its elements become the arguments of the
        // acknowledgement. The answer "[]" gives an empty argument list, which is a case of its
        // own in the table.
        const sio::message::ptr args = KtVoSocket::jsonTextToMessage(answerJson);
        for (const sio::message::ptr& m : args->get_vector()) ack.push(m);
        // The trail keeps growing during a test; its length before the call separates the lines of
        // this answer from earlier ones.
        const int from = trail->size();
        impl()->on_currWhiteboardData_ack(ack);
        // Read directly after the call with no waiting, so the handler has to raise its signals
        // before it returns.
        return trail->lines(from);
    }
    // Writes into the shared core object, where the values stay until they are set again. A test
    // that leaves this call out would depend on what ran before it.
    static void setRole(const char* role, const char* phase) {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser.role = QLatin1String(role);
        core->m_courseInfo.progress = QLatin1String(phase);
    }
    // The page is the stored one, counted from 1. Tests that need to see whether a page was
    // overwritten pass a different number.
    static CourseWareForTeacher doc(const char* hash, int page = 1) {
        CourseWareForTeacher d;
        d.lesHash = QLatin1String(hash);
        d.page = page;
        return d;
    }
    // A null page map leaves the key out, which is not the same as passing "{}" for an empty map.
    // For "A" and null the data is {"currentLoad":"A"}, and the handler then treats the board as
    // unknown.
    static std::string answer(const char* currentLoad, const char* pages) {
        std::string data = std::string(R"({"currentLoad":")") + currentLoad + "\"";
        if (pages) data += std::string(R"(,"sliderCurrentPage":)") + pages;
        return R"([{"success":true,"data":)" + data + "}}]";
    }
};

// The start of a recorded course event line. What follows it is a longer description of the
// course, so tests compare the start or search the rest for a part.
const QString kCourseEvent = QStringLiteral("sigSendOrxMessage|COURSE_EVENT|");

}  // namespace

TEST_F(WhiteboardAcks, TeacherInLessonLoadsTheServersDocument) {
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    setRole("TEACHER", "IN_LESSON");
    ware.documents = {doc("A"), doc("B", 9)};
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The pages go up by one: A from 3 to 4, B from 0 to 1 and the draft board from 4 to 5. The
    // documents are announced first, then the draft page, and last the board to show, which is
    // kind 1 for a document and its page 1.
    EXPECT_EQ(handle(answer("B", R"({"A":3,"B":0,"draftboard":4})")),
              (QStringList{QStringLiteral("slgUpdateCourseItem|A"),
                           QStringLiteral("slgUpdateCourseItem|B"),
                           QStringLiteral("slgUpdateDraftPageNum|2|5"),
                           QStringLiteral("sigGetSliderPangeNum|1|1")}));
    EXPECT_EQ(ware.documents[0].page, 4);
    // Just the loaded document is marked as current, though both had their pages updated.
    EXPECT_FALSE(ware.documents[0].current);
    EXPECT_EQ(ware.documents[1].page, 1);
    EXPECT_TRUE(ware.documents[1].current);
    // The time mark is taken from the clock while the answer is handled, so it can't lie before
    // the moment noted above.
    EXPECT_GE(ware.documents[1].currentTime, before);
    EXPECT_EQ(ware.whiteboardType, 1);
    // This field holds the draft board's page, even while a document is on show.
    EXPECT_EQ(ware.pageNo, 5);
    EXPECT_FALSE(ware.pageSwitchPending);

    // A negative page: not stored, and the board opens on its first page.
    ware.documents = {doc("A", 7)};
    // Only the last line matters here, the one that opens the board. The page told is 1, while the
    // stored 7 is kept, so the two differ on purpose after a negative page.
    EXPECT_EQ(handle(answer("A", R"({"A":-3})")).last(),
              QStringLiteral("sigGetSliderPangeNum|1|1"));
    EXPECT_EQ(ware.documents[0].page, 7);

    // The course information goes along when the classroom asked for it.
    ware.resourceQueryPending = true;
    const QStringList lines = handle(answer("draftboard", "{}"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("sigGetSliderPangeNum|2|1"));
    EXPECT_TRUE(lines[2].startsWith(kCourseEvent));
    EXPECT_TRUE(lines[2].contains(QStringLiteral(R"("type":"draftboard")")))
        << qPrintable(lines[2]);
    // Reset once the course event has been sent, so the next answer does not send it again.
    EXPECT_FALSE(ware.resourceQueryPending);
    EXPECT_EQ(ware.whiteboardType, 2);
    // The empty map has no draft page, and a missing page opens the board at 1.
    EXPECT_EQ(ware.pageNo, 1);
}

TEST_F(WhiteboardAcks, RolePhaseTable) {
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    // One row is a complete situation: the role and phase, the state before the answer, the
    // answer, the exact signal lines in order and a check of the state afterwards.
    struct Case {
        const char* label;
        const char* role;
        const char* phase;
        std::function<void(CourseWareInfo&)> setup;
        std::string answer;
        QStringList lines;  // a course event is written as kCourseEvent alone
        std::function<void(const CourseWareInfo&)> check;
    };
    const Case cases[] = {
        {"teacher, draftboard loaded without its page",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo&) {},
         answer("draftboard", "{}"),
         {QStringLiteral("sigGetSliderPangeNum|2|1")},
         [](const CourseWareInfo& w) {
             // The draft board was named by the server, so it is chosen at once and no separate
             // draft page signal is expected.
             EXPECT_EQ(w.whiteboardType, 2);
             EXPECT_EQ(w.pageNo, 1);
         }},
        {"student in lesson, nothing loaded, courseware present",
         "STUDENT",
         "IN_LESSON",
         [](CourseWareInfo& w) {
             // The content is what makes the courseware count as a board; a later row has the same
             // kind of setup without it and ends on the draft board.
             w.orxInfo.content = QStringLiteral("c");
             w.orxInfo.page = 5;
         },
         answer("", "{}"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), kCourseEvent},
         [](const CourseWareInfo& w) {
             // Nothing was loaded on the server, so the client picks a board itself and notes that
             // a switch is still pending. With content present a student gets the courseware, kind
             // 0.
             EXPECT_TRUE(w.pageSwitchPending);
             EXPECT_EQ(w.whiteboardType, 0);
             // The page map has no entry for the courseware, so the earlier 5 is replaced by page
             // 1.
             EXPECT_EQ(w.orxInfo.page, 1);
         }},
        {"tutor before the lesson, no document",
         "TUTOR",
         "PRE_LESSON",
         [](CourseWareInfo&) {},
         answer("", "{}"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), QStringLiteral("sigGetSliderPangeNum|2|1")},
         [](const CourseWareInfo& w) {
             // With neither a loaded board nor a document the choice falls to the draft board,
             // kind 2, again with the switch pending.
             EXPECT_TRUE(w.pageSwitchPending);
             EXPECT_EQ(w.whiteboardType, 2);
         }},
        {"tutor before the lesson, its document loaded",
         "TUTOR",
         "PRE_LESSON",
         [](CourseWareInfo& w) { w.beforeClassDoc = doc("P"); },
         answer("P", R"({"P":2,"draftboard":0})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), QStringLiteral("sigGetSliderPangeNum|1|3")},
         [](const CourseWareInfo& w) {
             // The server's 2 becomes 3. As the server had named this document, no switch is left
             // pending.
             EXPECT_EQ(w.beforeClassDoc.page, 3);
             EXPECT_EQ(w.whiteboardType, 1);
             EXPECT_FALSE(w.pageSwitchPending);
         }},
        {"tutor after the lesson: an empty load matches an empty key",
         "TUTOR",
         "AFTER_LESSON",
         [](CourseWareInfo&) {},
         answer("", "{}"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), QStringLiteral("sigGetSliderPangeNum|2|1")},
         [](const CourseWareInfo& w) {
             // Matched, then defaulted as nothing was loaded: the draft board.
             EXPECT_TRUE(w.pageSwitchPending);
             EXPECT_EQ(w.whiteboardType, 2);
         }},
        {"student after the lesson with a document",
         "STUDENT",
         "AFTER_LESSON",
         [](CourseWareInfo& w) { w.afterClassDoc = doc("Z", 2); },
         answer("Z", R"({"Z":4})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), kCourseEvent},
         [](const CourseWareInfo& w) {
             // The stored 2 is replaced by the server's 4 plus one. A student is told through the
             // course event and gets no slider signal.
             EXPECT_EQ(w.afterClassDoc.page, 5);
             EXPECT_EQ(w.whiteboardType, 1);
         }},
        {"teacher, the courseware loaded",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo& w) {
             // The number is compared with the loaded key as text, so 42 matches "42" in both
             // "currentLoad" and the page map.
             w.orxInfo.stuCoursewareId = 42;
             w.orxInfo.content = QStringLiteral("c");
         },
         answer("42", R"({"42":5})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), QStringLiteral("sigGetSliderPangeNum|0|6")},
         [](const CourseWareInfo& w) {
             // The 5 from the map becomes 6, and the slider signal names kind 0, the courseware.
             EXPECT_EQ(w.orxInfo.page, 6);
             EXPECT_EQ(w.whiteboardType, 0);
         }},
        {"teacher, courseware without content is not a board",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo& w) { w.orxInfo.stuCoursewareId = 42; },
         answer("42", R"({"42":5})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), QStringLiteral("sigGetSliderPangeNum|2|1")},
         [](const CourseWareInfo& w) {
             // The number matches, but without content the courseware is passed over. The answer
             // is then handled as if no known board were loaded.
             EXPECT_TRUE(w.pageSwitchPending);
             EXPECT_EQ(w.whiteboardType, 2);
         }},
        {"teacher, nothing loaded: the first document",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo& w) { w.documents = {doc("A", 3)}; },
         answer("", "{}"),
         {QStringLiteral("slgUpdateCourseItem|A"), QStringLiteral("slgUpdateDraftPageNum|2|1"),
          QStringLiteral("sigGetSliderPangeNum|1|1")},
         [](const CourseWareInfo& w) {
             // With an empty load the first document is chosen and marked current. Its stored page
             // 3 does not carry over to the signal, which says page 1 because the map is empty.
             EXPECT_TRUE(w.documents[0].current);
             // This choice sets a plain 1 as the time, not a clock value as for a document the
             // server named.
             EXPECT_EQ(w.documents[0].currentTime, 1);
             EXPECT_EQ(w.whiteboardType, 1);
         }},
        {"no page map: kind -1, nothing written",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo& w) { w.documents = {doc("A", 3)}; },
         answer("A", nullptr),
         {QStringLiteral("sigGetSliderPangeNum|-1|1")},
         [](const CourseWareInfo& w) {
             // Without the page map the board can't be worked out: the signal says kind -1 and the
             // document named by the server is not marked either.
             EXPECT_FALSE(w.documents[0].current);
             EXPECT_FALSE(w.pageSwitchPending);
         }},
        {"student, no page map: the page is told",
         "STUDENT",
         "IN_LESSON",
         [](CourseWareInfo&) {},
         answer("", nullptr),
         {kCourseEvent},
         [](const CourseWareInfo&) {}},
        {"student before the lesson: the phase's document, not the lesson's",
         "STUDENT",
         "PRE_LESSON",
         [](CourseWareInfo& w) {
             w.beforeClassDoc = doc("P");
             w.documents = {doc("A", 2)};
         },
         answer("P", R"({"P":2,"A":5})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), kCourseEvent},
         [](const CourseWareInfo& w) {
             EXPECT_EQ(w.beforeClassDoc.page, 3);
             EXPECT_EQ(w.whiteboardType, 1);
             EXPECT_FALSE(w.pageSwitchPending);
             // The map has a page for "A", but before the lesson the lesson's documents are not
             // touched, so the 2 stays.
             EXPECT_EQ(w.documents[0].page, 2);
             EXPECT_FALSE(w.documents[0].current);
         }},
        {"tutor during the lesson: the documents, told to the page only",
         "TUTOR",
         "IN_LESSON",
         [](CourseWareInfo& w) {
             w.beforeClassDoc = doc("P", 4);
             w.documents = {doc("A"), doc("B")};
         },
         answer("B", R"({"A":1,"B":2,"P":6})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), kCourseEvent},
         [](const CourseWareInfo& w) {
             // Both pages go up by one from the map, 1 to 2 and 2 to 3, but no course item signal
             // is raised for a tutor.
             EXPECT_EQ(w.documents[0].page, 2);
             EXPECT_EQ(w.documents[1].page, 3);
             EXPECT_TRUE(w.documents[1].current);
             EXPECT_FALSE(w.documents[0].current);
             // The mirror image of the row before: during the lesson the entry for "P" is ignored
             // and the preparation document keeps its page 4.
             EXPECT_EQ(w.beforeClassDoc.page, 4);
             EXPECT_EQ(w.whiteboardType, 1);
             EXPECT_FALSE(w.pageSwitchPending);
         }},
        {"student during the lesson: the document the server loaded",
         "STUDENT",
         "IN_LESSON",
         [](CourseWareInfo& w) {
             w.documents = {doc("A"), doc("B")};
             w.orxInfo.stuCoursewareId = 42;
             w.orxInfo.content = QStringLiteral("c");
         },
         answer("A", R"({"A":4,"42":1})"),
         {QStringLiteral("slgUpdateDraftPageNum|2|1"), kCourseEvent},
         [](const CourseWareInfo& w) {
             // The document named by the server wins over the courseware, although the courseware
             // has content and would be a possible board.
             EXPECT_EQ(w.documents[0].page, 5);
             EXPECT_TRUE(w.documents[0].current);
             EXPECT_FALSE(w.documents[1].current);
             // The courseware page is updated from the map as well, 1 to 2, even though another
             // board is on show.
             EXPECT_EQ(w.orxInfo.page, 2);
             EXPECT_EQ(w.whiteboardType, 1);
             EXPECT_FALSE(w.pageSwitchPending);
         }},
        {"refused",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo& w) { w.resourceQueryPending = true; },
         R"([{"success":false,"msg":"boom"}])",
         {},
         [](const CourseWareInfo& w) { EXPECT_TRUE(w.resourceQueryPending); }},
        {"no data object",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo&) {},
         R"([{"success":true,"data":[]}])",
         {},
         [](const CourseWareInfo&) {}},
        {"a text",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo&) {},
         R"(["x"])",
         {},
         [](const CourseWareInfo&) {}},
        {"no arguments",
         "TEACHER",
         "IN_LESSON",
         [](CourseWareInfo&) {},
         "[]",
         {},
         [](const CourseWareInfo&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing comes before the setup, so no page, flag or document of the previous row
        // remains. The setup must in turn precede the answer, as the handler compares the answer
        // with the stored state.
        ware.clear();
        setRole(c.role, c.phase);
        c.setup(ware);
        QStringList lines = handle(c.answer);
        // The course event line is cut down to its fixed start, since its remaining text depends
        // on the whole course state.
        for (QString& l : lines)
            if (l.startsWith(kCourseEvent)) l = kCourseEvent;
        EXPECT_EQ(lines, c.lines);
        c.check(ware);
    }
    // The server's message of the refused row goes to the log and not into a signal. The log still
    // has it after the later rows.
    EXPECT_TRUE(log->contains(QStringLiteral("boom")));
}

// Server pages that a 32-bit page cannot take plus one, or below 0: every
// branch stays on a page from 1 to INT_MAX (a signed overflow would stop the
// UBSan build).
TEST_F(WhiteboardAcks, PagesStayInRangeOnEveryBranch) {
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    constexpr int kMax = std::numeric_limits<int>::max();
    // Describes one way for a page to reach the state: which board is loaded, which key has the
    // page, which signal reports it and where it is stored.
    struct Branch {
        const char* label;
        const char* role;
        const char* phase;
        std::function<void(CourseWareInfo&)> setup;
        const char* currentLoad;
        const char* key;   // the board whose page the value is
        const char* told;  // the signal that reports the page
        std::function<int(const CourseWareInfo&)> stored;
        bool keepsNegative;  // a negative page leaves the stored one (7)
    };
    const Branch branches[] = {
        {"document before the lesson", "TUTOR", "PRE_LESSON",
         [](CourseWareInfo& w) { w.beforeClassDoc = doc("P", 7); }, "P", "P",
         "sigGetSliderPangeNum", [](const CourseWareInfo& w) { return w.beforeClassDoc.page; },
         true},
        {"document after the lesson", "TUTOR", "AFTER_LESSON",
         [](CourseWareInfo& w) { w.afterClassDoc = doc("Z", 7); }, "Z", "Z", "sigGetSliderPangeNum",
         [](const CourseWareInfo& w) { return w.afterClassDoc.page; }, true},
        {"lesson document", "TEACHER", "IN_LESSON",
         [](CourseWareInfo& w) { w.documents = {doc("A", 7)}; }, "A", "A", "sigGetSliderPangeNum",
         [](const CourseWareInfo& w) { return w.documents[0].page; }, true},
        {"courseware", "TEACHER", "IN_LESSON",
         [](CourseWareInfo& w) {
             w.orxInfo.stuCoursewareId = 42;
             w.orxInfo.content = QStringLiteral("c");
             // The 7 is neither 1 nor the maximum, so a page that was kept can be told from one
             // that was written.
             w.orxInfo.page = 7;
         },
         "42", "42", "sigGetSliderPangeNum", [](const CourseWareInfo& w) { return w.orxInfo.page; },
         true},
        {"draft board loaded", "TEACHER", "IN_LESSON", [](CourseWareInfo&) {}, "draftboard",
         "draftboard", "sigGetSliderPangeNum", [](const CourseWareInfo& w) { return w.pageNo; },
         false},
        {"draft board beside another", "TEACHER", "IN_LESSON",
         [](CourseWareInfo& w) { w.documents = {doc("A", 7)}; }, "A", "draftboard",
         "slgUpdateDraftPageNum", [](const CourseWareInfo& w) { return w.pageNo; }, false},
    };
    // 2147483647 fits but has no room for the plus one, and 2147483648 no longer fits. 4294967295
    // cut down to 32 bits would read as -1 and give page 0. These three must end at the maximum,
    // and -1 at page 1.
    const struct {
        const char* json;
        int page;
    } values[] = {{"2147483647", kMax}, {"2147483648", kMax}, {"4294967295", kMax}, {"-1", 1}};
    for (const Branch& b : branches) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(b.label) + ", page " + v.json);
            ware.clear();
            setRole(b.role, b.phase);
            b.setup(ware);
            // Builds a page map with one entry, such as {"P":-1}.
            const std::string pages = std::string("{\"") + b.key + "\":" + v.json + "}";
            // No valid page is -1, so the comparison below also fails when the expected signal did
            // not come at all.
            int told = -1;
            // The page is the last field of the recorded line, whatever stands before it; for
            // "sigGetSliderPangeNum|1|3" that is 3.
            for (const QString& line : handle(answer(b.currentLoad, pages.c_str())))
                if (line.startsWith(QLatin1String(b.told)))
                    told = line.section(QLatin1Char('|'), -1).toInt();
            EXPECT_EQ(told, v.page);
            // For a negative page the signal says 1, while the documents and the courseware keep
            // their stored 7. The draft board has no such rule, and its stored page becomes 1.
            EXPECT_EQ(b.stored(ware), v.json[0] == '-' && b.keepsNegative ? 7 : v.page);
        }
    }
}

TEST_F(WhiteboardAcks, PublishingABoardFollowsLoadWithItsPage) {
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    setRole("TEACHER", "IN_LESSON");
    // Kind and page are set in the stored state because the request below names just the kind; the
    // page of the second message has to come from here.
    ware.whiteboardType = 2;
    ware.pageNo = 3;
    // The answer is a refusal, and the page switch is expected all the same: what counts is that
    // an answer with an argument came back.
    cannedAck("whiteboard_data", R"([{"success":false,"desc":"whatever"}])");
    const size_t mark = server.recordCount();
    control()->whiteboardData(2);
    ASSERT_TRUE(eventually([&] { return serverEvents("whiteboard_data", mark).size() == 2; }));
    // The wait ends at two events; settling afterwards gives an unwanted third one the chance to
    // be counted.
    settle();
    const auto sent = serverEvents("whiteboard_data", mark);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].line.find("!load-slides"), std::string::npos);
    // The order is load first, switch second. The stored page 3 goes out as 2, since the wire
    // counts from 0.
    EXPECT_NE(sent[1].line.find(R"("!switch-slide",[2],true)"), std::string::npos) << sent[1].line;
    EXPECT_TRUE(
        log->contains(QStringLiteral("CSocketControlImpl::on_whiteboard_page_switch_ack false")));

    // An answer without arguments switches nothing.
    cannedAck("whiteboard_data", "[]");
    // A new count, so the two events of the first round are not included in the check at the end.
    const size_t again = server.recordCount();
    control()->whiteboardData(2);
    settle();
    sentBy([] {});
    // The one event is the load itself. The page switch depends on the answer having an argument,
    // and this one had none.
    EXPECT_EQ(serverEvents("whiteboard_data", again).size(), 1u);
}

// The path the other tests shorten: the request goes to the server, and its reply reaches the
// handler through the connection.
TEST_F(WhiteboardAcks, CurrentBoardThroughTheServer) {
    setRole("TEACHER", "IN_LESSON");
    cannedAck("current_whiteboard_data", answer("draftboard", R"({"draftboard":6})"));
    const int from = trail->size();
    control()->currWhiteboardData();
    // The answer comes back over the wire here, so the trail can't be read directly after the
    // request as it is in the table tests.
    settle();
    // The server's 6 is told and stored as 7. A teacher who did not ask for the course information
    // gets this one line and no course event.
    EXPECT_EQ(trail->lines(from), QStringList{QStringLiteral("sigGetSliderPangeNum|2|7")});
    EXPECT_EQ(CKtVoCore::instance()->m_courseWareInfo.pageNo, 7);
}

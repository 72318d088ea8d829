// The little blackboard tied to a live session: the real signalling facade
// against the npm Socket.IO server, the page over the sink recorder. What the
// manager asks of the server when it opens or closes a board, the page's
// flexible-blackboard requests and their acknowledgements, the server's
// board events, and page requests with bad numbers.
#include "webpanelstest.h"

#include "core/csocketcontrol.h"
#include "session/ktvocore.h"

using namespace WebPanelsTest;

namespace {

// Puts the session's board, the window and the scripted server answers into a known state, takes
// one step, then compares what the server received with blackBoardState() and sessionBoardState().
// Traffic is read between mark() and sentinel(), so "nothing was sent" is a result in its own
// right and not a wait that ran out. The session's board sits in the CKtVoCore singleton and
// outlives a single step, which is why the loops over roles and rooms call resetSession() before
// building the next classroom.
class BlackBoardSession : public BlackBoardSessionFixture {
protected:
    // Runs the event loop until the recorder holds at least n calls or 5 seconds pass. More than n
    // also satisfies it, so callers compare the exact list afterwards. A missing sink counts as
    // "not yet".
    bool waitCalls(int n) const {
        return KtVoTest::waitFor([this, n] { return sink() && sink()->calls().size() >= n; }, 5000);
    }
    // Writes straight into the session's record without going through the manager: no window
    // changes and no request is sent. A seq or page of -1 is how the rows write "no board" and "no
    // page".
    static void setBoard(int seq, int page, bool opened) {
        LittleBlackBoard& board = CKtVoCore::instance()->m_flexibleBlackboard;
        board.seq = seq;
        board.pageNum = page;
        board.opened = opened;
    }
};

// openBlackBoard: force x the session's board x shown here x role; what the
// server is asked and what the client shows.
TEST_F(BlackBoardSession, OpeningFromTheSessionsBoard) {
    struct Row {
        const char* label;
        const char* role;
        const char* progress;
        bool force;
        // The two are absent independently: seq -1 with force asks for a board without naming one,
        // [{}], while seq 3 with page -1 still names its board, [{"seq":3}].
        int seq, page;
        bool onServer;
        bool shownHere;  // a window of seq 9 already shown
        const char* atServer;  // empty: nothing
        // blackBoardState() right after the call. "shown 9 0" on a row whose session board is 3 2
        // means the window already on screen kept its own seq and page.
        const char* state;
        // sessionBoardState() after the call, the last digit being the opened flag. The second row
        // starts at seq 3, page -1, opened, and ends at "-1 -1 0": a reset clears the whole
        // record, not just the page.
        const char* session;
    } rows[] = {
        {"no board, no force: reset", "TEACHER", "IN_LESSON", false, -1, -1, false, true, "",
         "none", "-1 -1 0"},
        {"no page, no force: reset", "STUDENT", "IN_LESSON", false, 3, -1, true, false, "",
         "none", "-1 -1 0"},
        {"no board, forced: board 0", "TEACHER", "IN_LESSON", true, -1, -1, false, false,
         "open_flexible_blackboard (ack) [{}]", "none", "-1 -1 0"},
        {"no board, forced while shown: board 0", "TEACHER", "IN_LESSON", true, -1, 2, false,
         true, "open_flexible_blackboard (ack) [{}]", "shown 9 0 QWidget opened", "-1 2 0"},
        {"no page, forced", "TEACHER", "IN_LESSON", true, 3, -1, false, false,
         R"(open_flexible_blackboard (ack) [{"seq":3}])", "none", "3 -1 0"},
        {"no page, forced while shown", "TEACHER", "IN_LESSON", true, 3, -1, false, true, "",
         "shown 9 0 QWidget opened", "3 -1 0"},
        {"not on the server", "TEACHER", "IN_LESSON", false, 3, 2, false, false, "", "none",
         "3 2 0"},
        {"teacher asks the server", "TEACHER", "IN_LESSON", false, 3, 2, true, false,
         R"(open_flexible_blackboard (ack) [{"seq":3}])", "none", "3 2 1"},
        {"teacher, forced", "TEACHER", "IN_LESSON", true, 3, 2, false, false,
         R"(open_flexible_blackboard (ack) [{"seq":3}])", "none", "3 2 0"},
        {"forced while shown", "TEACHER", "IN_LESSON", true, 3, 2, true, true, "",
         "shown 9 0 QWidget opened", "3 2 1"},
        {"student shows it", "STUDENT", "PRE_LESSON", false, 3, 2, true, false, "",
         "shown 3 2 QWidget opened", "3 2 1"},
        {"student, forced", "STUDENT", "IN_LESSON", true, 3, 2, false, false, "",
         "shown 3 2 QWidget opened", "3 2 0"},
        {"tutor in the lesson shows it", "TUTOR", "IN_LESSON", false, 3, 2, true, false, "",
         "shown 3 2 QWidget opened", "3 2 1"},
        {"tutor before the lesson asks", "TUTOR", "PRE_LESSON", false, 3, 2, true, false,
         R"(open_flexible_blackboard (ack) [{"seq":3}])", "none", "3 2 1"},
        {"tutor after the lesson asks", "TUTOR", "AFTER_LESSON", false, 3, 2, true, false,
         R"(open_flexible_blackboard (ack) [{"seq":3}])", "none", "3 2 1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        resetSession();
        setSelf(QString::fromLatin1(r.role));
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(r.progress);
        classroom();
        if (r.shownHere) openBoard(9, 0);
        // Set after openBoard(), so the row's values are what openBlackBoard() finds, whatever
        // opening the seq 9 window did to the session's board.
        setBoard(r.seq, r.page, r.onServer);
        // Taken once the classroom and any earlier window are in place, so traffic from the setup
        // is not counted against the row.
        const size_t from = mark();
        CBlackBoardManager::instance()->openBlackBoard(r.force);
        // Sent after the step under test; whatever the step sent reaches the server ahead of it.
        // The rows that expect nothing rest on this.
        sentinel();
        const std::vector<std::string> sent = receivedBeforeSentinel(from);
        // An empty text has to become an empty list, not a list holding one empty string. The
        // whole list is compared, so a second request would fail the row too.
        EXPECT_EQ(sent, *r.atServer ? std::vector<std::string>{r.atServer}
                                    : std::vector<std::string>{});
        // No answer is scripted in this test, so a row that asks the server gains no window here;
        // the next test covers what the answer does.
        EXPECT_EQ(blackBoardState(), r.state);
        EXPECT_EQ(sessionBoardState(), r.session);
    }
}

// The server's answer to the teacher's opening shows the board (through
// the classroom's handler, here called as it would be).
TEST_F(BlackBoardSession, TheServersAnswerCarriesTheBoard) {
    // Loaded before the request goes out, since the server answers from its script as soon as the
    // event arrives.
    ASSERT_TRUE(command(
        R"({"cmd":"ack","event":"open_flexible_blackboard","args":[{"success":true,"data":{"seq":6,"pageNum":4}}]})"));
    classroom();
    // Nothing in the starting record matches the answer, so "6 4 1" below can only have come from
    // the server.
    setBoard(-1, -1, false);
    // Forced with no board, the request carries no seq, so 6 is the server's choice and not an
    // echo.
    CBlackBoardManager::instance()->openBlackBoard(true);
    // The wait watches seq alone; page and flag are read right after it, so they have to be in
    // place by the time seq is seen.
    ASSERT_TRUE(KtVoTest::waitFor(
        [] { return CKtVoCore::instance()->m_flexibleBlackboard.seq == 6; }, 5000));
    EXPECT_EQ(sessionBoardState(), "6 4 1");
}

// Closing sends the window's own seq, and not in a recorded-lesson room.
TEST_F(BlackBoardSession, ClosingTellsTheServerOutsideARecordedLessonRoom) {
    for (bool rec : {false, true}) {
        SCOPED_TRACE(rec ? "recorded-lesson room" : "classroom");
        resetSession();
        if (rec) setRECRoom();
        classroom();
        openBoard(7, 2);
        // Asks the open window of seq 7 to show 8, page 3. The page moves to 3 but the window
        // keeps seq 7, so the close below must name 7 and not the seq asked for last.
        CBlackBoardManager::instance()->showBlackBoard(8, 3, m_window.get());
        const size_t from = mark();
        CBlackBoardManager::instance()->closeBlackBoard();
        sentinel();
        EXPECT_EQ(receivedBeforeSentinel(from),
                  rec ? std::vector<std::string>{}
                      : std::vector<std::string>{R"(close_flexible_blackboard (ack) [{"seq":7}])"});
        // In the classroom closing removes the window altogether. In the recorded-lesson room the
        // window survives hidden with seq 7 and page 3, and without the trailing "opened".
        EXPECT_EQ(blackBoardState(), rec ? "hidden 7 3 QWidget" : "none");
    }
}

// The page's three flexible-blackboard requests reach the server as the page
// sent them; their acknowledgements answer the page's callback with its id.
TEST_F(BlackBoardSession, FlexibleRequestsReachTheServerAndComeBack) {
    // The order matters: the same list drives the scripts, the page calls and both expected lists,
    // and the callback ids m-1 to m-3 follow it.
    const char* actions[] = {"flexible_blackboard_data", "flexible_blackboard_page",
                             "switch_flexible_blackboard_page"};
    for (const char* action : actions)
        ASSERT_TRUE(command(std::string(R"({"cmd":"ack","event":")") + action +
                            R"(","args":[{"success":true,"data":{"pageNum":2}}]})"));
    classroom();
    CBlackBoardManager::Window* board = openBoard(5, 2);
    // Drops what opening the board pushed to the page, so that waitCalls(3) counts the three
    // answers only.
    sink()->clear();
    const size_t from = mark();
    int n = 0;
    for (const char* action : actions)
        sink()->pageCall("aulin_socket", action, R"([{"seq":5,"pageNum":2}])",
                         QStringLiteral("m-%1").arg(++n));
    // Three answers back means the three requests have been handled by the server; the sentinel
    // then closes the stretch that is compared.
    ASSERT_TRUE(waitCalls(3));
    sentinel();
    std::vector<std::string> want;
    // Keys are compared in sorted order: the page wrote seq first, the expected text has pageNum
    // first.
    for (const char* action : actions)
        want.push_back(std::string(action) + R"( (ack) [{"pageNum":2,"seq":5}])");
    EXPECT_EQ(receivedBeforeSentinel(from), want);
    QStringList answers;
    // Counted again from 0 so that each answer is matched with the id its own call carried.
    n = 0;
    for (const char* action : actions)
        answers << QStringLiteral(
                       R"(sendMessageToJsWithCallback|aulin_socket|%1|{"data":{"pageNum":2},"success":true}|m-%2)")
                       .arg(QLatin1String(action))
                       .arg(++n);
    EXPECT_EQ(orderedTexts(sink()->calls()), answers);
    // Answering does not use up the entries: all three actions are still remembered after their
    // acknowledgements, in the order of first use.
    EXPECT_EQ(board->callbackActions(), (QStringList{actions[0], actions[1], actions[2]}));
    EXPECT_TRUE(sink()->allOnMainThread());
}

// The server's board events reach the page under their names.
TEST_F(BlackBoardSession, ServerEventsReachThePage) {
    classroom();
    openBoard(5, 0);
    sink()->clear();
    // The event carries an array of one argument; the page receives the bare object, its keys
    // sorted but the order inside "shapes" kept.
    ASSERT_TRUE(serverEmit("flexible_blackboard_data", R"([{"seq":5,"pageNum":1,"shapes":[1,2]}])"));
    ASSERT_TRUE(waitCalls(1));
    EXPECT_EQ(orderedTexts(sink()->calls()),
              QStringList{R"(sendMessageToJs|sendMessageToJs|flexible_blackboard_data|{"pageNum":1,"seq":5,"shapes":[1,2]})"});
    EXPECT_TRUE(sink()->allOnMainThread());
}

// Page requests with bad numbers or data: one log line naming the action,
// nothing sent, or the page clamped to 0 to 49 before it goes.
TEST_F(BlackBoardSession, BadPageRequestsSendNothingOutsideTheFiftyPages) {
    struct Row {
        const char* data;
        // Part of the one warning expected. Being logged and being sent are not exclusive: pages
        // 50 and -1 are logged and still go out, as 49 and 0, while 1e12 is refused as no number
        // instead of being clamped.
        const char* logged;  // empty: no warning
        const char* atServer;  // empty: nothing
    } rows[] = {
        {"not json", "the arguments are not a JSON array", ""},
        {R"({"seq":1})", "the arguments are not a JSON array", ""},
        {R"([{"seq":"1","pageNum":1}])", R"("seq" is not a number of 0 or more)", ""},
        {R"([{"seq":-2,"pageNum":1}])", R"("seq" is not a number of 0 or more)", ""},
        {R"([{"seq":1,"pageNum":"3"}])", R"("pageNum" is not a number)", ""},
        {R"([{"seq":1,"pageNum":null}])", R"("pageNum" is not a number)", ""},
        {R"([{"seq":1,"pageNum":50}])", "page 50 outside 0 to 49, taken as 49",
         R"(switch_flexible_blackboard_page (ack) [{"pageNum":49,"seq":1}])"},
        {R"([{"seq":1,"pageNum":-1}])", "page -1 outside 0 to 49, taken as 0",
         R"(switch_flexible_blackboard_page (ack) [{"pageNum":0,"seq":1}])"},
        {R"([{"seq":1,"pageNum":1e12}])", R"("pageNum" is not a number)", ""},
        {R"([{"seq":1,"pageNum":2}])", "",
         R"(switch_flexible_blackboard_page (ack) [{"pageNum":2,"seq":1}])"},
    };
    classroom();
    // One board serves all rows, so the valid last row also shows that the bad requests before it
    // did not stop later ones from passing.
    openBoard(1, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        const size_t from = mark();
        // Lives for one row only, so the warnings counted below belong to this request.
        KtVoTest::LogCapture log;
        sink()->pageCall("aulin_socket", "switch_flexible_blackboard_page",
                         QString::fromUtf8(r.data), "m-bad");
        sentinel();
        EXPECT_EQ(receivedBeforeSentinel(from),
                  *r.atServer ? std::vector<std::string>{r.atServer} : std::vector<std::string>{});
        const QStringList warnings = log.warnings();
        if (*r.logged) {
            // Stops the test here if the count is wrong, because first() below needs an entry to
            // read.
            ASSERT_EQ(warnings.size(), 1) << log.text().toStdString();
            EXPECT_TRUE(warnings.first().contains(QString::fromUtf8(r.logged)))
                << warnings.first().toStdString();
            EXPECT_TRUE(warnings.first().contains("switch_flexible_blackboard_page"))
                << warnings.first().toStdString();
        } else {
            // A page within 0 to 49 must pass silently, so a warning about a good request fails as
            // well.
            EXPECT_TRUE(warnings.isEmpty()) << log.text().toStdString();
        }
    }
}

}  // namespace

// The video PK channel over the wire: request bodies and their refusals, the
// two acknowledgement groups, the payload forms, and the coin refreshes.
#include "channels/cvideopksocket.h"
#include "groupreward_testutil.h"

using namespace KtVoSocketTest;
using E = SignalEventType;

namespace {

// Exercises the PK requests, their acknowledgements and the matching server events over a test
// server. A request passes from the control object to the server, whose canned reply comes back as
// a signal code with a text, a number and a payload; the helper of the fixture wraps that round
// trip. Several record forms share the same payload types but read different keys, so much of the
// checking is about which fields stay at their defaults. Some acknowledgements are reported on
// failure as well, others just when they bring usable data. Refused requests are tested by their
// absence among the server's records.
class VideoPKChannel : public ChannelWireTest {
protected:
    // A request answered with `reply`; the index of its code, or -1.
    int answered(const char* event, const std::string& reply, E code,
                 const std::function<void()>& request) {
        // Order matters: the mark comes first and the reply is set before the request runs, so the
        // answer is ready when the server receives the event.
        const size_t mark = recorder->size();
        cannedAck(event, reply);
        request();
        return next(code, mark);
    }
};

TEST_F(VideoPKChannel, RequestBodiesAndRefusals) {
    // The body checks below look at the records from this count onward, which keeps earlier
    // traffic of the connection out of the exact comparisons.
    const size_t records = server.recordCount();
    const size_t mark = recorder->size();
    control()->pkAddUser(7, QString(), true, 2, -1);  // refused: no user, no group
    // Group 0 is a real group: it takes the place of the missing user and is sent as "groupId":0.
    // Testing the number for being non-zero would wrongly refuse this call.
    control()->pkAddUser(7, QString(), false, 1, 0);
    // The reverse case, a user and no group: the -1 is not sent, the key is left out of the body.
    control()->pkAddUser(7, QStringLiteral("u1"), true, 3, -1);
    control()->pkRemoveUser(7, QString());  // refused
    control()->pkRemoveUser(7, QStringLiteral("u2"));
    control()->pkResultPageClose(7, true);
    control()->pkBasicInfo(7);
    control()->pkStart(7);
    control()->pkEnd(7);
    control()->pkResultInfo(7);
    control()->pkUsersInfo(7);
    // Sent last on purpose. Once the server has this event the requests before it have arrived
    // too, so one wait covers the whole series.
    control()->pkReady(2);
    ASSERT_TRUE(waitServerEvent("pk_ready", records));
    // Two bodies for three calls show that the first was not sent. The comparison is on the exact
    // text, so it depends on the keys being written in alphabetical order.
    EXPECT_EQ(receivedArgs("pk_add_user", records),
              (std::vector<std::string>{R"([{"groupId":0,"opsLeft":false,"pkId":7,"seat":1}])",
                                        R"([{"opsLeft":true,"pkId":7,"seat":3,"userId":"u1"}])"}));
    EXPECT_EQ(receivedArgs("pk_remove_user", records),
              std::vector<std::string>{R"([{"pkId":7,"userId":"u2"}])"});
    EXPECT_EQ(receivedArgs("pk_result_page_close", records),
              std::vector<std::string>{R"([{"pkId":7,"uiForceClose":true}])"});
    // These five requests have the same body, the PK number alone, and are told apart by the event
    // name.
    for (const char* event :
         {"pk_basic_info", "pk_start", "pk_end", "pk_result_info", "pk_users_info"})
        EXPECT_EQ(receivedArgs(event, records), std::vector<std::string>{R"([{"pkId":7}])"})
            << event;
    EXPECT_EQ(receivedArgs("pk_ready", records), std::vector<std::string>{R"([{"vsCount":2}])"});
    // The arguments logged here are those of the refused first call, so the call is logged even
    // though nothing is sent for it.
    EXPECT_TRUE(log->contains(QStringLiteral("CVideoPKSocket::pkAddUser 7 \"\" true 2 -1")));
    // A refused request raises nothing either.
    pumpFor(100ms);
    // No canned reply was set in this test, so neither the refused nor the sent requests may have
    // led to a code.
    EXPECT_EQ(recorder->codes(mark), std::vector<int>{});
}

// A failure in this group still raises its code, with -1 as the number and the server's "desc" as
// the text. The team class channel uses 1 for the same purpose, so the two can't share a check.
TEST_F(VideoPKChannel, AcknowledgementsReportedEitherWay) {
    int at = answered("pk_ready", R"([{"success":false,"desc":"busy"}])", E::PK_READY_ACK,
                      [&] { control()->pkReady(2); });
    ASSERT_GE(at, 0);
    auto e = recorder->entries()[at];
    EXPECT_EQ(e.text, QStringLiteral("busy"));
    EXPECT_EQ(e.value, -1);
    EXPECT_EQ(e.payload, nullptr);

    // The ready form reads "pkId" and "vsCount" only.
    at = answered(
        "pk_ready",
        R"([{"success":true,"data":{"pkId":12,"vsCount":2,"state":"READY","leftUsers":[{}]}}])",
        E::PK_READY_ACK, [&] { control()->pkReady(2); });
    ASSERT_GE(at, 0);
    e = recorder->entries()[at];
    EXPECT_EQ(e.text, QString());
    EXPECT_EQ(e.value, 0);
    const auto* ready = recorder->payload<PKBasicInfo>(at);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->pkId, 12);
    EXPECT_EQ(ready->vsCount, 2);
    // The reply does contain "state", so the empty text proves that the key is ignored and not
    // merely absent.
    EXPECT_EQ(ready->state, QString());
    EXPECT_EQ(ready->beginTime, 0);
    // The user list in the reply creates no user record in this form; the pointer stays null and
    // code that receives this payload must allow for that.
    EXPECT_EQ(ready->wholeInfo, nullptr);

    // Two left users and no right ones: one seated record, its id at -1.
    at = answered("pk_result_info", R"([{"success":true,"data":{
                      "pkId":9,"vsCount":2,"state":"CLOSE","uiState":"UI_OPEN",
                      "beginTime":1700000000000,"endTime":1700000300000,
                      "leftGroupName":"L","rightGroupName":"R",
                      "leftUsers":[{"userId":"a","coinCount":3,"incStarBean":4,"onMic":true},
                                   {"userId":"b","seat":1}]}}])",
                  E::PK_RESULT_INFO_ACK, [&] { control()->pkResultInfo(9); });
    ASSERT_GE(at, 0);
    const auto* result = recorder->payload<PKBasicInfo>(at);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->pkId, 9);
    EXPECT_EQ(result->uiState, QStringLiteral("UI_OPEN"));
    EXPECT_EQ(result->endTime, 1700000300000LL);
    EXPECT_EQ(result->rightGroupName, QStringLiteral("R"));
    ASSERT_NE(result->wholeInfo, nullptr);
    // The reply's number 9 ends up on the outer record only. The nested one keeps its default, so
    // a reader has to take the PK number from the outer record.
    EXPECT_EQ(result->wholeInfo->pkId, -1);
    ASSERT_EQ(result->wholeInfo->leftUsers.size(), 2);
    // A missing list reads as an empty one, and one side alone is enough for the user record to
    // exist.
    EXPECT_TRUE(result->wholeInfo->rightUsers.isEmpty());
    EXPECT_EQ(result->wholeInfo->leftUsers[0].coinCount, 3);
    // The key and the field have different names: "incStarBean" is what fills this field.
    EXPECT_EQ(result->wholeInfo->leftUsers[0].incCoin, 4);
    EXPECT_TRUE(result->wholeInfo->leftUsers[0].onMic);
    EXPECT_EQ(result->wholeInfo->leftUsers[1].seat, 1);

    // Success without data: the code with 0 and no payload.
    at = answered("pk_start", R"([{"success":true}])", E::PK_START_ACK,
                  [&] { control()->pkStart(9); });
    ASSERT_GE(at, 0);
    EXPECT_EQ(recorder->entries()[at].value, 0);
    // Success and payload are independent: the 0 alone does not promise a record, so the pointer
    // has to be checked as well.
    EXPECT_EQ(recorder->entries()[at].payload, nullptr);

    at = answered("pk_result_page_close", R"([{"success":true,"data":{}}])",
                  E::PK_RESULT_PAGE_CLOSE_ACK, [&] { control()->pkResultPageClose(9, true); });
    ASSERT_GE(at, 0);
    const bool* flag = recorder->payload<bool>(at);
    ASSERT_NE(flag, nullptr);
    // The request asked for true and the reply has an empty object. The result is false, so the
    // flag is taken from the reply and a missing key reads as false.
    EXPECT_FALSE(*flag);
}

// Each form of the PK record reads its own keys and leaves the others at the
// record's defaults: one reply that holds every key, through every form.
TEST_F(VideoPKChannel, EachRecordFormReadsItsKeys) {
    // The values are chosen so that a mix-up shows: the begin time ends in 5 and the end time in
    // 6, and there is one left user against two right ones.
    const std::string everything = R"([{"success":true,"data":{"pkId":4,"vsCount":3,
        "beginTime":1700000000005,"endTime":1700000000006,"state":"BEGIN","uiState":"UI_OPEN",
        "leftGroupName":"L","rightGroupName":"R","leftUsers":[{}],"rightUsers":[{},{}]}}])";
    // Writes a whole record as one line of text, so a failed comparison shows all of these fields
    // at once. "none" means the user record is absent, which is different from "0/0" for one with
    // empty lists.
    auto describe = [](const PKBasicInfo& p) {
        QString users = QStringLiteral("none");
        if (p.wholeInfo)
            users = QStringLiteral("%1/%2")
                        .arg(p.wholeInfo->leftUsers.size())
                        .arg(p.wholeInfo->rightUsers.size());
        // The single calls fill the markers %1 to %4 in order. The last call takes the five texts
        // together, so a marker-like sequence inside one of them would not be replaced by the
        // next.
        return QStringLiteral(
                   "pk %1 vs %2 begin %3 end %4 state %5 ui %6 left %7 right %8 users %9")
            .arg(p.pkId)
            .arg(p.vsCount)
            .arg(p.beginTime)
            .arg(p.endTime)
            .arg(p.state, p.uiState, p.leftGroupName, p.rightGroupName, users);
    };
    // The request receives the control object as a parameter, so the table entries need no
    // captures from the test.
    struct Form {
        const char* event;
        E code;
        std::function<void(CSocketControl*)> request;
        const char* fields;
    };
    // Two spaces in a row in the expected text stand for an empty field. The start form, for
    // example, gives "vs 0" and "end 0" although the reply has 3 and a time, because it does not
    // read those keys; the result form reads everything.
    const Form forms[] = {
        {"pk_ready", E::PK_READY_ACK, [](CSocketControl* c) { c->pkReady(3); },
         "pk 4 vs 3 begin 0 end 0 state  ui  left  right  users none"},
        {"pk_basic_info", E::PK_BASIC_INFO_ACK, [](CSocketControl* c) { c->pkBasicInfo(4); },
         "pk 4 vs 3 begin 1700000000005 end 1700000000006 state BEGIN ui UI_OPEN left L right R "
         "users none"},
        {"pk_start", E::PK_START_ACK, [](CSocketControl* c) { c->pkStart(4); },
         "pk 4 vs 0 begin 1700000000005 end 0 state BEGIN ui  left L right R users 1/2"},
        {"pk_end", E::PK_END_ACK, [](CSocketControl* c) { c->pkEnd(4); },
         "pk 4 vs 0 begin 1700000000005 end 1700000000006 state BEGIN ui  left  right  users none"},
        {"pk_result_info", E::PK_RESULT_INFO_ACK, [](CSocketControl* c) { c->pkResultInfo(4); },
         "pk 4 vs 3 begin 1700000000005 end 1700000000006 state BEGIN ui UI_OPEN left L right R "
         "users 1/2"},
    };
    for (const Form& f : forms) {
        // Adds the event name to a failure message, as the checks in the loop are the same lines
        // for each form.
        SCOPED_TRACE(f.event);
        const int at = answered(f.event, everything, f.code, [&] { f.request(control()); });
        ASSERT_GE(at, 0);
        const auto* record = recorder->payload<PKBasicInfo>(at);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(describe(*record), QLatin1String(f.fields));
    }
}

TEST_F(VideoPKChannel, AcknowledgementsReportedOnSuccessOnly) {
    const size_t mark = recorder->size();
    // Failures and data-less successes of these raise nothing at all.
    cannedAck("pk_add_user", R"([{"success":false,"desc":"seat taken"}])");
    // A success without data has nothing to report in this group and is dropped.
    cannedAck("pk_remove_user", R"([{"success":true}])");
    // The data is present but is a text and not an object, which counts as no data.
    cannedAck("pk_end", R"([{"success":true,"data":"x"}])");
    cannedAck("pk_ready", R"([{"success":true}])");
    control()->pkAddUser(1, QStringLiteral("u"), true, 0, -1);
    control()->pkRemoveUser(1, QStringLiteral("u"));
    control()->pkEnd(1);
    // This acknowledgement is raised even without data, so it marks the end of the series; the
    // test needs no fixed waiting time to show that the three before it stayed silent.
    control()->pkReady(1);  // answered after the others
    // The list holds the codes from the mark up to the ready one. A single element means none of
    // the others came in between.
    EXPECT_EQ(codesUntil(E::PK_READY_ACK, mark), std::vector<int>{E::PK_READY_ACK});

    // The seat form: a number between two users is a default entry; "12" as text reads 0.
    int at = answered("pk_add_user", R"([{"success":true,"data":{"pkId":"12",
                          "leftUsers":[{"userId":"a","online":true},5,{"userId":"c"}],
                          "rightUsers":"none","failTips":"full"}}])",
                      E::PK_ADD_USER_ACK,
                      [&] { control()->pkAddUser(1, QStringLiteral("u"), true, 0, -1); });
    ASSERT_GE(at, 0);
    const auto* seats = recorder->payload<PKWholeInfo>(at);
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(seats->pkId, 0);
    EXPECT_EQ(seats->failTips, QStringLiteral("full"));
    // The wrong element keeps its place as a default user, so the third user is still at index 2.
    // The lists of the team class channel drop such elements instead.
    ASSERT_EQ(seats->leftUsers.size(), 3);
    EXPECT_TRUE(seats->leftUsers[0].online);
    EXPECT_EQ(seats->leftUsers[1].userId, QString());
    EXPECT_FALSE(seats->leftUsers[1].online);
    EXPECT_EQ(seats->leftUsers[1].coinCount, 0);
    EXPECT_EQ(seats->leftUsers[2].userId, QStringLiteral("c"));
    // A text where a list belongs reads as an empty list and does not make the rest of the record
    // fail.
    EXPECT_TRUE(seats->rightUsers.isEmpty());

    // One reply, two codes: the refresh flag travels with the request.
    const char* users =
        R"([{"success":true,"data":{"pkId":3,"rightUsers":[{"userId":"r"}],"failTips":"t"}}])";
    // The plain request and the refresh use the same event name and the same reply, so the code
    // that is expected is the one difference between the two rounds.
    at = answered("pk_users_info", users, E::PK_USERS_INFO_ACK, [&] { control()->pkUsersInfo(3); });
    ASSERT_GE(at, 0);
    const auto* plain = recorder->payload<PKWholeInfo>(at);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pkId, 3);
    EXPECT_EQ(plain->failTips, QString());  // not read by the users form
    ASSERT_EQ(plain->rightUsers.size(), 1);
    at = answered("pk_users_info", users, E::PK_REFRESH_USERS_INFO_ACK,
                  [&] { control()->pkRefreshUsersInfo(3); });
    ASSERT_GE(at, 0);
    // Still one from the plain request: the refresh raised its own code in place of this one and
    // not in addition to it.
    EXPECT_EQ(recorder->count(E::PK_USERS_INFO_ACK), 1u);

    at = answered("pk_basic_info", R"([{"success":true,"data":{"pkId":4,"vsCount":3,
                      "beginTime":5,"endTime":6,"state":"BEGIN","uiState":"UI_END",
                      "leftGroupName":"L","rightGroupName":"R","leftUsers":[{}]}}])",
                  E::PK_BASIC_INFO_ACK, [&] { control()->pkBasicInfo(4); });
    ASSERT_GE(at, 0);
    const auto* basic = recorder->payload<PKBasicInfo>(at);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->state, QStringLiteral("BEGIN"));
    EXPECT_EQ(basic->leftGroupName, QStringLiteral("L"));
    EXPECT_EQ(basic->beginTime, 5);
    EXPECT_EQ(basic->wholeInfo, nullptr);  // the basic form has no users
}

// The same record forms are used for messages the server sends unasked. A start is reported in any
// shape, while the other events are dropped when their argument has the wrong type.
TEST_F(VideoPKChannel, ServerEvents) {
    const size_t mark = recorder->size();
    // As the outer brackets are left out, an empty text is an event without arguments and "[]" is
    // a single argument, an empty list.
    struct Row {
        const char* event;
        const char* args;
    };
    const Row rows[] = {
        {"pk_start", ""},
        {"pk_start", R"("x")"},
        {"pk_start", R"({"pkId":5,"state":"BEGIN","rightUsers":[{"userId":"r1"}],"endTime":9})"},
        {"pk_ready", R"([])"},
        {"pk_ready", R"({"pkId":5,"vsCount":4})"},
        {"pk_add_user", R"(3)"},
        {"pk_add_user", R"({"pkId":5,"leftUsers":[{"userId":"l1"}]})"},
        {"pk_remove_user", R"({"pkId":5,"failTips":"gone"})"},
        {"pk_end", R"({"pkId":5,"state":"CLOSE","endTime":99,"vsCount":4})"},
        {"pk_result_page_close", R"({})"},
        {"pk_result_page_close", R"({"uiForceClose":true})"},
        {"refresh_user_coin", R"({"totalCoinCount":5})"},
        {"refresh_user_coin", R"("x")"},
        {"refresh_user_coin_chunk",
         R"([{"userId":"a","totalCoinCount":1},7,{"userId":"b","totalCoinCount":2},{"userId":"a","totalCoinCount":9}])"},
        {"refresh_user_coin_chunk", R"([])"},
        {"refresh_user_coin_chunk", R"({"userId":"a"})"},
        {"pk_start", ""},  // ends the batch
    };
    for (const Row& r : rows) ASSERT_TRUE(serverEmit(r.event, r.args)) << r.event;
    // Seventeen messages give thirteen codes. Dropped are the ready with a list, the added user
    // given as a number, the single coin refresh with a text and the coin list given as an object.
    const std::vector<int> want = {
        E::PK_START,
        E::PK_START,
        E::PK_START,
        E::PK_READY,
        E::PK_ADD_USER,
        E::PK_REMOVE_USER,
        E::PK_END,
        E::PK_RESULT_PAGE_CLOSE,
        E::PK_RESULT_PAGE_CLOSE,
        E::REFRESH_USER_COIN,
        E::REFRESH_USER_COIN_CHUNK,
        E::REFRESH_USER_COIN_CHUNK,
        E::PK_START,
    };
    // Events are handled in order: the last start ends the batch.
    ASSERT_TRUE(recorder->waitForSize(mark + want.size()));
    // The wait above ends at the expected size; this pause lets a surplus code show up in the
    // comparison.
    pumpFor(100ms);
    ASSERT_EQ(recorder->codes(mark), want)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    const size_t i = mark;
    const auto entries = recorder->entries();
    // A start without a usable object is still news for the receiver, so it is reported with a
    // null payload.
    EXPECT_EQ(entries[i].payload, nullptr);
    EXPECT_EQ(entries[i].value, 0);
    EXPECT_EQ(entries[i + 1].payload, nullptr);
    const auto* start = recorder->payload<PKBasicInfo>(i + 2);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->state, QStringLiteral("BEGIN"));
    EXPECT_EQ(start->endTime, 0);  // not read by the start form
    ASSERT_NE(start->wholeInfo, nullptr);
    // The message had right users alone; the user record exists all the same, with the left side
    // empty.
    EXPECT_TRUE(start->wholeInfo->leftUsers.isEmpty());
    ASSERT_EQ(start->wholeInfo->rightUsers.size(), 1);
    EXPECT_EQ(recorder->payload<PKBasicInfo>(i + 3)->vsCount, 4);
    EXPECT_EQ(recorder->payload<PKWholeInfo>(i + 4)->leftUsers.size(), 1);
    // The removal reads the same seat form as the addition, including the text for the failure.
    EXPECT_EQ(recorder->payload<PKWholeInfo>(i + 5)->failTips, QStringLiteral("gone"));
    const auto* end = recorder->payload<PKBasicInfo>(i + 6);
    EXPECT_EQ(end->endTime, 99);
    EXPECT_EQ(end->vsCount, 0);  // not read by the end form
    // An empty object is accepted and reads as false, just as in the acknowledgement of the same
    // name.
    EXPECT_FALSE(*recorder->payload<bool>(i + 7));
    EXPECT_TRUE(*recorder->payload<bool>(i + 8));
    const auto* single = recorder->payload<SignalUserIntMap>(i + 9);
    // Without a "userId" the total is not dropped: it is stored under an empty user, so 5 appears
    // with an empty key.
    EXPECT_EQ(*single, (SignalUserIntMap{{QString(), 5}}));
    // A repeated user keeps the last total.
    const auto* chunk = recorder->payload<SignalUserIntMap>(i + 10);
    // The elements are applied in order: "a" is set to 1, the 7 is skipped, "b" is set to 2, then
    // "a" is overwritten with 9. The map has two entries for four elements.
    EXPECT_EQ(*chunk, (SignalUserIntMap{{QStringLiteral("a"), 9}, {QStringLiteral("b"), 2}}));
    // An empty list is reported with an empty map, whereas the lone object sent after it raises
    // nothing.
    EXPECT_TRUE(recorder->payload<SignalUserIntMap>(i + 11)->isEmpty());
    // The logged handler name contains "pk" although the event name on the wire does not, so
    // searching the log for the event name needs care.
    EXPECT_TRUE(log->contains(QStringLiteral("socket event: on_pk_refresh_user_coin_chunk_event")));
}

}  // namespace

// User presence events from the server: session verdicts, users joining,
// leaving, kicked, renamed, earning coins, refreshed.
#include "corerequests_testutil.h"

#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

// Both send helpers note the current positions, emit, settle and return the new codes. The
// positions stay in members, so entry() and the payload and trail lookups in a test refer to the
// latest event, and each further event moves them.
class Presence : public CoreRequestsTest {
protected:
    // The codes that one server event raised, once it was handled.
    std::vector<int> onEvent(const std::string& event, const std::string& body) {
        // Must be read before the emit; otherwise codes raised quickly would fall before the mark
        // and be lost.
        mark = recorder->size();
        trailMark = trail->size();
        EXPECT_TRUE(serverEmit(event, body));
        settle();
        return recorder->codes(mark);
    }
    // A Socket.IO server will not emit a reserved name: the packet itself.
    std::vector<int> onRawEvent(const std::string& packetJson) {
        mark = recorder->size();
        trailMark = trail->size();
        // In the wire format "4" is an Engine.IO message and "2" a Socket.IO event, so the packet
        // goes out as 42["connect_error","bad param"]. It is quoted because it travels as a string
        // inside the JSON command.
        EXPECT_TRUE(server.command(R"({"cmd":"raw","text":)" + jsonQuote("42" + packetJson) + "}"));
        settle();
        return recorder->codes(mark);
    }
    SignalRecorder::Entry entry(size_t i = 0) const { return recorder->entries().at(mark + i); }
    // The Engine.IO session id of the newest connection: the reference server
    // records it as socket.conn.id, which is what it sends as "sessionId".
    std::string newestEngineSid() const {
        const auto connects = recordsOf("connect");
        // Returns an empty string before the first connection, so a caller has to check for that
        // before using the id.
        return connects.empty() ? std::string() : connects.back().str("sid");
    }

    size_t mark = 0;
    int trailMark = 0;
};

}  // namespace

// The three verdicts are raised for an object, a number and a text alike, as their bodies are not
// looked at. For connect_error the body matters only for the text: a string is passed on, while an
// object leaves it empty.
TEST_F(Presence, SessionVerdictsWhateverTheBody) {
    using S = SignalEventType;
    EXPECT_EQ(onEvent("token_error", "{}"), std::vector<int>{S::TOKEN_ERROR});
    EXPECT_EQ(onEvent("lesson_completed", "5"), std::vector<int>{S::LESSON_COMPLETED});
    EXPECT_EQ(onEvent("lesson_unopened", R"("x")"), std::vector<int>{S::LESSON_UNOPENED});
    EXPECT_EQ(onRawEvent(R"(["connect_error","bad param"])"), std::vector<int>{S::CONNECT_ERROR});
    EXPECT_EQ(entry().text, QStringLiteral("bad param"));
    EXPECT_EQ(onRawEvent(R"(["connect_error",{"msg":"bad"}])"), std::vector<int>{S::CONNECT_ERROR});
    EXPECT_EQ(entry().text, QString());
    // This event raises no code, even with a well-formed body.
    EXPECT_TRUE(onEvent("refresh_user_stats", R"({"n":1})").empty());
}

TEST_F(Presence, SingleUsersAndTheirPageRelays) {
    using S = SignalEventType;
    ASSERT_EQ(onEvent("user_connect", R"({"userId":"u1","name":"Ann \"A\"","onMic":true})"),
              std::vector<int>{S::USER_CONNECT});
    const KtUserInfo* user = recorder->payload<KtUserInfo>(mark);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, QStringLiteral("Ann \"A\""));
    // The relayed JSON has its keys in alphabetical order, not in the order sent, and the quotes
    // inside the name stay escaped.
    const QString json = QStringLiteral(R"({"name":"Ann \"A\"","onMic":true,"userId":"u1"})");
    // Order matters here: the code comes first, then the same JSON goes out on the whiteboard
    // signal and on the connect status signal.
    EXPECT_EQ(trail->lines(trailMark),
              (QStringList{QStringLiteral("code 20||0"),
                           QStringLiteral("sigWhiteboardDataEvent|user_connect|") + json,
                           QStringLiteral("sigUserConnectStatusEvent|user_connect|") + json}));

    ASSERT_EQ(onEvent("user_disconnect", R"({"userId":"u1"})"),
              std::vector<int>{S::USER_DISCONNECT});
    EXPECT_EQ(trail->lines(trailMark).size(), 3);
    // value() yields an empty string for a missing index, so a short list fails this comparison
    // instead of reading out of bounds.
    EXPECT_EQ(trail->lines(trailMark).value(2),
              QStringLiteral(R"(sigUserConnectStatusEvent|user_disconnect|{"userId":"u1"})"));

    // Bodies of the wrong type are dropped, without the page relays.
    EXPECT_TRUE(onEvent("user_connect", R"([{"userId":"u1"}])").empty());
    EXPECT_TRUE(trail->lines(trailMark).isEmpty());
    EXPECT_TRUE(onEvent("refresh_user_info", "3").empty());

    ASSERT_EQ(onEvent("refresh_user_info", R"({"userId":"u2","coinCount":9})"),
              std::vector<int>{S::REFRESH_USER_INFO});
    EXPECT_EQ(recorder->payload<KtUserInfo>(mark)->coinCount, 9);

    // Only id and name; every other field keeps the record's defaults.
    ASSERT_EQ(
        onEvent("edit_user_info", R"({"userId":"u3","name":"New","onMic":false,"coinCount":4})"),
        std::vector<int>{S::EDIT_USER_INFO});
    const KtUserInfo* edited = recorder->payload<KtUserInfo>(mark);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->name, QStringLiteral("New"));
    // Compares with a fresh record instead of literals, so the test follows the record's defaults.
    // The event sent onMic false and coinCount 4, and neither may reach the payload.
    const KtUserInfo defaults;
    EXPECT_EQ(edited->onMic, defaults.onMic);
    EXPECT_EQ(edited->onVideo, defaults.onVideo);
    EXPECT_EQ(edited->coinCount, defaults.coinCount);
}

TEST_F(Presence, UserListsCoinsAndCounts) {
    using S = SignalEventType;
    ASSERT_EQ(onEvent("user_connect_chunk", R"([{"userId":"a"},{"userId":"b"},{"userId":"c"}])"),
              std::vector<int>{S::USER_CONNECT_CHUNK});
    const auto* users = recorder->payload<QList<KtUserInfo>>(mark);
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 3);
    EXPECT_EQ((*users)[2].userId, QStringLiteral("c"));
    // An empty array is still an event and raises its code with an empty list, unlike a body that
    // is no array, which raises nothing.
    ASSERT_EQ(onEvent("user_connect_chunk", "[]"), std::vector<int>{S::USER_CONNECT_CHUNK});
    EXPECT_TRUE(recorder->payload<QList<KtUserInfo>>(mark)->isEmpty());
    // An element that is no object is a default record.
    ASSERT_EQ(onEvent("user_disconnect_chunk", R"([7,{"userId":"d"}])"),
              std::vector<int>{S::USER_DISCONNECT_CHUNK});
    // The 7 counts as a user here, giving two entries, whereas update_coin below drops its text
    // element and keeps one.
    EXPECT_EQ(recorder->payload<QList<KtUserInfo>>(mark)->size(), 2);
    ASSERT_EQ(onEvent("refresh_user_info_chunk", R"([{"userId":"e"}])"),
              std::vector<int>{S::REFRESH_USER_INFO_CHUNK});
    EXPECT_TRUE(onEvent("user_connect_chunk", R"({"userId":"a"})").empty());

    // Coins: only the objects count.
    ASSERT_EQ(onEvent("update_coin", R"(["x",{"userId":"u1","coinCount":5}])"),
              std::vector<int>{S::UPDATE_COIN});
    const auto* coins = recorder->payload<QList<KtUserInfo>>(mark);
    ASSERT_TRUE(coins);
    ASSERT_EQ(coins->size(), 1);
    EXPECT_EQ((*coins)[0].coinCount, 5);

    // Starts from a value that differs from both results, so each change must come from the
    // handler. The count lives in the shared core instance, and a body without stuCount overwrites
    // it with 0 instead of leaving 30.
    CKtVoCore::instance()->m_courseInfo.stuCount = 12;
    ASSERT_EQ(onEvent("update_stu_count", R"({"stuCount":30})"),
              std::vector<int>{S::UPDATE_STU_COUNT});
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.stuCount, 30);
    ASSERT_EQ(onEvent("update_stu_count", "{}"), std::vector<int>{S::UPDATE_STU_COUNT});
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.stuCount, 0);

    ASSERT_EQ(
        onEvent(
            "add_realm_group",
            R"({"seq":3,"name":"g3","lecturerRealm":"TUTOR","students":[{"userId":"s1"},{"userId":"s2"}]})"),
        std::vector<int>{S::ADD_REALM_GROUP});
    EXPECT_EQ(entry().text, QStringLiteral("TUTOR"));
    // The single group arrives wrapped in a page with number 1, so the payload has the same shape
    // as a full student page. The lecturerRealm travels beside it as the text of the signal.
    const StudentPage* page = recorder->payload<StudentPage>(mark);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currPageNum, 1);
    ASSERT_EQ(page->studentGroups.size(), 1);
    EXPECT_EQ(page->studentGroups[0].seq, 3);
    EXPECT_EQ(page->studentGroups[0].students.size(), 2);
}

// A kick is ignored only if its session id belongs to this client and is not the current one. The
// current id, an unknown id and a missing id all raise USER_KICKED, with the userId as text.
TEST_F(Presence, KickedByTheServerUnlessItIsAnEarlierConnectionOfOurs) {
    using S = SignalEventType;
    const std::string first = newestEngineSid();
    ASSERT_FALSE(first.empty());
    // A second connection: a client with a session is replaced, the old id is kept.
    const size_t before = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(S::SERVER_CONNECTED, 10000ms, before), 0);
    // The client's signal does not prove that the server's record has been read yet, so the new id
    // is polled for. Reading it too early would return the first id again.
    ASSERT_TRUE(eventually([&] { return newestEngineSid() != first; }));
    const std::string current = newestEngineSid();
    // The kick handling depends on this set, so both ids must be in it before any kick is sent.
    ASSERT_TRUE(
        eventually([&] { return impl()->sessionIds().contains(QString::fromStdString(current)); }));
    ASSERT_TRUE(impl()->sessionIds().contains(QString::fromStdString(first)));

    EXPECT_TRUE(
        onEvent("user_kicked", R"({"userId":"me","sessionId":")" + first + R"("})").empty());
    // The log line shows that the kick arrived and was recognised as one for an earlier session,
    // not merely lost on the way.
    EXPECT_TRUE(log->contains(QStringLiteral("unexpected,user kicked by self")));
    ASSERT_EQ(onEvent("user_kicked", R"({"userId":"me","sessionId":")" + current + R"("})"),
              std::vector<int>{S::USER_KICKED});
    EXPECT_EQ(entry().text, QStringLiteral("me"));
    ASSERT_EQ(onEvent("user_kicked", R"({"userId":"me"})"), std::vector<int>{S::USER_KICKED});
    ASSERT_EQ(onEvent("user_kicked", R"({"userId":"other","sessionId":"not-ours"})"),
              std::vector<int>{S::USER_KICKED});
    EXPECT_EQ(entry().text, QStringLiteral("other"));
    // A body that is no object is dropped, even when its text is a user id.
    EXPECT_TRUE(onEvent("user_kicked", R"("me")").empty());
}

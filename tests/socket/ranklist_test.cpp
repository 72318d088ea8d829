// Rank lists: the user and group ranks, the question group ranks and the
// group PK rank after class, driven with message trees; the rank requests'
// acknowledgements once over the wire.
#include "classroomstate_util.h"
#include "socket_testutil.h"

#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

// Feeds rank replies and events straight into the session's handlers and compares the recorded
// codes, values and payload structures; the last test sends real requests through the server
// instead. What a handler delivers depends on the shared CKtVoCore instance: the user's role and
// id, the course mark and the answer stage. The fixture therefore sets a known state before a test
// and puts it back afterwards, and tests change single fields in between. Recorder entries are
// addressed by index, so the order of the handler calls in a test matters.
class RankList : public SocketSessionTest {
protected:
    // The base set-up runs first, then the user and course mark are saved before they are
    // overwritten. The values chosen here, a student with course mark 2 and stage 1, let both
    // question rank events through.
    void SetUp() override {
        SocketSessionTest::SetUp();
        CKtVoCore* core = CKtVoCore::instance();
        saved = core->m_loginInfo.selfUser;
        savedMark = core->m_courseInfo.courseMark;
        beStudent(true);
        core->m_loginInfo.selfUser.userId = QStringLiteral("MeUser");
        core->m_courseInfo.courseMark = 2;
        core->m_answerStatistics.answerStage = 1;
    }
    // The core outlives the test, so changes left in it would reach later tests. answerStage has
    // no saved copy and is set to 1, the same value SetUp gives it. The base class is torn down
    // last, in reverse of SetUp.
    void TearDown() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser = saved;
        core->m_courseInfo.courseMark = savedMark;
        core->m_answerStatistics.answerStage = 1;
        SocketSessionTest::TearDown();
    }
    // Changes the role alone; the user id stays "MeUser", so a test can switch roles and still
    // have matching entries in its data.
    static void beStudent(bool student) {
        CKtVoCore::instance()->m_loginInfo.selfUser.role =
            student ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    }
    // Calls the handler through its member pointer, without the server. The name "ev" plays no
    // part in choosing the handler.
    void event(CSocketControlImpl::EventHandler handler, const std::string& json) {
        callEvent(impl(), handler, "ev", json);
    }

    // The whole user is copied, so both the role and the id come back in TearDown.
    KtUserInfo saved;
    int savedMark = 0;
};

// Shared by the two question rank tests and full of edge cases. 4294967299 is 2^32 + 3, "meuser"
// differs from the own id in case, "x" and [1] are list entries that are no objects, and the
// percents lie below 0, at 100, just above it and beyond 32 bits.
const char* kQuestionRank = R"({"rankGroupsCount":4294967299,"myGroupFullCoinAcquired":true,
    "questionId":"q-1",
    "myUserGroupRanks":[{"userId":"MeUser","userName":"me","userAvatar":"a","coinCount":3},
                        {"userId":"meuser","coinCount":2},"x"],
    "rankGroups":[{"groupSeq":1,"groupName":"g1","coinCount":9,"rankNo":1,"percent":250},
                  {"groupSeq":2,"groupName":"g2","percent":-5},
                  {"groupSeq":3,"percent":100},{"groupSeq":4,"percent":101},
                  {"groupSeq":5,"percent":4294967396},[1]]})";

}  // namespace

// The request's flag comes back as the value of the code: true gives 1, false gives 2. A failed or
// empty reply sends no code at all and is seen only in the log.
TEST_F(RankList, UserRankByTheRequestsFlag) {
    const char* ack = R"({"success":true,"data":{"rankUsersCount":2,
        "rankUsers":[{"userId":"u1","userName":"n1","userAvatar":"a1","coinCount":10,
                      "praisedCount":4,"rankNo":1,"number":7},5,{"userId":"u2","coinCount":1.5}],
        "myRankInfo":{"userId":"me","onRank":false,"coinCount":3,"rankNo":9}}})";
    impl()->on_rank_show_ack(ackOf(ack), true);
    impl()->on_rank_show_ack(ackOf(R"({"success":true,"data":{}})"), false);
    impl()->on_rank_show_ack(ackOf(R"({"success":false,"desc":"no rank"})"), true);
    impl()->on_rank_show_ack(sio::message::list(), true);

    const auto e = recorder->entries();
    // Four replies went in and two codes came out, so the failure and the empty list were both
    // silent.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].code, SignalEventType::RANK_SHOW_ACK);
    EXPECT_EQ(e[0].value, 1);
    EXPECT_EQ(e[1].value, 2);
    const auto* rank = recorder->payload<RankInfo>(0);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rankUsersCount, 2);
    // The bare 5 between the two users is skipped and leaves no blank entry behind.
    ASSERT_EQ(rank->rankUsers.size(), 2);
    const RankUserInfo& u1 = rank->rankUsers[0];
    EXPECT_EQ(u1.userId, QStringLiteral("u1"));
    EXPECT_EQ(u1.userName, QStringLiteral("n1"));
    EXPECT_EQ(u1.userAvatar, QStringLiteral("a1"));
    EXPECT_EQ(u1.coinCount, 10);
    EXPECT_EQ(u1.praisedCount, 4);
    EXPECT_EQ(u1.rankNo, 1);
    EXPECT_EQ(u1.number, 7);
    // The reply has no onRank for u1, so this is the default. It is true, which is why the own
    // entry above sends an explicit false to show that the key is read.
    EXPECT_TRUE(u1.onRank);
    EXPECT_EQ(rank->rankUsers[1].coinCount, 0);  // a fraction reads as 0
    EXPECT_EQ(rank->myRankInfo.userId, QStringLiteral("me"));
    EXPECT_FALSE(rank->myRankInfo.onRank);
    EXPECT_EQ(rank->myRankInfo.rankNo, 9);
    const auto* empty = recorder->payload<RankInfo>(1);
    // A success with an empty data object still delivers a payload, filled with defaults.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->rankUsers.isEmpty());
    EXPECT_TRUE(empty->myRankInfo.onRank);
    EXPECT_TRUE(log->contains(QStringLiteral("on_rank_show_ack error:")));
}

// Group ranks reuse the user rank's code and structure. The group's sequence becomes userId as
// text and its name becomes userName, so group 7 "Tigers" reads as user "7" named "Tigers". The
// value 0 tells this list apart from the two user lists, which have 1 and 2.
TEST_F(RankList, GroupRankInTheUserForm) {
    impl()->on_rank_group_show_ack(ackOf(R"({"success":true,"data":{"rankGroupsCount":3,
        "rankGroups":[{"groupSeq":7,"groupName":"Tigers","coinCount":30,"praisedCount":2,
                       "rankNo":1,"number":6,"userAvatar":"ignored"},
                      {"groupSeq":8589934593,"groupName":"Big"}],
        "myGroupRankInfo":{"groupSeq":7,"groupName":"Tigers","onRank":true,"rankNo":1}}})"));
    // rankGroups is an object here instead of an array and is read as an empty list; the reply as
    // a whole still succeeds.
    impl()->on_rank_group_show_ack(ackOf(R"({"success":true,"data":{"rankGroups":{}}})"));
    impl()->on_rank_group_show_ack(ackOf(R"({"success":false,"desc":"x"})"));

    ASSERT_EQ(recorder->codes(),
              (std::vector<int>{SignalEventType::RANK_SHOW_ACK, SignalEventType::RANK_SHOW_ACK}));
    EXPECT_EQ(recorder->entries()[0].value, 0);
    const auto* rank = recorder->payload<RankInfo>(0);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rankUsersCount, 3);
    ASSERT_EQ(rank->rankUsers.size(), 2);
    EXPECT_EQ(rank->rankUsers[0].userId, QStringLiteral("7"));
    EXPECT_EQ(rank->rankUsers[0].userName, QStringLiteral("Tigers"));
    // The group did send a userAvatar, but the group form does not take it over.
    EXPECT_TRUE(rank->rankUsers[0].userAvatar.isEmpty());
    EXPECT_TRUE(rank->rankUsers[0].onRank);
    EXPECT_EQ(rank->rankUsers[0].coinCount, 30);
    EXPECT_EQ(rank->rankUsers[0].number, 6);
    // 8589934593 is 2^33 + 1. Cut to 32 bits it would read "1" and could be mistaken for another
    // group.
    EXPECT_EQ(rank->rankUsers[1].userId, QStringLiteral("8589934593"));  // in full
    EXPECT_EQ(rank->myRankInfo.userId, QStringLiteral("7"));
    EXPECT_EQ(rank->myRankInfo.rankNo, 1);
    // Without "myGroupRankInfo" the own entry keeps its defaults.
    const auto* bare = recorder->payload<RankInfo>(1);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->myRankInfo.userId.isEmpty());
    EXPECT_EQ(bare->myRankInfo.coinCount, 0);
    EXPECT_TRUE(bare->myRankInfo.onRank);
    EXPECT_EQ(bare->rankUsersCount, 0);
    EXPECT_TRUE(bare->rankUsers.isEmpty());
}

// Percents above 100 are cut to 100, but there is no lower bound, so -5 stays. The own entry is
// found by an exact comparison of ids.
TEST_F(RankList, QuestionRanksCapThePercentAndMatchTheOwnIdExactly) {
    using I = CSocketControlImpl;
    event(&I::on_tool_question_rank_event, kQuestionRank);
    ASSERT_EQ(recorder->codes(), std::vector<int>{SignalEventType::TOOL_QUESTION_RANK});
    const auto* rank = recorder->payload<AnswerRankInfo>(0);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rankGroupsCount, 3);  // low 32 bits
    EXPECT_EQ(rank->rankGroupsCount2, 3);
    EXPECT_TRUE(rank->myGroupFullCoinAcquired);
    EXPECT_TRUE(rank->questionId.isEmpty());  // only the courseware form reads it
    ASSERT_EQ(rank->myUserGroupRanks.size(), 2);
    EXPECT_TRUE(rank->myUserGroupRanks[0].isSelf);
    EXPECT_EQ(rank->myUserGroupRanks[0].userName, QStringLiteral("me"));
    EXPECT_EQ(rank->myUserGroupRanks[0].userAvatar, QStringLiteral("a"));
    EXPECT_EQ(rank->myUserGroupRanks[0].coinCount, 3);
    EXPECT_FALSE(rank->myUserGroupRanks[1].isSelf);  // differs in letter case only
    // Six entries were sent; the array [1] is no object and is dropped.
    ASSERT_EQ(rank->rankGroups.size(), 5);
    // The last percent, 4294967396, is 2^32 + 100, so it ends at 100 whether it is capped or cut
    // to 32 bits.
    const int percents[] = {100, -5, 100, 100, 100};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rank->rankGroups[i].percent, percents[i]) << i;
    EXPECT_EQ(rank->rankGroups[0].groupName, QStringLiteral("g1"));
    EXPECT_EQ(rank->rankGroups[0].coinCount, 9);
    EXPECT_EQ(rank->rankGroups[0].rankNo, 1);
    EXPECT_EQ(rank->rankGroups[1].groupSeq, 2);
    EXPECT_FALSE(rank->rankGroups[0].myGroup);
}

// Both events need a student and course mark 2. The orx form is also held back at answer stage 3,
// where the tool form still arrives: {true, 2, 3, true} delivers nothing and {true, 2, 3, false}
// delivers one code.
TEST_F(RankList, QuestionRankGates) {
    using I = CSocketControlImpl;
    CKtVoCore* core = CKtVoCore::instance();
    struct Case {
        bool student;
        int courseMark;
        int answerStage;
        bool orx;
        bool delivered;
    };
    // Each blocked row breaks one condition and keeps the others open, so a missing gate shows up
    // as an unexpected code.
    const Case cases[] = {
        {true, 2, 1, false, true},  {true, 2, 2, true, true},    {true, 2, 3, true, false},
        {true, 2, 3, false, true},  {false, 2, 1, false, false}, {false, 2, 1, true, false},
        {true, 1, 1, false, false}, {true, 3, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "student " << c.student << " mark " << c.courseMark
                                        << " stage " << c.answerStage << " orx " << c.orx);
        beStudent(c.student);
        core->m_courseInfo.courseMark = c.courseMark;
        core->m_answerStatistics.answerStage = c.answerStage;
        const size_t mark = recorder->size();
        event(c.orx ? &I::on_orx_question_rank_event : &I::on_tool_question_rank_event,
              kQuestionRank);
        const int want =
            c.orx ? SignalEventType::ORX_QUESTION_RANK : SignalEventType::TOOL_QUESTION_RANK;
        // Comparing the whole list from the mark also proves that a blocked event sends no other
        // code in its place.
        EXPECT_EQ(recorder->codes(mark), c.delivered ? std::vector<int>{want} : std::vector<int>{});
        // The question id is filled by the orx form alone; the previous test checks that the tool
        // form leaves it empty.
        if (c.delivered && c.orx) {
            const auto* rank = recorder->payload<AnswerRankInfo>(mark);
            ASSERT_NE(rank, nullptr);
            EXPECT_EQ(rank->questionId, QStringLiteral("q-1"));
        }
    }
    // The last row left a course mark that blocks the events. The gates are opened again so that
    // the silence below is due to the malformed arguments.
    beStudent(true);
    core->m_courseInfo.courseMark = 2;
    core->m_answerStatistics.answerStage = 1;
    const size_t mark = recorder->size();
    event(&I::on_tool_question_rank_event, "[1]");
    event(&I::on_orx_question_rank_event, "null");
    EXPECT_EQ(recorder->size(), mark);
}

// Covers which group and which member are marked as the own one, then the replies that carry no
// payload. The handler reads the user's role while it runs.
TEST_F(RankList, AfterClassGroupPk) {
    // The three Owls and Cats groups match the own group in both name and sequence, in name only
    // and in sequence only. The trailing 9 is no object and is skipped.
    const char* full = R"({"success":true,"data":{
        "myGroupRankInfo":{"groupSeq":2,"groupName":"Owls"},"myUserGroupRankNo":3,
        "rankGroups":[{"groupName":"Owls","groupSeq":2,"coinCount":5,"praisedCount":1,
                       "rankNo":1,"number":4},
                      {"groupName":"Owls","groupSeq":3},{"groupName":"Cats","groupSeq":2},9],
        "myUserGroupRanks":[{"userId":"MeUser","userName":"me","coinCount":6,"praisedCount":2},
                            {"userId":"other"},{"userId":"meuser"}]}})";
    impl()->on_pkgroup_rank_ack(ackOf(full));
    ASSERT_EQ(recorder->codes(), std::vector<int>{SignalEventType::PKGROUP_RANK_ACK});
    const auto* rank = recorder->payload<rankData>(0);
    ASSERT_NE(rank, nullptr);
    // Both lists are held through pointers, so they are checked before the first dereference.
    ASSERT_TRUE(rank->rankGroups && rank->myUserGroupRanks);
    ASSERT_EQ(rank->rankGroups->size(), 3);
    EXPECT_TRUE(rank->rankGroups->at(0).myGroup);
    EXPECT_FALSE(rank->rankGroups->at(1).myGroup);  // name matches, sequence not
    EXPECT_FALSE(rank->rankGroups->at(2).myGroup);  // sequence matches, name not
    EXPECT_EQ(rank->rankGroups->at(0).coinCount, 5);
    EXPECT_EQ(rank->rankGroups->at(0).number, 4);
    ASSERT_EQ(rank->myUserGroupRanks->size(), 3);
    // myUserGroupRankNo is sent once for the whole reply and is written to the member whose id
    // equals "MeUser" exactly. "other" and "meuser" keep 0.
    EXPECT_EQ(rank->myUserGroupRanks->at(0).myUserGroupRankNo, 3);
    EXPECT_EQ(rank->myUserGroupRanks->at(0).coinCount, 6);
    EXPECT_EQ(rank->myUserGroupRanks->at(1).myUserGroupRankNo, 0);
    EXPECT_EQ(rank->myUserGroupRanks->at(2).myUserGroupRankNo, 0);

    // A teacher's client gives nobody the own rank number.
    beStudent(false);
    // The same reply as before, so the role is the only difference. It has to be switched before
    // the call and back afterwards.
    impl()->on_pkgroup_rank_ack(ackOf(full));
    beStudent(true);
    const auto* teacher = recorder->payload<rankData>(1);
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->myUserGroupRanks->at(0).myUserGroupRankNo, 0);

    // Without "myGroupRankInfo" the group with sequence 0 and no name is the own one.
    impl()->on_pkgroup_rank_ack(ackOf(R"({"success":true,"data":{"rankGroups":[
        {"groupSeq":0},{"groupSeq":0,"groupName":"n"},{"groupSeq":1}]}})"));
    const auto* bare = recorder->payload<rankData>(2);
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->rankGroups->size(), 3);
    // With no own group sent, the comparison runs against sequence 0 and an empty name.
    // {"groupSeq":0} matches both, the group named "n" fails on the name and the last one on the
    // sequence.
    EXPECT_TRUE(bare->rankGroups->at(0).myGroup);
    EXPECT_FALSE(bare->rankGroups->at(1).myGroup);
    EXPECT_FALSE(bare->rankGroups->at(2).myGroup);
    EXPECT_TRUE(bare->myUserGroupRanks->isEmpty());

    // Not to be shown, or failed: the code without payload. Success without data: nothing.
    const size_t mark = recorder->size();
    // The panel flag wins over the data: a group is included, yet no payload is delivered.
    impl()->on_pkgroup_rank_ack(ackOf(R"({"success":true,"data":{"showGroupRankPanel":false,
        "rankGroups":[{"groupSeq":1}]}})"));
    impl()->on_pkgroup_rank_ack(ackOf(R"({"success":false,"desc":"closed"})"));
    impl()->on_pkgroup_rank_ack(sio::message::list());
    impl()->on_pkgroup_rank_ack(ackOf(R"({"success":true})"));
    impl()->on_pkgroup_rank_ack(ackOf(R"({"success":true,"data":{"showGroupRankPanel":true}})"));
    const auto e = recorder->entries();
    // Five replies give four codes, because the success without data is silent. Failures do send a
    // code here, unlike in the user rank.
    ASSERT_EQ(recorder->codes(mark), (std::vector<int>(4, SignalEventType::PKGROUP_RANK_ACK)));
    EXPECT_EQ(e[mark].payload, nullptr);
    EXPECT_EQ(e[mark + 1].payload, nullptr);
    EXPECT_EQ(e[mark + 2].payload, nullptr);
    // The fourth code belongs to the fifth reply. A panel that may be shown gets a payload even
    // though no groups were sent.
    EXPECT_NE(e[mark + 3].payload, nullptr);
}

// Checks that the public requests reach the handlers with the right flag, which the direct calls
// above cannot show.
TEST_F(RankList, RankRequestsOverTheWire) {
    connectTo();
    ASSERT_TRUE(cannedAck(server, "rank_show", R"([{"success":true,
        "data":{"rankUsersCount":1,"rankUsers":[{"userId":"u1"}]}}])"));
    // The false panel flag does not stop rankGroupShow, which still ends in RANK_SHOW_ACK with
    // value 0. It does leave the after-class rank without a payload.
    ASSERT_TRUE(cannedAck(server, "rank_group_show", R"([{"success":true,
        "data":{"showGroupRankPanel":false,"rankGroupsCount":2}}])"));
    control()->rankShow(false);
    ASSERT_GE(recorder->waitFor(SignalEventType::RANK_SHOW_ACK), 0);
    control()->rankShow(true);
    control()->rankGroupShow();
    control()->afterClassPKRank(true);
    // Waiting for the last request's code is enough, since the earlier replies are expected before
    // it; the checks below confirm that order.
    ASSERT_GE(recorder->waitFor(SignalEventType::PKGROUP_RANK_ACK), 0);
    const auto e = recorder->entries();
    std::vector<int> values;
    for (const auto& entry : e)
        if (entry.code == SignalEventType::RANK_SHOW_ACK) values.push_back(entry.value);
    // In order of sending: rankShow(false) gives 2, rankShow(true) gives 1 and the group list
    // gives 0.
    EXPECT_EQ(values, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(e.back().code, SignalEventType::PKGROUP_RANK_ACK);
    EXPECT_EQ(e.back().payload, nullptr);
}

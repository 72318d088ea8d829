// The team class channel over the wire: the allocation state, choosing and
// confirming a team (with the number each choice asked for), and the team events.
#include "channels/cteamclasssocket.h"
#include "groupreward_testutil.h"

using namespace KtVoSocketTest;
using E = SignalEventType;

namespace {

// Sends the team class requests and server events through a test server and checks what the client
// reports as recorded signals. A request test sets a canned reply, calls the control object, then
// searches the recorder for the acknowledgement code from a mark taken beforehand; the entry found
// there holds a text, a number and an optional payload. Event tests go the other way: the server
// emits, and the recorded codes and payloads are compared in order. The requests differ in how
// they report the outcome, so the meaning of the number has to be read per code. The last test
// needs no server and uses the channel object directly.
class TeamClassChannel : public ChannelWireTest {};

TEST_F(TeamClassChannel, AllocationStateAcknowledgement) {
    // The mark is taken before the request goes out, so the search below starts behind everything
    // recorded earlier and can't pick up an older signal.
    size_t mark = recorder->size();
    // The 7 between the two groups is no object and is dropped rather than turned into a default
    // group: three list elements come out as two groups, with "B" at index 1.
    cannedAck("group_allocate_status", R"([{"success":true,"data":{
        "showGroupPanel":true,"openManualChooseGroup":true,
        "standardStartTime":1700000000123,"time":4102444800000,
        "allocatedStudentGroups":[{"seq":1,"name":"A","students":[{"userId":"s1"}]},7,
                                  {"seq":2,"aliasName":"B"}],
        "selectedStudentGroup":{"seq":2,"students":[{"userId":"s2"},{"userId":"s3"}]}}}])");
    control()->groupAllocateStatus();
    // The index is negative when the code did not arrive, so it must be checked before it is used
    // to reach into the entries.
    int at = next(E::GROUP_ALLOCATE_STATUS_ACK, mark);
    ASSERT_GE(at, 0);
    // A request without parameters reaches the server with an empty argument list, not with an
    // empty object.
    EXPECT_EQ(receivedArgs("group_allocate_status"), std::vector<std::string>{"[]"});
    // A plain copy of the entry; the failure loop below assigns to the same variable again.
    auto e = recorder->entries()[at];
    EXPECT_EQ(e.text, QString());
    EXPECT_EQ(e.value, 0);
    const auto* info = recorder->payload<GroupAllocateStatusInfo>(at);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->showGroupPanel);
    EXPECT_TRUE(info->openManualChooseGroup);
    // No capacity in the reply: 0, not the record's own 6.
    EXPECT_EQ(info->groupStudentCapacity, 0);
    // Both times are milliseconds beyond the 32-bit range (1700000000123 is far above 4294967295),
    // so a narrower field would change them.
    EXPECT_EQ(info->standardStartTime, 1700000000123LL);
    EXPECT_EQ(info->time, 4102444800000LL);
    ASSERT_EQ(info->allocatedStudentGroups.size(), 2);
    EXPECT_EQ(info->allocatedStudentGroups[0].seq, 1);
    ASSERT_EQ(info->allocatedStudentGroups[0].students.size(), 1);
    EXPECT_EQ(info->allocatedStudentGroups[0].students[0]->userId, QStringLiteral("s1"));
    EXPECT_EQ(info->allocatedStudentGroups[1].aliasName, QStringLiteral("B"));
    // The selected group is read from its own object and not looked up in the list: "B" also has
    // number 2 but came without students, while the selected one has two.
    EXPECT_EQ(info->selectedStudentGroup.seq, 2);
    EXPECT_EQ(info->selectedStudentGroup.students.size(), 2);

    // Failures, and a success whose data is no object, all read as 1 with no text.
    const char* failures[] = {
        R"([{"success":false,"desc":"not allowed"}])",
        R"([{"success":true,"data":[1,2]}])",
        R"([])",
    };
    for (const char* reply : failures) {
        // A new mark for each reply; with the old one the search would find the acknowledgement of
        // the round before and the check would prove nothing.
        mark = recorder->size();
        cannedAck("group_allocate_status", reply);
        control()->groupAllocateStatus();
        at = next(E::GROUP_ALLOCATE_STATUS_ACK, mark);
        ASSERT_GE(at, 0) << reply;
        e = recorder->entries()[at];
        EXPECT_EQ(e.text, QString()) << reply;
        // Here 0 stands for success and 1 for failure. The "desc" of the refusal is not passed on,
        // unlike the refusal of a team choice in the next test.
        EXPECT_EQ(e.value, 1) << reply;
        EXPECT_EQ(e.payload, nullptr) << reply;
    }
}

// The reply does not repeat which team was asked for, so the client has to keep the requested
// number until the answer comes and put it into the record itself.
TEST_F(TeamClassChannel, ChoiceCarriesTheNumberItAskedFor) {
    size_t mark = recorder->size();
    cannedAck("choose_allocated_group",
              R"([{"success":true,"data":{"allocatedGroupSeatIndex":3,"userId":"ignored"}}])");
    control()->chooseAllocatedGroup(2);
    int at = next(E::CHOOSE_ALLOCATED_GROUP_ACK, mark);
    ASSERT_GE(at, 0);
    EXPECT_EQ(receivedArgs("choose_allocated_group"),
              std::vector<std::string>{R"([{"allocatedGroupSeq":2}])"});
    EXPECT_EQ(recorder->entries()[at].value, 0);
    const auto* info = recorder->payload<ChooseAllocatedGroupInfo>(at);
    ASSERT_NE(info, nullptr);
    // The 2 comes from the request and the seat index 3 from the reply; the two are merged into
    // one record.
    EXPECT_EQ(info->allocatedGroupSeq, 2);
    EXPECT_EQ(info->allocatedGroupSeatIndex, 3);
    // No team to leave is part of this exchange, so the field stays at -1. The "userId" of the
    // reply is not read either, which leaves the user empty.
    EXPECT_EQ(info->leaveGroupSeq, -1);
    EXPECT_EQ(info->userId, QString());

    mark = recorder->size();
    cannedAck("choose_allocated_group",
              R"([{"success":false,"desc":"manual_choose_group_closed"}])");
    control()->chooseAllocatedGroup(2);
    at = next(E::CHOOSE_ALLOCATED_GROUP_ACK, mark);
    ASSERT_GE(at, 0);
    const auto e = recorder->entries()[at];
    // A refused choice passes the server's text on unchanged together with the value 1, and has no
    // payload, so the number asked for is not reported in this case.
    EXPECT_EQ(e.text, QStringLiteral("manual_choose_group_closed"));
    EXPECT_EQ(e.value, 1);
    EXPECT_EQ(e.payload, nullptr);
}

// Two choices are open at the same time. A single "last requested number" shared by both would
// give 5 twice; the test passes when each request holds its own.
TEST_F(TeamClassChannel, OutOfOrderChoicesKeepTheirOwnNumbers) {
    const size_t mark = recorder->size();
    // The count of server records before a request serves to point at that request later: a raw
    // answer given this count belongs to the choice of team 2.
    const size_t records = server.recordCount();
    control()->chooseAllocatedGroup(2);
    // The first request must have arrived before the records are counted again, or the second
    // count could still lie in front of it and both answers would aim at the same request.
    ASSERT_TRUE(waitServerEvent("choose_allocated_group", records));
    const size_t second = server.recordCount();
    control()->chooseAllocatedGroup(5);
    // The second choice is answered first, then the first one.
    ASSERT_TRUE(rawAck("choose_allocated_group",
                       R"([{"success":true,"data":{"allocatedGroupSeatIndex":7}}])", second));
    const int first = next(E::CHOOSE_ALLOCATED_GROUP_ACK, mark);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(rawAck("choose_allocated_group",
                       R"([{"success":true,"data":{"allocatedGroupSeatIndex":1}}])", records));
    // The search goes on one entry behind the first acknowledgement; starting at the mark would
    // return that same one again.
    const int later = next(E::CHOOSE_ALLOCATED_GROUP_ACK, first + 1);
    ASSERT_GE(later, 0);
    const auto* a = recorder->payload<ChooseAllocatedGroupInfo>(first);
    const auto* b = recorder->payload<ChooseAllocatedGroupInfo>(later);
    ASSERT_TRUE(a && b);
    // The answer that came first belongs to the second request, hence team 5 with seat 7, followed
    // by team 2 with seat 1.
    EXPECT_EQ(a->allocatedGroupSeq, 5);
    EXPECT_EQ(a->allocatedGroupSeatIndex, 7);
    EXPECT_EQ(b->allocatedGroupSeq, 2);
    EXPECT_EQ(b->allocatedGroupSeatIndex, 1);
}

// The number has the opposite sense of the other two acknowledgements of this channel: 1 is
// success and 0 is failure, and an answer without arguments counts as failure.
TEST_F(TeamClassChannel, ConfirmationReportsOneForSuccess) {
    const std::pair<const char*, int> cases[] = {
        {R"([{"success":true}])", 1},
        {R"([{"success":false,"desc":"no"}])", 0},
        {R"([])", 0},
    };
    for (const auto& c : cases) {
        const size_t mark = recorder->size();
        cannedAck("confirm_allocated_group", c.first);
        control()->confirmAllocatedGroup();
        const int at = next(E::CONFIRM_ALLOCATED_GROUP_ACK, mark);
        ASSERT_GE(at, 0) << c.first;
        EXPECT_EQ(recorder->entries()[at].value, c.second) << c.first;
        // The text stays empty for the refusal too, although its reply has a "desc" of "no".
        EXPECT_EQ(recorder->entries()[at].text, QString()) << c.first;
    }
    EXPECT_EQ(receivedArgs("confirm_allocated_group").front(), "[]");
}

TEST_F(TeamClassChannel, ServerEvents) {
    const size_t mark = recorder->size();
    // The outer brackets of the argument list are left out. An empty text therefore means no
    // argument, while "[]" is one argument that is an empty list.
    struct Row {
        const char* event;
        const char* args;  // JSON argument list text
    };
    // Messages of the wrong shape raise nothing; the rest one code each, in order.
    const Row rows[] = {
        {"add_allocated_group", R"({"seq":4,"name":"Lions","students":[{"userId":"u1"}]})"},
        {"add_allocated_group", R"("not an object")"},
        {"choose_allocated_group", R"({"userId":"u1"})"},
        {"choose_allocated_group",
         R"({"userId":"u2","name":"N","avatar":"a.png","leaveGroupSeq":1,"allocatedGroupSeq":"3","allocatedGroupSeatIndex":2})"},
        {"choose_allocated_group_chunk", R"([])"},
        {"choose_allocated_group_chunk", R"("text")"},
        {"choose_allocated_group_chunk", R"([{"userId":"u3","allocatedGroupSeq":6},5])"},
        {"cancel_allocated_group", R"({"userId":"u1"})"},
        {"cancel_allocated_group_chunk", R"([{"userId":"u1","cancelAllocatedGroupSeq":2},{}])"},
        {"join_user_group", R"({"userId":"u9","name":"Nine","groupAliasName":"G"})"},
        {"join_user_group_chunk",
         R"([{"userId":"u7","allocatedGroupSeatIndex":4,"confirmAllocatedGroupAheadUserId":"u6"}])"},
        {"join_user_group", ""},
        {"update_group_config", R"({"groupStudentCapacity":5})"},
        {"update_group_config", R"({})"},
        {"update_group_config", R"(5)"},
        {"close_manual_choose_group", ""},
        {"close_manual_choose_group", R"({"x":1})"},
    };
    for (const Row& r : rows) ASSERT_TRUE(serverEmit(r.event, r.args)) << r.event;
    // A close is reported whatever comes with it: nothing, an object or, here, a number. That
    // makes it a fitting last message for the batch.
    ASSERT_TRUE(serverEmit("close_manual_choose_group", "7"));
    // Eighteen messages are sent and fourteen codes expected. The four that drop out are the text
    // instead of a group, the text instead of a list, the join without arguments and the
    // configuration that is a number.
    const std::vector<int> want = {
        E::ADD_ALLOCATED_GROUP,         E::CHOOSE_ALLOCATED_GROUP,
        E::CHOOSE_ALLOCATED_GROUP,      E::CHOOSE_ALLOCATED_GROUP_CHUNK,
        E::CHOOSE_ALLOCATED_GROUP_CHUNK, E::CANCEL_ALLOCATED_GROUP,
        E::CANCEL_ALLOCATED_GROUP_CHUNK, E::JOIN_USER_GROUP,
        E::JOIN_USER_GROUP_CHUNK,       E::UPDATE_GROUP_CONFIG,
        E::UPDATE_GROUP_CONFIG,         E::CLOSE_MANUAL_CHOOSE_GROUP,
        E::CLOSE_MANUAL_CHOOSE_GROUP,   E::CLOSE_MANUAL_CHOOSE_GROUP,
    };
    // Events are handled in order: the last close ends the batch.
    ASSERT_TRUE(recorder->waitForSize(mark + want.size()));
    // Waiting for the size ends as soon as enough entries exist; the extra time lets a surplus
    // signal arrive, so the exact comparison below can catch it.
    pumpFor(100ms);
    ASSERT_EQ(recorder->codes(mark), want) << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    // From here entry i + k belongs to the code at position k of the expected list. Inserting a
    // message above shifts the offsets used below.
    const size_t i = mark;

    const auto* group = recorder->payload<StudentGroup>(i);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->seq, 4);
    EXPECT_EQ(group->name, QStringLiteral("Lions"));
    ASSERT_EQ(group->students.size(), 1);

    // Only "userId": every number keeps -1.
    const auto* onlyId = recorder->payload<ChooseAllocatedGroupInfo>(i + 1);
    ASSERT_NE(onlyId, nullptr);
    EXPECT_EQ(onlyId->userId, QStringLiteral("u1"));
    EXPECT_EQ(onlyId->leaveGroupSeq, -1);
    EXPECT_EQ(onlyId->allocatedGroupSeq, -1);
    EXPECT_EQ(onlyId->allocatedGroupSeatIndex, -1);
    // A present number of another type reads as 0.
    const auto* full = recorder->payload<ChooseAllocatedGroupInfo>(i + 2);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->name, QStringLiteral("N"));
    EXPECT_EQ(full->avatar, QStringLiteral("a.png"));
    EXPECT_EQ(full->leaveGroupSeq, 1);
    EXPECT_EQ(full->allocatedGroupSeq, 0);
    EXPECT_EQ(full->allocatedGroupSeatIndex, 2);

    // An empty list is a valid message: it gives a payload with no elements, which is different
    // from having no payload.
    const auto* emptyChunk = recorder->payload<QList<ChooseAllocatedGroupInfo>>(i + 3);
    ASSERT_NE(emptyChunk, nullptr);
    EXPECT_TRUE(emptyChunk->isEmpty());
    const auto* chunk = recorder->payload<QList<ChooseAllocatedGroupInfo>>(i + 4);
    ASSERT_NE(chunk, nullptr);
    // The 5 beside the object is skipped, so two list elements give one record.
    ASSERT_EQ(chunk->size(), 1);
    EXPECT_EQ(chunk->at(0).allocatedGroupSeq, 6);
    EXPECT_EQ(chunk->at(0).leaveGroupSeq, -1);

    // Without its number a cancellation reads 0, not -1.
    const auto* cancel = recorder->payload<CancelAllocatedGroupInfo>(i + 5);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->userId, QStringLiteral("u1"));
    EXPECT_EQ(cancel->cancelAllocatedGroupSeq, 0);
    const auto* cancels = recorder->payload<QList<CancelAllocatedGroupInfo>>(i + 6);
    ASSERT_NE(cancels, nullptr);
    // An empty object still counts as an element and becomes a record of defaults, in contrast to
    // the skipped number in the list of choices.
    ASSERT_EQ(cancels->size(), 2);
    EXPECT_EQ(cancels->at(0).cancelAllocatedGroupSeq, 2);
    EXPECT_EQ(cancels->at(1).cancelAllocatedGroupSeq, 0);

    const auto* join = recorder->payload<JoinAllocatedGroupInfo>(i + 7);
    ASSERT_NE(join, nullptr);
    // The user's own fields go into the nested user record, while the alias of the group stays on
    // the join record.
    EXPECT_EQ(join->user.userId, QStringLiteral("u9"));
    EXPECT_EQ(join->user.name, QStringLiteral("Nine"));
    EXPECT_EQ(join->groupAliasName, QStringLiteral("G"));
    // A missing seat index reads 0 in a join but -1 in a choice, so 0 here does not prove that a
    // seat was given.
    EXPECT_EQ(join->allocatedGroupSeatIndex, 0);
    const auto* joins = recorder->payload<QList<JoinAllocatedGroupInfo>>(i + 8);
    ASSERT_NE(joins, nullptr);
    ASSERT_EQ(joins->size(), 1);
    EXPECT_EQ(joins->at(0).user.userId, QStringLiteral("u7"));
    EXPECT_EQ(joins->at(0).allocatedGroupSeatIndex, 4);
    EXPECT_EQ(joins->at(0).confirmAllocatedGroupAheadUserId, QStringLiteral("u6"));

    const auto entries = recorder->entries();
    // The capacity travels as the plain number of the signal. An object without the key is
    // reported as 0 and not dropped.
    EXPECT_EQ(entries[i + 9].value, 5);
    EXPECT_EQ(entries[i + 10].value, 0);
    // Covers the last five entries, two configurations and three closes, which have neither
    // payload nor text.
    for (size_t k = i + 9; k < i + want.size(); ++k) {
        EXPECT_EQ(entries[k].payload, nullptr);
        EXPECT_EQ(entries[k].text, QString());
    }
    EXPECT_TRUE(log->contains(QStringLiteral("CTeamClassSocket::on_add_allocated_group_event")));
    EXPECT_TRUE(log->contains(QStringLiteral("socket event: on_join_user_group_chunk_event")));
}

// Without a session (or its client) the requests are dropped without a signal.
TEST(TeamClassChannelAlone, RequestsWithoutSessionSendNothing) {
    // Exists before the channel does, so a signal raised while the channel is being built would be
    // recorded too.
    SignalRecorder recorder;
    CTeamClassSocket channel(nullptr);
    channel.groupAllocateStatus();
    channel.chooseAllocatedGroup(3);
    channel.confirmAllocatedGroup();
    // Gives a signal that was queued instead of raised directly the time to arrive before the
    // count is checked.
    pumpFor(50ms);
    EXPECT_EQ(recorder.size(), 0u);
}

}  // namespace

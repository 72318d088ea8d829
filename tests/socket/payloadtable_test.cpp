// The code table: every code with its name, payload type and signal, and the
// freeing of every payload type with what it owns (checked by LeakSanitizer).
#include "core/signalpayloads.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace {

// A payload of each kind, with the heap parts its owner must free.
template <class T>
T* makePayload() {
    // Serves each payload type without a specialization below. The parentheses value-initialise
    // the object, so a scalar type starts at zero instead of holding an indeterminate value.
    return new T();
}
// The group is appended by value, so the page's copy holds the same raw user pointers as the local
// g. When g goes out of scope the users must stay alive, because freeing the page is what has to
// release both of them.
template <>
StudentPage* makePayload<StudentPage>() {
    auto* p = new StudentPage();
    StudentGroup g;
    g.students << new KtUserInfo() << new KtUserInfo();
    p->studentGroups << g;
    return p;
}
template <>
StudentGroup* makePayload<StudentGroup>() {
    auto* p = new StudentGroup();
    p->students << new KtUserInfo();
    return p;
}
// Users sit in two places here, one in the list of allocated groups and one in the selected group
// held by value. Freeing that walks only one of the two leaks the user in the other.
template <>
GroupAllocateStatusInfo* makePayload<GroupAllocateStatusInfo>() {
    auto* p = new GroupAllocateStatusInfo();
    StudentGroup g;
    g.students << new KtUserInfo();
    p->allocatedStudentGroups << g;
    p->selectedStudentGroup.students << new KtUserInfo();
    return p;
}
// Deleting the list alone would release only its array of pointers, so the two records show
// whether the elements are deleted as well.
template <>
QList<LecturerInfo*>* makePayload<QList<LecturerInfo*>>() {
    auto* p = new QList<LecturerInfo*>();
    *p << new LecturerInfo() << new LecturerInfo();
    return p;
}
// Both lists are separate heap objects behind pointers, and each has one element so that its
// storage is allocated too.
template <>
rankData* makePayload<rankData>() {
    auto* p = new rankData();
    p->rankGroups = new QList<pkGroupInfo>({pkGroupInfo()});
    p->myUserGroupRanks = new QList<userGroupInfo>({userGroupInfo()});
    return p;
}
// The nested wholeInfo is an allocation of its own, and its non-empty leftUsers list adds storage
// that only the destructor of the right type releases.
template <>
PKBasicInfo* makePayload<PKBasicInfo>() {
    auto* p = new PKBasicInfo();
    p->wholeInfo = new PKWholeInfo();
    p->wholeInfo->leftUsers << PKUserExtraInfo();
    return p;
}

// Turns a kind known only at run time into the matching makePayload instantiation. The caller owns
// the result, and since void* drops the type, it must be freed under the same kind.
void* makePayloadOf(SignalPayload kind) {
    switch (kind) {
        case SignalPayload::None:
            return nullptr;
// Each (k, type) entry of the payload list becomes one case. There is no default label, so a
// compiler that warns about unhandled enumerators can point out a kind missing from the list.
#define KTVO_MAKE(k, type) \
    case SignalPayload::k: \
        return makePayload<type>();
            KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_MAKE)
#undef KTVO_MAKE
    }
    return nullptr;
}

}  // namespace

// Walks the table with a running counter: codes 1 to 247 less the 11 gaps give the 236 rows. The
// size is asserted first, so a missing row is reported before the walk.
TEST(SignalTable, CodesAreTheRaisedOnesInOrder) {
    const auto& table = signalEventTable();
    ASSERT_EQ(table.size(), 236u);
    const QSet<int> neverRaised = {111, 114, 115, 133, 135, 163, 165, 167, 168, 169, 170};
    int expected = 1;
    QSet<QString> names;
    // The counter steps over gaps before each comparison. It takes a loop because gaps can be
    // adjacent: after 113 it passes 114 and 115 and expects 116, and after 166 it passes 167 to
    // 170 and expects 171.
    for (const SignalEventInfo& row : table) {
        while (neverRaised.contains(expected)) ++expected;
        EXPECT_EQ(int(row.code), expected);
        ++expected;
        EXPECT_FALSE(names.contains(row.name)) << row.name;
        names.insert(row.name);
        // Compares addresses, so the lookup has to return the table's own row and not a copy of
        // it.
        EXPECT_EQ(signalEventInfo(row.code), &row);
        EXPECT_EQ(signalEventName(row.code), QString::fromLatin1(row.name));
    }
    // One past the last code, 247. The values 0 and 248 below test the lookup just outside both
    // ends.
    EXPECT_EQ(expected, 248);
    for (int v : neverRaised) EXPECT_EQ(signalEventInfo(v), nullptr) << v;
    EXPECT_EQ(signalEventInfo(0), nullptr);
    EXPECT_EQ(signalEventInfo(248), nullptr);
    // A code without a row still gets a printable name built from its number, and its kind is
    // None.
    EXPECT_EQ(signalEventName(111), QStringLiteral("SignalEventType(111)"));
    EXPECT_EQ(signalEventPayload(111), SignalPayload::None);
}

TEST(SignalTable, RowsThatOtherPartsOfTheSystemRelyOn) {
    struct Row {
        SignalEventType code;
        const char* name;
        SignalPayload payload;
        SignalChannel channel;
    } rows[] = {
        {SignalEventType::ACK_ERROR, "ACK_ERROR", SignalPayload::None, SignalChannel::Response},
        {SignalEventType::SERVER_CONNECTED, "SERVER_CONNECTED", SignalPayload::None,
         SignalChannel::Response},
        {SignalEventType::INIT_CONNECT_RESULT, "INIT_CONNECT_RESULT", SignalPayload::None,
         SignalChannel::Response},
        {SignalEventType::CURRENT_USER_CONNECT_ACK, "CURRENT_USER_CONNECT_ACK",
         SignalPayload::StudentPage, SignalChannel::Response},
        {SignalEventType::SWITCH_USER_GROUP_VIEW_ACK, "SWITCH_USER_GROUP_VIEW_ACK",
         SignalPayload::LecturerInfoList, SignalChannel::Response},
        {SignalEventType::USER_MIC_VIDEO_CHANGED, "USER_MIC_VIDEO_CHANGED",
         SignalPayload::UserMediaSwitchInfo, SignalChannel::Response},
        {SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK,
         "WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK", SignalPayload::RedPacketsSubjectList,
         SignalChannel::RedPackets},
        {SignalEventType::AWARD_RED_PACKET_ACK, "AWARD_RED_PACKET_ACK", SignalPayload::None,
         SignalChannel::RedPackets},
        {SignalEventType::GIVE_RED_PACKET, "GIVE_RED_PACKET", SignalPayload::KtUserInfo,
         SignalChannel::Response},
        {SignalEventType::GRAB_RED_PACKET_ACK, "GRAB_RED_PACKET_ACK", SignalPayload::None,
         SignalChannel::Response},
        {SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK, "AWARD_SPECIFIC_RED_PACKET_ACK",
         SignalPayload::None, SignalChannel::RedPackets},
        {SignalEventType::SIGN_ON_ACK, "SIGN_ON_ACK", SignalPayload::VariantList,
         SignalChannel::Response},
        {SignalEventType::CURRENT_TIMER, "CURRENT_TIMER", SignalPayload::TimerInfo,
         SignalChannel::Response},
        {SignalEventType::GET_REPUTATIONS_ACK, "GET_REPUTATIONS_ACK", SignalPayload::StringList,
         SignalChannel::Response},
        {SignalEventType::OPEN_FLEXIBLE_BLACKBOARD, "OPEN_FLEXIBLE_BLACKBOARD",
         SignalPayload::IntPair, SignalChannel::Response},
        {SignalEventType::OFF_CHAT, "OFF_CHAT", SignalPayload::OffChatInfo,
         SignalChannel::Response},
        {SignalEventType::ON_CHAT, "ON_CHAT", SignalPayload::OffChatInfo, SignalChannel::Response},
        {SignalEventType::PK_RESULT_PAGE_CLOSE, "PK_RESULT_PAGE_CLOSE", SignalPayload::Bool,
         SignalChannel::Response},
        {SignalEventType::REFRESH_USER_COIN_CHUNK, "REFRESH_USER_COIN_CHUNK",
         SignalPayload::UserIntMap, SignalChannel::Response},
        {SignalEventType::PKGROUP_RANK_ACK, "PKGROUP_RANK_ACK", SignalPayload::RankData,
         SignalChannel::Response},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A missing row ends the test at the assertion, because the checks after it dereference
        // the pointer.
        const SignalEventInfo* row = signalEventInfo(r.code);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, r.name);
        EXPECT_EQ(row->payload, r.payload) << signalPayloadTypeName(row->payload);
        EXPECT_EQ(row->channel, r.channel);
    }
    // The rows above hold only three RedPackets entries, so the total guards the rest of the
    // table. The name does not decide the channel: GIVE_RED_PACKET and GRAB_RED_PACKET_ACK are on
    // Response.
    int redPackets = 0;
    for (const SignalEventInfo& row : signalEventTable())
        if (row.channel == SignalChannel::RedPackets) ++redPackets;
    EXPECT_EQ(redPackets, 8);
}

TEST(SignalTable, EveryPayloadTypeIsFreedWithWhatItOwns) {
    int kinds = 0;
// Makes and frees one payload for each list entry. No expectation covers the freeing itself; a
// forgotten part shows up only in the leak report. The name check catches a kind that has no type
// name of its own.
#define KTVO_FREE(k, type)                                               \
    deleteSignalPayload(SignalPayload::k, makePayload<type>());          \
    EXPECT_STRNE(signalPayloadTypeName(SignalPayload::k), "none") << #k; \
    ++kinds;
    KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_FREE)
#undef KTVO_FREE
    EXPECT_GT(kinds, 60);
    // A null payload must be accepted even for a kind whose freeing has to look inside the object.
    deleteSignalPayload(SignalPayload::StudentPage, nullptr);
}

// Frees through the overload that takes a code, which has to find the kind itself. A row whose
// code led to another kind would free the object as the wrong type.
TEST(SignalTable, EveryCodesPayloadIsFreedByItsCode) {
    for (const SignalEventInfo& row : signalEventTable()) {
        void* p = makePayloadOf(row.payload);
        // Checks both directions at once: a None row gets no object, and every other row gets one.
        EXPECT_EQ(p == nullptr, row.payload == SignalPayload::None) << row.name;
        deleteSignalPayload(row.code, p);
    }
}

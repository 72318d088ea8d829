/*
 * Checks the members of the group, seat and PK records and, above all, who owns the users they
 * refer to. Some records hold users through raw pointers: PKBasicInfo points to a PKWholeInfo, and
 * StudentGroup lists KtUserInfo pointers. Copying, moving or destroying those records must leave
 * the users alone, and the code that received them frees them once. Other records hold a
 * KtUserInfo by value, and there a copy must be independent. The ownership tests express the first
 * rule with plain new and delete.
 */
#include <gtest/gtest.h>

#include "records/grouprecords.h"
#include "records_domain_util.h"

#include <utility>

using RecordsDomainTest::exactLayout;
using RecordsDomainTest::m;

// The type beside each pointer matters as much as the order: qint64 for start and end times, int
// for sequence numbers and counts, and a pointer or a value for nested records.
TEST(GroupRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<StudentPage>(m<int>(&StudentPage::currPageNum),
                                         m<QList<StudentGroup>>(&StudentPage::studentGroups)));
    // selectedStudentGroup is a StudentGroup value and not a pointer into allocatedStudentGroups,
    // so changing the group in the list does not change the selected one. The users inside both
    // are still the same objects.
    EXPECT_TRUE(exactLayout<GroupAllocateStatusInfo>(
        m<bool>(&GroupAllocateStatusInfo::showGroupPanel),
        m<bool>(&GroupAllocateStatusInfo::openManualChooseGroup),
        m<QList<StudentGroup>>(&GroupAllocateStatusInfo::allocatedStudentGroups),
        m<StudentGroup>(&GroupAllocateStatusInfo::selectedStudentGroup),
        m<int>(&GroupAllocateStatusInfo::groupStudentCapacity),
        m<qint64>(&GroupAllocateStatusInfo::standardStartTime),
        m<qint64>(&GroupAllocateStatusInfo::time)));
    EXPECT_TRUE(exactLayout<ChooseAllocatedGroupInfo>(
        m<QString>(&ChooseAllocatedGroupInfo::userId), m<QString>(&ChooseAllocatedGroupInfo::name),
        m<QString>(&ChooseAllocatedGroupInfo::avatar),
        m<int>(&ChooseAllocatedGroupInfo::leaveGroupSeq),
        m<int>(&ChooseAllocatedGroupInfo::allocatedGroupSeq),
        m<int>(&ChooseAllocatedGroupInfo::allocatedGroupSeatIndex)));
    EXPECT_TRUE(exactLayout<CancelAllocatedGroupInfo>(
        m<QString>(&CancelAllocatedGroupInfo::userId),
        m<int>(&CancelAllocatedGroupInfo::cancelAllocatedGroupSeq)));
    // The user is embedded by value here and in DrillRoomSeatInfo, so a change to the size of
    // KtUserInfo also changes the size of these two records.
    EXPECT_TRUE(exactLayout<JoinAllocatedGroupInfo>(
        m<QString>(&JoinAllocatedGroupInfo::groupAliasName),
        m<QString>(&JoinAllocatedGroupInfo::confirmAllocatedGroupAheadUserId),
        m<int>(&JoinAllocatedGroupInfo::allocatedGroupSeatIndex),
        m<KtUserInfo>(&JoinAllocatedGroupInfo::user)));
    EXPECT_TRUE(exactLayout<DrillRoomActivityInfo>(
        m<QString>(&DrillRoomActivityInfo::roomRealm), m<bool>(&DrillRoomActivityInfo::inDrillRoom),
        m<bool>(&DrillRoomActivityInfo::hasAppliedToJoin), m<qint64>(&DrillRoomActivityInfo::ts),
        m<int>(&DrillRoomActivityInfo::studentCapacity),
        m<bool>(&DrillRoomActivityInfo::onTeacherVideo),
        m<bool>(&DrillRoomActivityInfo::onTeacherMic)));
    EXPECT_TRUE(exactLayout<DrillRoomSeatInfo>(
        m<QString>(&DrillRoomSeatInfo::seatName), m<bool>(&DrillRoomSeatInfo::occupied),
        m<QString>(&DrillRoomSeatInfo::userId), m<KtUserInfo>(&DrillRoomSeatInfo::userInfo)));
    EXPECT_TRUE(exactLayout<StudentNameItemInfo>(m<QString>(&StudentNameItemInfo::userId),
                                                 m<QString>(&StudentNameItemInfo::username)));
    EXPECT_TRUE(exactLayout<LecturerInfo>(
        m<QString>(&LecturerInfo::userId), m<QString>(&LecturerInfo::username),
        m<QString>(&LecturerInfo::role), m<int>(&LecturerInfo::onlineStuCount),
        m<int>(&LecturerInfo::stuCount)));
    // wholeInfo is the one member here held through a pointer; replacing it with a value would
    // undo the sharing that the PK test below checks.
    EXPECT_TRUE(exactLayout<PKBasicInfo>(
        m<QString>(&PKBasicInfo::state), m<QString>(&PKBasicInfo::uiState),
        m<QString>(&PKBasicInfo::leftGroupName), m<QString>(&PKBasicInfo::rightGroupName),
        m<qint64>(&PKBasicInfo::beginTime), m<qint64>(&PKBasicInfo::endTime),
        m<int>(&PKBasicInfo::pkId), m<int>(&PKBasicInfo::vsCount),
        m<PKWholeInfo*>(&PKBasicInfo::wholeInfo)));
    EXPECT_TRUE(exactLayout<PKUserExtraInfo>(
        m<QString>(&PKUserExtraInfo::userId), m<QString>(&PKUserExtraInfo::name),
        m<QString>(&PKUserExtraInfo::avatar), m<bool>(&PKUserExtraInfo::online),
        m<bool>(&PKUserExtraInfo::onMic), m<bool>(&PKUserExtraInfo::onVideo),
        m<int>(&PKUserExtraInfo::seat), m<int>(&PKUserExtraInfo::incThumbUp),
        m<int>(&PKUserExtraInfo::incCoin), m<int>(&PKUserExtraInfo::initThumbUpCount),
        m<int>(&PKUserExtraInfo::initCoinCount), m<int>(&PKUserExtraInfo::thumbUp),
        m<int>(&PKUserExtraInfo::coinCount), m<int>(&PKUserExtraInfo::joinTime)));
    EXPECT_TRUE(exactLayout<PKWholeInfo>(
        m<int>(&PKWholeInfo::pkId), m<QList<PKUserExtraInfo>>(&PKWholeInfo::leftUsers),
        m<QList<PKUserExtraInfo>>(&PKWholeInfo::rightUsers), m<QString>(&PKWholeInfo::failTips)));
    EXPECT_TRUE(exactLayout<AppletUserIdsInfo>(m<int>(&AppletUserIdsInfo::requestValue),
                                               m<QStringList>(&AppletUserIdsInfo::appletUserIds)));
    EXPECT_TRUE(exactLayout<studentStatusInfo>(
        m<bool>(&studentStatusInfo::chatForbidden), m<bool>(&studentStatusInfo::stateB),
        m<bool>(&studentStatusInfo::handsUp), m<bool>(&studentStatusInfo::onTable),
        m<bool>(&studentStatusInfo::onRtVoice)));
    EXPECT_TRUE(exactLayout<UserVedioInfo>(
        m<QString>(&UserVedioInfo::userId), m<QString>(&UserVedioInfo::role),
        m<QString>(&UserVedioInfo::liveVideoUrl), m<int>(&UserVedioInfo::liveProgress)));
}

// The PK payload's users belong to the receiver: copies share the pointer,
// destroying a copy or the payload leaves the users alive, and the receiver's
// single delete frees them (ASan/LSan report a double free or a leak).
TEST(GroupRecords, PkBasicInfoCopiesShareWholeInfoAndTheReceiverFreesItOnce) {
    // The payload is allocated on its own so that it can be destroyed in the middle of the test,
    // before the users are looked at.
    auto* payload = new PKBasicInfo;
    payload->pkId = 4;
    payload->wholeInfo = new PKWholeInfo;
    PKUserExtraInfo left;
    left.userId = "u1";
    payload->wholeInfo->leftUsers << left;

    // The pointer is saved first because payload->wholeInfo can no longer be read once the payload
    // is deleted.
    PKWholeInfo* users = payload->wholeInfo;
    {
        // Covers copy construction, copy assignment and move construction. All three locals are
        // destroyed at the closing brace while the payload still points to the same PKWholeInfo,
        // so a destructor that freed it would make the later uses invalid.
        PKBasicInfo copy(*payload);
        PKBasicInfo assigned;
        assigned = *payload;
        PKBasicInfo moved(std::move(copy));
        EXPECT_EQ(assigned.wholeInfo, users);
        EXPECT_EQ(moved.wholeInfo, users);
    }
    // Destroys the last PKBasicInfo before the checks that follow. If it took the users with it,
    // the next lines would read freed memory and the final delete would free them twice.
    delete payload;  // the record itself frees nothing
    ASSERT_EQ(users->leftUsers.size(), 1);
    EXPECT_EQ(users->leftUsers.first().userId, "u1");
    delete users;  // the receiver's part
}

// Group lists hold users they do not own. Copying pages and allocation states
// must neither copy nor free the users; whoever received the lists frees each
// user once.
TEST(GroupRecords, GroupPagesShareTheirUsersAndTheReceiverFreesThemOnce) {
    // The two users are the only KtUserInfo objects in this test. After the setup their addresses
    // stand in four places: group, the page, the allocated list and the selected group.
    auto* a = new KtUserInfo;
    a->userId = "u1";
    auto* b = new KtUserInfo;
    b->userId = "u2";
    StudentGroup group;
    group.seq = 1;
    // The order matters for the checks below, where index 0 must be a and index 1 must be b.
    group.students = {a, b};

    auto* page = new StudentPage;
    page->studentGroups << group;
    auto* status = new GroupAllocateStatusInfo;
    status->allocatedStudentGroups << group;
    status->selectedStudentGroup = group;
    {
        // Runs copies, a move and an assignment over both records, then compares addresses and not
        // contents. Equal addresses prove that the users were shared, where equal ids would also
        // fit a deep copy.
        StudentPage pageCopy = *page;
        StudentPage pageMoved(std::move(pageCopy));
        GroupAllocateStatusInfo statusCopy(*status);
        GroupAllocateStatusInfo statusAssigned;
        statusAssigned = statusCopy;
        // Stops the test if the list does not hold exactly one group, because the next line
        // indexes it.
        ASSERT_EQ(pageMoved.studentGroups.size(), 1);
        EXPECT_EQ(pageMoved.studentGroups[0].students[0], a);
        EXPECT_EQ(statusAssigned.selectedStudentGroup.students[1], b);
    }
    // The users are read after both owners of the lists are gone, while group still holds their
    // addresses.
    delete page;
    delete status;
    EXPECT_EQ(a->userId, "u1");
    EXPECT_EQ(b->userId, "u2");
    // Frees a and b through one list only. Doing the same for the page's or the status's list as
    // well would delete each user twice. The call leaves the pointers in group.students, and
    // destroying that list afterwards does not touch the users.
    qDeleteAll(group.students);
}

// The joining user and the seated user are values, not shared objects.
TEST(GroupRecords, UsersHeldByValueAreCopiedIndependently) {
    // The name is changed in the copy and the copy is then moved on. The original must still say
    // "Ann", while the target of the move carries "Bob" together with the untouched id "u1".
    JoinAllocatedGroupInfo join;
    join.user.userId = "u1";
    join.user.name = "Ann";
    JoinAllocatedGroupInfo joinCopy = join;
    joinCopy.user.name = "Bob";
    JoinAllocatedGroupInfo joinMoved = std::move(joinCopy);
    EXPECT_EQ(join.user.name, "Ann");
    EXPECT_EQ(joinMoved.user.name, "Bob");
    EXPECT_EQ(joinMoved.user.userId, "u1");

    // Uses assignment to an existing seat where the block above uses construction, so both ways of
    // copying are covered. userId is the seat's own member, apart from the one inside userInfo.
    DrillRoomSeatInfo seat;
    seat.userId = "u1";
    seat.userInfo.name = "Ann";
    DrillRoomSeatInfo seatCopy;
    seatCopy = seat;
    seatCopy.userInfo.name = "Bob";
    EXPECT_EQ(seat.userInfo.name, "Ann");
    EXPECT_EQ(seatCopy.userId, "u1");
}

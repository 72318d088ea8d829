#include <gtest/gtest.h>

#include "records/rankrecords.h"
#include "records_domain_util.h"

#include <utility>

using RecordsDomainTest::exactLayout;
using RecordsDomainTest::m;

TEST(RankRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<RankUserInfo>(
        m<QString>(&RankUserInfo::userId), m<QString>(&RankUserInfo::userName),
        m<QString>(&RankUserInfo::userAvatar), m<int>(&RankUserInfo::coinCount),
        m<int>(&RankUserInfo::praisedCount), m<int>(&RankUserInfo::rankNo),
        m<int>(&RankUserInfo::number), m<bool>(&RankUserInfo::onRank)));
    EXPECT_TRUE(exactLayout<RankInfo>(m<RankUserInfo>(&RankInfo::myRankInfo),
                                      m<int>(&RankInfo::rankUsersCount),
                                      m<QList<RankUserInfo>>(&RankInfo::rankUsers)));
    EXPECT_TRUE(
        exactLayout<pkGroupInfo>(m<QString>(&pkGroupInfo::groupName),
                                 m<int>(&pkGroupInfo::groupSeq), m<int>(&pkGroupInfo::coinCount),
                                 m<int>(&pkGroupInfo::praisedCount), m<int>(&pkGroupInfo::rankNo),
                                 m<int>(&pkGroupInfo::number), m<bool>(&pkGroupInfo::myGroup)));
    EXPECT_TRUE(exactLayout<userGroupInfo>(
        m<QString>(&userGroupInfo::userId), m<QString>(&userGroupInfo::userName),
        m<QString>(&userGroupInfo::userAvatar), m<int>(&userGroupInfo::coinCount),
        m<int>(&userGroupInfo::praisedCount), m<int>(&userGroupInfo::myUserGroupRankNo)));
    EXPECT_TRUE(exactLayout<rankData>(m<QList<pkGroupInfo>*>(&rankData::rankGroups),
                                      m<QList<userGroupInfo>*>(&rankData::myUserGroupRanks)));
    EXPECT_TRUE(exactLayout<RedPacketsInfo>(m<qint64>(&RedPacketsInfo::seq),
                                            m<qint64>(&RedPacketsInfo::ts),
                                            m<QString>(&RedPacketsInfo::redPacketType)));
    EXPECT_TRUE(exactLayout<RedPacketsSubject>(m<QString>(&RedPacketsSubject::subjectType),
                                               m<QString>(&RedPacketsSubject::reservedText),
                                               m<int>(&RedPacketsSubject::spareNumber)));
    EXPECT_TRUE(exactLayout<RedPacketResults>(
        m<bool>(&RedPacketResults::bestLuck), m<int>(&RedPacketResults::grabCoin),
        m<qint64>(&RedPacketResults::grabTS), m<QString>(&RedPacketResults::username)));
    EXPECT_TRUE(exactLayout<RedPacketResultsPage>(
        m<int>(&RedPacketResultsPage::spareNumber), m<int>(&RedPacketResultsPage::grabStuCount),
        m<int>(&RedPacketResultsPage::awardStuCount), m<int>(&RedPacketResultsPage::grabCoinAmount),
        m<int>(&RedPacketResultsPage::awardCoinAmount), m<int>(&RedPacketResultsPage::pageNum),
        m<int>(&RedPacketResultsPage::totalPage),
        m<QList<RedPacketResults>>(&RedPacketResultsPage::results)));
    EXPECT_TRUE(exactLayout<VirtualCommodity>(
        m<QString>(&VirtualCommodity::userId), m<QString>(&VirtualCommodity::portraitWidgetImg),
        m<QString>(&VirtualCommodity::medalName), m<QString>(&VirtualCommodity::medalImg)));
    EXPECT_TRUE(exactLayout<RefreshVirtualCommodity>(
        m<QStringList>(&RefreshVirtualCommodity::commodityTypes),
        m<VirtualCommodity>(&RefreshVirtualCommodity::commodity)));
    EXPECT_TRUE(exactLayout<userSkinInfo>(
        m<int>(&userSkinInfo::goodsId), m<QString>(&userSkinInfo::goodsKey),
        m<QString>(&userSkinInfo::color1), m<QString>(&userSkinInfo::goodsName),
        m<QString>(&userSkinInfo::skinUrl), m<QString>(&userSkinInfo::skinMd5),
        m<int>(&userSkinInfo::spareNumber1), m<int>(&userSkinInfo::spareNumber2),
        m<bool>(&userSkinInfo::spareFlag1), m<bool>(&userSkinInfo::spareFlag2),
        m<bool>(&userSkinInfo::spareFlag3), m<QString>(&userSkinInfo::reservedText)));
    EXPECT_TRUE(exactLayout<MusterRosterInfo>(
        m<int>(&MusterRosterInfo::stuCount), m<int>(&MusterRosterInfo::onlineStuCount),
        m<int>(&MusterRosterInfo::signOnCount), m<int>(&MusterRosterInfo::examCount),
        m<int>(&MusterRosterInfo::totalPage), m<QList<TutorInfo>>(&MusterRosterInfo::tutors),
        m<QList<StudentStatise>>(&MusterRosterInfo::studentStatises)));
    EXPECT_TRUE(exactLayout<StudentStatise>(
        m<QString>(&StudentStatise::name), m<bool>(&StudentStatise::online),
        m<QString>(&StudentStatise::signOnState), m<int>(&StudentStatise::praiseCount),
        m<int>(&StudentStatise::coinCount), m<int>(&StudentStatise::examSubmitCount),
        m<int>(&StudentStatise::examCorrectCount), m<QString>(&StudentStatise::version),
        m<bool>(&StudentStatise::shouldUpgradeVersion), m<QString>(&StudentStatise::ua)));
    EXPECT_TRUE(exactLayout<TutorInfo>(m<QString>(&TutorInfo::userId), m<QString>(&TutorInfo::name),
                                       m<QString>(&TutorInfo::avatar)));
    EXPECT_TRUE(exactLayout<TimerInfo>(m<QString>(&TimerInfo::timerStatus),
                                       m<int>(&TimerInfo::timerRemainSeconds),
                                       m<int>(&TimerInfo::timerSettingDuration)));
    EXPECT_TRUE(exactLayout<RandomSelectionInfo>(
        m<bool>(&RandomSelectionInfo::selectorOpen),
        m<KtUserInfo>(&RandomSelectionInfo::selectorUser),
        m<QStringList>(&RandomSelectionInfo::selectorUserAllNames)));
}

// Closing the selection keeps who was selected.
TEST(RankRecords, RandomSelectionClearKeepsTheSelectedUser) {
    RandomSelectionInfo r;
    r.selectorOpen = true;
    r.selectorUser.userId = "s7";
    r.selectorUser.name = "Ann";
    r.selectorUserAllNames = QStringList{"Ann", "Bob"};
    r.clear();
    EXPECT_FALSE(r.selectorOpen);
    EXPECT_TRUE(r.selectorUserAllNames.isEmpty());
    EXPECT_EQ(r.selectorUser.userId, "s7");
    EXPECT_EQ(r.selectorUser.name, "Ann");

    // The selected user is a value: a copy of the record is independent.
    RandomSelectionInfo copy = r;
    copy.selectorUser.name = "Bob";
    EXPECT_EQ(r.selectorUser.name, "Ann");
}

// The group PK rank payload points at two lists that only the receiver frees.
// Copies and moves share the pointers; destroying any of them frees nothing,
// so the receiver's single delete is the only one (ASan/LSan check both ways).
TEST(RankRecords, RankDataCopiesShareTheListsAndTheReceiverFreesThemOnce) {
    auto* payload = new rankData;
    payload->rankGroups = new QList<pkGroupInfo>;
    payload->myUserGroupRanks = new QList<userGroupInfo>;
    pkGroupInfo group;
    group.groupName = "Tigers";
    payload->rankGroups->append(group);
    payload->myUserGroupRanks->append(userGroupInfo());

    {
        rankData copy = *payload;
        rankData assigned;
        assigned = copy;
        rankData moved;
        moved = std::move(copy);
        EXPECT_EQ(assigned.rankGroups, payload->rankGroups);
        EXPECT_EQ(moved.myUserGroupRanks, payload->myUserGroupRanks);
    }
    // Still alive after every copy is gone.
    ASSERT_EQ(payload->rankGroups->size(), 1);
    EXPECT_EQ(payload->rankGroups->first().groupName, "Tigers");

    // The receiver's part.
    delete payload->rankGroups;
    delete payload->myUserGroupRanks;
    delete payload;
}

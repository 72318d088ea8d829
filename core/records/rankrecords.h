#pragma once

#include "ktvocore_global.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Coin and praise ranks, the group PK rank after class, red packets, virtual
// commodities and skins, the muster roster, the class timer and the random
// selection. Member order, types and defaults are shared with the other
// libraries.

// One entry of a coin rank; in a group rank userId holds the group number
// ("groupSeq") and userName the group name ("groupName").
struct KTVOCORE_EXPORT RankUserInfo {
    RankUserInfo();
    ~RankUserInfo();
    RankUserInfo(const RankUserInfo& other);
    RankUserInfo(RankUserInfo&& other) noexcept;
    RankUserInfo& operator=(const RankUserInfo& other);
    RankUserInfo& operator=(RankUserInfo&& other) noexcept;

    QString userId;        // "userId"
    QString userName;      // "userName"
    QString userAvatar;    // "userAvatar"
    int coinCount = 0;     // "coinCount"
    int praisedCount = 0;  // "praisedCount"
    int rankNo = 0;        // "rankNo"
    int number = 0;        // "number"
    bool onRank = true;    // "onRank"
};

// Payload of both rank acknowledgements.
struct KTVOCORE_EXPORT RankInfo {
    RankInfo();
    ~RankInfo();
    RankInfo(const RankInfo& other);
    RankInfo(RankInfo&& other) noexcept;
    RankInfo& operator=(const RankInfo& other);
    RankInfo& operator=(RankInfo&& other) noexcept;

    RankUserInfo myRankInfo;        // "myRankInfo" or "myGroupRankInfo"
    int rankUsersCount = 0;         // "rankUsersCount" or "rankGroupsCount"
    QList<RankUserInfo> rankUsers;  // "rankUsers" or "rankGroups"
};

// One group of the group PK rank after class.
struct KTVOCORE_EXPORT pkGroupInfo {
    pkGroupInfo();
    ~pkGroupInfo();
    pkGroupInfo(const pkGroupInfo& other);
    pkGroupInfo(pkGroupInfo&& other) noexcept;
    pkGroupInfo& operator=(const pkGroupInfo& other);
    pkGroupInfo& operator=(pkGroupInfo&& other) noexcept;

    QString groupName;     // "groupName"
    int groupSeq = 0;      // "groupSeq"
    int coinCount = 0;     // "coinCount"
    int praisedCount = 0;  // "praisedCount"
    int rankNo = 0;        // "rankNo"
    int number = 0;        // "number"
    bool myGroup = false;  // same groupSeq and groupName as "myGroupRankInfo"
};

// One member of the own group in that rank.
struct KTVOCORE_EXPORT userGroupInfo {
    userGroupInfo();
    ~userGroupInfo();
    userGroupInfo(const userGroupInfo& other);
    userGroupInfo(userGroupInfo&& other) noexcept;
    userGroupInfo& operator=(const userGroupInfo& other);
    userGroupInfo& operator=(userGroupInfo&& other) noexcept;

    QString userId;             // "userId"
    QString userName;           // "userName"
    QString userAvatar;         // "userAvatar"
    int coinCount = 0;          // "coinCount"
    int praisedCount = 0;       // "praisedCount"
    int myUserGroupRankNo = 0;  // own entry on a student client only
};

// Payload of the group PK rank acknowledgement. The record does not own the
// lists: the receiver that consumes the payload deletes both lists and the
// record. Copies share the pointers.
struct KTVOCORE_EXPORT rankData {
    rankData();

    QList<pkGroupInfo>* rankGroups = nullptr;          // "rankGroups"
    QList<userGroupInfo>* myUserGroupRanks = nullptr;  // "myUserGroupRanks"
};

// One red packet of the list acknowledgement; payload of award and give events.
struct KTVOCORE_EXPORT RedPacketsInfo {
    RedPacketsInfo();
    ~RedPacketsInfo();
    RedPacketsInfo(const RedPacketsInfo& other);
    RedPacketsInfo(RedPacketsInfo&& other) noexcept;
    RedPacketsInfo& operator=(const RedPacketsInfo& other);
    RedPacketsInfo& operator=(RedPacketsInfo&& other) noexcept;

    qint64 seq = 0;         // "seq"
    qint64 ts = 0;          // "ts"
    QString redPacketType;  // "redPacketType", e.g. "RANDOM"
};

// One target group of a red packet.
struct KTVOCORE_EXPORT RedPacketsSubject {
    RedPacketsSubject();
    ~RedPacketsSubject();
    RedPacketsSubject(const RedPacketsSubject& other);
    RedPacketsSubject(RedPacketsSubject&& other) noexcept;
    RedPacketsSubject& operator=(const RedPacketsSubject& other);
    RedPacketsSubject& operator=(RedPacketsSubject&& other) noexcept;

    // "WHOLE", "EXAM_RECENT_CORRECT", "EXAM_CORRECT_RATE_100", "EXAM_CORRECT_RATE_80"
    QString subjectType;
    QString reservedText;
    int spareNumber = 0;
};

// One row of a red-packet result page.
struct KTVOCORE_EXPORT RedPacketResults {
    RedPacketResults();
    ~RedPacketResults();
    RedPacketResults(const RedPacketResults& other);
    RedPacketResults(RedPacketResults&& other) noexcept;
    RedPacketResults& operator=(const RedPacketResults& other);
    RedPacketResults& operator=(RedPacketResults&& other) noexcept;

    bool bestLuck = false;  // "bestLuck"
    int grabCoin = 0;       // "grabCoin"
    qint64 grabTS = 0;      // "grabTS"
    QString username;       // "username"
};

// Payload of the red-packet result acknowledgement.
struct KTVOCORE_EXPORT RedPacketResultsPage {
    RedPacketResultsPage();
    ~RedPacketResultsPage();
    RedPacketResultsPage(const RedPacketResultsPage& other);
    RedPacketResultsPage(RedPacketResultsPage&& other) noexcept;
    RedPacketResultsPage& operator=(const RedPacketResultsPage& other);
    RedPacketResultsPage& operator=(RedPacketResultsPage&& other) noexcept;

    int spareNumber = 0;
    int grabStuCount = 0;             // "grabStuCount"
    int awardStuCount = 0;            // "awardStuCount"
    int grabCoinAmount = 0;           // "grabCoinAmount"
    int awardCoinAmount = 0;          // "awardCoinAmount"
    int pageNum = 0;                  // "pageNum"
    int totalPage = 0;                // "totalPage"
    QList<RedPacketResults> results;  // "redPacketResults"
};

// A user's virtual commodities; only the first portrait widget and medal count.
struct KTVOCORE_EXPORT VirtualCommodity {
    VirtualCommodity();
    ~VirtualCommodity();
    VirtualCommodity(const VirtualCommodity& other);
    VirtualCommodity(VirtualCommodity&& other) noexcept;
    VirtualCommodity& operator=(const VirtualCommodity& other);
    VirtualCommodity& operator=(VirtualCommodity&& other) noexcept;

    QString userId;             // "userId"
    QString portraitWidgetImg;  // "commodityImg" of the first "portraitWidgets"
    QString medalName;          // "commodityName" of the first "medals"
    QString medalImg;           // "commodityImg" of the first "medals"
};

// Payload of the refresh-commodity event.
struct KTVOCORE_EXPORT RefreshVirtualCommodity {
    RefreshVirtualCommodity();
    ~RefreshVirtualCommodity();
    RefreshVirtualCommodity(const RefreshVirtualCommodity& other);
    RefreshVirtualCommodity(RefreshVirtualCommodity&& other) noexcept;
    RefreshVirtualCommodity& operator=(const RefreshVirtualCommodity& other);
    RefreshVirtualCommodity& operator=(RefreshVirtualCommodity&& other) noexcept;

    QStringList commodityTypes;  // "commodityTypes"
    VirtualCommodity commodity;
};

// One skin of the skin panel.
struct KTVOCORE_EXPORT userSkinInfo {
    userSkinInfo();
    ~userSkinInfo();
    userSkinInfo(const userSkinInfo& other);
    userSkinInfo(userSkinInfo&& other) noexcept;
    userSkinInfo& operator=(const userSkinInfo& other);
    userSkinInfo& operator=(userSkinInfo&& other) noexcept;

    int goodsId = -1;   // "goodsId"
    QString goodsKey;   // "goodsKey"
    QString color1;     // "color1"
    QString goodsName;  // "goodsName"
    QString skinUrl;    // "skinUrl"
    QString skinMd5;    // "skinMd5"
    // Kept by the skin panel.
    int spareNumber1 = 0;
    int spareNumber2 = -1;
    bool spareFlag1 = false;
    bool spareFlag2 = false;
    bool spareFlag3 = false;
    QString reservedText;
};

// One tutor of the roster.
struct KTVOCORE_EXPORT TutorInfo {
    TutorInfo();
    ~TutorInfo();
    TutorInfo(const TutorInfo& other);
    TutorInfo(TutorInfo&& other) noexcept;
    TutorInfo& operator=(const TutorInfo& other);
    TutorInfo& operator=(TutorInfo&& other) noexcept;

    QString userId;  // "userId"
    QString name;    // "name"
    QString avatar;  // "avatar"
};

// One student row of the roster.
struct KTVOCORE_EXPORT StudentStatise {
    StudentStatise();
    ~StudentStatise();
    StudentStatise(const StudentStatise& other);
    StudentStatise(StudentStatise&& other) noexcept;
    StudentStatise& operator=(const StudentStatise& other);
    StudentStatise& operator=(StudentStatise&& other) noexcept;

    QString name;                       // "name"
    bool online = false;                // "online"
    QString signOnState;                // "signOnState"
    int praiseCount = 0;                // "praiseCount"
    int coinCount = 0;                  // "coinCount"
    int examSubmitCount = 0;            // "examSubmitCount"
    int examCorrectCount = 0;           // "examCorrectCount"
    QString version;                    // "version"
    bool shouldUpgradeVersion = false;  // "shouldUpgradeVersion"
    QString ua;                         // "ua"
};

// One page of the muster roster (roll call).
struct KTVOCORE_EXPORT MusterRosterInfo {
    MusterRosterInfo();
    ~MusterRosterInfo();
    MusterRosterInfo(const MusterRosterInfo& other);
    MusterRosterInfo(MusterRosterInfo&& other) noexcept;
    MusterRosterInfo& operator=(const MusterRosterInfo& other);
    MusterRosterInfo& operator=(MusterRosterInfo&& other) noexcept;

    int stuCount = 0;                       // "stuCount"
    int onlineStuCount = 0;                 // "onlineStuCount"
    int signOnCount = 0;                    // "signOnCount"
    int examCount = 0;                      // "examCount"
    int totalPage = 0;                      // "totalPage"
    QList<TutorInfo> tutors;                // "tutors"
    QList<StudentStatise> studentStatises;  // "studentStatises"
};

// The class timer.
struct KTVOCORE_EXPORT TimerInfo {
    TimerInfo();
    ~TimerInfo();
    TimerInfo(const TimerInfo& other);
    TimerInfo(TimerInfo&& other) noexcept;
    TimerInfo& operator=(const TimerInfo& other);
    TimerInfo& operator=(TimerInfo&& other) noexcept;

    QString timerStatus;           // "timerStatus"
    int timerRemainSeconds = 0;    // "timerRemainSeconds"
    int timerSettingDuration = 0;  // "timerSettingDuration"
};

// The random selection.
struct KTVOCORE_EXPORT RandomSelectionInfo {
    RandomSelectionInfo();
    ~RandomSelectionInfo();
    RandomSelectionInfo(const RandomSelectionInfo& other);
    RandomSelectionInfo& operator=(const RandomSelectionInfo& other);

    // Closes the selection and forgets the names; the selected user stays.
    void clear();

    bool selectorOpen = false;         // "selectorOpen"
    KtUserInfo selectorUser;           // "selectorUser", id from "selectorUserId"
    QStringList selectorUserAllNames;  // "selectorUserAllNames"
};

Q_DECLARE_METATYPE(RankUserInfo)
Q_DECLARE_METATYPE(RankInfo)
Q_DECLARE_METATYPE(pkGroupInfo)
Q_DECLARE_METATYPE(userGroupInfo)
Q_DECLARE_METATYPE(rankData)
Q_DECLARE_METATYPE(RedPacketsInfo)
Q_DECLARE_METATYPE(RedPacketsSubject)
Q_DECLARE_METATYPE(RedPacketResults)
Q_DECLARE_METATYPE(RedPacketResultsPage)
Q_DECLARE_METATYPE(VirtualCommodity)
Q_DECLARE_METATYPE(RefreshVirtualCommodity)
Q_DECLARE_METATYPE(userSkinInfo)
Q_DECLARE_METATYPE(TutorInfo)
Q_DECLARE_METATYPE(StudentStatise)
Q_DECLARE_METATYPE(MusterRosterInfo)
Q_DECLARE_METATYPE(TimerInfo)
Q_DECLARE_METATYPE(RandomSelectionInfo)

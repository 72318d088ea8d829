#pragma once

#include "ktvocore_global.h"
#include "records/courseinfo.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Student groups of small classes and team classes, the drill room, lecturers
// of the group view, the video PK between two groups, opened voices and the
// recorded media of users. Member order, types and defaults are shared with
// the other libraries.

// One page of connected users.
struct KTVOCORE_EXPORT StudentPage {
    StudentPage();
    ~StudentPage();
    StudentPage(const StudentPage& other);
    StudentPage(StudentPage&& other) noexcept;
    StudentPage& operator=(const StudentPage& other);
    StudentPage& operator=(StudentPage&& other) noexcept;

    int currPageNum = 1;                // "currPageNum"
    QList<StudentGroup> studentGroups;  // "studentGroups"; the users are not owned
};

// Payload of the group-allocation status acknowledgement.
struct KTVOCORE_EXPORT GroupAllocateStatusInfo {
    GroupAllocateStatusInfo();
    ~GroupAllocateStatusInfo();
    GroupAllocateStatusInfo(const GroupAllocateStatusInfo& other);
    GroupAllocateStatusInfo& operator=(const GroupAllocateStatusInfo& other);

    bool showGroupPanel = false;                 // "showGroupPanel"
    bool openManualChooseGroup = false;          // "openManualChooseGroup"
    QList<StudentGroup> allocatedStudentGroups;  // "allocatedStudentGroups"
    StudentGroup selectedStudentGroup;           // "selectedStudentGroup"
    int groupStudentCapacity = 6;                // "groupStudentCapacity"
    qint64 standardStartTime = 0;                // "standardStartTime"
    qint64 time = 0;                             // "time"
};

// Payload of the choose-group acknowledgement and events.
struct KTVOCORE_EXPORT ChooseAllocatedGroupInfo {
    ChooseAllocatedGroupInfo();
    ~ChooseAllocatedGroupInfo();
    ChooseAllocatedGroupInfo(const ChooseAllocatedGroupInfo& other);
    ChooseAllocatedGroupInfo(ChooseAllocatedGroupInfo&& other) noexcept;
    ChooseAllocatedGroupInfo& operator=(const ChooseAllocatedGroupInfo& other);
    ChooseAllocatedGroupInfo& operator=(ChooseAllocatedGroupInfo&& other) noexcept;

    QString userId;                    // "userId"
    QString name;                      // "name"
    QString avatar;                    // "avatar"
    int leaveGroupSeq = -1;            // "leaveGroupSeq", -1 for none
    int allocatedGroupSeq = -1;        // "allocatedGroupSeq", -1 for none
    int allocatedGroupSeatIndex = -1;  // "allocatedGroupSeatIndex", -1 for none
};

// Payload of the cancel-group events.
struct KTVOCORE_EXPORT CancelAllocatedGroupInfo {
    CancelAllocatedGroupInfo();
    ~CancelAllocatedGroupInfo();
    CancelAllocatedGroupInfo(const CancelAllocatedGroupInfo& other);
    CancelAllocatedGroupInfo(CancelAllocatedGroupInfo&& other) noexcept;
    CancelAllocatedGroupInfo& operator=(const CancelAllocatedGroupInfo& other);
    CancelAllocatedGroupInfo& operator=(CancelAllocatedGroupInfo&& other) noexcept;

    QString userId;                    // "userId"
    int cancelAllocatedGroupSeq = -1;  // "cancelAllocatedGroupSeq", -1 for none
};

// Payload of the join-group events.
struct KTVOCORE_EXPORT JoinAllocatedGroupInfo {
    JoinAllocatedGroupInfo();
    ~JoinAllocatedGroupInfo();
    JoinAllocatedGroupInfo(const JoinAllocatedGroupInfo& other);
    JoinAllocatedGroupInfo(JoinAllocatedGroupInfo&& other);
    JoinAllocatedGroupInfo& operator=(const JoinAllocatedGroupInfo& other);
    JoinAllocatedGroupInfo& operator=(JoinAllocatedGroupInfo&& other);

    QString groupAliasName;                    // "groupAliasName"
    QString confirmAllocatedGroupAheadUserId;  // "confirmAllocatedGroupAheadUserId"
    int allocatedGroupSeatIndex = -1;          // "allocatedGroupSeatIndex", -1 for none
    KtUserInfo user;                           // the joining user
};

// The drill room of the own user.
struct KTVOCORE_EXPORT DrillRoomActivityInfo {
    DrillRoomActivityInfo();
    ~DrillRoomActivityInfo();
    DrillRoomActivityInfo(const DrillRoomActivityInfo& other);
    DrillRoomActivityInfo(DrillRoomActivityInfo&& other) noexcept;
    DrillRoomActivityInfo& operator=(const DrillRoomActivityInfo& other);
    DrillRoomActivityInfo& operator=(DrillRoomActivityInfo&& other) noexcept;

    QString roomRealm;              // "roomRealm"
    bool inDrillRoom = false;       // "inDrillRoom"
    bool hasAppliedToJoin = false;  // "hasAppliedToJoin"
    qint64 ts = 0;                  // "ts"
    int studentCapacity = 0;        // "studentCapacity"
    bool onTeacherVideo = true;     // "onTeacherVideo"
    bool onTeacherMic = true;       // "onTeacherMic"
};

// One seat of a drill room.
struct KTVOCORE_EXPORT DrillRoomSeatInfo {
    DrillRoomSeatInfo();
    ~DrillRoomSeatInfo();
    DrillRoomSeatInfo(const DrillRoomSeatInfo& other);
    DrillRoomSeatInfo(DrillRoomSeatInfo&& other);
    DrillRoomSeatInfo& operator=(const DrillRoomSeatInfo& other);
    DrillRoomSeatInfo& operator=(DrillRoomSeatInfo&& other);

    QString seatName;       // "seatName"
    bool occupied = false;  // "occupied"
    QString userId;         // "userId"
    KtUserInfo userInfo;    // "userInfo"
};

// One applicant of a drill room, or one entry of a name list.
struct KTVOCORE_EXPORT StudentNameItemInfo {
    StudentNameItemInfo();
    ~StudentNameItemInfo();
    StudentNameItemInfo(const StudentNameItemInfo& other);
    StudentNameItemInfo(StudentNameItemInfo&& other) noexcept;
    StudentNameItemInfo& operator=(const StudentNameItemInfo& other);
    StudentNameItemInfo& operator=(StudentNameItemInfo&& other) noexcept;

    QString userId;    // "userId"
    QString username;  // "username"
};

// One lecturer of the switch-group-view acknowledgement.
struct KTVOCORE_EXPORT LecturerInfo {
    LecturerInfo();
    ~LecturerInfo();
    LecturerInfo(const LecturerInfo& other);
    LecturerInfo(LecturerInfo&& other) noexcept;
    LecturerInfo& operator=(const LecturerInfo& other);
    LecturerInfo& operator=(LecturerInfo&& other) noexcept;

    QString userId;          // "userId"
    QString username;        // "username"
    QString role;            // "role", e.g. "TUTOR"
    int onlineStuCount = 0;  // "onlineStuCount"
    int stuCount = 0;        // "stuCount"
};

// One user of a PK side.
struct KTVOCORE_EXPORT PKUserExtraInfo {
    PKUserExtraInfo();
    ~PKUserExtraInfo();
    PKUserExtraInfo(const PKUserExtraInfo& other);
    PKUserExtraInfo(PKUserExtraInfo&& other) noexcept;
    PKUserExtraInfo& operator=(const PKUserExtraInfo& other);
    PKUserExtraInfo& operator=(PKUserExtraInfo&& other) noexcept;

    QString userId;            // "userId"
    QString name;              // "name"
    QString avatar;            // "avatar"
    bool online = false;       // "online"
    bool onMic = false;        // "onMic"
    bool onVideo = false;      // "onVideo"
    int seat = 0;              // "seat"
    int incThumbUp = 0;        // "incThumbUp"
    int incCoin = 0;           // the coin increment
    int initThumbUpCount = 0;  // "initThumbUpCount"
    int initCoinCount = 0;     // "initCoinCount"
    int thumbUp = 0;           // "thumbUp"
    int coinCount = 0;         // "coinCount"
    int joinTime = 0;          // "joinTime"
};

// Both sides of a PK.
struct KTVOCORE_EXPORT PKWholeInfo {
    PKWholeInfo();
    ~PKWholeInfo();
    PKWholeInfo(const PKWholeInfo& other);
    PKWholeInfo(PKWholeInfo&& other) noexcept;
    PKWholeInfo& operator=(const PKWholeInfo& other);
    PKWholeInfo& operator=(PKWholeInfo&& other) noexcept;

    int pkId = -1;                      // "pkId", -1 for none
    QList<PKUserExtraInfo> leftUsers;   // "leftUsers"
    QList<PKUserExtraInfo> rightUsers;  // "rightUsers"
    QString failTips;                   // "failTips"
};

// Payload of the PK basic-information, state and result messages.
struct KTVOCORE_EXPORT PKBasicInfo {
    PKBasicInfo();
    ~PKBasicInfo();
    PKBasicInfo(const PKBasicInfo& other);
    PKBasicInfo(PKBasicInfo&& other) noexcept;
    PKBasicInfo& operator=(const PKBasicInfo& other);
    PKBasicInfo& operator=(PKBasicInfo&& other) noexcept;

    QString state;           // "state"
    QString uiState;         // "uiState"
    QString leftGroupName;   // "leftGroupName"
    QString rightGroupName;  // "rightGroupName"
    qint64 beginTime = 0;    // "beginTime"
    qint64 endTime = 0;      // "endTime"
    int pkId = -1;           // "pkId", -1 for none
    int vsCount = 0;         // "vsCount"
    // Not owned: allocated with new by the signalling library when the message
    // lists users, deleted by the receiver. Copies share the pointer.
    PKWholeInfo* wholeInfo = nullptr;
};

// Payload of the voice-open acknowledgement.
struct KTVOCORE_EXPORT AppletUserIdsInfo {
    AppletUserIdsInfo();
    ~AppletUserIdsInfo();
    AppletUserIdsInfo(const AppletUserIdsInfo& other);
    AppletUserIdsInfo(AppletUserIdsInfo&& other) noexcept;
    AppletUserIdsInfo& operator=(const AppletUserIdsInfo& other);
    AppletUserIdsInfo& operator=(AppletUserIdsInfo&& other) noexcept;

    int requestValue = -1;      // the number the request carried
    QStringList appletUserIds;  // "appletUserIds"
};

// State of one entry of the client's student list.
struct KTVOCORE_EXPORT studentStatusInfo {
    studentStatusInfo();

    bool chatForbidden = false;  // id is in the classroom's forbidden-chat list
    bool stateB = false;         // kept by the student list
    bool handsUp = false;
    bool onTable = false;
    bool onRtVoice = false;
};

// One user's recorded media of a recorded (imitation) live lesson.
struct KTVOCORE_EXPORT UserVedioInfo {
    UserVedioInfo();
    ~UserVedioInfo();
    UserVedioInfo(const UserVedioInfo& other);
    UserVedioInfo(UserVedioInfo&& other) noexcept;
    UserVedioInfo& operator=(const UserVedioInfo& other);
    UserVedioInfo& operator=(UserVedioInfo&& other) noexcept;

    QString userId;        // "userId"
    QString role;          // "role"
    QString liveVideoUrl;  // "liveVideoUrl"
    int liveProgress = 0;  // "liveProgress"
};

Q_DECLARE_METATYPE(StudentPage)
Q_DECLARE_METATYPE(GroupAllocateStatusInfo)
Q_DECLARE_METATYPE(ChooseAllocatedGroupInfo)
Q_DECLARE_METATYPE(CancelAllocatedGroupInfo)
Q_DECLARE_METATYPE(JoinAllocatedGroupInfo)
Q_DECLARE_METATYPE(DrillRoomActivityInfo)
Q_DECLARE_METATYPE(DrillRoomSeatInfo)
Q_DECLARE_METATYPE(StudentNameItemInfo)
Q_DECLARE_METATYPE(LecturerInfo)
Q_DECLARE_METATYPE(PKUserExtraInfo)
Q_DECLARE_METATYPE(PKWholeInfo)
Q_DECLARE_METATYPE(PKBasicInfo)
Q_DECLARE_METATYPE(AppletUserIdsInfo)
Q_DECLARE_METATYPE(studentStatusInfo)
Q_DECLARE_METATYPE(UserVedioInfo)

#include "records/grouprecords.h"

// ---- StudentPage
StudentPage::StudentPage() = default;
StudentPage::~StudentPage() = default;
StudentPage::StudentPage(const StudentPage& other) = default;
StudentPage::StudentPage(StudentPage&& other) noexcept = default;
StudentPage& StudentPage::operator=(const StudentPage& other) = default;
StudentPage& StudentPage::operator=(StudentPage&& other) noexcept = default;

// ---- GroupAllocateStatusInfo
GroupAllocateStatusInfo::GroupAllocateStatusInfo() = default;
GroupAllocateStatusInfo::~GroupAllocateStatusInfo() = default;
GroupAllocateStatusInfo::GroupAllocateStatusInfo(const GroupAllocateStatusInfo& other) = default;
GroupAllocateStatusInfo& GroupAllocateStatusInfo::operator=(const GroupAllocateStatusInfo& other) =
    default;

// ---- ChooseAllocatedGroupInfo
ChooseAllocatedGroupInfo::ChooseAllocatedGroupInfo() = default;
ChooseAllocatedGroupInfo::~ChooseAllocatedGroupInfo() = default;
ChooseAllocatedGroupInfo::ChooseAllocatedGroupInfo(const ChooseAllocatedGroupInfo& other) = default;
ChooseAllocatedGroupInfo::ChooseAllocatedGroupInfo(ChooseAllocatedGroupInfo&& other) noexcept =
    default;
ChooseAllocatedGroupInfo& ChooseAllocatedGroupInfo::operator=(
    const ChooseAllocatedGroupInfo& other) = default;
ChooseAllocatedGroupInfo& ChooseAllocatedGroupInfo::operator=(
    ChooseAllocatedGroupInfo&& other) noexcept = default;

// ---- CancelAllocatedGroupInfo
CancelAllocatedGroupInfo::CancelAllocatedGroupInfo() = default;
CancelAllocatedGroupInfo::~CancelAllocatedGroupInfo() = default;
CancelAllocatedGroupInfo::CancelAllocatedGroupInfo(const CancelAllocatedGroupInfo& other) = default;
CancelAllocatedGroupInfo::CancelAllocatedGroupInfo(CancelAllocatedGroupInfo&& other) noexcept =
    default;
CancelAllocatedGroupInfo& CancelAllocatedGroupInfo::operator=(
    const CancelAllocatedGroupInfo& other) = default;
CancelAllocatedGroupInfo& CancelAllocatedGroupInfo::operator=(
    CancelAllocatedGroupInfo&& other) noexcept = default;

// ---- JoinAllocatedGroupInfo
JoinAllocatedGroupInfo::JoinAllocatedGroupInfo() = default;
JoinAllocatedGroupInfo::~JoinAllocatedGroupInfo() = default;
JoinAllocatedGroupInfo::JoinAllocatedGroupInfo(const JoinAllocatedGroupInfo& other) = default;
JoinAllocatedGroupInfo::JoinAllocatedGroupInfo(JoinAllocatedGroupInfo&& other) = default;
JoinAllocatedGroupInfo& JoinAllocatedGroupInfo::operator=(const JoinAllocatedGroupInfo& other) =
    default;
JoinAllocatedGroupInfo& JoinAllocatedGroupInfo::operator=(JoinAllocatedGroupInfo&& other) = default;

// ---- DrillRoomActivityInfo
DrillRoomActivityInfo::DrillRoomActivityInfo() = default;
DrillRoomActivityInfo::~DrillRoomActivityInfo() = default;
DrillRoomActivityInfo::DrillRoomActivityInfo(const DrillRoomActivityInfo& other) = default;
DrillRoomActivityInfo::DrillRoomActivityInfo(DrillRoomActivityInfo&& other) noexcept = default;
DrillRoomActivityInfo& DrillRoomActivityInfo::operator=(const DrillRoomActivityInfo& other) =
    default;
DrillRoomActivityInfo& DrillRoomActivityInfo::operator=(DrillRoomActivityInfo&& other) noexcept =
    default;

// ---- DrillRoomSeatInfo
DrillRoomSeatInfo::DrillRoomSeatInfo() = default;
DrillRoomSeatInfo::~DrillRoomSeatInfo() = default;
DrillRoomSeatInfo::DrillRoomSeatInfo(const DrillRoomSeatInfo& other) = default;
DrillRoomSeatInfo::DrillRoomSeatInfo(DrillRoomSeatInfo&& other) = default;
DrillRoomSeatInfo& DrillRoomSeatInfo::operator=(const DrillRoomSeatInfo& other) = default;
DrillRoomSeatInfo& DrillRoomSeatInfo::operator=(DrillRoomSeatInfo&& other) = default;

// ---- StudentNameItemInfo
StudentNameItemInfo::StudentNameItemInfo() = default;
StudentNameItemInfo::~StudentNameItemInfo() = default;
StudentNameItemInfo::StudentNameItemInfo(const StudentNameItemInfo& other) = default;
StudentNameItemInfo::StudentNameItemInfo(StudentNameItemInfo&& other) noexcept = default;
StudentNameItemInfo& StudentNameItemInfo::operator=(const StudentNameItemInfo& other) = default;
StudentNameItemInfo& StudentNameItemInfo::operator=(StudentNameItemInfo&& other) noexcept = default;

// ---- LecturerInfo
LecturerInfo::LecturerInfo() = default;
LecturerInfo::~LecturerInfo() = default;
LecturerInfo::LecturerInfo(const LecturerInfo& other) = default;
LecturerInfo::LecturerInfo(LecturerInfo&& other) noexcept = default;
LecturerInfo& LecturerInfo::operator=(const LecturerInfo& other) = default;
LecturerInfo& LecturerInfo::operator=(LecturerInfo&& other) noexcept = default;

// ---- PKUserExtraInfo
PKUserExtraInfo::PKUserExtraInfo() = default;
PKUserExtraInfo::~PKUserExtraInfo() = default;
PKUserExtraInfo::PKUserExtraInfo(const PKUserExtraInfo& other) = default;
PKUserExtraInfo::PKUserExtraInfo(PKUserExtraInfo&& other) noexcept = default;
PKUserExtraInfo& PKUserExtraInfo::operator=(const PKUserExtraInfo& other) = default;
PKUserExtraInfo& PKUserExtraInfo::operator=(PKUserExtraInfo&& other) noexcept = default;

// ---- PKWholeInfo
PKWholeInfo::PKWholeInfo() = default;
PKWholeInfo::~PKWholeInfo() = default;
PKWholeInfo::PKWholeInfo(const PKWholeInfo& other) = default;
PKWholeInfo::PKWholeInfo(PKWholeInfo&& other) noexcept = default;
PKWholeInfo& PKWholeInfo::operator=(const PKWholeInfo& other) = default;
PKWholeInfo& PKWholeInfo::operator=(PKWholeInfo&& other) noexcept = default;

// ---- PKBasicInfo
PKBasicInfo::PKBasicInfo() = default;
PKBasicInfo::~PKBasicInfo() = default;
PKBasicInfo::PKBasicInfo(const PKBasicInfo& other) = default;
PKBasicInfo::PKBasicInfo(PKBasicInfo&& other) noexcept = default;
PKBasicInfo& PKBasicInfo::operator=(const PKBasicInfo& other) = default;
PKBasicInfo& PKBasicInfo::operator=(PKBasicInfo&& other) noexcept = default;

// ---- AppletUserIdsInfo
AppletUserIdsInfo::AppletUserIdsInfo() = default;
AppletUserIdsInfo::~AppletUserIdsInfo() = default;
AppletUserIdsInfo::AppletUserIdsInfo(const AppletUserIdsInfo& other) = default;
AppletUserIdsInfo::AppletUserIdsInfo(AppletUserIdsInfo&& other) noexcept = default;
AppletUserIdsInfo& AppletUserIdsInfo::operator=(const AppletUserIdsInfo& other) = default;
AppletUserIdsInfo& AppletUserIdsInfo::operator=(AppletUserIdsInfo&& other) noexcept = default;

// ---- studentStatusInfo
studentStatusInfo::studentStatusInfo() = default;

// ---- UserVedioInfo
UserVedioInfo::UserVedioInfo() = default;
UserVedioInfo::~UserVedioInfo() = default;
UserVedioInfo::UserVedioInfo(const UserVedioInfo& other) = default;
UserVedioInfo::UserVedioInfo(UserVedioInfo&& other) noexcept = default;
UserVedioInfo& UserVedioInfo::operator=(const UserVedioInfo& other) = default;
UserVedioInfo& UserVedioInfo::operator=(UserVedioInfo&& other) noexcept = default;

#include "records/rankrecords.h"

// ---- RankUserInfo
RankUserInfo::RankUserInfo() = default;
RankUserInfo::~RankUserInfo() = default;
RankUserInfo::RankUserInfo(const RankUserInfo& other) = default;
RankUserInfo::RankUserInfo(RankUserInfo&& other) noexcept = default;
RankUserInfo& RankUserInfo::operator=(const RankUserInfo& other) = default;
RankUserInfo& RankUserInfo::operator=(RankUserInfo&& other) noexcept = default;

// ---- RankInfo
RankInfo::RankInfo() = default;
RankInfo::~RankInfo() = default;
RankInfo::RankInfo(const RankInfo& other) = default;
RankInfo::RankInfo(RankInfo&& other) noexcept = default;
RankInfo& RankInfo::operator=(const RankInfo& other) = default;
RankInfo& RankInfo::operator=(RankInfo&& other) noexcept = default;

// ---- pkGroupInfo
pkGroupInfo::pkGroupInfo() = default;
pkGroupInfo::~pkGroupInfo() = default;
pkGroupInfo::pkGroupInfo(const pkGroupInfo& other) = default;
pkGroupInfo::pkGroupInfo(pkGroupInfo&& other) noexcept = default;
pkGroupInfo& pkGroupInfo::operator=(const pkGroupInfo& other) = default;
pkGroupInfo& pkGroupInfo::operator=(pkGroupInfo&& other) noexcept = default;

// ---- userGroupInfo
userGroupInfo::userGroupInfo() = default;
userGroupInfo::~userGroupInfo() = default;
userGroupInfo::userGroupInfo(const userGroupInfo& other) = default;
userGroupInfo::userGroupInfo(userGroupInfo&& other) noexcept = default;
userGroupInfo& userGroupInfo::operator=(const userGroupInfo& other) = default;
userGroupInfo& userGroupInfo::operator=(userGroupInfo&& other) noexcept = default;

// ---- rankData
rankData::rankData() = default;

// ---- RedPacketsInfo
RedPacketsInfo::RedPacketsInfo() = default;
RedPacketsInfo::~RedPacketsInfo() = default;
RedPacketsInfo::RedPacketsInfo(const RedPacketsInfo& other) = default;
RedPacketsInfo::RedPacketsInfo(RedPacketsInfo&& other) noexcept = default;
RedPacketsInfo& RedPacketsInfo::operator=(const RedPacketsInfo& other) = default;
RedPacketsInfo& RedPacketsInfo::operator=(RedPacketsInfo&& other) noexcept = default;

// ---- RedPacketsSubject
RedPacketsSubject::RedPacketsSubject() = default;
RedPacketsSubject::~RedPacketsSubject() = default;
RedPacketsSubject::RedPacketsSubject(const RedPacketsSubject& other) = default;
RedPacketsSubject::RedPacketsSubject(RedPacketsSubject&& other) noexcept = default;
RedPacketsSubject& RedPacketsSubject::operator=(const RedPacketsSubject& other) = default;
RedPacketsSubject& RedPacketsSubject::operator=(RedPacketsSubject&& other) noexcept = default;

// ---- RedPacketResults
RedPacketResults::RedPacketResults() = default;
RedPacketResults::~RedPacketResults() = default;
RedPacketResults::RedPacketResults(const RedPacketResults& other) = default;
RedPacketResults::RedPacketResults(RedPacketResults&& other) noexcept = default;
RedPacketResults& RedPacketResults::operator=(const RedPacketResults& other) = default;
RedPacketResults& RedPacketResults::operator=(RedPacketResults&& other) noexcept = default;

// ---- RedPacketResultsPage
RedPacketResultsPage::RedPacketResultsPage() = default;
RedPacketResultsPage::~RedPacketResultsPage() = default;
RedPacketResultsPage::RedPacketResultsPage(const RedPacketResultsPage& other) = default;
RedPacketResultsPage::RedPacketResultsPage(RedPacketResultsPage&& other) noexcept = default;
RedPacketResultsPage& RedPacketResultsPage::operator=(const RedPacketResultsPage& other) = default;
RedPacketResultsPage& RedPacketResultsPage::operator=(RedPacketResultsPage&& other) noexcept =
    default;

// ---- VirtualCommodity
VirtualCommodity::VirtualCommodity() = default;
VirtualCommodity::~VirtualCommodity() = default;
VirtualCommodity::VirtualCommodity(const VirtualCommodity& other) = default;
VirtualCommodity::VirtualCommodity(VirtualCommodity&& other) noexcept = default;
VirtualCommodity& VirtualCommodity::operator=(const VirtualCommodity& other) = default;
VirtualCommodity& VirtualCommodity::operator=(VirtualCommodity&& other) noexcept = default;

// ---- RefreshVirtualCommodity
RefreshVirtualCommodity::RefreshVirtualCommodity() = default;
RefreshVirtualCommodity::~RefreshVirtualCommodity() = default;
RefreshVirtualCommodity::RefreshVirtualCommodity(const RefreshVirtualCommodity& other) = default;
RefreshVirtualCommodity::RefreshVirtualCommodity(RefreshVirtualCommodity&& other) noexcept =
    default;
RefreshVirtualCommodity& RefreshVirtualCommodity::operator=(const RefreshVirtualCommodity& other) =
    default;
RefreshVirtualCommodity& RefreshVirtualCommodity::operator=(
    RefreshVirtualCommodity&& other) noexcept = default;

// ---- userSkinInfo
userSkinInfo::userSkinInfo() = default;
userSkinInfo::~userSkinInfo() = default;
userSkinInfo::userSkinInfo(const userSkinInfo& other) = default;
userSkinInfo::userSkinInfo(userSkinInfo&& other) noexcept = default;
userSkinInfo& userSkinInfo::operator=(const userSkinInfo& other) = default;
userSkinInfo& userSkinInfo::operator=(userSkinInfo&& other) noexcept = default;

// ---- TutorInfo
TutorInfo::TutorInfo() = default;
TutorInfo::~TutorInfo() = default;
TutorInfo::TutorInfo(const TutorInfo& other) = default;
TutorInfo::TutorInfo(TutorInfo&& other) noexcept = default;
TutorInfo& TutorInfo::operator=(const TutorInfo& other) = default;
TutorInfo& TutorInfo::operator=(TutorInfo&& other) noexcept = default;

// ---- StudentStatise
StudentStatise::StudentStatise() = default;
StudentStatise::~StudentStatise() = default;
StudentStatise::StudentStatise(const StudentStatise& other) = default;
StudentStatise::StudentStatise(StudentStatise&& other) noexcept = default;
StudentStatise& StudentStatise::operator=(const StudentStatise& other) = default;
StudentStatise& StudentStatise::operator=(StudentStatise&& other) noexcept = default;

// ---- MusterRosterInfo
MusterRosterInfo::MusterRosterInfo() = default;
MusterRosterInfo::~MusterRosterInfo() = default;
MusterRosterInfo::MusterRosterInfo(const MusterRosterInfo& other) = default;
MusterRosterInfo::MusterRosterInfo(MusterRosterInfo&& other) noexcept = default;
MusterRosterInfo& MusterRosterInfo::operator=(const MusterRosterInfo& other) = default;
MusterRosterInfo& MusterRosterInfo::operator=(MusterRosterInfo&& other) noexcept = default;

// ---- TimerInfo
TimerInfo::TimerInfo() = default;
TimerInfo::~TimerInfo() = default;
TimerInfo::TimerInfo(const TimerInfo& other) = default;
TimerInfo::TimerInfo(TimerInfo&& other) noexcept = default;
TimerInfo& TimerInfo::operator=(const TimerInfo& other) = default;
TimerInfo& TimerInfo::operator=(TimerInfo&& other) noexcept = default;

// ---- RandomSelectionInfo
RandomSelectionInfo::RandomSelectionInfo() = default;
RandomSelectionInfo::~RandomSelectionInfo() = default;
RandomSelectionInfo::RandomSelectionInfo(const RandomSelectionInfo& other) = default;
RandomSelectionInfo& RandomSelectionInfo::operator=(const RandomSelectionInfo& other) = default;

void RandomSelectionInfo::clear() {
    selectorOpen = false;
    selectorUserAllNames.clear();
}

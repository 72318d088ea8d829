#include "cgrouproommanager.h"

#include "cgrouproomstudentiteminfo.h"
#include "session/ktvocore.h"
#include "standincalls.h"

namespace {
constexpr const char* kGroupRoomManagerClass = "CGroupRoomManager";
}

CGroupRoomManager* CGroupRoomManager::instance() {
    static CGroupRoomManager manager;
    return &manager;
}

void CGroupRoomManager::setDrillRoomId(const QString& id) {
    StandinCalls::stub(kGroupRoomManagerClass, "setDrillRoomId", id);
    m_drillRoomId = id;
}
void CGroupRoomManager::setInDrillRoom(bool in) {
    StandinCalls::stub(kGroupRoomManagerClass, "setInDrillRoom", in);
    m_inDrillRoom = in;
    // The hub and the areas below this one read the flag from the session.
    CKtVoCore::instance()->setInDrillRoom(in);
}
void CGroupRoomManager::resetStandin() {
    *this = CGroupRoomManager();
    CKtVoCore::instance()->setInDrillRoom(false);
}
void CGroupRoomManager::setDrillRoomOpened(bool opened) {
    StandinCalls::stub(kGroupRoomManagerClass, "setDrillRoomOpened", opened);
    m_drillRoomOpened = opened;
}
void CGroupRoomManager::setDoorExaming(bool examing) {
    StandinCalls::stub(kGroupRoomManagerClass, "setDoorExaming", examing);
    m_doorExaming = examing;
}
void CGroupRoomManager::startProgressTimer(qint64 elapsedMs) {
    StandinCalls::stub(kGroupRoomManagerClass, "startProgressTimer", elapsedMs);
}
void CGroupRoomManager::setApplyStatus(bool applied) {
    StandinCalls::stub(kGroupRoomManagerClass, "setApplyStatus", applied);
    m_applyStatus = applied;
}
void CGroupRoomManager::closeApplyConfirmMessage() {
    StandinCalls::stub(kGroupRoomManagerClass, "closeApplyConfirmMessage");
}
void CGroupRoomManager::showManagerStudentWidget(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kGroupRoomManagerClass, "showManagerStudentWidget", area, parent);
}
void CGroupRoomManager::showGroupRoomCreator(QWidget* parent, int groupCount,
                                             const QList<StudentNameItemInfo>& names) {
    StandinCalls::stub(kGroupRoomManagerClass, "showGroupRoomCreator", parent, groupCount,
                       names.size());
}
void CGroupRoomManager::closeGroupRoomCreator() {
    StandinCalls::stub(kGroupRoomManagerClass, "closeGroupRoomCreator");
}

void CGroupRoomManager::setApplyUserList(const QList<StudentNameItemInfo>& users) {
    StandinCalls::stub(kGroupRoomManagerClass, "setApplyUserList", users.size());
    m_applyUsers = users;
}
void CGroupRoomManager::addApplyUser(const StudentNameItemInfo& user) {
    StandinCalls::stub(kGroupRoomManagerClass, "addApplyUser", user.userId);
    m_applyUsers.append(user);
}
void CGroupRoomManager::removeApplyUsers(const QStringList& userIds) {
    StandinCalls::stub(kGroupRoomManagerClass, "removeApplyUsers", userIds);
    for (int i = m_applyUsers.size() - 1; i >= 0; --i)
        if (userIds.contains(m_applyUsers[i].userId)) m_applyUsers.removeAt(i);
}

void CGroupRoomManager::setSeatInfoList(const QList<DrillRoomSeatInfo>& seats) {
    StandinCalls::stub(kGroupRoomManagerClass, "setSeatInfoList", seats.size());
    m_seats = seats;
}
void CGroupRoomManager::updateSeatInfoList(const QList<DrillRoomSeatInfo>& seats) {
    StandinCalls::stub(kGroupRoomManagerClass, "updateSeatInfoList", seats.size());
    m_seats = seats;
}
void CGroupRoomManager::updateSeatUserInfo(const DrillRoomSeatInfo& seat) {
    StandinCalls::stub(kGroupRoomManagerClass, "updateSeatUserInfo", seat.seatName, seat.userId);
    for (DrillRoomSeatInfo& s : m_seats)
        if (s.seatName == seat.seatName) s = seat;
}
void CGroupRoomManager::removeSeatUsers(const QStringList& userIds) {
    StandinCalls::stub(kGroupRoomManagerClass, "removeSeatUsers", userIds);
    for (DrillRoomSeatInfo& s : m_seats) {
        if (s.userId.isEmpty() || !userIds.contains(s.userId)) continue;
        s.userId.clear();
        s.occupied = false;
        s.userInfo = KtUserInfo();
    }
}
void CGroupRoomManager::setSeatCount(int count) {
    StandinCalls::stub(kGroupRoomManagerClass, "setSeatCount", count);
    m_seatCount = GroupRoom::checkedCapacity(count);
}
int CGroupRoomManager::getFreeSeatCount() const {
    int free = 0;
    for (const DrillRoomSeatInfo& s : m_seats)
        if (!s.occupied) ++free;
    return free;
}
void CGroupRoomManager::setAutoJoin(bool on) {
    StandinCalls::stub(kGroupRoomManagerClass, "setAutoJoin", on);
    m_autoJoin = on;
}
void CGroupRoomManager::autoAgreeApplicants() {
    StandinCalls::stub(kGroupRoomManagerClass, "autoAgreeApplicants");
}

void CGroupRoomManager::setUserOnTable(const QString& userId, bool on) {
    StandinCalls::stub(kGroupRoomManagerClass, "setUserOnTable", userId, on);
}
void CGroupRoomManager::setUsersHandsUp(const HandsUpInfo& hands, bool up) {
    StandinCalls::stub(kGroupRoomManagerClass, "setUsersHandsUp", hands.userIds, up);
}
void CGroupRoomManager::showConnectTipPanel() {
    StandinCalls::stub(kGroupRoomManagerClass, "showConnectTipPanel");
}
void CGroupRoomManager::closeConnectTipPanel() {
    StandinCalls::stub(kGroupRoomManagerClass, "closeConnectTipPanel");
}
void CGroupRoomManager::clearDrillRoom() {
    StandinCalls::stub(kGroupRoomManagerClass, "clearDrillRoom");
}
void CGroupRoomManager::refreshSeatList() {
    StandinCalls::stub(kGroupRoomManagerClass, "refreshSeatList");
}
void CGroupRoomManager::requestExamCommittedList() {
    StandinCalls::stub(kGroupRoomManagerClass, "requestExamCommittedList");
}
void CGroupRoomManager::updateExamCommittedList(const ExamCommittedInfo&) {
    StandinCalls::stub(kGroupRoomManagerClass, "updateExamCommittedList", "ExamCommittedInfo");
}
void CGroupRoomManager::updateStudyModuleStatus(const StudyRoomModuleStatusInfo&) {
    StandinCalls::stub(kGroupRoomManagerClass, "updateStudyModuleStatus",
                       "StudyRoomModuleStatusInfo");
}
void CGroupRoomManager::clearStudyModuleStatus() {
    StandinCalls::stub(kGroupRoomManagerClass, "clearStudyModuleStatus");
}
void CGroupRoomManager::updateUserPraise(const QList<KtUserInfo>& users) {
    StandinCalls::stub(kGroupRoomManagerClass, "updateUserPraise", users.size());
}

bool CGroupRoomManager::isUserSeated(const QString& userId) const {
    if (userId.isEmpty()) return false;
    for (const DrillRoomSeatInfo& seat : m_seats)
        if (seat.occupied && seat.userId == userId) return true;
    return false;
}

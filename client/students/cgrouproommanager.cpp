#include "cgrouproommanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CGroupRoomManager";
}

CGroupRoomManager* CGroupRoomManager::instance() {
    static CGroupRoomManager manager;
    return &manager;
}

void CGroupRoomManager::setDrillRoomId(const QString& id) {
    StandinCalls::stub(kClass, "setDrillRoomId", id);
    m_drillRoomId = id;
}
void CGroupRoomManager::setInDrillRoom(bool in) {
    StandinCalls::stub(kClass, "setInDrillRoom", in);
    m_inDrillRoom = in;
}
void CGroupRoomManager::setDrillRoomOpened(bool opened) {
    StandinCalls::stub(kClass, "setDrillRoomOpened", opened);
    m_drillRoomOpened = opened;
}
void CGroupRoomManager::startProgressTimer(qint64 elapsedMs) {
    StandinCalls::stub(kClass, "startProgressTimer", elapsedMs);
}
void CGroupRoomManager::setApplyStatus(bool applied) {
    StandinCalls::stub(kClass, "setApplyStatus", applied);
    m_applyStatus = applied;
}
void CGroupRoomManager::closeApplyConfirmMessage() {
    StandinCalls::stub(kClass, "closeApplyConfirmMessage");
}
void CGroupRoomManager::showManagerStudentWidget(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kClass, "showManagerStudentWidget", area, parent);
}
void CGroupRoomManager::showGroupRoomCreator(QWidget* parent, int groupCount,
                                             const QList<StudentNameItemInfo>& names) {
    StandinCalls::stub(kClass, "showGroupRoomCreator", parent, groupCount, names.size());
}
void CGroupRoomManager::closeGroupRoomCreator() {
    StandinCalls::stub(kClass, "closeGroupRoomCreator");
}

void CGroupRoomManager::setApplyUserList(const QList<StudentNameItemInfo>& users) {
    StandinCalls::stub(kClass, "setApplyUserList", users.size());
    m_applyUsers = users;
}
void CGroupRoomManager::addApplyUser(const StudentNameItemInfo& user) {
    StandinCalls::stub(kClass, "addApplyUser", user.userId);
    m_applyUsers.append(user);
}
void CGroupRoomManager::removeApplyUsers(const QStringList& userIds) {
    StandinCalls::stub(kClass, "removeApplyUsers", userIds);
    for (int i = m_applyUsers.size() - 1; i >= 0; --i)
        if (userIds.contains(m_applyUsers[i].userId)) m_applyUsers.removeAt(i);
}

void CGroupRoomManager::setSeatInfoList(const QList<DrillRoomSeatInfo>& seats) {
    StandinCalls::stub(kClass, "setSeatInfoList", seats.size());
    m_seats = seats;
}
void CGroupRoomManager::updateSeatInfoList(const QList<DrillRoomSeatInfo>& seats) {
    StandinCalls::stub(kClass, "updateSeatInfoList", seats.size());
    m_seats = seats;
}
void CGroupRoomManager::updateSeatUserInfo(const DrillRoomSeatInfo& seat) {
    StandinCalls::stub(kClass, "updateSeatUserInfo", seat.seatName, seat.userId);
    for (DrillRoomSeatInfo& s : m_seats)
        if (s.seatName == seat.seatName) s = seat;
}
void CGroupRoomManager::removeSeatUsers(const QStringList& userIds) {
    StandinCalls::stub(kClass, "removeSeatUsers", userIds);
    for (DrillRoomSeatInfo& s : m_seats) {
        if (s.userId.isEmpty() || !userIds.contains(s.userId)) continue;
        s.userId.clear();
        s.occupied = false;
        s.userInfo = KtUserInfo();
    }
}
void CGroupRoomManager::setSeatCount(int count) {
    StandinCalls::stub(kClass, "setSeatCount", count);
    m_seatCount = count;
}

void CGroupRoomManager::setUserOnTable(const QString& userId, bool on) {
    StandinCalls::stub(kClass, "setUserOnTable", userId, on);
}
void CGroupRoomManager::setUsersHandsUp(const HandsUpInfo& hands, bool up) {
    StandinCalls::stub(kClass, "setUsersHandsUp", hands.userIds, up);
}
void CGroupRoomManager::showConnectTipPanel() {
    StandinCalls::stub(kClass, "showConnectTipPanel");
}
void CGroupRoomManager::closeConnectTipPanel() {
    StandinCalls::stub(kClass, "closeConnectTipPanel");
}
void CGroupRoomManager::clearDrillRoom() {
    StandinCalls::stub(kClass, "clearDrillRoom");
}
void CGroupRoomManager::refreshSeatList() {
    StandinCalls::stub(kClass, "refreshSeatList");
}
void CGroupRoomManager::requestExamCommittedList() {
    StandinCalls::stub(kClass, "requestExamCommittedList");
}
void CGroupRoomManager::updateExamCommittedList(const ExamCommittedInfo&) {
    StandinCalls::stub(kClass, "updateExamCommittedList", "ExamCommittedInfo");
}
void CGroupRoomManager::updateStudyModuleStatus(const StudyRoomModuleStatusInfo&) {
    StandinCalls::stub(kClass, "updateStudyModuleStatus", "StudyRoomModuleStatusInfo");
}
void CGroupRoomManager::clearStudyModuleStatus() {
    StandinCalls::stub(kClass, "clearStudyModuleStatus");
}
void CGroupRoomManager::updateUserPraise(const QList<KtUserInfo>& users) {
    StandinCalls::stub(kClass, "updateUserPraise", users.size());
}

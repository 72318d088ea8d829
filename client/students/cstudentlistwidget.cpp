#include "cstudentlistwidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CStudentListWidget";
}

CStudentListWidget::CStudentListWidget(QWidget* parent) : QWidget(parent) {}

CStudentListWidget::~CStudentListWidget() {
    clearUsers();
}

void CStudentListWidget::clearUsers() {
    qDeleteAll(m_users);
    m_users.clear();
    qDeleteAll(m_items);
    m_items.clear();
}

KtUserInfo* CStudentListWidget::findUser(const QString& userId) const {
    for (KtUserInfo* user : m_users)
        if (user->userId.compare(userId, Qt::CaseInsensitive) == 0) return user;
    return nullptr;
}

QList<KtUserInfo*> CStudentListWidget::getAllUsers() const {
    return m_users;
}

CStudentHeadItem* CStudentListWidget::findStudentItem(const QString& userId) const {
    for (CStudentHeadItem* item : m_items)
        if (item->objectName().compare(userId, Qt::CaseInsensitive) == 0) return item;
    return nullptr;
}

bool CStudentListWidget::isWidgetInListArea(QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

void CStudentListWidget::setUserOnTable(const QString& userId, bool on) {
    StandinCalls::stub(kClass, "setUserOnTable", userId, on);
    if (KtUserInfo* user = findUser(userId)) user->onTable = on;
}
void CStudentListWidget::setUserOnMic(const QString& userId, bool on) {
    StandinCalls::stub(kClass, "setUserOnMic", userId, on);
    if (KtUserInfo* user = findUser(userId)) user->onMic = on;
}
void CStudentListWidget::setUserOnline(const QString& userId, bool online) {
    StandinCalls::stub(kClass, "setUserOnline", userId, online);
    if (KtUserInfo* user = findUser(userId)) user->online = online;
}
void CStudentListWidget::updateUserOnline(const QString& userId, bool online) {
    StandinCalls::stub(kClass, "updateUserOnline", userId, online);
    if (KtUserInfo* user = findUser(userId)) user->online = online;
}
void CStudentListWidget::refreshOnlineState() {
    StandinCalls::stub(kClass, "refreshOnlineState");
}
void CStudentListWidget::updateOnlineCount() {
    StandinCalls::stub(kClass, "updateOnlineCount");
}
void CStudentListWidget::setTutorOnline(bool online) {
    StandinCalls::stub(kClass, "setTutorOnline", online);
}
void CStudentListWidget::setTutorsOnline(const QStringList& tutorIds) {
    StandinCalls::stub(kClass, "setTutorsOnline", tutorIds);
}
void CStudentListWidget::setTutorList(const QList<TutorInfo>& tutors) {
    StandinCalls::stub(kClass, "setTutorList", tutors.size());
}
void CStudentListWidget::updateUserDeviceState(const QString& userId, DeviceState* state) {
    StandinCalls::stub(kClass, "updateUserDeviceState", userId, state);
    KtUserInfo* user = findUser(userId);
    if (user && state) user->deviceState = *state;
}
void CStudentListWidget::setUserHandsUp(const QString& userId, bool up) {
    StandinCalls::stub(kClass, "setUserHandsUp", userId, up);
    if (KtUserInfo* user = findUser(userId)) user->handsUp = up;
}
void CStudentListWidget::updateHandsUpList(const QList<KtUserInfo>& users) {
    StandinCalls::stub(kClass, "updateHandsUpList", users.size());
}
void CStudentListWidget::closeHandsUpList() {
    StandinCalls::stub(kClass, "closeHandsUpList");
}
void CStudentListWidget::onBtHandsUpListClicked() {
    StandinCalls::stub(kClass, "onBtHandsUpListClicked");
}
void CStudentListWidget::updateStarInfo(const QStringList& stars) {
    StandinCalls::stub(kClass, "updateStarInfo", stars);
}
void CStudentListWidget::updateUserName(const QString& userId, const QString& name) {
    StandinCalls::stub(kClass, "updateUserName", userId, name);
    if (KtUserInfo* user = findUser(userId)) user->name = name;
}
void CStudentListWidget::updateUserCoin(const QString& userId, int coinCount) {
    StandinCalls::stub(kClass, "updateUserCoin", userId, coinCount);
    if (KtUserInfo* user = findUser(userId)) user->coinCount = coinCount;
}
void CStudentListWidget::updateUserPraise(int praiseCount) {
    StandinCalls::stub(kClass, "updateUserPraise", praiseCount);
}
void CStudentListWidget::updateUserGroups() {
    StandinCalls::stub(kClass, "updateUserGroups");
}

void CStudentListWidget::updateGroups(const QList<StudentGroup>& groups) {
    int count = 0;
    for (const StudentGroup& group : groups) count += group.students.size();
    StandinCalls::stub(kClass, "updateGroups", groups.size(), count);
    clearUsers();
    for (const StudentGroup& group : groups) {
        for (const KtUserInfo* student : group.students) {
            if (!student) continue;
            m_users.append(new KtUserInfo(*student));
            auto* item = new CStudentHeadItem(student->userId, this);
            item->hide();
            m_items.append(item);
        }
    }
}

void CStudentListWidget::updateGroupInfo(const StudentGroup& group) {
    StandinCalls::stub(kClass, "updateGroupInfo", group.seq);
}
void CStudentListWidget::updateGroupView() {
    StandinCalls::stub(kClass, "updateGroupView");
}
void CStudentListWidget::refreshSmallLessonGroups() {
    StandinCalls::stub(kClass, "refreshSmallLessonGroups");
}
void CStudentListWidget::filterOwnGroupUsers() {
    StandinCalls::stub(kClass, "filterOwnGroupUsers");
}
void CStudentListWidget::updateGroupStepUp(int groupSeq) {
    StandinCalls::stub(kClass, "updateGroupStepUp", groupSeq);
}
void CStudentListWidget::updateAiCurStudent(const QString& userId) {
    StandinCalls::stub(kClass, "updateAiCurStudent", userId);
}
void CStudentListWidget::uncheckCurStudent() {
    StandinCalls::stub(kClass, "uncheckCurStudent");
}
void CStudentListWidget::updateLessonState() {
    StandinCalls::stub(kClass, "updateLessonState");
}
void CStudentListWidget::refreshItems() {
    StandinCalls::stub(kClass, "refreshItems");
}
void CStudentListWidget::showUserTip(const QString& userId, const QString& text) {
    StandinCalls::stub(kClass, "showUserTip", userId, text);
}
void CStudentListWidget::updateAutoOnTableState() {
    StandinCalls::stub(kClass, "updateAutoOnTableState");
}
void CStudentListWidget::onSetAutoOnTableOpen(bool open) {
    StandinCalls::stub(kClass, "onSetAutoOnTableOpen", open);
}
void CStudentListWidget::onDrillRoomSeatInfoChanged(QString seatInfo) {
    StandinCalls::stub(kClass, "onDrillRoomSeatInfoChanged", seatInfo);
}
void CStudentListWidget::updateTheme() {
    StandinCalls::stub(kClass, "updateTheme");
}

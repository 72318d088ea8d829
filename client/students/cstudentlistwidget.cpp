#include "cstudentlistwidget.h"

#include "standincalls.h"
#include "studentlistrules.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSet>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr const char* kStudentListWidgetClass = "CStudentListWidget";
}

CStudentListWidget::CStudentListWidget(QWidget* parent) : QWidget(parent) {
    initLayout();
}

CStudentListWidget::CStudentListWidget(int width, int height, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(width, height);
    initLayout();
}

void CStudentListWidget::initLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->resize(width(), 0);
    m_scrollArea->setWidget(m_content);
    layout->addWidget(m_scrollArea);
    m_scrollArea->installEventFilter(this);
    m_content->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CStudentListWidget::onVerticalScrollBarValueChanged);
}

int CStudentListWidget::currentScroll() const {
    return m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0;
}

void CStudentListWidget::onVerticalScrollBarValueChanged(int value) {
    layoutGroups(value);
}

bool CStudentListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left) emit sigkeyPress(0);
        else if (key == Qt::Key_Right) emit sigkeyPress(1);
        else if (key == Qt::Key_F5) emit sigkeyPress(2);
    }
    if (watched == m_scrollArea && event->type() == QEvent::Resize && m_content)
        layoutGroups(currentScroll());
    return QWidget::eventFilter(watched, event);
}

QList<StudentGroup> CStudentListWidget::shownGroups() const {
    CKtVoCore* core = CKtVoCore::instance();
    // The teacher's class view lands with the tutor strip; until then he
    // sees every group.
    if (!core->isBigLesson() || core->isAiLesson() || core->isSelfTeacher()) return m_groups;
    const KtUserInfo& self = core->m_loginInfo.selfUser;
    return StudentListRules::tutorGroups(m_groups,
                                         core->isSelfTutor() ? self.userId : self.tutorId);
}

void CStudentListWidget::layoutGroups(int scrollY) {
    if (!m_scrollArea || !m_content) return;
    const QList<StudentGroup> groups = shownGroups();
    const QWidget* view = m_scrollArea->viewport();
    const int width = view->width();
    const QList<StudentListRules::RowPlace> places = StudentListRules::visibleRows(
        groups.size(), width, QRect(0, scrollY, width, view->height()));
    int i = 0;
    for (const StudentListRules::RowPlace& place : places) {
        CStudentGroupWidget* row = nullptr;
        if (i < m_rows.size()) {
            row = m_rows.at(i);
            row->setGroupInfo(groups.at(place.group));
        } else {
            row = new CStudentGroupWidget(width, CStudentGroupWidget::groupHeight(),
                                          groups.at(place.group), this, m_content);
            m_rows.append(row);
        }
        row->move(0, place.y);
        row->show();
        ++i;
    }
    for (; i < m_rows.size(); ++i) m_rows.at(i)->hide();
    const QSize content(width, int(groups.size()) * CStudentGroupWidget::groupHeight());
    if (m_content->size() != content) m_content->resize(content);
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (bar->value() != scrollY) {
        const QSignalBlocker block(bar);
        bar->setValue(scrollY);
    }
}

CStudentListWidget::~CStudentListWidget() {
    clearGroups();
}

void CStudentListWidget::clearGroups() {
    qDeleteAll(m_items);
    m_items.clear();
    StudentListRules::freeGroups(m_groups);
    m_onlineCount = 0;
}

void CStudentListWidget::setUserGroups(const QList<StudentGroup>& groups) {
    clearGroups();
    QList<StudentGroup> incoming = groups;
    StudentListRules::settleIncoming(incoming);
    CKtVoCore* core = CKtVoCore::instance();
    bool selfSeen = false;
    for (const StudentGroup& group : incoming)
        for (const KtUserInfo* user : group.students)
            if (!selfSeen && core->isSelf(user->userId)) {
                selfSeen = true;
                // The own record's panel lands with the personal panel.
                StandinCalls::stub(kStudentListWidgetClass, "setSelfInfo", user->userId);
            }
    m_groups = incoming;
    m_onlineCount = StudentListRules::countOnline(m_groups);
    groupsChanged();
    layoutGroups(0);
}

void CStudentListWidget::updateUserGroups(StudentPage* page) {
    if (page) setUserGroups(page->studentGroups);
}

void CStudentListWidget::updateGroups(QList<StudentGroup>& groups) {
    if (groups.isEmpty()) return;
    m_onlineCount += StudentListRules::mergeGroups(
        m_groups, groups,
        [this](const QString& tutorId, int delta) { addTutorOnlineCount(tutorId, delta); });
    groupsChanged();
    layoutGroups(currentScroll());
}

void CStudentListWidget::addTutorOnlineCount(const QString& tutorId, int delta) {
    // The tutor strip keeps these counts; it lands with the class view.
    Q_UNUSED(tutorId)
    Q_UNUSED(delta)
}

void CStudentListWidget::groupsChanged() {
    rebuildItems();
    updateOnlineCount();
}

void CStudentListWidget::rebuildItems() {
    // Only users who came or went change their items; a merge of one group
    // must not remake a thousand.
    QSet<QString> ids;
    for (const StudentGroup& group : m_groups)
        for (const KtUserInfo* student : group.students) {
            const QString key = student->userId.toLower();
            ids.insert(key);
            if (m_items.contains(key)) continue;
            auto* item = new CStudentHeadItem(student->userId, this);
            item->hide();
            m_items.insert(key, item);
        }
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (ids.contains(it.key())) {
            ++it;
        } else {
            delete it.value();
            it = m_items.erase(it);
        }
    }
}

void CStudentListWidget::updateOnlineCount() {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const StudentListRules::Figures figures =
        StudentListRules::settleFigures(m_onlineCount, course.stuCount);
    m_onlineCount = figures.online;
    course.userListState = figures.online;
    course.stuCount = figures.total;
    m_countText = StudentListRules::countText(figures);
    qInfo().noquote() << "student list: online" << m_countText;
}

bool CStudentListWidget::moveUserAfter(QList<KtUserInfo*>& students, const QString& userId,
                                       const QString& aheadUserId) {
    return StudentListRules::moveUserAfter(students, userId, aheadUserId);
}

KtUserInfo* CStudentListWidget::findUser(const QString& userId) const {
    for (const StudentGroup& group : m_groups)
        for (KtUserInfo* user : group.students)
            if (user->userId.compare(userId, Qt::CaseInsensitive) == 0) return user;
    return nullptr;
}

QList<KtUserInfo*> CStudentListWidget::getAllUsers() const {
    QList<KtUserInfo*> users;
    getAllUsers(users);
    return users;
}

void CStudentListWidget::getAllUsers(QList<KtUserInfo*>& users) const {
    for (const StudentGroup& group : m_groups) users += group.students;
}

CStudentHeadItem* CStudentListWidget::findStudentItem(const QString& userId) const {
    return m_items.value(userId.toLower(), nullptr);
}

bool CStudentListWidget::isWidgetInListArea(QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

void CStudentListWidget::setUserOnTable(const QString& userId, bool on) {
    StandinCalls::stub(kStudentListWidgetClass, "setUserOnTable", userId, on);
    if (KtUserInfo* user = findUser(userId)) user->onTable = on;
}
void CStudentListWidget::setUserOnMic(const QString& userId, bool on) {
    StandinCalls::stub(kStudentListWidgetClass, "setUserOnMic", userId, on);
    if (KtUserInfo* user = findUser(userId)) user->onMic = on;
}
void CStudentListWidget::setUserOnline(const QString& userId, bool online) {
    StandinCalls::stub(kStudentListWidgetClass, "setUserOnline", userId, online);
    if (KtUserInfo* user = findUser(userId)) user->online = online;
}
void CStudentListWidget::updateUserOnline(const QString& userId, bool online) {
    StandinCalls::stub(kStudentListWidgetClass, "updateUserOnline", userId, online);
    if (KtUserInfo* user = findUser(userId)) user->online = online;
}
void CStudentListWidget::refreshOnlineState() {
    StandinCalls::stub(kStudentListWidgetClass, "refreshOnlineState");
}
void CStudentListWidget::setTutorOnline(bool online) {
    StandinCalls::stub(kStudentListWidgetClass, "setTutorOnline", online);
}
void CStudentListWidget::setTutorsOnline(const QStringList& tutorIds) {
    StandinCalls::stub(kStudentListWidgetClass, "setTutorsOnline", tutorIds);
}
void CStudentListWidget::setTutorList(const QList<TutorInfo>& tutors) {
    StandinCalls::stub(kStudentListWidgetClass, "setTutorList", tutors.size());
}
void CStudentListWidget::updateUserDeviceState(const QString& userId, DeviceState* state) {
    StandinCalls::stub(kStudentListWidgetClass, "updateUserDeviceState", userId, state);
    KtUserInfo* user = findUser(userId);
    if (user && state) user->deviceState = *state;
}
void CStudentListWidget::setUserHandsUp(const QString& userId, bool up) {
    StandinCalls::stub(kStudentListWidgetClass, "setUserHandsUp", userId, up);
    if (KtUserInfo* user = findUser(userId)) user->handsUp = up;
}
void CStudentListWidget::updateHandsUpList(const QList<KtUserInfo>& users) {
    StandinCalls::stub(kStudentListWidgetClass, "updateHandsUpList", users.size());
}
void CStudentListWidget::closeHandsUpList() {
    StandinCalls::stub(kStudentListWidgetClass, "closeHandsUpList");
}
void CStudentListWidget::onBtHandsUpListClicked() {
    StandinCalls::stub(kStudentListWidgetClass, "onBtHandsUpListClicked");
}
void CStudentListWidget::updateStarInfo(const QStringList& stars) {
    StandinCalls::stub(kStudentListWidgetClass, "updateStarInfo", stars);
}
void CStudentListWidget::updateUserName(const QString& userId, const QString& name) {
    StandinCalls::stub(kStudentListWidgetClass, "updateUserName", userId, name);
    if (KtUserInfo* user = findUser(userId)) user->name = name;
}
void CStudentListWidget::updateUserCoin(const QString& userId, int coinCount) {
    StandinCalls::stub(kStudentListWidgetClass, "updateUserCoin", userId, coinCount);
    if (KtUserInfo* user = findUser(userId)) user->coinCount = coinCount;
}
void CStudentListWidget::updateUserPraise(int praiseCount) {
    StandinCalls::stub(kStudentListWidgetClass, "updateUserPraise", praiseCount);
}
void CStudentListWidget::updateUserGroups() {
    StandinCalls::stub(kStudentListWidgetClass, "updateUserGroups");
}

void CStudentListWidget::updateGroupInfo(const JoinAllocatedGroupInfo& info) {
    const int key = CKtVoCore::instance()->isSelfTeacher() ? info.user.teacherRealmGroupSeq
                                                           : info.user.tutorRealmGroupSeq;
    for (StudentGroup& group : m_groups) {
        if (group.seq != key) continue;
        if (!info.groupAliasName.isEmpty()) group.aliasName = info.groupAliasName;
        moveUserAfter(group.students, info.user.userId, info.confirmAllocatedGroupAheadUserId);
        break;
    }
    rebuildItems();
    layoutGroups(currentScroll());
}
void CStudentListWidget::updateGroupView() {
    StandinCalls::stub(kStudentListWidgetClass, "updateGroupView");
}
void CStudentListWidget::refreshSmallLessonGroups() {
    StandinCalls::stub(kStudentListWidgetClass, "refreshSmallLessonGroups");
}
void CStudentListWidget::filterOwnGroupUsers() {
    StandinCalls::stub(kStudentListWidgetClass, "filterOwnGroupUsers");
}
void CStudentListWidget::updateGroupStepUp(int groupSeq) {
    StandinCalls::stub(kStudentListWidgetClass, "updateGroupStepUp", groupSeq);
}
void CStudentListWidget::updateAiCurStudent(const QString& userId) {
    StandinCalls::stub(kStudentListWidgetClass, "updateAiCurStudent", userId);
}
void CStudentListWidget::uncheckCurStudent() {
    StandinCalls::stub(kStudentListWidgetClass, "uncheckCurStudent");
}
void CStudentListWidget::updateLessonState() {
    StandinCalls::stub(kStudentListWidgetClass, "updateLessonState");
}
void CStudentListWidget::refreshItems() {
    StandinCalls::stub(kStudentListWidgetClass, "refreshItems");
}
void CStudentListWidget::showUserTip(const QString& userId, const QString& text) {
    StandinCalls::stub(kStudentListWidgetClass, "showUserTip", userId, text);
}
void CStudentListWidget::updateAutoOnTableState() {
    StandinCalls::stub(kStudentListWidgetClass, "updateAutoOnTableState");
}
void CStudentListWidget::onSetAutoOnTableOpen(bool open) {
    StandinCalls::stub(kStudentListWidgetClass, "onSetAutoOnTableOpen", open);
}
void CStudentListWidget::onDrillRoomSeatInfoChanged(QString seatInfo) {
    StandinCalls::stub(kStudentListWidgetClass, "onDrillRoomSeatInfoChanged", seatInfo);
}
void CStudentListWidget::updateTheme() {
    StandinCalls::stub(kStudentListWidgetClass, "updateTheme");
}

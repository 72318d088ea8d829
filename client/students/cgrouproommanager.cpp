/*
 * Holds the client's state of a group room, namely its id, applicants, seats and elapsed time, and
 * opens the windows that show it. Most changes go into the stored state first and then to the
 * windows that exist; the student manager window is filled from that state whenever it is shown.
 * Seat changes run through pushSeats, which serves both that window and the classroom's panel.
 * setSeatInfoList has to build the seats first, since the other seat methods only alter entries
 * already there. Changes to the exam and busy sets are announced by a signal that makes the
 * creator window refresh.
 */
#include "cgrouproommanager.h"

#include "applyconfirmmessage.h"
#include "cgrouproomcreatorwidget.h"
#include "cmanagerstudentwidget.h"
#include "connecttippanel.h"
#include "core/csocketcontrol.h"
#include "cstudentgrouproomwidget.h"
#include "iclassroomwindow.h"
#include "limitmoveposwidget.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"

#include <QDebug>

#include <algorithm>

CGroupRoomManager* CGroupRoomManager::instance() {
    static CGroupRoomManager manager;
    return &manager;
}

// The interval and the increment in onProgressTimeTimeout belong together: one tick of 1000 ms
// counts as one second.
CGroupRoomManager::CGroupRoomManager() {
    m_progressTimer.setInterval(1000);
    connect(&m_progressTimer, &QTimer::timeout, this, &CGroupRoomManager::onProgressTimeTimeout);
}

// The seats' user records are created with new, so they have to be deleted explicitly here.
CGroupRoomManager::~CGroupRoomManager() {
    m_progressTimer.stop();
    m_progressTimer.disconnect(this);
    releaseSeats();
}

// --- Windows ---

CGroupRoomManager::TipPanel* CGroupRoomManager::connectTipPanel() const {
    return m_connectTipPanel;
}
ApplyConfirmMessage* CGroupRoomManager::applyConfirmMessage() const {
    return m_applyConfirmMessage;
}
CGroupRoomManager::ManagerWindow* CGroupRoomManager::managerStudentWidget() const {
    return m_managerStudentWidget;
}
CGroupRoomManager::CreatorWindow* CGroupRoomManager::groupRoomCreator() const {
    return m_groupRoomCreator;
}

// The starting place is set once, on creation, but the drag limits follow the area at each call.
// With an area 1000 wide and 600 high at 0,0 and a panel of 200 by 100, the panel starts at
// 790,490. The limits then run from -10 to 590 downwards, so it starts at their lower end.
void CGroupRoomManager::showConnectTipPanel(const QRect& area, QWidget* parent) {
    if (!m_connectTipPanel) {
        m_connectTipPanel = new TipPanel(parent);
        m_connectTipPanel->setMoveAreaHeight(m_connectTipPanel->height());
        m_connectTipPanel->move(
            area.x() + area.width() - m_connectTipPanel->width() - 10,
            area.y() + area.height() - m_connectTipPanel->height() - 10);
    }
    const int w = m_connectTipPanel->width();
    // Dragged only up and down along the area's right edge.
    m_connectTipPanel->setLimitRect(
        QRect(area.x() + area.width() - w - 10, area.y() - 10, w, area.height()), true);
    m_connectTipPanel->show();
    // The status may have changed while no panel existed, so a new one has to be given the stored
    // value.
    m_connectTipPanel->setApplied(m_applied);
    qInfo().noquote() << "group room connect tip shown, its button at"
                      << GroupRoom::placeText(m_connectTipPanel->joinButton());
}

void CGroupRoomManager::closeConnectTipPanel() {
    if (!m_connectTipPanel) return;
    m_connectTipPanel->close();
    // Dropping the pointer makes the next show build a new panel, again at its starting corner.
    m_connectTipPanel = nullptr;
}

void CGroupRoomManager::setApplyStatus(bool applied) {
    m_applied = applied;
    if (m_connectTipPanel) m_connectTipPanel->setApplied(applied);
}

void CGroupRoomManager::showApplyConfirmMessage(QWidget* parent) {
    if (!m_applyConfirmMessage) {
        m_applyConfirmMessage = new ApplyConfirmMessage(parent);
        // Connected only on creation, so showing the same window again does not deliver one answer
        // twice. Without a parent the answer is not passed on to the classroom window.
        if (parent)
            IClassroomWindow::connectToCurrent(m_applyConfirmMessage.data(),
                                               &ApplyConfirmMessage::sigApplyConfirmed,
                                               [](IClassroomWindow* window, bool confirmed) {
                                                   window->onApplyRoomConfirmed(confirmed);
                                               });
    }
    m_applyConfirmMessage->show();
}

void CGroupRoomManager::closeApplyConfirmMessage() {
    if (!m_applyConfirmMessage) return;
    // Its mask closes once the window is gone.
    m_applyConfirmMessage->close();
    m_applyConfirmMessage = nullptr;
}

void CGroupRoomManager::showManagerStudentWidget(const QRect& area, QWidget* parent) {
    if (!m_managerStudentWidget) {
        m_managerStudentWidget = new ManagerWindow(parent);
        // Shown before it is measured, so that the sizes used for the move limit and the centring
        // are those of the laid out window.
        m_managerStudentWidget->show();
        m_managerStudentWidget->setMoveAreaHeight(m_managerStudentWidget->height());
        m_managerStudentWidget->move(
            area.x() + (area.width() - m_managerStudentWidget->width()) / 2,
            area.y() + (area.height() - m_managerStudentWidget->height()) / 2);
    }
    // Filled at every show and not just on creation, because changes made while no window existed
    // reached only the stored state.
    m_managerStudentWidget->setElapsedSeconds(int(m_elapsedSeconds));
    m_managerStudentWidget->setSeatList(m_seats);
    m_managerStudentWidget->setApplicantList(m_applyUsers);
    m_managerStudentWidget->setAutoJoinChecked(m_autoJoin);
    m_managerStudentWidget->show();
    qInfo().noquote() << "group room window shown at"
                      << GroupRoom::placeText(m_managerStudentWidget);
}

void CGroupRoomManager::showGroupRoomCreator(QWidget* parent, int maxStudents,
                                             const QList<QSharedPointer<GRCStuInfo>>& candidates) {
    if (!m_groupRoomCreator) {
        m_groupRoomCreator = new CreatorWindow(parent);
        m_groupRoomCreator->setMoveAreaHeight(60);
        // The connections are made once per window. A second one would run the slot twice for each
        // signal.
        connect(this, &CGroupRoomManager::sigStudentStatusChanged, m_groupRoomCreator.data(),
                &CGroupRoomCreatorWidget::onStudentStatusChanged);
        if (parent)
            IClassroomWindow::connectToCurrent(m_groupRoomCreator.data(),
                                               &CGroupRoomCreatorWidget::sigOpenGroupRoom,
                                               [](IClassroomWindow* window, QStringList userIds) {
                                                   window->onOpenGroupRoom(userIds);
                                               });
        connect(m_groupRoomCreator.data(), &CGroupRoomCreatorWidget::sigSelectedUidList, this,
                &CGroupRoomManager::onSelectedUidList);
        // A tool window left to itself opens at the screen's corner, over the
        // classroom's back arrow and course title: centred over the classroom
        // instead, below its title bar, once (it may be dragged from there).
        if (parent) {
            const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
            const int below = origin.y() + CKtVoCore::instance()->m_uiMessage.titleBarHeight;
            // Screen coordinates, hence the mapped origin. In a classroom 1200 by 700 with a title
            // bar of 60, a creator of 800 by 680 gets a left offset of 200. Centring would put it
            // 10 down, so the title bar's 60 is used. A creator wider than the classroom starts at
            // the classroom's left edge.
            m_groupRoomCreator->move(
                origin.x() + std::max(0, (parent->width() - m_groupRoomCreator->width()) / 2),
                std::max(below, origin.y() + (parent->height() - m_groupRoomCreator->height()) / 2));
        }
    }
    m_groupRoomCreator->setMaxStudentCount(maxStudents);
    m_groupRoomCreator->setStudentList(candidates);
    m_groupRoomCreator->show();
    qInfo().noquote() << "group room creator shown at" << GroupRoom::placeText(m_groupRoomCreator)
                      << "with" << candidates.size() << "candidates";
}

void CGroupRoomManager::closeGroupRoomCreator() {
    if (!m_groupRoomCreator) return;
    m_groupRoomCreator->close();
    m_groupRoomCreator = nullptr;
}

// The map replaces the former one, so it is taken as the complete selection and not as a change to
// it.
void CGroupRoomManager::onSelectedUidList(const QMap<QString, QString>& selected) {
    m_selectedStudents = selected;
}

// --- Room state ---

void CGroupRoomManager::setDrillRoomId(const QString& id) {
    if (m_drillRoomId != id) m_drillRoomId = id;
}

// The flag is kept here and in CKtVoCore. Change it through this method, as clearDrillRoom does,
// or the two will differ.
void CGroupRoomManager::setInDrillRoom(bool in) {
    m_inDrillRoom = in;
    CKtVoCore::instance()->setInDrillRoom(in);
}

void CGroupRoomManager::setDrillRoomOpened(bool opened) {
    m_drillRoomOpened = opened;
}

// This does not add or remove seats: the free seats are counted from m_seats, not from this
// number.
void CGroupRoomManager::setSeatCount(int count) {
    const int checked = GroupRoom::checkedCapacity(count);
    if (m_seatCount != checked) m_seatCount = checked;
}

void CGroupRoomManager::setDoorExaming(bool examing) {
    if (m_doorExaming != examing) m_doorExaming = examing;
}

// 90500 ms gives 90 seconds, and -3000 ms gives 0. Calling it again while the timer runs sets a
// new base and restarts the current second.
void CGroupRoomManager::startProgressTimer(qint64 elapsedMs) {
    // A start in the future (clocks apart) counts from zero.
    m_elapsedSeconds = qMax<qint64>(0, elapsedMs / 1000);
    m_progressTimer.start();
}

void CGroupRoomManager::onProgressTimeTimeout() {
    ++m_elapsedSeconds;
    if (m_managerStudentWidget) m_managerStudentWidget->setElapsedSeconds(int(m_elapsedSeconds));
}

// Only the stored state is reset; nothing is pushed to the windows here. The elapsed seconds keep
// their value until the next startProgressTimer, and the auto-join switch stays as it was.
void CGroupRoomManager::clearDrillRoom() {
    m_drillRoomId.clear();
    setInDrillRoom(false);
    m_drillRoomOpened = false;
    m_applyUsers.clear();
    releaseSeats();
    m_progressTimer.stop();
}

// --- Applicants ---

void CGroupRoomManager::setApplyUserList(const QList<StudentNameItemInfo>& users) {
    m_applyUsers = users;
    if (m_managerStudentWidget) m_managerStudentWidget->setApplicantList(users);
    autoAgreeApplicants();
}

// A user already listed keeps the first entry, and the window gets no second row. Auto-join is
// tried even then, as a seat may have become free since the first application.
void CGroupRoomManager::addApplyUser(const StudentNameItemInfo& user) {
    bool listed = false;
    for (const StudentNameItemInfo& u : qAsConst(m_applyUsers))
        if (u.userId == user.userId) {
            listed = true;
            break;
        }
    if (!listed) {
        m_applyUsers.append(user);
        if (m_managerStudentWidget) m_managerStudentWidget->appendApplicant(user);
    }
    autoAgreeApplicants();
}

// Removes at most one entry per id and ignores ids that are not listed. Leaving the inner loop
// right after removeAt matters, because the later entries have moved down by one.
void CGroupRoomManager::removeApplyUsers(const QStringList& userIds) {
    for (const QString& id : userIds) {
        for (int i = 0; i < m_applyUsers.size(); ++i)
            if (m_applyUsers[i].userId == id) {
                m_applyUsers.removeAt(i);
                break;
            }
    }
    if (m_managerStudentWidget) m_managerStudentWidget->removeApplicants(userIds);
}

// The switch by itself agrees to nobody. It is read when applicants are set or added and when seat
// users are removed.
void CGroupRoomManager::setAutoJoin(bool on) {
    m_autoJoin = on;
}

// Agrees to applicants in list order, up to the number of free seats: with five waiting and two
// seats free, the first two ids are sent. Neither the applicants nor the seats change here; that
// is left to removeApplyUsers and the seat updates.
void CGroupRoomManager::autoAgreeApplicants() {
    if (!m_autoJoin) return;
    const int free = getFreeSeatCount();
    if (free <= 0 || m_applyUsers.isEmpty()) return;
    QStringList ids;
    for (int i = 0; i < m_applyUsers.size() && ids.size() < free; ++i)
        ids.append(m_applyUsers[i].userId);
    CSocketControl::instance()->agreeJoinDrillRoom(m_drillRoomId, ids);
}

// With no seat list yet the result is 0, so auto-join sends nothing before the seats are known.
int CGroupRoomManager::getFreeSeatCount() const {
    int free = 0;
    for (const CGroupRoomStudentItemInfo& seat : m_seats)
        if (!seat.occupied) ++free;
    return free;
}

// --- Seats ---

void CGroupRoomManager::releaseSeats() {
    // The entries do not delete their records themselves. Clearing the list afterwards makes a
    // second call harmless.
    for (CGroupRoomStudentItemInfo& seat : m_seats) delete seat.user.data();
    m_seats.clear();
}

// Looked up at each push, so no pointer to the panel outlives the classroom. Null when there is no
// main window, no live classroom or no such panel.
CStudentGroupRoomWidget* CGroupRoomManager::getStudentGroupRoomWidget() const {
    QObject* window = CKtVoCore::instance()->mainWindow();
    if (!window || !IClassroomWindow::live()) return nullptr;
    return window->findChild<CStudentGroupRoomWidget*>();
}

// Pass true when the entries were built anew, since the records behind the former ones are deleted
// by then. Pass false when only values within the same entries changed.
void CGroupRoomManager::pushSeats(bool rebuilt) {
    CStudentGroupRoomWidget* panel = getStudentGroupRoomWidget();
    if (rebuilt) {
        if (m_managerStudentWidget) m_managerStudentWidget->setSeatList(m_seats);
        if (panel) panel->setSeatList(m_seats);
    } else {
        if (m_managerStudentWidget) m_managerStudentWidget->updateSeatList(m_seats);
        if (panel) panel->updateSeatList(m_seats);
    }
}

void CGroupRoomManager::setSeatInfoList(const QList<DrillRoomSeatInfo>& seats) {
    releaseSeats();
    for (const DrillRoomSeatInfo& info : seats) {
        CGroupRoomStudentItemInfo seat;
        seat.seatName = info.seatName;
        seat.occupied = info.occupied;
        // A free seat gets an empty record too, so that updateSeatInfoList has something to write
        // into once somebody sits down.
        seat.user = new KtUserInfo();
        if (info.occupied) *seat.user = info.userInfo;
        m_seats.append(seat);
    }
    pushSeats(true);
}

void CGroupRoomManager::updateSeatInfoList(const QList<DrillRoomSeatInfo>& seats) {
    for (const DrillRoomSeatInfo& info : seats) {
        // Seats are matched by name and the first match is taken. A name not in the list is
        // ignored, so a changed set of seats needs setSeatInfoList.
        for (CGroupRoomStudentItemInfo& seat : m_seats) {
            if (seat.seatName != info.seatName) continue;
            seat.occupied = info.occupied;
            seat.seatName = info.seatName;
            // A freed seat keeps the former user's data.
            if (info.occupied && seat.user) *seat.user = info.userInfo;
            break;
        }
    }
    pushSeats(false);
}

void CGroupRoomManager::removeSeatUsers(const QStringList& userIds) {
    for (CGroupRoomStudentItemInfo& seat : m_seats)
        if (seat.occupied && seat.user && userIds.contains(seat.user->userId))
            seat.occupied = false;
    pushSeats(false);
    // Has to follow the loop above, because the free seats are counted from the occupied flags it
    // clears.
    autoAgreeApplicants();
}

namespace {
// The result points into the given list, so it is valid only while that list is unchanged. If an
// id occurs twice, the first entry counts.
const KtUserInfo* firstWithId(const QList<KtUserInfo>& users, const QString& id) {
    for (const KtUserInfo& u : users)
        if (u.userId == id) return &u;
    return nullptr;
}
}  // namespace

void CGroupRoomManager::updateSeatUserInfo(const QList<KtUserInfo>& users) {
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        if (!seat.occupied || !seat.user) continue;
        // Overwrites the whole record, including praise, hand and table state, with what the given
        // user carries.
        if (const KtUserInfo* u = firstWithId(users, seat.user->userId)) *seat.user = *u;
    }
    pushSeats(false);
}

void CGroupRoomManager::updateUserPraise(const QList<KtUserInfo>& users) {
    for (CGroupRoomStudentItemInfo& seat : m_seats) {
        if (!seat.occupied || !seat.user) continue;
        const KtUserInfo* u = firstWithId(users, seat.user->userId);
        // The praise count can only rise here: with 5 stored, an incoming 3 is ignored and a 7 is
        // taken.
        if (u && u->thumbUp > seat.user->thumbUp) seat.user->thumbUp = u->thumbUp;
    }
    pushSeats(false);
}

void CGroupRoomManager::setUserOnTable(const QString& userId, bool on) {
    for (CGroupRoomStudentItemInfo& seat : m_seats)
        if (seat.occupied && seat.user && seat.user->userId == userId) {
            seat.user->onTable = on;
            break;
        }
    pushSeats(false);
}

// Sets the same state for all the seated users named. The others keep theirs, so lowering hands
// needs its own call with the ids.
void CGroupRoomManager::setUsersHandsUp(const HandsUpInfo& hands, bool up) {
    for (CGroupRoomStudentItemInfo& seat : m_seats)
        if (seat.occupied && seat.user && hands.userIds.contains(seat.user->userId))
            seat.user->handsUp = up;
    pushSeats(false);
}

void CGroupRoomManager::refreshSeatList() {
    pushSeats(false);
}

// The occupied flag must be tested along with the id, because a freed seat still holds its former
// user's record. An empty id is refused, or it could match a record without one.
bool CGroupRoomManager::isUserSeated(const QString& userId) const {
    if (userId.isEmpty()) return false;
    for (const CGroupRoomStudentItemInfo& seat : m_seats)
        if (seat.occupied && seat.user && seat.user->userId == userId) return true;
    return false;
}

// --- Busy students ---

void CGroupRoomManager::requestExamCommittedList() {
    CKtVoCore* core = CKtVoCore::instance();
    const ClassroomExamInfo& exam = core->m_classroomExam;
    if (!core->isSelfTeacher() || exam.examId == -1 || (exam.status != 1 && exam.status != 2))
        return;
    // The answer is merged into this set and not put in its place, so ids from an earlier request
    // would otherwise remain. If the conditions above fail, the set is left alone.
    m_examCommitted.clear();
    CSocketControl::instance()->getExamCommittedList(exam.examId);
}

// Ids missing from the map keep their state: with b and c stored, a true and b false leave a and
// c. The signal comes once, after the whole map is applied.
void CGroupRoomManager::updateExamCommittedList(const QMap<QString, bool>& committed) {
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        if (it.value())
            m_examCommitted.insert(it.key());
        else
            m_examCommitted.remove(it.key());
    }
    emit sigStudentStatusChanged();
}

// A student is busy after ON in one of the two modes named here, and free after PAUSE in them or
// after any entry of another mode, whatever its status. Other statuses in the two modes change
// nothing. Entries apply in order, so the last deciding one for a student wins.
void CGroupRoomManager::updateStudyModuleStatus(const QList<StudyRoomModuleStatusInfo>& statuses) {
    for (const StudyRoomModuleStatusInfo& s : statuses) {
        if (s.mode != QLatin1String("exam") && s.mode != QLatin1String("micro_lesson"))
            m_busyStudents.remove(s.userId);
        else if (s.status == QLatin1String("ON"))
            m_busyStudents.insert(s.userId);
        else if (s.status == QLatin1String("PAUSE"))
            m_busyStudents.remove(s.userId);
    }
    emit sigStudentStatusChanged();
}

// Empties only the module set; the students who committed an exam stay recorded.
void CGroupRoomManager::clearStudyModuleStatus() {
    m_busyStudents.clear();
    emit sigStudentStatusChanged();
}

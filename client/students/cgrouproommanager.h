#pragma once

#include "cgrouproomstudentiteminfo.h"
#include "core/records/handsupinfo.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "records/studyroomrecords.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class ApplyConfirmMessage;
class CGroupRoomCreatorWidget;
class CManagerStudentWidget;
class CStudentGroupRoomWidget;
class ConnectTipPanel;
struct GRCStuInfo;
template <typename T>
class CLimitMovePosWidget;
template <typename T>
class CToolControlWidget;

// The client's view of the group (drill) room: its id, whether the own user
// is inside, its seats and applicants, who was chosen when it opened, who is
// busy with an exam or a self-study task and how long it has run. Owns the
// feature's four windows through guarded pointers (their parent, the
// classroom window, deletes them) and keeps the teacher's window and the
// classroom panel in step with the seats. Main thread only.
class CGroupRoomManager : public QObject {
    Q_OBJECT

public:
    using TipPanel = CToolControlWidget<CLimitMovePosWidget<ConnectTipPanel>>;
    using ManagerWindow = CToolControlWidget<CLimitMovePosWidget<CManagerStudentWidget>>;
    using CreatorWindow = CToolControlWidget<CLimitMovePosWidget<CGroupRoomCreatorWidget>>;

    static CGroupRoomManager* instance();
    ~CGroupRoomManager() override;

    // Windows. The areas are global rectangles.
    void showConnectTipPanel(const QRect& area, QWidget* parent);
    void closeConnectTipPanel();
    void setApplyStatus(bool applied);
    bool applyStatus() const { return m_applied; }
    void showApplyConfirmMessage(QWidget* parent);
    void closeApplyConfirmMessage();
    void showManagerStudentWidget(const QRect& area, QWidget* parent);
    void showGroupRoomCreator(QWidget* parent, int maxStudents,
                              const QList<QSharedPointer<GRCStuInfo>>& candidates);
    void closeGroupRoomCreator();
    TipPanel* connectTipPanel() const;
    ApplyConfirmMessage* applyConfirmMessage() const;
    ManagerWindow* managerStudentWidget() const;
    CreatorWindow* groupRoomCreator() const;

    // Room state.
    void setDrillRoomId(const QString& id);
    QString getDrillRoomId() const { return m_drillRoomId; }
    // Mirrored into the session (CKtVoCore::setInDrillRoom), which the other
    // libraries read.
    void setInDrillRoom(bool in);
    bool isInDrillRoom() const { return m_inDrillRoom; }
    void setDrillRoomOpened(bool opened);
    bool isDrillRoomOpened() const { return m_drillRoomOpened; }
    // A capacity outside 1 to 100 is refused with a warning (12 kept).
    void setSeatCount(int count);
    int getSeatCount() const { return m_seatCount; }
    // While a door exam runs nobody may apply to join a room.
    void setDoorExaming(bool examing);
    bool isDoorExaming() const { return m_doorExaming; }
    QMap<QString, QString> getSelectedStudentMap() const { return m_selectedStudents; }
    // Elapsed time since the room started (server time − start, ms).
    void startProgressTimer(qint64 elapsedMs);
    qint64 elapsedSeconds() const { return m_elapsedSeconds; }
    bool isProgressTimerActive() const { return m_progressTimer.isActive(); }
    // Forgets the room; keeps the applied flag, the switch, the elapsed time,
    // the seat count, the door-exam flag, the chosen students and the busy
    // sets, and pushes nothing.
    void clearDrillRoom();

    // Applicants and automatic join.
    void setApplyUserList(const QList<StudentNameItemInfo>& users);
    void addApplyUser(const StudentNameItemInfo& user);
    void removeApplyUsers(const QStringList& userIds);
    QList<StudentNameItemInfo> applyUsers() const { return m_applyUsers; }
    void setAutoJoin(bool on);
    bool isAutoJoin() const { return m_autoJoin; }
    // Sends the first applicants, as many as seats are free; they stay listed
    // until the acknowledgement.
    void autoAgreeApplicants();
    int getFreeSeatCount() const;

    // Seats; each pushes the list to the teacher's window and the panel.
    void setSeatInfoList(const QList<DrillRoomSeatInfo>& seats);
    void updateSeatInfoList(const QList<DrillRoomSeatInfo>& seats);
    void removeSeatUsers(const QStringList& userIds);
    void updateSeatUserInfo(const QList<KtUserInfo>& users);
    void updateUserPraise(const QList<KtUserInfo>& users);
    void setUserOnTable(const QString& userId, bool on);
    void setUsersHandsUp(const HandsUpInfo& hands, bool up);
    void refreshSeatList();
    bool isUserSeated(const QString& userId) const;
    QList<CGroupRoomStudentItemInfo> seats() const { return m_seats; }

    // Busy students.
    void requestExamCommittedList();
    void updateExamCommittedList(const QMap<QString, bool>& committed);
    void updateStudyModuleStatus(const QList<StudyRoomModuleStatusInfo>& statuses);
    void clearStudyModuleStatus();
    QSet<QString> getExamCommittedSet() const { return m_examCommitted; }
    QSet<QString> getBusyStudentSet() const { return m_busyStudents; }

    // The classroom window's panel, when the core's main window is the
    // classroom and has one.
    CStudentGroupRoomWidget* getStudentGroupRoomWidget() const;

signals:
    void sigStudentStatusChanged();

public slots:
    void onProgressTimeTimeout();

private:
    CGroupRoomManager();
    Q_DISABLE_COPY(CGroupRoomManager)

    void releaseSeats();
    void pushSeats(bool rebuilt);
    void onSelectedUidList(const QMap<QString, QString>& selected);

    QPointer<TipPanel> m_connectTipPanel;
    QPointer<ManagerWindow> m_managerStudentWidget;
    QPointer<CreatorWindow> m_groupRoomCreator;
    QPointer<ApplyConfirmMessage> m_applyConfirmMessage;
    QString m_drillRoomId;
    bool m_inDrillRoom = false;
    bool m_drillRoomOpened = false;
    bool m_autoJoin = false;
    qint64 m_elapsedSeconds = 0;
    QList<StudentNameItemInfo> m_applyUsers;
    QList<CGroupRoomStudentItemInfo> m_seats;
    QMap<QString, QString> m_selectedStudents;
    bool m_applied = false;
    QTimer m_progressTimer;
    bool m_doorExaming = false;
    int m_seatCount = 0;
    QSet<QString> m_examCommitted;
    QSet<QString> m_busyStudents;
};

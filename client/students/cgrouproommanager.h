#pragma once

#include "core/records/handsupinfo.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "records/studyroomrecords.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Stand-in of the group-room (drill room) manager until the students area
// replaces it: keeps the room id, whether the own user is in a room, whether
// rooms are opened, the apply status, the applicants and the seats; opens no
// window and logs every operation. Main thread.
class CGroupRoomManager {
public:
    static CGroupRoomManager* instance();

    void setDrillRoomId(const QString& id);
    QString getDrillRoomId() const { return m_drillRoomId; }
    // Mirrored into the session (CKtVoCore::setInDrillRoom).
    void setInDrillRoom(bool in);
    bool isInDrillRoom() const { return m_inDrillRoom; }
    void setDrillRoomOpened(bool opened);
    bool isDrillRoomOpened() const { return m_drillRoomOpened; }
    // While a door exam runs nobody may apply to join a room.
    void setDoorExaming(bool examing);
    bool isDoorExaming() const { return m_doorExaming; }
    void startProgressTimer(qint64 elapsedMs);
    void setApplyStatus(bool applied);
    bool applyStatus() const { return m_applyStatus; }
    void closeApplyConfirmMessage();
    void showManagerStudentWidget(const QRect& area, QWidget* parent);
    void showGroupRoomCreator(QWidget* parent, int groupCount,
                              const QList<StudentNameItemInfo>& names);
    void closeGroupRoomCreator();

    void setApplyUserList(const QList<StudentNameItemInfo>& users);
    void addApplyUser(const StudentNameItemInfo& user);
    void removeApplyUsers(const QStringList& userIds);
    QList<StudentNameItemInfo> applyUsers() const { return m_applyUsers; }

    void setSeatInfoList(const QList<DrillRoomSeatInfo>& seats);
    void updateSeatInfoList(const QList<DrillRoomSeatInfo>& seats);
    // Replaces the seat of the same name.
    void updateSeatUserInfo(const DrillRoomSeatInfo& seat);
    // Frees the seats these users sit on.
    void removeSeatUsers(const QStringList& userIds);
    // A capacity outside 1 to 100 is refused with a warning (12 kept).
    void setSeatCount(int count);
    int seatCount() const { return m_seatCount; }
    // Seats whose occupied flag is false.
    int getFreeSeatCount() const;
    // Whether applicants are admitted while seats are free (the teacher's
    // window sets it).
    void setAutoJoin(bool on);
    bool isAutoJoin() const { return m_autoJoin; }
    // The automatic agree step; recorded only until the real manager.
    void autoAgreeApplicants();
    QList<DrillRoomSeatInfo> seats() const { return m_seats; }
    // Whether the user holds an occupied seat of the room.
    bool isUserSeated(const QString& userId) const;
    // User id to name; the real manager fills it from its student window.
    QMap<QString, QString> getSelectedStudentMap() const { return m_selectedStudents; }

    void setUserOnTable(const QString& userId, bool on);
    void setUsersHandsUp(const HandsUpInfo& hands, bool up);
    void showConnectTipPanel();
    void closeConnectTipPanel();
    void clearDrillRoom();
    void refreshSeatList();
    void requestExamCommittedList();
    void updateExamCommittedList(const ExamCommittedInfo& info);
    void updateStudyModuleStatus(const StudyRoomModuleStatusInfo& status);
    void clearStudyModuleStatus();
    void updateUserPraise(const QList<KtUserInfo>& users);

    // The stand-in's own: back to its first state (the session's in-room flag
    // too).
    void resetStandin();
    // The stand-in's own: what its student window would have selected.
    void setSelectedStudentMap(const QMap<QString, QString>& selected) {
        m_selectedStudents = selected;
    }

private:
    QString m_drillRoomId;
    bool m_inDrillRoom = false;
    bool m_drillRoomOpened = false;
    bool m_doorExaming = false;
    bool m_applyStatus = false;
    bool m_autoJoin = false;
    int m_seatCount = 0;
    QList<StudentNameItemInfo> m_applyUsers;
    QList<DrillRoomSeatInfo> m_seats;
    QMap<QString, QString> m_selectedStudents;
};

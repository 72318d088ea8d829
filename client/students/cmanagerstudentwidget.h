#pragma once

#include "cgrouproomstudentiteminfo.h"
#include "records/grouprecords.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CStudentItemListWidget;
class CStudentNameListWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;

// The teacher's group room window: the room's running time, the seated
// students with the button that takes them all out, the applicants with
// the automatic-admission switch, and the button that ends the room. The
// group room manager creates it over the classroom window and feeds it;
// the lists hold copies of the manager's records. Main thread only.
class CManagerStudentWidget : public QWidget {
    Q_OBJECT

public:
    explicit CManagerStudentWidget(QWidget* parent = nullptr);
    ~CManagerStudentWidget() override;

    void setElapsedSeconds(int seconds);
    // From the top, and where the list stands.
    void setSeatList(const QList<CGroupRoomStudentItemInfo>& seats);
    void updateSeatList(const QList<CGroupRoomStudentItemInfo>& seats);
    void setApplicantList(const QList<StudentNameItemInfo>& applicants);
    void appendApplicant(const StudentNameItemInfo& applicant);
    void removeApplicants(const QStringList& userIds);
    // The manager's state; a user's click alone runs the slot.
    void setAutoJoinChecked(bool checked);

    QLabel* timeLabel() const { return m_timeLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* removeIconButton() const { return m_removeIconButton; }
    QPushButton* endButton() const { return m_endButton; }
    QCheckBox* autoJoinBox() const { return m_autoJoin; }
    CStudentItemListWidget* seatList() const { return m_seatList; }
    CStudentNameListWidget* applicantList() const { return m_nameList; }
    QStackedLayout* applicantPages() const { return m_applicantPages; }

public slots:
    void onBtRemoveOutClassClicked();
    void onBtEndGroupRoomClicked();
    void onBtAutoJoinClicked(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
    void switchApplicantPages();
    void updateRemoveButtons(const QList<CGroupRoomStudentItemInfo>& seats);

    QLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_removeIconButton = nullptr;
    QCheckBox* m_autoJoin = nullptr;
    CStudentItemListWidget* m_seatList = nullptr;
    CStudentNameListWidget* m_nameList = nullptr;
    QStackedLayout* m_applicantPages = nullptr;
    QPushButton* m_endButton = nullptr;
};

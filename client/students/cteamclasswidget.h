#pragma once

// The windows of a team lesson before it starts: the team choice window, in
// which a student picks a team from cards of seats, and the window of a team
// the system assigned once the lesson has begun. Both enter the classroom
// after their countdown or on the enter button. Main thread only.
#include "iconstylelistwidget.h"
#include "records/courseinfo.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CElidedLabel;
class CLabelHead;
class QLabel;
class QPushButton;
class QStackedLayout;
class QHBoxLayout;
class QTimer;

// One seat; an empty user id is a free seat.
struct CTeamClassHeadItemInfo {
    QString userId;
    QString name;
    QString avatar;
    QString occupyStatus;  // "CONFIRM_ASSIGNED" once the occupant confirmed
};

// One student team, its seats in seat order.
struct CTeamClassListItemInfo {
    int groupSeq = -1;
    QString groupName;
    QList<CTeamClassHeadItemInfo> members;
};

namespace TeamClass {

constexpr const char* kConfirmed = "CONFIRM_ASSIGNED";
// More seats than a card could ever show; the server's counts lie far below.
constexpr int kMaxSeats = 100;

// The seat count to build with: below 1 or above kMaxSeats is logged by
// name and held inside 0 … kMaxSeats.
int checkedSeatCount(int capacity, const char* field);
// A team record of `seats` seats from the server's group; with `withState`
// the seats keep the students' occupy states.
CTeamClassListItemInfo teamRecord(const StudentGroup& group, int seats, bool withState);
// Drops the first seat of `userId` and appends a free one; false when the id
// sits nowhere (the seat it held is copied to `dropped`).
bool dropSeat(CTeamClassListItemInfo& team, const QString& userId,
              CTeamClassHeadItemInfo* dropped = nullptr);
// Appends free seats up to n; never removes one.
void growSeats(CTeamClassListItemInfo& team, int n);
// Marks the joining user confirmed, or seats it confirmed at its index.
void confirmSeat(CTeamClassListItemInfo& team, const JoinAllocatedGroupInfo& info);
bool isComplete(const CTeamClassListItemInfo& team);
bool holdsSelf(const CTeamClassListItemInfo& team);
// The enter button of both windows.
QPushButton* enterButton(QWidget* parent);
// The title and hint rows of both windows' inner panel.
void styleTitleAndHint(QLabel* title, QLabel* hint);

}  // namespace TeamClass

// The seat view: head picture and name, or the free-seat text.
class CTeamClassHeadItem : public QWidget {
    Q_OBJECT

public:
    explicit CTeamClassHeadItem(QWidget* parent = nullptr);
    ~CTeamClassHeadItem() override;

    void setMyTeam(bool myTeam);
    void setMember(const CTeamClassHeadItemInfo& info);

    QString userId() const { return m_userId; }
    bool isMyTeam() const { return m_myTeam; }
    bool isFree() const;
    QString nameText() const;
    QLabel* ringLabel() const { return m_ringLabel; }

private:
    void restyle();

    QString m_userId;
    bool m_myTeam = false;
    QLabel* m_ringLabel = nullptr;
    QLabel* m_innerLabel = nullptr;
    QStackedLayout* m_pages = nullptr;
    CLabelHead* m_headLabel = nullptr;
    QLabel* m_freeLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
};

// The team card: a name tag over a frame of seats; veiled with a badge once
// every seat is confirmed.
class CTeamClassListItem : public QWidget {
    Q_OBJECT

public:
    explicit CTeamClassListItem(QWidget* parent = nullptr);
    ~CTeamClassListItem() override;

    void setItemInfo(const CTeamClassListItemInfo& info);
    int groupSeq() const { return m_groupSeq; }
    bool isMyTeam() const { return m_myTeam; }
    bool isComplete() const { return m_complete; }
    const QList<CTeamClassHeadItem*>& seatViews() const { return m_seats; }
    QString teamName() const;
    QLabel* veil() const { return m_veil; }
    QLabel* badge() const { return m_badge; }
    QLabel* outerFrame() const { return m_outerFrame; }

signals:
    void sigClickedGroupItem(int groupSeq);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();

    QList<CTeamClassHeadItem*> m_seats;
    int m_groupSeq = -1;
    bool m_myTeam = false;
    bool m_complete = false;
    QLabel* m_outerFrame = nullptr;
    QLabel* m_innerFrame = nullptr;
    QHBoxLayout* m_seatRow = nullptr;
    QLabel* m_nameTag = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_veil = nullptr;
    QLabel* m_badge = nullptr;
};

class CTeamClassListWidget : public CIconStyleListWidget<CTeamClassListItem, CTeamClassListItemInfo> {
    Q_OBJECT

public:
    explicit CTeamClassListWidget(QWidget* parent = nullptr);
    ~CTeamClassListWidget() override;

    void applyOwnChoice(const ChooseAllocatedGroupInfo& info);
    void applyMemberChoice(const ChooseAllocatedGroupInfo& info);
    void applyMemberCancel(const CancelAllocatedGroupInfo& info);
    void removeMember(int groupSeq, const QString& userId);
    void placeMember(const ChooseAllocatedGroupInfo& info);
    void setMemberConfirmed(const JoinAllocatedGroupInfo& info);
    void setSeatCount(int n);
    void updateScrollBarStyle();

public slots:
    void onVerticalScrollBarValueChanged(int value) override;
    void onClickedGroupItem(int groupSeq);

protected:
    void initItemWidget(CTeamClassListItem* item) override;

private:
    void dropFromTeams(int groupSeq, const QString& userId);
};

// What both team windows share: the ten seconds they count down on their
// seconds label ("10s") before they enter the classroom by themselves, and
// the one entry, by the enter button or at zero, each tracked as its own
// event.
class CTeamEntryWindow : public QWidget {
    Q_OBJECT

public:
    int countdown() const { return m_countdown; }

signals:
    void sigEnterClassRoom();

public slots:
    void onEnterClassRoomBt();
    void onCountDownTimeOut();

protected:
    // The tracking events of the entry at zero and of the button.
    CTeamEntryWindow(const char* countdownEvent, const char* buttonEvent, QWidget* parent);
    // Ten seconds again, shown and counting.
    void startCountdown();
    void stopCountdown();
    // Once: stops the timers, emits sigEnterClassRoom and closes.
    void enterClassRoom();
    // The window's own timers, stopped on entry.
    virtual void stopOwnTimers() {}
    void paintEvent(QPaintEvent* event) override;

    QLabel* m_secondsLabel = nullptr;

private:
    const char* m_countdownEvent;
    const char* m_buttonEvent;
    int m_countdown = 10;
    bool m_entered = false;
    QTimer* m_countdownTimer = nullptr;
};

class CTeamClassWidget : public CTeamEntryWindow {
    Q_OBJECT

public:
    explicit CTeamClassWidget(QWidget* parent = nullptr);
    ~CTeamClassWidget() override;

    void updateTheme();
    void setGroupList(const GroupAllocateStatusInfo& status);
    void addGroup(const StudentGroup& group);
    void onGroupChosen(const ChooseAllocatedGroupInfo& info);
    void updateGroupMembers(const ChooseAllocatedGroupInfo& info);
    void removeMember(const CancelAllocatedGroupInfo& info);
    void setMemberConfirmed(const JoinAllocatedGroupInfo& info);
    void setSeatCount(int n);

    CTeamClassListWidget* teamList() const { return m_list; }
    qint64 remainingSeconds() const { return m_remainingSeconds; }
    int autoEnterCount() const { return countdown(); }
    int badgePage() const;
    QString minutesText() const;
    QString secondsText() const;
    QPushButton* enterButtonWidget() const { return m_enterButton; }
    QWidget* innerPanel() const { return m_panel; }

public slots:
    void onToClassTimeOut();

protected:
    void showEvent(QShowEvent* event) override;
    void stopOwnTimers() override;

private:
    // Where each card in view is on the screen, for the demo driver's log.
    void logCardPlaces();
    void startToClass(qint64 milliseconds);
    void startAutoEnter();
    void showMinutes();

    qint64 m_remainingSeconds = 0;
    QTimer* m_toClassTimer = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QStackedLayout* m_badgePages = nullptr;
    QLabel* m_minutesLabel = nullptr;
    CTeamClassListWidget* m_list = nullptr;
    QPushButton* m_enterButton = nullptr;
};

class CSystemTeamClassWidget : public CTeamEntryWindow {
    Q_OBJECT

public:
    explicit CSystemTeamClassWidget(QWidget* parent = nullptr);
    ~CSystemTeamClassWidget() override;

    void updateTheme();
    void setGroupInfo(const GroupAllocateStatusInfo& status);
    void setSeatCount(int n);
    void setMemberConfirmed(const JoinAllocatedGroupInfo& info);
    void removeMember(const CancelAllocatedGroupInfo& info);

    const CTeamClassListItemInfo& teamRecord() const { return m_team; }
    CTeamClassListItem* teamCard() const { return m_card; }
    QString secondsText() const;
    QPushButton* enterButtonWidget() const { return m_enterButton; }

private:
    void refreshCard();

    CTeamClassListItemInfo m_team;
    QPointer<CTeamClassListItem> m_card;
    QWidget* m_panel = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_enterButton = nullptr;
};

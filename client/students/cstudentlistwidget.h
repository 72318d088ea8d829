#pragma once

#include "cstudentgroupwidget.h"
#include "cstudentheaditem.h"
#include "records/courseinfo.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "records/rankrecords.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QScrollArea;

// The classroom's one copy of the lesson's students. The list owns every
// record in its groups: a replace frees the old ones, a merge frees the
// incoming records it folded in and empties their slots, so the caller's
// list holds nothing owned or freed. It keeps the online count in
// CourseInfo::userListState (raising stuCount to it). The group rows, the
// head items and the per-user tools are still logged only (StandinCalls).
class CStudentListWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentListWidget(QWidget* parent = nullptr);
    CStudentListWidget(int width, int height, QWidget* parent);
    ~CStudentListWidget() override;

    // Replaces every group; the records pass to the list.
    void setUserGroups(const QList<StudentGroup>& groups);
    // The connected-users page's groups (null: nothing).
    void updateUserGroups(StudentPage* page);
    // Merges changed groups and users; every slot of `groups` ends empty.
    void updateGroups(QList<StudentGroup>& groups);
    // Frees every record; the count becomes 0.
    void clearGroups();
    const QList<StudentGroup>& groups() const { return m_groups; }
    void getAllUsers(QList<KtUserInfo*>& users) const;
    // "(online/total)", as the title bar shows it; "0/0" before the first count.
    QString countText() const { return m_countText; }
    static bool moveUserAfter(QList<KtUserInfo*>& students, const QString& userId,
                              const QString& aheadUserId);

    // Places rows for the groups meeting the view at `scrollY`; rows are
    // reused in order and surplus ones only hidden.
    void layoutGroups(int scrollY);
    // The groups the list shows: all, or one tutor's class in big lessons.
    QList<StudentGroup> shownGroups() const;
    const QList<CStudentGroupWidget*>& groupRows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* contentWidget() const { return m_content; }

    // Null when no group holds the id. Owned by the list until the next
    // updateGroups.
    KtUserInfo* findUser(const QString& userId) const;
    QList<KtUserInfo*> getAllUsers() const;
    // The user's head: a hidden child named after the user, or null.
    CStudentHeadItem* findStudentItem(const QString& userId) const;
    bool isWidgetInListArea(QWidget* widget) const;

    void setUserOnTable(const QString& userId, bool on);
    void setUserOnMic(const QString& userId, bool on);
    void setUserOnline(const QString& userId, bool online);
    void updateUserOnline(const QString& userId, bool online);
    void refreshOnlineState();
    void updateOnlineCount();
    void setTutorOnline(bool online);
    void setTutorsOnline(const QStringList& tutorIds);
    void setTutorList(const QList<TutorInfo>& tutors);
    void updateUserDeviceState(const QString& userId, DeviceState* state);
    void setUserHandsUp(const QString& userId, bool up);
    void updateHandsUpList(const QList<KtUserInfo>& users);
    void closeHandsUpList();
    // The star kinds to show: "SIGN_ON_STAR", "PRAISE_STAR", "COIN_STAR".
    void updateStarInfo(const QStringList& stars);
    void updateUserName(const QString& userId, const QString& name);
    void updateUserCoin(const QString& userId, int coinCount);
    void updateUserPraise(int praiseCount);
    void updateUserGroups();
    // A user joined a group: its alias (when given) and the user's place
    // after the ahead user.
    void updateGroupInfo(const JoinAllocatedGroupInfo& info);
    void updateGroupView();
    void refreshSmallLessonGroups();
    void filterOwnGroupUsers();
    void updateGroupStepUp(int groupSeq);
    void updateAiCurStudent(const QString& userId);
    void uncheckCurStudent();
    void updateLessonState();
    void refreshItems();
    void showUserTip(const QString& userId, const QString& text);
    void updateAutoOnTableState();
    void updateTheme();

public slots:
    void onVerticalScrollBarValueChanged(int value);
    void onBtHandsUpListClicked();
    void onSetAutoOnTableOpen(bool open);
    void onDrillRoomSeatInfoChanged(QString seatInfo);

signals:
    void sigDragBegin();
    void sigDragEnd();
    void sigUserPraise(QString userId, int count, QString giftType, QPoint globalPos);
    void sigOnChat(QString userId, QString tutorId, bool onChat);
    // 0 left, 1 right, 2 F5, from the list and its scroll area.
    void sigkeyPress(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initLayout();
    int currentScroll() const;
    void groupsChanged();
    void rebuildItems();
    void addTutorOnlineCount(const QString& tutorId, int delta);

    QList<StudentGroup> m_groups;
    // Head items by lower-case user id.
    QHash<QString, CStudentHeadItem*> m_items;
    QList<CStudentGroupWidget*> m_rows;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    int m_onlineCount = 0;
    QString m_countText = QStringLiteral("0/0");
};

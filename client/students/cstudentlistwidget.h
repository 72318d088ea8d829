#pragma once

#include "cstudentheaditem.h"
#include "records/courseinfo.h"
#include "records/ktuserinfo.h"
#include "records/rankrecords.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

// Stand-in of the side panel's student list until the students area replaces
// it. It keeps its own copies of the users of updateGroups (the caller keeps
// and frees the signalling library's records) and answers findUser,
// getAllUsers and findStudentItem from them; the flag setters change those
// copies. Everything else is logged only.
class CStudentListWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentListWidget(QWidget* parent = nullptr);
    ~CStudentListWidget() override;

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
    void updateGroups(const QList<StudentGroup>& groups);
    void updateGroupInfo(const StudentGroup& group);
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
    void onBtHandsUpListClicked();
    void onSetAutoOnTableOpen(bool open);
    void onDrillRoomSeatInfoChanged(QString seatInfo);

signals:
    void sigDragBegin();
    void sigDragEnd();
    void sigUserPraise(QString userId, int count, QString giftType, QPoint globalPos);
    void sigOnChat(QString userId, QString tutorId, bool onChat);
    void sigkeyPress(bool pressed);

private:
    void clearUsers();

    QList<KtUserInfo*> m_users;
    QList<CStudentHeadItem*> m_items;
};

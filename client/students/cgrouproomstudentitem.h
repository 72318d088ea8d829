#pragma once

#include "cgrouproomstudentiteminfo.h"
#include "net/pictureobserver.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class CElidedLabel;
class CTipsWidget;
class QLabel;

// One seat of the group room: the student's head with the own frame, a
// state badge (chat muted, on stage, voice, hand), the praise count, the
// name and, for teachers and tutors, the device icon with its tip; an empty
// seat shows the offline head and the seat name in grey. It shows the
// manager's record through a guarded pointer and owns none. Main thread.
class CGroupRoomStudentItem : public QWidget {
    Q_OBJECT

public:
    // Hands downloaded head pictures to the item while it lives.
    class CPictureManage : public CPictureObserver {
    public:
        explicit CPictureManage(CGroupRoomStudentItem* item);
        QSize pictureSize() override;
        void onPictureLoaded(QSharedPointer<QPixmap> picture) override;

    private:
        QPointer<CGroupRoomStudentItem> m_item;
    };

    explicit CGroupRoomStudentItem(QWidget* parent = nullptr);
    ~CGroupRoomStudentItem() override;

    void setUserInfo(KtUserInfo* user);
    void setEmptySeat(const QString& seatName);
    void updateTheme();
    void setNameVisible(bool visible);
    void onHeadPicture(QSharedPointer<QPixmap> picture);

    // A tutor sees the students of other tutors without name or face.
    bool isAnonymous() const;
    // The praise count as shown: "99+" from 100 on, never below 0.
    static QString praiseText(int thumbUp);
    // The device tip's text for the user; empty when nothing is wrong.
    static QString deviceTipText(const KtUserInfo& user);

    KtUserInfo* user() const { return m_user; }
    QLabel* headLabel() const { return m_head; }
    QLabel* ownFrame() const { return m_ownFrame; }
    QWidget* stateMask() const { return m_stateMask; }
    QLabel* stateGlyph() const { return m_stateGlyph; }
    QLabel* praiseBox() const { return m_praiseBox; }
    QLabel* praiseCount() const { return m_praiseCount; }
    CElidedLabel* nameLabel() const { return m_name; }
    QLabel* deviceIcon() const { return m_deviceIcon; }
    CTipsWidget* deviceTip() const { return m_deviceTip; }
    // What the head shows: a picture's resource path, or "downloaded".
    QString headSource() const { return m_headSource; }

signals:
    void sigClickedGroupRoomStudentItem(const QString& userId, QPoint globalPos);

public slots:
    void onHeadIconAnimation();
    void onPraiseIconAnimation();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
    void updateSelfMark();
    void updatePraiseCount();
    void updateName();
    void updateOnlineState();
    void updateStateIcon();
    void updateDeviceState();
    void showHead(const QString& source);
    void showDownloadedHead();
    void showDeviceTip();
    void closeDeviceTip();
    bool isChatMuted() const;

    QPointer<KtUserInfo> m_user;
    QLabel* m_darkDisc = nullptr;
    QLabel* m_ownFrame = nullptr;
    QLabel* m_head = nullptr;
    QWidget* m_stateMask = nullptr;
    QLabel* m_stateGlyph = nullptr;
    QLabel* m_praiseBox = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseCount = nullptr;
    CElidedLabel* m_name = nullptr;
    QLabel* m_deviceIcon = nullptr;
    QPointer<CTipsWidget> m_deviceTip;
    QSharedPointer<QPixmap> m_headPicture;
    CPictureManage* m_pictureManage = nullptr;
    QString m_headSource;
};

// The 80 x 80 frame of a seat in the teacher's group room window.
class CGroupRoomStudentItemEx : public QWidget {
    Q_OBJECT

public:
    explicit CGroupRoomStudentItemEx(QWidget* parent = nullptr);
    ~CGroupRoomStudentItemEx() override;

    void setItemInfo(const CGroupRoomStudentItemInfo& info);

    const CGroupRoomStudentItemInfo& info() const { return m_info; }
    CGroupRoomStudentItem* inner() const { return m_inner; }

signals:
    void sigClickedGroupRoomStudentItem(const QString& userId, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGroupRoomStudentItemInfo m_info;
    CGroupRoomStudentItem* m_inner = nullptr;
};

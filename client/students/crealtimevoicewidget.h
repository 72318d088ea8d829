#pragma once

#include "records/ktuserinfo.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CStudentHeadItem;
class QLabel;
class QPropertyAnimation;
class QPushButton;

// The strip of the students with an open voice connection ("连麦"): one
// voice head per student, right-aligned to the board above the tool bar.
// The class holder gets a close-all button at its left end, everybody else
// a button that folds the strip to a 32 px tab. It drags up and down inside
// the band between the right-hand tiles and the tool bar and follows the
// classroom window. Under self-rendering it is a top-level tool window and
// every position is global; otherwise a child of the classroom window.
// The panel owns the records of its heads. Main thread only.
class CRealTimeVoiceWidget : public QWidget {
    Q_OBJECT

public:
    CRealTimeVoiceWidget(QObject* studentList, QWidget* parent);
    ~CRealTimeVoiceWidget() override;

    // Adds the users not shown yet and switches every listed microphone on.
    void updateVoiceUsers(const QList<KtSimpleUserInfo>& users);
    // Removes the listed users; those not on stage get their microphone off.
    void updateVoiceUsersInfo(const QList<KtSimpleUserInfo>& users);
    // Every head goes (deleted later), no microphone request.
    void clearVoiceUsers();
    void updateUserVolume(const QString& userId, int volume);
    void updateOperationControl();
    void updateTheme();
    // The first head whose record still exists with that id, or null.
    CStudentHeadItem* findVoiceItem(const QString& userId) const;
    // Copies of the voice users, their video flags cleared on the records.
    void getVoiceUsers(QList<KtUserInfo>& users) const;
    bool isExpanded() const;
    // Global top-left and size.
    QRect getStretchButtonRect() const;

    // What the classroom and the tests read.
    QList<CStudentHeadItem*> items() const { return m_items; }
    // The voice users beyond what the board shows, in order; no head yet.
    int waitingCount() const { return m_waiting.size(); }
    QWidget* content() const { return m_content; }
    QPushButton* closeAllButton() const { return m_btCloseAll; }
    QPushButton* stretchButton() const { return m_btStretch; }
    QPropertyAnimation* sizeAnimation() const { return m_animation; }
    QPoint homePos() const { return m_homePos; }
    int fullWidth() const { return m_fullWidth; }
    int bottomOffset() const { return m_bottomOffset; }
    bool isTopLevelMode() const { return m_topLevel; }

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
    void onCloseAllVoiceClicked();
    void onBtStretchClicked();
    void onStretchWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void initUI();
    void updateLayout();
    // Heads the board has room for; the records of the others wait.
    static int fittingHeads();
    void addHead(KtUserInfo* record);
    KtUserInfo* takeWaiting(const QString& userId);
    void updateStretchState();
    // Microphone requests go out only from the clients that may send them.
    static void switchMics(bool off, const QList<QString>& userIds);
    QPoint globalTopLeft() const;

    bool m_dragging = false;
    int m_pressGlobalY = 0;
    QPoint m_pressOffset{-1, -1};
    bool m_topLevel = false;
    int m_fullWidth = 392;
    int m_bottomOffset = 70;
    QPoint m_posInParent;
    QWidget* m_content = nullptr;
    QPushButton* m_btCloseAll = nullptr;
    QPushButton* m_btStretch = nullptr;
    QLabel* m_separator = nullptr;
    QLabel* m_expandedIcon = nullptr;
    QLabel* m_collapsedIcon = nullptr;
    QLabel* m_greenDot = nullptr;
    QLabel* m_voiceText = nullptr;
    QPoint m_homePos;
    QPointer<QWidget> m_parent;
    QPointer<QObject> m_studentList;
    QPropertyAnimation* m_animation = nullptr;
    int m_lastContentWidth = 0;
    QList<CStudentHeadItem*> m_items;
    // Records of voice users for whom the board has no room, owned; each
    // gets its head when another leaves.
    QList<KtUserInfo*> m_waiting;
    // Heads beyond the board's width stay hidden; warned once per overflow.
    bool m_overflowWarned = false;
    bool m_dragHidTools = false;
};

#pragma once

#include "records/courseinfo.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CStudentHeadItem;
class CTipsButton;
class QLabel;

// One group row of the student list, reused for whatever group the list
// shows at its place: a red marker and the name, one head per member, free
// seats in small lessons and, for teachers and tutors, the group's stage,
// voice and praise actions. It keeps its own copy of the group with guarded
// member pointers: the list may free records while a hidden row still names
// them, and a freed member then reads as absent.
class CStudentGroupWidget : public QWidget {
    Q_OBJECT

public:
    CStudentGroupWidget(int width, int height, const StudentGroup& group, QObject* listPanel,
                        QWidget* parent);

    static constexpr int groupHeight() { return 111; }

    void setGroupInfo(const StudentGroup& group);
    // Whether the row shows this group as it is: seq, names and the same
    // member records in the same order (their contents aside).
    bool showsGroup(const StudentGroup& group) const;
    CStudentHeadItem* findStudentItem(const QString& userId) const;
    bool updateUserState(QString userId);
    bool setUserOnMic(QString userId, bool onMic);
    bool updateUserOnline(QString userId);
    void updateLessonState();
    void refreshStateIcons();
    // The list's small-lesson refresh: the heads, then the free seats.
    void relayoutSeats() {
        layoutItems();
        layoutEmptySeats();
    }
    // The class view hides the group's actions.
    void setActionsHidden(bool hidden);
    void updateTheme();

    int seq() const { return m_seq; }
    QString groupName() const { return m_name; }
    QString aliasName() const { return m_alias; }
    // The members still alive, in order.
    QList<KtUserInfo*> members() const;
    const QList<QPointer<KtUserInfo>>& memberPointers() const { return m_members; }
    bool actionsHidden() const { return m_actionsHidden; }
    bool groupOnStage() const { return m_groupOnTable; }
    bool groupVoiceOn() const { return m_groupOnVoice; }
    QLabel* nameLabel() const { return m_nameLabel; }
    const QList<CStudentHeadItem*>& items() const { return m_items; }
    const QList<QLabel*>& seatLabels() const { return m_seatLabels; }
    CTipsButton* stepUpButton() const { return m_btStepUp; }
    CTipsButton* voiceButton() const { return m_btVoice; }
    CTipsButton* praiseButton() const { return m_btPraise; }

public slots:
    void onGroupStepUpClicked();
    void onGroupLianMaiClicked();
    void onGroupPraiseClicked();

private:
    void updateGroupButtons();
    void updateGroupState();
    void updateButtonsVisibility();
    void layoutItems();
    void layoutEmptySeats();
    void updateEmptySeatStyle();
    int itemGap() const;
    int itemX(int index) const;
    CTipsButton* makeButton(ushort glyph, int x);
    static void setGlyph(CTipsButton* button, ushort glyph);

    bool m_groupOnTable = false;
    bool m_groupOnVoice = false;
    QLabel* m_nameLabel = nullptr;
    QList<QLabel*> m_seatLabels;
    QList<CStudentHeadItem*> m_items;
    QPointer<QObject> m_listPanel;
    CTipsButton* m_btStepUp = nullptr;
    CTipsButton* m_btVoice = nullptr;
    CTipsButton* m_btPraise = nullptr;
    bool m_actionsHidden = false;
    int m_seq = 0;
    QString m_name;
    QString m_alias;
    QList<QPointer<KtUserInfo>> m_members;
};

#pragma once

#include "records/courseinfo.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

// One group row of the student list, reused for whatever group the list
// shows at its place. It keeps its own copy of the group with guarded member
// pointers: the list may free records while a hidden row still names them,
// and a freed member then reads as absent.
class CStudentGroupWidget : public QWidget {
    Q_OBJECT

public:
    CStudentGroupWidget(int width, int height, const StudentGroup& group, QWidget* owner,
                        QWidget* parent);

    static constexpr int groupHeight() { return 111; }

    void setGroupInfo(const StudentGroup& group);
    int seq() const { return m_seq; }
    QString groupName() const { return m_name; }
    QString aliasName() const { return m_alias; }
    // The members still alive, in order.
    QList<KtUserInfo*> members() const;
    const QList<QPointer<KtUserInfo>>& memberPointers() const { return m_members; }
    // The class view hides the group's actions.
    void setActionsHidden(bool hidden);
    bool actionsHidden() const { return m_actionsHidden; }
    QLabel* nameLabel() const { return m_nameLabel; }

private:
    QWidget* m_owner = nullptr;
    QLabel* m_nameLabel = nullptr;
    int m_seq = 0;
    QString m_name;
    QString m_alias;
    QList<QPointer<KtUserInfo>> m_members;
    bool m_actionsHidden = false;
};

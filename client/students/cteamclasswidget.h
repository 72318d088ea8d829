#pragma once

#include "records/courseinfo.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QWidget>

// Stand-ins of the team-class windows until the students area replaces them:
// they log what they are told; entering the classroom is the real windows'
// business, so nothing here emits sigEnterClassRoom by itself.
class CTeamClassWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTeamClassWidget(QWidget* parent = nullptr);

    void setAssignedGroup(int groupSeq);
    void onGroupChosen(int groupSeq);
    void updateGroupMembers(const QList<KtUserInfo>& members);
    void updateGroupInfo(const StudentGroup& group);
    void setMemberConfirmed(const QString& userId);
    // Seats per group, as the classroom last heard it (0: unchanged).
    void setGroupCapacity(int capacity);

signals:
    void sigEnterClassRoom();
};

class CSystemTeamClassWidget : public QWidget {
    Q_OBJECT

public:
    explicit CSystemTeamClassWidget(QWidget* parent = nullptr);

    void removeMember(const QString& userId);
    void setMemberConfirmed(const QString& userId);
    void setGroupCapacity(int capacity);

signals:
    void sigEnterClassRoom();
};

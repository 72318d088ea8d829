#include "cstudentgroupwidget.h"

#include <QLabel>

CStudentGroupWidget::CStudentGroupWidget(int width, int height, const StudentGroup& group,
                                         QWidget* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner) {
    setFixedSize(width, height);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);  // names come from the server
    m_nameLabel->setGeometry(12, 8, width - 24, 20);
    setGroupInfo(group);
}

void CStudentGroupWidget::setGroupInfo(const StudentGroup& group) {
    m_seq = group.seq;
    m_name = group.name;
    m_alias = group.aliasName;
    m_members.clear();
    for (KtUserInfo* user : group.students) m_members.append(user);
    m_nameLabel->setText(m_alias.isEmpty() ? m_name : m_alias);
}

QList<KtUserInfo*> CStudentGroupWidget::members() const {
    QList<KtUserInfo*> alive;
    for (const QPointer<KtUserInfo>& user : m_members)
        if (user) alive.append(user.data());
    return alive;
}

void CStudentGroupWidget::setActionsHidden(bool hidden) {
    m_actionsHidden = hidden;
}

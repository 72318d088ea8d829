#include "cteamclasswidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kTeam = "CTeamClassWidget";
constexpr const char* kSystem = "CSystemTeamClassWidget";
}  // namespace

CTeamClassWidget::CTeamClassWidget(QWidget* parent) : QWidget(parent) {}

void CTeamClassWidget::setAssignedGroup(int groupSeq) {
    StandinCalls::stub(kTeam, "setAssignedGroup", groupSeq);
}
void CTeamClassWidget::onGroupChosen(int groupSeq) {
    StandinCalls::stub(kTeam, "onGroupChosen", groupSeq);
}
void CTeamClassWidget::updateGroupMembers(const QList<KtUserInfo>& members) {
    StandinCalls::stub(kTeam, "updateGroupMembers", members.size());
}
void CTeamClassWidget::updateGroupInfo(const StudentGroup& group) {
    StandinCalls::stub(kTeam, "updateGroupInfo", group.seq);
}
void CTeamClassWidget::setMemberConfirmed(const QString& userId) {
    StandinCalls::stub(kTeam, "setMemberConfirmed", userId);
}
void CTeamClassWidget::setGroupCapacity(int capacity) {
    StandinCalls::stub(kTeam, "setGroupCapacity", capacity);
}

CSystemTeamClassWidget::CSystemTeamClassWidget(QWidget* parent) : QWidget(parent) {}

void CSystemTeamClassWidget::removeMember(const QString& userId) {
    StandinCalls::stub(kSystem, "removeMember", userId);
}
void CSystemTeamClassWidget::setMemberConfirmed(const QString& userId) {
    StandinCalls::stub(kSystem, "setMemberConfirmed", userId);
}
void CSystemTeamClassWidget::setGroupCapacity(int capacity) {
    StandinCalls::stub(kSystem, "setGroupCapacity", capacity);
}

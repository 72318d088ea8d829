#include "chatmutestate.h"

#include "session/ktvocore.h"

#include <QDebug>

#include <algorithm>

CChatMuteState::CChatMuteState() = default;

void CChatMuteState::setChatOn(bool on) {
    m_chatOn = on;
}

bool CChatMuteState::isChatOn() const {
    return m_chatOn;
}

void CChatMuteState::setAutoForbidChat(bool on) {
    m_autoForbidChat = on;
}

bool CChatMuteState::isAutoForbidChat() const {
    return m_autoForbidChat;
}

bool CChatMuteState::isUserMuted(const QString& userId) const {
    for (const OffChatUser& user : m_mutedUsers)
        if (user.userId == userId) return true;
    return false;
}

void CChatMuteState::addMutedUser(const QString& userId, const QString& tutorId) {
    // An empty id names nobody; kept, it would read as a mute of every
    // record without an id.
    if (userId.isEmpty()) {
        qWarning() << "CChatMuteState::addMutedUser: no user id, nothing muted";
        return;
    }
    if (isUserMuted(userId)) return;
    OffChatUser user;
    user.tutorId = tutorId;
    user.userId = userId;
    m_mutedUsers.append(user);
}

void CChatMuteState::removeMutedUser(const QString& userId) {
    // Every entry: a list taken from the server may name a user twice, and
    // the lifted user must not stay muted.
    m_mutedUsers.erase(std::remove_if(m_mutedUsers.begin(), m_mutedUsers.end(),
                                      [&](const OffChatUser& u) { return u.userId == userId; }),
                       m_mutedUsers.end());
}

void CChatMuteState::setMutedUsers(const QList<OffChatUser>& users) {
    m_mutedUsers.clear();
    m_mutedUsers = users;
}

void CChatMuteState::clearMutedUsers() {
    m_mutedUsers.clear();
}

bool CChatMuteState::isClassMuted(const QString& tutorId) const {
    // A user outside every class (empty tutor id) is in no muted class.
    return !tutorId.isEmpty() && m_mutedClassTutorIds.contains(tutorId);
}

void CChatMuteState::addMutedClass(const QString& tutorId) {
    // An unknown tutor name gives an empty id: no class to mute.
    if (tutorId.isEmpty()) {
        qWarning() << "CChatMuteState::addMutedClass: no tutor id, no class muted";
        return;
    }
    if (!m_mutedClassTutorIds.contains(tutorId)) m_mutedClassTutorIds.append(tutorId);
}

void CChatMuteState::removeMutedClass(const QString& tutorId) {
    // Without a tutor id the users outside every class would be lifted.
    if (tutorId.isEmpty()) {
        qWarning() << "CChatMuteState::removeMutedClass: no tutor id, nothing lifted";
        return;
    }
    // Every entry of the class and of its users: a list taken from the
    // server may name one twice, and a lifted class leaves nobody of it muted.
    m_mutedClassTutorIds.removeAll(tutorId);
    m_mutedUsers.erase(std::remove_if(m_mutedUsers.begin(), m_mutedUsers.end(),
                                      [&](const OffChatUser& u) { return u.tutorId == tutorId; }),
                       m_mutedUsers.end());
}

void CChatMuteState::removeMutedUserOfClass(const QString& tutorId) {
    for (int i = 0; i < m_mutedUsers.size(); ++i) {
        if (m_mutedUsers.at(i).tutorId == tutorId) {
            m_mutedUsers.removeAt(i);
            return;
        }
    }
}

void CChatMuteState::setMutedClasses(const QStringList& tutorIds) {
    m_mutedClassTutorIds.clear();
    m_mutedClassTutorIds = tutorIds;
}

void CChatMuteState::clearMutedClasses() {
    m_mutedClassTutorIds.clear();
}

void CChatMuteState::reset() {
    m_chatOn = true;
    m_autoForbidChat = false;
    m_mutedClassTutorIds.clear();
    m_mutedUsers.clear();
}

bool CChatMuteState::isChatForbidden(const QString& userId, const QString& tutorId) const {
    return m_autoForbidChat || !m_chatOn || isClassMuted(tutorId) || isUserMuted(userId);
}

bool CChatMuteState::checkChatSwitchAllowed(const QString& userId, const QString& tutorId,
                                            QString& hint) const {
    Q_UNUSED(userId)
    CKtVoCore* core = CKtVoCore::instance();
    if (m_autoForbidChat) {
        hint = QStringLiteral("系统自动禁言中");
        return false;
    }
    if (!m_chatOn) {
        if (core->isSelfTeacher())
            hint = QStringLiteral("你已开启全员禁言");
        else if (core->isSelfTutor())
            hint = QStringLiteral("主讲老师已开启全员禁言");
        return false;
    }
    if (isClassMuted(tutorId)) {
        const bool ownClass = core->isSelfTutor() && tutorId == core->m_loginInfo.selfUser.userId;
        hint = ownClass ? QStringLiteral("你已开启本班全员禁言")
                        : QStringLiteral("班主任已开启该班学生全员禁言");
        return false;
    }
    return true;
}

#pragma once

#include "core/records/offchatinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// Who may not chat right now in a teacher's or tutor's classroom: everybody
// (the teacher switched chat off, or the server forbids it automatically),
// whole classes (named by the id of the tutor heading them) and single users.
// The window keeps it from the chat-forbidding events; the student list and
// the window's chat switch ask it. Main thread only.
class CChatMuteState {
public:
    CChatMuteState();

    void setChatOn(bool on);
    bool isChatOn() const;
    void setAutoForbidChat(bool on);
    bool isAutoForbidChat() const;

    bool isUserMuted(const QString& userId) const;
    void addMutedUser(const QString& userId, const QString& tutorId);
    void removeMutedUser(const QString& userId);
    void setMutedUsers(const QList<OffChatUser>& users);
    void clearMutedUsers();

    bool isClassMuted(const QString& tutorId) const;
    void addMutedClass(const QString& tutorId);
    // Lifts the class and every individual mute of its users.
    void removeMutedClass(const QString& tutorId);
    void removeMutedUserOfClass(const QString& tutorId);
    void setMutedClasses(const QStringList& tutorIds);
    void clearMutedClasses();

    void reset();

    bool isChatForbidden(const QString& userId, const QString& tutorId) const;
    // Whether the own user may switch that user's chat; `hint` says why not.
    bool checkChatSwitchAllowed(const QString& userId, const QString& tutorId, QString& hint) const;

    QStringList mutedClasses() const { return m_mutedClassTutorIds; }
    QList<OffChatUser> mutedUsers() const { return m_mutedUsers; }

private:
    bool m_chatOn = true;
    bool m_autoForbidChat = false;
    QStringList m_mutedClassTutorIds;
    QList<OffChatUser> m_mutedUsers;
};

#pragma once

#include <QString>

// A chat ban or its lifting, for the whole room or one user.
struct OffChatInfo {
    bool all = false;         // "type" is "ALL" (any case)
    QString offChatRoleType;  // "offChatRoleType", whole-room changes only
    QString sourceUserName;   // "sourceUserName", whole-room changes only
    QString userId;           // "userId", single-user changes only
};

// One banned user of the off-chat list acknowledgement.
struct OffChatUser {
    QString tutorId;  // "tutorId"
    QString userId;   // "userId"
};

#pragma once

#include <QList>
#include <QStringList>

// One placement on the video wall; also the argument of the wall requests.
struct UserOnWallPos {
    int x = 0;
    int y = 0;
    float scaleLeft = 0;
    float scaleTop = 0;
    float scaleWidth = 0;
    float scaleHeight = 0;
};

// Who went on or off the stage or wall: payload of codes 44 to 53.
struct StageUsersInfo {
    int groupSeq = 0;  // 0 when the handler does not read it
    QStringList onUserIds;
    QStringList offUserIds;
    QStringList appletUserIds;  // "appletUsers"
    QList<UserOnWallPos> positions;
};

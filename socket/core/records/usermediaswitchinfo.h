#pragma once

#include <QString>
#include <QStringList>

// Microphones or cameras switched for some users: payload of
// SignalEventType::USER_MIC_VIDEO_CHANGED.
struct UserMediaSwitchInfo {
    bool off = false;
    int subscribeType = 0;  // KtGlobal::SubscribeType: AUDIO for microphones, VIDEO for cameras
    int mediaType = 0;      // KtGlobal::MediaType: MIC or VIDEO, same meaning as subscribeType
    int groupSeq = 0;       // -1 in acknowledgements
    QString role;           // "STUDENT", "TEACHER" or "TUTOR"
    QStringList userIds;
};

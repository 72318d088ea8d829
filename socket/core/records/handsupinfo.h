#pragma once

#include "records/ktuserinfo.h"

#include <QList>
#include <QStringList>

// Hand counts of the class: payload of SignalEventType::HANDS_UP and HANDS_DOWN.
struct HandsUpInfo {
    int handsSum = 0;      // "handsSum"
    int handsUpCount = 0;  // "handsUpCount"
    QStringList userIds;   // the "userId" of each event element
};

// Answer to the hands-up list request: payload of SignalEventType::HANDS_UP_LIST_ACK.
// The user records carry only the id and the raised-hand flag (handsUp).
struct HandsUpListInfo : HandsUpInfo {
    QList<KtUserInfo> students;  // "studentStatus"
};

#pragma once

#include <QList>
#include <QString>

// One praised user.
struct PraiseUserInfo {
    QString userId;            // "userId"
    QString name;              // "name"
    QString avatar;            // "avatar"
    QString clazz;             // "clazz"
    int groupSeq = 0;          // "groupSeq"
    bool groupPraise = false;  // "groupPraise"
};

// A praise event: payload of SignalEventType::PRAISE.
struct PraiseInfo {
    QString type;                       // "type"
    QString praiseType;                 // "praiseType"
    QString supplyRole;                 // "supplyRole"
    QString supplyRoleName;             // "supplyRoleName"
    qint64 ts = 0;                      // "ts"
    int seq = 0;                        // "seq"
    double posX = 0.0;                  // "posX"
    double posY = 0.0;                  // "posY"
    bool groupPraise = false;           // "groupPraise"
    QString moveType;                   // "moveType"
    QList<PraiseUserInfo> praiseInfos;  // "praiseInfos"
};

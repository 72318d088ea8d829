#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One PK participant as the video-PK widgets show it: what it gained in this
// PK, its name and head picture.
struct PkShowUser {
    PkShowUser() = default;
    PkShowUser(int coins, int thumbUps, const QString& userName, const QString& avatar)
        : coinCount(coins), thumbUpCount(thumbUps), name(userName), avatarUrl(avatar) {}

    int coinCount = 0;
    int thumbUpCount = 0;
    QString name;
    QString avatarUrl;
};

// What the PK score bar, transition and result pages show.
struct PkShowInfo {
    bool isGroupPk = true;
    qint64 beginTime = 0;  // server time, ms
    qint64 endTime = 0;
    QString leftGroupName;
    QString rightGroupName;
    QList<PkShowUser> leftUsers;
    QList<PkShowUser> rightUsers;
};

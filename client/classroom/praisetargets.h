#pragma once

#include "praiseflights.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

// Where the flights of one praise land, worked out from what the window
// found of each praised user (global rectangles; an empty one is "not
// there"). Kept apart from the widgets so that the choice can be checked
// alone.
namespace PraiseTargets {

// What the window knows of one praised user.
struct UserPlace {
    QRect tile;  // the user's first student tile
    QObject* tileObject = nullptr;
    QRect seat;  // the user's video-PK seat
    QObject* seatObject = nullptr;
    QRect listItem;  // the user's head in the student list
    QObject* listItemObject = nullptr;
    bool listItemVisible = false;  // the head lies inside the list's visible area
};

struct Scene {
    QString moveType;
    QStringList userIds;  // in the order of the praise record
    QMap<QString, UserPlace> places;
    QRect studentList;  // the student list, global
    bool pkBegunWithSelf = false;  // a PK has begun and the own user is in it
    bool pkInProgress = false;     // a PK is ready or running
    bool selfTeacher = false;
    bool voicePanel = false;  // the real-time voice panel exists
    bool voiceExpanded = false;
    QRect voiceItem;  // the first user's voice item, empty when it holds none
    QObject* voiceItemObject = nullptr;
    QRect voiceStretchButton;
};

struct Plan {
    QList<PraiseFlightTarget> targets;
    // The window is told with the moment flag (PK seats, "0", "2"), or
    // without it (the voice panel and other kinds).
    bool endWithFlag = false;
    // The widget stays after its flights for the moment picture.
    bool recordMoment = false;
    // The PK case found no seat: the window closes the praise at once.
    bool closeAtOnce = false;
};

Plan plan(const Scene& scene);

}  // namespace PraiseTargets

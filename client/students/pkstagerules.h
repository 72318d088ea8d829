#pragma once

#include "pkshowinfo.h"
#include "records/grouprecords.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// The video PK stage's choices that need no widget: where a dragged student
// lands, what a group has gained, and how the full-window background covers
// the window. A seat record is the seated user's PKUserExtraInfo; an empty
// user id is a free seat.
namespace PkStageRules {

// A group's answer to a drop: the 1-based seat and the join time of the one
// sitting there, -1 for a free seat; `ties` seats share that earliest join
// time. A group without seats answers 0, -1.
struct DropSeat {
    int seat = 0;
    int joinTime = -1;
    int ties = 0;
};

// The first free seat; when none is free, the one who joined first (the
// first of them on a tie).
DropSeat findDropSeat(const QList<PKUserExtraInfo>& seats);

// The side and seat a drop lands on.
struct DropMatch {
    bool left = false;
    int seat = 0;
};

// `rect` and both areas in one coordinate system. An empty rect takes a free
// seat, left first, else replaces whoever joined first (left on a tie); a
// rect goes to the group whose area holds its centre, left first; a centre
// outside both is the right side with seat 0.
DropMatch matchDropSeat(const QRect& rect, const QRect& leftArea, const DropSeat& left,
                        const QRect& rightArea, const DropSeat& right);

// What the seats gained since the PK began (current minus initial counts),
// summed in 64 bits.
struct GroupTotals {
    qint64 coins = 0;
    qint64 thumbUps = 0;
};
GroupTotals groupTotals(const QList<PKUserExtraInfo>& seats);

// One seat as the score bar and the pages count it: its gains (held in the
// int range), name and head picture.
PkShowUser showUser(const PKUserExtraInfo& seat);

// The picture's design size scaled to cover `area` (its height first, its
// width when that leaves a gap), centred on it; may reach beyond the area.
QRect coverRect(const QSize& area, const QSize& picture);

}  // namespace PkStageRules

/*
 * Pure calculations for the PK stage: which seat a dropped student gets, what seats and groups
 * have gained, and how a picture fills an area. Nothing is stored between calls; findDropSeat's
 * result for each side feeds matchDropSeat.
 */
#include "pkstagerules.h"

#include <QDebug>

#include <limits>

namespace PkStageRules {

namespace {

// Clamps instead of letting the conversion wrap: 2147483657 becomes 2147483647, with a warning.
int heldInInt(qint64 value, const char* field, const QString& userId) {
    constexpr qint64 lo = std::numeric_limits<int>::min();
    constexpr qint64 hi = std::numeric_limits<int>::max();
    if (value >= lo && value <= hi) return int(value);
    qWarning() << "PK seat of" << userId << ":" << field << "gained" << value
               << "is beyond the int range; held at its end";
    return int(qBound(lo, value, hi));
}

}  // namespace

// Seats count from 1. The first empty one wins at once, marked by joinTime -1; otherwise the
// earliest join time does, the first seat on a tie. Join times 30, 10, 10 give seat 2 with ties 2.
DropSeat findDropSeat(const QList<PKUserExtraInfo>& seats) {
    DropSeat earliest;
    for (int i = 0; i < seats.size(); ++i) {
        const PKUserExtraInfo& seat = seats.at(i);
        if (seat.userId.isEmpty()) return {i + 1, -1, 0};
        if (earliest.seat == 0 || seat.joinTime < earliest.joinTime)
            earliest = {i + 1, seat.joinTime, 1};
        else if (seat.joinTime == earliest.joinTime)
            ++earliest.ties;
    }
    return earliest;
}

// The bool is true for the left side. An empty rect means no drop position: a free seat goes
// first, then the earlier join time, left on a tie. A centre outside both areas gives seat 0.
DropMatch matchDropSeat(const QRect& rect, const QRect& leftArea, const DropSeat& left,
                        const QRect& rightArea, const DropSeat& right) {
    if (rect.isEmpty()) {
        if (left.joinTime == -1) return {true, left.seat};
        if (right.joinTime == -1) return {false, right.seat};
        if (left.joinTime <= right.joinTime) return {true, left.seat};
        return {false, right.seat};
    }
    const QPoint centre = rect.center();
    if (leftArea.contains(centre)) return {true, left.seat};
    if (rightArea.contains(centre)) return {false, right.seat};
    return {false, 0};
}

GroupTotals groupTotals(const QList<PKUserExtraInfo>& seats) {
    GroupTotals totals;
    for (const PKUserExtraInfo& seat : seats) {
        // Widening before the subtraction keeps it from overflowing int.
        totals.coins += qint64(seat.coinCount) - seat.initCoinCount;
        totals.thumbUps += qint64(seat.thumbUp) - seat.initThumbUpCount;
    }
    return totals;
}

PkShowUser showUser(const PKUserExtraInfo& seat) {
    return PkShowUser(
        heldInInt(qint64(seat.coinCount) - seat.initCoinCount, "coinCount", seat.userId),
        heldInInt(qint64(seat.thumbUp) - seat.initThumbUpCount, "thumbUp", seat.userId), seat.name,
        seat.avatar);
}

// Scales to cover the area and centres the overhang: a 200x100 picture in 100x100 gives x = -50,
// width 200.
QRect coverRect(const QSize& area, const QSize& picture) {
    if (picture.width() <= 0 || picture.height() <= 0 || area.isEmpty())
        return QRect(QPoint(), area);
    int height = area.height();
    int width = qRound(double(height) * picture.width() / picture.height());
    if (width < area.width()) {
        width = area.width();
        height = qRound(double(width) * picture.height() / picture.width());
    }
    return QRect((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

}  // namespace PkStageRules

/*
 * Decides where the flights of one praise land, from a Scene alone and without changing it. plan
 * tries its cases in a fixed order: a begun PK with the own user, then move types "0" and "2",
 * then "4", then everything else. The first case that fits returns, so a PK outranks any move
 * type. The resulting targets have the form that PraiseFlights::start takes.
 */
#include "praisetargets.h"

namespace PraiseTargets {

namespace {

const char* const kTileSlot = "onPraiseIconAnimation()";
const char* const kHeadSlot = "onHeadIconAnimation()";

PraiseFlightTarget target(const QRect& rect, const QString& userId, QObject* receiver,
                          const char* slot) {
    PraiseFlightTarget t;
    t.point = rect.center();
    t.userId = userId;
    t.receiver = receiver;
    // The slot name is set only together with a receiver; start connects nothing when either is
    // missing.
    if (receiver) t.slot = slot;
    return t;
}

// The head in the student list, or a thin strip at the list's left edge
// when the head is scrolled away or not listed.
PraiseFlightTarget listTarget(const Scene& scene, const QString& id, const QString& flightId) {
    // An unknown id gives a default UserPlace with null objects and empty rectangles, which leads
    // to the strip below.
    const UserPlace place = scene.places.value(id);
    if (place.listItemObject && place.listItemVisible && !place.listItem.isEmpty())
        return target(place.listItem, flightId, place.listItemObject, kHeadSlot);
    // With a list at left 100, top 200 and height 400, the strip covers x 100 to 101, and its
    // centre, the landing point, is (100, 399).
    const QRect strip(scene.studentList.left(), scene.studentList.top(), 2,
                      scene.studentList.height());
    return target(strip, flightId, nullptr, nullptr);
}

}  // namespace

Plan plan(const Scene& scene) {
    Plan p;
    if (scene.pkBegunWithSelf) {
        for (const QString& id : scene.userIds) {
            const UserPlace place = scene.places.value(id);
            // A user with neither a seat object nor a seat rectangle is left out here, not sent to
            // the student list.
            if (place.seatObject || !place.seat.isEmpty())
                p.targets.append(target(place.seat, id, place.seatObject, kTileSlot));
        }
        p.endWithFlag = true;
        // Without targets there is no flight whose end could be reported, so the caller is told to
        // close now.
        p.closeAtOnce = p.targets.isEmpty();
        return p;
    }
    if (scene.moveType == QLatin1String("0")) {
        for (const QString& id : scene.userIds) p.targets.append(listTarget(scene, id, id));
        p.endWithFlag = true;
        return p;
    }
    if (scene.moveType == QLatin1String("2")) {
        p.recordMoment = scene.selfTeacher;
        for (const QString& id : scene.userIds) {
            const UserPlace place = scene.places.value(id);
            // Tile first, then the seat while a PK is ready or running, then the list. Each user
            // therefore gets exactly one target.
            if (place.tileObject || !place.tile.isEmpty())
                p.targets.append(target(place.tile, id, place.tileObject, kTileSlot));
            else if (scene.pkInProgress && (place.seatObject || !place.seat.isEmpty()))
                p.targets.append(target(place.seat, id, place.seatObject, kTileSlot));
            else
                p.targets.append(listTarget(scene, id, id));
        }
        p.endWithFlag = true;
        return p;
    }
    // One flight for the first user, carrying no user id.
    if (scene.userIds.isEmpty()) return p;
    // The check for an empty list above also protects the first() call further down.
    if (scene.moveType == QLatin1String("4")) {
        if (scene.voicePanel && scene.voiceExpanded && !scene.voiceItem.isEmpty())
            p.targets.append(target(scene.voiceItem, QString(), scene.voiceItemObject, kHeadSlot));
        else
            p.targets.append(target(scene.voiceStretchButton, QString(), nullptr, nullptr));
        return p;
    }
    // The first user's id finds the place, while the flight itself carries an empty one.
    p.targets.append(listTarget(scene, scene.userIds.first(), QString()));
    return p;
}

}  // namespace PraiseTargets

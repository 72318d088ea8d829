#pragma once

// Only for test binaries linked with the core (the tracking store).
#include "ktstore.h"

#include <QList>
#include <QStringList>

namespace KtVoTest {

// Takes every queued usage event out of the tracking store; returns their ids.
inline QStringList takeTrackedIds() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QStringList ids;
    QList<int> rows;
    for (const TrackEventNode& n : nodes) {
        ids << n.event.eid();
        rows << n.rowId;
    }
    KtStore::instance().clearNodesByIds(rows, true);
    return ids;
}

}  // namespace KtVoTest

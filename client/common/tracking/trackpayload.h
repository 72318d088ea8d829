#pragma once

#include "trackevent.h"

#include <QList>
#include <QString>

// The body of one tracker post: a compact JSON array with one object per node,
// in the nodes' order.
QString buildTrackPayload(QList<TrackEventNode> nodes);

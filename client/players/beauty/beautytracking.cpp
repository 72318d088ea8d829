/*
 * Sends the beauty pages' events through the shared CTrackReporter under one common large type,
 * trackChoice() adding the chosen name as a parameter.
 */
#include "beautytracking.h"

#include "trackreporter.h"

namespace BeautyTracking {

namespace {
const QString kLargeType = QStringLiteral("0090");
}

void track(const QString& eventId) {
    CTrackReporter::instance()->track(eventId, kLargeType);
}

void trackChoice(const QString& eventId, const QString& name) {
    CTrackReporter::instance()->trackWithParams(eventId, {{QStringLiteral("type"), name}},
                                                kLargeType);
}

}  // namespace BeautyTracking

#pragma once

// What the camera tile's sources share.
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QLatin1String>
#include <QString>

namespace CameraTile {

inline CKtVoCore* core() {
    return CKtVoCore::instance();
}

// A click of the tile, as a tracking event of kind "0090".
inline void track(const QString& eventId) {
    CTrackReporter::instance()->track(eventId, QStringLiteral("0090"));
}
inline void track(const char* eventId) {
    track(QLatin1String(eventId));
}

}  // namespace CameraTile

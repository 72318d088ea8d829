#pragma once

#include "trackreporter.h"

#include <QMap>
#include <QString>

// The classroom's tracking events, all of the kind "0090".
namespace ClassroomTracking {

inline QString kind() {
    return QStringLiteral("0090");
}

inline void track(const QString& id, const QMap<QString, QString>& params = {}) {
    if (params.isEmpty())
        CTrackReporter::instance()->track(id, kind());
    else
        CTrackReporter::instance()->trackWithParams(id, params, kind());
}

}  // namespace ClassroomTracking

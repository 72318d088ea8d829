#pragma once

// The FFmpeg filters this build carries, as the filter settings list them.
#include <QString>
#include <QStringList>

namespace QtAV {

class LibAVFilter {
public:
    // Filters whose first input and first output are video (audio), in
    // libavfilter's own order.
    static QStringList videoFilters();
    static QStringList audioFilters();
    // libavfilter's description; empty for an unknown name.
    static QString filterDescription(const QString& name);
};

}  // namespace QtAV

#pragma once

// The decoder settings page. For now only its name conversions, which the
// player widget uses to turn the stored priority into engine ids and back.
#include <QStringList>
#include <QVector>

#include "qtav_global.h"

class DecoderConfigPage {
public:
    // Every non-empty name's id, in order; unknown names are dropped, duplicates stay.
    static QVector<QtAV::VideoDecoderId> idsFromNames(const QStringList& names);
    static QStringList idsToNames(const QVector<QtAV::VideoDecoderId>& ids);
};

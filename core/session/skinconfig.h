#pragma once

#include "ktvocore_global.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace KtVoCore {

// The most a skin's "config.json" may hold: its keys and file names take a
// few kilobytes; the whole of it is read and parsed at every start.
constexpr qint64 kMaxSkinConfigBytes = 1024 * 1024;

// The whole of an open skin config; false (with `why`) when it holds more
// than kMaxSkinConfigBytes, nothing beyond that being read.
KTVOCORE_EXPORT bool readSkinConfig(QIODevice& file, QByteArray* text, QString* why);

}  // namespace KtVoCore

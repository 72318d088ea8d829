#include "playtime.h"

QString formatPlayTime(int seconds) {
    // Whole ints: hours of a corrupt duration would wrap in 16 bits.
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int rest = (seconds % 3600) % 60;
    const QLatin1Char zero('0');
    if (hours != 0)
        return QStringLiteral("%L1:%L2:%L3")
            .arg(hours, 2, 10, zero)
            .arg(minutes, 2, 10, zero)
            .arg(rest, 2, 10, zero);
    return QStringLiteral("%L1:%L2").arg(minutes, 2, 10, zero).arg(rest, 2, 10, zero);
}

qint64 roundMsToSeconds(qint64 ms) { return ms / 1000 + (ms % 1000 >= 500 ? 1 : 0); }

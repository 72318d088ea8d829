#pragma once

#include <QString>
#include <QtGlobal>

// Play times of the player windows and the seek bar.

// "mm:ss", or "hh:mm:ss" once there are hours; every number at least two
// digits.
QString formatPlayTime(int seconds);

// Whole seconds, a remainder of 500 ms or more rounding up.
qint64 roundMsToSeconds(qint64 ms);

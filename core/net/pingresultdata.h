#pragma once

#include "ktvocore_global.h"

#include <QMetaType>
#include <QString>

// The outcome of pinging one host.
struct KTVOCORE_EXPORT PingResultData {
    PingResultData();
    PingResultData(const PingResultData& other);
    PingResultData(PingResultData&& other) noexcept;
    ~PingResultData();
    PingResultData& operator=(const PingResultData& other);
    PingResultData& operator=(PingResultData&& other) noexcept;

    // Back to the defaults.
    void init();

    // 0: the ping process reported an error; 1: no answer within the time
    // limit; 2: the ping program finished.
    int state = 0;
    int delayMs = -1;  // round-trip time in whole ms; -1 when none was read
    QString host;
};

Q_DECLARE_METATYPE(PingResultData)

/*
 * Supplies the defaulted copy and move operations, and the reset that lets one result object be
 * reused.
 */
#include "net/pingresultdata.h"

PingResultData::PingResultData() = default;
PingResultData::PingResultData(const PingResultData& other) = default;
PingResultData::PingResultData(PingResultData&& other) noexcept = default;
PingResultData::~PingResultData() = default;
PingResultData& PingResultData::operator=(const PingResultData& other) = default;
PingResultData& PingResultData::operator=(PingResultData&& other) noexcept = default;

void PingResultData::init() {
    state = 0;
    // Negative, because 0 is a real reading: 0.4 ms is cut to 0.
    delayMs = -1;
    host.clear();
}

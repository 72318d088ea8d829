/*
 * Splits by division, largest unit first: 90061001 gives 1 day, 1 h, 1 min, 1 s, 1 ms.
 */
#include "kttime.h"

CKtTime::~CKtTime() = default;

void CKtTime::setMsecs(int msecs) {
    int rest = msecs;
    m_days = rest / 86400000;
    rest -= m_days * 86400000;
    m_hours = rest / 3600000;
    rest -= m_hours * 3600000;
    m_minutes = rest / 60000;
    rest -= m_minutes * 60000;
    m_seconds = rest / 1000;
    m_msecs = rest - m_seconds * 1000;
}

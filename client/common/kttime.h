/*
 * Holds five parts that stay zero until setMsecs() replaces them all together.
 */
#pragma once

#include <QMetaType>

// A duration split into days, hours, minutes, seconds and milliseconds.
class CKtTime {
public:
    CKtTime() = default;
    CKtTime(const CKtTime&) = default;
    CKtTime& operator=(const CKtTime&) = default;
    virtual ~CKtTime();

    // An int ends at 2147483647 ms, a little under 25 days.
    void setMsecs(int msecs);

    int days() const { return m_days; }
    int hours() const { return m_hours; }
    int minutes() const { return m_minutes; }
    int seconds() const { return m_seconds; }
    int msecs() const { return m_msecs; }

private:
    int m_days = 0;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_msecs = 0;
};

// Lets a CKtTime travel inside a QVariant.
Q_DECLARE_METATYPE(CKtTime)

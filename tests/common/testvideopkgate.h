#pragma once

#include "videopkgate.h"

namespace KtVoTest {

// A video PK for tests of what reads the gate: running while `begun`, no
// seats, no panels; counts the drops it was asked to match.
class TestVideoPKGate final : public IVideoPKGate {
public:
    bool isPKMode() const override { return begun; }
    bool isPKInProgress() const override { return begun; }
    bool isPKBegin() const override { return begun; }
    bool isPKResultShown() const override { return false; }
    bool isUserInPK(const QString&) const override { return false; }
    bool isPointInPKPanel(const QPoint&) const override { return false; }
    void matchDropSeat(const QRect&) override { ++matched; }
    int getPKId() const override { return begun ? 1 : -1; }

    bool begun = false;
    int matched = 0;
};

}  // namespace KtVoTest

/*
 * Holds one pointer to the registered PK gate and substitutes a built-in no-PK object while there
 * is none, so callers can use current() without a null check.
 */
#include "videopkgate.h"

namespace {

// Answers for a client that has no PK manager: no PK at all.
class NoVideoPKGate final : public IVideoPKGate {
public:
    bool isPKMode() const override { return false; }
    bool isPKInProgress() const override { return false; }
    bool isPKBegin() const override { return false; }
    bool isPKResultShown() const override { return false; }
    bool isUserInPK(const QString&) const override { return false; }
    bool isPointInPKPanel(const QPoint&) const override { return false; }
    void matchDropSeat(const QRect&) override {}
    int getPKId() const override { return -1; }
};

// Returned by reference so that registering and unregistering write through it. The gate is not
// owned and must unregister before it is destroyed.
IVideoPKGate*& registeredGate() {
    static IVideoPKGate* gate = nullptr;
    return gate;
}

}  // namespace

IVideoPKGate::~IVideoPKGate() = default;

IVideoPKGate* IVideoPKGate::current() {
    static NoVideoPKGate none;
    IVideoPKGate* gate = registeredGate();
    return gate ? gate : &none;
}

void IVideoPKGate::registerGate(IVideoPKGate* gate) {
    registeredGate() = gate;
}

void IVideoPKGate::unregisterGate(IVideoPKGate* gate) {
    // Protects a successor: after registering A and then B, a late unregister of A leaves B in
    // place.
    if (registeredGate() == gate) registeredGate() = nullptr;
}

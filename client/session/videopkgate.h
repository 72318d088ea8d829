#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// The video PK as the stage control and the tiles ask about it, so they need
// not link the student area that runs it. The PK manager registers itself
// when it is first made; until then current() answers as if no PK existed.
// Main thread only.
class IVideoPKGate {
public:
    virtual ~IVideoPKGate();

    // Ready, begun or result shown.
    virtual bool isPKMode() const = 0;
    // Ready or begun.
    virtual bool isPKInProgress() const = 0;
    virtual bool isPKBegin() const = 0;
    virtual bool isPKResultShown() const = 0;
    virtual bool isUserInPK(const QString& userId) const = 0;
    // `globalPoint` in global coordinates: inside either group panel.
    virtual bool isPointInPKPanel(const QPoint& globalPoint) const = 0;
    // Picks the seat a drop on `globalRect` lands on (read back with the PK
    // manager's getDropSeat).
    virtual void matchDropSeat(const QRect& globalRect) = 0;
    // -1: none.
    virtual int getPKId() const = 0;

    // The registered gate, else one that knows of no PK (never null).
    static IVideoPKGate* current();
    // The last registration holds; unregistering another gate does nothing.
    static void registerGate(IVideoPKGate* gate);
    static void unregisterGate(IVideoPKGate* gate);
};

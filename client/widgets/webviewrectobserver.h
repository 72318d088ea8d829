#pragma once

#include <QRect>

// Told where the courseware area and the home window lie, in global screen
// coordinates. Implementers register in CWebViewRectObserverManager for their
// whole life; the destructor does not unregister.
class CWebViewRectObserver {
public:
    virtual ~CWebViewRectObserver() = default;
    virtual void onWebViewRectChanged(const QRect& rect) { Q_UNUSED(rect); }
    virtual void onHomeWindowRectChanged(const QRect& rect) { Q_UNUSED(rect); }
};

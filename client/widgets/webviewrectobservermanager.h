#pragma once

#include "webviewrectobserver.h"

#include <QSet>

class QWidget;

// The process-wide registry of web-view rectangle observers. It owns none of
// them. GUI thread only; no lock.
class CWebViewRectObserverManager {
public:
    static CWebViewRectObserverManager* instance();

    void addObserver(CWebViewRectObserver* observer);
    // True when the observer was registered and is now removed.
    bool removeObserver(CWebViewRectObserver* observer);

    void notifyWebViewRectChanged(const QRect& rect);
    void notifyWindowRectChanged(const QRect& rect);

    // What a sender passes: its own origin in global coordinates and its
    // current size (the client area, without a frame).
    static QRect globalRectOf(const QWidget* widget);

    int observerCount() const { return m_observers.size(); }

private:
    CWebViewRectObserverManager() = default;

    QSet<CWebViewRectObserver*> m_observers;
};

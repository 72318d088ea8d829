/*
 * Keeps a set of raw observer pointers and passes rectangles on to them. As a set it holds an
 * observer once however often it is added, and calls come in no fixed order.
 */
#include "webviewrectobservermanager.h"

#include <QWidget>

CWebViewRectObserverManager* CWebViewRectObserverManager::instance() {
    static CWebViewRectObserverManager manager;
    return &manager;
}

void CWebViewRectObserverManager::addObserver(CWebViewRectObserver* observer) {
    m_observers.insert(observer);
}

bool CWebViewRectObserverManager::removeObserver(CWebViewRectObserver* observer) {
    return m_observers.remove(observer);
}

// Notifications walk a copy, so an observer may register or unregister from
// its callback; one removed meanwhile is not called any more.
void CWebViewRectObserverManager::notifyWebViewRectChanged(const QRect& rect) {
    // The copy keeps the loop's iterators valid while callbacks change m_observers; an observer
    // added during the walk first hears the next notification.
    const QSet<CWebViewRectObserver*> observers = m_observers;
    for (CWebViewRectObserver* o : observers)
        if (o && m_observers.contains(o)) o->onWebViewRectChanged(rect);
}

void CWebViewRectObserverManager::notifyWindowRectChanged(const QRect& rect) {
    const QSet<CWebViewRectObserver*> observers = m_observers;
    for (CWebViewRectObserver* o : observers)
        if (o && m_observers.contains(o)) o->onHomeWindowRectChanged(rect);
}

QRect CWebViewRectObserverManager::globalRectOf(const QWidget* widget) {
    // No widget gives a null rectangle, not an error.
    if (!widget) return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

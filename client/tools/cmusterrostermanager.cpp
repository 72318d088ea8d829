#include "cmusterrostermanager.h"

#include <QListWidget>
#include <QWidget>

CMusterRosterManager* CMusterRosterManager::instance() {
    static CMusterRosterManager manager;
    return &manager;
}

CMusterRosterManager::~CMusterRosterManager() = default;

QRect CMusterRosterManager::limitRect(const QRect& rect, const QSize& size) {
    const int w = size.width();
    const int h = size.height();
    return QRect(rect.left() - w + 100, rect.top(), rect.width() + 2 * w - 200,
                 rect.height() + h - 100);
}

void CMusterRosterManager::showMusterRoster(const QRect& rect, QWidget* parent) {
    if (m_window) {
        // Opened again: a fresh first page, asked for at once like a new window.
        m_window->resetFilters();
        m_window->clearRosterList();
        centre(rect);
        m_window->requestRoster();
        return;
    }
    m_window = new Window(parent);
    m_window->setMoveAreaHeight(50);
    m_window->setLimitRect(limitRect(rect, m_window->size()), false);
    // Centred over the classroom as a desktop would place a new tool window;
    // without a window manager it would open at the screen's corner.
    centre(rect);
    m_window->requestRoster();
    m_window->show();
}

void CMusterRosterManager::centre(const QRect& rect) {
    const QSize room = rect.size() - m_window->size();
    m_window->move(rect.topLeft() + QPoint(room.width() / 2, room.height() / 2));
}

void CMusterRosterManager::closeMusterRoster() {
    if (!m_window) return;
    m_window->close();
    m_window = nullptr;
}

void CMusterRosterManager::raiseMusterRoster() {
    if (m_window) m_window->raise();
}

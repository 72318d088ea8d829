/*
 * An event filter that turns input, focus and size events of the filtered widgets into update()
 * calls on one other widget. The QPointer becomes null when that widget is destroyed, after which
 * watch() installs nothing and events simply pass through.
 */
#include "watchupdateobject.h"

#include <QEvent>
#include <QWidget>

CWatchUpdateObject::CWatchUpdateObject(QWidget* watched, QObject* parent)
    : QObject(parent), m_watchedWidget(watched) {}

CWatchUpdateObject::~CWatchUpdateObject() = default;

void CWatchUpdateObject::watch(QWidget* widget) {
    if (m_watchedWidget && m_watchedWidget->devicePixelRatioF() > 1.0 && widget)
        widget->installEventFilter(this);
}

void CWatchUpdateObject::addWidget(QWidget* widget) { Q_UNUSED(widget); }

bool CWatchUpdateObject::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Resize:
        // update() only schedules a paint, so several events in a row can merge into one repaint.
        if (m_watchedWidget) m_watchedWidget->update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

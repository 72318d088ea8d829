#include "overlaywidget.h"

#include <QEvent>

COverlayWidget::COverlayWidget(QWidget* parent) : QPushButton(parent) {
    if (parent) parent->installEventFilter(this);
}

COverlayWidget::~COverlayWidget() = default;

bool COverlayWidget::event(QEvent* event) {
    if (parent()) {
        if (event->type() == QEvent::ParentChange) {
            parent()->installEventFilter(this);
            setGeometry(coveredRect());
        } else if (event->type() == QEvent::ParentAboutToChange) {
            parent()->removeEventFilter(this);
        }
    }
    return QPushButton::event(event);
}

bool COverlayWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            click();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            setGeometry(coveredRect());
            break;
        default:
            break;
    }
    return QPushButton::eventFilter(watched, event);
}

QRect COverlayWidget::coveredRect() {
    const QWidget* p = parentWidget();
    return p ? p->rect() : QRect();
}

/*
 * A click disables the parent button and starts the timer, whose timeout enables the button again.
 * The guarded button is looked up from the parent at each use, so no separate pointer to it is
 * kept.
 */
#include "climitdclickpushbutton.h"

#include <QPushButton>

CLimitDClickPushButton::CLimitDClickPushButton(QObject* parent, int intervalMs) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    if (!parent) {
        // Nothing would ever own it.
        deleteLater();
        // The deletion waits for the event loop, so the object still exists when the constructor
        // returns.
        return;
    }
    if (QPushButton* guarded = button()) {
        connect(guarded, &QPushButton::clicked, this, &CLimitDClickPushButton::onLimitDClick);
        connect(&m_timer, &QTimer::timeout, this, &CLimitDClickPushButton::onTimeout);
    }
}

CLimitDClickPushButton::~CLimitDClickPushButton() = default;

void CLimitDClickPushButton::install(QObject* button, int intervalMs) {
    if (button) new CLimitDClickPushButton(button, intervalMs);
}

QPushButton* CLimitDClickPushButton::button() const {
    return qobject_cast<QPushButton*>(parent());
}

void CLimitDClickPushButton::onLimitDClick() {
    QPushButton* guarded = button();
    if (!guarded) return;
    // Disabled before the timer starts: a disabled button emits no clicked, so further clicks
    // cannot prolong the interval.
    guarded->setEnabled(false);
    m_timer.start();
}

void CLimitDClickPushButton::onTimeout() {
    if (QPushButton* guarded = button()) guarded->setEnabled(true);
}

/*
 * Blocks repeated clicks by disabling the button for a set time after each one.
 */
#include "climitdclickpushbutton.h"

#include <QPushButton>
#include <QTimer>

void CLimitDClickPushButton::install(QPushButton* button, int ms) {
    if (button) new CLimitDClickPushButton(button, ms);
}

CLimitDClickPushButton::CLimitDClickPushButton(QPushButton* button, int ms)
    : QObject(button), m_button(button), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(ms);
    connect(m_timer, &QTimer::timeout, this, [this] { m_button->setEnabled(true); });
    connect(button, &QPushButton::clicked, this, &CLimitDClickPushButton::onClicked);
}

// The click that gets here still reaches the button's other handlers; only clicks before the
// timeout are lost.
void CLimitDClickPushButton::onClicked() {
    m_button->setEnabled(false);
    m_timer->start();
}

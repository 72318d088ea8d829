/*
 * Derives both opacity and cursor from one active flag, and uses that flag to filter clicks.
 */
#include "specifystylebutton.h"

#include "voclientglobal.h"

CSpecifyStyleButton::CSpecifyStyleButton(QWidget* parent) : QPushButton(parent) {
    applyLook();
}

CSpecifyStyleButton::~CSpecifyStyleButton() = default;

void CSpecifyStyleButton::setActive(bool active) {
    m_active = active;
    applyLook();
}

void CSpecifyStyleButton::setInactive(bool inactive) {
    setActive(!inactive);
}

// QAbstractButton asks this before it takes a mouse press, so returning false makes the button
// ignore the click while it stays enabled.
bool CSpecifyStyleButton::hitButton(const QPoint& pos) const {
    return m_active && QPushButton::hitButton(pos);
}

void CSpecifyStyleButton::applyLook() {
    VoClientGlobal::setWidgetOpacity(this, m_active ? 1.0f : 0.3f);
    setCursor(m_active ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

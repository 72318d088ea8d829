#include "mutebutton.h"

CMuteButton::CMuteButton(QWidget* parent) : QPushButton(parent) {}

CMuteButton::~CMuteButton() = default;

void CMuteButton::enterEvent(QEvent* event) {
    QPushButton::enterEvent(event);
    emit sigMouseEnter();
}

void CMuteButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    emit sigMouseLeave();
}

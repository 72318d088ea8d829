/*
 * Text is wrapped once, for the width at the time of the call, and the enter and leave events are
 * passed on as one signal.
 */
#include "commonlabel.h"

#include "kittext.h"

CCommonLabel::CCommonLabel(QWidget* parent) : QLabel(parent) {}

CCommonLabel::~CCommonLabel() = default;

void CCommonLabel::setElidedText(const QString& text) {
    const QFontMetrics fm = fontMetrics();
    // A label resized later needs another call to be wrapped for its new width.
    if (width() < fm.horizontalAdvance(text.simplified()))
        setText(KitText::wrapText(text, KitText::advanceOf(fm), width()));
    else
        setText(text);
}

void CCommonLabel::enterEvent(QEvent* event) {
    QLabel::enterEvent(event);
    emit sigMouseEnter(true);
}

void CCommonLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit sigMouseEnter(false);
}

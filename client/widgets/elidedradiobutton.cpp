#include "elidedradiobutton.h"

#include <QRegularExpression>

CElidedRadioButton::CElidedRadioButton(QWidget* parent) : QRadioButton(parent) {}

CElidedRadioButton::~CElidedRadioButton() = default;

void CElidedRadioButton::setElidedText(const QString& text) {
    if (text.isEmpty()) return;
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const int margin = text.contains(digit) ? 30 : 15;
    setText(fontMetrics().elidedText(text, Qt::ElideRight, width() - margin));
}

void CElidedRadioButton::setFont(QFont font) {
    font.setPixelSize(font.pointSize() + 2);
    QRadioButton::setFont(font);
}

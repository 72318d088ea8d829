/*
 * Draws a tool button whose small colour square is a child push button: the constructor places and
 * hides it, and setColor styles and reveals it.
 */
#include "cpalettebutton.h"

#include "palettelooks.h"

CPaletteButton::CPaletteButton(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    m_indicator = new QPushButton(this);
    m_indicator->setFocusPolicy(Qt::NoFocus);
    m_indicator->setFixedSize(5, 5);
    m_indicator->move(40, 40);
    // An explicit hide keeps the child hidden when the parent button is shown, until setColor
    // shows it.
    m_indicator->hide();
}

void CPaletteButton::setColor(const QString& colour) {
    if (!PaletteLooks::usableColour(colour, "CPaletteButton")) return;
    m_strColor = colour;
    m_indicator->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border-radius:0px;border:0px;}").arg(colour));
    m_indicator->show();
    update();
}

// The standard push-button control; the indicator child draws itself.
void CPaletteButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
}

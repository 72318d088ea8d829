/*
 * Shows an icon-font glyph in an inner button and paints the description by hand to its right. The
 * colour is kept twice, in the glyph's style sheet and in m_strColor for paintEvent, and setColor
 * changes both together.
 */
#include "cmultisourcebutton.h"

#include "palettelooks.h"
#include "voclientglobal.h"

#include <QPainter>

CMultiSourceButton::CMultiSourceButton(QWidget* parent) : QPushButton(parent) {
    // The icon font is loaded before iconFont is asked for it below.
    VoClientGlobal::loadIconFont();
    m_glyph = new QPushButton(this);
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A starting glyph, which stays until setFontText replaces it.
    m_glyph->setText(QString(QChar(0xE638)));
    m_glyph->setFixedSize(20, 20);
    m_glyph->move(0, 0);
    m_glyph->setFont(VoClientGlobal::iconFont(18));
    m_glyph->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;}"));
}

void CMultiSourceButton::setFontText(QChar glyph) {
    m_strFontText = glyph;
    m_glyph->setText(QString(glyph));
}

// A refused colour leaves glyph and text as they were. The sheet restyles only the glyph, so
// update() is needed to repaint the text.
void CMultiSourceButton::setColor(const QString& colour) {
    if (!PaletteLooks::usableColour(colour, "CMultiSourceButton")) return;
    m_strColor = colour;
    m_glyph->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:%1;}")
            .arg(colour));
    update();
}

// The text is not the QPushButton's own, so nothing repaints it without update().
void CMultiSourceButton::setBtnDesc(const QString& text) {
    m_strBtnDesc = text;
    update();
}

void CMultiSourceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor colour(m_strColor);
    painter.setPen(QPen(colour, 3, Qt::SolidLine));
    painter.setBrush(colour);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    painter.setFont(font);
    QRect text = rect();
    // The text is centred in what the glyph leaves free: from 20 + 3 = 23 on, a button 140 wide
    // has 117.
    text.setLeft(m_glyph->width() + 3);
    painter.drawText(text, Qt::AlignCenter, m_strBtnDesc);
}

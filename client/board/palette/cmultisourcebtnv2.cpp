/*
 * Draws a choice in two parts: an inner button shows the square through its style sheet, and
 * paintEvent writes the description beside it. setColor feeds both, restyling the square and
 * storing the colour that the next paint uses for the text.
 */
#include "cmultisourcebtnv2.h"

#include "palettelooks.h"

#include <QPainter>

CMultiSourceBtnV2::CMultiSourceBtnV2(QWidget* parent) : QPushButton(parent) {
    m_square = new QPushButton(this);
    // Clicks on the square reach the outer button, whose clicked() then covers the whole area.
    m_square->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_square->setFixedSize(13, 13);
    m_square->move(4, 4);
    m_square->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;"
        "font-size:12px;}"));
}

void CMultiSourceBtnV2::setFontText(QChar glyph) {
    m_strFontText = glyph;
    m_square->setText(QString(glyph));
}

// The render type is read here, so it has to be set before the colour to take effect. A refused
// colour returns before anything changes. The new sheet replaces the old one whole, so the font
// size is repeated in it.
void CMultiSourceBtnV2::setColor(const QString& colour) {
    if (!PaletteLooks::usableColour(colour, "CMultiSourceBtnV2")) return;
    m_strColor = colour;
    m_square->setStyleSheet(
        (m_dwRenderType == 0 ? QStringLiteral("QPushButton{background:transparent;border-radius:"
                                              "2px;border:1px solid %1;font-size:12px;}")
                             : QStringLiteral("QPushButton{background:%1;border-radius:2px;"
                                              "border:0px solid #B4B9C5;font-size:12px;}"))
            .arg(colour));
    update();
}

void CMultiSourceBtnV2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(m_strColor);
    painter.setPen(colour);
    painter.setBrush(colour);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    painter.setFont(font);
    QRect text = rect();
    // Moves only the left edge, to 13 + 3 = 16, so a button 60 wide leaves 44 for the text.
    text.setLeft(m_square->width() + 3);
    painter.drawText(text, Qt::AlignCenter | Qt::AlignRight, m_strBtnDesc);
}

/*
 * Paints the sender and message into the loaded picture once, so a repaint only has to scale the
 * finished image to the button's rectangle.
 */
#include "credpacketanimationbutton.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

CRedPacketAnimationButton::CRedPacketAnimationButton(QWidget* parent) : QPushButton(parent) {}

CRedPacketAnimationButton::~CRedPacketAnimationButton() = default;

void CRedPacketAnimationButton::setPacketImage(const QString& imagePath, const QString& sender,
                                               const QString& message) {
    // Loading again also drops the text painted for the previous packet, which would otherwise
    // stay under the new one.
    m_image.load(imagePath);
    m_paintedText.clear();
    if (m_image.isNull()) {
        // The click still grabs; there is only nothing to see.
        qWarning().noquote() << "CRedPacketAnimationButton: no packet picture" << imagePath;
        update();
        return;
    }
    QFont font;
    font.setPixelSize(42);
    font.setWeight(75);
    // Leaves 32 pixels free on each side, so a picture 400 wide gives 336 for text. Only the
    // sender is shortened to this width; the message follows it in full.
    const int textWidth = m_image.width() - 64;
    const QString elided = QFontMetrics(font).elidedText(sender, Qt::ElideRight, textWidth);
    m_paintedText = elided + message;

    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#FFEFD5")));
    painter.drawText(QRect(32, 100, textWidth, 170), Qt::AlignCenter, m_paintedText);
    painter.end();
    update();
}

void CRedPacketAnimationButton::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}

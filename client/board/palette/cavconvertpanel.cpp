/*
 * Paints a fixed 50 x 20 tag with white text, replacing the label's own painting, so text set on
 * the label is not drawn.
 */
#include "cavconvertpanel.h"

#include "voclientglobal.h"

#include <QPainter>
#include <QPainterPath>

CAvConvertPanel::CAvConvertPanel(QWidget* parent) : QLabel(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Drawer);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CAvConvertPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath tag;
    // The left edge slants from (0, 0) to (7, 20).
    tag.moveTo(0, 0);
    tag.lineTo(50, 0);
    tag.lineTo(50, 20);
    tag.lineTo(7, 20);
    tag.lineTo(0, 0);
    tag.setFillRule(Qt::WindingFill);
    painter.fillPath(tag, QColor(2, 145, 255));
    VoClientGlobal::loadIconFont();
    painter.setFont(VoClientGlobal::iconFont(12));
    painter.setPen(QColor(255, 255, 255, 255));
    // The left inset of 8 clears the slant: on a 50 px tag the text centres at x = 29, not 25.
    painter.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignCenter, QStringLiteral("转码中"));
}

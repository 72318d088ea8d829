#include "pixmaplabel.h"

#include <QPainter>
#include <QPainterPath>

CPixmapLabel::CPixmapLabel(QWidget* parent) : CSmoothImageLabel(parent) {}

CPixmapLabel::~CPixmapLabel() = default;

void CPixmapLabel::setPixmap(const QPixmap& pixmap) {
    if (pixmap.isNull()) return;
    m_pixmap = pixmap;
    update();
}

void CPixmapLabel::setRadius(int radius) {
    if (m_radius != radius) m_radius = radius;
}

void CPixmapLabel::paintEvent(QPaintEvent* event) {
    CSmoothImageLabel::paintEvent(event);
    if (m_pixmap.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect(), m_radius, m_radius, Qt::AbsoluteSize);
    painter.setClipPath(clip, Qt::ReplaceClip);
    painter.drawPixmap(rect(), m_pixmap);
}

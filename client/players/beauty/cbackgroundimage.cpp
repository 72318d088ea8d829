/*
 * Keeps a copy of the picture already scaled to the widget, so painting only fills a rounded
 * rectangle with it and a left-button release becomes sigClicked.
 */
#include "cbackgroundimage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CBackGroundImage::CBackGroundImage(QWidget* parent) : QLabel(parent) {}

CBackGroundImage::~CBackGroundImage() = default;

void CBackGroundImage::setImagePath(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        m_image = QImage();
    } else {
        // Fills the whole widget without keeping the proportions, so the brush in paintEvent()
        // covers it without repeating.
        m_image = image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void CBackGroundImage::paintEvent(QPaintEvent*) {
    // Nothing is drawn without a picture, which leaves whatever lies beneath visible.
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::transparent);
    painter.setBrush(QBrush(m_image));
    painter.drawRoundedRect(rect(), 4, 4, Qt::AbsoluteSize);
}

void CBackGroundImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit sigClicked();
    QLabel::mouseReleaseEvent(event);
}

#include "cimagewidget.h"

#include <QBrush>
#include <QPainter>

CImageWidget::CImageWidget(QWidget* parent) : QWidget(parent) {}

void CImageWidget::setImage(const QImage& frame) {
    if (frame.isNull() || frame.width() <= 0) return;
    const int w = width();
    // Integer height keeps the picture exactly as wide as the view.
    const int h = static_cast<int>(static_cast<qint64>(frame.height()) * w / frame.width());
    if (w <= 0 || h <= 0) {
        // Not laid out yet: keep the frame as it is, the next resize scales it.
        m_image = frame;
    } else {
        m_image = frame.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void CImageWidget::resize(int w, int h) {
    QWidget::resize(w, h);
    const QImage current = m_image;
    setImage(current);
}

void CImageWidget::paintEvent(QPaintEvent* event) {
    if (m_image.isNull() || width() <= 0 || height() <= 0 || m_image.width() <= 0 ||
        m_image.height() <= 0) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::transparent);
    painter.setBrush(QBrush(m_image));
    painter.drawRoundedRect(rect(), 4, 4, Qt::AbsoluteSize);
}

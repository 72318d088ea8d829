/*
 * Paints the current frame of a label's movie itself, and leaves labels without a valid movie to
 * QLabel.
 */
#include "smoothimagelabel.h"

#include <QMovie>
#include <QPainter>

CSmoothImageLabel::CSmoothImageLabel(QWidget* parent) : QLabel(parent) {}

CSmoothImageLabel::~CSmoothImageLabel() = default;

void CSmoothImageLabel::paintEvent(QPaintEvent* event) {
    QMovie* animation = movie();
    if (!animation || !animation->isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap frame = animation->currentPixmap();
    // Scaled contents fill the whole label without keeping the aspect ratio; otherwise the frame
    // is drawn unscaled at the top left.
    if (hasScaledContents())
        painter.drawPixmap(0, 0,
                           frame.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter.drawPixmap(0, 0, frame);
}

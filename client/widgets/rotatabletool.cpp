#include "rotatabletool.h"

#include <QPainter>

CRotatableTool::CRotatableTool() : QObject(nullptr) {}

CRotatableTool::~CRotatableTool() = default;

void CRotatableTool::rotatePixmap(QPixmap& pixmap, int angle) {
    // Nothing to turn; painting on a null picture only warns.
    if (pixmap.isNull()) return;
    QPixmap turned(pixmap.size());
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int halfWidth = pixmap.width() / 2;
    const int halfHeight = pixmap.height() / 2;
    painter.translate(halfWidth, halfHeight);
    painter.rotate(-angle);
    painter.translate(-halfWidth, -halfHeight);
    painter.drawPixmap(0, 0, pixmap);
    painter.end();
    pixmap = turned;
}

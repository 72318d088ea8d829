#include "labelhead.h"

CLabelHead::CLabelHead(QWidget* parent) : CPictureObserver(nullptr), QLabel(parent) {
    setScaledContents(true);
}

CLabelHead::~CLabelHead() = default;

QSize CLabelHead::pictureSize() {
    return QSize(width(), height());
}

void CLabelHead::onPictureLoaded(QSharedPointer<QPixmap> picture) {
    // The same picture again (a built-in one, mostly) leaves the label as it
    // is: a new pixmap repaints it, and everything under it.
    m_picture = picture;
    const QPixmap next = m_picture ? *m_picture : QPixmap();
    const QPixmap shown = pixmap(Qt::ReturnByValue);
    if (shown.isNull() ? next.isNull() : !next.isNull() && shown.cacheKey() == next.cacheKey()) return;
    setPixmap(next);
}

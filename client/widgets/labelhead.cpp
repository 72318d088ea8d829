#include "labelhead.h"

CLabelHead::CLabelHead(QWidget* parent) : CPictureObserver(nullptr), QLabel(parent) {
    setScaledContents(true);
}

CLabelHead::~CLabelHead() = default;

QSize CLabelHead::pictureSize() {
    return QSize(width(), height());
}

void CLabelHead::onPictureLoaded(QSharedPointer<QPixmap> picture) {
    m_picture = picture;
    setPixmap(m_picture ? *m_picture : QPixmap());
}

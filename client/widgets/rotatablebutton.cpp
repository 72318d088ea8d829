#include "rotatablebutton.h"

#include "rotatabletool.h"

#include <QTimerEvent>

CRotatableButton::CRotatableButton(QWidget* parent) : QLabel(parent) {}

CRotatableButton::~CRotatableButton() { stopRotate(); }

void CRotatableButton::setPixmapPath(const QString& path) {
    m_pixmap.load(path);
    setPixmap(m_pixmap);
}

void CRotatableButton::setPixmapSize(int width, int height) {
    m_pixmapWidth = width;
    m_pixmapHeight = height;
}

void CRotatableButton::setRotateForward(bool forward) { m_forward = forward; }

void CRotatableButton::startRotate() {
    if (m_timerId == 0) m_timerId = startTimer(10);
}

void CRotatableButton::stopRotate() {
    if (m_timerId != 0) killTimer(m_timerId);
    m_timerId = 0;
}

void CRotatableButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId) {
        QLabel::timerEvent(event);
        return;
    }
    m_angle += m_forward ? 10 : -10;
    // The angle stays one step past the end, so turning the other way first
    // shows the end again.
    if ((m_forward && m_angle > 180) || (!m_forward && m_angle < 0)) {
        stopRotate();
        return;
    }
    QPixmap frame = m_pixmap.scaled(m_pixmapWidth, m_pixmapHeight, Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation);
    CRotatableTool::rotatePixmap(frame, m_angle);
    setPixmap(frame);
}

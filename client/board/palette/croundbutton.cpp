/*
 * Paints a disc by clipping square pixmaps to a circle. setColor, setImage and setActive prepare
 * the content and ring pixmaps ahead of time, and paintEvent only scales and clips them. The
 * pixmaps take the button's size at the time of the call, so size the button first.
 */
#include "croundbutton.h"

#include "palettelooks.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

CRoundButton::CRoundButton(QWidget* parent) : QPushButton(parent) {}

// Defined here, where QPixmap is complete, because the header only declares it and unique_ptr
// needs the full type to delete it.
CRoundButton::~CRoundButton() = default;

std::unique_ptr<QPixmap> CRoundButton::picture(const QColor& fill) const {
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 16 x 16 button at ratio 1.5 gets 24 x 24 pixels, still drawn as 16
    // x 16.
    auto pixmap = std::make_unique<QPixmap>(size() * ratio);
    pixmap->setDevicePixelRatio(ratio);
    pixmap->fill(fill);
    return pixmap;
}

void CRoundButton::setColor(const QString& colour) {
    if (!PaletteLooks::usableColour(colour, "CRoundButton")) return;
    m_bRenderType = 2;
    m_content = picture(QColor(colour));
}

void CRoundButton::setImage(const QString& path) {
    m_bRenderType = 1;
    m_imagePath = path;
    m_content = picture(Qt::transparent);
    if (!m_content->load(path)) qWarning() << "CRoundButton: no picture at" << path;
}

void CRoundButton::setRadius(int radius) {
    if (radius == m_radius) return;
    m_radius = radius;
    update();
}

int CRoundButton::radius() const {
    // Any negative radius means automatic: a 100 x 40 button gets 20. Zero is a real radius, with
    // which nothing is painted.
    return m_radius >= 0 ? m_radius : qMin(width(), height()) / 2;
}

void CRoundButton::setActive(bool active) {
    m_bActive = active;
    m_ring = picture(QColor(0, 0, 0));
    update();
}

void CRoundButton::paintEvent(QPaintEvent*) {
    const int r = radius();
    if (r <= 0) return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const int cx = width() / 2;
    const int cy = height() / 2;
    const QRect outer(cx - r, cy - r, 2 * r, 2 * r);
    const auto clipTo = [&painter](const QRect& square) {
        QPainterPath disc;
        disc.addEllipse(square);
        painter.setClipPath(disc, Qt::ReplaceClip);
    };
    QRect inner = outer;
    if (m_bActive) {
        clipTo(outer);
        if (m_ring) painter.drawPixmap(outer, *m_ring);
        // With radius 5 the 10 x 10 disc keeps a 4 x 4 centre inside the ring; with radius 3
        // nothing is left and only the ring shows.
        inner = outer.adjusted(3, 3, -3, -3);
        if (inner.isEmpty()) return;
    }
    clipTo(inner);
    if (m_content) painter.drawPixmap(inner, *m_content);
}

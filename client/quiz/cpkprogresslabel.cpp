/*
 * Paints a two-coloured score bar with a split mark from pictures that are scaled once, in the
 * constructor. All measures derive from the width and height given there and hold because the size
 * is fixed. setRatio turns a share into a pixel split and schedules a repaint; paintEvent only
 * reads the stored values.
 */
#include "cpkprogresslabel.h"

#include <QDebug>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

CPkProgressLabel::CPkProgressLabel(int width, int height, QWidget* parent) : QLabel(parent) {
    setFixedSize(width, height);
    // A height of 164 gives a bar of 100 px, a tab of 64 px and, less the two margins, an inner
    // height of 80 px.
    m_barHeight = height * 100 / 164;
    m_split = width / 2;
    m_innerWidth = width - 2 * m_margin;
    m_innerHeight = m_barHeight - 2 * m_margin;

    m_bluePixmap.load(QStringLiteral(":res1/images1/pk/progressblue.png"));
    // Expand to cover the inner area, unless the area is wider than the
    // texture's proportions allow: then stretch.
    Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding;
    if (double(m_innerWidth) / m_innerHeight > double(m_bluePixmap.width()) / m_bluePixmap.height())
        mode = Qt::IgnoreAspectRatio;
    qDebug() << "CPkProgressLabel: inner" << m_innerWidth << "x" << m_innerHeight << "texture"
             << m_bluePixmap.width() << "x" << m_bluePixmap.height() << "mode" << mode;
    m_bluePixmap = m_bluePixmap.scaled(m_innerWidth, m_innerHeight, mode, Qt::SmoothTransformation);
    m_redPixmap.load(QStringLiteral(":res1/images1/pk/progressred.png"));
    // Uses the mode chosen from the blue texture's proportions; the red one's are not examined.
    m_redPixmap = m_redPixmap.scaled(m_innerWidth, m_innerHeight, mode, Qt::SmoothTransformation);

    m_lightningPixmap.load(QStringLiteral(":res1/images1/pk/pklightning.png"));
    // Also keeps the division below from dividing by zero when the picture did not load.
    if (m_lightningPixmap.height() > 0) {
        m_lightningPixmap = m_lightningPixmap.scaled(
            m_lightningPixmap.width() * m_barHeight / m_lightningPixmap.height(), m_barHeight,
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        qWarning() << "CPkProgressLabel: no lightning picture; the split goes unmarked";
    }
}

void CPkProgressLabel::setRatio(double ratio) {
    if (!std::isfinite(ratio)) {
        qWarning() << "CPkProgressLabel::setRatio:" << ratio << "is no share; the middle is taken";
        ratio = 0.5;
    }
    // Kept as given: ratio() can return a value outside 0..1 while the split stays within its
    // limits.
    m_ratio = ratio;
    // Clamped before the conversion (a share far outside 0..1 would not fit
    // an int); the same split as truncating first.
    double split = m_innerWidth * ratio;
    // With an inner width of 580, a share of 0.25 gives 145, 0 gives 5 and 1 gives 575, so both
    // colours stay visible.
    split = std::max(split, 5.0);
    split = std::min(split, double(m_innerWidth - 5));
    m_split = int(split);
    update();
}

void CPkProgressLabel::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setBrush(QColor(0, 0, 0, m_backgroundAlpha));
    painter.setPen(Qt::NoPen);

    const int radius = m_barHeight / 2;
    painter.drawRoundedRect(QRect(0, 0, w, m_barHeight), radius, radius, Qt::AbsoluteSize);
    const int mid = w / 2;
    // The tab narrows from 150 px to 130 px around the middle, whatever the label's width.
    painter.drawPolygon(QPolygon({QPoint(mid - 75, m_barHeight), QPoint(mid - 65, h),
                                  QPoint(mid + 65, h), QPoint(mid + 75, m_barHeight)}));

    // Red goes under blue and spans all but the first 10 px of the inner area, so the blue width
    // alone sets the visible split. At a width of 600 it runs 570 px from x = 20, cut from the
    // right end of its texture.
    const int redWidth = w - 2 * m_margin - 10;
    painter.drawPixmap(QRect(m_margin + 10, m_margin, redWidth, m_innerHeight), m_redPixmap,
                       QRect(m_redPixmap.width() - redWidth, 0, redWidth, m_innerHeight));
    painter.drawPixmap(QRect(m_margin, m_margin, m_split, m_innerHeight), m_bluePixmap,
                       QRect(0, 0, m_split, m_innerHeight));
    // Drawn last and centred on the split, so that it covers the seam.
    painter.drawPixmap(m_margin + m_split - m_lightningPixmap.width() / 2, 0, m_lightningPixmap);
}

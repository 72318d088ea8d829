/*
 * Draws the label's text turned by 270 degrees, so the widget's height acts as the line length.
 * Measuring, cutting and drawing all use the text after oneLine, which keeps the centring in step
 * with what is shown.
 */
#include "ccoursenamelabel.h"

#include "palettelooks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>

CCourseNameLabel::CCourseNameLabel(QWidget* parent) : QLabel(parent) {}

QString CCourseNameLabel::shownText(int height) const {
    const QString text = PaletteLooks::oneLine(m_text);
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(text) >= height)
        return metrics.elidedText(text, Qt::ElideRight, height);
    return text;
}

void CCourseNameLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    const int h = height();
    const int w = QFontMetrics(font()).horizontalAdvance(PaletteLooks::oneLine(m_text));
    // After the turn x runs upwards from the bottom, which is x = -h. With h = 100 and w = 60, x
    // is -80: the text runs from 80 px down to 20 px down, centred. A longer text starts at the
    // bottom edge.
    int x = -h;
    if (w <= h) x += (h - w) / 2;
    painter.rotate(270);
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    // The 24 becomes the baseline's distance from the left edge.
    painter.drawText(x, 24, shownText(h));
}

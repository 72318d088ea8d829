#include "ccoursenamelabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>

namespace {

// A name comes from the service: a line feed or tab would break the one
// line, and U+009C is the separator of Qt's elided variants.
QString courseNameOneLine(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return text;
}

}  // namespace

CCourseNameLabel::CCourseNameLabel(QWidget* parent) : QLabel(parent) {}

QString CCourseNameLabel::shownText(int height) const {
    const QString text = courseNameOneLine(m_text);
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
    const int w = QFontMetrics(font()).horizontalAdvance(courseNameOneLine(m_text));
    int x = -h;
    if (w <= h) x += (h - w) / 2;
    painter.rotate(270);
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    painter.drawText(x, 24, shownText(h));
}

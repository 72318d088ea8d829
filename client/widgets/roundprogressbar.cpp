#include "roundprogressbar.h"

#include "kitgeometry.h"

#include <QPainter>

namespace {

template <typename T>
void store(T& member, const T& value) {
    if (member != value) member = value;
}

}  // namespace

CRoundProgressBar::CRoundProgressBar(QWidget* parent) : QWidget(parent) {}

CRoundProgressBar::~CRoundProgressBar() = default;

void CRoundProgressBar::setFValue(float value) {
    m_value = value;
    repaint();
}

void CRoundProgressBar::setRange(float a, float b) {
    store(m_minimum, qMin(a, b));
    store(m_maximum, qMax(a, b));
}

void CRoundProgressBar::setStartAngle(int angle, bool clockwise) {
    m_startAngle = angle;
    m_clockwise = clockwise;
}

void CRoundProgressBar::setOutlineVisible(bool visible) { m_outlineVisible = visible; }
void CRoundProgressBar::setDotVisible(bool visible) { m_dotVisible = visible; }
void CRoundProgressBar::setShowPercent(bool show) { m_showPercent = show; }
void CRoundProgressBar::setOutlineWidth(float width) { store(m_outlineWidth, width); }
void CRoundProgressBar::setArcWidth(float width) { store(m_arcWidth, width); }
void CRoundProgressBar::setDotWidth(float width) { store(m_dotWidth, width); }
void CRoundProgressBar::setOutlineColor(const QColor& color) { store(m_outlineColor, color); }
void CRoundProgressBar::setArcColor(const QColor& color) { store(m_arcColor, color); }
void CRoundProgressBar::setDotColor(const QColor& color) { store(m_dotColor, color); }
void CRoundProgressBar::setTextColor(const QColor& color) { store(m_textColor, color); }
void CRoundProgressBar::setTextPixelSize(int size) { m_textPixelSize = size; }
void CRoundProgressBar::setTextWeight(int weight) { m_textWeight = weight; }
void CRoundProgressBar::setText(const QString& text) { m_text = text; }

QString CRoundProgressBar::centreText() const {
    if (m_showPercent || m_text.isEmpty())
        return KitGeometry::ringPercentText(m_value, m_maximum);
    return m_text;
}

void CRoundProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const KitGeometry::Ring ring =
        KitGeometry::ringGeometry(size(), m_outlineWidth, m_arcWidth, m_dotWidth, m_dotVisible);
    m_ringOffset = ring.offset;
    m_ringDiameter = ring.diameter;
}

void CRoundProgressBar::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int o = m_ringOffset;
    const int d = m_ringDiameter;
    const QRect square(o, o, d, d);

    painter.setPen(m_textColor);
    QFont font = painter.font();
    font.setPixelSize(m_textPixelSize);
    font.setWeight(m_textWeight);
    painter.setFont(font);
    painter.drawText(square, Qt::AlignCenter, centreText());

    painter.setBrush(Qt::NoBrush);
    if (m_outlineVisible) {
        painter.setPen(QPen(m_outlineColor, int(m_outlineWidth)));
        painter.drawEllipse(square);
    }

    painter.setPen(QPen(m_arcColor, int(m_arcWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawArc(square, m_startAngle * 16,
                    KitGeometry::ringArcSpan(m_value, m_minimum, m_maximum, m_clockwise));

    if (m_dotVisible) {
        painter.save();
        painter.translate(d / 2.0, d / 2.0);
        QPen dot(m_dotColor, int(m_dotWidth));
        dot.setCapStyle(Qt::RoundCap);
        painter.setPen(dot);
        painter.drawPoint(KitGeometry::ringDotPoint(m_value, m_minimum, m_maximum, m_clockwise,
                                                    m_startAngle, o, d));
        painter.restore();
    }
}

#include "toastwidget.h"

#include "kitgeometry.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

CToastWidget::CToastWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint);
    // Without tracking a move over the bubble reaches it only with a button held.
    setMouseTracking(true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(5);
    setGraphicsEffect(shadow);

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_textLabel = new QLabel(this);
    m_textLabel->setWordWrap(true);
    m_textLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:rgba(255, 255, 255, 1);font-family:\"Microsoft YaHei\";"
        "font-size:14px;font-weight:400;color:rgba(150,150,150,1);border-radius:5px;"
        "line-height:15px;}"));
    m_layout->addWidget(m_textLabel);
}

CToastWidget::~CToastWidget() = default;

void CToastWidget::setArrowOffset(int x, int y) {
    m_arrowOffsetX = x;
    m_arrowOffsetY = y;
}

void CToastWidget::setArrowSize(int width, int height) {
    m_arrowWidth = width;
    m_arrowHeight = height;
}

void CToastWidget::setContentMargin(int margin) { m_contentMargin = margin; }

void CToastWidget::setArrowDirection(int direction) {
    if (direction == 0) return;
    m_arrowDirection = direction;
    updateContentMargins(direction);
}

void CToastWidget::updateContentMargins(int direction) {
    const auto layout = KitGeometry::toastBubbleLayout(direction, m_contentMargin);
    if (!layout) return;
    if (layout->resetOffsetX) m_arrowOffsetX = 0;
    if (layout->resetOffsetY) m_arrowOffsetY = 0;
    m_layout->setContentsMargins(layout->margins);
}

void CToastWidget::setTextAlignment(Qt::Alignment alignment) {
    m_textLabel->setAlignment(alignment);
}

void CToastWidget::setText(const QString& text) {
    const bool blocked = m_textLabel->blockSignals(true);
    m_textLabel->setText(text);
    m_textLabel->blockSignals(blocked);
}

void CToastWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    const auto shape = KitGeometry::toastBubbleShape(m_arrowDirection, size(), m_arrowOffsetX,
                                                     m_arrowOffsetY, m_arrowWidth, m_arrowHeight);
    if (!shape) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 255));
    QPainterPath path;
    path.addPolygon(shape->arrow);
    path.closeSubpath();
    path.addRoundedRect(shape->body, 5, 5);
    painter.drawPath(path);
}

void CToastWidget::mouseMoveEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    close();
}

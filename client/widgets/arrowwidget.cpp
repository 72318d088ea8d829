#include "arrowwidget.h"

#include "kitgeometry.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

CArrowWidget::CArrowWidget(qint16 shadowSize, int arrowPosition, QWidget* parent,
                           bool closeOnDeactivate, bool transparentForMouse)
    : QWidget(parent),
      m_closeOnDeactivate(closeOnDeactivate),
      m_shadowSize(shadowSize),
      m_arrowPosition(arrowPosition) {
    if (transparentForMouse) setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    if (m_shadowSize > 0) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setOffset(0, 0);
        shadow->setColor(Qt::gray);
        shadow->setBlurRadius(m_shadowSize);
        setGraphicsEffect(shadow);
    }

    m_mainWidget = new QWidget(this);
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget{border-radius:4px;background-color:rgb(60, 62, 70);}"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(
        KitGeometry::arrowContentMargins(m_arrowPosition, m_shadowSize, m_arrowHeight));
    layout->addWidget(m_mainWidget);
}

CArrowWidget::~CArrowWidget() = default;

void CArrowWidget::setArrowPoint(const QPoint& globalPoint) {
    m_arrowPoint = globalPoint;
    update();
}

bool CArrowWidget::event(QEvent* event) {
    if (m_closeOnDeactivate && event->type() == QEvent::WindowDeactivate) close();
    return QWidget::event(event);
}

void CArrowWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(m_fillColor);
    painter.setBrush(QBrush(m_fillColor, Qt::SolidPattern));

    std::optional<QPoint> point;
    if (!m_arrowPoint.isNull()) point = mapFromGlobal(m_arrowPoint);
    const KitGeometry::ArrowShape shape = KitGeometry::arrowShape(
        m_arrowPosition, size(), m_shadowSize, m_arrowWidth, m_arrowHeight, point);
    QPainterPath path;
    path.addRoundedRect(shape.body, m_radius, m_radius, Qt::AbsoluteSize);
    path.addPolygon(shape.arrow);
    path.closeSubpath();
    painter.drawPath(path);
}

#include "arrowshadowwidget.h"

#include <QGraphicsDropShadowEffect>

CArrowShadowWidget::CArrowShadowWidget(qint16 shadowSize, int arrowPosition, QWidget* parent,
                                       bool closeOnDeactivate, bool transparentForMouse)
    : CArrowWidget(shadowSize, arrowPosition, parent, closeOnDeactivate, transparentForMouse) {
    if (m_shadowSize <= 0) return;
    setGraphicsEffect(nullptr);
    auto* shadow = new QGraphicsDropShadowEffect(m_mainWidget);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(m_shadowSize);
    m_mainWidget->setGraphicsEffect(shadow);
}

CArrowShadowWidget::~CArrowShadowWidget() = default;

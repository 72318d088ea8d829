/*
 * Grows or shrinks a widget in one step and paints its style sheet box by hand, which a QWidget
 * subclass must do itself.
 */
#include "cgrabwidget.h"

#include <QPainter>
#include <QStyleOption>

CGrabWidget::CGrabWidget(QWidget* parent) : QWidget(parent) {}

CGrabWidget::~CGrabWidget() = default;

void CGrabWidget::setFakeGeometry(const QRect& rect) {
    // Goes first, because setGeometry is clamped to the current maximum.
    setMaximumSize(rect.size());
    setGeometry(rect);
    m_fakeGeometry = rect;
}

void CGrabWidget::paintEvent(QPaintEvent*) {
    // The style sheet's background, border and radius.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

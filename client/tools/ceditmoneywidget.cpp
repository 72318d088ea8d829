#include "ceditmoneywidget.h"

#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QRegExpValidator>
#include <QStyleOption>

CEditMoneyWidget::CEditMoneyWidget(QWidget* parent) : QWidget(parent) {
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setStyleSheet(QStringLiteral(
        "QLineEdit{border:0px;border-radius:4px;padding-left:10px;padding-right:10px;"
        "background-color:transparent;font-weight:400;font-size:14px;color:#ffffff;}"));
    m_lineEdit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), m_lineEdit));
}

CEditMoneyWidget::~CEditMoneyWidget() = default;

void CEditMoneyWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    // The style draws the background first, so the widget's style sheet shows.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QPen(QColor(QStringLiteral("#666666")), 3));
    painter.drawText(QRect(181, 0, 80, height()), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("星豆"));
}

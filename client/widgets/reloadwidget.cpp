#include "reloadwidget.h"

#include "statuscolumn.h"

#include <QLabel>
#include <QPushButton>

CReloadWidget::CReloadWidget(QWidget* parent) : QWidget(parent) {
    m_reloadButton = new QPushButton(this);
    m_reloadButton->setObjectName(QStringLiteral("reloadButton"));
    m_reloadButton->setFlat(true);
    m_reloadButton->setFocusPolicy(Qt::NoFocus);
    m_reloadButton->setCursor(Qt::PointingHandCursor);
    m_tipLabel = StatusColumn::build(this, m_reloadButton);
    connect(m_reloadButton, &QPushButton::clicked, this, &CReloadWidget::sigReload);
}

CReloadWidget::~CReloadWidget() { m_reloadButton->disconnect(); }

void CReloadWidget::setButtonStyleSheet(const QString& styleSheet) {
    m_reloadButton->setStyleSheet(styleSheet);
}

void CReloadWidget::setTipText(const QString& text) { m_tipLabel->setText(text); }

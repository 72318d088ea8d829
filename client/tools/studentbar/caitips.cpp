#include "caitips.h"

#include <QHBoxLayout>
#include <QLabel>

CAiTips::CAiTips(QWidget* parent) : CArrowWidget(0, CArrowWidget::BOTTOM_LEFT, parent, true, false) {
    m_radius = 4;
    m_label = new QLabel(mainWidget());
    m_label->setFixedSize(215, 79);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignTop | Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral(
        "QLabel{border-radius:4px;background:rgba(0,0,0,0.9);"
        "box-shadow:0px 4px 12px 0px rgba(0, 0, 0, 0.24);font-size:12px;"
        "font-family:\"Microsoft YaHei\";font-weight:400;color:#FFFFFF;line-height:17px;}"));
    auto* layout = new QHBoxLayout(mainWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
}

CAiTips::~CAiTips() = default;

void CAiTips::setText(const QString& text) {
    m_label->setText(text);
}

#include "chelplistitem.h"

#include "loadinglabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char kLoadingMovie[] = ":/res/images/device_detect/loading.gif";

// Text from a sampler, the system or the service: never read as markup.
QLabel* plainLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

CHelpListItem::CHelpListItem(const QString& title, QWidget* parent) : QWidget(parent) {
    setMinimumWidth(500);
    setFixedHeight(45);
    setStyleSheet(QStringLiteral(
        "QLabel#name_label{font-size:14px;color:#333333;}"
        "QLabel#tip_label{font-size:12px;color:#999999;}"
        "QLabel#data_label,QLabel#evaluate_label{font-size:12px;}"
        "QLabel#data_label[good=\"true\"],QLabel#evaluate_label[good=\"true\"]"
        "{color:rgba(34,216,161,1);}"
        "QLabel#data_label[good=\"false\"],QLabel#evaluate_label[good=\"false\"]"
        "{color:rgba(239,76,79,1);}"));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon_label"));
    m_iconLabel->setFixedSize(38, 38);
    makeLoadingLabel();
    m_loadingLabel->onUpdateState(LoadingState::Loading);
    m_valueLabel = plainLabel("data_label", this);
    m_resultLabel = plainLabel("evaluate_label", this);
    m_tipLabel = plainLabel("tip_label", this);
    // A long advice from the service is cut at the row's end, not widening it.
    m_tipLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QLabel* label : {m_valueLabel, m_resultLabel}) label->setProperty("good", true);
    QLabel* nameLabel = plainLabel("name_label", this);
    nameLabel->setText(title);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(nameLabel);
    line->addWidget(m_loadingLabel);
    line->addWidget(m_valueLabel);
    line->addWidget(m_resultLabel);
    line->addStretch();
    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    block->addLayout(line);
    block->addWidget(m_tipLabel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(16);
    row->addWidget(m_iconLabel);
    row->addLayout(block, 1);
    row->addStretch();
}

CHelpListItem::~CHelpListItem() = default;

void CHelpListItem::makeLoadingLabel() {
    m_loadingLabel = new CLoadingLabel(this);
    m_loadingLabel->setObjectName(QStringLiteral("loading"));
    m_loadingLabel->setFixedSize(16, 16);
    m_loadingLabel->setMovieFile(QString::fromLatin1(kLoadingMovie));
}

void CHelpListItem::setIcon(const QString& path) {
    m_iconLabel->setStyleSheet(QStringLiteral("QLabel#icon_label{border-image:url(%1);}").arg(path));
    m_iconLabel->update();
}

void CHelpListItem::setValueText(const QString& text) {
    const QSignalBlocker blocker(m_valueLabel);
    m_valueLabel->setText(text);
}

void CHelpListItem::setResultText(const QString& text) {
    const QSignalBlocker blocker(m_resultLabel);
    m_resultLabel->setText(text);
}

void CHelpListItem::setTipText(const QString& text) {
    {
        const QSignalBlocker blocker(m_tipLabel);
        m_tipLabel->setText(text);
    }
    update();
}

void CHelpListItem::setGood(bool good) {
    for (QLabel* label : {m_valueLabel, m_resultLabel}) {
        label->style()->unpolish(label);
        label->setProperty("good", good);
        label->style()->polish(label);
    }
}

void CHelpListItem::startLoading() {
    setValueText(QString());
    setResultText(QString());
    setTipText(QString());
    setGood(true);
    if (!m_loadingLabel) makeLoadingLabel();
    m_loadingLabel->onUpdateState(LoadingState::Loading);
    m_loadingLabel->show();
}

void CHelpListItem::stopLoading(bool good) {
    if (!m_loadingLabel) return;
    m_loadingLabel->onUpdateState(good ? LoadingState::Succeeded : LoadingState::Failed);
    m_loadingLabel->hide();
}

/*
 * Fills the base box with a column of three labels and makes closing on a click optional. The base
 * constructor creates the main widget and buttons first, then buildContent adds the labels to
 * them. Each text setter fills its label and reveals it. The overridden slots replace the base's
 * unconditional close() with closeIfAsked, and the signal follows either way.
 */
#include "ktmessagebox.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An explicitly hidden label stays hidden when the box is shown and takes no room in the layout,
// so unset texts leave no gap.
QLabel* makeLabel(QWidget* parent, const char* style, bool wordWrap) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(QString::fromUtf8(style));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(wordWrap);
    // Contents come from pages and servers too: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

// An empty text also reveals the label, which then counts in the layout.
void showText(QLabel* label, const QString& text) {
    label->setText(text);
    label->show();
}

}  // namespace

CKtMessageBox::CKtMessageBox(QWidget* parent, bool withMask, int maskOption)
    : CKtMessageBox(true, parent, withMask, maskOption) {}

CKtMessageBox::CKtMessageBox(bool closeOnClick, QWidget* parent, bool withMask, int maskOption)
    : KtBaseMsgBox(kWidth, kHeight, parent, withMask, maskOption, false),
      m_closeOnClick(closeOnClick) {
    buildContent();
}

CKtMessageBox::~CKtMessageBox() = default;

void CKtMessageBox::buildContent() {
    // Replaces the caption the base constructor gave this button.
    m_rightButton->setText(QStringLiteral("确定"));
    m_leftButton->setText(QStringLiteral("取消"));
    // The buttons are not added to this layout, so they keep the positions the base gave them.
    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    m_titleLabel = makeLabel(m_mainWidget,
                             "QLabel{background:transparent;font-size:18px;font-weight:500;"
                             "color:#333333;}",
                             false);
    m_contentLabel = makeLabel(m_mainWidget,
                               "QLabel{background:transparent;font-size:15px;font-weight:500;"
                               "color:#282626;}",
                               true);
    m_tipLabel = makeLabel(m_mainWidget,
                           "QLabel{background:transparent;font-size:14px;font-weight:400;"
                           "color:#666666;line-height:20px}",
                           true);
    // This stretch and the equal one at the end centre the visible labels, together with the space
    // kept for the buttons.
    layout->addStretch(1);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_contentLabel);
    layout->addWidget(m_tipLabel);
    // Keeps the texts clear of the buttons.
    layout->addSpacing(60);
    layout->addStretch(1);
}

void CKtMessageBox::setTitle(const QString& text) { showText(m_titleLabel, text); }

void CKtMessageBox::setContent(const QString& text) {
    qInfo().noquote() << "message box says:" << text;
    showText(m_contentLabel, text);
}

void CKtMessageBox::setTip(const QString& text) { showText(m_tipLabel, text); }

void CKtMessageBox::setContentAlignment(Qt::Alignment alignment) {
    m_contentLabel->setAlignment(alignment);
}

// With m_closeOnClick false the box stays open, so its signals can come more than once.
void CKtMessageBox::closeIfAsked() {
    if (m_closeOnClick) close();
}

// Reached through the base's connections, as are the two slots below.
void CKtMessageBox::onCloseWindow() {
    closeIfAsked();
    emit sigCloseClicked();
}

void CKtMessageBox::onBtLeftClicked() {
    closeIfAsked();
    emit sigBtLeftClicked();
}

void CKtMessageBox::onBtRightClicked() {
    closeIfAsked();
    emit sigBtRightClicked();
}

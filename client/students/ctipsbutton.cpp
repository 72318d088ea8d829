#include "ctipsbutton.h"

#include "standincalls.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr const char* kTipsButtonClass = "CTipsButton";
constexpr int kDotSize = 6;
}  // namespace

CTipsButton::CTipsButton(QWidget* parent)
    : QPushButton(parent),
      m_glyph(new QLabel(this)),
      m_text(new QLabel(this)),
      m_dot(new QLabel(this)),
      m_tip(new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(m_glyph, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    m_text->setProperty("state", "0");
    m_text->setStyleSheet(QStringLiteral("QLabel[state=\"1\"]{color: rgb(68, 210, 125);}"));
    m_dot->setFixedSize(kDotSize, kDotSize);
    m_dot->setStyleSheet(QStringLiteral("background-color: red; border-radius: 3px;"));
    m_dot->hide();
    m_tip->setStyleSheet(QStringLiteral("background-color: white; color: black; padding: 4px;"));
    m_tip->hide();
}

CTipsButton::~CTipsButton() {
    delete m_tip;
}

void CTipsButton::setButtonInfo(const QString& glyph, const QString& text, int glyphSize,
                                int textSize, int textWeight) {
    StandinCalls::stub(kTipsButtonClass, "setButtonInfo", glyph, text, glyphSize, textSize,
                       textWeight);
    QFont glyphFont = m_glyph->font();
    glyphFont.setPixelSize(glyphSize > 0 ? glyphSize : 16);
    m_glyph->setFont(glyphFont);
    m_glyph->setText(glyph);
    QFont textFont = m_text->font();
    textFont.setPixelSize(textSize > 0 ? textSize : 12);
    textFont.setWeight(textWeight);
    m_text->setFont(textFont);
    m_text->setText(text);
}

void CTipsButton::setLabelText(const QString& text) {
    StandinCalls::stub(kTipsButtonClass, "setLabelText", text);
    m_text->setText(text);
}

void CTipsButton::setTips(const QString& tips) {
    StandinCalls::stub(kTipsButtonClass, "setTips", tips);
    m_tips = tips;
    if (!m_tip) return;
    m_tip->setText(tips);
    if (tips.isEmpty()) m_tip->hide();
}

void CTipsButton::setDotVisible(bool visible) {
    StandinCalls::stub(kTipsButtonClass, "setDotVisible", visible);
    m_dot->setVisible(visible);
}

void CTipsButton::setBtnDisabled(bool disabled) {
    StandinCalls::stub(kTipsButtonClass, "setBtnDisabled", disabled);
    m_glyph->setDisabled(disabled);
    m_text->setDisabled(disabled);
    setDisabled(disabled);
    if (!disabled && m_tip) m_tip->hide();
}

void CTipsButton::setLabelState(const QString& state) {
    StandinCalls::stub(kTipsButtonClass, "setLabelState", state);
    m_text->setProperty("state", state);
    m_text->style()->unpolish(m_text);
    m_text->style()->polish(m_text);
    m_text->update();
}

void CTipsButton::showTip() {
    if (isEnabled() || m_tips.isEmpty() || !m_tip) return;
    m_tip->adjustSize();
    const QPoint below = mapToGlobal(QPoint((width() - m_tip->width()) / 2, height() + 4));
    m_tip->move(below);
    m_tip->show();
}

bool CTipsButton::event(QEvent* event) {
    // A disabled button still gets Enter and Leave, which is when the tip
    // says why it is disabled.
    if (event->type() == QEvent::Enter)
        showTip();
    else if ((event->type() == QEvent::Leave || event->type() == QEvent::Hide) && m_tip)
        m_tip->hide();
    return QPushButton::event(event);
}

void CTipsButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    m_dot->move(width() - kDotSize - 2, 2);
}

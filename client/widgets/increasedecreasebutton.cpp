/*
 * Steps an integer through a range with two flat buttons on either side of a label. A click goes
 * through setValue, which clamps the number, rewrites the label and updates which buttons are
 * enabled. The signal is emitted by the click slots alone, so values set from code stay silent.
 * Value, minimum and maximum start at -1, so neither button can move the value until a range is
 * set.
 */
#include "increasedecreasebutton.h"

#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QPushButton* stepButton(const QString& name, QChar glyph, const QFont& font, QWidget* parent) {
    auto* button = new QPushButton(QString(glyph), parent);
    button->setObjectName(name);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

CIncreaseDecreaseButton::CIncreaseDecreaseButton(const QString& unit, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_unit(unit) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The font is loaded before it is asked for. Both glyph codes lie in Unicode's private use
    // area, so they show as the intended signs only in a font that defines them.
    VoClientGlobal::loadIconFont();
    const QFont glyphs = VoClientGlobal::iconFont(8);
    m_decreaseButton =
        stepButton(QStringLiteral("decrease_button"), QChar(0xE689), glyphs, this);
    // The number is filled in before the unit, so a percent sign in the unit is not read as a
    // place marker.
    m_valueLabel = new QLabel(QStringLiteral("%1%2").arg(m_value).arg(m_unit), this);
    m_valueLabel->setObjectName(QStringLiteral("show_label"));
    m_valueLabel->setAlignment(Qt::AlignCenter);
    m_increaseButton =
        stepButton(QStringLiteral("increase_button"), QChar(0xE6D0), glyphs, this);
    layout->addWidget(m_decreaseButton);
    layout->addWidget(m_valueLabel);
    layout->addWidget(m_increaseButton);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "CIncreaseDecreaseButton{background:transparent;}"
        "QPushButton#decrease_button,QPushButton#increase_button{min-width:20px;max-width:20px;"
        "min-height:22px;max-height:22px;background:transparent;"
        "border:1px solid rgba(255, 255, 255, 0.2);color:rgba(255, 255, 255, 1);"
        "line-height:7px;padding:0px;}"
        "QPushButton#decrease_button{border-top-left-radius:4px;border-bottom-left-radius:4px;}"
        "QPushButton#increase_button{border-top-right-radius:4px;"
        "border-bottom-right-radius:4px;}"
        "QPushButton#decrease_button:disabled,QPushButton#increase_button:disabled{"
        "color:rgba(255, 255, 255, 0.2);}"
        "QLabel#show_label{min-width:48px;min-height:22px;max-height:22px;"
        "background:transparent;border:none;border-top:1px solid rgba(255, 255, 255, 0.2);"
        "border-bottom:1px solid rgba(255, 255, 255, 0.2);font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:400;color:rgba(255,255,255,1);line-height:17px;}"));

    connect(m_decreaseButton, &QPushButton::clicked, this,
            &CIncreaseDecreaseButton::onDecreaseClicked);
    connect(m_increaseButton, &QPushButton::clicked, this,
            &CIncreaseDecreaseButton::onIncreaseClicked);
}

CIncreaseDecreaseButton::~CIncreaseDecreaseButton() = default;

void CIncreaseDecreaseButton::setRange(int a, int b) {
    // On a new widget setRange(0, 10) leaves the value at -1: the minimum is applied while the
    // maximum is still -1, and the clamp brings 0 back to -1. Call setValue after it.
    setMinimum(qMin(a, b));
    setMaximum(qMax(a, b));
}

void CIncreaseDecreaseButton::setMinimum(int minimum) {
    // Repeating the current minimum must not throw away the value the user has reached.
    if (m_minimum == minimum) return;
    m_minimum = minimum;
    setValue(minimum);
}

void CIncreaseDecreaseButton::setMaximum(int maximum) {
    if (m_maximum == maximum) return;
    m_maximum = maximum;
    // With value 8, lowering the maximum to 5 keeps 8 and disables plus; the next minus click asks
    // for 7 and the clamp makes it 5.
    refreshButtons();
}

void CIncreaseDecreaseButton::setValue(int value) {
    if (value < m_minimum) value = m_minimum;
    // The upper bound is tested last, so it wins while the minimum is above the maximum.
    if (value > m_maximum) value = m_maximum;
    if (value == m_value) return;
    m_value = value;
    {
        const QSignalBlocker blocker(m_valueLabel);
        m_valueLabel->setText(QStringLiteral("%1%2").arg(m_value).arg(m_unit));
    }
    refreshButtons();
}

void CIncreaseDecreaseButton::setUnit(const QString& unit) {
    if (m_unit != unit) m_unit = unit;
}

void CIncreaseDecreaseButton::refreshButtons() {
    {
        const QSignalBlocker blocker(m_decreaseButton);
        m_decreaseButton->setEnabled(m_minimum < m_value);
    }
    const QSignalBlocker blocker(m_increaseButton);
    m_increaseButton->setEnabled(m_value < m_maximum);
}

void CIncreaseDecreaseButton::onDecreaseClicked() {
    if (m_value <= 0 || m_value <= m_minimum) return;
    setValue(m_value - 1);
    emit sigValueChanged(false);
}

void CIncreaseDecreaseButton::onIncreaseClicked() {
    if (m_value >= m_maximum) return;
    // The clamp also lifts a value below the range: from -1 with range 5 to 10, the first click
    // asks for 0 and lands on 5.
    setValue(m_value + 1);
    emit sigValueChanged(true);
}

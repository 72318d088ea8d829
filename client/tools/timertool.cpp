/*
 * Edits a time of up to 59:59 as four one-digit spin boxes around a colon, which are also its only
 * store. setSeconds splits a time through digitsOf and fills the boxes, and seconds joins them
 * again, so what is read back is what the boxes show. A step of a box and a call of setSeconds end
 * in the same signal.
 */
#include "timertool.h"

#include "timerspinbox.h"

#include <QHBoxLayout>
#include <QLabel>

TimerTool::TimerTool(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timer_tool"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* digit = new TimerSpinBox(this);
        // The tens digits stop at 5; the spin box's own range is 0-9.
        if (i % 2 == 0) digit->setRange(0, 5);
        connect(digit, &TimerSpinBox::sigValueChanged, this, &TimerTool::sigTimeChanged);
        m_digits.append(digit);
    }
    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setObjectName(QStringLiteral("colon_label"));
    colon->setAlignment(Qt::AlignCenter);

    layout->addWidget(m_digits[0]);
    layout->addSpacing(10);
    layout->addWidget(m_digits[1]);
    layout->addWidget(colon, 0, Qt::AlignVCenter);
    layout->addWidget(m_digits[2]);
    layout->addSpacing(10);
    layout->addWidget(m_digits[3]);

    setStyleSheet(QStringLiteral(
        "TimerTool{min-height:106px;max-height:106px;background:transparent;border:none;}"
        "QLabel#colon_label{min-width:22px;max-width:22px;background:transparent;"
        "font-family:\"Microsoft YaHei\";font-size:48px;font-weight:500;"
        "color:rgba(255, 255, 255, 1);line-height:67px;}"));
    setFixedHeight(106);
}

TimerTool::~TimerTool() = default;

std::array<int, 4> TimerTool::digitsOf(int seconds) {
    // C++ division truncates toward zero, as the digits are read.
    const int rest = seconds % 60;
    // For example, 754 s gives 1, 2, 3, 4 and shows 12:34.
    return {seconds / 600, (seconds / 60) % 10, rest / 10, rest % 10};
}

void TimerTool::setSeconds(int seconds) {
    const std::array<int, 4> digits = digitsOf(seconds);
    for (int i = 0; i < 4; ++i) m_digits[i]->setValue(digits[i]);
    emit sigTimeChanged();
}

int TimerTool::seconds() const {
    // This reads the clamped digits, not the number last set: after setSeconds(3600) the boxes
    // hold 5, 0, 0, 0 and this returns 3000.
    return m_digits[0]->value() * 600 + m_digits[1]->value() * 60 + m_digits[2]->value() * 10 +
           m_digits[3]->value();
}

void TimerTool::setReadOnly(bool readOnly) {
    for (TimerSpinBox* digit : m_digits) digit->setReadOnly(readOnly);
}

void TimerTool::setTextColor(const QColor& color) {
    for (TimerSpinBox* digit : m_digits) digit->setTextColor(color);
}

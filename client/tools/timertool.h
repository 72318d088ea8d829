#pragma once

#include <QList>
#include <QWidget>

#include <array>

class QColor;
class TimerSpinBox;

// The timer's minutes:seconds editor: four one-digit spin boxes (tens of
// minutes 0-5, minutes, tens of seconds 0-5, seconds). The digits are the
// only store of the time; 59:59 is the largest one shown. Main thread only.
class TimerTool : public QWidget {
    Q_OBJECT

public:
    explicit TimerTool(QWidget* parent = nullptr);
    ~TimerTool() override;

    // The four digits of a time in seconds, before each is clamped to its
    // range (3600 s gives 6, 0, 0, 0 and shows 50:00; a negative time gives
    // negative digits, which show 00:00).
    static std::array<int, 4> digitsOf(int seconds);

    // Shows the time (digits clamped, their own signals silent), then emits
    // sigTimeChanged once.
    void setSeconds(int seconds);
    int seconds() const;
    void setReadOnly(bool readOnly);
    void setTextColor(const QColor& color);

    const QList<TimerSpinBox*>& digits() const { return m_digits; }

signals:
    // After setSeconds and after every step of a digit.
    void sigTimeChanged();

private:
    QList<TimerSpinBox*> m_digits;
};

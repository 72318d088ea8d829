#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A value stepper: a minus button, the value with its unit and a plus
// button. It shows -1 until a range and a value are set. Main thread only.
class CIncreaseDecreaseButton : public QWidget {
    Q_OBJECT

public:
    explicit CIncreaseDecreaseButton(const QString& unit, QWidget* parent = nullptr);
    ~CIncreaseDecreaseButton() override;

    // The smaller becomes the minimum, the larger the maximum.
    void setRange(int a, int b);
    // A new minimum is also given as the value.
    void setMinimum(int minimum);
    // The value is not clamped again.
    void setMaximum(int maximum);
    // Clamps and shows; emits nothing.
    void setValue(int value);
    // Shown from the next change of the value.
    void setUnit(const QString& unit);

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    QString unit() const { return m_unit; }

signals:
    // After a click moved the value: true for the plus button.
    void sigValueChanged(bool add = true);

private slots:
    void onDecreaseClicked();
    void onIncreaseClicked();

private:
    void refreshButtons();

    QPushButton* m_increaseButton = nullptr;
    QPushButton* m_decreaseButton = nullptr;
    QLabel* m_valueLabel = nullptr;
    int m_value = -1;
    int m_maximum = -1;
    int m_minimum = -1;
    QString m_unit;
};

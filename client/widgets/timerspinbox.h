#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// One large digit on a dark tile between an up and a down arrow; stepping
// past either end wraps around. The label's text is the only store of the
// value. Main thread only.
class TimerSpinBox : public QWidget {
    Q_OBJECT

public:
    explicit TimerSpinBox(QWidget* parent = nullptr);
    ~TimerSpinBox() override;

    // The shown value is not changed.
    void setRange(int minimum, int maximum);
    // Clamps and shows; emits nothing.
    void setValue(int value);
    // A text that is no number counts as 0.
    void setValue(const QString& text);
    int value() const;
    // Hides both arrows; their rows keep their height.
    void setReadOnly(bool readOnly);
    void setTextColor(const QColor& color);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    QLabel* contentLabel() const { return m_contentLabel; }
    QPushButton* upButton() const { return m_upButton; }
    QPushButton* downButton() const { return m_downButton; }

signals:
    // After every step by an arrow; the receiver reads value().
    void sigValueChanged();

public slots:
    void onStepUp();
    void onStepDown();

private:
    void stepTo(int value);

    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QLabel* m_contentLabel = nullptr;
    int m_minimum = 0;
    int m_maximum = 9;
};

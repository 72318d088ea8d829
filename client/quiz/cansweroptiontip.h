#pragma once

#include <QWidget>

class QLabel;

// The small dark tip the answer chart shows beside the cursor over a column:
// the option's label, a dot in its bar's colour and the number of students.
// A frameless top-level tip window owned by the chart. Main thread.
class CAnswerOptionTip : public QWidget {
    Q_OBJECT

public:
    explicit CAnswerOptionTip(QWidget* parent = nullptr);
    ~CAnswerOptionTip() override;

    // `kind` is the bar's colour kind: 0 other, 1 correct, 2 unanswered.
    void setOptionInfo(const QString& label, int count, int kind);

    QLabel* optionLabel() const { return m_optionLabel; }
    QLabel* markLabel() const { return m_markLabel; }
    QLabel* countLabel() const { return m_countLabel; }

private:
    QLabel* m_optionLabel = nullptr;
    QLabel* m_markLabel = nullptr;
    QLabel* m_countLabel = nullptr;
};

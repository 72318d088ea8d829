#pragma once

#include "canswerlistrow.h"

class CElidedLabel;
class QLabel;

// One student of a question's answer list: name, time taken, the chosen
// options (green when right), and the stage and voice buttons. Main thread.
class CAnswerDetailListItem : public CAnswerListRow {
    Q_OBJECT

public:
    CAnswerDetailListItem(const StudentAnswerDetail& detail, QWidget* parent = nullptr);
    ~CAnswerDetailListItem() override;

    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* answerLabel() const { return m_answerLabel; }

private:
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_answerLabel = nullptr;
};

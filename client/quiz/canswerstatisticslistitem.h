#pragma once

#include "canswerlistrow.h"

class CElidedLabel;
class QLabel;

// One student of a quiz's total result list: name, time taken, questions
// answered, correct rate, and the stage and voice buttons. Main thread.
class CAnswerStatisticsListItem : public CAnswerListRow {
    Q_OBJECT

public:
    CAnswerStatisticsListItem(const StudentAnswerDetail& detail, QWidget* parent = nullptr);
    ~CAnswerStatisticsListItem() override;

    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* rateLabel() const { return m_rateLabel; }

private:
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_rateLabel = nullptr;
};

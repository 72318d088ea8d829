#pragma once

#include "records/examrecords.h"

#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

// One student of the correcting list: name, time taken, the right, wrong and
// part-right counts so far, and the button that opens the student's answers
// for correcting, or for viewing once corrected or published. Main thread.
class CExamDataListItem : public QWidget {
    Q_OBJECT

public:
    CExamDataListItem(const ExamCorrectingData& data, QWidget* parent = nullptr);
    ~CExamDataListItem() override;

    const ExamCorrectingData& data() const { return m_data; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* rightNumLabel() const { return m_rightNum; }
    QLabel* wrongNumLabel() const { return m_wrongNum; }
    QLabel* partRightNumLabel() const { return m_partRightNum; }
    QPushButton* operateButton() const { return m_operateButton; }

public slots:
    void onOperateClicked();

private:
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_rightNum = nullptr;
    QLabel* m_wrongNum = nullptr;
    QLabel* m_partRightNum = nullptr;
    QPushButton* m_operateButton = nullptr;
    ExamCorrectingData m_data;
};

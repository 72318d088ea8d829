#pragma once

#include "records/examrecords.h"

#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

// One exam of the records page: paper name and type, running or ended, the
// duration in minutes and a View button that opens the exam's data in the
// courseware page and asks the exam window to close. Main thread.
class CExamRecordListItem : public QWidget {
    Q_OBJECT

public:
    CExamRecordListItem(const ExamRecord& record, QWidget* parent = nullptr);
    ~CExamRecordListItem() override;

    CElidedLabel* paperName() const { return m_paperName; }
    QLabel* paperType() const { return m_paperType; }
    QLabel* examProgress() const { return m_examProgress; }
    QLabel* examDuration() const { return m_examDuration; }
    QPushButton* viewButton() const { return m_viewButton; }

signals:
    void sigCloseClassroomExam();

public slots:
    void onViewClicked();

private:
    CElidedLabel* m_paperName = nullptr;
    QLabel* m_paperType = nullptr;
    QLabel* m_examProgress = nullptr;
    QLabel* m_examDuration = nullptr;
    QPushButton* m_viewButton = nullptr;
    ExamRecord m_record;
};

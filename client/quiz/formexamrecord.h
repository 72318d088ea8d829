#pragma once

#include "records/examrecords.h"

#include <QList>
#include <QWidget>

class CEmptyExamInfoTip;
class CExamRecordListView;
class QStackedLayout;

// The exam window's records page: the class's exams as the server lists
// them, or a tip when there are none. A row's View closes the exam window
// through sigCloseClassroomExam. Main thread.
class FormExamRecord : public QWidget {
    Q_OBJECT

public:
    explicit FormExamRecord(QWidget* parent = nullptr);
    ~FormExamRecord() override;

    // An empty list shows the tip; the rows behind it stay until the next list.
    void setExamRecords(const QList<ExamRecord>& records);

    CEmptyExamInfoTip* emptyTip() const { return m_emptyTip; }
    CExamRecordListView* listView() const { return m_listView; }
    // The widget the page shows: the list view or the empty tip.
    QWidget* shownPage() const;

signals:
    void sigCloseClassroomExam();

private:
    QStackedLayout* m_stack = nullptr;
    CEmptyExamInfoTip* m_emptyTip = nullptr;
    CExamRecordListView* m_listView = nullptr;
};

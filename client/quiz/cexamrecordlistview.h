#pragma once

#include "records/examrecords.h"

#include <QList>
#include <QWidget>

class CExamRecordListItem;
class QListWidget;

// The records page's table: a header and one row per exam, in the server's
// order. A row's close request goes out as the view's. Main thread.
class CExamRecordListView : public QWidget {
    Q_OBJECT

public:
    explicit CExamRecordListView(QWidget* parent = nullptr);
    ~CExamRecordListView() override;

    // The old rows go first.
    void setExamRecords(const QList<ExamRecord>& records);
    void clearList();
    void addRecordItem(const ExamRecord& record);

    QListWidget* list() const { return m_list; }
    QList<CExamRecordListItem*> rows() const;

signals:
    void sigCloseClassroomExam();

private:
    QListWidget* m_list = nullptr;
};

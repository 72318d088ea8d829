#pragma once

#include "records/examrecords.h"

#include <QList>
#include <QWidget>

class CExamDataListItem;
class CStudentPageBar;
class QLabel;
class QListWidget;
class QPushButton;

// The correcting window's paged list of the students who submitted, 8 a
// page, in the server's order. Its page buttons move its own counter and
// ask the classroom server for that page; the reply comes back through
// setCorrectInfo, which alone changes the label and the rows. Main thread.
class CExamDataInfo : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageSize = 8;

    explicit CExamDataInfo(QWidget* parent = nullptr);
    ~CExamDataInfo() override;

    // The reply's "total" counts the rows of all pages.
    static int pageCountOf(int total);

    // One page reply: the old rows go first.
    void setCorrectInfo(const ExamCorrectInfo& info);
    void setPageInfo(int current, int count);
    void clearList();
    void addDataItem(const ExamCorrectingData& data);
    bool hasPrevPage() const;
    bool hasNextPage() const;

    int currentPage() const;
    int pageCount() const;
    QListWidget* listView() const { return m_listView; }
    QLabel* pageLabel() const;
    QPushButton* prevButton() const;
    QPushButton* nextButton() const;
    QList<CExamDataListItem*> rows() const;

public slots:
    void onPrevPageClicked();
    void onNextPageClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void requestPage();

    QListWidget* m_listView = nullptr;
    CStudentPageBar* m_pageBar = nullptr;
};

#pragma once

#include "records/quizrecords.h"

#include <QWidget>

class CEmptyRecordTip;
class CStudentPageBar;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedLayout;

// What the two paged student lists of the result pages share: a header, the
// empty tip or the list with its page bar, and the page counter the two page
// buttons move. Rows come in the server's order and are never sorted here;
// a new page deletes the old rows first. The lists send nothing: a page
// button emits sigGotoPage and the owner's reply comes back through
// setResultPage. Main thread.
class CAnswerResultList : public QWidget {
    Q_OBJECT

public:
    ~CAnswerResultList() override;

    // Out-of-range page numbers are logged and shown clamped.
    void setResultPage(const QuestionResultPage& page);
    void setPageInfo(int current, int count);
    void clearList();
    bool hasPrevPage() const;
    bool hasNextPage() const;
    int currentPage() const;
    int totalPage() const;

    QStackedLayout* stack() const { return m_stack; }
    QWidget* listPage() const { return m_listPage; }
    CEmptyRecordTip* emptyTip() const { return m_emptyTip; }
    QListWidget* listView() const { return m_listView; }
    QLabel* pageLabel() const;
    QPushButton* prevButton() const;
    QPushButton* nextButton() const;
    // The row widgets in list order.
    QList<QWidget*> rowWidgets() const;

signals:
    // The page the user asked for (1-based).
    void sigGotoPage(int pageIndex);

public slots:
    void onPrevPageClicked();
    void onNextPageClicked();

protected:
    // Object names and widths of one list's parts.
    struct Parts {
        const char* listPage;
        const char* emptyTip;
        const char* listView;
        int width;  // of the header and the list view
        bool verticalScrollBar;
    };

    explicit CAnswerResultList(QWidget* parent);
    // The subclass's constructor builds its header and then calls this, so
    // the texts take its translation context.
    void build(QWidget* header, const Parts& parts);
    // A header caption of this list.
    QLabel* headerLabel(const char* objectName, const char* source, Qt::Alignment alignment,
                        QWidget* header) const;
    QString translated(const char* source) const;
    // One row of a page: the subclass adds its row widget.
    virtual void addRow(const StudentAnswerDetail& row) = 0;
    // The row widget (its parent the list view) into a new item.
    void appendRowWidget(QWidget* row);
    void paintEvent(QPaintEvent* event) override;

private:
    QStackedLayout* m_stack = nullptr;
    QWidget* m_listPage = nullptr;
    CEmptyRecordTip* m_emptyTip = nullptr;
    QListWidget* m_listView = nullptr;
    CStudentPageBar* m_pageBar = nullptr;
};

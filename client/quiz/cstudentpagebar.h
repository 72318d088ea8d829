#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The page bar the paged student lists share: "%1/%2Page" in the list's own
// translation context and the previous and next page buttons, all shown only
// from two pages on. It keeps the list's page counter (1-based); the list
// moves it from its buttons' slots and asks for the page itself. Main thread.
class CStudentPageBar : public QWidget {
    Q_OBJECT

public:
    // `context` is the list's translation context, `labelName` the page
    // label's object name. The counter starts at 0 of 0, the bar hidden.
    CStudentPageBar(const char* context, const QString& labelName, QWidget* parent);
    ~CStudentPageBar() override;

    void setPageInfo(int current, int count);
    bool hasPrevPage() const;
    bool hasNextPage() const;
    // One page back or on when there is one; otherwise the counter stays.
    void stepBack();
    void stepOn();

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QPushButton* prevButton() const { return m_prevButton; }
    QPushButton* nextButton() const { return m_nextButton; }

private:
    const char* m_context;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    int m_currentPage = 0;
    int m_pageCount = 0;
};

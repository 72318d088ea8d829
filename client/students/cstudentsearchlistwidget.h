#pragma once

#include "records/ktuserinfo.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CStudentSearchItem;
class QLabel;
class QScrollArea;
class QStackedWidget;

// The search's result list, standing in for the student list while a search
// is open: the results in pooled 50 px rows (only those meeting the view get
// a row) or the not-found page. Deletes itself when closed. Main thread only.
class CStudentSearchListWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 50;

    CStudentSearchListWidget(QObject* listPanel, QWidget* parent);
    ~CStudentSearchListWidget() override;

    void setSearchResults(const QList<QPointer<KtUserInfo> >& results, const QString& text);
    const QList<QPointer<KtUserInfo> >& results() const { return m_results; }
    // Whether the cursor is over one of the pooled rows.
    bool isCursorOnItem() const;
    void updateTheme();
    void updateUserState(const QString& userId);
    void updateOperationControl();
    void updateChatState();
    // The last pooled row showing that user, or null.
    CStudentSearchItem* findItem(const QString& userId) const;

    const QList<CStudentSearchItem*>& rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* contentWidget() const { return m_content; }
    QStackedWidget* pages() const { return m_pages; }
    QWidget* resultsPage() const { return m_resultsPage; }
    QWidget* notFoundPage() const { return m_notFoundPage; }
    QLabel* notFoundText() const { return m_notFoundText; }

public slots:
    void onVScrollBarValueChanged(int value);

signals:
    void sigSearchFinished(bool finished);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutRows(int value);
    CStudentSearchItem* makeRow();

    QList<QPointer<KtUserInfo> > m_results;
    QList<CStudentSearchItem*> m_rows;
    // The state last announced to the rows.
    bool m_finished = false;
    QPointer<QObject> m_listPanel;
    QLabel* m_line = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_resultsPage = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_notFoundPage = nullptr;
    QLabel* m_notFoundImage = nullptr;
    QLabel* m_notFoundText = nullptr;
};

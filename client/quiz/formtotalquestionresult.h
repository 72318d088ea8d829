#pragma once

#include "records/quizrecords.h"

#include <QWidget>

class CAnswerStatisticsInfo;
class CRoundProgressBar;
class QLabel;

// The totals of a compound question in the answer result window: the rings
// of the submit and correct rates, the submitted count over the students,
// and the paged list of students whose sort its header picks. It asks the
// whole quiz's pages itself. Main thread.
class FormTotalQuestionResult : public QWidget {
    Q_OBJECT

public:
    explicit FormTotalQuestionResult(QWidget* parent = nullptr);
    ~FormTotalQuestionResult() override;

    // Asks the list's current page of the whole quiz, in its sort.
    void requestResultPage();
    void updateResultPage(const QuestionResultPage& page);
    // The list's current page; 1 before its first page.
    int statisticsPageNum() const;

    CRoundProgressBar* submitRing() const { return m_submitRing; }
    CRoundProgressBar* correctRing() const { return m_correctRing; }
    QLabel* submitNumLabel() const { return m_submitNum; }
    QLabel* totalLabel() const { return m_totalLabel; }
    CAnswerStatisticsInfo* statisticsList() const { return m_statisticsList; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLayout* buildRingColumn(CRoundProgressBar* ring, const char* captionName,
                             const QString& caption);
    QLayout* buildCountColumn();
    void setSummary(const QuestionStatistics& statistics);
    void askPage(int page);
    void onGotoPage(int pageIndex);

    CRoundProgressBar* m_submitRing = nullptr;
    CRoundProgressBar* m_correctRing = nullptr;
    QLabel* m_submitNum = nullptr;
    QLabel* m_totalLabel = nullptr;
    CAnswerStatisticsInfo* m_statisticsList = nullptr;
};

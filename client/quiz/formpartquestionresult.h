#pragma once

#include "records/quizrecords.h"

#include <QWidget>

class CAnswerClassHistogram;
class CAnswerDetailInfo;
class QButtonGroup;
class QLabel;
class QStackedLayout;

// The results of one question in the answer result window: the "Statistic"
// tab (answered count, correct rate, correct answer and the option chart)
// and the "Detail" tab (the paged list of students). Server data come from
// the window; the page asks its own follow-up requests for the question it
// was given, and asks nothing while it has none. Main thread.
class FormPartQuestionResult : public QWidget {
    Q_OBJECT

public:
    explicit FormPartQuestionResult(QWidget* parent = nullptr);
    ~FormPartQuestionResult() override;

    // A copy becomes the page's question (index -1: none).
    void setQuestion(const KtQuestion& question);
    // An empty text leaves the answer label as it is.
    void setAnswerText(const QString& text);
    // Asks for the checked tab's data and shows its widget.
    void refresh();
    void updateStatistics(const QuestionStatistics& statistics);
    void updateStatisticsList(const QuestionStatisticsList& statisticsList);
    void updateResultPage(const QuestionResultPage& page);
    // 0 the "Statistic" tab, 1 the "Detail" tab.
    int currentTab() const;

    const KtQuestion& question() const { return m_question; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* rateLabel() const { return m_rateLabel; }
    QLabel* answerLabel() const { return m_answerLabel; }
    QButtonGroup* tabs() const { return m_tabs; }
    QStackedLayout* pages() const { return m_pages; }
    CAnswerClassHistogram* histogram() const { return m_histogram; }
    CAnswerDetailInfo* detailList() const { return m_detailList; }

private:
    QWidget* buildTabRow();
    QWidget* buildInfoRow();
    void applyStatistics(const QuestionStatistics& statistics);
    QuestionStatisticsResult pickQuestionResult(const QuestionStatistics& statistics) const;
    void setSummary(const QuestionStatistics& statistics, const QuestionStatisticsResult& result);
    void askStatistics();
    void askDetailPage(int page);
    int detailPage() const;
    void onGotoPage(int pageIndex);
    bool hasQuestion() const { return m_question.index > 0; }

    QLabel* m_countLabel = nullptr;
    QLabel* m_rateLabel = nullptr;
    QLabel* m_answerLabel = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QStackedLayout* m_pages = nullptr;
    CAnswerClassHistogram* m_histogram = nullptr;
    CAnswerDetailInfo* m_detailList = nullptr;
    KtQuestion m_question;
};

/*
 * Shows the results of one question on two stacked pages, an option chart and a paged student
 * list, under a shared summary line. A tab click runs refresh(), which sends the request for that
 * tab and then brings its page to the front; replies come back through the update methods. Those
 * check which tab is open: data that fits it is drawn, and data for the other tab serves as a cue
 * to request what the open tab needs. m_question picks the result and gates the requests; the
 * sequence number comes from the session. setQuestion() must therefore precede refresh().
 */
#include "formpartquestionresult.h"

#include "canswerclasshistogram.h"
#include "canswerdetailinfo.h"
#include "core/csocketcontrol.h"
#include "examwidgets.h"
#include "session/ktvocore.h"
#include "shellutils.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The two values are both the button ids in m_tabs and the results of currentTab(), so changing
// one changes what callers compare against.
constexpr int kStatisticTab = 0;
constexpr int kDetailTab = 1;
// Key of the unanswered count in optionStat. The map lookup is exact, case included.
const char* const kUnanswered = "UNANSWERED";

QLabel* partLabel(const char* objectName, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPushButton* tabButton(const char* objectName, const QString& text, QWidget* parent) {
    QPushButton* b = ExamWidgets::flatButton(QLatin1String(objectName), text, parent);
    b->setCheckable(true);
    b->setChecked(false);
    return b;
}

// The same key goes out with each detail page request, so paging does not switch the sort order.
QString durationSort() {
    return QStringLiteral("DURATION");
}

}  // namespace

FormPartQuestionResult::FormPartQuestionResult(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTabRow());
    column->addSpacing(15);
    column->addWidget(buildInfoRow());
    column->addSpacing(10);

    // The layout has no parent yet; addLayout() below hands it over to the column. StackOne shows
    // one page at a time.
    m_pages = new QStackedLayout();
    m_pages->setStackingMode(QStackedLayout::StackOne);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    m_histogram = new CAnswerClassHistogram(this);
    m_histogram->setObjectName(QStringLiteral("answer_histogram"));
    m_histogram->setMinimumSize(300, 200);
    m_detailList = new CAnswerDetailInfo(this);
    m_detailList->setObjectName(QStringLiteral("answer_detail"));
    m_detailList->setMinimumWidth(340);
    // The first widget added becomes the current page, which matches the tab that buildTabRow()
    // leaves checked.
    m_pages->addWidget(m_histogram);
    m_pages->addWidget(m_detailList);
    column->addLayout(m_pages);
    column->addStretch();

    // idClicked comes from clicks, not from setChecked(), so building the page sends no request
    // and the first data needs a refresh() call from outside. A click on the tab already checked
    // also fires it and asks again.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int) { refresh(); });
    connect(m_detailList, &CAnswerDetailInfo::sigGotoPage, this,
            &FormPartQuestionResult::onGotoPage);

    // The rules select by object name, so the names must match those given in buildTabRow() and
    // buildInfoRow(); a renamed label or button loses its style without any error.
    setStyleSheet(QStringLiteral(
        "FormPartQuestionResult{background:rgba(69, 69, 69, 1);border:none;}"
        "QPushButton#statistics_button,QPushButton#detail_button{min-width:90px;max-width:90px;"
        "min-height:32px;max-height:32px;border:2px solid rgba(106, 106, 106, 1);"
        "font-family:\"Microsoft YaHei\";font-size:14px;color:rgba(255, 255, 255, 0.3);"
        "background:rgba(69, 69, 69, 1);}"
        "QPushButton#statistics_button{border-top-left-radius:4px;"
        "border-bottom-left-radius:4px;}"
        "QPushButton#detail_button{border-top-right-radius:4px;"
        "border-bottom-right-radius:4px;}"
        "QPushButton#statistics_button:checked,QPushButton#detail_button:checked{"
        "background:rgba(106, 106, 106, 1);color:#FFFFFF;}"
        "QLabel#people_num,QLabel#correct_rate,QLabel#correct_answer,QLabel#num_label{"
        "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.8);"
        "min-height:17px;max-height:17px;background:transparent;}"
        "QLabel#correct_label,QLabel#answer_label{font-family:\"Microsoft YaHei\";"
        "font-size:12px;color:rgba(68, 210, 125, 1);min-height:20px;max-height:20px;"
        "background:transparent;}"));
}

FormPartQuestionResult::~FormPartQuestionResult() = default;

QWidget* FormPartQuestionResult::buildTabRow() {
    auto* tabsRow = new QWidget(this);
    auto* row = new QHBoxLayout(tabsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    QPushButton* statistic = tabButton("statistics_button", tr("Statistic"), tabsRow);
    QPushButton* detail = tabButton("detail_button", tr("Detail"), tabsRow);
    row->addWidget(statistic);
    row->addWidget(detail);
    row->addStretch();
    // The ids set here are what checkedId() returns in refresh() and currentTab(). In an exclusive
    // group a click on the checked tab does not uncheck it.
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    m_tabs->addButton(statistic, kStatisticTab);
    m_tabs->addButton(detail, kDetailTab);
    // Gives the group a checked id from the start; without one checkedId() is -1 and refresh()
    // does nothing.
    statistic->setChecked(true);
    return tabsRow;
}

QWidget* FormPartQuestionResult::buildInfoRow() {
    auto* info = new QWidget(this);
    auto* row = new QHBoxLayout(info);
    row->setContentsMargins(25, 0, 25, 0);
    row->setSpacing(5);
    row->addStretch(1);
    row->addWidget(partLabel("people_num", tr("People:"), info));
    // The value labels start with placeholders, shown until setSummary() or setAnswerText() has
    // something to write. The captions beside them are fixed, so no member keeps them.
    m_countLabel = partLabel("num_label", QStringLiteral("0/0"), info);
    row->addWidget(m_countLabel);
    row->addSpacing(10);
    row->addWidget(partLabel("correct_rate", tr("Rate:"), info));
    m_rateLabel = partLabel("correct_label", QStringLiteral("0%"), info);
    row->addWidget(m_rateLabel);
    row->addSpacing(10);
    row->addWidget(partLabel("correct_answer", tr("Answer:"), info));
    m_answerLabel = partLabel("answer_label", QStringLiteral("-"), info);
    row->addWidget(m_answerLabel);
    row->addStretch(1);
    return info;
}

// Stores the question and nothing more: no request goes out, and labels, chart and list keep their
// former content until new data arrives.
void FormPartQuestionResult::setQuestion(const KtQuestion& question) {
    m_question = question;
}

// The answer label has two writers: setSummary() sets it as well, so a later summary can replace
// this text.
void FormPartQuestionResult::setAnswerText(const QString& text) {
    if (m_answerLabel && !text.isEmpty()) m_answerLabel->setText(text);
}

// With no button checked checkedId() is -1, which counts as the statistic tab, so callers see just
// 0 or 1.
int FormPartQuestionResult::currentTab() const {
    if (!m_pages || !m_tabs) return kStatisticTab;
    return m_tabs->checkedId() == kDetailTab ? kDetailTab : kStatisticTab;
}

// The page switch does not wait for a reply, so the former content may show first. Without a
// question the page still switches, but nothing is requested.
void FormPartQuestionResult::refresh() {
    if (!m_tabs) return;
    switch (m_tabs->checkedId()) {
        case kStatisticTab:
            askStatistics();
            m_pages->setCurrentWidget(m_histogram);
            break;
        case kDetailTab:
            // Asks for the page the list is on, so coming back from the other tab keeps the place:
            // a list on page 3 asks for 3 again.
            askDetailPage(detailPage());
            m_pages->setCurrentWidget(m_detailList);
            break;
        default:
            break;
    }
}

// With the "Detail" tab open the statistics are not drawn. They are taken as a sign that results
// changed, and the list's current page is fetched again.
void FormPartQuestionResult::updateStatistics(const QuestionStatistics& statistics) {
    if (currentTab() == kStatisticTab)
        applyStatistics(statistics);
    else
        askDetailPage(detailPage());
}

void FormPartQuestionResult::updateStatisticsList(const QuestionStatisticsList& statisticsList) {
    if (currentTab() == kStatisticTab) {
        // The last one stays shown.
        for (const QuestionStatistics& statistics : statisticsList.questionStats)
            applyStatistics(statistics);
    } else {
        // One request is enough here, however many statistics the list holds.
        askDetailPage(detailPage());
    }
}

// The mirror case of updateStatistics(): a page arriving under the "Statistic" tab is dropped, and
// statistics are requested in its place.
void FormPartQuestionResult::updateResultPage(const QuestionResultPage& page) {
    if (currentTab() == kStatisticTab) {
        askStatistics();
        return;
    }
    const QuestionStatistics& statistics = page.statistics;
    // first() needs a non-empty list. Without results the labels stay as they are, yet the detail
    // list still receives the page.
    if (!statistics.questionStatResults.isEmpty())
        setSummary(statistics, statistics.questionStatResults.first());
    if (m_detailList) m_detailList->setResultPage(page);
}

// Statistics without a question to pick for, or without results, leave the
// page as it shows.
void FormPartQuestionResult::applyStatistics(const QuestionStatistics& statistics) {
    if (!hasQuestion() || statistics.questionStatResults.isEmpty()) return;
    const QuestionStatisticsResult result = pickQuestionResult(statistics);
    setSummary(statistics, result);
    if (!m_histogram) return;
    QMap<QString, int> counts = result.optionStat;
    const QString unanswered = QLatin1String(kUnanswered);
    // The unanswered count is charted when the running question has ended and the count is above
    // zero. With A at 12 and UNANSWERED at 3, a running question passes A alone and false, an
    // ended one passes both and true. At 0 the key is removed even after the end.
    const bool kept =
        CKtVoCore::instance()->m_currentQuestion.questionEnded && counts.value(unanswered, 0) > 0;
    if (!kept) counts.remove(unanswered);
    m_histogram->setOptionStatistics(counts, m_question, kept);
}

// Takes the result with the page's question index, or the first one when none matches: for
// question 3, results 1, 2, 3 give the third, while results 1, 2 give the first. The list must not
// be empty, which applyStatistics() checks beforehand.
QuestionStatisticsResult FormPartQuestionResult::pickQuestionResult(
    const QuestionStatistics& statistics) const {
    for (const QuestionStatisticsResult& result : statistics.questionStatResults)
        if (result.question.index == m_question.index) return result;
    return statistics.questionStatResults.first();
}

// A summary without its counts keeps what the labels show: an unset count
// would read "-1/30".
void FormPartQuestionResult::setSummary(const QuestionStatistics& statistics,
                                        const QuestionStatisticsResult& result) {
    // The two limits differ: no completed answers is a valid state and shows as "0/30", but a
    // class of 0 students is refused.
    if (statistics.stuCount <= 0 || result.completeStuCount < 0) {
        // When both counts are bad stuCount is the one reported, so the message names one field
        // with its own value.
        const bool students = statistics.stuCount <= 0;
        qWarning().noquote() << QStringLiteral("answer result: \"%1\" is %2, the summary stays")
                                    .arg(QLatin1String(students ? "stuCount" : "completeStuCount"))
                                    .arg(students ? statistics.stuCount : result.completeStuCount);
        return;
    }
    if (m_countLabel)
        m_countLabel->setText(
            QStringLiteral("%1/%2").arg(result.completeStuCount).arg(statistics.stuCount));
    // The received number gets a percent sign and no scaling: 75 reads "75%".
    if (m_rateLabel) m_rateLabel->setText(QStringLiteral("%1%").arg(result.correctRate));
    // The answer text comes from the page's stored question, not from the received result. While
    // the session holds no questions the label is left alone.
    if (m_answerLabel && !CKtVoCore::instance()->m_currentQuestion.questions.isEmpty())
        m_answerLabel->setText(joinTrimmed(QStringList(m_question.normOptions)));
}

// The sequence number is read from the session at the moment of the call, while the index comes
// from m_question, so the two must belong to the same running question.
void FormPartQuestionResult::askStatistics() {
    if (!hasQuestion()) return;
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl::instance()->getQuestionStatistics(core->m_currentQuestion.questionSeq,
                                                      m_question.index, core->isAiLesson());
}

// The page number goes out unchanged, so callers keep it above zero: detailPage() gives at least
// 1, and onGotoPage() drops 0 and below.
void FormPartQuestionResult::askDetailPage(int page) {
    if (!hasQuestion()) return;
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl::instance()->getQuestionResultPage(core->m_currentQuestion.questionSeq,
                                                      m_question.index, durationSort(), page,
                                                      core->isAiLesson());
}

// Pages are 1-based: before its first page the list counts 0, asked as 1.
int FormPartQuestionResult::detailPage() const {
    return m_detailList ? qMax(1, m_detailList->currentPage()) : 1;
}

// Jumps are ignored while the list counts no pages. An accepted jump just sends the request; the
// page is shown once it arrives in updateResultPage().
void FormPartQuestionResult::onGotoPage(int pageIndex) {
    if (pageIndex > 0 && m_detailList && m_detailList->totalPage() != 0) askDetailPage(pageIndex);
}

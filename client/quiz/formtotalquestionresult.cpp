/*
 * Shows the totals of a quiz as two rate rings, a submitted/total count and a paged list of
 * students. Requests and results take separate ways: requestResultPage and the list's sigGotoPage
 * both lead to askPage, which sends the request through CSocketControl, while a result enters
 * through updateResultPage. That method hands the page to the list and its statistics to the rings
 * and labels, so each page delivered also refreshes the totals. The list holds the current page
 * and the sort, and askPage reads the sort from it anew for each request.
 */
#include "formtotalquestionresult.h"

#include "canswerstatisticsinfo.h"
#include "core/csocketcontrol.h"
#include "examwidgets.h"
#include "roundprogressbar.h"
#include "session/ktvocore.h"
#include "shellutils.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The same colour is used for the arc and the text, so a ring is told apart by one argument. The
// range set here is the one ringRate limits its values to.
CRoundProgressBar* totalsRing(const char* objectName, const QColor& colour, QWidget* parent) {
    auto* ring = new CRoundProgressBar(parent);
    ring->setObjectName(QLatin1String(objectName));
    ring->setFixedSize(50, 50);
    ring->setStartAngle(90, true);
    ring->setOutlineWidth(4.0f);
    ring->setArcWidth(4.0f);
    ring->setRange(0, 100);
    ring->setFValue(0);
    ring->setOutlineColor(QColor(0, 0, 0, 25));
    ring->setArcColor(colour);
    ring->setTextColor(colour);
    ring->setTextPixelSize(primaryScreenScale() > 1.0 ? 7 : 8);
    return ring;
}

// The object name is what the style sheet in the constructor selects by; a label whose name is
// missing there gets no font, colour or height from it.
QLabel* totalsLabel(const char* objectName, const QString& text, Qt::Alignment alignment,
                    QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    l->setAlignment(alignment);
    return l;
}

// A rate drawn on a ring of 0 to 100.
int ringRate(const char* field, int rate) {
    // A rate of 120 is drawn as 100 and one of -5 as 0, each with a warning that gives the
    // received value; 0 to 100 pass unchanged and unlogged.
    const int shown = qBound(0, rate, 100);
    if (shown != rate)
        qWarning().noquote() << QStringLiteral("answer result: \"%1\" is %2, shown as %3")
                                    .arg(QLatin1String(field))
                                    .arg(rate)
                                    .arg(shown);
    return shown;
}

}  // namespace

FormTotalQuestionResult::FormTotalQuestionResult(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout();
    top->setContentsMargins(50, 0, 50, 0);
    top->setSpacing(50);
    // The rings are made before their columns, since buildRingColumn only places a ring it is
    // given. The count column differs: buildCountColumn creates its labels and sets the members
    // itself.
    m_submitRing = totalsRing("active_submit_bar", QColor(79, 121, 219), this);
    m_correctRing = totalsRing("correct_rate_bar", QColor(68, 210, 125), this);
    top->addLayout(buildRingColumn(m_submitRing, "active_submit_label", tr("Submit Rate")));
    top->addLayout(buildRingColumn(m_correctRing, "correct_rate_label", tr("Correct Rate")));
    top->addLayout(buildCountColumn());
    column->addLayout(top);
    column->addSpacing(10);

    m_statisticsList = new CAnswerStatisticsInfo(this);
    m_statisticsList->setObjectName(QStringLiteral("answer_statistics"));
    column->addWidget(m_statisticsList);
    column->addStretch();

    connect(m_statisticsList, &CAnswerStatisticsInfo::sigGotoPage, this,
            &FormTotalQuestionResult::onGotoPage);

    // The selectors are tied to the object names given above and in buildCountColumn, so a name
    // has to be changed in both places.
    setStyleSheet(QStringLiteral(
        "FormTotalQuestionResult{background:rgba(69, 69, 69, 1);}"
        "QLabel#active_submit_label,QLabel#correct_rate_label,QLabel#submit_num_label{"
        "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.5);"
        "min-height:20px;max-height:20px;min-width:36px;background:transparent;}"
        "QLabel#submit_num{font-family:\"Microsoft YaHei\";font-size:18px;font-weight:500;"
        "color:#FFFFFF;min-height:50px;max-height:50px;background:transparent;}"
        "QLabel#separator_label,QLabel#total_label{font-family:\"Microsoft YaHei\";"
        "font-size:12px;color:#FFFFFF;min-height:20px;max-height:20px;"
        "background:transparent;}"));
}

FormTotalQuestionResult::~FormTotalQuestionResult() = default;

// The returned layout has no parent yet; the caller must add it to another layout, which then owns
// it. The caption is a child of this widget, as is the ring passed in by the constructor.
QLayout* FormTotalQuestionResult::buildRingColumn(CRoundProgressBar* ring, const char* captionName,
                                                  const QString& caption) {
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addWidget(totalsLabel(captionName, caption, Qt::AlignCenter, this));
    column->addStretch();
    return column;
}

QLayout* FormTotalQuestionResult::buildCountColumn() {
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* counts = new QHBoxLayout();
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(0);
    counts->addStretch();
    // The style sheet makes this label 50 px high, the same as the rings, so the caption under the
    // count lines up with the captions under the rings. Both counts read 0 until the first
    // statistics arrive.
    m_submitNum =
        totalsLabel("submit_num", QStringLiteral("0"), Qt::AlignRight | Qt::AlignBottom, this);
    // The three stand on one base line: the small ones at the row's bottom.
    counts->addWidget(m_submitNum, 0, Qt::AlignBottom);
    counts->addWidget(totalsLabel("separator_label", QStringLiteral("/"), Qt::AlignBottom, this), 0,
                      Qt::AlignBottom);
    m_totalLabel =
        totalsLabel("total_label", QStringLiteral("0"), Qt::AlignLeft | Qt::AlignBottom, this);
    counts->addWidget(m_totalLabel, 0, Qt::AlignBottom);
    counts->addStretch();
    column->addLayout(counts);
    column->addWidget(totalsLabel("submit_num_label", tr("Submit Num"), Qt::AlignCenter, this));
    column->addStretch();
    return column;
}

int FormTotalQuestionResult::statisticsPageNum() const {
    // Pages are 1-based; before its first page the list counts 0.
    return m_statisticsList ? qMax(1, m_statisticsList->currentPage()) : 1;
}

// Asking for the current page rather than page 1 lets a refresh keep the place the list is at.
void FormTotalQuestionResult::requestResultPage() {
    askPage(statisticsPageNum());
}

void FormTotalQuestionResult::updateResultPage(const QuestionResultPage& page) {
    // The list takes the page first, so statisticsPageNum and onGotoPage work from what the list
    // holds after this delivery.
    if (m_statisticsList) m_statisticsList->setResultPage(page);
    setSummary(page.statistics);
}

// Negative counts are left out (the labels keep what they show); rates are
// drawn within the rings' 0 to 100.
void FormTotalQuestionResult::setSummary(const QuestionStatistics& statistics) {
    if (m_submitRing)
        m_submitRing->setFValue(ringRate("activeSubmitRate", statistics.activeSubmitRate));
    if (m_correctRing)
        m_correctRing->setFValue(ringRate("averCorrectRate", statistics.averCorrectRate));
    // Each row ties a label to its value and to the field name used in the log. With 30 shown, a
    // stuCount of -1 leaves 30 standing and logs a warning, while 0 is a valid count and is
    // written.
    const struct {
        QLabel* label;
        const char* field;
        int value;
    } counts[] = {{m_submitNum, "activeSubmitStuCount", statistics.activeSubmitStuCount},
                  {m_totalLabel, "stuCount", statistics.stuCount}};
    for (const auto& count : counts) {
        if (!count.label) continue;
        if (count.value < 0)
            qWarning().noquote() << QStringLiteral("answer result: \"%1\" is %2, %3 stays shown")
                                        .arg(QLatin1String(count.field))
                                        .arg(count.value)
                                        .arg(count.label->text());
        else
            count.label->setText(QString::number(count.value));
    }
}

// The question is the one current in CKtVoCore at the time of the call, so a request made after
// the question has changed goes to the new one. DURATION is the sort used when there is no list to
// ask.
void FormTotalQuestionResult::askPage(int page) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString sort =
        m_statisticsList ? m_statisticsList->sortType() : QStringLiteral("DURATION");
    CSocketControl::instance()->getQuestionResultPage(core->m_currentQuestion.questionSeq, 0, sort,
                                                      page, core->isAiLesson());
}

void FormTotalQuestionResult::onGotoPage(int pageIndex) {
    // Pages count from 1, so 0 and negative numbers are dropped, and nothing is asked while the
    // list has no pages. requestResultPage does not pass through this test, which lets the first
    // page be requested while the list is still empty.
    if (pageIndex > 0 && m_statisticsList && m_statisticsList->totalPage() != 0) askPage(pageIndex);
}

// A QWidget subclass with Q_OBJECT does not draw the background from its style sheet by itself;
// without this override the grey set in the constructor would not show.
void FormTotalQuestionResult::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    ExamWidgets::paintStyledBackground(this);
}

/*
 * Runs the teacher's answer window for the question held in CKtVoCore::m_currentQuestion. That
 * shared record decides the layout: a compound question gets the navigation strip and a totals
 * page, other questions only the question page. prepareQuestion() sets the layout,
 * setAnswerState() then sets buttons and clock and may ask the server for statistics. Results come
 * in through Uifeatures signals, are checked and are routed to the page that is showing. The
 * action buttons send requests, change the shared record and announce the new state on the same
 * hub.
 */
#include "formanswerresult.h"

#include "climitdclickpushbutton.h"
#include "core/csocketcontrol.h"
#include "examwidgets.h"
#include "formendanswertip.h"
#include "formpartquestionresult.h"
#include "formquestionnavigation.h"
#include "formtotalquestionresult.h"
#include "ktmessagebox.h"
#include "loadingwidget.h"
#include "quizbuttons.h"
#include "quizpanelframe.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "uifeatures.h"
#include "voclientshell.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTotalsPage = 0;
constexpr int kQuestionPage = 1;
// The interaction-scene screenshot of an answered question.
constexpr int kAnswerScene = 2;

// A category that is neither COMPOUND nor SINGLE makes both tests false. Such a question gets the
// question page in setCompoundMode(), but routeResults() delivers nothing to it.
bool isCompound(const CurrentQuestionInfo& question) {
    return question.category == QLatin1String("COMPOUND");
}
bool isSingle(const CurrentQuestionInfo& question) {
    return question.category == QLatin1String("SINGLE");
}
bool aiTutor() {
    return CKtVoCore::instance()->isAILessonTutor();
}

}  // namespace

FormAnswerResult::FormAnswerResult(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(500, 515);

    // The build functions create the buttons and the navigation strip that the connections below
    // use, so they have to run first. The style sheet comes after them too, which is why the
    // builders can set selector properties without re-polishing.
    QWidget* panel = QuizPanelFrame::teacherPanel(this);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeadRow(panel));
    auto* headSeparator = new QLabel(panel);
    headSeparator->setObjectName(QStringLiteral("head_separator"));
    headSeparator->setFixedHeight(1);
    column->addWidget(headSeparator);
    column->addWidget(buildBody(panel), 1);

    setStyleSheet(QStringLiteral(
        "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:6px;}"
        "QLabel#head_separator,QLabel#question_separator{"
        "background:rgba(255, 255, 255, 0.1);}"
        "QLabel#head_label{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
        "color:#FFFFFF;background:transparent;}"
        "QLabel#timer_label{min-width:100px;max-width:100px;min-height:25px;max-height:25px;"
        "font-family:\"Microsoft YaHei\";font-size:18px;font-weight:500;"
        "background:transparent;}"
        "QLabel#timer_label[active=\"true\"]{color:rgba(68, 210, 125, 1);}"
        "QLabel#timer_label[active=\"false\"]{color:rgba(225, 255, 255, 0.2);}"
        "QPushButton#close_button{min-width:24px;max-width:24px;min-height:24px;"
        "max-height:24px;border:none;background:transparent;color:rgba(255, 255, 255, 0.5);}"
        "QWidget#bottom_widget{background:transparent;}"
        "QWidget#bottom_widget[aiTutor=\"true\"]{background:#515050;}"
        "QPushButton#end_answer,QPushButton#publish_answer,QPushButton#hide_answer,"
        "QPushButton#another_question{min-width:110px;max-width:110px;min-height:44px;"
        "max-height:44px;border:none;border-radius:22px;font-family:\"Microsoft YaHei\";"
        "font-size:16px;font-weight:500;color:#FFFFFF;}"
        "QPushButton#end_answer,QPushButton#publish_answer,QPushButton#hide_answer{"
        "background:rgba(239, 76, 79, 1);}"
        "QPushButton#end_answer:hover,QPushButton#publish_answer:hover,"
        "QPushButton#hide_answer:hover{background:rgba(239, 76, 79, 0.8);"
        "color:rgba(255, 255, 255, 0.8);}"
        "QPushButton#end_answer:pressed,QPushButton#publish_answer:pressed,"
        "QPushButton#hide_answer:pressed{background:rgba(229, 47, 51, 1);}"
        "QPushButton#end_answer:disabled{background:rgba(204, 204, 204, 1);}"
        "QPushButton#another_question{background:rgba(106, 106, 106, 1);}"
        "QPushButton#another_question:hover{background:rgba(106, 106, 106, 0.5);"
        "color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#another_question:pressed{background:rgba(106, 106, 106, 0.8);"
        "color:rgba(255, 255, 255, 0.8);}"
        "QPushButton#another_question:disabled{background:rgba(106, 106, 106, 0.3);"
        "color:rgba(255, 255, 255, 0.3);}"
        "QLabel#answer_status_label{min-height:44px;max-height:44px;min-width:72px;"
        "font-family:\"Microsoft YaHei\";font-size:18px;font-weight:500;padding-top:10px;"
        "background:transparent;}"
        "QLabel#answer_status_label[answering=\"true\"]{color:#44D27D;}"
        "QLabel#answer_status_label[answering=\"false\"]{color:#FFA94E;}"));

    // The button does not close the window itself; it asks through the hub. CLOSED is distinct
    // from the DISCARD that onAnotherConfirmed() sends when the window is to be thrown away.
    connect(m_closeButton, &QPushButton::clicked,
            [] { emit Uifeatures::instance()->sigShowAnswerResult(false, AnswerState::CLOSED); });
    connect(m_navigation, &FormQuestionNavigation::sigQuestionIndexChanged, this,
            &FormAnswerResult::onQuestionIndexChanged);
    Uifeatures* hub = Uifeatures::instance();
    connect(hub, &Uifeatures::sigUpdateAnswerStatistics, this,
            &FormAnswerResult::updateAnswerStatistics);
    connect(hub, &Uifeatures::sigUpdateAnswerStatisticsList, this,
            &FormAnswerResult::updateAnswerStatisticsList);
    connect(hub, &Uifeatures::sigUpdateAnswerResultPage, this,
            &FormAnswerResult::updateAnswerResultPage);
}

FormAnswerResult::~FormAnswerResult() {
    if (m_loading) m_loading->deleteLater();
    if (m_timer) m_timer->stop();
}

QWidget* FormAnswerResult::buildHeadRow(QWidget* panel) {
    auto* head = new QWidget(panel);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(15, 12, 12, 13);
    row->setSpacing(0);
    QLabel* title = ExamWidgets::label(QStringLiteral("head_label"), tr("Answer info"), head);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch();
    m_timerLabel =
        ExamWidgets::label(QStringLiteral("timer_label"), QStringLiteral("00:00:00"), head);
    m_timerLabel->setAlignment(Qt::AlignCenter);
    m_timerLabel->setProperty("active", false);
    row->addWidget(m_timerLabel, 0, Qt::AlignHCenter);
    row->addStretch();
    m_closeButton = QuizButtons::glyph(QStringLiteral("close_button"), QChar(0xE70C), 16, head);
    row->addWidget(m_closeButton, 0, Qt::AlignRight);
    return head;
}

QWidget* FormAnswerResult::buildBody(QWidget* panel) {
    auto* body = new QWidget(panel);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_navigation = new FormQuestionNavigation(body);
    m_navigation->setObjectName(QStringLiteral("question_navigation"));
    m_navigation->setFixedWidth(75);
    row->addWidget(m_navigation, 0, Qt::AlignLeft | Qt::AlignTop);
    // The strip's signal is connected only later, in the constructor, so checking the totals entry
    // here sends no request to the server.
    m_navigation->setIndexChecked(0, true);
    m_separator = new QLabel(body);
    m_separator->setObjectName(QStringLiteral("question_separator"));
    m_separator->setFixedWidth(1);
    row->addWidget(m_separator);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    // The row keeps its 38 px even while the tip inside it is hidden, so the results below do not
    // jump when the tip appears at the end of answering.
    auto* tipRow = new QWidget(body);
    tipRow->setObjectName(QStringLiteral("tip_widget"));
    tipRow->setMinimumSize(390, 38);
    tipRow->setFixedHeight(38);
    auto* tipColumn = new QVBoxLayout(tipRow);
    tipColumn->setContentsMargins(0, 0, 0, 0);
    m_endTip = new FormEndAnswerTip(tipRow);
    m_endTip->setObjectName(QStringLiteral("end_answer_tip"));
    m_endTip->hide();
    tipColumn->addWidget(m_endTip);
    tipColumn->addStretch();
    column->addWidget(tipRow);

    m_resultStack = new QStackedLayout();
    m_resultStack->setStackingMode(QStackedLayout::StackOne);
    m_resultStack->setContentsMargins(0, 0, 0, 0);
    m_resultStack->setSpacing(0);
    m_totalResult = new FormTotalQuestionResult(body);
    m_totalResult->setObjectName(QStringLiteral("total_question_result"));
    m_partResult = new FormPartQuestionResult(body);
    m_partResult->setObjectName(QStringLiteral("part_qustion_result"));
    // The insertion order must match kTotalsPage and kQuestionPage, since the rest of the class
    // tells the pages apart by index alone.
    m_resultStack->insertWidget(kTotalsPage, m_totalResult);
    m_resultStack->insertWidget(kQuestionPage, m_partResult);
    m_resultStack->setCurrentIndex(kTotalsPage);
    column->addLayout(m_resultStack);
    column->addStretch(1);
    column->addWidget(buildBottom(body));
    row->addLayout(column, 1);
    return body;
}

QWidget* FormAnswerResult::buildBottom(QWidget* panel) {
    // m_bottom has to be set before the first actionButton() call, because that function parents
    // its buttons to it. The tutor property is read once here, so the bar's background does not
    // follow a later change of the tutor mode.
    m_bottom = new QWidget(panel);
    m_bottom->setObjectName(QStringLiteral("bottom_widget"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    m_bottom->setProperty("aiTutor", aiTutor());
    m_bottom->setFixedHeight(68);
    auto* row = new QHBoxLayout(m_bottom);
    row->setContentsMargins(55, 0, 55, 20);
    row->setSpacing(20);
    row->addStretch();
    m_anotherButton = actionButton("another_question", tr("Another"));
    row->addWidget(m_anotherButton);
    m_endButton = actionButton("end_answer", tr("End"));
    row->addWidget(m_endButton);
    m_statusLabel =
        ExamWidgets::label(QStringLiteral("answer_status_label"), tr("Answering"), m_bottom);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setProperty("answering", true);
    row->addWidget(m_statusLabel);
    m_publishButton = actionButton("publish_answer", tr("Publish Answer"));
    row->addWidget(m_publishButton);
    m_hideButton = actionButton("hide_answer", tr("Hide Answer"));
    row->addWidget(m_hideButton);
    row->addStretch();

    // The starting form is that of a question still being answered: only the end button, and not
    // even that for an AI tutor. teacherForm() and tutorForm() change it from there.
    m_endButton->setVisible(!aiTutor());
    m_anotherButton->hide();
    m_publishButton->hide();
    m_hideButton->hide();
    m_statusLabel->hide();
    connect(m_endButton, &QPushButton::clicked, this, &FormAnswerResult::onEndAnswer);
    connect(m_anotherButton, &QPushButton::clicked, this, &FormAnswerResult::onAnotherQuestion);
    connect(m_publishButton, &QPushButton::clicked, this, &FormAnswerResult::onPublishAnswer);
    connect(m_hideButton, &QPushButton::clicked, this, &FormAnswerResult::onHideAnswer);
    return m_bottom;
}

// Each action starts a server request: one click a second.
QPushButton* FormAnswerResult::actionButton(const char* objectName, const QString& text) {
    QPushButton* button = ExamWidgets::flatButton(QLatin1String(objectName), text, m_bottom);
    CLimitDClickPushButton::install(button, 1000);
    return button;
}

// Gives kTotalsPage or kQuestionPage, or -1 when there is no stack.
int FormAnswerResult::currentPage() const {
    return m_resultStack ? m_resultStack->currentIndex() : -1;
}

// ---- The question and its state

void FormAnswerResult::prepareQuestion() {
    // Works on a copy of the shared question, so the whole layout follows from one snapshot. For a
    // compound question both the publish and the hide button are made visible here; teacherForm()
    // reduces them to one or none from the ended and published flags.
    const CurrentQuestionInfo question = CKtVoCore::instance()->m_currentQuestion;
    const bool compound = isCompound(question);
    setCompoundMode(compound);
    if (!compound && question.questions.size() == 1 && m_partResult)
        m_partResult->setQuestion(question.questions.first());
    const bool tutor = aiTutor();
    if (m_publishButton) m_publishButton->setVisible(compound && !tutor);
    if (m_hideButton) m_hideButton->setVisible(compound && !tutor);
    if (m_statusLabel) m_statusLabel->setVisible(tutor);
    // A sequence number of -1 stands for no question, in which case the answer text is left alone.
    // The list is tested before first(), which must not be called on an empty list.
    if (question.questionSeq != -1 && isSingle(question)) {
        if (m_resultStack) m_resultStack->setCurrentIndex(kQuestionPage);
        if (m_partResult && !question.questions.isEmpty())
            m_partResult->setAnswerText(
                joinTrimmed(QStringList(question.questions.first().normOptions)));
    }
}

void FormAnswerResult::setCompoundMode(bool compound) {
    if (m_navigation) m_navigation->setVisible(compound);
    if (m_totalResult) m_totalResult->setVisible(compound);
    if (m_separator) m_separator->setVisible(compound);
    // Anything that is not compound lands on the question page, since the totals page and the
    // strip to leave it are hidden then.
    if (m_resultStack) m_resultStack->setCurrentIndex(compound ? kTotalsPage : kQuestionPage);
}

// Buttons and clock are set first and do not depend on the server. A caller that only wants the
// new look passes refresh as false, as showQuestionEnded() does; a sequence number of 0 or below
// also stops before any request. A single question must have an entry in its list, or
// giveSingleQuestion() ends the call before first() is reached.
void FormAnswerResult::setAnswerState(const AnswerState& state, bool refresh) {
    const CurrentQuestionInfo question = CKtVoCore::instance()->m_currentQuestion;
    if (aiTutor())
        tutorForm(state);
    else
        teacherForm(state, question);
    if (!refresh || question.questionSeq <= 0) return;
    const bool imitation = CKtVoCore::instance()->isAiLesson();
    if (isCompound(question)) {
        CSocketControl::instance()->getQuestionStatistics(question.questionSeq, 0, imitation);
        return;
    }
    if (!giveSingleQuestion(question)) return;
    m_partResult->setAnswerText(joinTrimmed(QStringList(question.questions.first().normOptions)));
    CSocketControl::instance()->getQuestionStatistics(question.questionSeq, 1, imitation);
}

bool FormAnswerResult::giveSingleQuestion(const CurrentQuestionInfo& question) {
    if (!m_partResult) return false;
    if (question.questions.isEmpty()) {
        qWarning().noquote() << QStringLiteral(
                                    "answer result: question %1 has no entry in "
                                    "\"questionInfos\", nothing is asked")
                                    .arg(question.questionSeq);
        // An empty question replaces the previous one, so the page does not go on showing a
        // question that no longer applies.
        m_partResult->setQuestion(KtQuestion());
        return false;
    }
    m_partResult->setQuestion(question.questions.first());
    return true;
}

// End and another exclude each other through questionEnded, and publish and hide through
// questionPublished. Example: a compound question that has ended but is not published shows
// another and publish; once published it shows another and hide; while it runs it shows end alone.
// For other questions the function returns before touching publish and hide.
void FormAnswerResult::teacherForm(AnswerState state, const CurrentQuestionInfo& question) {
    if (m_endButton) m_endButton->setVisible(!question.questionEnded);
    if (m_anotherButton) m_anotherButton->setVisible(question.questionEnded);
    // Only the start of the clock is handled here. For a teacher it is showQuestionEnded() that
    // stops it.
    if (state == AnswerState::ANSWERING) startTiming();
    if (!isCompound(question)) return;
    if (m_publishButton)
        m_publishButton->setVisible(question.questionEnded && !question.questionPublished);
    if (m_hideButton)
        m_hideButton->setVisible(question.questionEnded && question.questionPublished);
    if (m_statusLabel) {
        ExamWidgets::setSelector(m_statusLabel, "answering", state == AnswerState::ANSWERING);
        m_statusLabel->hide();
    }
}

void FormAnswerResult::tutorForm(AnswerState state) {
    if (!m_statusLabel) return;
    // The text stays empty for states other than ANSWERING and ENDED, so the label then shows
    // nothing, and the clock is left as it is.
    QString text;
    if (state == AnswerState::ANSWERING) {
        text = tr("Answering...");
        startTiming();
    } else if (state == AnswerState::ENDED) {
        text = tr("Answer End");
        stopTiming();
    }
    {
        const QSignalBlocker blocker(m_statusLabel);
        m_statusLabel->setText(text);
    }
    ExamWidgets::setSelector(m_statusLabel, "answering", state == AnswerState::ANSWERING);
    // In tutor mode the status label takes the place of the buttons, so all four are hidden
    // whatever the question's flags say.
    for (QPushButton* button : {m_endButton, m_anotherButton, m_publishButton, m_hideButton})
        if (button) button->hide();
}

// ---- Timing

void FormAnswerResult::startTiming() {
    // stopTiming() drops the timer, so one is created on the first start and again after each
    // stop. Starting does not touch m_elapsedSeconds: a clock that stood at 75 continues with 76.
    // Calling this while it runs only restarts the current second.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        m_timer->setSingleShot(false);
        connect(m_timer, &QTimer::timeout, this, &FormAnswerResult::updateTiming);
    }
    m_timer->stop();
    m_timer->start();
    if (m_timerLabel) ExamWidgets::setSelector(m_timerLabel, "active", true);
}

void FormAnswerResult::stopTiming() {
    if (m_timer) {
        m_timer->stop();
        // Disconnecting makes sure the old timer cannot add another second before it is deleted.
        // The null pointer matters too: setTimingPaused(false) returns on it, so resuming cannot
        // restart the clock of a question that has ended.
        m_timer->disconnect();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // The seconds stay: only another question starts them at 0.
    if (m_timerLabel) ExamWidgets::setSelector(m_timerLabel, "active", false);
}

void FormAnswerResult::updateTiming() {
    // The time is a count of ticks and not a difference of clock times, so paused stretches are
    // left out of it.
    ++m_elapsedSeconds;
    if (m_timerLabel) m_timerLabel->setText(formatSeconds(m_elapsedSeconds));
}

void FormAnswerResult::setTimingPaused(bool paused) {
    // Pausing keeps the timer object and the label's active colour; only the ticking stops. Before
    // the first start and after stopTiming() this does nothing.
    if (!m_timer) return;
    if (paused)
        m_timer->stop();
    else
        m_timer->start();
}

void FormAnswerResult::setAnotherQuestionEnabled(bool enabled) {
    if (m_anotherButton) m_anotherButton->setEnabled(enabled);
}

// ---- Results from the server

bool FormAnswerResult::acceptStatistics(const QuestionStatistics& statistics,
                                        const char* what) const {
    // A sequence number is compared only when it is positive; 0 or less counts as not given and
    // passes. With question 12 running, statistics for 11 are dropped and those with 0 go on to
    // the other checks. The checks form one chain, so the warning names the first fault found.
    // Requiring a positive stuCount and at least one result keeps empty statistics away from the
    // pages.
    const int running = CKtVoCore::instance()->m_currentQuestion.questionSeq;
    QString fault;
    if (statistics.seq > 0 && statistics.seq != running)
        fault = QStringLiteral("\"seq\" %1 is not question %2").arg(statistics.seq).arg(running);
    else if (statistics.stuCount <= 0)
        fault = QStringLiteral("\"stuCount\" is %1").arg(statistics.stuCount);
    else if (statistics.questionStatResults.isEmpty())
        fault = QStringLiteral("no \"questionStatResults\"");
    if (fault.isEmpty()) return true;
    qWarning().noquote()
        << QStringLiteral("answer result: %1 left out, %2").arg(QLatin1String(what), fault);
    return false;
}

void FormAnswerResult::routeResults(const std::function<void()>& toQuestion,
                                    const std::function<void()>& toTotals) {
    // The target is chosen when a result arrives, not when it was asked for: if the teacher has
    // moved from the totals to question 2 in between, the result goes to the question page.
    // Exactly one callback runs, and it runs before this returns, so the callers' lambdas may
    // capture their arguments by reference. The loading overlay is hidden only for compound
    // questions, as only the navigation strip brings it up.
    const CurrentQuestionInfo question = CKtVoCore::instance()->m_currentQuestion;
    if (isSingle(question)) {
        toQuestion();
    } else if (isCompound(question)) {
        if (m_resultStack->currentIndex() == kTotalsPage)
            toTotals();
        else
            toQuestion();
        showLoading(false);
    }
}

void FormAnswerResult::updateAnswerStatistics(QuestionStatistics statistics) {
    if (!m_resultStack || !acceptStatistics(statistics, "statistics")) return;
    // The totals page does not use these statistics directly. For it they are a sign that
    // something changed, and it requests its result page anew.
    routeResults([&] { m_partResult->updateStatistics(statistics); },
                 [this] { m_totalResult->requestResultPage(); });
}

void FormAnswerResult::updateAnswerStatisticsList(QuestionStatisticsList statisticsList) {
    if (!m_resultStack) return;
    // Each entry is checked by itself, so one that belongs to another question does not take the
    // good ones with it. If two of three pass, the page gets a list of two; if none passes, the
    // pages are not touched.
    QuestionStatisticsList kept;
    for (const QuestionStatistics& statistics : statisticsList.questionStats)
        if (acceptStatistics(statistics, "statistics of a chunk"))
            kept.questionStats.append(statistics);
    if (kept.questionStats.isEmpty()) return;
    routeResults([&] { m_partResult->updateStatisticsList(kept); },
                 [this] { m_totalResult->requestResultPage(); });
}

void FormAnswerResult::updateAnswerResultPage(QuestionResultPage results) {
    if (!m_resultStack) return;
    // Zero pages is a valid answer and is passed on; only a negative count is refused.
    if (results.totalPage < 0) {
        qWarning().noquote() << QStringLiteral(
                                    "answer result: result page left out, "
                                    "\"totalPage\" is %1")
                                    .arg(results.totalPage);
        return;
    }
    routeResults([&] { m_partResult->updateResultPage(results); },
                 [&] { m_totalResult->updateResultPage(results); });
}

// ---- Navigation

void FormAnswerResult::onQuestionIndexChanged(int index) {
    if (!m_resultStack) return;
    const CurrentQuestionInfo question = CKtVoCore::instance()->m_currentQuestion;
    m_resultStack->setCurrentIndex(index != 0 ? kQuestionPage : kTotalsPage);
    if (index != 0) {
        // Strip index 0 is the totals, so question n sits at n - 1 in the list. With three
        // questions index 3 reads at(2) and index 4 is refused. The early return also skips
        // showLoading(true): without a request there would be no result to hide the overlay again.
        if (index < 0 || index > question.questions.size()) {
            // The list changed under the strip: nothing to ask for.
            qWarning().noquote() << QStringLiteral(
                                        "answer result: question %1 of %2 has no entry in "
                                        "\"questionInfos\", nothing is asked")
                                        .arg(index)
                                        .arg(question.questions.size());
            m_partResult->setQuestion(KtQuestion());
            return;
        }
        const KtQuestion picked = question.questions.at(index - 1);
        // The question has to be set before refresh(), so that the refresh concerns the picked
        // question and not the one shown before.
        m_partResult->setQuestion(picked);
        m_partResult->setAnswerText(joinTrimmed(QStringList(picked.normOptions)));
        m_partResult->refresh();
    } else {
        // The page number comes from the totals page itself, so coming back from a question asks
        // for the page the teacher had left.
        CSocketControl::instance()->getQuestionResultPage(
            question.questionSeq, 0, QStringLiteral("DURATION"), m_totalResult->statisticsPageNum(),
            CKtVoCore::instance()->isAiLesson());
    }
    showLoading(true);
}

void FormAnswerResult::showLoading(bool show) {
    if (!show) {
        if (m_loading) {
            m_loading->updateState(LoadingState::Hidden);
            m_loading->hide();
        }
        return;
    }
    // The overlay is created on first use and then kept, with its size fixed at that moment: 500 x
    // 445 in a window of 500 x 515. Placed at y = 50 it ends at 495, leaving the head row above it
    // uncovered.
    if (!m_loading) {
        m_loading = new CLoadingWidget(this);
        m_loading->setObjectName(QStringLiteral("loadingWidget"));
        m_loading->setFixedSize(width(), height() - 70);
        m_loading->setLoadingSize(24, 24);
        m_loading->setLoadingFile(QStringLiteral(":/res/images/uifeatrue/loading.gif"));
        m_loading->setTipText(QString());
        m_loading->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;}"));
    }
    m_loading->move(0, 50);
    m_loading->show();
    // The overlay is a sibling of the panel, so it is raised to be sure it lies on top.
    m_loading->raise();
    m_loading->updateState(LoadingState::Loading);
}

// ---- Actions

CKtMessageBox* FormAnswerResult::confirm(const QString& content, const QString& tip) {
    // The callers connect the confirm button after this returns, so it relies on showMsgBox()
    // coming back before the user has answered. Cancel gets no connection here, which means it
    // changes nothing in this window.
    auto* box = new CKtMessageBox(this, true, 0);
    box->hideCloseButton();
    box->setContent(content);
    box->setTip(tip);
    box->setLeftButtonText(tr("Cancel"));
    box->setRightButtonText(tr("Confirm"));
    m_confirmBox = box;
    box->showMsgBox();
    return box;
}

void FormAnswerResult::onEndAnswer() {
    CKtMessageBox* box =
        confirm(tr("Are you sure end answer?"), tr("After the end, students cannot answer."));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &FormAnswerResult::onEndConfirmed);
}

void FormAnswerResult::onEndConfirmed() {
    CKtVoCore* core = CKtVoCore::instance();
    // The question is read again here because it may have changed while the box was open; with -1
    // there is nothing left to end. A REC room gets the signal in place of the socket request.
    // Neither path marks the question as ended: that waits for showQuestionEnded().
    const CurrentQuestionInfo question = core->m_currentQuestion;
    if (question.questionSeq == -1) return;
    if (core->isRECRoom())
        emit sigAnswerEnd();
    else
        CSocketControl::instance()->endQuestion(question.questionSeq);
    // Its limiter, started by the click that opened the box, may enable it again.
    if (m_endButton) m_endButton->setEnabled(false);
}

void FormAnswerResult::showQuestionEnded() {
    stopTiming();
    CKtVoCore* core = CKtVoCore::instance();
    // The flag must be set before setAnswerState(), because teacherForm() reads it to choose
    // between the end and another buttons. Refresh is false, so ending a question sends no
    // statistics request from here.
    core->m_currentQuestion.questionEnded = true;
    setAnswerState(AnswerState::ENDED, false);
    if (m_endButton) {
        m_endButton->hide();
        // onEndConfirmed() disabled the button. It is enabled again while hidden, so that it can
        // be clicked the next time it is shown.
        m_endButton->setEnabled(true);
    }
    if (m_anotherButton) m_anotherButton->show();
    const CurrentQuestionInfo question = core->m_currentQuestion;
    if (isCompound(question)) {
        if (m_endTip) m_endTip->show();
        if (m_publishButton) m_publishButton->show();
        if (m_hideButton) m_hideButton->hide();
    } else if (isSingle(question)) {
        VoClientGlobal::interactSceneScreenshotForWeixin(kAnswerScene,
                                                         QString::number(question.questionSeq));
    }
}

void FormAnswerResult::onAnotherQuestion() {
    CKtMessageBox* box =
        confirm(tr("Are you sure to have another question?"),
                tr("Restarting to answer the question will not save the current question data."));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &FormAnswerResult::onAnotherConfirmed);
}

void FormAnswerResult::onAnotherConfirmed() {
    CKtVoCore* core = CKtVoCore::instance();
    // This copy keeps the category and sequence number usable for the whole function, although the
    // shared record is cleared further down.
    const CurrentQuestionInfo question = core->m_currentQuestion;
    Uifeatures* hub = Uifeatures::instance();
    CSocketControl::instance()->clearQuestion(question.questionSeq);
    emit hub->sigUpdateAnswerState(AnswerState::IDLE);
    for (QPushButton* button : {m_endButton, m_anotherButton, m_publishButton, m_hideButton})
        if (button) button->hide();
    if (m_timerLabel) m_timerLabel->setText(QStringLiteral("00:00:00"));
    emit hub->sigShowQuestionSetting(
        true, isSingle(question) ? QuestionCategory::SINGLE : QuestionCategory::COMPOUND);
    // The record is cleared only after the setting page has been asked for, and the seconds go
    // back to 0 together with it. The discard signal comes last because it gives up this window;
    // no member may be used after it.
    core->m_currentQuestion.clear();
    m_elapsedSeconds = 0;
    // The classroom discards this window: the next question gets a new one.
    emit hub->sigShowAnswerResult(false, AnswerState::DISCARD);
}

void FormAnswerResult::onPublishAnswer() {
    // The buttons swap at once, without waiting for the server's reply. questionPublished records
    // the choice so that a later teacherForm() call arrives at the same pair of buttons.
    emit Uifeatures::instance()->sigUpdateAnswerState(AnswerState::PUBLISHED);
    if (m_publishButton) m_publishButton->hide();
    if (m_hideButton) m_hideButton->show();
    CKtVoCore* core = CKtVoCore::instance();
    const int seq = core->m_currentQuestion.questionSeq;
    if (seq != -1) CSocketControl::instance()->publishQuestionAnswer(seq);
    core->m_currentQuestion.questionPublished = true;
}

void FormAnswerResult::onHideAnswer() {
    // The mirror image of onPublishAnswer(): the flag goes back to false and the publish button
    // returns, so the teacher can switch between the two as often as needed.
    emit Uifeatures::instance()->sigUpdateAnswerState(AnswerState::HIDDEN);
    if (m_hideButton) m_hideButton->hide();
    if (m_publishButton) m_publishButton->show();
    CKtVoCore* core = CKtVoCore::instance();
    const int seq = core->m_currentQuestion.questionSeq;
    if (seq != -1) CSocketControl::instance()->hideQuestionAnswer(seq);
    core->m_currentQuestion.questionPublished = false;
}

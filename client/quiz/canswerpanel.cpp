/*
 * Lets a student choose options for the current question and sends them to the server.
 * showQuestion() copies the answers kept in the session's m_currentQuestion into m_answers, and
 * refreshQuestion() builds a page of buttons from them. A click goes through onChoiceClicked() to
 * recordChoice(), which edits m_answers and stores it back in the session. Answers leave through
 * saveDraft(), through submitAnswer(), or through onEndQuestion() when the question ends first.
 * The panel is deleted on close, so the session's list is what outlives it and a change to
 * m_answers must reach it through storeAnswers().
 */
#include "canswerpanel.h"

#include "canswermachinemanager.h"
#include "core/csocketcontrol.h"
#include "ktmessagebox.h"
#include "quizbuttons.h"
#include "quizenums.h"
#include "quizpanelframe.h"
#include "session/ktvocore.h"
#include "studentquiz.h"
#include "trackreporter.h"
#include "uifeatures.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QLatin1String kPanelCompound("COMPOUND");
const QLatin1String kPanelSingle("SINGLE");
// Serves both as the style sheet's selector and as the mark by which refreshQuestion() finds the
// buttons to remove, so the name must stay the same in both places.
const QString kChoiceButtonName = QStringLiteral("choice_button");

// The panel's width for a question of `options` shown options.
int answerPanelWidth(int options) {
    // Six options give 420 + 61 * 2 = 542; up to four keep 420.
    return options > 4 ? 420 + 61 * (options - 4) : 420;
}

}  // namespace

CAnswerPanel::CAnswerPanel(QWidget* parent)
    : CQuizTabPanel(QSize(420, 140), PanelType::ANSWER_PANEL, 22, parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    initUI();
    initStyle();
    // Direct: the automatic submission is done before the classroom goes on
    // with the end of the question.
    connect(Uifeatures::instance(), &Uifeatures::sigEndQuestion, this,
            &CAnswerPanel::onEndQuestion, Qt::DirectConnection);
}

CAnswerPanel::~CAnswerPanel() = default;

void CAnswerPanel::initUI() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(40, 60, 40, 40);
    outer->setSpacing(25);
    m_submitButton =
        QuizButtons::glyph(QStringLiteral("submit_question"), QChar(0xE603), 20, this);
    m_prevButton->setToolTip(tr("Prev Question"));
    m_nextButton->setToolTip(tr("Next Question"));
    m_submitButton->setToolTip(tr("Submit"));
    // These stay hidden until showQuestion() knows the category and the page.
    m_prevButton->hide();
    m_nextButton->hide();
    m_submitButton->hide();
    m_choiceLayout = new QHBoxLayout();
    m_choiceLayout->setContentsMargins(0, 0, 0, 0);
    m_choiceLayout->setSpacing(25);
    outer->addWidget(m_prevButton);
    outer->addStretch();
    outer->addLayout(m_choiceLayout);
    outer->addStretch();
    outer->addWidget(m_nextButton);
    outer->addWidget(m_submitButton);
    connect(m_submitButton, &QPushButton::clicked, this, &CAnswerPanel::submitAnswer);
}

void CAnswerPanel::initStyle() {
    setStyleSheet(QStringLiteral(
        // 34 px with the border.
        "QPushButton#choice_button{min-width:32px;max-width:32px;min-height:32px;"
        "max-height:32px;padding:0px;border-radius:17px;border:1px solid rgba(204, 204, 204, 1);"
        "background:#FFFFFF;font-family:\"Microsoft YaHei\";font-size:14px;font-weight:600;"
        "color:rgba(153, 153, 153, 1);}"
        "QPushButton#choice_button:checked{color:rgba(239, 76, 79, 1);"
        "border:1px solid rgba(239, 76, 79, 1);background:rgba(239, 76, 79, 0.15);}"
        "QPushButton#submit_question{min-width:34px;max-width:34px;min-height:34px;"
        "max-height:34px;padding:0px;border:none;border-radius:17px;"
        "background:rgba(239, 76, 79, 1);font-size:16px;font-weight:500;color:#FFFFFF;}"
        "QPushButton#submit_question:hover{background:rgba(239, 76, 79, 0.8);"
        "color:rgba(255, 255, 255, 0.8);}"
        "QPushButton#submit_question:disabled{background:rgba(239, 76, 79, 0.4);"
        "color:rgba(255, 255, 255, 0.6);}"
        "QToolTip{background:#FFFFFF;font-size:12px;color:#666666;font-weight:400;}") +
                  pageButtonStyle(QSize(34, 25)));
}

// ---- The manager's operations

void CAnswerPanel::showQuestion(int index) {
    const CurrentQuestionInfo& question = CKtVoCore::instance()->m_currentQuestion;
    m_answers.clear();
    if (question.questionSeq != -1) m_answers = question.answers;
    // Remembering the checked sequence number logs a question's faults once, not again on each
    // show of the same question.
    if (question.questionSeq != -1 && question.questionSeq != m_checkedSeq) {
        m_checkedSeq = question.questionSeq;
        for (const QString& fault : StudentQuiz::faults(question))
            qWarning().noquote() << "answer panel:" << fault;
    }
    m_title = QString(QuizPanelFrame::kTabMark);
    m_currentIndex = index == 0 ? 1 : index;
    // updateNavigation() must come second: refreshQuestion() sets the next and submit buttons by
    // page number alone, and the category then has the last word. Both rely on the index set
    // above.
    refreshQuestion(m_currentIndex);
    updateNavigation();
}

// With nothing chosen, nothing is sent or recorded. A draft differs from a submission by its false
// submitted flag and by going through saveQuestion().
void CAnswerPanel::saveDraft() {
    if (m_answers.isEmpty()) return;
    AnswerInfo draft;
    draft.seq = CKtVoCore::instance()->m_currentQuestion.questionSeq;
    draft.submitted = false;
    draft.results = m_answers;
    CSocketControl::instance()->saveQuestion(draft);
    recordSavedAnswers();
}

// ---- Questions and pages

AnswerResult CAnswerPanel::answerFor(int index) const {
    for (const AnswerResult& answer : m_answers)
        if (answer.index == index) return answer;
    return AnswerResult();
}

bool CAnswerPanel::hasAnyAnswer() const {
    for (const AnswerResult& answer : m_answers)
        if (!answer.resultOptions.isEmpty()) return true;
    return false;
}

void CAnswerPanel::refreshQuestion(int index) {
    const CurrentQuestionInfo question = CKtVoCore::instance()->m_currentQuestion;
    if (question.questionSeq == -1 || question.questions.isEmpty()) {
        // Nothing to answer: a submission would send nothing of use.
        m_submitButton->setEnabled(false);
        return;
    }
    // Runs backwards because removing an item shifts the later ones down, and a forward loop would
    // skip some. The stale buttons are hidden at once since deleteLater() waits for the event
    // loop.
    for (int i = m_choiceLayout->count() - 1; i >= 0; --i) {
        QWidget* w = m_choiceLayout->itemAt(i)->widget();
        if (!w || w->objectName() != kChoiceButtonName) continue;
        if (m_choiceGroup) m_choiceGroup->removeButton(qobject_cast<QAbstractButton*>(w));
        m_choiceLayout->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    // Made once and kept between pages; connecting again on each page would record a click several
    // times.
    if (!m_choiceGroup) {
        m_choiceGroup = new QButtonGroup(this);
        connect(m_choiceGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                &CAnswerPanel::onChoiceClicked);
    }
    m_choiceCategory = question.category;
    const int count = questionCount();
    // An index outside 1 to count stops here, before at(index - 1) could reach past the list. The
    // old buttons are already gone by then.
    if (count <= 0 || index > count || index < 1) return;
    const KtQuestion& shown = question.questions.at(index - 1);
    // Only a single-choice question outside a compound one makes the buttons exclude each other; a
    // compound page lets several be ticked. recordChoice() reads this setting back from the group.
    m_choiceGroup->setExclusive(question.category != kPanelCompound &&
                                StudentQuiz::isSingleChoice(shown));
    const AnswerResult recorded = answerFor(index);
    const QStringList options = StudentQuiz::shownOptions(shown);
    for (const QString& option : options) {
        auto* button = new QPushButton(option.trimmed(), this);
        button->setObjectName(kChoiceButtonName);
        button->setFlat(true);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // Restores an earlier choice when the student returns to a page. setChecked() does not
        // emit buttonClicked, so this does not run recordChoice(). Trimming matches the stored
        // text, which comes from the button's own trimmed label.
        button->setChecked(recorded.index != -1 &&
                           recorded.resultOptions.contains(option.trimmed()));
        m_choiceGroup->addButton(button);
        m_choiceLayout->addWidget(button);
        // On a panel in view a new child shows only when told.
        button->show();
    }
    m_prevButton->setEnabled(canGoPrev());
    m_nextButton->setEnabled(canGoNext());
    m_nextButton->setVisible(index != count);
    m_submitButton->setVisible(index == count);
    // A SINGLE question needs a chosen option before it can be submitted. In the other categories
    // the button stays enabled, and submitAnswer() asks for confirmation if the question is
    // compound.
    if (question.category == kPanelSingle)
        updateSubmitEnabled();
    else
        m_submitButton->setEnabled(true);
    // The width test also brings a widened panel back: after six options at 542, a question with
    // four sets 420 again. Changing the width leaves the left edge in place, hence the recentring.
    if (options.size() > 4 || width() > 420) {
        setFixedWidth(answerPanelWidth(options.size()));
        CAnswerMachineManager::instance()->recenterAnswerPanel();
    }
}

void CAnswerPanel::updateNavigation() {
    const CurrentQuestionInfo& question = CKtVoCore::instance()->m_currentQuestion;
    const bool compound = question.category == kPanelCompound;
    const bool last = m_currentIndex == questionCount();
    // A compound question keeps the previous button in view even on its first page;
    // refreshQuestion() decides whether it is enabled.
    m_prevButton->setVisible(compound);
    m_nextButton->setVisible(compound && !last);
    m_submitButton->setVisible(!compound || last);
}

void CAnswerPanel::updateSubmitEnabled() {
    m_submitButton->setEnabled(hasAnyAnswer());
}

// ---- Choices

void CAnswerPanel::onChoiceClicked(QAbstractButton* button) {
    if (button) recordChoice(button->text(), button->isChecked());
}

void CAnswerPanel::recordChoice(const QString& option, bool checked) {
    bool found = false;
    for (AnswerResult& answer : m_answers) {
        if (answer.index != m_currentIndex) continue;
        found = true;
        // An exclusive group keeps one option, so clicking C after A leaves only C. Otherwise
        // ticking A and then C gives A, C, and unticking A leaves C.
        if (m_choiceGroup->exclusive())
            answer.resultOptions = QList<QString>{option};
        else if (checked)
            answer.resultOptions.append(option);
        else
            answer.resultOptions.removeAll(option);
        break;
    }
    if (checked && !found) {
        AnswerResult answer;
        answer.index = m_currentIndex;
        answer.resultOptions = QList<QString>{option};
        answer.correct = false;
        m_answers.append(answer);
    }
    storeAnswers();
    if (m_choiceCategory == kPanelSingle) m_submitButton->setEnabled(!m_answers.isEmpty());
}

void CAnswerPanel::storeAnswers() {
    CKtVoCore::instance()->m_currentQuestion.answers = m_answers;
}

// ---- Submitting

void CAnswerPanel::submitAnswer() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_answerStatistics.orxQuestion = false;
    core->m_answerStatistics.toolQuestion = true;
    // For a compound question this only opens the box; the answers are sent from
    // onSubmitConfirmed() once the right button is clicked. Other categories are sent at once.
    if (core->m_currentQuestion.category == kPanelCompound) {
        auto* box = new CKtMessageBox(this, false, 0);
        const int unanswered = questionCount() - m_answers.size();
        box->setContent(unanswered <= 0
                            ? tr("Are you sure to Submit Answer?")
                            : tr("You still have %1 unanswered questions, are you sure to submit")
                                  .arg(unanswered));
        box->setLeftButtonText(tr("Cancel"));
        box->setRightButtonText(tr("Submit"));
        box->hideCloseButton();
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAnswerPanel::onSubmitConfirmed);
        // Kept so that onSubmitConfirmed() can close the box after sending.
        m_confirmBox = box;
        box->showMsgBox();
    } else {
        sendSubmission(true);
        recordSubmittedAnswers();
        CTrackReporter::instance()->track(QStringLiteral("pptastar"), QStringLiteral("0090"));
    }
    storeAnswers();
}

void CAnswerPanel::onSubmitConfirmed() {
    sendSubmission(true);
    recordSubmittedAnswers();
    if (m_confirmBox) m_confirmBox->close();
}

void CAnswerPanel::onEndQuestion(int seq) {
    CKtVoCore* core = CKtVoCore::instance();
    const CurrentQuestionInfo question = core->m_currentQuestion;
    const bool answered = hasAnyAnswer();
    core->m_answerStatistics.orxQuestion = false;
    core->m_answerStatistics.toolQuestion = answered;
    // Sends only for the question on hand and only if it was not submitted before. In a small
    // lesson an untouched question is sent too, with submitted set to false; elsewhere it is not
    // sent. With at least one option chosen, both kinds of lesson send it with submitted set to
    // true.
    if (seq == question.questionSeq && !question.questionSubmitted &&
        (core->isSmallLesson() || answered)) {
        // Set before the request: the acknowledgement reads it.
        core->m_questionAnswered = true;
        sendSubmission(answered);
        recordSubmittedAnswers();
        storeAnswers();
    }
    // Emitted whether or not anything was sent, and last, so the answers are already sent and
    // stored when its handlers run.
    emit Uifeatures::instance()->sigShowAnswerPanel(false, -1);
}

// The argument becomes the submitted field: true from the student's own submission, and from
// onEndQuestion() only when an option was chosen.
void CAnswerPanel::sendSubmission(bool needProofResult) {
    AnswerInfo answer;
    answer.seq = CKtVoCore::instance()->m_currentQuestion.questionSeq;
    answer.submitted = needProofResult;
    answer.results = m_answers;
    CSocketControl::instance()->submitQuestion(answer);
}

// One entry per answered question, its question's fields beside the options.
void CAnswerPanel::recordSubmittedAnswers() {
    // Must be a reference, as the entries have to land in the session's question and not in a
    // copy. Clearing first makes a submission replace the entries that saveDraft() added.
    CurrentQuestionInfo& question = CKtVoCore::instance()->m_currentQuestion;
    question.proofResults.clear();
    for (const AnswerResult& answer : qAsConst(m_answers))
        if (answer.index > 0)
            question.proofResults.append(StudentQuiz::proofOf(answer, question.questions, true));
}

// As the submission's, added to what is kept.
void CAnswerPanel::recordSavedAnswers() {
    // Nothing is cleared here, so earlier entries stay until recordSubmittedAnswers() empties the
    // list.
    CurrentQuestionInfo& question = CKtVoCore::instance()->m_currentQuestion;
    for (const AnswerResult& answer : qAsConst(m_answers))
        if (answer.index > 0)
            question.proofResults.append(StudentQuiz::proofOf(answer, question.questions, false));
}

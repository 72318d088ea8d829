/*
 * Shows a student's result for one question at a time in three rows: page buttons around a
 * right-or-wrong mark, the coins, and the own answer beside the correct one. showQuestion and the
 * base class's paging both set m_currentIndex and then call refreshQuestion, which fills the
 * labels from the running question in CKtVoCore. The labels are made once in initUI, and the style
 * sheet finds them by their object names.
 */
#include "cpublishpanel.h"

#include "quizpanelframe.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "studentquiz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The object name is what the selectors in initStyle match, so a name changed in one place must be
// changed in the other.
QLabel* publishLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

}  // namespace

// The tab's text sits one pixel lower than on the answer panel.
CPublishPanel::CPublishPanel(QWidget* parent)
    : CQuizTabPanel(QSize(400, 150), PanelType::PUBLISH_PANEL, 23, parent) {
    // The base constructor has already made the page buttons that initUI places in its first row.
    initUI();
    initStyle();
}

CPublishPanel::~CPublishPanel() = default;

void CPublishPanel::initUI() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 50, 40, 40);
    column->setSpacing(8);

    auto* navigation = new QHBoxLayout();
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(0);
    m_resultTipLabel = publishLabel(QStringLiteral("answer_result_tip"), QString(), this);
    // The style sheet picks the picture by this property, so the mark has a defined look before
    // the first refresh.
    m_resultTipLabel->setProperty("right", false);
    navigation->addWidget(m_prevButton);
    navigation->addStretch(1);
    navigation->addWidget(m_resultTipLabel);
    navigation->addStretch(1);
    navigation->addWidget(m_nextButton);
    column->addLayout(navigation);

    auto* coins = new QHBoxLayout();
    coins->setContentsMargins(0, 0, 0, 0);
    coins->setSpacing(0);
    m_coinIconLabel = publishLabel(QStringLiteral("coin_icon"), QString(), this);
    m_coinCountLabel = publishLabel(QStringLiteral("coin_count"), QString(), this);
    m_coinIconLabel->setAlignment(Qt::AlignCenter);
    m_coinCountLabel->setAlignment(Qt::AlignCenter);
    coins->addStretch();
    coins->addWidget(m_coinIconLabel);
    coins->addWidget(m_coinCountLabel);
    coins->addStretch();
    column->addLayout(coins);

    auto* answers = new QHBoxLayout();
    answers->setContentsMargins(0, 0, 0, 0);
    answers->setSpacing(3);
    m_yourAnswerLabel = publishLabel(QStringLiteral("your_answer"), QString(), this);
    m_correctAnswerLabel = publishLabel(QStringLiteral("correct_answer"), QString(), this);
    answers->addWidget(publishLabel(QStringLiteral("your_answer_label"), tr("Yours:"), this));
    answers->addWidget(m_yourAnswerLabel);
    answers->addStretch();
    answers->addWidget(publishLabel(QStringLiteral("correct_answer_label"), tr("Corrects:"), this));
    answers->addWidget(m_correctAnswerLabel);
    column->addLayout(answers);
}

void CPublishPanel::initStyle() {
    // The page button rules are appended to the same string because setStyleSheet replaces the
    // whole sheet; a second call would drop the label rules.
    setStyleSheet(QStringLiteral(
        "QLabel#answer_result_tip{min-width:79px;max-width:79px;min-height:25px;"
        "max-height:25px;background:transparent;}"
        "QLabel#answer_result_tip[right=\"true\"]{"
        "image:url(:/res/images/answer_question/answer_right.png);}"
        "QLabel#answer_result_tip[right=\"false\"]{"
        "image:url(:/res/images/answer_question/answer_error.png);}"
        "QLabel#coin_icon{min-width:18px;max-width:18px;min-height:18px;max-height:18px;"
        "margin-top:3px;image:url(:/res/images/coin.png);}"
        "QLabel#coin_count{min-width:23px;min-height:24px;max-height:24px;"
        "font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
        "color:rgba(253, 171, 73, 1);}"
        "QLabel#your_answer_label,QLabel#correct_answer_label{min-height:25px;"
        "font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;"
        "color:rgba(0, 0, 0, 0.5);}"
        "QLabel#your_answer{min-width:30px;min-height:25px;font-size:14px;font-weight:400;"
        "color:#000000;}"
        "QLabel#correct_answer{min-width:20px;min-height:25px;font-size:14px;font-weight:400;"
        "color:#44D27D;}") +
                  pageButtonStyle(QSize(25, 32)));
}

// ---- The manager's operation

void CPublishPanel::showQuestion(int index) {
    // A temporary text: the next paint rebuilds it through updateTitle.
    m_title = QString(QuizPanelFrame::kTabMark);
    m_currentIndex = index == 0 ? 1 : index;
    refreshQuestion(m_currentIndex);
}

// ---- Questions and pages

void CPublishPanel::refreshQuestion(int index) {
    // A local copy, so the lists read below stay unchanged until the method returns.
    const CurrentQuestionInfo question = CKtVoCore::instance()->m_currentQuestion;
    // With no running question the labels and buttons keep what they last showed.
    if (question.questionSeq == -1 || question.questions.isEmpty()) return;
    const int count = questionCount();
    // An index past the end leaves the labels alone, but the page buttons are still updated below.
    if (count > 0 && index <= count) {
        AnswerProofResult result;
        // The first result with this index is used. If there is none, the default-constructed one
        // remains, and its empty options make the question count as unanswered.
        for (const AnswerProofResult& proof : question.proofResults) {
            if (proof.question.index == index) {
                result = proof;
                break;
            }
        }
        m_resultTipLabel->setProperty("right", result.correct);
        // Qt does not re-evaluate property selectors when a dynamic property changes; without
        // unpolish and polish the mark would keep the previous question's picture.
        m_resultTipLabel->style()->unpolish(m_resultTipLabel);
        m_resultTipLabel->style()->polish(m_resultTipLabel);
        m_coinCountLabel->setText(QStringLiteral("+%1").arg(result.awardCoin));
        const bool unanswered = result.submittedOptions.isEmpty();
        m_yourAnswerLabel->setText(unanswered ? tr("Not Answer")
                                              : joinTrimmed(result.submittedOptions));
        QStringList correct = result.question.normOptions;
        // An unanswered question may have no result to take the correct options from, so they are
        // looked up in the question set itself. If the question isn't found there either, the text
        // is empty.
        if (unanswered) {
            const KtQuestion* asked = StudentQuiz::findQuestion(question.questions, index);
            correct = asked ? QStringList(asked->normOptions) : QStringList();
        }
        m_correctAnswerLabel->setText(joinTrimmed(correct));
        m_correctAnswerLabel->adjustSize();
    }
    // These checks read m_currentIndex, not the index argument, so callers must set the member
    // before they call this method.
    m_prevButton->setEnabled(canGoPrev());
    m_nextButton->setEnabled(canGoNext());
    // Paints at once, which also puts the new question number into the tab's text.
    repaint();
}


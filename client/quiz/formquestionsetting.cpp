/*
 * Lets the teacher mark the correct options of a single or compound question and start it. The
 * pages report through sigCorrectAnswerSet whether the start button may be used; the kind switch
 * runs setMode(), which changes the page and resets both. A start writes the question into the
 * session's m_currentQuestion and sends it to the server, or just emits a signal in a
 * recorded-lesson room. The server's sequence number then reaches showAnswerResult(), which stores
 * it before the hub signals open the result window.
 */
#include "formquestionsetting.h"

#include "climitdclickpushbutton.h"
#include "core/csocketcontrol.h"
#include "formcompoundquestion.h"
#include "formsinglequestion.h"
#include "increasedecreasebutton.h"
#include "quizbuttons.h"
#include "quizpanelframe.h"
#include "quizenums.h"
#include "session/ktvocore.h"
#include "switchbutton.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "uifeatures.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Indexes in m_pages, and also the values resetPages() accepts.
constexpr int kSinglePage = 0;
constexpr int kCompoundPage = 1;

QLabel* label(const QString& objectName, const QString& text, Qt::Alignment align,
              QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setAlignment(align);
    return l;
}

}  // namespace

FormQuestionSetting::FormQuestionSetting(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    // close() also deletes the window, so a plain pointer kept elsewhere is stale afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(500, 370);

    QWidget* panel = QuizPanelFrame::teacherPanel(this);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(6);
    column->addWidget(buildHeadRow(panel));
    auto* separator = new QWidget(panel);
    separator->setObjectName(QStringLiteral("head_separator"));
    separator->setFixedHeight(1);
    column->addWidget(separator);
    // A recorded-lesson room sets single questions only.
    if (!CKtVoCore::instance()->isRECRoom()) column->addWidget(buildKindRow(panel));

    m_pages = new QStackedLayout();
    m_pages->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pages, 1);
    m_singlePage = new FormSingleQuestion(panel);
    m_singlePage->setObjectName(QStringLiteral("simple_choice"));
    m_compoundPage = new FormCompoundQuestion(panel);
    m_compoundPage->setObjectName(QStringLiteral("multiple_choice"));
    // The positions must follow the constants, because gotoAnswerResult() tells a single question
    // from a compound one by the current index alone.
    m_pages->insertWidget(kSinglePage, m_singlePage);
    m_pages->insertWidget(kCompoundPage, m_compoundPage);
    m_pages->setCurrentIndex(kSinglePage);

    column->addSpacing(10);
    m_startButton = new QPushButton(tr("Answer"), panel);
    m_startButton->setObjectName(QStringLiteral("answer_button"));
    m_startButton->setFlat(true);
    m_startButton->setCursor(Qt::PointingHandCursor);
    m_startButton->setFocusPolicy(Qt::NoFocus);
    // Stays disabled until a page reports a correct answer through updateAnswerButton(), so a
    // question is not started from the button before that.
    m_startButton->setEnabled(false);
    column->addWidget(m_startButton, 0, Qt::AlignHCenter);
    CLimitDClickPushButton::install(m_startButton, 1000);

    setStyleSheet(QStringLiteral(
        "FormQuestionSetting{min-width:480px;max-width:480px;min-height:350px;max-height:350px;}"
        "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:6px;}"
        "QLabel#head_label{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
        "color:#FFFFFF;background:transparent;}"
        "QLabel#tip_label{font-family:\"Microsoft YaHei\";font-size:12px;"
        "color:rgba(255, 255, 255, 0.5);background:transparent;}"
        "QWidget#head_separator{background:rgba(255, 255, 255, 0.1);}"
        "QPushButton#close_button{min-width:20px;max-width:20px;min-height:20px;"
        "max-height:20px;border:none;background:transparent;color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#close_button:hover{color:#FFFFFF;}"
        "QLabel#unchecked_label,QLabel#checked_label{min-width:30px;max-width:30px;"
        "min-height:25px;max-height:25px;font-family:\"Microsoft YaHei\";font-size:12px;"
        "color:rgba(255, 255, 255, 0.5);background:transparent;}"
        "QPushButton#answer_button{min-width:110px;max-width:110px;min-height:44px;"
        "max-height:44px;border:none;border-radius:22px;background:rgba(239, 76, 79, 1);"
        "color:#FFFFFF;font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;}"
        "QPushButton#answer_button:hover{background:rgba(239, 76, 79, 0.8);}"
        "QPushButton#answer_button:pressed{background:rgba(229, 47, 51, 1);}"
        "QPushButton#answer_button:disabled{background:rgba(239, 76, 79, 0.3);"
        "color:rgba(255, 255, 255, 0.3);}"));
    // Polished now, so the manager centres the window at the size it shows with.
    ensurePolished();

    connect(m_startButton, &QPushButton::clicked, this, &FormQuestionSetting::gotoAnswerResult);
    // This signal, not the click, completes a start: the click sends the request, and the window
    // stays open until the sequence number arrives.
    connect(CSocketControl::instance(), &CSocketControl::sigGetQuestionSeq, this,
            &FormQuestionSetting::showAnswerResult, Qt::UniqueConnection);
    // Null in a recorded-lesson room, where buildKindRow() is not called; the same holds for
    // m_stepper below.
    if (m_kindSwitch)
        connect(m_kindSwitch, &CSwitchButton::toggled, this, &FormQuestionSetting::setMode);
    connect(m_singlePage, &FormSingleQuestion::sigCorrectAnswerSet, this,
            &FormQuestionSetting::updateAnswerButton);
    if (m_stepper) {
        FormCompoundQuestion* compound = m_compoundPage;
        // The page is told just the direction of a step, not the new value. Stepper and page
        // therefore have to begin from the same count, and resetPages() resets them together.
        connect(m_stepper, &CIncreaseDecreaseButton::sigValueChanged,
                [compound](bool up) { compound->changeItemNum(up); });
    }
    connect(m_compoundPage, &FormCompoundQuestion::sigCorrectAnswerSet, this,
            &FormQuestionSetting::updateAnswerButton);
    // The button does not close the window itself. It asks through the hub, so closing takes the
    // same route as at the end of showAnswerResult().
    connect(m_closeButton, &QPushButton::clicked, [] {
        emit Uifeatures::instance()->sigShowQuestionSetting(false, QuestionCategory::NONE);
    });
}

FormQuestionSetting::~FormQuestionSetting() = default;

QWidget* FormQuestionSetting::buildHeadRow(QWidget* panel) {
    auto* head = new QWidget(panel);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(20, 13, 20, 4);
    row->setSpacing(4);
    row->addWidget(label(QStringLiteral("head_label"), tr("Answer Tool"),
                         Qt::AlignLeft | Qt::AlignBottom, head),
                   0, Qt::AlignLeft | Qt::AlignBottom);
    row->addWidget(label(QStringLiteral("tip_label"), tr("Click to set the correct answer"),
                         Qt::AlignLeft | Qt::AlignBottom, head),
                   0, Qt::AlignLeft | Qt::AlignBottom);
    row->addStretch();
    m_closeButton = QuizButtons::glyph(QStringLiteral("close_button"), QChar(0xE70C), 16, head);
    row->addWidget(m_closeButton);
    return head;
}

// The one place that creates m_kindSwitch and m_stepper. Code using them has to test for null,
// since the constructor skips this row in a recorded-lesson room.
QWidget* FormQuestionSetting::buildKindRow(QWidget* panel) {
    auto* kind = new QWidget(panel);
    auto* row = new QHBoxLayout(kind);
    row->setContentsMargins(20, 0, 15, 0);
    row->setSpacing(4);
    row->addWidget(label(QStringLiteral("unchecked_label"), tr("SPM"),
                         Qt::AlignRight | Qt::AlignVCenter, kind),
                   0, Qt::AlignVCenter);
    m_kindSwitch = new CSwitchButton(kind);
    m_kindSwitch->setObjectName(QStringLiteral("question_type_button"));
    m_kindSwitch->setTrackSize(24, 10);
    m_kindSwitch->setSpace(1.0);
    // The track has the same colour in both states, so the handle's colour and place are what tell
    // single from compound.
    m_kindSwitch->setBgColorOff(QColor(40, 40, 40));
    m_kindSwitch->setBgColorOn(QColor(40, 40, 40));
    m_kindSwitch->setHandleColorOff(QColor(127, 127, 127));
    m_kindSwitch->setHandleColorOn(QColor(239, 76, 79));
    row->addWidget(m_kindSwitch, 0, Qt::AlignVCenter);
    row->addWidget(
        label(QStringLiteral("checked_label"), tr("MPM"), Qt::AlignLeft | Qt::AlignVCenter, kind),
        0, Qt::AlignVCenter);
    row->addStretch();
    m_stepper = new CIncreaseDecreaseButton(tr("Pbm"), kind);
    m_stepper->setObjectName(QStringLiteral("multiple_choice"));
    m_stepper->setFixedWidth(96);
    // A compound question has 2 to 10 sub-questions; fewer than two would be a single question.
    m_stepper->setRange(2, 10);
    m_stepper->setValue(2);
    // Hidden because the window opens on the single page; setMode(true) shows it.
    m_stepper->hide();
    row->addWidget(m_stepper);
    return kind;
}

int FormQuestionSetting::currentPage() const {
    return m_pages ? m_pages->currentIndex() : -1;
}

// Runs both from the switch's toggled signal and from direct calls, so it sets the switch as well
// as the pages. Marks made on either page are lost, because both are reset on each call.
void FormQuestionSetting::setMode(bool compound) {
    if (m_stepper) m_stepper->setVisible(compound);
    if (m_kindSwitch) {
        {
            // A direct call can change the switch's state, and its toggled signal would then enter
            // setMode() a second time. The inner braces end the blocking before the resize event
            // is sent.
            const QSignalBlocker blocker(m_kindSwitch);
            m_kindSwitch->setChecked(compound);
        }
        // The switch places its handle by its state only on a resize.
        QResizeEvent placed(m_kindSwitch->size(), m_kindSwitch->size());
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack. Old and new size are equal: the handle is placed anew while the switch keeps its
        // size.
        QCoreApplication::sendEvent(m_kindSwitch, &placed);
        m_kindSwitch->update();
    }
    if (m_pages) m_pages->setCurrentIndex(compound ? kCompoundPage : kSinglePage);
    resetPages(compound ? kCompoundPage : kSinglePage);
    // Comes after the reset, so whatever a page reports while resetting, the button ends up
    // disabled.
    updateAnswerButton(false);
}

// The stepper is set first, so if that sends a step to the compound page, the page's own reset
// still follows and has the last word. For 0 and 1 both pages are reset, and the value decides
// just which goes first.
void FormQuestionSetting::resetPages(const int& page) {
    // Clamped to the stepper's minimum, so it shows 2.
    if (m_stepper) m_stepper->setValue(0);
    if (page == kSinglePage) {
        m_singlePage->reset();
        m_compoundPage->reset();
    } else if (page == kCompoundPage) {
        m_compoundPage->reset();
        m_singlePage->reset();
    }
}

void FormQuestionSetting::updateAnswerButton(bool enable) {
    if (m_startButton) m_startButton->setEnabled(enable);
}

// Fills the session's running question from the visible page, then starts it. The window is not
// hidden here: that waits for the sequence number, so after a failure the teacher can correct the
// question and try again.
void FormQuestionSetting::gotoAnswerResult() {
    if (!m_pages) return;
    CKtVoCore* core = CKtVoCore::instance();
    // A reference, so the assignments below write straight into the session.
    CurrentQuestionInfo& running = core->m_currentQuestion;
    // Clears what an earlier question left before new values go in. This happens ahead of the
    // empty check, so the earlier question is gone even when the start fails.
    running.clear();
    if (m_pages->currentIndex() == kSinglePage) {
        running.category = QStringLiteral("SINGLE");
        running.questions = m_singlePage->questionInfos();
    } else {
        running.category = QStringLiteral("COMPOUND");
        running.questions = m_compoundPage->questionInfos();
        CTrackReporter::instance()->track(QStringLiteral("classroom_answer_multiple"),
                                          QStringLiteral("0090"));
    }
    // An empty list ends the start before anything is sent or signalled. The message is parented
    // to the main window; the cast gives null if that object is not a widget.
    if (running.questions.isEmpty()) {
        qWarning() << "Failed to Set Question, error: question option is empty.";
        CToastMessage::showToast(tr("Failed to Set Question"), CToastMessage::FAILURE,
                                 qobject_cast<QWidget*>(core->mainWindow()), 3000);
        return;
    }
    const CurrentQuestionInfo question = running;
    if (core->isRECRoom()) {
        // The session's question is complete by now, so a receiver can read it from there; the
        // signal itself carries no data.
        emit sigStartAnswer();
        return;
    }
    QuestionInfo request;
    // Nothing in this method sets the number after clear(), so this is the cleared value. The
    // server's number is stored later, in showAnswerResult().
    request.seq = question.questionSeq;
    request.category = question.category;
    // Counts the entries sent along in questionInfos, so the two agree: a compound question of 4
    // sub-questions sends 4 and four entries.
    request.questionCount = question.questions.size();
    request.questionInfos = question.questions;
    CSocketControl::instance()->startQuestion(request);
}

// The order matters: this window goes out of sight first, the number is stored, and then the
// receivers are told.
void FormQuestionSetting::showAnswerResult(int seq) {
    hide();
    // Has to precede the signals, since result requests read questionSeq from the session; sent
    // earlier, they would carry the cleared number.
    CKtVoCore::instance()->m_currentQuestion.setQuestionSeq(seq);
    Uifeatures* hub = Uifeatures::instance();
    // The answering state is announced before the result window is requested, so listeners to the
    // state learn of it first.
    emit hub->sigUpdateAnswerState(AnswerState::ANSWERING);
    emit hub->sigShowAnswerResult(true, AnswerState::ANSWERING);
    // Deleted on close, so gone once this event is over.
    emit hub->sigShowQuestionSetting(false, QuestionCategory::NONE);
}

/*
 * Shows one student's answers from the session's m_blankCorrect record, collects a judgement per
 * row and sends them together. The constructor takes the name, the counts and the choice of bottom
 * button from that record; setAnswerList then adds the rows. Row signals only move the count
 * labels, while the judgements stay in the rows until collectResults reads them for sending. The
 * ids for sending and for going back are read from the session record at the moment of the click.
 */
#include "formcorrectingpanel.h"

#include "ccorrectingdatalistitem.h"
#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "examwidgets.h"
#include "quizbuttons.h"
#include "session/ktvocore.h"
#include "toastlabel.h"
#include "trackreporter.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The rules find their widgets by object name, so a name given in the constructor and its selector
// here have to change together. The disabled look of corrected_button is what the teacher sees
// after sending.
const char* const kCorrectingPanelStyle =
    "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:8px;}"
    "QLabel{background:transparent;}"
    "QPushButton#back_button{min-width:25px;max-width:25px;min-height:25px;max-height:25px;"
    "padding:0px;border:none;background:transparent;color:rgba(255, 255, 255, 0.5);}"
    "QPushButton#back_button:hover{color:#FFFFFF;}"
    "QLabel#stu_name{min-width:160px;max-width:160px;min-height:25px;max-height:25px;"
    "font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;color:#FFFFFF;}"
    "QWidget#correcting_widget{min-width:200px;max-width:220px;min-height:24px;"
    "max-height:24px;background:transparent;}"
    "QLabel#correct_info_label{font-family:\"Microsoft YaHei\";font-size:12px;color:#FFFFFF;}"
    "QLabel#right_icon,QLabel#wrong_icon,QLabel#part_right_icon{"
    "color:rgba(255, 255, 255, 0.5);}"
    "QLabel#right_num,QLabel#wrong_num,QLabel#part_right_num{font-family:\"Microsoft YaHei\";"
    "font-size:12px;}"
    "QLabel#right_num{color:#44D27D;}"
    "QLabel#wrong_num{color:#EF4C4F;}"
    "QLabel#part_right_num{color:#FF9B1A;}"
    "QWidget#head_separator,QWidget#bottom_separator{background:rgba(255, 255, 255, 0.1);}"
    "QScrollArea#answer_content{min-width:475px;max-width:475px;border:none;"
    "background:rgb(69, 69, 69);}"
    "QWidget#answer_content_widget{background:transparent;}"
    "QPushButton#corrected_button,QPushButton#back_btn{min-width:134px;max-width:134px;"
    "min-height:40px;max-height:40px;border:none;border-radius:20px;"
    "font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;color:#FFFFFF;}"
    "QPushButton#corrected_button{background:rgba(239, 76, 79, 1);}"
    "QPushButton#corrected_button:disabled{background:rgba(239, 76, 79, 0.3);"
    "color:rgba(255, 255, 255, 0.3);}"
    "QPushButton#back_btn{background:rgba(106, 106, 106, 1);}";

}  // namespace

FormCorrectingPanel::FormCorrectingPanel(QWidget* parent) : QWidget(parent) {
    // A copy, used once: the name, the counts and the visible button do not follow later changes
    // of the session's record.
    const CurrentBlankCorrectInfo correct = CKtVoCore::instance()->m_blankCorrect;
    QWidget* main = ExamWidgets::correctingFrame(this);
    setStyleSheet(QLatin1String(kCorrectingPanelStyle));

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(15, 12, 20, 13);
    head->setSpacing(0);
    m_backGlyph = QuizButtons::glyph(QStringLiteral("back_button"), QChar(0xE650), 15, main);
    head->addWidget(m_backGlyph);
    m_nameLabel = new CElidedLabel(main);
    m_nameLabel->setObjectName(QStringLiteral("stu_name"));
    QFont nameFont(QStringLiteral("Microsoft YaHei"), 16);
    nameFont.setWeight(QFont::Medium);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setText(correct.userName);
    head->addWidget(m_nameLabel);
    head->addStretch();

    auto* counts = new QWidget(main);
    counts->setObjectName(QStringLiteral("correcting_widget"));
    auto* pairs = new QHBoxLayout(counts);
    pairs->setContentsMargins(5, 0, 5, 0);
    pairs->setSpacing(3);
    QLabel* info =
        ExamWidgets::label(QStringLiteral("correct_info_label"), tr("Correct Info:"), counts);
    info->setWordWrap(false);
    pairs->addWidget(info);
    // The pair's 3 px come from the box's spacing.
    const ExamWidgets::CorrectCounts numbers = ExamWidgets::addCorrectCounts(
        pairs, counts, correct.rightCount, correct.wrongCount, correct.partRightCount, 0);
    // These labels are the only store of the running counts. They start from the session's
    // numbers, and stepCount reads and rewrites their text.
    m_rightNum = numbers.right;
    m_wrongNum = numbers.wrong;
    m_partRightNum = numbers.partRight;
    head->addWidget(counts);
    column->addLayout(head);
    column->addWidget(ExamWidgets::line(QStringLiteral("head_separator"), main));
    column->addSpacing(12);

    m_answerArea = new QScrollArea(main);
    m_answerArea->setObjectName(QStringLiteral("answer_content"));
    m_answerArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_answerArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_answerArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_answerArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_answerArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    ExamWidgets::thinScrollBar(m_answerArea->verticalScrollBar());
    m_answerArea->viewport()->setAutoFillBackground(false);
    // Lets the content follow the width of the area while its height grows with the rows, which
    // brings up the vertical scroll bar when needed.
    m_answerArea->setWidgetResizable(true);
    m_answerArea->setFocusPolicy(Qt::StrongFocus);
    auto* content = new QWidget(m_answerArea);
    content->setObjectName(QStringLiteral("answer_content_widget"));
    // Installed on the content widget, so the layout's parentWidget, which addAnswerItem uses as
    // the rows' parent, is that widget.
    m_answerLayout = new QVBoxLayout(content);
    m_answerLayout->setContentsMargins(0, 0, 0, 0);
    m_answerLayout->setSpacing(15);
    // Rows keep to the top without a stretch item: every item is a blank.
    m_answerLayout->setAlignment(Qt::AlignTop);
    m_answerArea->setWidget(content);
    column->addWidget(m_answerArea, 1, Qt::AlignHCenter);

    column->addWidget(ExamWidgets::line(QStringLiteral("bottom_separator"), main));
    column->addSpacing(9);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    m_correctedButton =
        ExamWidgets::flatButton(QStringLiteral("corrected_button"), tr("Corrected"), main);
    m_backButton = ExamWidgets::flatButton(QStringLiteral("back_btn"), tr("Back"), main);
    // One flag is enough: with questionEnd true and reviewed false the panel still only views. The
    // two buttons get opposite visibility, so one of them is shown, centred between the stretches.
    const bool viewing = correct.questionEnd || correct.reviewed;
    m_correctedButton->setVisible(!viewing);
    m_backButton->setVisible(viewing);
    buttons->addStretch();
    buttons->addWidget(m_correctedButton);
    buttons->addWidget(m_backButton);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_correctedButton, &QPushButton::clicked, this,
            &FormCorrectingPanel::onCorrectedClicked);
    connect(m_backButton, &QPushButton::clicked, this, &FormCorrectingPanel::onBackClicked);
    // The glyph in the head is shown in both modes, so it is also the way out while judging,
    // without sending anything.
    connect(m_backGlyph, &QPushButton::clicked, this, &FormCorrectingPanel::onBackClicked);
}

FormCorrectingPanel::~FormCorrectingPanel() = default;

void FormCorrectingPanel::setAnswerList(const QList<ExamAnswerInfo>* answers) {
    if (!answers || answers->isEmpty()) return;
    for (int i = 0; i < answers->size(); ++i) addAnswerItem(i, answers->at(i));
}

void FormCorrectingPanel::addAnswerItem(int index, const ExamAnswerInfo& answer) {
    auto* row = new CCorrectingDataListItem(index, m_answerLayout->parentWidget());
    // collectResults looks for this name; a row with another name would count as not judged and
    // hold back the sending.
    row->setObjectName(QStringLiteral("data_item"));
    row->setAnswer(answer.answer);
    row->setRightAnswer(answer.rightAnswer);
    // An earlier judgement is restored before the signals are connected, so it cannot step the
    // counts, which were already set from the session's numbers.
    row->setCorrectionResult(answer.correctionResult);
    m_answerLayout->addWidget(row);
    connect(row, &CCorrectingDataListItem::sigCorrectRight, this,
            &FormCorrectingPanel::onRightToggled, Qt::UniqueConnection);
    connect(row, &CCorrectingDataListItem::sigCorrectError, this,
            &FormCorrectingPanel::onWrongToggled, Qt::UniqueConnection);
    connect(row, &CCorrectingDataListItem::sigCorrectHalfRight, this,
            &FormCorrectingPanel::onHalfRightToggled, Qt::UniqueConnection);
}

QList<CCorrectingDataListItem*> FormCorrectingPanel::rows() const {
    QList<CCorrectingDataListItem*> out;
    // Items that are not rows are left out here, whereas collectResults gives them an empty entry;
    // the two lists agree as long as the layout holds rows only.
    for (int i = 0; i < m_answerLayout->count(); ++i)
        if (auto* row = qobject_cast<CCorrectingDataListItem*>(m_answerLayout->itemAt(i)->widget()))
            out.append(row);
    return out;
}

int FormCorrectingPanel::collectResults(QStringList& results) const {
    // The caller's list is emptied first, then gets one entry per layout item, so an entry's
    // position is the blank's position. Three rows of which the second is not judged give three
    // entries, the middle one empty, and a return value of 2.
    results.clear();
    int judged = 0;
    for (int i = 0; i < m_answerLayout->count(); ++i) {
        QWidget* w = m_answerLayout->itemAt(i)->widget();
        auto* row = qobject_cast<CCorrectingDataListItem*>(w);
        const bool blank =
            row && w->objectName().compare(QLatin1String("data_item"), Qt::CaseInsensitive) == 0;
        results.append(blank ? row->correctionResult() : QString());
        if (!results.last().isEmpty()) ++judged;
    }
    return judged;
}

void FormCorrectingPanel::stepCount(QLabel* label, bool checked, const char* eventId) {
    // A label showing 3 goes to 4 when checked and to 2 when unchecked. The three labels are not
    // linked: moving a judgement from right to wrong takes two calls, one down on the old label
    // and one up on the new.
    label->setText(QString::number(label->text().toInt() + (checked ? 1 : -1)));
    // Reported for both directions, so taking a judgement back sends the same event as giving it.
    CTrackReporter::instance()->track(QLatin1String(eventId), QStringLiteral("0090"));
}

// This slot and the two after it differ only in the label and the event id. They do not store the
// judgement, so what is sent later does not depend on the labels.
void FormCorrectingPanel::onRightToggled(bool checked) {
    stepCount(m_rightNum, checked, "completion_review_right");
}

void FormCorrectingPanel::onWrongToggled(bool checked) {
    stepCount(m_wrongNum, checked, "completion_review_wrong");
}

void FormCorrectingPanel::onHalfRightToggled(bool checked) {
    stepCount(m_partRightNum, checked, "completion_review_half_right");
}

void FormCorrectingPanel::onCorrectedClicked() {
    QStringList results;
    const int judged = collectResults(results);
    // Relies on the layout holding nothing but rows: a stretch or spacer would count as a blank
    // that can never be judged, and the test below would always refuse.
    const int blanks = m_answerLayout->count();
    if (judged != blanks) {
        // With 5 blanks and 3 judged the toast names 2. Nothing is sent and the button stays
        // enabled, so the teacher can go on judging.
        CToastLabel::showToast(tr("There is still %1 problem not corrected").arg(blanks - judged),
                               this, 2000);
        return;
    }
    // Sent once: a failed correction is left by a back button.
    m_correctedButton->setEnabled(false);
    const CurrentBlankCorrectInfo& correct = CKtVoCore::instance()->m_blankCorrect;
    CSocketControl::instance()->correctAnswer(correct.questionId, correct.userId, results);
    CTrackReporter::instance()->track(QStringLiteral("completion_review_complete"),
                                      QStringLiteral("0090"));
}

void FormCorrectingPanel::onBackClicked() {
    // Only asks for the question's info; the panel does not hide or delete itself here and stays
    // up until the answer is handled elsewhere.
    CSocketControl::instance()->getBlankAnswerInfo(
        CKtVoCore::instance()->m_blankCorrect.questionId);
}

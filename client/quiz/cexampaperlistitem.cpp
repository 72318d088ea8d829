/*
 * Shows one exam paper as a checkable row with a radio button inside it. The row and the radio
 * button are two separate buttons, and each click handler copies the new state to the other one
 * before emitting sigPaperSelected. The paper's state is worked out once in the constructor and
 * decides whether both can be checked, which flag picture appears and which toast text a click
 * asks for. Changes made by code go through setPaperChecked, which updates both buttons without
 * emitting that signal.
 */
#include "cexampaperlistitem.h"

#include "elidedradiobutton.h"
#include "examwidgets.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Being offline is tested first, so a paper that is both offline and deleted counts as Withdrawn.
// Deleted is reached only for a paper that is still online.
int paperStateOf(const ExamContent& paper) {
    if (!paper.online) return CExamPaperListItem::Withdrawn;
    return paper.deleted ? CExamPaperListItem::Deleted : CExamPaperListItem::Selectable;
}

}  // namespace

CExamPaperListItem::CExamPaperListItem(const ExamContent& paper, QWidget* parent)
    : QPushButton(parent), m_paperState(paperStateOf(paper)) {
    const bool selectable = m_paperState == Selectable;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // For a deleted or withdrawn paper the button stays clickable but not checkable, so the click
    // still arrives and can ask for the toast. Disabling the row would lose that.
    setCheckable(selectable);
    setChecked(false);
    setStyleSheet(QStringLiteral(
        "CExamPaperListItem{min-width:538px;max-width:540px;min-height:39px;max-height:39px;"
        "border:none;background:transparent;}"
        "CExamPaperListItem:hover{background:rgba(255, 255, 255, 0.2);}"
        "CExamPaperListItem:checked{background:rgba(0, 0, 0, 0.2);}"
        "QRadioButton#paper_check_button{background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:14px;color:rgba(255, 255, 255, 0.8);spacing:10px;}"
        "QRadioButton#paper_check_button:disabled{color:rgba(255, 255, 255, 0.5);}"
        "QRadioButton#paper_check_button::indicator{width:14px;height:14px;"
        "image:url(:/res/images/exam/radio_normal.png);}"
        "QRadioButton#paper_check_button::indicator:checked{"
        "image:url(:/res/images/exam/radio_checked.png);}"
        "QLabel#total_question_label,QLabel#total_score_label{min-height:22px;max-height:22px;"
        "background:transparent;font-family:\"Microsoft YaHei\";font-size:14px;color:#FFFFFF;}"
        "QLabel#total_question_label{min-width:45px;max-width:75px;}"
        "QLabel#total_score_label{min-width:80px;max-width:80px;}"
        "QLabel#separator_label{border:none;background:#FFFFFF;}"
        "QLabel#flag_label{min-width:39px;max-width:39px;min-height:39px;max-height:39px;"
        "background:transparent;}"
        "QLabel#flag_label[flag=\"1\"]{border-image:url(:/res/images/studyroom/"
        "content_delete.png);}"
        "QLabel#flag_label[flag=\"2\"]{"
        "border-image:url(:/res/images/studyroom/content_under_carrage.png);}"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 0, 0);
    row->setSpacing(0);

    m_checkButton = new CElidedRadioButton(this);
    m_checkButton->setObjectName(QStringLiteral("paper_check_button"));
    m_checkButton->setFixedWidth(340);
    m_checkButton->setFont(QFont(QStringLiteral("Microsoft YaHei"), 14, QFont::Normal));
    m_checkButton->setElidedText(paper.title);
    m_checkButton->setCursor(Qt::PointingHandCursor);
    m_checkButton->setFocusPolicy(Qt::NoFocus);
    // Alone in its row: a second click must uncheck it again.
    m_checkButton->setAutoExclusive(false);
    // Has to match the row's own checkable state, because both click handlers test only the radio
    // button to tell whether the paper can be chosen.
    m_checkButton->setCheckable(selectable);
    m_checkButton->setChecked(false);
    row->addWidget(m_checkButton, 0, Qt::AlignLeft);
    row->addStretch();

    auto* totals = new QHBoxLayout();
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(0);
    m_questionLabel = ExamWidgets::label(QStringLiteral("total_question_label"),
                                         tr("%1 questions").arg(paper.questionCount), this);
    m_questionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(m_questionLabel);
    QLabel* separator = ExamWidgets::label(QStringLiteral("separator_label"), QString(), this);
    separator->setFixedSize(1, 18);
    totals->addWidget(separator, 0, Qt::AlignVCenter);
    // The 'g' format drops trailing zeros: a score of 100 reads "100" and one of 7.5 reads "7.5".
    m_scoreLabel = ExamWidgets::label(QStringLiteral("total_score_label"),
                                      tr("%1 points total").arg(paper.sumScore, 0, 'g', -1), this);
    m_scoreLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    totals->addWidget(m_scoreLabel);
    row->addLayout(totals);

    m_flagLabel = ExamWidgets::label(QStringLiteral("flag_label"), QString(), this);
    m_flagLabel->setScaledContents(true);
    // The style sheet compares this property with "1" and "2", the values of Deleted and
    // Withdrawn, so renumbering PaperState means changing the selectors as well. Selectable is 0,
    // matches no rule and leaves the label without a picture.
    m_flagLabel->setProperty("flag", m_paperState);
    row->addWidget(m_flagLabel, 0, Qt::AlignRight);

    // The radio button covers part of the row and has its own clicked signal, so both are
    // connected. Setting the checked state in code does not emit clicked, so the two handlers
    // cannot set each other off.
    connect(this, &QPushButton::clicked, this, &CExamPaperListItem::onRowClicked);
    connect(m_checkButton, &QRadioButton::clicked, this, &CExamPaperListItem::onCheckClicked);
}

CExamPaperListItem::~CExamPaperListItem() = default;

// Brings both buttons to the given state, with their toggled signals held back. On a deleted or
// withdrawn paper it changes nothing, because Qt ignores setChecked on a button that is not
// checkable.
void CExamPaperListItem::setPaperChecked(bool checked) {
    {
        const QSignalBlocker blocker(this);
        setChecked(checked);
    }
    const QSignalBlocker blocker(m_checkButton);
    m_checkButton->setChecked(checked);
}

QString CExamPaperListItem::paperTitle() const {
    return m_checkButton ? m_checkButton->text() : QString();
}

// The argument is the state after the click. On a selectable row the first click arrives as true,
// checks the radio button and emits true; the second arrives as false and undoes both.
void CExamPaperListItem::onRowClicked(bool checked) {
    if (!m_checkButton->isCheckable()) {
        askForStateToast();
        return;
    }
    {
        const QSignalBlocker blocker(m_checkButton);
        m_checkButton->setChecked(checked);
    }
    emit sigPaperSelected(checked);
}

void CExamPaperListItem::onCheckClicked(bool checked) {
    if (!m_checkButton->isCheckable()) {
        askForStateToast();
        return;
    }
    {
        // The block around this blocker matters: it silences the row itself, and sigPaperSelected
        // is a signal of the row. Were the blocker still alive at the emit below, the selection
        // would reach no one.
        const QSignalBlocker blocker(this);
        setChecked(checked);
    }
    emit sigPaperSelected(checked);
}

// Emits the reason that fits the paper's state, and nothing for a selectable paper.
void CExamPaperListItem::askForStateToast() {
    if (m_paperState == Deleted)
        emit sigShowToast(tr("Current paper cannot be select for it has been delete"));
    else if (m_paperState == Withdrawn)
        emit sigShowToast(tr("Current paper cannot be select for it has been under carrage"));
}

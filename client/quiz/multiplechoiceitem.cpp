/*
 * Builds one numbered row of choice buttons with a delete and an add button at its right end, and
 * writes the row's choices into a KtQuestion. m_choiceButtons is the row's state: its order is the
 * order on screen, its size limits adding and removing, and the checked state of its buttons is
 * the answer. The row keeps no copy of the answer; its two signals only say that something
 * changed, and the receiver then asks hasCorrectAnswer, choiceCount or fillQuestion.
 */
#include "multiplechoiceitem.h"

#include "quizbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kRowMinChoices = 2;
constexpr int kRowMaxChoices = 8;

}  // namespace

MultipleChoiceItem::MultipleChoiceItem(int index, QWidget* parent)
    : QWidget(parent), m_number(index + 1) {
    // The choice buttons carry this same object name. The style sheet selects them as
    // QPushButton#choice_item, so the row itself does not match; dropping the type from the
    // selector would style the row as well.
    setObjectName(QStringLiteral("choice_item"));
    setFixedHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_indexLabel = new QLabel(QStringLiteral("%1.").arg(m_number), this);
    m_indexLabel->setObjectName(QStringLiteral("index_label"));
    m_indexLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_indexLabel);

    // The choices have a layout of their own, so a new one can simply be appended and still stands
    // before the stretch and the tools.
    m_choiceLayout = new QHBoxLayout();
    m_choiceLayout->setContentsMargins(0, 0, 0, 0);
    m_choiceLayout->setSpacing(10);
    row->addLayout(m_choiceLayout);
    row->addStretch();

    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("tool_widget"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(10);
    toolRow->addStretch();
    m_deleteButton = QuizButtons::glyph(QStringLiteral("del_button"), QChar(0xE689), 14, tools);
    m_addButton = QuizButtons::glyph(QStringLiteral("add_button"), QChar(0xE6D0), 14, tools);
    toolRow->addWidget(m_deleteButton);
    toolRow->addWidget(m_addButton);
    row->addWidget(tools);

    setStyleSheet(QStringLiteral(
        "QLabel#index_label{min-width:18px;max-width:18px;font-family:\"Microsoft YaHei\";"
        "font-size:14px;color:rgb(217, 217, 217);background:transparent;}"
        "QPushButton#choice_item{min-width:32px;max-width:32px;min-height:32px;max-height:32px;"
        "border-radius:16px;border:none;background:rgba(255, 255, 255, 0.19);color:#FFFFFF;"
        "font-family:\"Microsoft YaHei\";font-size:14px;}"
        "QPushButton#choice_item:hover{background:rgba(255, 255, 255, 0.3);}"
        "QPushButton#choice_item:checked{background:rgba(68, 210, 125, 1);}"
        "QPushButton#add_button,QPushButton#del_button{min-width:30px;max-width:30px;"
        "min-height:30px;max-height:30px;border-radius:15px;background:transparent;"
        "border:1px solid rgba(255, 255, 255, 0.2);color:#FFFFFF;}"
        "QPushButton#add_button:hover,QPushButton#del_button:hover{"
        "border:1px solid rgba(255, 255, 255, 0.4);}"
        "QPushButton#add_button:disabled,QPushButton#del_button:disabled{"
        "color:rgba(255, 255, 255, 0.3);border:1px solid rgba(255, 255, 255, 0.06);}"
        "QWidget#tool_widget{background:transparent;}"));

    // The first four choices are added directly and not through addChoice, so building a row emits
    // no sigItemChoiceNumChanged.
    for (int i = 0; i < 4; ++i) {
        QPushButton* choice = QuizButtons::option(QStringLiteral("choice_item"), i, this);
        m_choiceButtons.append(choice);
        m_choiceLayout->addWidget(choice);
        connect(choice, &QPushButton::clicked, this, &MultipleChoiceItem::sigCheckAnswerSet,
                Qt::UniqueConnection);
    }
    connect(m_addButton, &QPushButton::clicked, this, &MultipleChoiceItem::addChoice);
    // The clicked signal carries the button's checked state, which arrives as force. A button that
    // is not checkable sends false, and the minimum of two then holds for clicks.
    connect(m_deleteButton, &QPushButton::clicked, this, &MultipleChoiceItem::removeLastChoice);
    updateToolButtons();
}

MultipleChoiceItem::~MultipleChoiceItem() = default;

void MultipleChoiceItem::addChoice() {
    // The count before the append is the index of the new choice: a row of four gives the fifth
    // one index 4.
    const int n = m_choiceButtons.size();
    if (n >= kRowMaxChoices) return;
    QPushButton* choice = QuizButtons::option(QStringLiteral("choice_item"), n, this);
    m_choiceButtons.append(choice);
    m_choiceLayout->addWidget(choice);
    connect(choice, &QPushButton::clicked, this, &MultipleChoiceItem::sigCheckAnswerSet,
            Qt::UniqueConnection);
    updateToolButtons();
    emit sigItemChoiceNumChanged();
}

void MultipleChoiceItem::removeLastChoice(bool force) {
    const int n = m_choiceButtons.size();
    // Force lifts the minimum but not the test for an empty row, as takeLast needs an element.
    // With two choices a plain call does nothing, while a forced one leaves one and the delete
    // button disabled.
    if (n == 0 || (!force && n <= kRowMinChoices)) return;
    QPushButton* last = m_choiceButtons.takeLast();
    m_choiceLayout->removeWidget(last);
    last->disconnect(this);
    delete last;
    updateToolButtons();
    // The removed choice may have been the marked one. sigCheckAnswerSet is not emitted here, so
    // this signal is also the cue to ask hasCorrectAnswer again.
    emit sigItemChoiceNumChanged();
}

void MultipleChoiceItem::setChoiceChecked(int index, bool on) {
    // An index outside the row is ignored. setChecked does not emit clicked, so marking from code
    // sends no sigCheckAnswerSet.
    if (index >= 0 && index < m_choiceButtons.size()) m_choiceButtons.at(index)->setChecked(on);
}

bool MultipleChoiceItem::hasCorrectAnswer() const {
    for (QPushButton* choice : m_choiceButtons)
        if (choice->isChecked()) return true;
    return false;
}

// Letters are appended to whatever the lists already hold, so the question should come with
// options and normOptions empty. The type is worked out last, from the marked letters.
void MultipleChoiceItem::fillQuestion(KtQuestion& question) const {
    for (QPushButton* choice : m_choiceButtons) {
        const QString letter = choice->text().trimmed();
        question.options.append(letter);
        if (choice->isChecked()) question.normOptions.append(letter);
    }
    question.type = QuizButtons::questionType(question.normOptions);
}

void MultipleChoiceItem::updateToolButtons() {
    const int n = m_choiceButtons.size();
    m_addButton->setEnabled(n < kRowMaxChoices);
    m_deleteButton->setEnabled(n > kRowMinChoices);
}

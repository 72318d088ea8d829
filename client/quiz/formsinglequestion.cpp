/*
 * Builds a page of round option buttons with a remove and an add button behind them, and turns the
 * marked options into one KtQuestion. m_optionButtons is the shared state: its size picks the next
 * grid cell, decides which tool is enabled and limits adding and removing. A change to the list
 * has to be followed by updateToolButtons, which moves the tools behind the last option. Clicks on
 * options and removals end in checkCorrectAnswerSet, which reports whether a mark is left;
 * questionInfos reads the buttons only when asked.
 */
#include "formsinglequestion.h"

#include "quizbuttons.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// These limits are tested both for the enabled state of the tools and in addOption and
// removeOption, because those slots are public and can run without a click.
constexpr int kMinOptions = 2;
constexpr int kMaxOptions = 8;
constexpr int kPerRow = 5;

}  // namespace

FormSingleQuestion::FormSingleQuestion(QWidget* parent) : QWidget(parent) {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(60, 25, 60, 0);
    m_grid->setHorizontalSpacing(30);
    m_grid->setVerticalSpacing(30);
    // Cells keep their size; the room left goes right of the fifth column and below.
    m_grid->setColumnStretch(kPerRow, 1);
    // Eight options and two tools fill ten cells, exactly rows 0 and 1, so row 2 stays empty and
    // takes the spare height. A higher kMaxOptions or a smaller kPerRow would need a later row
    // here.
    m_grid->setRowStretch(2, 1);
    setStyleSheet(QStringLiteral(
        "QPushButton#answer_item{min-width:46px;max-width:46px;min-height:46px;max-height:46px;"
        "border-radius:23px;border:none;background:rgba(255, 255, 255, 0.19);color:#FFFFFF;"
        "font-family:\"Microsoft YaHei\";font-size:20px;}"
        "QPushButton#answer_item:hover{background:rgba(255, 255, 255, 0.3);}"
        "QPushButton#answer_item:checked{background:rgba(68, 210, 125, 1);}"
        "QPushButton#add_button,QPushButton#remove_button{min-width:44px;max-width:44px;"
        "min-height:44px;max-height:44px;border-radius:22px;background:transparent;"
        "border:1px solid rgba(255, 255, 255, 0.2);color:#FFFFFF;}"
        "QPushButton#add_button:hover,QPushButton#remove_button:hover{"
        "border:1px solid rgba(255, 255, 255, 0.4);}"
        "QPushButton#add_button:disabled,QPushButton#remove_button:disabled{"
        "color:rgba(255, 255, 255, 0.3);border:1px solid rgba(255, 255, 255, 0.06);}"));
    reset();
}

FormSingleQuestion::~FormSingleQuestion() = default;

void FormSingleQuestion::reset() {
    for (QPushButton* button : m_optionButtons) deleteOption(button);
    m_optionButtons.clear();
    // On the call from the constructor both pointers are null and skipped. Later, deleteLater
    // leaves the old tools alive until the event loop runs, so they are hidden and taken out of
    // the grid at once.
    for (QPushButton* tool : {m_addButton, m_removeButton}) {
        if (!tool) continue;
        m_grid->removeWidget(tool);
        tool->hide();
        tool->deleteLater();
    }
    m_addButton = nullptr;
    m_removeButton = nullptr;
    for (int i = 0; i < 4; ++i) appendOption();
    m_removeButton = QuizButtons::glyph(QStringLiteral("remove_button"), QChar(0xE689), 14, this);
    m_addButton = QuizButtons::glyph(QStringLiteral("add_button"), QChar(0xE6D0), 14, this);
    connect(m_removeButton, &QPushButton::clicked, this, &FormSingleQuestion::removeOption,
            Qt::UniqueConnection);
    connect(m_addButton, &QPushButton::clicked, this, &FormSingleQuestion::addOption,
            Qt::UniqueConnection);
    updateToolButtons();
}

void FormSingleQuestion::appendOption() {
    const int n = m_optionButtons.size();
    QPushButton* button = QuizButtons::option(QStringLiteral("answer_item"), n, this);
    m_optionButtons.append(button);
    m_grid->addWidget(button, n / kPerRow, n % kPerRow);
    connect(button, &QPushButton::clicked, this, &FormSingleQuestion::checkCorrectAnswerSet,
            Qt::UniqueConnection);
}

// The button is gone when this returns, so the caller must drop its pointer from m_optionButtons,
// and it must not run from a signal of that same button.
void FormSingleQuestion::deleteOption(QPushButton* button) {
    m_grid->removeWidget(button);
    button->disconnect(this);
    delete button;
}

void FormSingleQuestion::updateToolButtons() {
    const int n = m_optionButtons.size();
    if (!m_addButton || !m_removeButton) return;
    m_addButton->setEnabled(n < kMaxOptions);
    m_removeButton->setEnabled(n > kMinOptions);
    // With 4 options the remove button goes to row 0, column 4 and the add button to row 1, column
    // 0; with 8 they take columns 3 and 4 of row 1.
    m_grid->removeWidget(m_removeButton);
    m_grid->removeWidget(m_addButton);
    m_grid->addWidget(m_removeButton, n / kPerRow, n % kPerRow);
    m_grid->addWidget(m_addButton, (n + 1) / kPerRow, (n + 1) % kPerRow);
}

void FormSingleQuestion::addOption() {
    if (m_optionButtons.size() >= kMaxOptions) return;
    // The new option lands in the cell the remove button still holds; updateToolButtons then moves
    // both tools on by one.
    appendOption();
    updateToolButtons();
}

void FormSingleQuestion::removeOption() {
    if (m_optionButtons.size() <= kMinOptions) return;
    deleteOption(m_optionButtons.takeLast());
    updateToolButtons();
    // The removed option may have been the only marked one.
    checkCorrectAnswerSet();
}

void FormSingleQuestion::checkCorrectAnswerSet() {
    // One marked option is enough. The signal goes out on each call, not only when the answer
    // changes.
    for (QPushButton* button : m_optionButtons)
        if (button->isChecked()) {
            emit sigCorrectAnswerSet(true);
            return;
        }
    emit sigCorrectAnswerSet(false);
}

QList<KtQuestion> FormSingleQuestion::questionInfos() const {
    KtQuestion question;
    question.index = 1;
    // Marked letters are collected in button order, not in the order of the clicks: with B and D
    // marked, options is A, B, C, D and normOptions is B, D.
    for (QPushButton* button : m_optionButtons) {
        const QString letter = button->text().trimmed();
        question.options.append(letter);
        if (button->isChecked()) question.normOptions.append(letter);
    }
    question.type = QuizButtons::questionType(question.normOptions);
    if (question.options.isEmpty() || question.normOptions.isEmpty()) return {};
    return {question};
}

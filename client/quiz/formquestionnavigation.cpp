/*
 * Builds a vertical strip of checkable buttons and reports the position clicked. Layout index,
 * group id and question number are the same value, so a click id can go out as the signal and
 * setIndexChecked() can find a button by its index. The buttons are made once in the constructor,
 * so the session's running question must be filled in before the strip is created.
 */
#include "formquestionnavigation.h"

#include "session/ktvocore.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the style sheet rules and by the check in setIndexChecked(), so both depend on this
// name.
const char* const kQuestionButton = "question_index";
}

FormQuestionNavigation::FormQuestionNavigation(QWidget* parent) : QWidget(parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 40, 0, 0);
    m_layout->setSpacing(12);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const int count = questionCount();
    // The loop includes count because 0 is "All": 3 questions give four buttons with ids 0 to 3,
    // and no questions still give "All".
    for (int i = 0; i <= count; ++i) {
        auto* button = new QPushButton(i == 0 ? tr("All") : QString::number(i), this);
        button->setObjectName(QLatin1String(kQuestionButton));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setChecked(false);
        group->addButton(button, i);
        m_layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    // The stretch is a layout item too, behind the last button, and has no widget; code that walks
    // the layout must expect that.
    m_layout->addStretch();
    // Clicks emit this, setChecked() does not, so setIndexChecked() can move the mark without
    // reporting a question change.
    connect(group, &QButtonGroup::idClicked, this,
            &FormQuestionNavigation::sigQuestionIndexChanged);
    setStyleSheet(QStringLiteral(
        "FormQuestionNavigation{background:transparent;}"
        "QPushButton#question_index{min-width:44px;max-width:44px;min-height:20px;"
        "max-height:20px;border:none;border-radius:10px;font-family:\"Microsoft YaHei\";"
        "font-size:12px;color:rgba(255, 255, 255, 0.5);background:rgba(216, 216, 216, 0.1);}"
        "QPushButton#question_index:hover{background:rgba(216, 216, 216, 0.2);}"
        "QPushButton#question_index:checked{background:rgba(239, 76, 79, 1);color:#FFFFFF;}"));
}

FormQuestionNavigation::~FormQuestionNavigation() = default;

// The bound uses the session's present count, which may differ from the count at build time. Built
// with 3 and now at 5, position 4 is the stretch without a widget and position 5 has no item; the
// null checks cover both.
void FormQuestionNavigation::setIndexChecked(int position, bool checked) {
    if (!m_layout || m_layout->isEmpty() || position < 0 || position > questionCount()) return;
    QLayoutItem* item = m_layout->itemAt(position);
    QWidget* widget = item ? item->widget() : nullptr;
    if (!widget || widget->objectName() != QLatin1String(kQuestionButton)) return;
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setChecked(checked);
}

int FormQuestionNavigation::questionCount() const {
    return CKtVoCore::instance()->m_currentQuestion.questions.size();
}

QList<QPushButton*> FormQuestionNavigation::buttons() const {
    QList<QPushButton*> out;
    // The cast gives null for the stretch's missing widget, which keeps it out of the list.
    for (int i = 0; m_layout && i < m_layout->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(m_layout->itemAt(i)->widget()))
            out.append(button);
    return out;
}

#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The strip of question buttons at the left of the answer result window for
// a compound question: "All" at position 0, then one button per question,
// one checked at a time. Built once from the running question's count; a
// click reports the button's position. Main thread.
class FormQuestionNavigation : public QWidget {
    Q_OBJECT

public:
    explicit FormQuestionNavigation(QWidget* parent = nullptr);
    ~FormQuestionNavigation() override;

    // Checks or unchecks the button at `position`; nothing past the running
    // question's count.
    void setIndexChecked(int position, bool checked);
    // The questions of the session's running question.
    int questionCount() const;

    // The buttons in their order ("All" first).
    QList<QPushButton*> buttons() const;

signals:
    void sigQuestionIndexChanged(int index);

private:
    QVBoxLayout* m_layout = nullptr;
};

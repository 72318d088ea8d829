#pragma once

#include <QWidget>

class AnswerFormBtn;
class QPushButton;

// The tutor's small bar during the lesson: the roll-call roster, and for the
// tutor of an AI lesson whether the students are answering or the answer data
// is ready. The classroom window places it in its own layout.
class CTutorInLessonToolPanel : public QWidget {
    Q_OBJECT

public:
    explicit CTutorInLessonToolPanel(QWidget* parent = nullptr);
    ~CTutorInLessonToolPanel() override;

    void setAnswerState(int state);
    void onMusterRosterClicked();

    int answerState() const { return m_answerState; }
    AnswerFormBtn* answerButton() const { return m_answerButton; }
    QPushButton* musterRosterButton() const { return m_musterRosterButton; }

private:
    void initUI();
    void initStyle();

    AnswerFormBtn* m_answerButton = nullptr;
    QPushButton* m_musterRosterButton = nullptr;
    int m_answerState = 0;
};

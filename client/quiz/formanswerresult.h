#pragma once

#include "quizenums.h"

#include <QWidget>

// Shell of the teacher's answer result window until that window lands: its
// frame, size and the members the answer tool manager calls, each logged
// (StandinCalls); it shows nothing yet. Closing only hides it. Main thread.
class FormAnswerResult : public QWidget {
    Q_OBJECT

public:
    explicit FormAnswerResult(QWidget* parent = nullptr);
    ~FormAnswerResult() override;

    void prepareQuestion();
    void setAnswerState(const AnswerState& state, bool refresh);
    void showQuestionEnded();
    void setTimingPaused(bool paused);
    void setAnotherQuestionEnabled(bool enabled);

signals:
    // The teacher ended the question (a recorded-lesson room marks it).
    void sigAnswerEnd();
};

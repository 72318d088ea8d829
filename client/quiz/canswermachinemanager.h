#pragma once

#include "quizenums.h"

#include <QRect>
#include <QString>

class QObject;

// Stand-in of the answer tool's window manager until the quizzes area
// replaces it: every show and close is logged, no window opens. Main thread.
class CAnswerMachineManager {
public:
    static CAnswerMachineManager* instance();

    void showQuestionSetting(const QRect& area, const QuestionCategory& mode, QObject* owner);
    void closeQuestionSetting();
    void showAnswerResult(const QRect& area, const AnswerState& state, QObject* owner);
    void closeAnswerResult();
    void releaseAnswerResult();
    void endAnswerResult();
    void showAnswerPanel(const QRect& area, int questionIndex, QObject* owner);
    void closeAnswerPanel();
    void saveAnswerPanelDraft();
    void showPublishPanel(const QRect& area, int questionIndex, QObject* owner);
    void closePublishPanel();
    void showPanelBar(const QRect& area, const PanelType& state, const QString& title,
                      QObject* owner);
    void closePanelBar();

private:
    CAnswerMachineManager();
};

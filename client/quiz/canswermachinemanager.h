#pragma once

#include "quizenums.h"

#include <QPointer>
#include <QRect>
#include <QString>

class CAnswerPanel;
class CPanelBar;
class CPublishPanel;
class FormAnswerResult;
class FormQuestionSetting;
class QObject;
template <typename T>
class CLimitMovePosWidget;
template <typename T>
class CToolControlWidget;

// The one owner of the answer tool's five floating windows: the teacher's
// question setting and answer result, the student's answer panel,
// published-answer panel and minimised bar. The classroom window (or the
// study-room window) decides when and where; the manager makes each window on
// first use as a tool window of the caller, places it in the given area
// (global coordinates), keeps it there while dragged and forgets it when it
// is closed. In a recorded-lesson room it also keeps the recording second at
// which the question started. An operation on a window that does not exist
// does nothing. Main thread only.
class CAnswerMachineManager {
public:
    template <typename T>
    using Window = CToolControlWidget<CLimitMovePosWidget<T>>;

    static CAnswerMachineManager* instance();
    virtual ~CAnswerMachineManager();

    void showQuestionSetting(const QRect& area, const QuestionCategory& mode, QObject* owner);
    void closeQuestionSetting();
    void lowerQuestionSetting();

    void showAnswerResult(const QRect& area, const AnswerState& state, QObject* owner);
    void closeAnswerResult();
    void releaseAnswerResult();
    bool isAnswerResultVisible() const;
    void endAnswerResult();
    void lowerAnswerResult();

    void showAnswerPanel(const QRect& area, int questionIndex, QObject* owner);
    void recenterAnswerPanel();
    void saveAnswerPanelDraft();
    void closeAnswerPanel();
    void raiseAnswerPanel();
    void lowerAnswerPanel();

    void showPublishPanel(const QRect& area, int questionIndex, QObject* owner);
    void closePublishPanel();
    void lowerPublishPanel();

    void showPanelBar(const QRect& area, const PanelType& state, const QString& title,
                      QObject* owner);
    void closePanelBar();
    void lowerPanelBar();

    // Recorded-lesson room only (asked of the session on every call).
    void startRecAnswer(int recordSecond);
    void pauseRecAnswerTiming(bool paused);
    void endRecAnswer();
    void setRecAnswerEnabled(bool enabled);
    int getRecAnswerStartTime() const { return m_recAnswerStartTime; }
    // In any room: releases the result, closes the setting, forgets the second.
    void clearRecAnswer();

    // The windows as they stand; null when absent.
    FormQuestionSetting* questionSetting() const;
    FormAnswerResult* answerResult() const;
    CAnswerPanel* answerPanel() const;
    CPublishPanel* publishPanel() const;
    CPanelBar* panelBar() const;

private:
    CAnswerMachineManager();
    CAnswerMachineManager(const CAnswerMachineManager&) = delete;
    CAnswerMachineManager& operator=(const CAnswerMachineManager&) = delete;

    QPointer<Window<FormQuestionSetting>> m_questionSetting;
    QPointer<Window<FormAnswerResult>> m_answerResult;
    QPointer<Window<CAnswerPanel>> m_answerPanel;
    QPointer<Window<CPublishPanel>> m_publishPanel;
    QPointer<Window<CPanelBar>> m_panelBar;
    int m_recAnswerStartTime = 0;
};

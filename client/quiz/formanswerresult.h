#pragma once

#include "ktmessagebox.h"
#include "quizenums.h"
#include "records/quizrecords.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CLoadingWidget;
class FormEndAnswerTip;
class FormPartQuestionResult;
class FormQuestionNavigation;
class FormTotalQuestionResult;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

// The teacher's window while a question runs and after it ended: the time it
// has run, the live results (one question's page; for a compound question
// the totals and a page per question, picked in the navigation strip), and
// the actions: end, another question, publish and hide the answers. An AI
// lesson's tutor sees the results with a status text instead. Made, placed
// and shown by CAnswerMachineManager; closing only hides it, and another
// question discards it. Server data come through the request hub. Main
// thread.
class FormAnswerResult : public QWidget {
    Q_OBJECT

public:
    explicit FormAnswerResult(QWidget* parent = nullptr);
    ~FormAnswerResult() override;

    // The layout for the session's running question.
    void prepareQuestion();
    // The buttons (or the tutor's status) for the state; with refresh the
    // question's statistics are asked again.
    void setAnswerState(const AnswerState& state, bool refresh);
    // The question has ended (the end was acknowledged, or recorded).
    void showQuestionEnded();
    // Recorded-lesson room: the timing follows the recording.
    void setTimingPaused(bool paused);
    void setAnotherQuestionEnabled(bool enabled);

    int elapsedSeconds() const { return m_elapsedSeconds; }
    // The timing timer; null while stopped.
    QTimer* timingTimer() const { return m_timer; }
    // 0 the totals page, 1 the per-question page.
    int currentPage() const;
    QLabel* timerLabel() const { return m_timerLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    FormEndAnswerTip* endTip() const { return m_endTip; }
    FormQuestionNavigation* navigation() const { return m_navigation; }
    QLabel* separator() const { return m_separator; }
    FormPartQuestionResult* partResult() const { return m_partResult; }
    FormTotalQuestionResult* totalResult() const { return m_totalResult; }
    CLoadingWidget* loadingWidget() const { return m_loading; }
    QWidget* bottomWidget() const { return m_bottom; }
    QPushButton* endButton() const { return m_endButton; }
    QPushButton* anotherButton() const { return m_anotherButton; }
    QPushButton* publishButton() const { return m_publishButton; }
    QPushButton* hideButton() const { return m_hideButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // The open confirmation, null when none.
    CKtMessageBox* confirmBox() const { return m_confirmBox; }

signals:
    // The teacher ended the question (a recorded-lesson room marks it).
    void sigAnswerEnd();

public slots:
    void onEndAnswer();
    void onAnotherQuestion();
    void onPublishAnswer();
    void onHideAnswer();
    void updateTiming();
    void updateAnswerStatistics(QuestionStatistics statistics);
    void updateAnswerStatisticsList(QuestionStatisticsList statisticsList);
    void updateAnswerResultPage(QuestionResultPage results);

private:
    QWidget* buildHeadRow(QWidget* panel);
    QWidget* buildBody(QWidget* panel);
    QWidget* buildBottom(QWidget* panel);
    QPushButton* actionButton(const char* objectName, const QString& text);
    void setCompoundMode(bool compound);
    void teacherForm(AnswerState state, const CurrentQuestionInfo& question);
    void tutorForm(AnswerState state);
    // The single question's entry for the per-question page; false (and the
    // page keeps no question) when the list lacks it.
    bool giveSingleQuestion(const CurrentQuestionInfo& question);
    void startTiming();
    void stopTiming();
    void showLoading(bool show);
    void onQuestionIndexChanged(int index);
    void onEndConfirmed();
    void onAnotherConfirmed();
    CKtMessageBox* confirm(const QString& content, const QString& tip);
    // Statistics of another question, or without what they count, are left
    // out with a warning.
    bool acceptStatistics(const QuestionStatistics& statistics, const char* what) const;
    // Results go to a single question's page, or to the compound question's
    // page shown (its totals or one question), which ends the loading.
    void routeResults(const std::function<void()>& toQuestion,
                      const std::function<void()>& toTotals);

    QLabel* m_timerLabel = nullptr;
    QTimer* m_timer = nullptr;
    FormEndAnswerTip* m_endTip = nullptr;
    FormQuestionNavigation* m_navigation = nullptr;
    QLabel* m_separator = nullptr;
    QStackedLayout* m_resultStack = nullptr;
    FormPartQuestionResult* m_partResult = nullptr;
    FormTotalQuestionResult* m_totalResult = nullptr;
    CLoadingWidget* m_loading = nullptr;
    QWidget* m_bottom = nullptr;
    QPushButton* m_endButton = nullptr;
    QPushButton* m_anotherButton = nullptr;
    QPushButton* m_publishButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    int m_elapsedSeconds = 0;
    QPushButton* m_closeButton = nullptr;
    QPointer<CKtMessageBox> m_confirmBox;
};

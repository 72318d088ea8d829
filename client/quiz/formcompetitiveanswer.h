#pragma once

#include "quizenums.h"
#include "records/quizrecords.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class CompeteResultPanel;
class CRoundProgressBar;
class QPushButton;

// The competitive answer's round floating window: the class holder's start
// button, the countdown ring, the students' compete button and the result
// panel, one after the other, by the status the manager hands it. Main
// thread only.
class FormCompetitiveAnswer : public QWidget {
    Q_OBJECT

public:
    explicit FormCompetitiveAnswer(QWidget* parent = nullptr);
    ~FormCompetitiveAnswer() override;

    // Copied; times the ring cannot use are mended when it starts, one warning each.
    void setAnswerInfo(const CompetitiveAnswerInfo& info);
    void setCompeteStatus(const CompeteStatus& status);

    CompeteStatus competeStatus() const { return m_state; }
    const CompetitiveAnswerInfo& answerInfo() const { return m_answerInfo; }
    QWidget* answerPanel() const { return m_answerPanel; }
    QPushButton* competeButton() const { return m_btCompete; }
    QPushButton* closeButton() const { return m_btClose; }
    CompeteResultPanel* resultPanel() const { return m_resultPanel; }
    CRoundProgressBar* timerBar() const { return m_timerBar; }
    QPropertyAnimation* timerAnimation() const { return m_timerAnimation; }

signals:
    void sigTimerAnimationEnd(bool autoEnd);

public slots:
    void restartCompetitiveAnswer();

private slots:
    void onTimerAnimationEnd(bool autoEnd);
    void onBtCompeteClicked();
    void onBtCloseClicked();
    void onResultPanelAutoClose();

private:
    void initUI();
    void applyCompeteStatus();
    void startCountdown();
    void stopTimerAnimation();
    void showNobody();

    QWidget* m_answerPanel = nullptr;
    QWidget* m_answerBackground = nullptr;
    CompetitiveAnswerInfo m_answerInfo;
    QPushButton* m_btCompete = nullptr;
    CompeteResultPanel* m_resultPanel = nullptr;
    CRoundProgressBar* m_timerBar = nullptr;
    QPointer<QPropertyAnimation> m_timerAnimation;
    CompeteStatus m_state = CompeteStatus::NONE;
    QPushButton* m_btClose = nullptr;
    bool m_holder = false;
    bool m_student = false;
};

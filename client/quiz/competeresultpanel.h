#pragma once

#include "records/ktuserinfo.h"
#include "records/quizrecords.h"

#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;
class QTimer;

// The result disc of the competitive answer: the winner's name or that nobody
// answered. The class holder gets stage and voice actions on the winner and a
// restart button; everybody else a caption and a 3 s countdown that asks to
// close the window. Main thread only.
class CompeteResultPanel : public QWidget {
    Q_OBJECT

public:
    explicit CompeteResultPanel(QWidget* parent = nullptr);
    ~CompeteResultPanel() override;

    void showCompeteResult(const CompetitiveAnswerInfo& info);
    void showNoResponders();
    // Discards a running countdown; the seconds go back to 3.
    void stopAutoClose();
    void resetActionButtons();

    QWidget* completeWidget() const { return m_completeWidget; }
    QLabel* noCompeteTip() const { return m_lbNoCompeteTip; }
    QLabel* competeSuccess() const { return m_lbCompeteSuccess; }
    CElidedLabel* stuName() const { return m_lbStuName; }
    QPushButton* stepUpButton() const { return m_btStepUp; }
    QPushButton* micUpButton() const { return m_btMicUp; }
    QPushButton* restartButton() const { return m_btRestart; }
    bool isCountingDown() const { return m_autoCloseTimer != nullptr; }
    int autoCloseSeconds() const { return m_autoCloseSeconds; }

signals:
    void sigHideResultPanel();
    void sigAutoClose();

public slots:
    void onUpdateUserInfo(KtUserInfo userInfo);
    void onAutoCloseTimeout();

private slots:
    void onBtStepUpClicked();
    void onBtMicUpClicked();

private:
    void initUI();
    void startAutoClose();

    CompetitiveAnswerInfo m_answerInfo;
    QWidget* m_completeWidget = nullptr;
    QLabel* m_lbNoCompeteTip = nullptr;
    QLabel* m_lbCompeteSuccess = nullptr;
    CElidedLabel* m_lbStuName = nullptr;
    QPushButton* m_btStepUp = nullptr;
    QPushButton* m_btMicUp = nullptr;
    QPushButton* m_btRestart = nullptr;
    QTimer* m_autoCloseTimer = nullptr;
    int m_autoCloseSeconds = 3;
    bool m_holder = false;
};

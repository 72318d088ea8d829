#pragma once

#include "cquiztabpanel.h"

class QLabel;
class QPushButton;

// The student's published-answer panel: question by question whether the own
// answer was right, the coins it earned, the own answer and the correct one,
// from the running question kept in the session. Folds into the answer bar by
// its tab. Made, placed and closed by the answer tool manager; closing only
// hides it. Main thread only.
class CPublishPanel : public CQuizTabPanel {
    Q_OBJECT

public:
    explicit CPublishPanel(QWidget* parent = nullptr);
    ~CPublishPanel() override;

    // Shows question `index` (0 means 1).
    void showQuestion(int index);

private:
    void initUI();
    void initStyle();
    void refreshQuestion(int index) override;

    QLabel* m_resultTipLabel = nullptr;
    QLabel* m_coinIconLabel = nullptr;
    QLabel* m_coinCountLabel = nullptr;
    QLabel* m_yourAnswerLabel = nullptr;
    QLabel* m_correctAnswerLabel = nullptr;
};

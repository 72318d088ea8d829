#pragma once

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

// The rating row of the ticket result dialog: one picture button a score,
// the chosen one and those below it showing its face. Main thread only.
class CWorkOrderServiceEvaluate : public QWidget {
    Q_OBJECT

public:
    explicit CWorkOrderServiceEvaluate(QWidget* parent = nullptr);

    void setScoreRange(int min, int max);
    // Builds the buttons afresh for the current range.
    void initButtons();
    int score() const { return m_score; }
    void setScore(int score) { m_score = score; }
    QButtonGroup* buttonGroup() const { return m_buttonGroup; }

    // The "state" name of a score's picture.
    static QString stateName(int score);

signals:
    void sigServiceEvaluated(int id);

private:
    void updateButtonStates(int score);

    QHBoxLayout* m_layout = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    int m_minScore = 0;
    int m_maxScore = 5;
    int m_score = -1;  // none chosen
};

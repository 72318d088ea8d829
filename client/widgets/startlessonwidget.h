#pragma once

#include <QTimer>
#include <QWidget>

class CAnimationButton;
class QLabel;

// The transparent panel, as wide as the board, with the pulsing "开始上课"
// button; after startCountdown() the button is dead for ten seconds.
class CStartLessonWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStartLessonWidget(QWidget* parent = nullptr);
    ~CStartLessonWidget() override;

    void startCountdown();

    int count() const { return m_count; }
    QTimer* countTimer() { return &m_countTimer; }
    QLabel* waitingLabel() const { return m_waitingLabel; }
    QLabel* countdownLabel() const { return m_countdownLabel; }
    CAnimationButton* startButton() const { return m_startButton; }

signals:
    void sigStartLessonClicked();

public slots:
    void onCountTimerTimeout();
    void onStartLessonClicked();

private:
    int m_count = 10;
    QTimer m_countTimer;
    QLabel* m_waitingLabel = nullptr;
    QLabel* m_countdownLabel = nullptr;
    CAnimationButton* m_startButton = nullptr;
};

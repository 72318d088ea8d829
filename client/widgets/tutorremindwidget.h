#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The small card that tells the tutor the teacher is about to start: it
// shakes for about a second, then counts ten seconds down and stays open;
// its owner closes it.
class CTutorRemindWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTutorRemindWidget(QWidget* parent = nullptr);
    ~CTutorRemindWidget() override;

    int count() const { return m_count; }
    QTimer* countTimer() { return &m_countTimer; }
    QLabel* countdownLabel() const { return m_countdownLabel; }

    // The direction of the last shake step, one for the process.
    static bool shakeFlag();
    static void resetShakeFlag();

public slots:
    void onCountTimerTimeout();

private:
    int m_count = 20;
    QTimer m_countTimer;
    QLabel* m_countdownLabel = nullptr;
};

#pragma once

#include "pkshowinfo.h"

#include <QTimer>
#include <QWidget>

class CPkProgressLabel;
class QLabel;

// The video PK's score bar with its running clock. The PK's seat layout makes
// it at the size it wants, places it and feeds it the scores and the start
// time. GUI thread only; nothing here talks to the server.
class CPkProgressWidget : public QWidget {
    Q_OBJECT

public:
    CPkProgressWidget(int width, int height, QWidget* parent = nullptr);

    // The split at the left side's share: coins decide, thumbs-up break a
    // tie, the middle when both are level.
    void updateScore(const PkShowInfo& info);
    void setRatio(double ratio);
    // The clock at the time from start to end (ms), counting up from there
    // one second a second; a new start sets it anew.
    void startPkClock(qint64 start, qint64 end);

    CPkProgressLabel* progressLabel() const { return m_progressLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    const QTimer& timer() const { return m_timer; }

public slots:
    // One clock tick.
    void onTimerTimeout();

private:
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    CPkProgressLabel* m_progressLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QTimer m_timer;
};

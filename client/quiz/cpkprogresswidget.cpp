/*
 * Shows a score split as a bar with a clock label laid over it, and keeps that clock running from
 * a one-second timer. Scores pass through PkVisuals, become a ratio and go on to the progress
 * label. The clock has its own hour, minute and second counters: startPkClock sets them from two
 * timestamps, and each timer tick moves them on and rewrites the label.
 */
#include "cpkprogresswidget.h"

#include "cpkprogresslabel.h"
#include "pkvisuals.h"

#include <QDebug>
#include <QLabel>

#include <cmath>

CPkProgressWidget::CPkProgressWidget(int width, int height, QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(width, height);

    m_progressLabel = new CPkProgressLabel(width, height, this);
    m_progressLabel->move(0, 0);

    const int barHeight = m_progressLabel->barHeight();
    m_timeLabel = new QLabel(this);
    m_timeLabel->setGeometry(m_progressLabel->width() / 2 - 75, barHeight - 2, 150,
                             m_progressLabel->height() - barHeight);
    m_timeLabel->setStyleSheet(
        QStringLiteral("QLabel{color:rgb(255,255,255);font-size:22px;font-weight:500;}"));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setText(QStringLiteral("00:00"));

    m_progressLabel->setRatio(0.5);

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CPkProgressWidget::onTimerTimeout);
}

void CPkProgressWidget::updateScore(const PkShowInfo& info) {
    const PkVisuals::PairedScore s =
        PkVisuals::pairedScore(PkVisuals::checkedInfo(info, "CPkProgressWidget::updateScore"));
    double ratio = 0.5;
    // Coins 30 to 10 give 0.75; with coins level, thumbs-up 1 to 3 give 0.25.
    if (s.leftCoins != s.rightCoins)
        ratio = double(s.leftCoins) / double(s.leftCoins + s.rightCoins);
    else if (s.leftThumbUps != s.rightThumbUps)
        ratio = double(s.leftThumbUps) / double(s.leftThumbUps + s.rightThumbUps);
    // Gains of opposite sign can cancel to a zero total: no share, the middle.
    m_progressLabel->setRatio(std::isfinite(ratio) ? ratio : 0.5);
}

void CPkProgressWidget::setRatio(double ratio) {
    m_progressLabel->setRatio(ratio);
}

void CPkProgressWidget::startPkClock(qint64 start, qint64 end) {
    // This only warns: the clock still starts, from whatever elapsedTime returns.
    if (quint64(end) < quint64(start))
        qWarning() << "CPkProgressWidget::startPkClock: start" << start << "is after end" << end
                   << "; the clock starts at 00:00";
    const PkVisuals::ElapsedTime elapsed =
        PkVisuals::elapsedTime(start, end, "CPkProgressWidget::startPkClock");
    m_hours = elapsed.hours;
    m_minutes = elapsed.minutes;
    // The tick adds the second back and shows the time at once.
    m_seconds = elapsed.seconds - 1;
    // With 0 elapsed seconds the counter is at -1 here, and this tick brings it to 0 without a
    // carry.
    onTimerTimeout();
    // Starting a running QTimer restarts its interval, so the next tick comes a full second after
    // the time shown above.
    m_timer.start();
}

void CPkProgressWidget::onTimerTimeout() {
    // The carry runs upwards: 0 h 59 min 59 s becomes 1 h 0 min 0 s. Hours have no upper limit
    // here.
    if (++m_seconds > 59) {
        m_seconds = 0;
        if (++m_minutes > 59) {
            m_minutes = 0;
            ++m_hours;
        }
    }
    PkVisuals::ElapsedTime time;
    time.hours = m_hours;
    time.minutes = m_minutes;
    time.seconds = m_seconds;
    m_timeLabel->setText(PkVisuals::clockText(time));
}

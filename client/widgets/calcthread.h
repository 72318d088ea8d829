#pragma once

#include <QThread>

class QTimer;

// The CPU sampler of the usage label. Its thread only runs an event loop: the
// object, its timer and every sample belong to the thread that made it (the
// GUI thread), so starting or quitting the thread only switches sampling on
// and off.
class CCalcThread : public QThread {
    Q_OBJECT

public:
    CCalcThread(int msec, QObject* parent = nullptr);
    ~CCalcThread() override;

    void stopTimer();
    QTimer* sampleTimer() const { return m_sampleTimer; }

    // The previous times every sampler of the process measures from.
    static void resetPreviousTimes();

signals:
    void sigSendCPUUsageRate(double rate);

public slots:
    // One sample; none when no processor time passed since the last one.
    void calcCPUUsageRate();

private:
    QTimer* m_sampleTimer = nullptr;
};

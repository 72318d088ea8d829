#pragma once

#include <QLabel>

#include <functional>

class CCalcThread;

// The "CPU: n%" pill of the classroom title area, green, orange or red. Its
// figures come from its own sampler or, after useExternalData(true), from
// outside through setText(double). It keeps the highest 15-sample average in
// the per-user settings and warns a teacher once in 30 minutes when the load
// stays high while the virtual background is on. GUI thread only.
class CPUUsageLabel : public QLabel {
    Q_OBJECT

public:
    explicit CPUUsageLabel(QWidget* parent = nullptr);
    ~CPUUsageLabel() override;

    void startSampling();
    void stopSampling();

    CCalcThread* calcThread() const { return m_calcThread; }
    int averageMax() const { return m_averageMax; }

    // Test seam: seconds since the epoch for the warning interval.
    void setClock(std::function<qint64()> clock);

public slots:
    void useExternalData(bool used);
    void setText(double cpuUsagePercentage);

protected:
    bool event(QEvent* event) override;

private:
    void addSample(int whole);

    CCalcThread* m_calcThread = nullptr;
    int m_sampleCount = 0;
    int m_sampleSum = 0;
    int m_averageMax = 0;
    int m_windowCount = 0;
    qint64 m_lastWarningTime = 0;
    bool m_quitAsked = false;  // a hide asked the sampler's thread to quit
    std::function<qint64()> m_clock;
};

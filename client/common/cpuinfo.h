#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Samples the processor load every 500 ms and reports the first load strictly
// between 0 and 100 once. The previous sample is shared by every sampler of
// the process. Main thread.
class CPUInfo : public QObject {
    Q_OBJECT

public:
    explicit CPUInfo(QObject* parent = nullptr);
    ~CPUInfo() override;

    bool isSampling() const;

signals:
    void sigSendCPUInfo(QString value);

public slots:
    void getCPUInfo();
    void readCPUInfo();

private:
    QTimer* m_timer = nullptr;
};

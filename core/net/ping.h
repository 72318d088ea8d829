#pragma once

#include "net/pingresultdata.h"

#include <QObject>
#include <QProcess>
#include <QString>

class QTimer;

// Runs one ping of one host on the thread of its CPingProcess and reports one
// result: the program's answer, its error, or silence for the time limit.
class CPing : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10000;

    CPing();
    ~CPing() override;

    // Called before the thread starts.
    void setHost(const QString& host);

signals:
    void sigPingFinished(const PingResultData& result);

public slots:
    void onStart();
    void onStop();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onErrorOccurred(QProcess::ProcessError error);
    void onPingTimeout();

private:
    void report(int state);

    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
    PingResultData m_result;
    bool m_finished = true;
};

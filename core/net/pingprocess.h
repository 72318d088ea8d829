#pragma once

#include "net/pingresultdata.h"

#include <QObject>
#include <QString>

class CPing;
class QThread;

// One host of a CPingManage batch: owns the thread its CPing worker runs on.
class CPingProcess : public QObject {
    Q_OBJECT
public:
    explicit CPingProcess(QObject* parent = nullptr);
    ~CPingProcess() override;

    void start(const QString& host);
    // Ends the thread, waiting for it a bounded time.
    void stop();

signals:
    void sigPingFinished(const PingResultData& result);

public slots:
    void onPingFinished(const PingResultData& result);

private:
    QString m_host;
    QThread* m_thread = nullptr;
    CPing* m_ping = nullptr;  // gone once the thread has finished
};

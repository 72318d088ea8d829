#pragma once

#include "ktvocore_global.h"
#include "net/pingresultdata.h"

#include <QList>
#include <QObject>
#include <QString>

class CPingProcess;

// Pings a list of hosts in parallel, one ping program on one thread per host,
// and reports all results once the last host has answered, failed or timed
// out. Call getBestData() while handling sigAllPingFinished: the results are
// cleared right after it.
class KTVOCORE_EXPORT CPingManage : public QObject {
    Q_OBJECT
public:
    explicit CPingManage(QObject* parent = nullptr);
    ~CPingManage() override;

    // Ignored while a batch is under way; empty hosts are skipped.
    void startPing(const QList<QString>& hosts);
    void stopPing();
    // The answered host with the smallest round-trip time (the earlier one on
    // a tie), or a default result when none answered.
    PingResultData getBestData() const;

signals:
    // In order of arrival.
    void sigAllPingFinished(const QList<PingResultData>& results);

protected slots:
    void onPingFinished(const PingResultData& result);

private:
    void initData();

    bool m_running = false;
    QList<CPingProcess*> m_processes;
    QList<PingResultData> m_results;
};

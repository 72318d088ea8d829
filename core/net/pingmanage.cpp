/*
 * Starts one CPingProcess per non-empty host, gathers their answers in m_results and signals when
 * there are as many results as processes. stopPing() then drops the batch, which makes room for
 * the next startPing().
 */
#include "net/pingmanage.h"

#include "net/pingprocess.h"

CPingManage::CPingManage(QObject* parent) : QObject(parent) {
    // Results cross from the ping threads in queued signals, which need the type registered.
    qRegisterMetaType<PingResultData>("PingResultData");
}

CPingManage::~CPingManage() {
    stopPing();
}

void CPingManage::startPing(const QList<QString>& hosts) {
    if (m_running) return;
    initData();
    for (const QString& host : hosts) {
        if (host.isEmpty()) continue;
        auto* process = new CPingProcess(this);
        process->start(host);
        // Connecting after the start loses nothing: the worker's result is queued to this thread
        // and waits for its event loop.
        connect(process, &CPingProcess::sigPingFinished, this, &CPingManage::onPingFinished);
        m_processes.append(process);
    }
    if (m_processes.isEmpty()) {
        emit sigAllPingFinished(m_results);
        return;
    }
    m_running = true;
}

void CPingManage::stopPing() {
    for (CPingProcess* process : qAsConst(m_processes)) {
        // A result already on its way must not land in a later batch.
        disconnect(process, nullptr, this, nullptr);
        process->stop();
        // Not deleted at once, since this may run inside that process's own signal, after which it
        // still calls its stop().
        process->deleteLater();
    }
    m_processes.clear();
    initData();
    m_running = false;
}

PingResultData CPingManage::getBestData() const {
    PingResultData best;
    for (const PingResultData& result : m_results) {
        if (result.state != 2 || result.delayMs < 0) continue;
        // A negative best delay means no candidate yet.
        if (best.delayMs < 0 || result.delayMs < best.delayMs) best = result;
    }
    return best;
}

void CPingManage::onPingFinished(const PingResultData& result) {
    m_results.append(result);
    if (m_results.size() == m_processes.size()) {
        // A copy, because a slot that calls stopPing() clears m_results during the emit.
        const QList<PingResultData> results = m_results;
        emit sigAllPingFinished(results);
        stopPing();
    }
}

void CPingManage::initData() {
    m_results.clear();
}

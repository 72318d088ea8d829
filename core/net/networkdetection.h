#pragma once

#include "ktvocore_global.h"
#include "net/netprobesettings.h"

#include <QHostInfo>
#include <QObject>

class CNetworkPing;
class QNetworkAccessManager;
class QThread;

// Whether the network is up. A worker pings two hosts in turn on a thread of
// its own; repeated failures are confirmed by an HTTP request before the
// network is declared lost, one success declares it back. Lives on the thread
// that first calls instance().
class KTVOCORE_EXPORT CNetworkDetection : public QObject {
    Q_OBJECT
public:
    // Created and started on the first call; destroyed at process exit.
    static CNetworkDetection* instance();
    ~CNetworkDetection() override;

    bool getCurNetworkStatus() const;
    // Takes the status from outside, only while the probes are paused.
    void setCurNetworkStatus(bool online);
    void pauseDetection(bool pause);
    // Ends the probes for good; later pause calls do nothing.
    void stopDetection();
    // Asks the system at once; blocks the caller for the check.
    bool isNetworkOnline() const;

signals:
    void sigNetworkStatusChanged(bool online);
    void sigStopNetworkPing();

protected slots:
    void onPingFinished(bool ok);
    void onRequestNetworkFinished();
    void lookedUpHostInfo(const QHostInfo& info);

private:
    explicit CNetworkDetection(const KtVoCore::Internal::NetworkProbeSettings& settings);
    void requestNetwork();
    void countProbe(bool ok);

    friend struct KtVoCore::Internal::NetworkDetectionTestAccess;

    bool m_online = true;
    bool m_pauseDetection = false;
    int m_failCount = 0;
    QThread* m_thread = nullptr;
    CNetworkPing* m_ping = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    const KtVoCore::Internal::NetworkProbeSettings m_settings;
};

#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

class QTimer;

// The probe worker of CNetworkDetection, on the detection's thread: one ping
// at a time, alternating between two hosts.
class CNetworkPing : public QObject {
    Q_OBJECT
public:
    CNetworkPing(const QString& searchHost, const QString& imageHost, int intervalMs);
    ~CNetworkPing() override;

signals:
    void sigPingFinished(bool ok);
    void sigPauseDetect(bool pause);

public slots:
    void onStart();
    void onStop();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onErrorOccurred(QProcess::ProcessError error);
    void onPingTimeout();
    void onPauseDetect(bool pause);

private:
    void stopProbing();

    bool m_finished = true;
    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
    // Flipped before each probe; true sends it to the search host, so the
    // first probe goes there and the two hosts alternate.
    bool m_hostFlag = false;
    bool m_startFailureLogged = false;
    bool m_badHostLogged = false;
    const QString m_searchHost;
    const QString m_imageHost;
    const int m_intervalMs;
};

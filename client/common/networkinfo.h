#pragma once

#include <QObject>
#include <QString>

// The delay to a host by the system's ping program. Its users run
// checkNetworkDelay() on a worker thread of their own; it blocks that thread
// for up to the wait time.
class NetworkInfo : public QObject {
    Q_OBJECT

public:
    NetworkInfo(const QString& host, int waitMs, QObject* parent = nullptr);

    // Reports the delay of the first reply in ms, 800 when there is none or
    // the host is refused (no program is started then).
    void checkNetworkDelay();

    static constexpr double kNoReplyDelay = 800.0;
    static constexpr int kEchoCount = 4;

signals:
    void sigNetworkDelay(double delay);

private:
    QString m_host;
    int m_waitMs = 0;
};

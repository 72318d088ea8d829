#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Tells the classroom that the system goes to sleep and that it woke up;
// notices alternate, so a repeated one is dropped. Main thread.
class WINSystemMonitor : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WINSystemMonitor(QObject* parent = nullptr);
    ~WINSystemMonitor() override;

    // Never consumes an event.
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // One power broadcast event (4 suspend, 18 automatic resume).
    void handlePowerEvent(int event);

signals:
    void sigSystemWillSleep();
    void sigSystemWakeUp();

private:
    bool m_systemSleeping = false;
    int m_powerListener = 0;
};

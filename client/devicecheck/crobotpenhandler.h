#pragma once

#include <QObject>

// The RobotPen USB tablet over the RobotUsbWrapper library: finds the device,
// opens it, sets it up and passes the handwriting switch. Calls run on the
// main thread; the library's events arrive on its own thread and send their
// reconnect to the main thread.
class CRobotPenHandler : public QObject {
    Q_OBJECT

public:
    static CRobotPenHandler* instance();

    void connect();
    void init();
    void connectOpen();
    // The wrapper's close result.
    int close();
    void updateSettings();
    // The library's event callback; `size` guards the copy, the context is unused.
    static void onRobotPenEvent(const unsigned char* record, int size, void* context);

    bool isInitialized() const { return m_initialized; }

private:
    CRobotPenHandler();
    ~CRobotPenHandler() override;
    friend struct TabletTestAccess;

    // Event 21 with status 0, queued by name from the library's thread.
    Q_INVOKABLE void reconnect();

    bool m_initialized = false;
};

#pragma once

#include "ktvocore_global.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class QTimer;

namespace KtVoCore {

// A unit of asynchronous work on one thread. A subclass implements run() and
// ends its work by emitting finished() or failed(error, message).
class KTVOCORE_EXPORT Task : public QObject {
    Q_OBJECT
public:
    enum Status { NotStarted = 0, Running = 1, Failed = 2, Finished = 3 };

    // timeout >= 1 arms a single-shot timer that start() restarts.
    Task(int id, bool autoDelete, int timeout = 0, QObject* parent = nullptr);
    ~Task() override;

    int id() const { return m_id; }
    bool isAutoDelete() const { return m_autoDelete; }
    int priority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    int status() const { return m_status; }
    bool isRunning() const { return m_status == Running; }
    bool isFailed() const { return m_status == Failed; }
    bool isFinished() const { return m_status == Finished; }
    // The timer's interval in ms, -1 without a timer.
    int timeout() const;
    // In UTC: reading the local time zone on every start and end costs more than the task.
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }

    virtual QString statusMessage() const;
    virtual qint64 elapsedMSecs() const;
    virtual qint64 evaluateTotalMSecs() const;

signals:
    void aboutToStart();
    void finished();
    void failed(int error, const QString& message);

public slots:
    void startTimeoutTimer(int timeout);
    void stopTimeoutTimer();
    void start();
    void terminate();

protected:
    virtual void run() = 0;
    // Stops the work of a running task; terminate() then reports the failure.
    virtual void terminateImpl();
    // Called when the time-out passes while the task runs; a task that is
    // still running afterwards fails with 4 "Timeout".
    virtual void onTimeout();

private:
    void onSelfFinished();
    void onSelfFailed();
    void onTimerFired();
    void end(Status status);

    int m_id;
    bool m_autoDelete;
    int m_priority = 0;
    int m_status = NotStarted;
    QTimer* m_timeoutTimer = nullptr;
    QDateTime m_startTime;
    QDateTime m_endTime;
};

}  // namespace KtVoCore

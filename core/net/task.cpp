#include "net/task.h"

#include <QTimer>

namespace KtVoCore {

Task::Task(int id, bool autoDelete, int timeout, QObject* parent)
    : QObject(parent), m_id(id), m_autoDelete(autoDelete) {
    // Connected first, so the status is final before any other receiver hears the signal.
    connect(this, &Task::finished, this, &Task::onSelfFinished, Qt::DirectConnection);
    connect(this, &Task::failed, this, &Task::onSelfFailed, Qt::DirectConnection);
    if (timeout >= 1) startTimeoutTimer(timeout);
}

Task::~Task() = default;

int Task::timeout() const { return m_timeoutTimer ? m_timeoutTimer->interval() : -1; }

QString Task::statusMessage() const { return QString(); }

qint64 Task::elapsedMSecs() const {
    if (m_status == Running) return m_startTime.msecsTo(QDateTime::currentDateTimeUtc());
    if (m_status != NotStarted) return m_startTime.msecsTo(m_endTime);
    return 0;
}

qint64 Task::evaluateTotalMSecs() const { return 0; }

void Task::startTimeoutTimer(int timeout) {
    stopTimeoutTimer();
    if (timeout <= 0) return;
    if (!m_timeoutTimer) {
        m_timeoutTimer = new QTimer(this);
        m_timeoutTimer->setSingleShot(true);
        connect(m_timeoutTimer, &QTimer::timeout, this, &Task::onTimerFired, Qt::DirectConnection);
    }
    m_timeoutTimer->setInterval(timeout);
    m_timeoutTimer->start(timeout);
}

void Task::stopTimeoutTimer() {
    if (m_timeoutTimer) m_timeoutTimer->stop();
}

void Task::start() {
    if (m_status == Running) return;
    emit aboutToStart();
    m_status = Running;
    m_startTime = QDateTime::currentDateTimeUtc();
    if (m_timeoutTimer) m_timeoutTimer->start(m_timeoutTimer->interval());
    run();
}

void Task::terminate() {
    if (m_status != Running) return;
    terminateImpl();
    emit failed(1, tr("Cancelled."));
}

void Task::terminateImpl() {}

void Task::onTimeout() {}

void Task::onTimerFired() {
    stopTimeoutTimer();
    if (m_status != Running) return;
    onTimeout();
    if (m_status == Running) emit failed(4, tr("Timeout"));
}

void Task::onSelfFinished() { end(Finished); }

void Task::onSelfFailed() { end(Failed); }

void Task::end(Status status) {
    if (m_status != Running) return;
    stopTimeoutTimer();
    m_endTime = QDateTime::currentDateTimeUtc();
    m_status = status;
    if (m_autoDelete) deleteLater();
}

}  // namespace KtVoCore

#include "net/taskgroup.h"

namespace KtVoCore {

TaskGroup::TaskGroup(int id, bool autoDelete, int timeout, QObject* parent)
    : Task(id, autoDelete, timeout, parent) {
    // The next sub-task starts on a later pass of the event loop, unless the
    // group has ended (terminated or failed) in between.
    connect(
        this, &TaskGroup::goon, this, [this] {
            if (isRunning()) run();
        },
        Qt::QueuedConnection);
}

TaskGroup::~TaskGroup() {
    m_terminating = true;
    for (int i = m_subTasks.size() - 1; i >= 0; --i) {
        Task* task = m_subTasks.at(i);
        if (!task->isAutoDelete()) continue;
        disconnect(task, nullptr, this, nullptr);
        delete task;
    }
}

void TaskGroup::addTask(Task* task) {
    if (!task) return;
    int at = m_subTasks.size();
    for (int i = 0; i < m_subTasks.size(); ++i)
        if (m_subTasks.at(i)->priority() < task->priority()) {
            at = i;
            break;
        }
    m_subTasks.insert(at, task);
    connect(task, &Task::finished, this, &TaskGroup::onSubTaskFinished);
    connect(task, &Task::failed, this, &TaskGroup::onSubTaskFailed);
    connect(task, &QObject::destroyed, this, &TaskGroup::onSubTaskDestroyed);
}

void TaskGroup::run() {
    if (m_current) return;
    if (m_subTasks.isEmpty()) {
        emit finished();
        return;
    }
    Task* next = m_subTasks.takeFirst();
    m_current = next;
    emit subTaskAboutToStart(next);
    next->start();
}

void TaskGroup::onSubTaskFinished() {
    auto* task = qobject_cast<Task*>(sender());
    if (!task) return;
    const qint64 total = task->evaluateTotalMSecs();
    removeSubTask(task);
    m_doneMSecs += total;
}

void TaskGroup::onSubTaskFailed(int error, const QString& message) {
    auto* task = qobject_cast<Task*>(sender());
    if (!task) return;
    const qint64 total = task->evaluateTotalMSecs();
    if (m_continueOnFailure) {
        removeSubTask(task);
        m_doneMSecs += total;
        return;
    }
    disconnect(task, nullptr, this, nullptr);
    for (Task* waiting : qAsConst(m_subTasks)) disconnect(waiting, nullptr, this, nullptr);
    m_subTasks.clear();
    m_doneMSecs += total;
    emit failed(error, m_failureText.isEmpty() ? message : m_failureText);
}

void TaskGroup::onSubTaskDestroyed(QObject* object) { removeSubTask(object); }

void TaskGroup::removeSubTask(QObject* task) {
    disconnect(task, nullptr, this, nullptr);
    if (m_terminating) return;
    for (int i = 0; i < m_subTasks.size(); ++i)
        if (static_cast<QObject*>(m_subTasks.at(i)) == task) {
            m_subTasks.removeAt(i);
            break;
        }
    if (static_cast<QObject*>(m_current.data()) == task) m_current = nullptr;
    emit goon();
}

QString TaskGroup::statusMessage() const {
    if (!m_statusText.isEmpty()) return m_statusText;
    if (m_current) return m_current->statusMessage();
    return QString();
}

qint64 TaskGroup::elapsedMSecs() const {
    qint64 sum = 0;
    for (const Task* task : m_subTasks)
        if (task->status() != NotStarted) sum += task->elapsedMSecs();
    if (m_current) sum += m_current->elapsedMSecs();
    return sum;
}

qint64 TaskGroup::evaluateTotalMSecs() const {
    qint64 sum = m_doneMSecs;
    for (const Task* task : m_subTasks) sum += task->evaluateTotalMSecs();
    if (m_current) sum += m_current->evaluateTotalMSecs();
    return sum;
}

void TaskGroup::terminateImpl() {
    m_terminating = true;
    const QList<Task*> tasks = m_subTasks;
    for (Task* task : tasks) task->terminate();
    m_subTasks.clear();
    m_terminating = false;
    // The running sub-task keeps its own course; its end no longer speaks for the group.
    if (m_current) disconnect(m_current.data(), nullptr, this, nullptr);
    m_current = nullptr;
}

}  // namespace KtVoCore

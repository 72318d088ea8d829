#include "net/taskmanager.h"

#include "net/task.h"

#include <algorithm>

namespace KtVoCore {

namespace {
// Compares by address only: a destroyed task is no longer a Task.
int indexOf(const QList<Task*>& list, const QObject* object) {
    for (int i = 0; i < list.size(); ++i)
        if (static_cast<const QObject*>(list.at(i)) == object) return i;
    return -1;
}
}  // namespace

TaskManager::TaskManager(QObject* parent) : TaskManager(1, parent) {}

TaskManager::TaskManager(int maxRunning, QObject* parent)
    : QObject(parent), m_maxRunning(std::max(1, maxRunning)) {}

TaskManager::~TaskManager() { clear(); }

void TaskManager::addTask(Task* task, bool startNow) {
    if (!task || indexOf(m_waiting, task) >= 0 || indexOf(m_running, task) >= 0) return;
    connect(task, &Task::finished, this, &TaskManager::onTaskEnded);
    connect(task, &Task::failed, this, &TaskManager::onTaskEnded);
    connect(task, &QObject::destroyed, this, &TaskManager::onTaskDestroyed);
    if (startNow) {
        m_running.append(task);
        task->start();
        return;
    }
    m_waiting.append(task);
    startNext();
}

bool TaskManager::startNext() {
    if (m_clearing || m_waiting.isEmpty() || m_running.size() >= m_maxRunning) return false;
    Task* task = m_waiting.takeFirst();
    m_running.append(task);
    task->start();
    return true;
}

void TaskManager::onTaskEnded() { taskEnded(sender()); }

void TaskManager::onTaskDestroyed(QObject* object) { taskEnded(object); }

void TaskManager::taskEnded(QObject* object) {
    if (m_clearing || !object) return;
    disconnect(object, nullptr, this, nullptr);
    int i = indexOf(m_running, object);
    if (i >= 0) {
        m_running.removeAt(i);
        startNext();
        return;
    }
    i = indexOf(m_waiting, object);
    if (i >= 0) m_waiting.removeAt(i);
}

bool TaskManager::cancel(int id) {
    Task* found = nullptr;
    for (Task* t : qAsConst(m_running))
        if (t->id() == id) {
            found = t;
            break;
        }
    if (!found)
        for (Task* t : qAsConst(m_waiting))
            if (t->id() == id) {
                found = t;
                break;
            }
    if (!found) return false;
    abort(found);
    taskEnded(found);
    if (found->isAutoDelete()) found->deleteLater();
    return true;
}

void TaskManager::clear() {
    m_clearing = true;
    while (!m_waiting.isEmpty()) {
        Task* task = m_waiting.takeLast();
        abort(task);
        forget(task);
    }
    while (!m_running.isEmpty()) {
        Task* task = m_running.takeLast();
        abort(task);
        forget(task);
    }
    m_clearing = false;
    while (startNext()) {
    }
}

void TaskManager::abort(Task* task) { task->terminate(); }

void TaskManager::forget(Task* task) {
    disconnect(task, nullptr, this, nullptr);
    if (task->isAutoDelete()) task->deleteLater();
}

}  // namespace KtVoCore

#pragma once

#include "ktvocore_global.h"

#include <QList>
#include <QObject>

namespace KtVoCore {

class Task;

// Runs tasks on its thread, at most maxRunning at a time, the others in order of addition.
class KTVOCORE_EXPORT TaskManager : public QObject {
    Q_OBJECT
public:
    explicit TaskManager(QObject* parent = nullptr);
    TaskManager(int maxRunning, QObject* parent);
    ~TaskManager() override;

    // startNow starts the task at once, whatever the limit.
    void addTask(Task* task, bool startNow = false);
    // Terminates the task with that id and forgets it; false when there is none.
    bool cancel(int id);
    // Aborts every waiting and running task; none of them starts another.
    void clear();
    // The number of waiting tasks.
    int taskCount() const { return m_waiting.size(); }
    int runningCount() const { return m_running.size(); }
    int maxRunning() const { return m_maxRunning; }

private:
    bool startNext();
    void onTaskEnded();
    void onTaskDestroyed(QObject* object);
    void taskEnded(QObject* task);
    void abort(Task* task);
    void forget(Task* task);

    QList<Task*> m_waiting;
    QList<Task*> m_running;
    int m_maxRunning;
    bool m_clearing = false;
};

}  // namespace KtVoCore

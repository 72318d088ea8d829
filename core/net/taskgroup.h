#pragma once

#include "ktvocore_global.h"
#include "net/task.h"

#include <QList>
#include <QPointer>

namespace KtVoCore {

// A task that runs its sub-tasks one after another, higher priorities first.
class KTVOCORE_EXPORT TaskGroup : public Task {
    Q_OBJECT
public:
    TaskGroup(int id, bool autoDelete, int timeout = 0, QObject* parent = nullptr);
    ~TaskGroup() override;

    void addTask(Task* task);

    QString statusMessage() const override;
    qint64 elapsedMSecs() const override;
    qint64 evaluateTotalMSecs() const override;

    bool continueOnFailure() const { return m_continueOnFailure; }
    void setContinueOnFailure(bool on) { m_continueOnFailure = on; }
    void setStatusText(const QString& text) { m_statusText = text; }
    void setFailureText(const QString& text) { m_failureText = text; }
    // Sub-tasks still waiting to run, in run order.
    QList<Task*> subTasks() const { return m_subTasks; }
    Task* currentTask() const { return m_current.data(); }

signals:
    void subTaskAboutToStart(KtVoCore::Task* task);
    void goon();

protected:
    void run() override;
    void terminateImpl() override;

private:
    void onSubTaskFinished();
    void onSubTaskFailed(int error, const QString& message);
    void onSubTaskDestroyed(QObject* object);
    void removeSubTask(QObject* task);

    QList<Task*> m_subTasks;
    // Guarded: a sub-task that failed stays current, and may delete itself.
    QPointer<Task> m_current;
    bool m_continueOnFailure = false;
    bool m_terminating = false;
    qint64 m_doneMSecs = 0;
    QString m_statusText;
    QString m_failureText;
};

}  // namespace KtVoCore

// Tasks, the task manager, task groups and the function task.
#include "net/functiontask.h"
#include "net/task.h"
#include "net/taskgroup.h"
#include "net/taskmanager.h"

#include "httpservice.h"
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

using KtVoCore::FunctionTask;
using KtVoCore::Task;
using KtVoCore::TaskGroup;
using KtVoCore::TaskManager;
using KtVoTest::HttpService;

namespace {

// A task that runs until the test ends it; it writes what happened to a shared journal.
class ManualTask : public Task {
public:
    ManualTask(int id, QStringList* journal, bool autoDelete = false, int timeout = 0,
               QObject* parent = nullptr)
        : Task(id, autoDelete, timeout, parent), m_journal(journal) {
        connect(this, &Task::finished, [this] { note("finished"); });
        connect(this, &Task::failed, [this](int error, const QString& message) {
            note(QString("failed %1 %2").arg(error).arg(message));
        });
    }
    ~ManualTask() override { note("deleted"); }

    void succeed() { emit finished(); }
    void fail(int error, const QString& message) { emit failed(error, message); }
    qint64 total = 0;
    bool finishOnTimeout = false;
    int runs = 0;
    int terminations = 0;

    qint64 evaluateTotalMSecs() const override { return total; }

protected:
    void run() override {
        ++runs;
        note("run");
    }
    void terminateImpl() override {
        ++terminations;
        note("terminateImpl");
    }
    void onTimeout() override {
        note("onTimeout");
        if (finishOnTimeout) emit finished();
    }

private:
    void note(const QString& what) {
        if (m_journal) m_journal->append(QString::number(id()) + " " + what);
    }
    QStringList* m_journal;
};

}  // namespace

TEST(NetTask, StartsEndsAndRestarts) {
    QStringList journal;
    ManualTask task(7, &journal);
    EXPECT_EQ(task.timeout(), -1);
    EXPECT_EQ(task.elapsedMSecs(), 0);
    EXPECT_EQ(task.status(), Task::NotStarted);

    // Terminating a task that never started does nothing.
    task.terminate();
    EXPECT_EQ(task.status(), Task::NotStarted);
    EXPECT_TRUE(journal.isEmpty());

    int statusAtAboutToStart = -1;
    QObject::connect(&task, &Task::aboutToStart, [&] { statusAtAboutToStart = task.status(); });
    // The status is final before any later receiver hears the end signals.
    bool finishedSeen = false;
    QObject::connect(&task, &Task::finished, [&] { finishedSeen = task.isFinished(); });

    task.start();
    EXPECT_EQ(statusAtAboutToStart, Task::NotStarted);
    EXPECT_TRUE(task.isRunning());
    task.start();  // ignored while running
    EXPECT_EQ(task.runs, 1);
    task.succeed();
    EXPECT_TRUE(finishedSeen);
    EXPECT_TRUE(task.isFinished());
    EXPECT_GE(task.elapsedMSecs(), 0);
    EXPECT_TRUE(task.endTime().isValid());

    // A finished task runs again; a later end signal of a task that is not running changes nothing.
    task.start();
    EXPECT_EQ(task.runs, 2);
    task.terminate();
    EXPECT_TRUE(task.isFailed());
    task.succeed();
    EXPECT_TRUE(task.isFailed());
    EXPECT_EQ(journal, (QStringList{"7 run", "7 finished", "7 run", "7 terminateImpl",
                                    "7 failed 1 Cancelled.", "7 finished"}));
}

TEST(NetTask, AutoDeleteAfterTheEndOnly) {
    QPointer<ManualTask> finishing = new ManualTask(1, nullptr, true);
    QPointer<ManualTask> failing = new ManualTask(2, nullptr, true);
    QPointer<ManualTask> idle = new ManualTask(3, nullptr, true);
    finishing->start();
    failing->start();
    finishing->succeed();
    failing->fail(9, "x");
    idle->succeed();  // not running: keeps its status and stays
    EXPECT_TRUE(finishing && failing);  // deferred to the event loop
    KtVoTest::runEventsFor(20);
    EXPECT_FALSE(finishing);
    EXPECT_FALSE(failing);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->status(), Task::NotStarted);
    delete idle;
}

TEST(NetTask, TimeOutCountsFromTheStart) {
    QStringList journal;
    TaskManager manager(1, nullptr);
    auto* blocker = new ManualTask(1, &journal, true);
    auto* timed = new ManualTask(2, &journal, true, 200);
    EXPECT_EQ(timed->timeout(), 200);
    QElapsedTimer clock;
    clock.start();
    qint64 startedAt = -1, failedAt = -1;
    QObject::connect(timed, &Task::aboutToStart, [&] { startedAt = clock.elapsed(); });
    QObject::connect(timed, &Task::failed, [&] { failedAt = clock.elapsed(); });
    manager.addTask(blocker);
    manager.addTask(timed);

    // The timer runs from construction, but a waiting task cannot time out.
    KtVoTest::runEventsFor(350);
    EXPECT_EQ(failedAt, -1);
    blocker->succeed();
    ASSERT_GE(startedAt, 350);
    EXPECT_TRUE(HttpService::waitUntil([&] { return failedAt >= 0; }, 3000));
    // A coarse 200 ms timer may fire 5 % early, and its deadline is kept in
    // whole milliseconds (the part below one is dropped).
    EXPECT_GE(failedAt - startedAt, 189);
    EXPECT_TRUE(journal.contains("2 onTimeout"));
    EXPECT_TRUE(journal.contains("2 failed 4 Timeout"));
    EXPECT_EQ(journal.count("2 failed 4 Timeout"), 1);
}

TEST(NetTask, OnTimeoutMayEndTheTaskItself) {
    QStringList journal;
    ManualTask task(5, &journal, false, 50);
    task.finishOnTimeout = true;
    task.start();
    EXPECT_TRUE(HttpService::waitUntil([&] { return !task.isRunning(); }, 3000));
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(journal, (QStringList{"5 run", "5 onTimeout", "5 finished"}));
    // startTimeoutTimer with a value of its own replaces the interval.
    task.startTimeoutTimer(1000);
    EXPECT_EQ(task.timeout(), 1000);
    task.stopTimeoutTimer();
}

TEST(NetTaskManager, RunsInOrderWithinTheLimit) {
    QStringList journal;
    TaskManager single(0, nullptr);  // 0 runs one at a time
    EXPECT_EQ(single.maxRunning(), 1);
    TaskManager defaulted(nullptr);
    EXPECT_EQ(defaulted.maxRunning(), 1);

    TaskManager manager(2, nullptr);
    QList<ManualTask*> tasks;
    for (int i = 1; i <= 5; ++i) tasks << new ManualTask(i, &journal, true);
    for (ManualTask* t : tasks) manager.addTask(t);
    manager.addTask(tasks[0]);  // already running here: ignored
    manager.addTask(tasks[4]);  // already waiting: ignored
    EXPECT_EQ(manager.runningCount(), 2);
    EXPECT_EQ(manager.taskCount(), 3);
    EXPECT_EQ(journal, (QStringList{"1 run", "2 run"}));

    // startNow passes the limit.
    auto* urgent = new ManualTask(9, &journal, true);
    manager.addTask(urgent, true);
    EXPECT_EQ(manager.runningCount(), 3);

    tasks[1]->succeed();  // 3 running still > limit: nothing starts
    EXPECT_EQ(tasks[2]->runs, 0);
    urgent->fail(2, "no");
    EXPECT_EQ(tasks[2]->runs, 1);
    tasks[0]->succeed();
    EXPECT_EQ(tasks[3]->runs, 1);
    tasks[2]->succeed();
    tasks[3]->succeed();
    tasks[4]->succeed();
    EXPECT_EQ(manager.runningCount(), 0);
    EXPECT_EQ(manager.taskCount(), 0);
    KtVoTest::runEventsFor(20);
    QStringList runs = journal.filter(" run");
    EXPECT_EQ(runs, (QStringList{"1 run", "2 run", "9 run", "3 run", "4 run", "5 run"}));
}

TEST(NetTaskManager, CancelRunningAndWaiting) {
    QStringList journal;
    TaskManager manager(1, nullptr);
    auto* running = new ManualTask(1, &journal, true);
    QPointer<ManualTask> waiting = new ManualTask(2, &journal, true);
    auto* third = new ManualTask(3, &journal, true);
    manager.addTask(running);
    manager.addTask(waiting);
    manager.addTask(third);

    EXPECT_FALSE(manager.cancel(42));
    // A waiting task is dropped without a signal and never starts.
    EXPECT_TRUE(manager.cancel(2));
    EXPECT_EQ(manager.taskCount(), 1);
    KtVoTest::runEventsFor(20);
    EXPECT_FALSE(waiting);
    // A running one fails with 1 and the next starts.
    EXPECT_TRUE(manager.cancel(1));
    EXPECT_EQ(third->runs, 1);
    EXPECT_EQ(journal, (QStringList{"1 run", "2 deleted", "1 terminateImpl",
                                    "1 failed 1 Cancelled.", "3 run"}));
    third->succeed();
    KtVoTest::runEventsFor(20);
}

TEST(NetTaskManager, ClearAbortsEverythingAndStartsNothing) {
    QStringList journal;
    auto* manager = new TaskManager(2, nullptr);
    QList<QPointer<ManualTask>> tasks;
    for (int i = 1; i <= 4; ++i) {
        tasks << new ManualTask(i, &journal, true);
        manager->addTask(tasks.last());
    }
    manager->clear();
    EXPECT_EQ(manager->runningCount(), 0);
    EXPECT_EQ(manager->taskCount(), 0);
    EXPECT_EQ(journal.filter("failed"), (QStringList{"2 failed 1 Cancelled.", "1 failed 1 Cancelled."}));
    EXPECT_EQ(journal.filter(" run"), (QStringList{"1 run", "2 run"}));
    KtVoTest::runEventsFor(20);
    for (const auto& t : tasks) EXPECT_FALSE(t);

    // A task destroyed while it runs frees its place.
    auto* a = new ManualTask(5, &journal, false);
    auto* b = new ManualTask(6, &journal, true);
    auto* c = new ManualTask(7, &journal, true);
    manager->addTask(a);
    manager->addTask(b);
    manager->addTask(c);
    delete a;
    EXPECT_EQ(c->runs, 1);
    // The destructor clears as well.
    delete manager;
    EXPECT_TRUE(journal.contains("6 failed 1 Cancelled."));
    EXPECT_TRUE(journal.contains("7 failed 1 Cancelled."));
    KtVoTest::runEventsFor(20);
    EXPECT_TRUE(journal.contains("7 deleted"));
}

TEST(NetTaskGroup, RunsByPriorityOnLaterPasses) {
    QStringList journal;
    TaskGroup group(100, false);
    QList<ManualTask*> subs;
    const int priorities[] = {1, 5, 5, 3};
    for (int i = 0; i < 4; ++i) {
        subs << new ManualTask(i + 1, &journal, true);
        subs.last()->setPriority(priorities[i]);
        subs.last()->total = 10 * (i + 1);
        group.addTask(subs.last());
    }
    EXPECT_EQ(group.evaluateTotalMSecs(), 100);
    QList<int> started;
    QObject::connect(&group, &TaskGroup::subTaskAboutToStart,
                     [&](Task* t) { started << t->id(); });
    bool groupFinished = false;
    QObject::connect(&group, &Task::finished, [&] { groupFinished = true; });
    group.start();
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(HttpService::waitUntil([&] { return started.size() == step + 1; }, 2000));
        auto* current = static_cast<ManualTask*>(group.currentTask());
        ASSERT_TRUE(current);
        current->succeed();
        // The next sub-task waits for a later pass of the event loop.
        EXPECT_EQ(started.size(), step + 1);
    }
    EXPECT_TRUE(HttpService::waitUntil([&] { return groupFinished; }, 2000));
    EXPECT_EQ(started, (QList<int>{2, 3, 4, 1}));
    EXPECT_TRUE(group.isFinished());
    EXPECT_EQ(group.evaluateTotalMSecs(), 100);
    KtVoTest::runEventsFor(20);
}

TEST(NetTaskGroup, EmptyGroupFinishesAtOnce) {
    TaskGroup group(1, false);
    bool done = false;
    QObject::connect(&group, &Task::finished, [&] { done = true; });
    group.start();
    EXPECT_TRUE(done);
    EXPECT_TRUE(group.isFinished());
}

TEST(NetTaskGroup, FailureStopsTheGroupUnlessToldOtherwise) {
    for (bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        QStringList journal;
        auto* group = new TaskGroup(1, false);
        group->setContinueOnFailure(goOn);
        auto* first = new ManualTask(1, &journal, true);
        QPointer<ManualTask> second = new ManualTask(2, &journal, true);
        group->addTask(first);
        group->addTask(second);
        QString failure;
        QObject::connect(group, &Task::failed, [&](int e, const QString& m) {
            failure = QString("%1 %2").arg(e).arg(m);
        });
        group->start();
        first->fail(7, "broken");
        KtVoTest::runEventsFor(30);
        if (!goOn) {
            EXPECT_EQ(failure, "7 broken");
            EXPECT_TRUE(group->isFailed());
            ASSERT_TRUE(second);
            EXPECT_EQ(second->runs, 0);  // neither started nor deleted
            EXPECT_TRUE(group->subTasks().isEmpty());
            delete second;
        } else {
            EXPECT_TRUE(failure.isEmpty());
            ASSERT_TRUE(second);
            EXPECT_EQ(second->runs, 1);
            second->succeed();
            KtVoTest::runEventsFor(30);
            EXPECT_TRUE(group->isFinished());
        }
        delete group;
    }
}

TEST(NetTaskGroup, FailureTextAndTerminate) {
    QStringList journal;
    TaskGroup group(1, false);
    group.setFailureText("group failed");
    group.setStatusText("working");
    EXPECT_EQ(group.statusMessage(), "working");
    auto* a = new ManualTask(1, &journal, true);
    auto* b = new ManualTask(2, &journal, true);
    group.addTask(a);
    group.addTask(b);
    group.start();
    // Terminating the group terminates the waiting sub-tasks; the running one keeps its course.
    group.terminate();
    EXPECT_TRUE(group.isFailed());
    EXPECT_EQ(group.currentTask(), nullptr);
    EXPECT_TRUE(a->isRunning());
    a->fail(3, "late");  // no longer tracked: the group keeps its status
    EXPECT_TRUE(group.isFailed());
    KtVoTest::runEventsFor(20);
    EXPECT_EQ(b->runs, 0);
    delete b;

    // The failure text replaces the sub-task's message.
    TaskGroup other(2, false);
    other.setFailureText("group failed");
    auto* c = new ManualTask(3, &journal, true);
    other.addTask(c);
    QString failure;
    QObject::connect(&other, &Task::failed, [&](int e, const QString& m) {
        failure = QString("%1 %2").arg(e).arg(m);
    });
    other.start();
    c->fail(5, "inner");
    EXPECT_EQ(failure, "5 group failed");
    KtVoTest::runEventsFor(20);
}

// A group that has ended says nothing more: not for a sub-task it no longer
// tracks, not for a pass of the event loop that was already due, and not
// through a failed sub-task that has deleted itself.
TEST(NetTaskGroup, EndedGroupStaysQuiet) {
    QStringList journal;
    int groupSignals = 0;
    auto count = [&](TaskGroup& g) {
        QObject::connect(&g, &Task::finished, [&] { ++groupSignals; });
        QObject::connect(&g, &Task::failed, [&] { ++groupSignals; });
    };

    // Terminated while a sub-task runs: that sub-task's later end is its own.
    {
        TaskGroup group(1, false);
        count(group);
        auto* a = new ManualTask(1, &journal, true);
        group.addTask(a);
        group.start();
        group.terminate();
        EXPECT_EQ(groupSignals, 1);
        a->fail(3, "late");
        KtVoTest::runEventsFor(20);
        EXPECT_EQ(groupSignals, 1);
        EXPECT_TRUE(group.isFailed());
    }

    // Terminated after a sub-task finished but before the next pass: the
    // queued step starts nothing and does not finish the group.
    groupSignals = 0;
    {
        TaskGroup group(2, false);
        count(group);
        auto* a = new ManualTask(1, &journal, true);
        QPointer<ManualTask> b = new ManualTask(2, &journal, false);
        group.addTask(a);
        group.addTask(b);
        group.start();
        a->succeed();
        group.terminate();
        KtVoTest::runEventsFor(20);
        EXPECT_EQ(groupSignals, 1);
        EXPECT_TRUE(group.isFailed());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->runs, 0);
        delete b;
    }

    // A failed auto-delete sub-task stays current until it is gone; the group's
    // queries must not reach it afterwards.
    groupSignals = 0;
    {
        TaskGroup group(3, false);
        count(group);
        QPointer<ManualTask> a = new ManualTask(1, &journal, true);
        a->total = 40;
        group.addTask(a);
        group.start();
        a->fail(7, "broken");
        EXPECT_EQ(group.currentTask(), a.data());
        KtVoTest::runEventsFor(20);
        EXPECT_FALSE(a);
        EXPECT_EQ(group.currentTask(), nullptr);
        EXPECT_EQ(group.statusMessage(), QString());
        EXPECT_EQ(group.evaluateTotalMSecs(), 40);
        EXPECT_GE(group.elapsedMSecs(), 0);
        EXPECT_EQ(groupSignals, 1);
    }
}

TEST(NetTaskGroup, DestructorDeletesWaitingAutoDeleteSubTasks) {
    QStringList journal;
    auto* group = new TaskGroup(1, false);
    group->addTask(new ManualTask(1, &journal, true));
    auto* keep = new ManualTask(2, &journal, false);
    group->addTask(keep);
    delete group;
    EXPECT_EQ(journal, QStringList{"1 deleted"});
    delete keep;
}

TEST(NetFunctionTask, CallsItsFunctionInTheManager) {
    TaskManager manager(1, nullptr);
    QList<int> calls;
    QPointer<FunctionTask> a = new FunctionTask(1, [&] { calls << 1; });
    QPointer<FunctionTask> b = new FunctionTask(2, [&] { calls << 2; });
    bool finished = false;
    QObject::connect(b, &Task::finished, [&] { finished = true; });
    manager.addTask(a);
    manager.addTask(b);
    EXPECT_EQ(calls, (QList<int>{1, 2}));
    EXPECT_TRUE(finished);
    KtVoTest::runEventsFor(20);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    FunctionTask empty(3, {}, false);
    empty.start();
    EXPECT_TRUE(empty.isFinished());
}

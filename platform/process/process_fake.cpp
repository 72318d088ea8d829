// A made-up process table for tests: the list comes from the test and forced
// ends are only recorded; nothing sets it in the client.
#include "process.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace KtVoPlatform {
namespace Process {

namespace {
QMutex g_mutex;
std::optional<QList<Entry>> g_table;
QList<qint64> g_terminated;
QString g_executableName;
}  // namespace

void setProcessTableOverride(const QList<Entry>* table) {
    QMutexLocker lock(&g_mutex);
    g_terminated.clear();
    if (table)
        g_table = *table;
    else
        g_table.reset();
}

bool processTableOverride(QList<Entry>* table) {
    QMutexLocker lock(&g_mutex);
    if (g_table && table) *table = *g_table;
    return g_table.has_value();
}

void recordFakeTermination(qint64 pid) {
    QMutexLocker lock(&g_mutex);
    g_terminated.append(pid);
}

QList<qint64> fakeTerminations() {
    QMutexLocker lock(&g_mutex);
    return g_terminated;
}

void setCurrentExecutableNameOverride(const QString& name) {
    QMutexLocker lock(&g_mutex);
    g_executableName = name;
}

QString currentExecutableNameOverride() {
    QMutexLocker lock(&g_mutex);
    return g_executableName;
}

}  // namespace Process
}  // namespace KtVoPlatform

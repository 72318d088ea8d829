#include "standincalls.h"

#include <QMutex>
#include <QMutexLocker>

namespace StandinCalls {

namespace {
QMutex& lock() {
    static QMutex m;
    return m;
}
QStringList& calls() {
    static QStringList c;
    return c;
}
}  // namespace

void record(const QString& call) {
    QMutexLocker locker(&lock());
    calls().append(call);
}

QStringList all() {
    QMutexLocker locker(&lock());
    return calls();
}

QStringList matching(const QString& prefix) {
    QStringList out;
    for (const QString& c : all())
        if (c.startsWith(prefix)) out.append(c);
    return out;
}

void clear() {
    QMutexLocker locker(&lock());
    calls().clear();
}

}  // namespace StandinCalls

/*
 * Keeps the calls in one list guarded by a mutex. Everything goes in through record(), which
 * call() uses after writing its log line, and readers get copies.
 */
#include "standincalls.h"

#include "net/logredaction.h"

#include <QDebug>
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
    // The copy is made while the lock is held, so callers can walk it without locking.
    return calls();
}

QStringList matching(const QString& prefix) {
    QStringList out;
    // all() takes the lock itself and the mutex is not recursive, so it must not be held here.
    for (const QString& c : all())
        if (c.startsWith(prefix)) out.append(c);
    return out;
}

void clear() {
    QMutexLocker locker(&lock());
    calls().clear();
}

void call(const QString& cls, const QString& member, const QStringList& args) {
    const QString name = cls + "::" + member;
    // URLs handed to players and pages may carry the user's token.
    qInfo().noquote() << KtVoCore::redactAccessToken("stub " + name + "(" + args.join(", ") + ")");
    // Without arguments there is no trailing space; with 1 and 2 the entry reads "Class::member 1
    // 2".
    record(args.isEmpty() ? name : name + " " + args.join(' '));
}

// A hide request returns false, leaving the caller to handle it as usual.
bool keepHidden(const char* cls, bool visible) {
    if (!visible) return false;
    call(QLatin1String(cls), QStringLiteral("show"), {});
    return true;
}

}  // namespace StandinCalls

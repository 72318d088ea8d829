#pragma once

#include "records/grouprecords.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

// The student search's matching, over a copy of the list taken on the main
// thread: the search thread reads nothing else. Pure apart from the guarded
// pointers, which the main thread may clear at any time.
namespace StudentSearchRules {

struct Candidate {
    QString userId;
    QString name;
    QString tutorId;
    bool online = false;
    bool robot = false;
    QPointer<KtUserInfo> user;
};

// The copied records, one vector per group in the list's order. Never
// changed once made, so runs share one copy while the list stays the same.
struct Records {
    QVector<QVector<Candidate> > groups;
};

struct Snapshot {
    QSharedPointer<const Records> records;
    bool teacher = false;
    bool tutor = false;
    QString selfId;
    QString text;
    bool sorted = false;
};

// Main thread: the copy of the groups' records (null slots left out).
// `cached`, an earlier copy, is given back when every record still holds
// the very fields it copied, and its groups that still match are shared.
QSharedPointer<const Records> copyRecords(const QList<StudentGroup>& groups,
                                          const QSharedPointer<const Records>& cached = {});
// Main thread: what a run reads. An empty text or a role that finds nobody
// copies no records.
Snapshot takeSnapshot(const QList<StudentGroup>& groups, bool teacher, bool tutor,
                      const QString& selfId, const QString& text, bool sorted,
                      const QSharedPointer<const Records>& cached = {});
// Any thread: the matches in walk order, or sorted (online first by UTF-16
// code units, offline ones keeping their walk order). `stop` is asked
// before each group; a stopped walk gives what it found so far.
QList<QPointer<KtUserInfo> > run(const Snapshot& snapshot, const std::function<bool()>& stop);

}  // namespace StudentSearchRules

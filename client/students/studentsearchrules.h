#pragma once

#include "records/grouprecords.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QPointer>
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

struct Snapshot {
    // One vector per group, in the list's order.
    QVector<QVector<Candidate> > groups;
    bool teacher = false;
    bool tutor = false;
    QString selfId;
    QString text;
    bool sorted = false;
};

// Main thread: copies what a run reads. Null slots are left out.
Snapshot takeSnapshot(const QList<StudentGroup>& groups, bool teacher, bool tutor,
                      const QString& selfId, const QString& text, bool sorted);
// Any thread: the matches in walk order, or sorted (online first by UTF-16
// code units, offline ones keeping their walk order). `stop` is asked
// before each group; a stopped walk gives what it found so far.
QList<QPointer<KtUserInfo> > run(const Snapshot& snapshot, const std::function<bool()>& stop);

}  // namespace StudentSearchRules

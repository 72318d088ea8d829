#include "studentsearchrules.h"

#include <algorithm>

namespace StudentSearchRules {

Snapshot takeSnapshot(const QList<StudentGroup>& groups, bool teacher, bool tutor,
                      const QString& selfId, const QString& text, bool sorted) {
    Snapshot snapshot;
    snapshot.teacher = teacher;
    snapshot.tutor = tutor;
    snapshot.selfId = selfId;
    snapshot.text = text;
    snapshot.sorted = sorted;
    // An empty text or a role that finds nobody needs no copy.
    if (text.isEmpty() || !(teacher || tutor)) return snapshot;
    snapshot.groups.reserve(groups.size());
    for (const StudentGroup& group : groups) {
        QVector<Candidate> members;
        members.reserve(group.students.size());
        for (KtUserInfo* user : group.students) {
            if (!user) continue;
            Candidate c;
            c.userId = user->userId;
            c.name = user->name;
            c.tutorId = user->tutorId;
            c.online = user->online;
            c.robot = user->robot;
            c.user = user;
            members.append(c);
        }
        snapshot.groups.append(members);
    }
    return snapshot;
}

QList<QPointer<KtUserInfo> > run(const Snapshot& snapshot, const std::function<bool()>& stop) {
    QList<QPointer<KtUserInfo> > result;
    if (snapshot.text.isEmpty()) return result;
    QVector<const Candidate*> found;
    for (const QVector<Candidate>& group : snapshot.groups) {
        if (stop && stop()) break;
        for (const Candidate& c : group) {
            if (c.robot) continue;
            const bool mine = snapshot.teacher ||
                              (snapshot.tutor && !c.tutorId.isEmpty() && c.tutorId == snapshot.selfId);
            if (!mine) continue;
            if (c.name.contains(snapshot.text, Qt::CaseInsensitive)) found.append(&c);
        }
    }
    if (snapshot.sorted)
        std::stable_sort(found.begin(), found.end(), [](const Candidate* a, const Candidate* b) {
            if (a->online != b->online) return a->online;
            return a->online && a->name < b->name;
        });
    result.reserve(found.size());
    for (const Candidate* c : found) result.append(c->user);
    return result;
}

}  // namespace StudentSearchRules
